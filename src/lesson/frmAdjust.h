#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace kavro {

// "Adjust Segment Time": moves the start of the running segment (and episode).
class frmAdjust : public Form {
    Q_OBJECT

public:
    frmAdjust();

    void Form_Load() override;
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel* Label3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QSlider* Slider1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    CommandButton* cmdOK = nullptr;
    CommandButton* cmdCancel = nullptr;

private:
    // The seconds of the running segment that the 16-bit slider cannot reach.
    qint32 m_beyondReach = 0;
};

} // namespace kavro

#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <optional>

namespace kavro {

// "Divide time between two segments": how many of a segment's seconds go to the second
// part of a split. Only the second box is read; the first shows what is left.
class dlgDivideTime : public Form {
    Q_OBJECT

public:
    dlgDivideTime();

    void Form_Load() override;
    void OKButton_Click();
    void CancelButton_Click();
    void txtSecondSg_Change();
    // The up-down beside the second box: one second up or down, within 0..totSec.
    void UpDown1_Step(int step);

    // Set by the opener before the load: the whole seconds of the segment. Held in 32 bits
    // so that a segment of more than 32767 seconds can be divided as well.
    qint32 totSec = 0;
    // Results: closed with OK, and the seconds of the second part.
    bool bOK = false;
    qint32 Sg2ndSec = 0;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtFirstSg = nullptr;
    QLineEdit* txtSecondSg = nullptr;
    QToolButton* UpDown1Up = nullptr;
    QToolButton* UpDown1Down = nullptr;
    CommandButton* OKButton = nullptr;
    CommandButton* CancelButton = nullptr;

private:
    // The whole seconds a text gives the second part, when they are 0..totSec.
    std::optional<qint32> shareOf(const QString& text) const;
};

} // namespace kavro

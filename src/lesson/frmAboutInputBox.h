#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QPlainTextEdit>

namespace kavro {

// "About": the note on the running segment; it lives in this window between openings.
class frmAboutInputBox : public Form {
    Q_OBJECT

public:
    frmAboutInputBox();

    void Form_Activate() override;
    void Form_KeyPress(int& keyAscii) override;
    void Form_Unload(bool& cancel) override;
    void Command1_Click();

    QPlainTextEdit* txtAboutData = nullptr;
    CommandButton* Command1 = nullptr;
};

} // namespace kavro

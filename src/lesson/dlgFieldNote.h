#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QPlainTextEdit>

namespace kavro {

// "FIELDNOTE": the live observation's field notes (status 0, modal) or a saved notes file
// (status 1, modeless).
class dlgFieldNote : public Form {
    Q_OBJECT

public:
    dlgFieldNote();

    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;
    void OKButton_Click(); // "&Save"
    void Command1_Click(); // "&Cancel"

    qint16 status = 0;
    QString ntefile;

    QPlainTextEdit* Text1 = nullptr;
    CommandButton* Command1 = nullptr;
    CommandButton* OKButton = nullptr;
};

} // namespace kavro

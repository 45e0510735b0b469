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

    // The text of Text1 with CR LF between its lines, as the notes file and the audit log
    // hold it; setting it accepts CR LF or LF line breaks.
    QString noteText() const;
    void setNoteText(const QString& text);

    // "FIELDNOTES" of the main menu, and "Fieldnotes" of the question editor after the
    // lesson: a notes file chosen with the program's file dialog, opened modelessly. No file
    // chosen closes the dialog.
    static void OpenNotesFile();

    qint16 status = 0;
    QString ntefile;

    QPlainTextEdit* Text1 = nullptr;
    CommandButton* Command1 = nullptr;
    CommandButton* OKButton = nullptr;
};

} // namespace kavro

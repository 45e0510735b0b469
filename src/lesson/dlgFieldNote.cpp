#include "dlgFieldNote.h"

#include "files/AuditLog.h"
#include "files/FileChoice.h"
#include "files/NotesFile.h"
#include "lesson/frmClassAct.h"
#include "platform/FileError.h"
#include "platform/Prompt.h"

#include <QHBoxLayout>
#include <QTextCursor>
#include <QVBoxLayout>

namespace kavro {

dlgFieldNote::dlgFieldNote()
{
    setObjectName(QStringLiteral("dlgFieldNote"));
    setWindowTitle(QStringLiteral("FIELDNOTE"));

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setTabChangesFocus(true);
    Text1->setMinimumSize(420, 260);

    Command1 = new CommandButton(QStringLiteral("&Cancel"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    OKButton = new CommandButton(QStringLiteral("&Save"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(OKButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text1, 1);
    layout->addLayout(buttons);

    setTabOrder(Text1, Command1);
    setTabOrder(Command1, OKButton);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

QString dlgFieldNote::noteText() const
{
    QString text = BoxText(*Text1);
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

void dlgFieldNote::setNoteText(const QString& text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text1->setPlainText(plain);
}

void dlgFieldNote::Form_Activate()
{
    QTextCursor cursor = Text1->textCursor();
    cursor.movePosition(QTextCursor::End);
    Text1->setTextCursor(cursor);
}

void dlgFieldNote::OKButton_Click()
{
    unload();
}

void dlgFieldNote::Command1_Click()
{
    status = 2;
    unload();
}

void dlgFieldNote::Form_Unload(bool& cancel)
{
    switch (status) {
    case 0: {
        const QString text = noteText();
        BakFieldNote(text);
        if (gClassAct)
            gClassAct->notes = text;
        break;
    }
    case 1:
        try {
            WriteNotesFile(ntefile, noteText());
            status = 2;
        } catch (const FileError& e) {
            // The dialog stays open with the text, so nothing typed is lost.
            MsgBox(QStringLiteral("The field notes could not be saved.\n") + e.message());
            cancel = true;
        }
        break;
    default:
        break;
    }
}

void dlgFieldNote::OpenNotesFile()
{
    const FileDialogResult chosen = ChooseFile(QStringLiteral("NOTE files (*.NTE)|*.NTE"));
    if (chosen.fileTitle.isEmpty()) {
        Forms::unload<dlgFieldNote>();
        return;
    }
    // A notes file still open in the dialog is saved, as its close box would, before
    // another file takes its place: its edits are not thrown away.
    if (const dlgFieldNote* open = Forms::loaded<dlgFieldNote>(); open && open->status == 1) {
        if (!Forms::unload<dlgFieldNote>())
            return;
    }
    // A file too large for any notes file of this program, or one there but not read (no
    // permission, no memory for it), is not opened: shown in part or empty, it would be
    // saved so.
    QString text;
    QString refused;
    try {
        text = ReadNotesFile(chosen.fullPath);
    } catch (const FileTooLargeError& e) {
        refused = e.message();
    } catch (const FileError& e) {
        refused = e.message();
    }
    if (!refused.isEmpty()) {
        MsgBox(QStringLiteral("The notes file is not opened.\n") + refused);
        return;
    }
    dlgFieldNote& note = Forms::get<dlgFieldNote>([&](dlgFieldNote& d) {
        d.status = 1;
        d.ntefile = chosen.fullPath;
    });
    note.setNoteText(text);
    note.Show();
}

} // namespace kavro

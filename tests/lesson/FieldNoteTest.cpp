/*
 * Drives the field note dialog by key presses and clicks, both ways it can be opened, and checks
 * what is left behind. With status 0 the note belongs to the class activity screen: saving puts
 * the text in gClassAct->notes and adds a block to the audit log. With status 1 it belongs to a
 * notes file, which saving rewrites. The live tests need startLesson() first, because the dialog's
 * text, episode and segment come from shared globals. A last test exercises the notes file
 * functions without the dialog.
 */
#include "KavroTest.h"
#include "Windows.h"

#include "files/AuditLog.h"
#include "files/NotesFile.h"
#include "lesson/dlgFieldNote.h"
#include "lesson/frmClassAct.h"
#include "platform/Form.h"
#include "platform/Paths.h"
#include "record/SharedState.h"

#include <QApplication>
#include <QDir>
#include <QSaveFile>
#include <QTest>

namespace kavro::test {
namespace {

class FieldNoteTest : public KavroTest {
protected:
    QString logPath() const { return programPath(QStringLiteral("12-3-4.bak")); }

    // The class activity screen of a running lesson with its audit log open.
    void startLesson()
    {
        // Truncating gives an empty log, so the first block saved starts at byte 0; the live save
        // test cuts the log up on that basis.
        OpenAuditLog(logPath(), LineStream::Mode::Truncate);
        gClassAct = new frmClassAct;
        // These two numbers turn up in the logged block as "2 SG. 3 :", so changing them means
        // changing fieldNoteBlock() and the "2" the tests put before it.
        gEpNo = 2;
        gSegNo = 3;
    }

    // As the live opener does: the screen's notes in the box, status 0.
    dlgFieldNote& openLive()
    {
        dlgFieldNote& note = Forms::get<dlgFieldNote>();
        // The text goes in before the window is shown; the tests then expect the caret after its
        // last character.
        note.setNoteText(gClassAct->notes);
        note.status = 0;
        showActive(note);
        return note;
    }

    // As the main menu does: the file's text in the box, status 1.
    dlgFieldNote& openFile(const QString& path)
    {
        dlgFieldNote& note = Forms::get<dlgFieldNote>([&](dlgFieldNote& d) {
            d.status = 1;
            d.ntefile = path;
        });
        // A path with no file behind it is fine here: ReadNotesFile() returns an empty string and
        // the dialog opens blank.
        note.setNoteText(ReadNotesFile(path));
        showActive(note);
        return note;
    }

    static void showActive(QWidget& window) { ActivateWindow(&window); }

    static void typeAtCaret(dlgFieldNote& note, const QString& text)
    {
        // Only the focus is set and the caret is not moved, so the text lands where the dialog
        // itself left the caret.
        note.Text1->setFocus();
        QTest::keyClicks(note.Text1, text);
    }

    // Return in the box is a line break and not a press of Save; the note gets it back as CR LF.
    static void pressEnter(dlgFieldNote& note) { QTest::keyClick(note.Text1, Qt::Key_Return); }

    // The end of a logged block, from just after the episode number. Callers compare with
    // endsWith(), which leaves the heading before it free.
    static QByteArray fieldNoteBlock(const QByteArray& time, const QByteArray& text)
    {
        return " SG. 3 :  " + time + "\r\n************* FIELDNOTE BEGINS ***********\r\n" + text +
               "\r\n************* FIELDNOTE ENDS ***********\r\n\r\n";
    }
};

TEST_F(FieldNoteTest, ControlsCaptionsAndTabOrder)
{
    dlgFieldNote& note = Forms::get<dlgFieldNote>();
    EXPECT_EQ(note.windowTitle(), QStringLiteral("FIELDNOTE"));
    EXPECT_EQ(note.Text1->objectName(), QStringLiteral("Text1"));
    EXPECT_EQ(note.Command1->objectName(), QStringLiteral("Command1"));
    EXPECT_EQ(note.Command1->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(note.OKButton->objectName(), QStringLiteral("OKButton"));
    EXPECT_EQ(note.OKButton->text(), QStringLiteral("&Save"));

    // Neither of the values the open helpers use, so this test needs no lesson and no file.
    note.status = 2;
    showActive(note);
    note.Text1->setFocus();
    QTest::keyClick(note.Text1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), note.Command1);
    QTest::keyClick(note.Command1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), note.OKButton);
    // An empty box shows that Tab moved the focus and was not typed into the note.
    EXPECT_EQ(note.Text1->toPlainText(), QString());
}

TEST_F(FieldNoteTest, LiveSaveLogsTheBlockEveryTimeAndCancelKeepsTheNote)
{
    startLesson();
    gClassAct->notes = QStringLiteral("Door open");

    dlgFieldNote& first = openLive();
    EXPECT_TRUE(first.Text1->textCursor().atEnd());
    typeAtCaret(first, QStringLiteral(", noisy"));
    pressEnter(first);
    typeAtCaret(first, QStringLiteral("Bell at 9:05"));
    QTest::mouseClick(first.OKButton, Qt::LeftButton);
    EXPECT_EQ(Forms::loaded<dlgFieldNote>(), nullptr);
    EXPECT_EQ(gClassAct->notes, QStringLiteral("Door open, noisy\r\nBell at 9:05"));

    // Saved again without a change: another block.
    advance(60);
    dlgFieldNote& second = openLive();
    QTest::mouseClick(second.OKButton, Qt::LeftButton);
    EXPECT_EQ(gClassAct->notes, QStringLiteral("Door open, noisy\r\nBell at 9:05"));

    // Cancelled: the note stays and nothing is logged.
    advance(60);
    dlgFieldNote& third = openLive();
    typeAtCaret(third, QStringLiteral(" and more"));
    QTest::mouseClick(third.Command1, Qt::LeftButton);
    EXPECT_EQ(Forms::loaded<dlgFieldNote>(), nullptr);
    EXPECT_EQ(gClassAct->notes, QStringLiteral("Door open, noisy\r\nBell at 9:05"));

    CloseAuditLog();
    const QByteArray log = ReadBytes(logPath());
    ASSERT_EQ(log.count("REVISED FIELDNOTE"), 2) << log.toStdString();
    const QByteArray text = "Door open, noisy\r\nBell at 9:05";
    // A block ends with an empty line, so the first CR LF CR LF closes block one, and the 4 keeps
    // those bytes with it. This works only while the note itself has no empty line.
    const qsizetype firstEnd = log.indexOf("\r\n\r\n") + 4;
    const QByteArray firstBlock = log.left(firstEnd);
    const QByteArray secondBlock = log.mid(firstEnd);
    EXPECT_TRUE(firstBlock.startsWith("REVISED FIELDNOTE")) << firstBlock.toStdString();
    // The clock stands at 09:00:00 for the first save and 60 seconds later for the second. The "2"
    // is the episode number.
    EXPECT_TRUE(firstBlock.endsWith("2" + fieldNoteBlock("09:00:00", text))) << firstBlock.toStdString();
    EXPECT_TRUE(secondBlock.startsWith("REVISED FIELDNOTE")) << secondBlock.toStdString();
    EXPECT_TRUE(secondBlock.endsWith("2" + fieldNoteBlock("09:01:00", text))) << secondBlock.toStdString();
    // The heading up to " SG." must be the same in both blocks: nothing in it may depend on the
    // time of saving.
    EXPECT_EQ(firstBlock.left(firstBlock.indexOf(" SG.")), secondBlock.left(secondBlock.indexOf(" SG.")));
}

TEST_F(FieldNoteTest, LiveCloseBoxSavesLikeSave)
{
    startLesson();
    dlgFieldNote& note = openLive();
    typeAtCaret(note, QStringLiteral("Observer moved to the back"));
    // Closing the window without a button must take the same path as Save, so a note is dropped
    // only by Cancel.
    note.close();
    EXPECT_EQ(Forms::loaded<dlgFieldNote>(), nullptr);
    EXPECT_EQ(gClassAct->notes, QStringLiteral("Observer moved to the back"));
    CloseAuditLog();
    EXPECT_TRUE(ReadBytes(logPath()).endsWith(fieldNoteBlock("09:00:00", "Observer moved to the back")));
}

TEST_F(FieldNoteTest, FileSaveRewritesTheFileAndReopeningShowsTheSameText)
{
    const QString nte = programPath(QStringLiteral("12-3-4.nte"));
    WriteBytes(nte, "Quiet start.\r\nTeacher late\r\n");

    dlgFieldNote& note = openFile(nte);
    // Reading drops the file's final CR LF, so the caret stands right after "late" and one Return
    // starts the third line.
    EXPECT_TRUE(note.Text1->textCursor().atEnd());
    pressEnter(note);
    typeAtCaret(note, QStringLiteral("Left at 9:40"));
    QTest::mouseClick(note.OKButton, Qt::LeftButton);
    EXPECT_EQ(Forms::loaded<dlgFieldNote>(), nullptr);
    EXPECT_EQ(ReadBytes(nte), QByteArray("Quiet start.\r\nTeacher late\r\nLeft at 9:40\r\n"));

    dlgFieldNote& again = openFile(nte);
    EXPECT_EQ(again.noteText(), QStringLiteral("Quiet start.\r\nTeacher late\r\nLeft at 9:40"));
    // Saving unchanged text must give the same bytes; if the final line break were not dropped on
    // reading, the file would grow by one CR LF at every save.
    QTest::mouseClick(again.OKButton, Qt::LeftButton);
    EXPECT_EQ(ReadBytes(nte), QByteArray("Quiet start.\r\nTeacher late\r\nLeft at 9:40\r\n"));
}

TEST_F(FieldNoteTest, FileCloseBoxSavesAndCancelDiscards)
{
    const QString nte = programPath(QStringLiteral("12-3-4.nte"));
    WriteBytes(nte, "one\r\n");

    dlgFieldNote& cancelled = openFile(nte);
    typeAtCaret(cancelled, QStringLiteral(" two"));
    QTest::mouseClick(cancelled.Command1, Qt::LeftButton);
    EXPECT_EQ(Forms::loaded<dlgFieldNote>(), nullptr);
    EXPECT_EQ(ReadBytes(nte), QByteArray("one\r\n"));

    dlgFieldNote& closed = openFile(nte);
    typeAtCaret(closed, QStringLiteral(" three"));
    closed.close();
    EXPECT_EQ(Forms::loaded<dlgFieldNote>(), nullptr);
    EXPECT_EQ(ReadBytes(nte), QByteArray("one three\r\n"));
}

TEST_F(FieldNoteTest, AFileSaveThatFailsKeepsTheDialogAndItsText)
{
    const QString nte = JoinPath(programPath(QStringLiteral("gone")), QStringLiteral("12-3-4.nte"));
    // The probe fails on the same missing folder and so supplies the system's own wording for the
    // expected message, whatever the platform or language.
    QSaveFile probe(nte);
    ASSERT_FALSE(probe.open(QIODevice::WriteOnly));

    dlgFieldNote& note = openFile(nte);
    typeAtCaret(note, QStringLiteral("Worth keeping"));
    // Scripted before the click, because the message comes up while the click is still being
    // handled.
    prompts.message(QStringLiteral("The field notes could not be saved.\n") + nte + QStringLiteral(": ") +
                    probe.errorString());
    QTest::mouseClick(note.OKButton, Qt::LeftButton);
    ASSERT_EQ(Forms::loaded<dlgFieldNote>(), &note);
    EXPECT_TRUE(note.isVisible());
    // Status must still be 1, or the second Save below would not go to the file.
    EXPECT_EQ(note.status, 1);
    EXPECT_EQ(note.noteText(), QStringLiteral("Worth keeping"));

    // Once the folder is there, the same dialog saves.
    ASSERT_TRUE(QDir().mkpath(programPath(QStringLiteral("gone"))));
    QTest::mouseClick(note.OKButton, Qt::LeftButton);
    EXPECT_EQ(Forms::loaded<dlgFieldNote>(), nullptr);
    EXPECT_EQ(ReadBytes(nte), QByteArray("Worth keeping\r\n"));
}

// The largest notes file that "FIELDNOTES" opens is written and opened; one character more
// is refused before anything is written, naming the file, and the dialog keeps the text
// for the observer to shorten.
TEST_F(FieldNoteTest, NotesTooLargeToBeOpenedAgainAreNotSaved)
{
    const QString nte = programPath(QStringLiteral("12-3-4.nte"));
    // Lines of 1022 characters, 1024 bytes each in the file with their CR LF.
    const QString largest = QStringList(int(kMaxNotesFileBytes / 1024), QString(1022, u'x')).join(u"\r\n");
    // 16777216 / 1024 gives 16384 lines. The join leaves the last one without a break, and writing
    // adds it, so the file is exactly at the limit.
    WriteNotesFile(nte, largest);
    const QByteArray earlier = ReadBytes(nte);
    ASSERT_EQ(earlier.size(), kMaxNotesFileBytes);

    dlgFieldNote& note = openFile(nte);
    ASSERT_EQ(note.noteText(), largest);
    typeAtCaret(note, QStringLiteral("y"));
    prompts.message(QStringLiteral("The field notes could not be saved.\n") + nte +
                    QStringLiteral(": the notes file would be 16777217 bytes long, more than the 16777216 bytes "
                                   "(16 MiB) that \"FIELDNOTES\" reads; nothing was written"));
    QTest::mouseClick(note.OKButton, Qt::LeftButton);
    ASSERT_EQ(Forms::loaded<dlgFieldNote>(), &note);
    EXPECT_TRUE(note.isVisible());
    EXPECT_EQ(note.status, 1);
    EXPECT_EQ(note.noteText(), largest + u'y');
    // Compared inside EXPECT_TRUE so that a failure does not print two arrays of 16 MiB.
    EXPECT_TRUE(ReadBytes(nte) == earlier) << "the earlier file stays";
    // The wildcard would also catch a temporary file left beside the notes by the refused save.
    EXPECT_EQ(QDir(programFolder.path()).entryList({QStringLiteral("12-3-4.nte*")}, QDir::Files),
              QStringList{QStringLiteral("12-3-4.nte")});

    // Removes the "y" and brings the file back to exactly 16777216 bytes, which is accepted: the
    // limit is inclusive.
    QTest::keyClick(note.Text1, Qt::Key_Backspace);
    QTest::mouseClick(note.OKButton, Qt::LeftButton);
    EXPECT_EQ(Forms::loaded<dlgFieldNote>(), nullptr);
    EXPECT_TRUE(ReadBytes(nte) == earlier);
}

TEST_F(FieldNoteTest, NotesFileRoundTrip)
{
    const QString nte = programPath(QStringLiteral("round.nte"));
    // The text ending in a break checks that reading drops one final CR LF and no more. The
    // accented text must stay last, since the byte check after the loop reads the file it leaves.
    const QString texts[] = {QString(), QStringLiteral("one line"), QStringLiteral("a\r\n\r\nb"),
                             QStringLiteral("ends with a break\r\n"), QString::fromUtf8("caf\u00e9 \u20ac5")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        WriteNotesFile(nte, text);
        EXPECT_EQ(ReadNotesFile(nte), text);
    }
    // In Windows-1252 é is the byte E9 and € is 80. The literal is split before the 5 because the
    // hex escape would otherwise take it in as another digit.
    EXPECT_EQ(ReadBytes(nte), QByteArray("caf\xe9 \x80" "5\r\n"));
    EXPECT_EQ(ReadNotesFile(programPath(QStringLiteral("missing.nte"))), QString());
}

} // namespace
} // namespace kavro::test

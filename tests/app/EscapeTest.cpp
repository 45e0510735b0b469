/*
 * Drives the program's windows up to a question, answers it with Escape and checks that the
 * lesson, the files and the open window are as they were. Each member function of EscapeAnswers
 * plays one such scene, and the table at the end pairs it with the question's text, its buttons
 * and the answer Escape must give. The single parameterized test runs the scene and then looks the
 * question up among the prompts that were recorded. Answers are scripted in `prompts` before the
 * action that raises the question, in the order in which the questions come.
 */
#include "ProgramFixture.h"

#include "files/AuditLog.h"
#include "lesson/frmMatrices.h"
#include "platform/Form.h"
#include "questions/frmQA.h"
#include "record/SharedState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace kavro::test {
namespace {

// Every question of the program that the observer can leave with Escape or the box's
// close box, asked through its window; the row's own part checks that what Escape gave
// threw nothing away and ended nothing.
class EscapeAnswers : public ProgramFixture {
public:
    // Class activity screen.
    void newEpisode();
    void newSegment();
    void endOfClass();
    void matricesFinished();
    void fileNotWritten();
    void reviseActivity();
    void overwriteLog();
    // Live question form.
    void liveNewSegment();
    void liveNewEpisode();
    // Question editor.
    void ditto();
    // Class identification.
    void backToTheMenu();
    // Main menu.
    void createFolder();
    // Matrices form, editing a file.
    void matricesSave();
    void matricesAnotherFile();
    void matricesCloseBox();
    // Episode editor.
    void editorSave();
    void editorAnotherFile();
    void earlierVersion();

protected:
    // Leaves a lesson running in its first episode and segment, with activity 1 chosen and
    // described as "Warm up". The scenes compare against these values, so a change here alters
    // what they expect.
    void lessonWithActivity()
    {
        startLesson();
        describe(QStringLiteral("Warm up"));
        choose(1);
        tick(30);
    }
    // Opens a private copy of the sample file through the main menu, as a user would, and notes
    // its path and bytes for expectMatricesKept.
    frmMatrices& matricesFile()
    {
        const QString path = QDir::toNativeSeparators(dataFolder.filePath(QStringLiteral("12-3-1.sur")));
        EXPECT_TRUE(QFile::copy(DataFile(QStringLiteral("matrices/full.sur")), path));
        // A copy takes over the permissions of its source, which may be read-only. The owner must
        // be able to write it, or an unchanged file would prove nothing about Escape.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // The answer to the file dialog has to be scripted before the click that opens the dialog.
        prompts.fileDialog(QStringLiteral("SUR files (*.SUR)|*.SUR"),
                           {path, QFileInfo(path).fileName(), QDir::toNativeSeparators(dataFolder.path())});
        QTest::mouseClick(menu().Command3, Qt::LeftButton);
        frmMatrices* f = Forms::loaded<frmMatrices>();
        EXPECT_TRUE(f && f->isVisible());
        activate(f);
        // Read once the form is open, so the later comparison covers what happens from here on.
        surBefore = ReadBytes(path);
        surPath = path;
        return *f;
    }
    // Escape must neither close the form nor save: the file still has the bytes noted in
    // matricesFile, which must have run first.
    void expectMatricesKept(frmMatrices& f)
    {
        EXPECT_FALSE(ProgramEnded());
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(ReadBytes(surPath), surBefore);
    }
    // Opens the editor and types " kept" at the end of the episode's name, which gives Escape an
    // unsaved change to lose.
    frmClassEdit& editedEditor()
    {
        frmClassEdit& e = openEditor();
        // The text must go at the end, because expectEditorKept looks for it as the ending of the
        // description.
        e.txtEpisodeName->moveCursor(QTextCursor::End);
        QTest::keyClicks(e.txtEpisodeName, QStringLiteral(" kept"));
        // Noted after the typing and before the question, while the change has not been saved by
        // the user.
        epsBefore = ReadBytes(epsPath);
        return e;
    }
    // Checks the edit on both sides: it is still in the episode's record in memory, and it has not
    // reached the file.
    void expectEditorKept(frmClassEdit& e)
    {
        EXPECT_FALSE(ProgramEnded());
        EXPECT_TRUE(e.isVisible());
        EXPECT_TRUE(colEpisodes->item(1)->Descript().endsWith(QStringLiteral(" kept")));
        EXPECT_EQ(ReadBytes(epsPath), epsBefore);
    }

    // Set by matricesFile; empty in the scenes that don't call it.
    QString surPath;
    QByteArray surBefore;
    // The episode file as editedEditor found it after typing.
    QByteArray epsBefore;
};

// Had the answer counted as Yes, a second episode would have been begun; the count and the current
// number must both stay at 1.
void EscapeAnswers::newEpisode()
{
    lessonWithActivity();
    prompts.escape(QStringLiteral("Start New Episode?"));
    press(screen().cmdStartNewEp);
    EXPECT_EQ(colEpisodes->count(), 1);
    EXPECT_EQ(gEpNo, 1);
}

// The activity number is checked along with the segment, so that a half-done change of segment
// shows up too.
void EscapeAnswers::newSegment()
{
    lessonWithActivity();
    prompts.escape(QStringLiteral("Start New Segment?"));
    press(screen().cmdStartNewSg);
    EXPECT_EQ(gSegNo, 1);
    EXPECT_EQ(gActNo, QStringLiteral("1"));
}

// Checks the flag, the program and the disk: the class goes on, and no episode file has been
// written for school 7, class 2.
void EscapeAnswers::endOfClass()
{
    lessonWithActivity();
    prompts.escape(QStringLiteral("Verify END OF CLASS"));
    press(screen().cmdQuit);
    EXPECT_FALSE(gClassEnded);
    EXPECT_FALSE(ProgramEnded());
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("EPS/7/2/7-2-3.eps"))));
}

// Ending the class is confirmed here and only the second question is escaped. The program must
// stay open, with no matrices file written.
void EscapeAnswers::matricesFinished()
{
    lessonWithActivity();
    prompts.message(QStringLiteral("Verify END OF CLASS"), MsgAnswer::Yes)
        .escape(QStringLiteral("Have you finished Matrices?"));
    press(screen().cmdQuit);
    EXPECT_FALSE(ProgramEnded());
    EXPECT_EQ(screen().cmdQuit->text(), QStringLiteral("E&xit")); // the matrices can still be filled
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("SUR/7/2/7-2-3.sur"))));
}

// Plays both questions of a failed save. Yes to the end of class leads to the warning; Escape
// there asks whether to go on without the file; Escape on that returns to the warning. This time
// the blocking file is removed and the answer is Yes, so the save succeeds and the matrices
// question follows. Two rows of the table use this scene, one for each question.
void EscapeAnswers::fileNotWritten()
{
    lessonWithActivity();
    // A file where the EPS folder should be.
    const QString blocker = dataPath(QStringLiteral("EPS"));
    // A plain file named EPS keeps a folder of that name from being made, so the episode file has
    // nowhere to go.
    WriteBytes(blocker, "in the way");
    prompts.message(QStringLiteral("Verify END OF CLASS"), MsgAnswer::Yes)
        .escapeStartingWith(QStringLiteral("The episode file could not be written.\n"))
        .escape(QStringLiteral("The episode file has not been written: what it would hold is lost when the program "
                               "ends.\n\nGo on without it?"))
        // Escape on the warning tries again: the observer mends the folder first.
        .messageStartingWith(QStringLiteral("The episode file could not be written.\n"), MsgAnswer::Yes)
        .thenDo([blocker] { QFile::remove(blocker); })
        .message(QStringLiteral("Have you finished Matrices?"), MsgAnswer::No);
    // One press plays the whole script above.
    press(screen().cmdQuit);
    // The description in the file shows that the lesson survived both Escapes and was written by
    // the second try.
    EXPECT_TRUE(ReadBytes(dataPath(QStringLiteral("EPS/7/2/7-2-3.eps"))).contains("Warm up\r\n"));
}

// Activity 1 is already chosen, so choosing 2 counts as a revision and has to be confirmed; Escape
// leaves 1 in force.
void EscapeAnswers::reviseActivity()
{
    lessonWithActivity();
    prompts.escape(QStringLiteral("Revise activity # ?"));
    choose(2);
    EXPECT_EQ(gActNo, QStringLiteral("1"));
}

// Changing the class from 2 to 5 would move the log from 7-2-3.bak to 7-5-3.bak, where another
// lesson's log already lies.
void EscapeAnswers::overwriteLog()
{
    const QString other = dataPath(QStringLiteral("BAK/7/5/7-5-3.bak"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(other).path()));
    // Known contents, so that even a partial overwrite would be noticed.
    WriteBytes(other, "another lesson\r\n");
    lessonWithActivity();
    prompts.escape(QStringLiteral("7-5-3.bak already exists. Overwrite it?"));
    focus(screen().txtClassNum);
    screen().txtClassNum->setText(QStringLiteral("5"));
    // setText alone doesn't finish the entry; Return does, and that raises the question.
    QTest::keyClick(screen().txtClassNum, Qt::Key_Return);
    EXPECT_EQ(ReadBytes(other), QByteArray("another lesson\r\n"));
    // The lesson must go on logging to its old file, not just spare the other one.
    EXPECT_EQ(gBakFile, dataPath(QStringLiteral("BAK/7/2/7-2-3.bak")));
}

// The same question as in newSegment, here raised from the live question form by its access key
// after one question has been entered.
void EscapeAnswers::liveNewSegment()
{
    frmEnterQA& qa = startQuestions();
    enterQuestion(QStringLiteral("Q"), {QStringLiteral("T"), QStringLiteral("N")});
    prompts.escape(QStringLiteral("Start New Segment?"));
    alt('s');
    EXPECT_TRUE(qa.isVisible());
    EXPECT_EQ(gSegNo, 1);
    EXPECT_EQ(focusedBox(), 0);
}

// The form must stay as it was, without switching to the review question, and the episode number
// must not move.
void EscapeAnswers::liveNewEpisode()
{
    frmEnterQA& qa = startQuestions();
    enterQuestion(QStringLiteral("Q"), {QStringLiteral("T"), QStringLiteral("N")});
    prompts.escape(QStringLiteral("Start New Episode?"));
    alt('p');
    EXPECT_TRUE(qa.isVisible());
    EXPECT_FALSE(qa.reviewQuestionShowing());
    EXPECT_EQ(gEpNo, 1);
}

// Selects the second question by a real click, asks for the duplicate and compares the second
// question's record before and after.
void EscapeAnswers::ditto()
{
    frmClassEdit& e = openEditor();
    QTest::mouseClick(e.Command1, Qt::LeftButton); // "&Edit Q/A"
    frmQA* qa = Forms::loaded<frmQA>();
    ASSERT_NE(qa, nullptr);
    activate(qa);
    // Row 2 is clicked below, so the sample needs at least two questions.
    ASSERT_GE(qa->lVwQ->rowCount(), 2);
    QTest::mouseClick(qa->lVwQ->viewport(), Qt::LeftButton, Qt::NoModifier,
                      qa->lVwQ->visualRect(qa->lVwQ->indexOfRow(2)).center());
    ASSERT_EQ(qa->iCurQ, 2);
    // Reads the record anew at each call. It takes the question's text as well as its codes,
    // because the question offers a choice between copying the coding alone and copying more.
    const auto coded = [] {
        const questionInfo& q = *colEpisodes->item(1)->questions()->item(2);
        return QStringList{q.question(), q.strSrc(), q.strRspns(), q.strAuth(), q.strUptake(), q.strCogLev(),
                           q.strRspnName(), q.strPFMany(), q.strTResp(), q.strElab()};
    };
    const QStringList before = coded();
    prompts.escape(QStringLiteral("Duplicate coding only?"));
    PressAccessKey(qa->cmdDitto);
    EXPECT_EQ(coded(), before);
}

// Points the data path at a folder that this scene doesn't create, so the audit log can't be made.
// Escape must return to the filled-in form and not to the main menu.
void EscapeAnswers::backToTheMenu()
{
    gDataPath = dataPath(QStringLiteral("missing"));
    press(menu().cmdStart);
    frmInput1* input = Forms::loaded<frmInput1>();
    ASSERT_NE(input, nullptr);
    activate(input);
    fillIdentification(*input);
    prompts.escapeStartingWith(QStringLiteral("The observation cannot start: its audit log cannot be created.\n"));
    press(input->Command1);
    EXPECT_TRUE(input->isVisible()) << "the identification stays on the screen";
    EXPECT_EQ(input->txtSchoolNum->text(), QStringLiteral("7"));
    // The menu would be loaded again if Escape had been taken as going back to it.
    EXPECT_EQ(Forms::loaded<frmSplash>(), nullptr);
}

// A new path is entered first, and Escape comes at the offer to create it. Neither the folder nor
// the change of data path may remain.
void EscapeAnswers::createFolder()
{
    frmSplash& m = menu();
    const QString before = gDataPath;
    const QString missing = dataPath(QStringLiteral("new folder"));
    prompts.input(QStringLiteral("Enter a new path"), missing)
        .escape(QStringLiteral("The folder ") + missing + QStringLiteral(" does not exist.\nCreate it?"));
    press(m.Command6);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(gDataPath, before);
}

void EscapeAnswers::matricesSave()
{
    frmMatrices& f = matricesFile();
    prompts.escape(QStringLiteral("Save changes?"));
    press(f.Command6); // "E&xit"
    expectMatricesKept(f);
}

// No to saving is not final yet: Escape on the next question must still bring back the form with
// its matrices.
void EscapeAnswers::matricesAnotherFile()
{
    frmMatrices& f = matricesFile();
    prompts.message(QStringLiteral("Save changes?"), MsgAnswer::No).escape(QStringLiteral("Edit Another File?"));
    press(f.Command6);
    expectMatricesKept(f);
}

// The window's close box must ask the same question as the "E&xit" button and take Escape the same
// way.
void EscapeAnswers::matricesCloseBox()
{
    frmMatrices& f = matricesFile();
    prompts.escape(QStringLiteral("Save changes?"));
    f.close();
    expectMatricesKept(f);
}

void EscapeAnswers::editorSave()
{
    frmClassEdit& e = editedEditor();
    prompts.escape(QStringLiteral("Save Data?"));
    PressAccessKey(e.cmdQuit);
    expectEditorKept(e);
}

// After No to saving, the typed text must still be in the record when Escape takes the exit back.
void EscapeAnswers::editorAnotherFile()
{
    frmClassEdit& e = editedEditor();
    prompts.message(QStringLiteral("Save Data?"), MsgAnswer::No).escape(QStringLiteral("Edit Another File?"));
    PressAccessKey(e.cmdQuit);
    expectEditorKept(e);
}

// The question comes up while the file is being opened, so its answer is scripted in the function
// handed to openEditor. Escape counts as OK here, and the editor opens with both episodes.
void EscapeAnswers::earlierVersion()
{
    frmClassEdit& e = openEditor("earlier-version.eps", [this] {
        prompts.escape(QStringLiteral("EPS file created by an earlier version of KAVRO. Continue anyway?"));
    });
    EXPECT_FALSE(ProgramEnded());
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.Label12->text(), QStringLiteral("Total: 2 Episodes"));
}

// One row of the table. `buttons` and `escape` are what the program must have passed with the
// question, and `ask` is the scene that raises it.
struct Question {
    const char* name;
    QString text; // its beginning, for the texts that go on with a system's reason
    MsgButtons buttons;
    MsgAnswer escape;
    void (EscapeAnswers::*ask)();
};

// GoogleTest finds this function by the type of its argument and uses it to show the row by name
// in its messages.
void PrintTo(const Question& q, std::ostream* os)
{
    *os << q.name;
}

// Joins the scenes to the table. The scenes are public because the rows take their addresses from
// outside the class.
class EscapeOnEveryQuestion : public EscapeAnswers, public ::testing::WithParamInterface<Question> {};

// The scene checks the effects of Escape; this body then checks how the question itself was put.
TEST_P(EscapeOnEveryQuestion, GivesTheHarmlessAnswer)
{
    const Question& q = GetParam();
    (this->*q.ask)();
    prompts.verifyDone();
    bool asked = false;
    // Goes on after the first match, so a question put twice in a scene, such as the warning in
    // fileNotWritten, is checked both times.
    for (const ScriptedPrompts::Asked& a : prompts.asked()) {
        // Scenes may also record prompts of other kinds, such as the path entered in createFolder,
        // and other questions on the way.
        if (a.kind != ScriptedPrompts::Kind::Message || !a.message.text.startsWith(q.text))
            continue;
        asked = true;
        EXPECT_EQ(int(a.message.buttons), int(q.buttons));
        EXPECT_EQ(a.message.escape, q.escape) << a.message.text.toStdString();
    }
    // Without this, a row whose text matched no question would pass with nothing compared.
    EXPECT_TRUE(asked) << "never asked: " << q.text.toStdString();
}

const MsgButtons kYesNo = MsgButtons::YesNo;
const MsgButtons kOkCancel = MsgButtons::OKCancel;
// Differs from No where No has an effect of its own: No to "Save changes?" leads on to "Edit
// Another File?", while Cancel stays in the form.
const MsgAnswer kBack = MsgAnswer::Cancel; // a Yes/No question taken back

// The last argument names the tests after the rows, so the names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Program, EscapeOnEveryQuestion,
    ::testing::Values(
        Question{"NewEpisode", QStringLiteral("Start New Episode?"), kYesNo, MsgAnswer::No, &EscapeAnswers::newEpisode},
        Question{"NewSegment", QStringLiteral("Start New Segment?"), kYesNo, MsgAnswer::No, &EscapeAnswers::newSegment},
        Question{"EndOfClass", QStringLiteral("Verify END OF CLASS"), kYesNo, MsgAnswer::No, &EscapeAnswers::endOfClass},
        Question{"MatricesFinished", QStringLiteral("Have you finished Matrices?"), kYesNo, MsgAnswer::No,
                 &EscapeAnswers::matricesFinished},
        Question{"FileNotWrittenTryAgain", QStringLiteral("The episode file could not be written.\n"), kYesNo,
                 MsgAnswer::No, &EscapeAnswers::fileNotWritten},
        Question{"FileNotWrittenGoOnWithout", QStringLiteral("The episode file has not been written"), kYesNo,
                 MsgAnswer::No, &EscapeAnswers::fileNotWritten},
        Question{"ReviseActivity", QStringLiteral("Revise activity # ?"), kOkCancel, MsgAnswer::Cancel,
                 &EscapeAnswers::reviseActivity},
        Question{"OverwriteLog", QStringLiteral("7-5-3.bak already exists. Overwrite it?"), kOkCancel,
                 MsgAnswer::Cancel, &EscapeAnswers::overwriteLog},
        Question{"LiveNewSegment", QStringLiteral("Start New Segment?"), kYesNo, MsgAnswer::No,
                 &EscapeAnswers::liveNewSegment},
        Question{"LiveNewEpisode", QStringLiteral("Start New Episode?"), kYesNo, MsgAnswer::No,
                 &EscapeAnswers::liveNewEpisode},
        Question{"Ditto", QStringLiteral("Duplicate coding only?"), MsgButtons::YesNoCancel, MsgAnswer::Cancel,
                 &EscapeAnswers::ditto},
        Question{"BackToTheMenu", QStringLiteral("The observation cannot start"), kYesNo, MsgAnswer::No,
                 &EscapeAnswers::backToTheMenu},
        Question{"CreateFolder", QStringLiteral("The folder "), kYesNo, MsgAnswer::No, &EscapeAnswers::createFolder},
        Question{"MatricesSaveChanges", QStringLiteral("Save changes?"), kYesNo, kBack, &EscapeAnswers::matricesSave},
        Question{"MatricesEditAnotherFile", QStringLiteral("Edit Another File?"), kYesNo, kBack,
                 &EscapeAnswers::matricesAnotherFile},
        Question{"MatricesCloseBox", QStringLiteral("Save changes?"), kYesNo, kBack, &EscapeAnswers::matricesCloseBox},
        Question{"EditorSaveData", QStringLiteral("Save Data?"), kYesNo, kBack, &EscapeAnswers::editorSave},
        Question{"EditorEditAnotherFile", QStringLiteral("Edit Another File?"), kYesNo, kBack,
                 &EscapeAnswers::editorAnotherFile},
        Question{"EarlierVersion", QStringLiteral("EPS file created by an earlier version of KAVRO."), kOkCancel,
                 MsgAnswer::OK, &EscapeAnswers::earlierVersion}),
    [](const ::testing::TestParamInfo<Question>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kavro::test

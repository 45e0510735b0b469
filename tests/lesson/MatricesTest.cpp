/*
 * Tests the matrices form in its two roles: during a lesson, where it hides and returns to its
 * opener, and as an editor of .sur files, where it loads, saves and switches files. Each test
 * opens the form through openFile or openLive, which set iCallingRoutine to choose the role.
 * Dialog answers are queued in prompts in the order they will be asked, before the action that
 * triggers them, and verifyDone then checks the queue. The form, the tests and the file code share
 * globals such as gSurFileName and gDataPath, so these are set before the form opens or saves.
 */
#include "KavroTest.h"
#include "Windows.h"

#include "files/SurFile.h"
#include "lesson/frmClassAct.h"
#include "lesson/frmMatrices.h"
#include "platform/FileError.h"
#include "record/SharedState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

using kavro::test::ClippedCaptions;
using namespace kavro;
using kavro::test::DataFile;
using kavro::test::KavroTest;

namespace {

const QString kInvalid = QStringLiteral("Invalid file format");
const QString kSurFilter = QStringLiteral("SUR files (*.SUR)|*.SUR");

// The program folder of the base class doubles as the data folder here, so files a test saves stay
// within that test's own folder.
class Matrices : public KavroTest {
protected:
    // The hook is static, and a test may have left in it a lambda that refers to its own local
    // variables.
    void TearDown() override
    {
        frmMatrices::showLiveQuestionForm = nullptr;
        KavroTest::TearDown();
    }

    // The file globals are set before the form is fetched, because the form reads that file while
    // it loads. Mode 2 makes it an editor. A form still loaded from an earlier call has to be
    // unloaded first if the new file is to be read.
    frmMatrices& openFile(const QString& path)
    {
        gSurFileName = path;
        gSurFileTitle = QFileInfo(path).fileName();
        return Forms::get<frmMatrices>([](frmMatrices& f) { f.iCallingRoutine = 2; });
    }

    // Mode 0 returns to the class activity screen and mode 1 to the live question form, through
    // showLiveQuestionForm.
    frmMatrices& openLive(qint16 mode)
    {
        return Forms::get<frmMatrices>([mode](frmMatrices& f) { f.iCallingRoutine = mode; });
    }

    QString dataFolder() const { return QDir::toNativeSeparators(programFolder.path()); }
    QString makeFolder(const QString& name) const
    {
        const QString path = programPath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    // Must be called before the step that loads the bad file, and after the prompts that come
    // ahead of it, as the queue is answered in order.
    void expectInvalidFormat() { prompts.message(kInvalid, MsgAnswer::OK, MsgButtons::OK, MsgAnswer::OK); }
};

// Gives the indexes from 0 in rising order, so results compare directly with a literal list. Lists
// themselves are numbered from 1. A grayed box is included, since isChecked counts it as checked.
std::vector<int> checkedBoxes(const frmMatrices& f, int list)
{
    std::vector<int> out;
    for (int i = 0; i < kSurListSize[list]; ++i) {
        if (f.isChecked(list, i))
            out.push_back(i);
    }
    return out;
}

// findChild gives null for an unknown name, so the name must match a label's object name exactly.
QLabel* labelOf(const frmMatrices& f, const QString& name)
{
    return f.findChild<QLabel*>(name);
}

} // namespace

TEST_F(Matrices, ControlsHaveTheirCaptions)
{
    frmMatrices& f = openLive(0);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Matrices"));
    kavro::test::ActivateWindow(&f);
    EXPECT_EQ(ClippedCaptions(&f), QStringList());
    EXPECT_EQ(f.Command1->text(), QStringLiteral("&Return"));
    // Exit belongs to the editor and the off-task button to a time when an estimate is due, so
    // neither shows when the form has just opened from a lesson.
    EXPECT_TRUE(f.Command6->isHidden());
    EXPECT_TRUE(f.cmdOfftaskActive->isHidden());
    EXPECT_EQ(f.cmdOfftaskActive->text(), QStringLiteral("* &OFFTASK *"));
    EXPECT_TRUE(f.Timer1->isEnabled());
    EXPECT_EQ(f.Timer1->interval(), 1000);
    EXPECT_TRUE(f.Text5->isHidden());
    ASSERT_EQ(f.SSTab1->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.SSTab1->tabText(i), QStringLiteral("SCALE %1").arg(i + 1));
    EXPECT_EQ(f.SSTab1->currentIndex(), 0);

    for (int list = 1; list <= kSurListCount; ++list)
        EXPECT_EQ(f.Check[list]->count(), kSurListSize[list]) << "list " << list;
    EXPECT_EQ((*f.Check[1])[9]->text(), QStringLiteral("other:"));
    EXPECT_EQ((*f.Check[2])[18]->text(), QStringLiteral("Internet"));
    EXPECT_EQ((*f.Check[5])[1]->text(), QStringLiteral("others:"));
    EXPECT_EQ(f.findChild<QCheckBox*>(QStringLiteral("Check6_3"))->text(), QStringLiteral("other:"));

    for (int item = 1; item <= kSurItemCount; ++item) {
        SCOPED_TRACE(item);
        QStringList captions;
        for (int i = 0; i < f.Option[item]->count(); ++i)
            captions << (*f.Option[item])[i]->text();
        // Three items have their own scale. Item 3 has four buttons but stops at 2, while items 16
        // and 23 have five. In these the button index runs one ahead of the number shown.
        if (item == 3)
            EXPECT_EQ(captions, QStringList({"N/A", "0", "1", "2"}));
        else if (item == 16 || item == 23)
            EXPECT_EQ(captions, QStringList({"N/A", "0", "1", "2", "3"}));
        else
            EXPECT_EQ(captions, QStringList({"0", "1", "2", "3"}));
        EXPECT_EQ((*f.Option[item])[0]->objectName(), QStringLiteral("Option%1_0").arg(item));
    }

    // Labels show an ampersand as it stands; the stored texts double it.
    EXPECT_TRUE(labelOf(f, "lblQuestion6")->text().contains(QStringLiteral("Activities, Q&A, lecture")));
    EXPECT_TRUE(labelOf(f, "lblQuestion16")->text().contains(QStringLiteral("(Q&C)")));
    EXPECT_EQ(labelOf(f, "lblQuestion21")->text(),
              QStringLiteral("21. Students used \"texts\" to support or refute ideas."));
    EXPECT_TRUE(labelOf(f, "lblQuestion14")->text().contains(QStringLiteral("others\u2019 questions")));
    EXPECT_EQ(labelOf(f, "lblLegend3")->text(),
              QStringLiteral("( N/A = Can't tell, 0 = Never, 1 = Some flexibility, 2 = A lot of flexibility )"));
    EXPECT_EQ(labelOf(f, "lblLegend25")->text(), labelOf(f, "lblLegend1")->text());
}

// Reads a file with the title line and compares what is on screen with its contents. The timer is
// off and the off-task button stays hidden, as no lesson is running. Loading also copies the
// identification from the file into the globals, from which 12, 3 and 4 give the title 12-3-4.
TEST_F(Matrices, EditingShowsTheFile)
{
    frmMatrices& f = openFile(DataFile("matrices/full.sur"));
    EXPECT_TRUE(f.bOK);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Class ID 12-3-4"));
    EXPECT_EQ(f.Command1->text(), QStringLiteral("&Save"));
    EXPECT_FALSE(f.Command6->isHidden());
    EXPECT_FALSE(f.Timer1->isEnabled());
    EXPECT_TRUE(f.cmdOfftaskActive->isHidden());
    EXPECT_EQ(gSchoolNum.toText(), QStringLiteral("12"));
    EXPECT_EQ(gClassNum.toText(), QStringLiteral("3"));
    EXPECT_EQ(gObservNum.toText(), QStringLiteral("4"));

    EXPECT_EQ(checkedBoxes(f, 1), (std::vector<int>{1, 9}));
    EXPECT_EQ((*f.Check[1])[1]->text(), QStringLiteral("responses in Q/A"));
    EXPECT_FALSE(f.Text5->isHidden());
    EXPECT_EQ(f.Text5->text(), QStringLiteral("field trip"));
    EXPECT_EQ(checkedBoxes(f, 4), (std::vector<int>{0, 6}));
    EXPECT_EQ(checkedBoxes(f, 6), (std::vector<int>{3}));

    EXPECT_EQ(f.chosenOption(1), 3);
    // An item left unanswered in the file reports -1, which differs from 0, the first button.
    EXPECT_EQ(f.chosenOption(2), -1);
    // Items 3, 16 and 23 begin with "N/A": the stored index is one more than the caption.
    EXPECT_EQ((*f.Option[3])[f.chosenOption(3)]->text(), QStringLiteral("N/A"));
    // Caption 3 here is button index 4, because N/A takes index 0.
    EXPECT_EQ((*f.Option[16])[f.chosenOption(16)]->text(), QStringLiteral("3"));
    EXPECT_EQ((*f.Option[23])[f.chosenOption(23)]->text(), QStringLiteral("N/A"));
    EXPECT_EQ(f.chosenOption(25), 2);
}

// The title line is optional. In this file the "other" box is checked with no text, so the text
// box must appear and be empty. Item 3 shows caption 0, which is index 1 and must not be confused
// with N/A.
TEST_F(Matrices, EditingAFileWithoutTitleLine)
{
    frmMatrices& f = openFile(DataFile("matrices/no-title.sur"));
    EXPECT_TRUE(f.bOK);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Class ID 7-2-1"));
    EXPECT_EQ(checkedBoxes(f, 1), (std::vector<int>{9}));
    EXPECT_FALSE(f.Text5->isHidden());
    EXPECT_TRUE(f.Text5->text().isEmpty());
    EXPECT_EQ((*f.Option[3])[f.chosenOption(3)]->text(), QStringLiteral("0"));
    EXPECT_EQ(f.chosenOption(1), -1);
}

TEST_F(Matrices, AnUnreadableFileIsRefused)
{
    // Nothing in a file that is not there is wrong to mend: the message says which file it is.
    const QString absent = DataFile("matrices/absent.sur");
    const struct {
        const char* name;
        QString message;
    } cases[] = {
        {"matrices/index-25.sur", kInvalid},
        {"matrices/ends-before-25.sur", kInvalid},
        {"matrices/absent.sur", kInvalid + u'\n' + absent + QStringLiteral(": No such file or directory")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Queued before openFile because the message comes up while the form is loading.
        prompts.message(c.message, MsgAnswer::OK, MsgButtons::OK, MsgAnswer::OK);
        frmMatrices& f = openFile(DataFile(c.name));
        // The form object exists even after a refused load, so callers have to look at bOK before
        // using it.
        EXPECT_FALSE(f.bOK);
        prompts.verifyDone();
        // The main menu discards the form; that asks nothing.
        EXPECT_TRUE(f.unload());
    }
}

// The box has three states and they act differently on the text. Checked shows it, unchecked hides
// it, and grayed hides it although isChecked is true. In none of them is the text cleared, so
// checking again brings back "museum visit".
TEST_F(Matrices, UncheckingOtherHidesItsTextAndKeepsIt)
{
    frmMatrices& f = openLive(0);
    QCheckBox* other = (*f.Check[1])[9];
    other->click();
    EXPECT_FALSE(f.Text5->isHidden());
    f.Text5->setText(QStringLiteral("museum visit"));
    other->click();
    EXPECT_TRUE(f.Text5->isHidden());
    EXPECT_EQ(f.Text5->text(), QStringLiteral("museum visit"));
    EXPECT_FALSE(f.isChecked(1, 9));
    other->setCheckState(Qt::PartiallyChecked);
    EXPECT_TRUE(f.Text5->isHidden());
    EXPECT_TRUE(f.isChecked(1, 9));
    other->setCheckState(Qt::Checked);
    EXPECT_FALSE(f.Text5->isHidden());
    EXPECT_EQ(f.Text5->text(), QStringLiteral("museum visit"));
}

TEST_F(Matrices, StatusStripBlinksWhileDueAndCountsDown)
{
    frmMatrices& f = openLive(1);
    f.Show();
    // A due count other than zero makes the button visible. Each tick then swaps its caption
    // between blank and full, and since the form starts with the full caption, the first tick
    // gives the blank one.
    gOfftaskDue = 2;
    QStringList captions;
    for (int tick = 0; tick < 4; ++tick) {
        f.Timer1_Timer();
        EXPECT_FALSE(f.cmdOfftaskActive->isHidden());
        EXPECT_TRUE(f.lblOfftask->text().isEmpty());
        captions << f.cmdOfftaskActive->text();
    }
    EXPECT_EQ(captions, QStringList({"", "* &OFFTASK *", "", "* &OFFTASK *"}));
    // Pressing it asks nothing and takes no estimate.
    f.cmdOfftaskActive->click();
    EXPECT_EQ(gOfftaskDue, 2);
    EXPECT_TRUE(f.isVisible());

    // With nothing due the button goes away and the countdown takes its place: 7 seconds reads as
    // 00 : 07. When the wait is zero too, the strip is empty.
    gOfftaskDue = 0;
    gOfftaskWait = 7;
    f.Timer1_Timer();
    EXPECT_TRUE(f.cmdOfftaskActive->isHidden());
    EXPECT_EQ(f.lblOfftask->text(), QStringLiteral("Offtask in     :            00 : 07"));
    gOfftaskWait = 0;
    f.Timer1_Timer();
    EXPECT_TRUE(f.lblOfftask->text().isEmpty());
}

// Return hides the form without unloading it, so the same object stays registered and the answer
// clicked before is still there when the form is next opened.
TEST_F(Matrices, ReturnHidesTheFormAndShowsTheOpener)
{
    gClassAct = new frmClassAct;
    frmMatrices& f = openLive(0);
    f.Show();
    (*f.Check[2])[4]->click();
    f.Command1->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(gClassAct->isVisible());
    EXPECT_EQ(Forms::loaded<frmMatrices>(), &f);
    EXPECT_TRUE(f.isChecked(2, 4));

    // From the live question form, its own screen comes back.
    gClassAct->hide();
    // The hook stands in for the real screen and counts its calls. The class activity screen is
    // hidden beforehand, so its staying hidden proves that mode 1 took the other way back.
    int shown = 0;
    frmMatrices::showLiveQuestionForm = [&shown] { ++shown; };
    f.iCallingRoutine = 1;
    f.Show();
    f.Command1_Click();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(gClassAct->isVisible());
    EXPECT_FALSE(f.isVisible());
}

// The close event must not destroy the form during a lesson, or the answers given so far would be
// lost. The test therefore checks for the same object and the same chosen option after closing.
TEST_F(Matrices, TheCloseBoxDuringTheLessonActsAsReturn)
{
    gClassAct = new frmClassAct;
    frmMatrices& f = openLive(0);
    f.Show();
    (*f.Option[5])[2]->click();
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Forms::loaded<frmMatrices>(), &f);
    EXPECT_EQ(f.chosenOption(5), 2);
    EXPECT_TRUE(gClassAct->isVisible());
}

// Two answers of No lead straight to the end of the program, with no file dialog. The empty data
// folder shows that nothing was written on the way.
TEST_F(Matrices, ExitEndsTheProgramWhenNoOtherFileIsWanted)
{
    gDataPath = dataFolder();
    frmMatrices& f = openFile(DataFile("matrices/full.sur"));
    f.Show();
    prompts.message(QStringLiteral("Save changes?"), MsgAnswer::No, MsgButtons::YesNo, MsgAnswer::Yes)
        .message(QStringLiteral("Edit Another File?"), MsgAnswer::No, MsgButtons::YesNo, MsgAnswer::No)
        .end();
    f.Command6->click();
    prompts.verifyDone();
    EXPECT_TRUE(QDir(gDataPath).entryList(QDir::Files).isEmpty());
}

TEST_F(Matrices, ExitWithACancelledDialogEndsWithoutSaving)
{
    gDataPath = dataFolder();
    // The dialog can be cancelled after browsing to another folder. The result then has empty file
    // names but still carries the folder.
    const QString browsed = programPath(QStringLiteral("elsewhere"));
    QDir().mkpath(browsed);
    frmMatrices& f = openFile(DataFile("matrices/full.sur"));
    f.Show();
    prompts.message(QStringLiteral("Save changes?"), MsgAnswer::No)
        .message(QStringLiteral("Edit Another File?"), MsgAnswer::Yes)
        .fileDialog(kSurFilter, FileDialogResult{QString(), QString(), browsed})
        .end();
    f.Command6_Click();
    prompts.verifyDone();
    ASSERT_FALSE(prompts.asked().empty());
    // Prompts are recorded from 0 in the order asked: the save question, the other-file question,
    // then the dialog. The dialog opens in the data folder as it was before, and afterwards
    // gDataPath is the browsed folder even though no file was chosen.
    EXPECT_EQ(prompts.asked()[2].file.title, QStringLiteral("Select a File"));
    EXPECT_EQ(prompts.asked()[2].file.initialFolder, dataFolder());
    EXPECT_EQ(gDataPath, browsed);
    EXPECT_TRUE(QDir(dataFolder()).entryList(QDir::Files).isEmpty());
}

// Switching files unloads the old form and creates a new one instead of refilling it, so no
// answers carry over. The old object can still be asked isUnloaded() because its deletion is
// deferred. The globals must now name the new file, since later saves rely on them.
TEST_F(Matrices, ExitToAnotherFileLoadsItAfresh)
{
    frmMatrices& f = openFile(DataFile("matrices/full.sur"));
    f.Show();
    f.move(40, 30);
    const QString next = DataFile("matrices/no-title.sur");
    prompts.message(QStringLiteral("Save changes?"), MsgAnswer::No)
        .message(QStringLiteral("Edit Another File?"), MsgAnswer::Yes)
        .fileDialog(kSurFilter, FileDialogResult{next, QStringLiteral("no-title.sur"), DataFile("matrices")});
    f.Command6_Click();
    EXPECT_TRUE(f.isUnloaded());
    frmMatrices* fresh = Forms::loaded<frmMatrices>();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, &f);
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_TRUE(fresh->bOK);
    EXPECT_EQ(fresh->windowTitle(), QStringLiteral("Class ID 7-2-1"));
    EXPECT_EQ(checkedBoxes(*fresh, 1), (std::vector<int>{9}));
    EXPECT_EQ(fresh->chosenOption(3), 1);
    EXPECT_EQ(fresh->Command1->text(), QStringLiteral("&Save"));
    EXPECT_EQ(gSurFileName, next);
    EXPECT_EQ(gSurFileTitle, QStringLiteral("no-title.sur"));
    EXPECT_EQ(gDataPath, DataFile("matrices"));
    EXPECT_EQ(gClassNum.toText(), QStringLiteral("2"));
}

TEST_F(Matrices, ExitToAnUnreadableFileKeepsTheCurrentOne)
{
    // A file too large to be a matrices file is named, as nothing in it is to be mended.
    const QString endless = programPath(QStringLiteral("7-2-1.sur"));
    // A link to /dev/zero never reaches an end of file, so this case finishes only if reading
    // stops at the size limit.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), endless));
    const struct {
        QString file;
        QString message;
    } cases[] = {
        {DataFile("matrices/index-25.sur"), kInvalid},
        {endless, kInvalid + u'\n' + endless + QStringLiteral(": the file is larger than 1 MiB")},
    };
    const QString current = DataFile("matrices/full.sur");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        frmMatrices& f = openFile(current);
        f.Show();
        (*f.Check[3])[0]->click(); // an unsaved change stays too
        prompts.message(QStringLiteral("Save changes?"), MsgAnswer::No)
            .message(QStringLiteral("Edit Another File?"), MsgAnswer::Yes)
            .fileDialog(kSurFilter,
                        FileDialogResult{c.file, QFileInfo(c.file).fileName(), QFileInfo(c.file).absolutePath()});
        prompts.message(c.message, MsgAnswer::OK, MsgButtons::OK, MsgAnswer::OK);
        f.Command6_Click();
        prompts.verifyDone();
        // The new file has to be read before the old form is given up. After a refusal the same
        // form stays visible with its edits, and the file name, title and school number are again
        // those of the current file.
        EXPECT_EQ(Forms::loaded<frmMatrices>(), &f);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Class ID 12-3-4"));
        EXPECT_EQ(checkedBoxes(f, 1), (std::vector<int>{1, 9}));
        EXPECT_EQ(checkedBoxes(f, 3), (std::vector<int>{0, 7}));
        EXPECT_EQ(f.Text5->text(), QStringLiteral("field trip"));
        EXPECT_EQ(gSurFileName, current);
        EXPECT_EQ(gSurFileTitle, QStringLiteral("full.sur"));
        EXPECT_EQ(gSchoolNum.toText(), QStringLiteral("12"));
        f.hide(); // gone without a word, for the next case
        EXPECT_TRUE(f.unload());
    }
}

// The save folder must stay with the file on screen when the chosen one is refused. Had gDataPath
// moved to the other folder, Save would put 12-3-4.sur there and leave the original unchanged.
TEST_F(Matrices, AfterARefusedOtherFileSaveRewritesTheFileOnScreenWhereItCameFrom)
{
    const QString home = makeFolder(QStringLiteral("school 12"));
    const QString elsewhere = makeFolder(QStringLiteral("school 7"));
    const QString onScreen = home + QDir::separator() + QStringLiteral("12-3-4.sur");
    const QString refused = elsewhere + QDir::separator() + QStringLiteral("7-2-1.sur");
    test::WriteBytes(onScreen, test::ReadBytes(DataFile("matrices/full.sur")));
    test::WriteBytes(refused, test::ReadBytes(DataFile("matrices/index-25.sur")));
    gDataPath = home;
    frmMatrices& f = openFile(onScreen);
    f.Show();
    (*f.Check[3])[0]->click();

    // The dialog was left in the folder it opened in; the file chosen lies elsewhere.
    prompts.message(QStringLiteral("Save changes?"), MsgAnswer::No)
        .message(QStringLiteral("Edit Another File?"), MsgAnswer::Yes)
        .fileDialog(kSurFilter, FileDialogResult{refused, QStringLiteral("7-2-1.sur"), home});
    expectInvalidFormat();
    f.Command6->click();
    prompts.verifyDone();
    EXPECT_EQ(gDataPath, home);

    f.Command1->click();
    // The box clicked earlier makes the saved bytes differ from the source, so a difference proves
    // that the write reached this file.
    EXPECT_NE(test::ReadBytes(onScreen), test::ReadBytes(DataFile("matrices/full.sur")));
    EXPECT_EQ(test::ReadBytes(refused), test::ReadBytes(DataFile("matrices/index-25.sur")));
    // The refused file must be the sole entry, which rules out a copy saved beside it.
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files), QStringList{QStringLiteral("7-2-1.sur")});
}

// The dialog reports one folder while the chosen path lies in another, as happens when a full path
// is typed. The path decides: gDataPath follows the file, so Save rewrites it in place and the
// folder the dialog reported stays empty.
TEST_F(Matrices, AnotherFileChosenByItsFullPathIsSavedInItsOwnFolder)
{
    const QString home = makeFolder(QStringLiteral("school 12"));
    const QString elsewhere = makeFolder(QStringLiteral("school 7"));
    const QString next = elsewhere + QDir::separator() + QStringLiteral("7-2-1.sur");
    test::WriteBytes(next, test::ReadBytes(DataFile("matrices/no-title.sur")));
    gDataPath = home;
    frmMatrices& f = openFile(DataFile("matrices/full.sur"));
    f.Show();
    prompts.message(QStringLiteral("Save changes?"), MsgAnswer::No)
        .message(QStringLiteral("Edit Another File?"), MsgAnswer::Yes)
        .fileDialog(kSurFilter, FileDialogResult{next, QStringLiteral("7-2-1.sur"), home});
    f.Command6->click();
    prompts.verifyDone();
    EXPECT_EQ(gDataPath, elsewhere);
    frmMatrices* fresh = Forms::loaded<frmMatrices>();
    // The second form does the saving here, as the first was unloaded by the switch.
    ASSERT_NE(fresh, nullptr);
    (*fresh->Check[3])[0]->click();
    fresh->Command1->click();
    EXPECT_NE(test::ReadBytes(next), test::ReadBytes(DataFile("matrices/no-title.sur")));
    EXPECT_TRUE(QDir(home).entryList(QDir::Files).isEmpty());
}

// The output name comes from the identification in the file, not from the name it was opened
// under: full.sur holds 12-3-4 and is saved as 12-3-4.sur. An unedited file must come back byte
// for byte.
TEST_F(Matrices, SaveWritesIntoTheDataFolderUnderTheHeadersName)
{
    gDataPath = dataFolder();
    frmMatrices& f = openFile(DataFile("matrices/full.sur"));
    f.Show();
    f.Command1->click();
    const QString written = programPath(QStringLiteral("12-3-4.sur"));
    ASSERT_TRUE(QFile::exists(written));
    EXPECT_TRUE(f.isVisible());
    // What was read is written back as it was, title line and all.
    EXPECT_EQ(test::ReadBytes(written), test::ReadBytes(DataFile("matrices/full.sur")));
}

// In the editor the close box is not a plain return. It asks first, saves on Yes and then ends the
// program, so the file has to exist once the prompts are used up.
TEST_F(Matrices, ClosingTheEditorAsksToSaveThenEnds)
{
    gDataPath = dataFolder();
    frmMatrices& f = openFile(DataFile("matrices/full.sur"));
    f.Show();
    prompts.message(QStringLiteral("Save changes?"), MsgAnswer::Yes, MsgButtons::YesNo, MsgAnswer::Yes).end();
    f.close();
    prompts.verifyDone();
    EXPECT_TRUE(QFile::exists(programPath(QStringLiteral("12-3-4.sur"))));
}

TEST_F(Matrices, AFailedSaveKeepsTheEditorOpen)
{
    // This folder is never created, so the save fails before anything can be written.
    gDataPath = programPath(QStringLiteral("missing"));
    frmMatrices& f = openFile(DataFile("matrices/full.sur"));
    f.Show();
    const QString failure = QStringLiteral("The matrices file could not be saved.\n") +
                            FileError(gDataPath, QStringLiteral("the data folder does not exist")).message();
    // The failure message is the last prompt queued, because a failed save must stop the closing.
    // The same holds for Exit below, where the question about another file must not follow.
    // Otherwise the unsaved answers would be lost.
    prompts.message(QStringLiteral("Save changes?"), MsgAnswer::Yes).message(failure);
    f.close();
    prompts.verifyDone();
    EXPECT_EQ(Forms::loaded<frmMatrices>(), &f);
    EXPECT_TRUE(f.isVisible());

    prompts.message(QStringLiteral("Save changes?"), MsgAnswer::Yes).message(failure);
    f.Command6_Click();
    prompts.verifyDone();
    EXPECT_TRUE(f.isVisible());
}

namespace {

// One way of filling in the whole form. The functions take list and item numbers from 1 and box
// indexes from 0. An option of -1 leaves the item unanswered, and the other text matters just when
// box 9 of list 1 is checked.
struct Pattern {
    const char* name;
    std::function<Qt::CheckState(int list, int index)> box;
    QString other;
    std::function<int(int item)> option;
};

} // namespace

// Fills one form, writes it, reads the file into a second form and compares the two, once per
// pattern. Together the patterns cover checked, unchecked and grayed boxes, and items at the first
// button, the last button and unanswered.
TEST_F(Matrices, EveryAnswerSurvivesWritingAndReading)
{
    // In the first pattern box 9 of list 1 is checked, as 9 + 1 is even, so its text must survive
    // a leading space, a comma and non-ASCII letters. Item 16 has five buttons and takes 16 % 5 =
    // 1. In the second, that box is unchecked, item 3 stays open, item 4 takes 0 and item 5 its
    // last button, 3.
    const std::vector<Pattern> patterns = {
        {"even boxes, every item answered",
         [](int list, int i) { return (i + list) % 2 == 0 ? Qt::Checked : Qt::Unchecked; },
         QStringLiteral(" trip, then caf\u00e9 \u2019talk\u2019"),
         [](int item) { return item % SurItemButtons(item); }},
        {"odd boxes, some grayed, items left open or first button",
         [](int list, int i) {
             if ((i + list) % 2 == 0)
                 return Qt::Unchecked;
             return i % 3 == 0 ? Qt::PartiallyChecked : Qt::Checked;
         },
         QString(), [](int item) { return item % 3 == 0 ? -1 : (item % 2 == 0 ? 0 : SurItemButtons(item) - 1); }},
        {"every box, last buttons", [](int, int) { return Qt::Checked; }, QStringLiteral("9"),
         [](int item) { return SurItemButtons(item) - 1; }},
    };
    gDataPath = dataFolder();
    for (const Pattern& p : patterns) {
        SCOPED_TRACE(p.name);
        frmMatrices* source = Forms::create<frmMatrices>();
        for (int list = 1; list <= kSurListCount; ++list) {
            for (int i = 0; i < kSurListSize[list]; ++i)
                (*source->Check[list])[i]->setCheckState(p.box(list, i));
        }
        source->Text5->setText(p.other);
        for (int item = 1; item <= kSurItemCount; ++item) {
            // Unanswered items are skipped, since -1 is no button index.
            if (p.option(item) >= 0)
                source->Option[item]->setValue(p.option(item), true);
        }
        const QString path = WriteSurFile(true, *source, QStringLiteral("031"), QStringLiteral("2"),
                                          QStringLiteral("5"));
        // The leading zero of the school number is dropped in the file name: 031 becomes 31.
        EXPECT_EQ(path, programPath(QStringLiteral("31-2-5.sur")));

        frmMatrices& back = openFile(path);
        ASSERT_TRUE(back.bOK);
        EXPECT_EQ(back.windowTitle(), QStringLiteral("Class ID 31-2-5"));
        for (int list = 1; list <= kSurListCount; ++list) {
            // The file keeps no third state to compare, so a grayed box is expected to come back
            // simply as checked.
            for (int i = 0; i < kSurListSize[list]; ++i)
                EXPECT_EQ(back.isChecked(list, i), p.box(list, i) != Qt::Unchecked) << list << "/" << i;
        }
        // The text is tied to its box, so a pattern without the box must read back as hidden and
        // empty.
        if (back.isChecked(1, 9)) {
            EXPECT_FALSE(back.Text5->isHidden());
            EXPECT_EQ(back.otherText(), p.other);
        } else {
            EXPECT_TRUE(back.Text5->isHidden());
            EXPECT_TRUE(back.otherText().isEmpty());
        }
        for (int item = 1; item <= kSurItemCount; ++item)
            EXPECT_EQ(back.chosenOption(item), p.option(item)) << "item " << item;
        back.unload();
        source->unload();
        // No event loop runs between patterns, so the deferred deletions are carried out by hand.
        // Otherwise forms from one pattern would still exist during the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

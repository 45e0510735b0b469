/*
 * Drives the program's main menu, frmSplash, by clicking its real buttons and checks what follows
 * in the shared globals (above all gDataPath), the "options" file, the loaded forms and the
 * questions put to the user. A test prepares files and folders, starts the program through Main(),
 * queues the answers for the dialogs to come and only then clicks, since a dialog is asked and
 * answered while the click is still running. One fixture answers from a script, the other puts
 * real Qt dialogs in its place. Tests that could exhaust memory run their program in a child
 * process. Forms and globals outlast a simulated program run, so a restart has to clear both
 * before Main() is called again.
 */
#include "ChildProcess.h"
#include "KavroTest.h"
#include "Windows.h"
#include "RealDialogs.h"

#include "app/Main.h"
#include "app/frmSplash.h"
#include "lesson/dlgFieldNote.h"
#include "lesson/frmClassAct.h"
#include "lesson/frmInput1.h"
#include "export/ExportList.h"
#include "files/EpsFileReader.h"
#include "files/NotesFile.h"
#include "files/OptionsFile.h"
#include "files/SurFile.h"
#include "lesson/frmMatrices.h"
#include "platform/Form.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/Cp1252.h"
#include "platform/FileError.h"
#include "record/SharedState.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <string>

namespace kavro::test {
namespace {

// Holds no state of its own: the program's state lives in the globals, the loaded forms and the
// files of the program folder, so one test can start the program several times.
class MainMenuTest : public KavroTest {
protected:
    // The value gDataPath is expected to have when "options" names no usable folder. It is put
    // into native separators because the tests compare paths as plain strings.
    QString programDir() const { return QDir::toNativeSeparators(programFolder.path()); }

    // Creates missing parents as well and succeeds when the folder is already there, so "bin/data"
    // needs no earlier step. A failure is recorded with EXPECT, as ASSERT cannot be used in a
    // function that returns a value.
    QString makeFolder(const QString& name) const
    {
        const QString path = programPath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    // The reference is good only while this menu stays loaded. After restartProgram(), or a button
    // that closes the menu, a test must ask Forms::loaded again.
    frmSplash& startProgram()
    {
        Main();
        frmSplash* menu = Forms::loaded<frmSplash>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }

    // The program ends and is started again on the same program folder.
    frmSplash& restartProgram()
    {
        // The order matters. The forms go first, then the deletions they posted are carried out at
        // once instead of waiting for an event loop, and only then are the globals reset. No form
        // of the former run is left to act on the state of the next one, and what the next start
        // knows comes from the files alone.
        Forms::destroyAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetSharedState();
        return startProgram();
    }

    // Sends a press and a release through Qt's event handling, as a user's click would, so a
    // disabled button does not react. The checks on the lines after a click rely on the button's
    // work being finished when this returns.
    static void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Something must have been asked already: back() on an empty list is undefined.
    const ScriptedPrompts::Asked& lastAsked() const { return prompts.asked().back(); }
};

// The menu with the program's own Qt file dialog and input box, driven as the observer
// drives them; message boxes still come from the script.
class MainMenuWithQtDialogs : public MainMenuTest {
protected:
    // The handler is set after the base set-up, so that the Qt dialogs are the ones in force when
    // the test body starts.
    void SetUp() override
    {
        MainMenuTest::SetUp();
        SetPromptHandler(&real);
    }
    void TearDown() override
    {
        // Checked before the base tears down. A dialog action that was queued but never used up
        // means that the expected dialog did not open, which the checks of the test itself might
        // not notice.
        EXPECT_FALSE(real.pending());
        MainMenuTest::TearDown();
    }

    RealDialogs real{prompts};
};

// Each case writes "options", starts the program again and compares gDataPath. A relative name is
// resolved against the program's folder and comes out clean: with the program in "bin", "../obs"
// gives the "obs" beside "bin", with no ".." left in the path. An empty or missing name falls back
// to the program's folder, even if a later line names a good one.
TEST_F(MainMenuTest, DataFolderComesFromTheFirstLineOfOptionsWhenItNamesAnExistingFolder)
{
    // The program in a folder of its own, so that ".." is a folder of the test's.
    const QString program = makeFolder(QStringLiteral("bin"));
    SetProgramFolder(program);
    const QString existing = makeFolder(QStringLiteral("data"));
    const QString beside = makeFolder(QStringLiteral("bin/data"));
    const QString above = makeFolder(QStringLiteral("obs"));
    const QString missing = programPath(QStringLiteral("gone"));
    const QByteArray absolute = existing.toLocal8Bit();
    struct Case {
        const char* what;
        // No value and an empty value are two different cases: the first leaves no file at all,
        // the second writes a file of zero bytes.
        std::optional<QByteArray> options; // nothing: no file
        QString expected;
    };
    const Case cases[] = {
        {"no options file", std::nullopt, program},
        {"an existing folder", absolute + "\r\n", existing},
        {"an existing folder, ended by a line feed", absolute + "\n", existing},
        {"an existing folder without a line end", absolute, existing},
        {"only the first line counts", absolute + "\r\n" + missing.toLocal8Bit() + "\r\n", existing},
        {"only the first line counts, lines ended by line feeds", absolute + "\n" + missing.toLocal8Bit() + "\n",
         existing},
        {"a folder beside the program", "data\r\n", beside},
        {"a folder beside the program, ended by a line feed", "data\n", beside},
        {"a folder beside the program without a line end", "data", beside},
        {"a folder beside the program's folder", "../obs\r\n", above},
        {"a folder beside the program's folder, ended by a line feed", "../obs\n", above},
        {"a missing folder", missing.toLocal8Bit() + "\r\n", program},
        {"a missing folder beside the program", "gone\n", program},
        {"an empty file", QByteArray(), program},
        {"an empty first line", "\r\n" + absolute + "\r\n", program},
        {"an empty first line ended by a line feed", "\n" + absolute + "\n", program},
    };
    // Started from two other folders, one with a "data" and a "../obs" of its own, one
    // with neither: where the program was started from plays no part.
    const QString workingFolder = QDir::currentPath();
    const QString elsewhere[] = {makeFolder(QStringLiteral("work/deeper")), makeFolder(QStringLiteral("other"))};
    // Decoys: from "work/deeper" both "data" and "../obs" would be found here if the names were
    // resolved against the working folder. The start would then succeed with a wrong path, which
    // the comparison below catches.
    makeFolder(QStringLiteral("work/deeper/data"));
    makeFolder(QStringLiteral("work/obs"));
    for (const QString& startedIn : elsewhere) {
        ASSERT_TRUE(QDir::setCurrent(startedIn));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", started in " + startedIn.toStdString());
            // The file of the case before must go, or the case without a file would read it.
            QFile::remove(OptionsFilePath());
            if (c.options)
                WriteBytes(OptionsFilePath(), *c.options);
            // Set to true first, so that the check below shows the restart clearing it and does
            // not pass merely because nobody touched it.
            gClassEnded = true;
            restartProgram();
            EXPECT_EQ(gDataPath.toStdString(), c.expected.toStdString());
            EXPECT_FALSE(gClassEnded);
        }
    }
    // The working folder belongs to the whole process, so the tests that run later would inherit
    // it.
    QDir::setCurrent(workingFolder);
}

TEST_F(MainMenuTest, OptionsThatCannotBeReadLeaveTheProgramFolderSilently)
{
    // A folder stands where the file should be, so "options" exists but cannot be read as a file.
    // No message is scripted: the start is expected to fall back without a word.
    makeFolder(QStringLiteral("options"));
    startProgram();
    EXPECT_EQ(gDataPath, programDir());
}

TEST_F(MainMenuTest, StartFillsTheTablesAndShowsTheMenu)
{
    frmSplash& menu = startProgram();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.windowTitle(), QStringLiteral("Kavro"));
    // The tables are sampled, not compared whole. A caption with a known text shows that the rows
    // are in their places; for the activity tables it is enough that the entry is filled.
    EXPECT_EQ(gDimCaption[1][1], QStringLiteral("Source"));
    EXPECT_EQ(gDimCaption[1][9], QStringLiteral("Elaborated/Unelaborated"));
    EXPECT_FALSE(gActName[1].isEmpty());
    EXPECT_FALSE(gActCaption[17].isEmpty());
}

TEST_F(MainMenuTest, LabelsShowVersionDateAndClockAndTheStartTimeStays)
{
    frmSplash& menu = startProgram();
    EXPECT_EQ(menu.lblProductName->text(), QStringLiteral("Kavro 4.11"));
    EXPECT_EQ(menu.lblDate->text(), QStringLiteral("03-02-26"));
    EXPECT_EQ(menu.lblTime->text(), QStringLiteral("09:00:00"));
    EXPECT_EQ(gInitStartTime, QStringLiteral("09:00:00"));
    EXPECT_TRUE(menu.Timer1->isEnabled());
    // One tick a second. The test does not wait for it but moves the clock and calls the handler
    // itself.
    EXPECT_EQ(menu.Timer1->interval(), 1000);

    // 65.4 seconds after 09:00:00 is 09:01:05.4, and the label shows whole seconds, cut off:
    // 09:01:05. The start time must not follow the label.
    advance(65.4);
    menu.Timer1_Timer();
    EXPECT_EQ(menu.lblTime->text(), QStringLiteral("09:01:05"));
    EXPECT_EQ(gInitStartTime, QStringLiteral("09:00:00"));

    menu.unload();
    EXPECT_EQ(gInitStartTime, QStringLiteral("09:00:00"));

    advance(10);
    // Loading the menu afresh takes the start time anew, which unloading it did not. The clock now
    // stands 75.4 seconds after nine, hence 09:01:15.
    Forms::get<frmSplash>();
    EXPECT_EQ(gInitStartTime, QStringLiteral("09:01:15"));
}

TEST_F(MainMenuTest, ButtonsStandInOneRowWithFieldNotesAboveNewObservation)
{
    frmSplash& menu = startProgram();
    // Lets the pending show and layout events run, so that the positions read below are the final
    // ones.
    QApplication::processEvents();
    // In the order from left to right on the screen, which is not the order of the numbers in the
    // names: Command2 stands last.
    const std::pair<QPushButton*, const char*> row[] = {
        {menu.cmdStart, "&New Observation"}, {menu.Command1, "&Edit Eps Files"}, {menu.Command3, "&Matrices"},
        {menu.Command4, "EPSDATA"},          {menu.Command5, "SURDATA"},         {menu.Command6, "Path"},
        {menu.Command2, "&Cancel"},
    };
    const char* names[] = {"cmdStart", "Command1", "Command3", "Command4", "Command5", "Command6", "Command2"};
    // Below the smallest left edge possible, so that a first button at 0 passes.
    int previousRight = -1;
    for (int i = 0; i < 7; ++i) {
        QPushButton* b = row[i].first;
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(b->objectName().toStdString(), names[i]);
        EXPECT_EQ(b->text().toStdString(), row[i].second);
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(b->geometry().top(), menu.cmdStart->geometry().top());
        // QRect's right edge is the last column inside the button, so strictly greater means no
        // overlap. A button at 0 with a width of 80 ends at 79, and the next one may start at 80.
        EXPECT_GT(b->geometry().left(), previousRight);
        previousRight = b->geometry().right();
    }
    EXPECT_EQ(menu.Command7->objectName(), QStringLiteral("Command7"));
    EXPECT_EQ(menu.Command7->text(), QStringLiteral("FIELDNOTES"));
    // The bottom edge is likewise the last row inside the button, so the two rows of buttons do
    // not share a single line of pixels.
    EXPECT_LT(menu.Command7->geometry().bottom(), menu.cmdStart->geometry().top());
    EXPECT_EQ(menu.Command7->geometry().left(), menu.cmdStart->geometry().left());
    EXPECT_EQ(ClippedCaptions(&menu), QStringList());
}

TEST_F(MainMenuTest, PathRewritesOptionsAndAFolderGoneByTheNextStartIsIgnored)
{
    const QString existing = makeFolder(QStringLiteral("data"));
    WriteBytes(OptionsFilePath(), existing.toLocal8Bit() + "\r\n");
    frmSplash& menu = startProgram();
    ASSERT_EQ(gDataPath, existing);

    // The blank in the name is deliberate: "options" holds the bare path without quotes, and a
    // line must be taken whole.
    const QString next = makeFolder(QStringLiteral("next term"));
    prompts.input(QStringLiteral("Enter a new path"), next);
    click(menu.Command6);
    EXPECT_EQ(lastAsked().input.title, QStringLiteral("Default path"));
    // The box is filled with the folder in force, so that the user can edit it instead of typing
    // it from nothing.
    EXPECT_EQ(lastAsked().input.defaultText, existing);
    EXPECT_EQ(gDataPath, next);
    EXPECT_EQ(ReadBytes(OptionsFilePath()), next.toLocal8Bit() + "\r\n");

    // "options" still names this folder, but it is gone. The next start must check that the folder
    // exists and not simply trust the line.
    ASSERT_TRUE(QDir(next).removeRecursively());
    restartProgram();
    EXPECT_EQ(gDataPath, programDir());
}

TEST_F(MainMenuTest, PathOffersTheDataFolderWhenOptionsNamesNoExistingFolder)
{
    WriteBytes(OptionsFilePath(), "/no/such/folder\r\n");
    frmSplash& menu = startProgram();
    const QString browsed = makeFolder(QStringLiteral("browsed"));
    // The three parts of the scripted answer are the file's path, its title and the folder the
    // dialog ended in. An empty path stands for a cancel.
    prompts.fileDialog(QStringLiteral("EPS files (*.EPS)|*.EPS"), {QString(), QString(), browsed});
    click(menu.Command1);

    const QString answer = makeFolder(QStringLiteral("observations"));
    prompts.input(QStringLiteral("Enter a new path"), answer);
    click(menu.Command6);
    // Browsing moved gDataPath but did not touch "options", which still names the missing folder.
    // The box must therefore offer the global and not the line in the file.
    EXPECT_EQ(lastAsked().input.defaultText, browsed);
    EXPECT_EQ(gDataPath, answer);
    EXPECT_EQ(ReadBytes(OptionsFilePath()), answer.toLocal8Bit() + "\r\n");
}

TEST_F(MainMenuTest, AnEmptyPathAnswerChangesNothing)
{
    const QString existing = makeFolder(QStringLiteral("data"));
    // The second line tells an untouched file from one rewritten with the same folder, since a
    // rewrite leaves just one line.
    const QByteArray options = existing.toLocal8Bit() + "\r\nsecond line\r\n";
    WriteBytes(OptionsFilePath(), options);
    frmSplash& menu = startProgram();

    prompts.input(QStringLiteral("Enter a new path"), QString());
    click(menu.Command6);
    EXPECT_EQ(gDataPath, existing);
    EXPECT_EQ(ReadBytes(OptionsFilePath()), options);

    // With the file gone, an empty answer must not bring it back, and the folder offered still
    // comes from gDataPath.
    QFile::remove(OptionsFilePath());
    prompts.input(QStringLiteral("Enter a new path"), QString());
    click(menu.Command6);
    EXPECT_EQ(lastAsked().input.defaultText, existing);
    EXPECT_FALSE(QFile::exists(OptionsFilePath()));
}

TEST_F(MainMenuTest, OptionsThatCannotBeWrittenAreReportedAndTheNewFolderHoldsForThisRun)
{
    frmSplash& menu = startProgram();
    // Made only after the start, so that the start itself finds no "options" and the trouble
    // begins with the writing.
    makeFolder(QStringLiteral("options"));
    // The system's word for a folder in the file's place.
    const QString reason = SystemReason(EISDIR);

    const QString answer = makeFolder(QStringLiteral("observations"));
    prompts.input(QStringLiteral("Enter a new path"), answer);
    prompts.message(QStringLiteral("The data folder could not be kept for the next start.\n") + OptionsFilePath() +
                    QStringLiteral(": ") + reason);
    click(menu.Command6);
    // The global changes although the file could not be written: the user's choice is good until
    // the program ends, and only the next start will not know of it.
    EXPECT_EQ(gDataPath, answer);
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(MainMenuTest, EveryFileDialogMovesTheDataFolderToWhereItEnded)
{
    const QString start = makeFolder(QStringLiteral("data"));
    const QString browsed = makeFolder(QStringLiteral("elsewhere"));
    WriteBytes(OptionsFilePath(), start.toLocal8Bit() + "\r\n");
    frmSplash& menu = startProgram();

    // Cancelled after browsing to another folder: the menu stays, the folder moves.
    prompts.fileDialog(QStringLiteral("EPS files (*.EPS)|*.EPS"), {QString(), QString(), browsed});
    // This cancel moves only the global: the dialog opened in "data" and ended in "elsewhere", so
    // the next one must open in "elsewhere".
    click(menu.Command1);
    EXPECT_EQ(lastAsked().file.title, QStringLiteral("Select a File"));
    EXPECT_EQ(lastAsked().file.initialFolder, start);
    EXPECT_EQ(gDataPath, browsed);
    EXPECT_TRUE(gEpsFileName.isEmpty());
    EXPECT_TRUE(gEpsFileTitle.isEmpty());
    EXPECT_EQ(Forms::loaded<frmSplash>(), &menu);
    EXPECT_TRUE(menu.isVisible());

    // A dialog that cannot tell its folder leaves the data folder.
    prompts.fileDialog(QStringLiteral("EPS files (*.EPS)|*.EPS"), {QString(), QString(), QString()});
    click(menu.Command1);
    EXPECT_EQ(lastAsked().file.initialFolder, browsed);
    EXPECT_EQ(gDataPath, browsed);

    // A chosen file: its folder.
    const QString chosen = JoinPath(start, QStringLiteral("12-3-4.eps"));
    prompts.fileDialog(QStringLiteral("EPS files (*.EPS)|*.EPS"), {chosen, QStringLiteral("12-3-4.eps"), start});
    // The editor then opens it; there is no such file, which it names.
    prompts.message(QStringLiteral("Invalid file format.\n") + chosen + QStringLiteral(": No such file or directory"))
        .end();
    click(menu.Command1);
    // Name and title are set before the editor tries the file, so they hold the choice even though
    // opening it fails and ends the program.
    EXPECT_EQ(gEpsFileName, chosen);
    EXPECT_EQ(gEpsFileTitle, QStringLiteral("12-3-4.eps"));
    EXPECT_EQ(gDataPath, start);
}

TEST_F(MainMenuTest, ExportDialogsStartInTheirExportFolderWhereItExists)
{
    frmSplash& menu = startProgram();
    const QString data = makeFolder(QStringLiteral("data"));
    const QString browsed = makeFolder(QStringLiteral("lists"));
    // The fixed folders are made here, in the folder the program runs in, for one part of
    // the cases.
    const QString workingFolder = QDir::currentPath();
    // On a Unix system the backslashes and the colon are ordinary characters, so each fixed export
    // folder is one oddly named folder relative to the working folder. Working in the test's own
    // folder keeps them out of the source or build tree.
    ASSERT_TRUE(QDir::setCurrent(programFolder.path()));
    struct Case {
        const char* what;
        QPushButton* button;
        QString exportFolder;
        bool exportFolderExists;
        bool browses;
    };
    // Two buttons, with and without the export folder, with and without browsing: 2 x 2 x 2 = 8
    // cases.
    const Case cases[] = {
        {"EPSDATA, no export folder, cancelled at once", menu.Command4, kEpsDataFolder, false, false},
        {"EPSDATA, no export folder, cancelled after browsing", menu.Command4, kEpsDataFolder, false, true},
        {"EPSDATA, export folder, cancelled at once", menu.Command4, kEpsDataFolder, true, false},
        {"EPSDATA, export folder, cancelled after browsing", menu.Command4, kEpsDataFolder, true, true},
        {"SURDATA, no export folder, cancelled at once", menu.Command5, kSurDataFolder, false, false},
        {"SURDATA, no export folder, cancelled after browsing", menu.Command5, kSurDataFolder, false, true},
        {"SURDATA, export folder, cancelled at once", menu.Command5, kSurDataFolder, true, false},
        {"SURDATA, export folder, cancelled after browsing", menu.Command5, kSurDataFolder, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.exportFolderExists)
            ASSERT_TRUE(QDir().mkpath(c.exportFolder));
        else
            QDir(c.exportFolder).removeRecursively();
        // Set again for each case, because the case before may have left gDataPath in the export
        // folder or in "lists".
        gDataPath = data;
        // The old values show that a cancel empties both names and does not just leave them alone.
        gListFileName = QStringLiteral("stale");
        gListFileTitle = QStringLiteral("stale");
        const QString startsIn = c.exportFolderExists ? c.exportFolder : data;
        // A cancelled dialog tells the folder it shows; unmoved, the one it was opened in.
        prompts.fileDialog(QStringLiteral("TXT files (*.TXT)|*.TXT"),
                           {QString(), QString(), c.browses ? browsed : startsIn});
        click(c.button);
        EXPECT_EQ(lastAsked().file.title, QStringLiteral("Select a File"));
        EXPECT_EQ(lastAsked().file.initialFolder, startsIn);
        // Opening in the export folder counts as a move even when the user cancels at once. With
        // the folder present and no browsing, gDataPath goes from "data" to the export folder.
        EXPECT_EQ(gDataPath, c.browses ? browsed : startsIn);
        EXPECT_TRUE(gListFileName.isEmpty());
        EXPECT_TRUE(gListFileTitle.isEmpty());
        EXPECT_TRUE(menu.isVisible());
    }
    // Removed before the working folder is put back, as these names are relative to it and would
    // otherwise point somewhere else.
    QDir(kEpsDataFolder).removeRecursively();
    QDir(kSurDataFolder).removeRecursively();
    QDir::setCurrent(workingFolder);
    // The cases above use the constants on both sides of their comparisons and would pass with
    // other values, so the real paths are pinned here.
    EXPECT_EQ(kEpsDataFolder, QStringLiteral("n:\\disc\\tellmar\\eps"));
    EXPECT_EQ(kSurDataFolder, QStringLiteral("n:\\disc\\tellmar\\sur"));

    // A chosen list goes to the export, which says it cannot open this one and ends.
    const QString list = JoinPath(browsed, QStringLiteral("batch.txt"));
    prompts.fileDialog(QStringLiteral("TXT files (*.TXT)|*.TXT"), {list, QStringLiteral("batch.txt"), browsed})
        .message(QStringLiteral("Cannot open the file\n") + list + QStringLiteral(": ") + SystemReason(ENOENT))
        .end();
    // "batch.txt" was never written, so the export fails with "no such file". The list's name and
    // title stay set all the same.
    click(menu.Command4);
    EXPECT_EQ(gListFileName, list);
    EXPECT_EQ(gListFileTitle, QStringLiteral("batch.txt"));
}

TEST_F(MainMenuTest, CancelAndTheCloseBoxEndTheProgram)
{
    frmSplash& menu = startProgram();
    prompts.end();
    click(menu.Command2);
    EXPECT_TRUE(ProgramEnded());
    // Makes sure that the first end was used up before the second is scripted. Together with the
    // reset of the flag below, it keeps the cancel button from vouching for the close box.
    prompts.verifyDone();

    ResetProgramEnded();
    prompts.end();
    menu.close();
    EXPECT_TRUE(ProgramEnded());
}

TEST_F(MainMenuTest, NewObservationShowsTheIdentificationAndClosesTheMenu)
{
    frmSplash& menu = startProgram();
    click(menu.cmdStart);
    frmInput1* input = Forms::loaded<frmInput1>();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->isVisible());
    // The menu goes away here without ending the program, whereas closing it with the close box
    // does end it. The two ways of losing the menu must stay apart.
    EXPECT_EQ(Forms::loaded<frmSplash>(), nullptr);
    EXPECT_FALSE(ProgramEnded());
}

TEST_F(MainMenuTest, AMatricesFileThatCannotBeReadKeepsTheMenu)
{
    frmSplash& menu = startProgram();
    const QString sur = programPath(QStringLiteral("12-3-4.sur"));
    // An existing file of zero bytes can be opened, so it is the content that is refused, and the
    // message carries no reason from the system.
    WriteBytes(sur, QByteArray());
    prompts.fileDialog(QStringLiteral("SUR files (*.SUR)|*.SUR"), {sur, QStringLiteral("12-3-4.sur"), programDir()});
    prompts.message(QStringLiteral("Invalid file format"));
    click(menu.Command3);
    // The choice is recorded before the file is read, so the names stay set after the refusal.
    EXPECT_EQ(gSurFileName, sur);
    EXPECT_EQ(gSurFileTitle, QStringLiteral("12-3-4.sur"));
    EXPECT_EQ(Forms::loaded<frmMatrices>(), nullptr);
    EXPECT_EQ(Forms::loaded<frmSplash>(), &menu);
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(MainMenuTest, AReadableMatricesFileOpensTheMatricesFormAndClosesTheMenu)
{
    // The file only has to be readable, so this answers with nothing ticked, no text and -1 for no
    // option chosen.
    struct NoAnswers : SurAnswers {
        bool isChecked(int, int) const override { return false; }
        QString otherText() const override { return QString(); }
        int chosenOption(int) const override { return -1; }
    };
    frmSplash& menu = startProgram();
    // Written with the program's own writer, so that the form reads a true file. The three numbers
    // 12, 3 and 4 make up the file name 12-3-4.sur used below.
    const QString sur = WriteSurFile(true, NoAnswers(), QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("4"));
    prompts.fileDialog(QStringLiteral("SUR files (*.SUR)|*.SUR"), {sur, QStringLiteral("12-3-4.sur"), programDir()});
    click(menu.Command3);
    frmMatrices* matrices = Forms::loaded<frmMatrices>();
    ASSERT_NE(matrices, nullptr);
    EXPECT_EQ(matrices->iCallingRoutine, 2);
    EXPECT_TRUE(matrices->bOK);
    EXPECT_TRUE(matrices->isVisible());
    EXPECT_EQ(Forms::loaded<frmSplash>(), nullptr);
}

TEST_F(MainMenuTest, FieldNotesShowTheLinesOfTheFileJoinedByCrLf)
{
    frmSplash& menu = startProgram();
    const QString folder = makeFolder(QStringLiteral("NTE"));
    const QString nte = JoinPath(folder, QStringLiteral("12-3-4.nte"));
    // Three lines, each with its line end, the last beginning with a tab that must survive the
    // reading.
    WriteBytes(nte, "Quiet start.\r\nTeacher late\r\n\tback at 9:10\r\n");

    prompts.fileDialog(QStringLiteral("NOTE files (*.NTE)|*.NTE"), {nte, QStringLiteral("12-3-4.nte"), folder});
    click(menu.Command7);
    EXPECT_EQ(lastAsked().file.title, QStringLiteral("Select a File"));
    EXPECT_EQ(gDataPath, folder);
    dlgFieldNote* note = Forms::loaded<dlgFieldNote>();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    // The notes must not block the menu, which stays usable beside them.
    EXPECT_FALSE(note->isModal());
    EXPECT_EQ(note->status, 1);
    EXPECT_EQ(note->ntefile, nte);
    // The line ends are put between the lines and not after the last one. Three ended lines thus
    // give three blocks in the editor, without an empty fourth one.
    EXPECT_EQ(note->noteText(), QStringLiteral("Quiet start.\r\nTeacher late\r\n\tback at 9:10"));
    EXPECT_EQ(note->Text1->document()->blockCount(), 3);
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(MainMenuTest, FieldNotesOfAnEmptyOrUnreadableFileAreEmpty)
{
    frmSplash& menu = startProgram();
    const QString empty = programPath(QStringLiteral("empty.nte"));
    WriteBytes(empty, QByteArray());
    const QString missing = programPath(QStringLiteral("missing.nte"));
    // A file that does not exist opens as empty notes under its name, with no message, just as an
    // empty file does. This is how notes for a new file begin.
    for (const QString& path : {empty, missing}) {
        SCOPED_TRACE(path.toStdString());
        prompts.fileDialog(QStringLiteral("NOTE files (*.NTE)|*.NTE"), {path, QStringLiteral("x.nte"), programDir()});
        click(menu.Command7);
        dlgFieldNote* note = Forms::loaded<dlgFieldNote>();
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->noteText(), QString());
        // The dialog keeps the path chosen. The second pass finds the dialog of the first still
        // open and must replace its path as well.
        EXPECT_EQ(note->ntefile, path);
    }
}

// Every reader of the program on a file that never ends (a link to /dev/zero) and on a
// sparse file of 5 GB, with the program held to an address space in which reading either
// whole would fail: each refuses the file as it refuses any bad one, and the program goes on.
TEST_F(MainMenuTest, EveryReaderRefusesAnEndlessOrHugeFileAndTheProgramGoesOn)
{
    // The cap on the address space is worked out from the largest limit. With the 64 MiB of the
    // episode files as the largest, it is 64 + 32 = 96 MiB, far below the 5 GB of the sparse file.
    const qint64 kLargestReaderLimit = std::max({kMaxOptionsFileBytes, kMaxSurFileBytes, kMaxNotesFileBytes,
                                                 kMaxEpsFileBytes, kMaxExportListBytes});
    // An export of `list`, which stops at the file named, giving its limit.
    const auto exportList = [&](QPushButton* command, const QString& list, const QString& refused, const char* limit) {
        // `refused` is not always the list itself: a list that is too large is named by its full
        // path, while an episode or matrices file named in a good list appears under its bare
        // name.
        prompts.fileDialog(QStringLiteral("TXT files (*.TXT)|*.TXT"), {list, QFileInfo(list).fileName(), programDir()})
            .message(QStringLiteral("Invalid file format\n") + refused + QStringLiteral(": the file is larger than ") +
                     QLatin1StringView(limit))
            .end();
        click(command);
    };
    const QString names = programPath(QStringLiteral("names.txt"));
    // One entry, which leads EPSDATA to 7-2-3.eps and SURDATA to 7-2-3.sur, so the same good list
    // serves both exports.
    WriteBytes(names, "7-2-3\r\n");
    struct Reader {
        const char* what;
        const char* file; // the endless or huge one, in the program's folder
        // Reaches the reader from the menu, with what it must say.
        std::function<void(frmSplash& menu, const QString& file)> use;
    };
    // What follows a refusal differs by reader. The options are refused silently at the start,
    // matrices and field notes leave the menu standing, and the episode editor and the exports end
    // the program, which their scripts expect with end().
    const Reader readers[] = {
        {"options", "options",
         [&](frmSplash&, const QString&) { EXPECT_EQ(gDataPath, programDir()); }},
        {"matrices", "7-2-3.sur",
         [&](frmSplash& menu, const QString& file) {
             prompts.fileDialog(QStringLiteral("SUR files (*.SUR)|*.SUR"), {file, "7-2-3.sur", programDir()})
                 .message(QStringLiteral("Invalid file format\n") + file +
                          QStringLiteral(": the file is larger than 1 MiB"));
             click(menu.Command3);
             EXPECT_EQ(Forms::loaded<frmMatrices>(), nullptr);
             EXPECT_TRUE(menu.isVisible());
         }},
        {"field notes", "7-2-3.nte",
         [&](frmSplash& menu, const QString& file) {
             prompts.fileDialog(QStringLiteral("NOTE files (*.NTE)|*.NTE"), {file, "7-2-3.nte", programDir()})
                 .message(QStringLiteral("The notes file is not opened.\n") + file +
                          QStringLiteral(": the file is larger than 16 MiB"));
             click(menu.Command7);
             EXPECT_EQ(Forms::loaded<dlgFieldNote>(), nullptr);
             EXPECT_TRUE(menu.isVisible());
         }},
        {"episode editor", "7-2-3.eps",
         [&](frmSplash& menu, const QString& file) {
             prompts.fileDialog(QStringLiteral("EPS files (*.EPS)|*.EPS"), {file, "7-2-3.eps", programDir()})
                 .message(kInvalidEpsFormat + u'\n' + file + QStringLiteral(": the file is larger than 64 MiB"))
                 .end();
             click(menu.Command1);
         }},
        {"EPSDATA list", "list.txt",
         [&](frmSplash& menu, const QString& file) { exportList(menu.Command4, file, file, "4 MiB"); }},
        {"SURDATA list", "list.txt",
         [&](frmSplash& menu, const QString& file) { exportList(menu.Command5, file, file, "4 MiB"); }},
        {"EPSDATA listed episode file", "7-2-3.eps",
         [&](frmSplash& menu, const QString&) {
             exportList(menu.Command4, names, QStringLiteral("7-2-3.eps"), "64 MiB");
         }},
        {"SURDATA listed matrices file", "7-2-3.sur",
         [&](frmSplash& menu, const QString&) {
             exportList(menu.Command5, names, QStringLiteral("7-2-3.sur"), "1 MiB");
         }},
    };
    // The two kinds need different defences. /dev/zero gives no useful size beforehand and never
    // reaches an end, so the limit has to hold during the reading. The sparse file has a true size
    // that is far too large.
    const struct {
        const char* what;
        std::function<void(const QString& path)> make;
    } files[] = {
        {"a link to /dev/zero",
         [](const QString& path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); }},
        {"a sparse file of 5 GB",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // The LL makes the product 64 bits wide: 5 x 1024 x 1024 x 1024 is 5368709120, more
             // than a 32-bit int can hold. Growing an empty file this way leaves a hole, so it
             // takes hardly any room on the disk.
             ASSERT_TRUE(file.resize(5LL * 1024 * 1024 * 1024));
         }},
    };
    for (const Reader& reader : readers) {
        for (const auto& kind : files) {
            SCOPED_TRACE(std::string(reader.what) + " on " + kind.what);
            const QString file = programPath(QString::fromLatin1(reader.file));
            kind.make(file);
            // A lowered limit would stay with the process for the tests to come. In a child it
            // ends with the case, together with the forms and globals of that run.
            ExpectInChildProcess([&] {
                // Room for the largest limit and half as much again for the program's own
                // needs: none for a file read whole, nor for a buffer grown past its limit.
                LimitAddressSpace(kLargestReaderLimit + kLargestReaderLimit / 2);
                frmSplash& menu = startProgram();
                reader.use(menu, file);
                // Asked inside the child, because the answers are used up in the child's copy of
                // the script and the parent's copy learns nothing of it.
                prompts.verifyDone();
            });
            // Several readers use the same file name, and a link cannot be made where a file
            // already stands. For the link this removes the link and not the device it points to.
            QFile::remove(file);
        }
    }
}

// Short of memory for reading an endless file as far as the episode readers' limit, each
// says which file and why, as for a file that cannot be opened, and the program does not
// die of it.
TEST_F(MainMenuTest, AnEpisodeReaderShortOfMemorySaysSo)
{
    if (!AddressSpaceCanBeLimited())
        GTEST_SKIP() << "this build reserves its address space up front";
    const QString file = programPath(QStringLiteral("7-2-3.eps"));
    // An endless file guarantees that the readers go on until something stops them, here the
    // memory and not the end of the file.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), file));
    const QString names = programPath(QStringLiteral("names.txt"));
    WriteBytes(names, "7-2-3\r\n");
    const QString why = QStringLiteral(": ") + SystemReason(ENOMEM);
    const struct {
        const char* what;
        std::function<void(frmSplash& menu)> use;
    } readers[] = {
        {"episode editor",
         [&](frmSplash& menu) {
             prompts.fileDialog(QStringLiteral("EPS files (*.EPS)|*.EPS"), {file, "7-2-3.eps", programDir()})
                 .message(kInvalidEpsFormat + u'\n' + file + why)
                 .end();
             click(menu.Command1);
         }},
        {"EPSDATA",
         [&](frmSplash& menu) {
             // The list itself is tiny and is read without trouble. Memory runs out on the episode
             // file it names, so the message carries that file's bare name.
             prompts.fileDialog(QStringLiteral("TXT files (*.TXT)|*.TXT"), {names, "names.txt", programDir()})
                 .message(QStringLiteral("Cannot open the file\n7-2-3.eps") + why)
                 .end();
             click(menu.Command4);
         }},
    };
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.what);
        ExpectInChildProcess([&] {
            // Room for the program, and far too little for the 64 MiB the readers read to.
            LimitAddressSpace(kMaxEpsFileBytes / 3);
            reader.use(startProgram());
            prompts.verifyDone();
        });
    }
}

// A notes file that is there but cannot be read is not opened: shown empty, it would be
// saved over.
TEST_F(MainMenuTest, FieldNotesThatAreThereButCannotBeReadAreNotOpened)
{
    frmSplash& menu = startProgram();
    const QString folder = programPath(QStringLiteral("folder.nte"));
    // A folder under the name of a notes file exists but cannot be read, whatever rights the user
    // running the tests has. Taking away the read permission would not stop an administrator.
    ASSERT_TRUE(QDir().mkpath(folder));
    prompts.fileDialog(QStringLiteral("NOTE files (*.NTE)|*.NTE"), {folder, QStringLiteral("folder.nte"), programDir()})
        .message(QStringLiteral("The notes file is not opened.\n") + folder + QStringLiteral(": ") +
                 SystemReason(EISDIR));
    click(menu.Command7);
    EXPECT_EQ(Forms::loaded<dlgFieldNote>(), nullptr);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(MainMenuTest, CancelledFieldNotesCloseTheOpenDialog)
{
    frmSplash& menu = startProgram();
    const QString nte = programPath(QStringLiteral("12-3-4.nte"));
    WriteBytes(nte, "one\r\n");
    prompts.fileDialog(QStringLiteral("NOTE files (*.NTE)|*.NTE"), {nte, QStringLiteral("12-3-4.nte"), programDir()});
    click(menu.Command7);
    ASSERT_NE(Forms::loaded<dlgFieldNote>(), nullptr);

    // A cancel while notes are open closes them and does not leave the former notes on the screen.
    prompts.fileDialog(QStringLiteral("NOTE files (*.NTE)|*.NTE"), {QString(), QString(), programDir()});
    click(menu.Command7);
    EXPECT_EQ(Forms::loaded<dlgFieldNote>(), nullptr);
    // Closing unedited notes must leave the bytes of the file as they were.
    EXPECT_EQ(ReadBytes(nte), QByteArray("one\r\n"));
    EXPECT_TRUE(menu.isVisible());

    // With no dialog open a cancel does nothing at all.
    prompts.fileDialog(QStringLiteral("NOTE files (*.NTE)|*.NTE"), {QString(), QString(), programDir()});
    click(menu.Command7);
    EXPECT_EQ(Forms::loaded<dlgFieldNote>(), nullptr);
}

TEST_F(MainMenuTest, OpeningAnotherNotesFileKeepsTheEditsOfTheFirst)
{
    frmSplash& menu = startProgram();
    const QString first = programPath(QStringLiteral("1-1-1.nte"));
    const QString second = programPath(QStringLiteral("1-1-2.nte"));
    WriteBytes(first, "first\r\n");
    WriteBytes(second, "second\r\n");
    prompts.fileDialog(QStringLiteral("NOTE files (*.NTE)|*.NTE"), {first, QStringLiteral("1-1-1.nte"), programDir()});
    click(menu.Command7);
    // Edited in the dialog only; nothing has been written to the file yet.
    Forms::loaded<dlgFieldNote>()->setNoteText(QStringLiteral("first, edited"));

    prompts.fileDialog(QStringLiteral("NOTE files (*.NTE)|*.NTE"), {second, QStringLiteral("1-1-2.nte"), programDir()});
    click(menu.Command7);
    // Choosing the second file saves the first one before its text is replaced. No question is
    // scripted for it, and the saved text gets the line end that the edited one lacked.
    EXPECT_EQ(ReadBytes(first), QByteArray("first, edited\r\n"));
    dlgFieldNote* note = Forms::loaded<dlgFieldNote>();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->ntefile, second);
    EXPECT_EQ(note->noteText(), QStringLiteral("second"));
}

TEST_F(MainMenuWithQtDialogs, AMatricesFileTypedWithItsFullPathIsSavedWhereItCameFrom)
{
    const QString start = makeFolder(QStringLiteral("data"));
    const QString other = makeFolder(QStringLiteral("other school"));
    const QString sur = JoinPath(other, QStringLiteral("12-3-4.sur"));
    // A copy, because the test saves over the file and the test data must stay as it is.
    WriteBytes(sur, ReadBytes(DataFile(QStringLiteral("matrices/full.sur"))));
    WriteBytes(OptionsFilePath(), start.toLocal8Bit() + "\r\n");
    frmSplash& menu = startProgram();

    // The action is queued before the click, because the click does not come back until the dialog
    // has been closed.
    real.inFileDialog([&](QFileDialog& d) { RealDialogs::typeAndEnter(d, sur); });
    click(menu.Command3);
    EXPECT_EQ(real.lastFileDialog()->initialFolder, start);
    EXPECT_EQ(gSurFileName, sur);
    // The dialog opened in "data" and the path was typed, but the data folder follows the file
    // that was read.
    EXPECT_EQ(gDataPath, other);
    frmMatrices* matrices = Forms::loaded<frmMatrices>();
    ASSERT_NE(matrices, nullptr);
    ASSERT_TRUE(matrices->isVisible());

    (*matrices->Check[3])[0]->click();
    // This button saves the form. The tick set just before makes the new content differ from the
    // copied file, so the comparison below can tell a save from no save.
    click(matrices->Command1);
    EXPECT_NE(ReadBytes(sur), ReadBytes(DataFile(QStringLiteral("matrices/full.sur"))));
    EXPECT_TRUE(matrices->isChecked(3, 0));
    // The file must not turn up in the folder the dialog opened in, nor in the program's folder:
    // it is saved under its full path and not under its bare name.
    EXPECT_TRUE(QDir(start).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(programPath(QStringLiteral("12-3-4.sur"))));
}

TEST_F(MainMenuWithQtDialogs, AFileChosenAfterNavigatingGivesItsFolderAndACancelTheFolderShown)
{
    const QString start = makeFolder(QStringLiteral("data"));
    const QString other = makeFolder(QStringLiteral("EPS"));
    const QString browsed = makeFolder(QStringLiteral("NTE"));
    QFile lesson(QStringLiteral(KAVRO_TEST_DATA_DIR "/files/lesson.eps"));
    ASSERT_TRUE(lesson.open(QIODevice::ReadOnly));
    WriteBytes(JoinPath(other, QStringLiteral("12-3-4.eps")), lesson.readAll());
    WriteBytes(OptionsFilePath(), start.toLocal8Bit() + "\r\n");
    frmSplash& menu = startProgram();

    // Entering a folder and then cancelling still counts as a move, so gDataPath goes to "NTE"
    // although no file was chosen.
    real.inFileDialog([&](QFileDialog& d) {
        RealDialogs::enterFolder(d, browsed);
        RealDialogs::cancel(d);
    });
    click(menu.Command7);
    EXPECT_EQ(real.lastFileDialog()->initialFolder, start);
    EXPECT_EQ(gDataPath, browsed);
    EXPECT_EQ(Forms::loaded<dlgFieldNote>(), nullptr);
    EXPECT_TRUE(menu.isVisible());

    // The file chosen opens in the episode editor, which takes the menu's place.
    real.inFileDialog([&](QFileDialog& d) {
        RealDialogs::enterFolder(d, other);
        // Only the bare name is typed, so the dialog has to complete it with the folder entered
        // just before.
        RealDialogs::typeAndEnter(d, QStringLiteral("12-3-4.eps"));
    });
    click(menu.Command1);
    // The episode dialog starts where the notes dialog ended: the file dialogs share one data
    // folder.
    EXPECT_EQ(real.lastFileDialog()->initialFolder, browsed);
    EXPECT_EQ(gEpsFileName, JoinPath(other, QStringLiteral("12-3-4.eps")));
    EXPECT_EQ(gEpsFileTitle, QStringLiteral("12-3-4.eps"));
    EXPECT_EQ(gDataPath, other);
}

TEST_F(MainMenuWithQtDialogs, ExportDialogsWithoutTheirFolderStartInTheDataFolder)
{
    const QString start = makeFolder(QStringLiteral("data"));
    const QString browsed = makeFolder(QStringLiteral("lists"));
    WriteBytes(OptionsFilePath(), start.toLocal8Bit() + "\r\n");
    frmSplash& menu = startProgram();
    // A condition of this test: where the fixed folders exist, the dialogs would open there and
    // not in the data folder.
    ASSERT_FALSE(QFileInfo(kEpsDataFolder).isDir());
    ASSERT_FALSE(QFileInfo(kSurDataFolder).isDir());

    for (QPushButton* exportButton : {menu.Command4, menu.Command5}) {
        SCOPED_TRACE(exportButton->text().toStdString());
        // The round before ended in "lists", so the second button needs its starting point back.
        gDataPath = start;
        real.inFileDialog([&](QFileDialog& d) {
            // Checked from inside the dialog, while it is open. Qt gives the path with forward
            // slashes, hence the conversion before comparing.
            EXPECT_EQ(QDir::toNativeSeparators(d.directory().absolutePath()), start);
            RealDialogs::cancel(d);
        });
        click(exportButton);
        EXPECT_EQ(gDataPath, start);

        real.inFileDialog([&](QFileDialog& d) {
            RealDialogs::enterFolder(d, browsed);
            RealDialogs::cancel(d);
        });
        click(exportButton);
        EXPECT_EQ(gDataPath, browsed);
        EXPECT_TRUE(gListFileTitle.isEmpty());
    }
}

TEST_F(MainMenuTest, AnUnreadableMatricesFileElsewhereLeavesTheDataFolder)
{
    const QString start = makeFolder(QStringLiteral("data"));
    const QString other = makeFolder(QStringLiteral("other"));
    const QString sur = JoinPath(other, QStringLiteral("12-3-4.sur"));
    WriteBytes(sur, "not a matrices file\r\n");
    WriteBytes(OptionsFilePath(), start.toLocal8Bit() + "\r\n");
    frmSplash& menu = startProgram();
    // As the Qt dialog reports a typed full path: the file, and the folder it stayed in.
    prompts.fileDialog(QStringLiteral("SUR files (*.SUR)|*.SUR"), {sur, QStringLiteral("12-3-4.sur"), start});
    prompts.message(QStringLiteral("Invalid file format"));
    click(menu.Command3);
    // The data folder moves to the folder of a typed file only once that file has been read. A
    // refused file leaves it where the dialog ended, here "data".
    EXPECT_EQ(gDataPath, start);
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(MainMenuTest, PathTakesOnlyAFolderThatExistsOrIsMade)
{
    const QString old = makeFolder(QStringLiteral("old"));
    const QByteArray oldOptions = old.toLocal8Bit() + "\r\n";
    const QString aFile = programPath(QStringLiteral("a file"));
    WriteBytes(aFile, "x\r\n");
    const QString existing = makeFolder(QStringLiteral("existing"));
    // Three levels, none of them there yet: creating the folder must make "new" and "2026" on the
    // way to "spring".
    const QString missing = JoinPath(JoinPath(programPath(QStringLiteral("new")), QStringLiteral("2026")),
                                     QStringLiteral("spring"));
    // A path below a plain file cannot be created even if the user says yes. The message then
    // names the file that is in the way and not the folder asked for.
    const QString underAFile = JoinPath(aFile, QStringLiteral("data"));
    const QString create = QStringLiteral("The folder %1 does not exist.\nCreate it?");
    const QString stays = QStringLiteral("\nThe data folder stays ") + old + u'.';
    struct Case {
        const char* what;
        QString answer;
        // The messages in the order in which they must appear, each with the answer given to it.
        // An empty list means that the answer is taken or dropped without a question.
        std::vector<std::pair<QString, MsgAnswer>> messages;
        QString dataFolder;
        QByteArray options;
    };
    // Blanks around the answer are cut off, and blanks alone count as no answer. A relative name
    // is completed from the program's folder, and the full path is what goes into gDataPath and
    // "options".
    const Case cases[] = {
        {"an existing folder", existing, {}, existing, existing.toLocal8Bit() + "\r\n"},
        {"an existing folder between blanks", QStringLiteral("  ") + existing + u' ', {}, existing,
         existing.toLocal8Bit() + "\r\n"},
        {"blanks only", QStringLiteral("   "), {}, old, oldOptions},
        {"a name relative to the program's folder", QStringLiteral("existing"), {}, existing,
         existing.toLocal8Bit() + "\r\n"},
        {"a missing folder, created", missing, {{create.arg(missing), MsgAnswer::Yes}}, missing,
         missing.toLocal8Bit() + "\r\n"},
        {"a missing folder, not created", missing, {{create.arg(missing), MsgAnswer::No}}, old, oldOptions},
        {"a file", aFile, {{aFile + QStringLiteral("\nis a file, not a folder. The data folder stays ") + old + u'.',
                            MsgAnswer::OK}},
         old, oldOptions},
        {"a folder that cannot be made",
         underAFile,
         {{create.arg(underAFile), MsgAnswer::Yes},
          {QStringLiteral("The folder could not be created.\n") +
               FileError(aFile, QStringLiteral("a file that is not a folder already has this name")).message() + stays,
           MsgAnswer::OK}},
         old,
         oldOptions},
    };
    frmSplash& menu = startProgram();
    // Started from another folder, which has an "existing" of its own.
    const QString workingFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(makeFolder(QStringLiteral("elsewhere"))));
    // A decoy: if the relative answer were resolved against the working folder, it would find this
    // folder and raise no question, and only the comparison of the paths would show it.
    makeFolder(QStringLiteral("elsewhere/existing"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One case creates this folder and the next one needs it missing again.
        QDir(programPath(QStringLiteral("new"))).removeRecursively();
        // Folder and file are both put back, so that a refused answer is measured against "old"
        // and not against the result of the case before.
        gDataPath = old;
        WriteBytes(OptionsFilePath(), oldOptions);
        prompts.input(QStringLiteral("Enter a new path"), c.answer);
        for (const auto& [text, answer] : c.messages)
            prompts.message(text, answer);
        click(menu.Command6);
        prompts.verifyDone();
        // The question may come before another message, so it is looked for by its ending and not
        // taken as the last one asked.
        for (const ScriptedPrompts::Asked& asked : prompts.asked()) {
            if (asked.kind == ScriptedPrompts::Kind::Message && asked.message.text.endsWith(u"Create it?")) {
                EXPECT_EQ(asked.message.buttons, MsgButtons::YesNo);
                EXPECT_EQ(asked.message.preselected, MsgAnswer::Yes);
            }
        }
        EXPECT_EQ(gDataPath, c.dataFolder);
        // Whatever the user answers, the data folder in force is one that exists.
        EXPECT_TRUE(QFileInfo(gDataPath).isDir());
        EXPECT_EQ(ReadBytes(OptionsFilePath()), c.options);
        EXPECT_TRUE(menu.isVisible());
    }
    QDir::setCurrent(workingFolder);
}

TEST_F(MainMenuTest, AFolderNameThatOptionsCannotHoldServesThisRunOnly)
{
    const QString old = makeFolder(QStringLiteral("old"));
    const QByteArray oldOptions = old.toLocal8Bit() + "\r\n";
    WriteBytes(OptionsFilePath(), oldOptions);
    frmSplash& menu = startProgram();
    // Latin-1 and the typographic characters of Windows-1252 are kept; Polish and
    // Japanese letters are not.
    const QString kept = makeFolder(QStringLiteral("caf\u00e9 \u2018notes\u2019 \u20ac"));
    prompts.input(QStringLiteral("Enter a new path"), kept);
    click(menu.Command6);
    EXPECT_EQ(gDataPath, kept);
    // Windows-1252 has one byte for each of these characters, for example 0xE9 for the accented e
    // and 0x80 for the euro sign. The 14 characters of the name take 14 bytes before the line end.
    EXPECT_EQ(ReadBytes(OptionsFilePath()), EncodeCp1252(kept) + "\r\n");
    restartProgram();
    EXPECT_EQ(gDataPath, kept);

    // Of the letters in this name, Windows-1252 holds only the accented o. A single letter that it
    // cannot hold is enough to keep the name out of the file.
    const QString lost = makeFolder(QStringLiteral("\u0141\u00f3d\u017a \u65e5\u672c"));
    const QByteArray keptOptions = ReadBytes(OptionsFilePath());
    prompts.input(QStringLiteral("Enter a new path"), lost);
    prompts.message(QStringLiteral("The data folder is ") + lost +
                    QStringLiteral(" until the program ends, but it cannot be kept for the next start: \"options\" "
                                   "cannot hold some characters of its name."));
    // The menu is fetched again because the restart destroyed the one that `menu` refers to.
    click(Forms::loaded<frmSplash>()->Command6);
    EXPECT_EQ(gDataPath, lost);
    // The file keeps the last name it could hold. A name with substituted characters would point
    // to a folder that does not exist, and the next start would fall back to the program's folder.
    EXPECT_EQ(ReadBytes(OptionsFilePath()), keptOptions);
    EXPECT_FALSE(keptOptions.contains('?'));
    restartProgram();
    EXPECT_EQ(gDataPath, kept);
}

TEST_F(MainMenuTest, AnObservationThatCannotStartLeadsBackToPathAndKeepsItsIdentification)
{
    const QString gone = makeFolder(QStringLiteral("memory stick"));
    WriteBytes(OptionsFilePath(), gone.toLocal8Bit() + "\r\n");
    frmSplash& menu = startProgram();
    // Removed only after the start, as with a stick pulled out while the program runs: gDataPath
    // passed its check and now points to nothing.
    ASSERT_TRUE(QDir(gone).removeRecursively());
    click(menu.cmdStart);
    frmInput1* input = Forms::loaded<frmInput1>();
    ASSERT_NE(input, nullptr);
    input->txtInitials->setText(QStringLiteral("AB"));
    input->txtSchoolNum->setText(QStringLiteral("7"));
    input->txtClassNum->setText(QStringLiteral("2"));
    input->txtObservNum->setText(QStringLiteral("3"));
    input->txtNumStudents->setText(QStringLiteral("25"));
    input->Timer1_Timer();

    prompts.message(QStringLiteral("The observation cannot start: its audit log cannot be created.\n") +
                        FileError(gone, QStringLiteral("the data folder does not exist")).message() +
                        QStringLiteral("\n\nThe data folder is set with \"Path\" in the main menu. Go back to the "
                                       "main menu?"),
                    MsgAnswer::Yes, MsgButtons::YesNo, MsgAnswer::Yes);
    click(input->Command1);
    // The observation must not exist halfway: without its audit log, no observation form may be
    // there.
    EXPECT_TRUE(gClassAct.isNull());
    // Hidden, but not destroyed, which is what lets the entries survive the way back through the
    // menu.
    EXPECT_FALSE(input->isVisible());
    frmSplash* again = Forms::loaded<frmSplash>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());

    const QString data = makeFolder(QStringLiteral("observations"));
    prompts.input(QStringLiteral("Enter a new path"), data);
    click(again->Command6);
    click(again->cmdStart);
    // The same object as before and not a new form with the same look. That is why the school
    // number and the number of students are still filled in.
    EXPECT_EQ(Forms::loaded<frmInput1>(), input);
    EXPECT_TRUE(input->isVisible());
    EXPECT_EQ(input->txtSchoolNum->text(), QStringLiteral("7"));
    EXPECT_EQ(input->txtNumStudents->text(), QStringLiteral("25"));
    click(input->Command1);
    EXPECT_FALSE(gClassAct.isNull());
    // The log's path is built from the entries: school 7 and class 2 give the folders, and with
    // observation 3 the name 7-2-3.bak. It lies under the newly chosen folder, so the second
    // attempt used the new setting.
    EXPECT_TRUE(QFile::exists(JoinPath(data, QStringLiteral("BAK/7/2/7-2-3.bak"))));
}

} // namespace
} // namespace kavro::test

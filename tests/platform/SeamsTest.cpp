/*
 * Checks the test fixture together with the platform calls it answers: message boxes, input boxes,
 * file dialogs, the clock and the end of the program. A test first queues on prompts what it
 * expects, then calls the platform function, which returns the queued answer and leaves a record
 * in asked(). A prompt that does not match, or never comes, is reported as a failure, so the queue
 * must be filled beforehand and in the order of the calls. The last test works on real folders
 * instead and checks which one a dialog's result leads to.
 */
#include "KavroTest.h"

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "record/SharedState.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>

using namespace kavro;
using kavro::test::KavroTest;

class Seams : public KavroTest {};

TEST_F(Seams, AScriptedMessageBoxIsCheckedAndAnswered)
{
    // The answer, Yes, differs from the preselected No, so returning the default by mistake would
    // show.
    prompts.message(QStringLiteral("Verify END OF CLASS"), MsgAnswer::Yes, MsgButtons::YesNo, MsgAnswer::No);
    EXPECT_EQ(MsgBox(QStringLiteral("Verify END OF CLASS"), MsgButtons::YesNo, MsgAnswer::No), MsgAnswer::Yes);
    ASSERT_EQ(prompts.asked().size(), 1u);
    const MessageBoxRequest& asked = prompts.asked()[0].message;
    EXPECT_EQ(asked.title, QStringLiteral("Kavro")); // no title given: the program's name
    EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
    EXPECT_EQ(asked.preselected, MsgAnswer::No);
}

TEST_F(Seams, ThePreselectedButtonDefaultsToTheFirst)
{
    // The last argument is the button expected to be preselected. The MsgBox calls below leave it
    // out, so the script itself checks that it falls to Yes, or to OK.
    prompts.message(QStringLiteral("Start New Episode?"), MsgAnswer::No, MsgButtons::YesNo, MsgAnswer::Yes);
    prompts.message(QStringLiteral("Revise activity # ?"), MsgAnswer::Cancel, MsgButtons::OKCancel, MsgAnswer::OK,
                    QStringLiteral("Kavro"));
    EXPECT_EQ(MsgBox(QStringLiteral("Start New Episode?"), MsgButtons::YesNo), MsgAnswer::No);
    EXPECT_EQ(MsgBox(QStringLiteral("Revise activity # ?"), MsgButtons::OKCancel), MsgAnswer::Cancel);
}

TEST_F(Seams, AnUnexpectedPromptFailsTheTest)
{
    // The macro catches the failure and passes only if there is exactly one, not fatal, containing
    // this text. The call must therefore report and still return.
    EXPECT_NONFATAL_FAILURE(MsgBox(QStringLiteral("surprise")), "unexpected message box");
    prompts.message(QStringLiteral("expected"), MsgAnswer::OK);
    EXPECT_NONFATAL_FAILURE(MsgBox(QStringLiteral("other text")), "expected \"expected\", got \"other text\"");
}

TEST_F(Seams, APromptThatNeverCameFailsTheTest)
{
    prompts.input(QStringLiteral("Enter a new path"), QStringLiteral("/data"));
    // Called by hand so that the failure lands inside the macro and can be checked.
    EXPECT_NONFATAL_FAILURE(prompts.verifyDone(), "never came");
}

TEST_F(Seams, InputBoxAndFileDialog)
{
    prompts.input(QStringLiteral("Enter a new path"), QStringLiteral("/data"));
    // An empty path and title with a folder stand for a dialog cancelled after browsing to that
    // folder.
    prompts.fileDialog(QStringLiteral("EPS files (*.EPS)|*.EPS"), {QString(), QString(), QStringLiteral("/elsewhere")});
    EXPECT_EQ(InputBox(QStringLiteral("Enter a new path"), QStringLiteral("Default path"), QStringLiteral("/old")),
              QStringLiteral("/data"));
    const FileDialogResult r = ShowOpenDialog(QStringLiteral("Select a File"), QStringLiteral("EPS files (*.EPS)|*.EPS"),
                                              QStringLiteral("/start"));
    EXPECT_TRUE(r.fileTitle.isEmpty());
    EXPECT_EQ(r.folder, QStringLiteral("/elsewhere"));
    // Both kinds of prompt share one record in the order they were asked: the input box is 0, the
    // file dialog 1.
    EXPECT_EQ(prompts.asked()[0].input.title, QStringLiteral("Default path"));
    EXPECT_EQ(prompts.asked()[0].input.defaultText, QStringLiteral("/old"));
    EXPECT_EQ(prompts.asked()[1].file.initialFolder, QStringLiteral("/start"));
    EXPECT_EQ(prompts.asked()[1].file.title, QStringLiteral("Select a File"));
}

TEST_F(Seams, EndingTheProgramIsAScriptedStep)
{
    prompts.end();
    // Queueing the step does not end anything yet; only EndProgram does, and here it returns to
    // its caller.
    EXPECT_FALSE(ProgramEnded());
    EndProgram();
    EXPECT_TRUE(ProgramEnded());
}

TEST_F(Seams, TheTestClockMovesAcrossMidnight)
{
    clock.set(QDateTime(QDate(2026, 3, 2), QTime(23, 59, 30)));
    const float before = Timer();
    // 23 * 3600 + 59 * 60 + 30 = 86370 seconds since midnight.
    EXPECT_FLOAT_EQ(before, 86370.0f);
    advance(45.25);
    EXPECT_EQ(Today(), QDate(2026, 3, 3));
    // 86370 + 45.25 = 86415.25, less the 86400 seconds of a day.
    EXPECT_FLOAT_EQ(Timer(), 15.25f);
    // The elapsed span of a time-of-day difference wraps across midnight.
    EXPECT_EQ(WrapSeconds(Timer() - before), 45);
}

TEST_F(Seams, TheDataFolderAfterADialogIsTheChosenFilesFolderElseTheFolderShown)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The results are compared as text, so every path starts out with the system's separators.
    const QString before = QDir::toNativeSeparators(root.path());
    const QString shown = JoinPath(before, QStringLiteral("shown"));
    const QString other = JoinPath(before, QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(shown));
    ASSERT_TRUE(QDir().mkpath(other));
    // Neither this file nor the "missing" folder is created: the file's folder has to exist, the
    // file does not.
    const QString file = JoinPath(other, QStringLiteral("12-3-4.sur"));
    const QString missing = JoinPath(before, QStringLiteral("missing"));
    struct Case {
        const char* what;
        FileDialogResult result;
        QString expected;
    };
    // The chosen file's folder comes before the folder shown, and the folder shown counts only
    // without a file. A folder that does not exist leads back to the earlier one, even when the
    // dialog shows one that does, as in the last row.
    const Case cases[] = {
        {"a file chosen where the dialog shows", {file, QStringLiteral("12-3-4.sur"), other}, other},
        {"a file typed with a path to another folder", {file, QStringLiteral("12-3-4.sur"), shown}, other},
        {"a file, the dialog not telling its folder", {file, QStringLiteral("12-3-4.sur"), QString()}, other},
        {"cancelled in a folder", {QString(), QString(), shown}, shown},
        {"cancelled, the dialog not telling", {QString(), QString(), QString()}, before},
        {"cancelled in a folder that is not there", {QString(), QString(), missing}, before},
        {"a file in a folder that is not there",
         {JoinPath(missing, QStringLiteral("x.sur")), QStringLiteral("x.sur"), shown},
         before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DataFolderAfterDialog(c.result, before), c.expected);
    }
}

/*
 * Runs both table exports from the menu window, as a user would. Each test starts the program,
 * queues the dialogs and messages it expects in prompts, clicks an export button, and then checks
 * that the queue is used up and the program has ended. The queue has to be filled before the
 * click, because the export runs inside it. Successful runs are compared with the worked-out
 * tables, and failing runs must leave an earlier table as it was.
 */
#include "ChildProcess.h"
#include "ExportFixture.h"

#include "app/Main.h"
#include "app/frmSplash.h"
#include "export/frmListOfFiles.h"
#include "export/frmListOfFilesSUR.h"
#include "platform/FileError.h"
#include "platform/Form.h"
#include "record/SharedState.h"

#include <QDir>
#include <QTest>

#include <cerrno>

namespace kavro::test {
namespace {

class ExportMenuTest : public ExportTest {
protected:
    // The menu is not built here: Main() loads it, and it is then looked up among the loaded
    // forms, so the test clicks the same window the program shows.
    frmSplash& startProgram()
    {
        Main();
        frmSplash* menu = Forms::loaded<frmSplash>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }

    // Texts are collected from the top row down, so comparing the result checks the order of the
    // files as well as their names.
    static QStringList items(const QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        return texts;
    }
};

TEST_F(ExportMenuTest, EpsDataExportsTheChosenListAndEndsTheProgram)
{
    frmSplash& menu = startProgram();
    const QString list = path(QStringLiteral("list.txt"));
    // The dialog's answer holds the full path, the bare name and the folder; that same folder is
    // expected in gDataPath afterwards.
    prompts.fileDialog(QStringLiteral("TXT files (*.TXT)|*.TXT"), {list, QStringLiteral("list.txt"), dataFolder()})
        .message(QStringLiteral("EPSDATA file has been created.\n2 segments of activities 14 to 17 have no "
                                "sub-category coded and are counted in no sub-category column; they are in "
                                "12-3-4.eps."),
                 MsgAnswer::OK, MsgButtons::OK, MsgAnswer::OK)
        .end();
    QTest::mouseClick(menu.Command4, Qt::LeftButton);
    prompts.verifyDone();
    EXPECT_TRUE(ProgramEnded());
    EXPECT_EQ(gDataPath, dataFolder());
    EXPECT_EQ(read(QStringLiteral("EPSDATA.TXT")), expected(QStringLiteral("EPSDATA.TXT")));

    // The form stays loaded though hidden after the export, which is why its list can still be
    // examined.
    const frmListOfFiles* form = Forms::loaded<frmListOfFiles>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("File list"));
    EXPECT_EQ(items(form->lstFiles),
              (QStringList{QStringLiteral("12-3-4.eps"), QStringLiteral("12-3-5.eps"), QStringLiteral("7-2-10.eps")}));
}

TEST_F(ExportMenuTest, AFailedEpsDataExportSaysSoAndEndsTheProgram)
{
    frmSplash& menu = startProgram();
    // The first name is well formed and the second has two parts instead of three, so the export
    // fails after a good entry. The message shows the name with its extension added: 12-3 becomes
    // 12-3.eps.
    write(QStringLiteral("bad.txt"), "12-3-4\r\n12-3\r\n");
    // An earlier table has to exist, or the test could not tell a table left alone from one never
    // written.
    write(QStringLiteral("EPSDATA.TXT"), "earlier\r\n");
    prompts
        .fileDialog(QStringLiteral("TXT files (*.TXT)|*.TXT"),
                    {path(QStringLiteral("bad.txt")), QStringLiteral("bad.txt"), dataFolder()})
        .message(QStringLiteral("Not an observation name (school-class-observation)\n12-3.eps"))
        .end();
    QTest::mouseClick(menu.Command4, Qt::LeftButton);
    prompts.verifyDone();
    EXPECT_TRUE(ProgramEnded());
    EXPECT_EQ(read(QStringLiteral("EPSDATA.TXT")), QByteArray("earlier\r\n"));
}

// "ulimit -f": the program, started as it always is, is not ended by a table past the
// limit; it says why, and the table written before stays.
TEST_F(ExportMenuTest, AnEpsDataTableBeyondTheFileSizeLimitSaysWhy)
{
    frmSplash& menu = startProgram();
    write(QStringLiteral("EPSDATA.TXT"), "earlier\r\n");
    // A file size limit holds for the whole process, so it is set in a child and the later tests
    // run without it. The earlier table is written before that, outside the limit.
    ExpectInChildProcess([&] {
        StartLikeTheProgram();
        LimitFileSize(100);
        prompts
            .fileDialog(QStringLiteral("TXT files (*.TXT)|*.TXT"),
                        {path(QStringLiteral("list.txt")), QStringLiteral("list.txt"), dataFolder()})
            .message(QStringLiteral("EPSDATA.TXT could not be written.\n") + path(QStringLiteral("EPSDATA.TXT")) +
                     QStringLiteral(": ") + SystemReason(EFBIG))
            .end();
        QTest::mouseClick(menu.Command4, Qt::LeftButton);
        prompts.verifyDone();
        EXPECT_TRUE(ProgramEnded());
    });
    // The child's memory is gone by now, but its changes on disk are not, so the parent can check
    // the table.
    EXPECT_EQ(read(QStringLiteral("EPSDATA.TXT")), QByteArray("earlier\r\n"));
}

TEST_F(ExportMenuTest, SurDataExportsTheChosenListAndEndsTheProgram)
{
    frmSplash& menu = startProgram();
    const QString list = path(QStringLiteral("list.txt"));
    prompts.fileDialog(QStringLiteral("TXT files (*.TXT)|*.TXT"), {list, QStringLiteral("list.txt"), dataFolder()})
        .message(QStringLiteral("SURDATA file has been created."), MsgAnswer::OK, MsgButtons::OK, MsgAnswer::OK)
        .end();
    QTest::mouseClick(menu.Command5, Qt::LeftButton);
    prompts.verifyDone();
    EXPECT_TRUE(ProgramEnded());
    EXPECT_EQ(gDataPath, dataFolder());
    EXPECT_EQ(read(QStringLiteral("SURDATA.TXT")), expected(QStringLiteral("SURDATA.TXT")));

    const frmListOfFilesSUR* form = Forms::loaded<frmListOfFilesSUR>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("File list"));
    // The same list file gives .sur names here and .eps names in the other export.
    EXPECT_EQ(items(form->lstFiles),
              (QStringList{QStringLiteral("12-3-4.sur"), QStringLiteral("12-3-5.sur"), QStringLiteral("7-2-10.sur")}));
}

TEST_F(ExportMenuTest, AFailedSurDataExportSaysSoAndEndsTheProgram)
{
    frmSplash& menu = startProgram();
    // 12-9-9 has the three parts of an observation name, so this run gets past the name check and
    // fails on opening 12-9-9.sur, which the data folder lacks.
    write(QStringLiteral("bad.txt"), "12-3-4\r\n12-9-9\r\n");
    write(QStringLiteral("SURDATA.TXT"), "earlier\r\n");
    prompts
        .fileDialog(QStringLiteral("TXT files (*.TXT)|*.TXT"),
                    {path(QStringLiteral("bad.txt")), QStringLiteral("bad.txt"), dataFolder()})
        .message(QStringLiteral("Cannot open the file\n12-9-9.sur: ") + SystemReason(ENOENT))
        .end();
    QTest::mouseClick(menu.Command5, Qt::LeftButton);
    prompts.verifyDone();
    EXPECT_TRUE(ProgramEnded());
    EXPECT_EQ(read(QStringLiteral("SURDATA.TXT")), QByteArray("earlier\r\n"));
}

} // namespace
} // namespace kavro::test

#include "KavroTest.h"
#include "RealDialogs.h"

#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/QtPromptHandler.h"

#include <QDir>
#include <QFontMetrics>

using namespace kavro;
using kavro::test::KavroTest;
using kavro::test::RealDialogs;

namespace {

const QString kSurFilter = QStringLiteral("SUR files (*.SUR)|*.SUR");

// The program's file dialog and input box as Qt shows them, offscreen.
class QtDialogs : public KavroTest {
protected:
    void SetUp() override
    {
        KavroTest::SetUp();
        SetPromptHandler(&real);
        start = folder(QStringLiteral("start"));
        other = folder(QStringLiteral("other"));
        test::WriteBytes(JoinPath(other, QStringLiteral("12-3-4.sur")), "x\r\n");
        test::WriteBytes(JoinPath(start, QStringLiteral("1-1-1.sur")), "x\r\n");
    }
    void TearDown() override
    {
        EXPECT_FALSE(real.pending());
        KavroTest::TearDown();
    }

    QString folder(const QString& name) const
    {
        const QString path = programPath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    FileDialogResult open(const QString& initialFolder = QString())
    {
        return ShowOpenDialog(QStringLiteral("Select a File"), kSurFilter,
                              initialFolder.isEmpty() ? start : initialFolder);
    }

    RealDialogs real{prompts};
    QString start;
    QString other;
};

} // namespace

TEST_F(QtDialogs, AFullPathTypedIntoTheNameBoxGivesThatFileAndItsFolder)
{
    const QString typed = JoinPath(other, QStringLiteral("12-3-4.sur"));
    real.inFileDialog([&](QFileDialog& d) { RealDialogs::typeAndEnter(d, typed); });
    const FileDialogResult r = open();
    EXPECT_EQ(r.fullPath, typed);
    EXPECT_EQ(r.fileTitle, QStringLiteral("12-3-4.sur"));
    EXPECT_EQ(r.folder, other);
    EXPECT_EQ(DataFolderAfterDialog(r, start), other);
}

TEST_F(QtDialogs, AFileChosenAfterNavigatingGivesItsFolder)
{
    real.inFileDialog([&](QFileDialog& d) {
        RealDialogs::enterFolder(d, other);
        ASSERT_TRUE(d.isVisible()); // a folder is entered, not chosen
        RealDialogs::typeAndEnter(d, QStringLiteral("12-3-4.sur"));
    });
    const FileDialogResult r = open();
    EXPECT_EQ(r.fullPath, JoinPath(other, QStringLiteral("12-3-4.sur")));
    EXPECT_EQ(DataFolderAfterDialog(r, start), other);
}

TEST_F(QtDialogs, CancelGivesTheFolderOnShow)
{
    // After navigating: the folder navigated to.
    real.inFileDialog([&](QFileDialog& d) {
        RealDialogs::enterFolder(d, other);
        RealDialogs::cancel(d);
    });
    FileDialogResult r = open();
    EXPECT_TRUE(r.fullPath.isEmpty());
    EXPECT_TRUE(r.fileTitle.isEmpty());
    EXPECT_EQ(r.folder, other);
    EXPECT_EQ(DataFolderAfterDialog(r, start), other);

    // At once: the folder it was opened in, exactly as it was given.
    const QString withSeparator = start + QDir::separator();
    real.inFileDialog([](QFileDialog& d) { RealDialogs::cancel(d); });
    r = open(withSeparator);
    EXPECT_EQ(r.folder, withSeparator);
}

TEST_F(QtDialogs, AMissingStartFolderOpensAboveItAndACancelTellsNoFolder)
{
    const QString missing = JoinPath(JoinPath(start, QStringLiteral("gone")), QStringLiteral("deeper"));
    real.inFileDialog([&](QFileDialog& d) {
        EXPECT_EQ(QDir::toNativeSeparators(d.directory().absolutePath()), start);
        RealDialogs::cancel(d);
    });
    const FileDialogResult r = open(missing);
    EXPECT_EQ(DataFolderAfterDialog(r, start), start);
    EXPECT_NE(DataFolderAfterDialog(r, start), QDir::rootPath());
}

TEST_F(QtDialogs, TheInputBoxShowsAWholePath)
{
    const QString longPath = QStringLiteral("/home/observer/research/observations/2026/spring term/school 12/");
    int shownWidth = 0;
    int neededWidth = 0;
    real.inInputBox([&](QInputDialog& d) {
        auto* box = d.findChild<QLineEdit*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), longPath);
        shownWidth = box->width();
        neededWidth = box->fontMetrics().horizontalAdvance(longPath);
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, QStringLiteral("x"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(InputBox(QStringLiteral("Enter a new path"), QStringLiteral("Default path"), longPath),
              longPath + u'x');
    EXPECT_GT(shownWidth, neededWidth);

    real.inInputBox([](QInputDialog& d) { RealDialogs::cancel(d); });
    EXPECT_EQ(InputBox(QStringLiteral("Enter a new path"), QStringLiteral("Default path"), longPath), QString());
}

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

namespace {

// One way of leaving a message box without a button: Escape, or its close box.
enum class Leave { Escape, CloseBox };

struct EscapeCase {
    const char* name;
    MsgButtons buttons;
    std::optional<MsgAnswer> escape; // nothing: the question names none
    Leave leave;
    MsgAnswer expected; // after a click on Yes when the box cannot be left
};

void PrintTo(const EscapeCase& c, std::ostream* os)
{
    *os << c.name;
}

class QtMessageBoxEscape : public QtDialogs, public ::testing::WithParamInterface<EscapeCase> {};

MsgAnswer ask(const EscapeCase& c)
{
    if (c.escape)
        return MsgBox(QStringLiteral("Save Data?"), c.buttons, MsgAnswer::Yes, EscapeGives{*c.escape});
    return MsgBox(QStringLiteral("Save Data?"), c.buttons, MsgAnswer::Yes);
}

} // namespace

TEST_P(QtMessageBoxEscape, GivesTheAnswerTheQuestionNames)
{
    const EscapeCase& c = GetParam();
    bool stayed = false;
    real.inMessageBox([&](QMessageBox& box) {
        if (c.leave == Leave::Escape)
            QTest::keyClick(&box, Qt::Key_Escape);
        else
            box.close(); // what the window manager's close box asks
        stayed = box.isVisible();
        if (stayed)
            QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton);
    });
    EXPECT_EQ(ask(c), c.expected);
    EXPECT_EQ(stayed, !c.escape) << "only a question that names no Escape answer stays open";
    ASSERT_EQ(real.shownMessages().size(), 1u);
    EXPECT_EQ(real.shownMessages()[0].escape, c.escape);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, QtMessageBoxEscape,
    ::testing::Values(
        // A Yes/No question whose answers both change something: Escape takes it back.
        EscapeCase{"YesNoEscapeGoesBack", MsgButtons::YesNo, MsgAnswer::Cancel, Leave::Escape, MsgAnswer::Cancel},
        EscapeCase{"YesNoCloseBoxGoesBack", MsgButtons::YesNo, MsgAnswer::Cancel, Leave::CloseBox, MsgAnswer::Cancel},
        // A Yes/No question with a harmless answer: Escape gives that one, Yes preselected or not.
        EscapeCase{"YesNoEscapeGivesNo", MsgButtons::YesNo, MsgAnswer::No, Leave::Escape, MsgAnswer::No},
        EscapeCase{"YesNoCloseBoxGivesNo", MsgButtons::YesNo, MsgAnswer::No, Leave::CloseBox, MsgAnswer::No},
        // Cancel where there is a Cancel button, OK on a plain message.
        EscapeCase{"YesNoCancelEscape", MsgButtons::YesNoCancel, MsgAnswer::Cancel, Leave::Escape, MsgAnswer::Cancel},
        EscapeCase{"OKCancelCloseBox", MsgButtons::OKCancel, MsgAnswer::Cancel, Leave::CloseBox, MsgAnswer::Cancel},
        EscapeCase{"MessageEscape", MsgButtons::OK, MsgAnswer::OK, Leave::Escape, MsgAnswer::OK},
        // A Yes/No question that names no Escape answer can only be answered.
        EscapeCase{"YesNoWithoutEscapeAnswerStays", MsgButtons::YesNo, std::nullopt, Leave::Escape, MsgAnswer::Yes},
        EscapeCase{"YesNoWithoutEscapeAnswerKeepsItsCloseBoxShut", MsgButtons::YesNo, std::nullopt, Leave::CloseBox,
                   MsgAnswer::Yes}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

#include "KavroTest.h"
#include "RealDialogs.h"

#include "Windows.h"

#include "platform/Form.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/QtPromptHandler.h"
#include "platform/TitleBar.h"

#include <QDir>
#include <QFontMetrics>
#include <QWindow>

#include <array>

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

namespace {

// The window manager's hints as the five numbers of the property: flags (1 functions,
// 2 decorations), functions (2 resize, 4 move, 8 minimise, 0x10 maximise, 0x20 close),
// decorations (2 border, 4 resize handles, 8 title, 0x10 window menu, 0x20 minimise,
// 0x40 maximise), input mode, status.
using Fields = std::array<quint32, 5>;

std::optional<Fields> FieldsOf(const QWidget* window)
{
    const std::optional<MotifWmHints> h = MotifHintsOf(window);
    if (!h)
        return std::nullopt;
    return Fields{h->flags, h->functions, h->decorations, quint32(h->inputMode), h->status};
}

std::string Shown(const std::optional<Fields>& fields)
{
    if (!fields)
        return "Qt's own";
    std::string text;
    for (quint32 f : *fields)
        text += QStringLiteral("0x%1 ").arg(f, 0, 16).toStdString();
    return text;
}

struct HintsCase {
    const char* name;
    Qt::WindowFlags flags;
    bool fixedSize;
    std::optional<Fields> expected; // nothing: no title bar, Qt's hints stand
};

void PrintTo(const HintsCase& c, std::ostream* os)
{
    *os << c.name;
}

class TitleBarHints : public KavroTest, public ::testing::WithParamInterface<HintsCase> {};

} // namespace

// Qt names no decorations for a title bar without buttons, so that a window manager draws
// them all: the hints name exactly what the window has.
TEST_P(TitleBarHints, NameWhatTheWindowHas)
{
    const HintsCase& c = GetParam();
    QWidget window(nullptr, c.flags);
    if (c.fixedSize)
        window.setFixedSize(300, 200);
    else
        window.resize(300, 200);
    EXPECT_EQ(Shown(FieldsOf(&window)), Shown(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TitleBarHints,
    ::testing::Values(
        HintsCase{"EveryButton", Qt::Window, false, Fields{0x3, 0x3e, 0x7e, 0, 0}},
        HintsCase{"EveryButtonFixedSize", Qt::Window, true, Fields{0x3, 0x3c, 0x7a, 0, 0}},
        HintsCase{"CloseBoxOnly", Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint,
                  true, Fields{0x3, 0x24, 0x1a, 0, 0}},
        HintsCase{"FixedDialogWithACloseBox",
                  Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint,
                  false, Fields{0x3, 0x24, 0x1a, 0, 0}},
        HintsCase{"ResizableDialog", Qt::Dialog, false, Fields{0x3, 0x26, 0x1e, 0, 0}},
        HintsCase{"NoControlBox",
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint, false,
                  Fields{0x3, 0x4, 0xa, 0, 0}},
        HintsCase{"NoControlBoxResizable", Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint, false,
                  Fields{0x3, 0x6, 0xe, 0, 0}},
        HintsCase{"MinimiseButtonOnly",
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint, true,
                  Fields{0x3, 0xc, 0x3a, 0, 0}},
        HintsCase{"NoTitle", Qt::Window | Qt::CustomizeWindowHint, false, std::nullopt},
        HintsCase{"Frameless", Qt::Window | Qt::FramelessWindowHint, false, std::nullopt},
        HintsCase{"Popup", Qt::Popup, false, std::nullopt}),
    [](const ::testing::TestParamInfo<HintsCase>& info) { return std::string(info.param.name); });

namespace {

enum class PromptKind { Message, Input, File };

// What the window manager does, as its buttons do it.
enum class Minimises {
    PromptAndOwner, // openbox: the prompt's button minimises its whole family, owner first
    OwnerAndPrompt, // the same from the owner's button
    PromptAlone,
    OwnerAlone,
    PromptMaximised, // the prompt's maximise button
};

struct PromptStateCase {
    const char* name;
    PromptKind kind;
    Minimises action;
};

void PrintTo(const PromptStateCase& c, std::ostream* os)
{
    *os << c.name;
}

class PromptStates : public QtDialogs, public ::testing::WithParamInterface<PromptStateCase> {};

void WindowManagerSets(QWidget* window, Qt::WindowStates state)
{
    window->windowHandle()->setWindowStates(state);
    QCoreApplication::processEvents();
}

} // namespace

// A modal prompt waits for its answer: a minimise (or a maximise) that it does not offer is
// undone at once, and the window it stands on comes back with it, so that the program never
// waits on a question nobody sees.
TEST_P(PromptStates, NeverWaitOutOfSight)
{
    const PromptStateCase& c = GetParam();
    Form owner;
    owner.setWindowTitle(QStringLiteral("Owner"));
    owner.resize(400, 300);
    test::ActivateWindow(&owner);
    ASSERT_TRUE(owner.windowFlags() & Qt::WindowMinimizeButtonHint);

    bool acted = false;
    const auto act = [&](QDialog& prompt) {
        acted = true;
        EXPECT_EQ(FieldsOf(&prompt).has_value(), true);
        switch (c.action) {
        case Minimises::PromptAndOwner:
            WindowManagerSets(&owner, Qt::WindowMinimized);
            WindowManagerSets(&prompt, Qt::WindowMinimized);
            break;
        case Minimises::OwnerAndPrompt:
            WindowManagerSets(&prompt, Qt::WindowMinimized);
            WindowManagerSets(&owner, Qt::WindowMinimized);
            break;
        case Minimises::PromptAlone:
            WindowManagerSets(&prompt, Qt::WindowMinimized);
            break;
        case Minimises::OwnerAlone:
            WindowManagerSets(&owner, Qt::WindowMinimized);
            break;
        case Minimises::PromptMaximised:
            WindowManagerSets(&prompt, Qt::WindowMaximized);
            EXPECT_FALSE(prompt.isMaximized());
            break;
        }
        EXPECT_FALSE(prompt.isMinimized());
        EXPECT_TRUE(prompt.isVisible());
        EXPECT_FALSE(owner.isMinimized()) << "the window under the question stays out of sight";
        EXPECT_TRUE(owner.isVisible());
        QTest::keyClick(&prompt, Qt::Key_Escape);
    };
    switch (c.kind) {
    case PromptKind::Message:
        real.inMessageBox(act);
        EXPECT_EQ(MsgBox(QStringLiteral("Start New Segment?"), MsgButtons::YesNo, MsgAnswer::Yes,
                         EscapeGives{MsgAnswer::No}),
                  MsgAnswer::No);
        break;
    case PromptKind::Input:
        real.inInputBox(act);
        EXPECT_EQ(InputBox(QStringLiteral("Enter a new path"), QStringLiteral("Default path"), start), QString());
        break;
    case PromptKind::File:
        real.inFileDialog(act);
        EXPECT_TRUE(open().fullPath.isEmpty());
        break;
    }
    EXPECT_TRUE(acted);
    EXPECT_FALSE(owner.isMinimized());
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, PromptStates,
    ::testing::Values(PromptStateCase{"MessageWithItsOwner", PromptKind::Message, Minimises::PromptAndOwner},
                      PromptStateCase{"MessageFromItsOwnersButton", PromptKind::Message, Minimises::OwnerAndPrompt},
                      PromptStateCase{"MessageAlone", PromptKind::Message, Minimises::PromptAlone},
                      PromptStateCase{"OwnerUnderAMessage", PromptKind::Message, Minimises::OwnerAlone},
                      PromptStateCase{"MessageMaximised", PromptKind::Message, Minimises::PromptMaximised},
                      PromptStateCase{"InputBoxWithItsOwner", PromptKind::Input, Minimises::PromptAndOwner},
                      PromptStateCase{"InputBoxMaximised", PromptKind::Input, Minimises::PromptMaximised},
                      PromptStateCase{"FileDialogWithItsOwner", PromptKind::File, Minimises::PromptAndOwner},
                      PromptStateCase{"OwnerUnderAFileDialog", PromptKind::File, Minimises::OwnerAlone}),
    [](const ::testing::TestParamInfo<PromptStateCase>& info) { return std::string(info.param.name); });

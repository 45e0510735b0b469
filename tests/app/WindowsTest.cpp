#include "ProgramFixture.h"
#include "RealDialogs.h"

#include "editor/dlgTimer.h"
#include "lesson/frmAdjust.h"
#include "lesson/frmOfftask.h"
#include "platform/Form.h"
#include "platform/QtPromptHandler.h"
#include "platform/TitleBar.h"
#include "questions/frmQA.h"
#include "record/SharedState.h"
#include "reports/frmQuestionPlot.h"
#include "reports/frmQuestionStats.h"
#include "reports/frmTimeSummary.h"

#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

namespace kavro::test {
namespace {

// The buttons a window's title bar offers, as its flags give them.
QString TitleButtons(const QWidget* window)
{
    const Qt::WindowFlags f = window->windowFlags();
    QStringList buttons;
    if (f & Qt::WindowMinimizeButtonHint)
        buttons << QStringLiteral("minimise");
    if (f & Qt::WindowMaximizeButtonHint)
        buttons << QStringLiteral("maximise");
    if (f & Qt::WindowCloseButtonHint)
        buttons << QStringLiteral("close");
    return buttons.isEmpty() ? QStringLiteral("none") : buttons.join(u' ');
}

// The hints that tell an X11 window manager what the title bar has, as the five numbers of
// the property: flags (1 functions, 2 decorations), functions (2 resize, 4 move,
// 8 minimise, 0x10 maximise, 0x20 close), decorations (2 border, 4 resize handles, 8 title,
// 0x10 window menu, 0x20 minimise, 0x40 maximise), input mode, status.
QString HintFields(const QWidget* window)
{
    const std::optional<MotifWmHints> h = MotifHintsOf(window);
    if (!h)
        return QStringLiteral("Qt's own");
    return QStringLiteral("0x%1 0x%2 0x%3 %4 %5")
        .arg(h->flags, 0, 16)
        .arg(h->functions, 0, 16)
        .arg(h->decorations, 0, 16)
        .arg(h->inputMode)
        .arg(h->status);
}

// The three title bars the windows have: what each offers and the hints that say so.
struct TitleBar {
    const char* buttons;
    const char* hints;
};
constexpr TitleBar kFullTitleBar{"minimise maximise close", "0x3 0x3e 0x7e 0 0"};
constexpr TitleBar kCloseBoxOnly{"close", "0x3 0x24 0x1a 0 0"};
constexpr TitleBar kNoControlBox{"none", "0x3 0x4 0xa 0 0"};

// The title bars of the windows met, by name, compared at the end with the ones expected.
class TitleBarsMet {
public:
    void note(const char* name, const QWidget* window)
    {
        m_offered[name] = TitleButtons(window);
        m_hinted[name] = HintFields(window);
    }
    void expect(const std::map<std::string, TitleBar>& expected) const
    {
        std::map<std::string, QString> offered;
        std::map<std::string, QString> hinted;
        for (const auto& [name, bar] : expected) {
            offered[name] = QString::fromLatin1(bar.buttons);
            hinted[name] = QString::fromLatin1(bar.hints);
        }
        EXPECT_EQ(m_offered, offered);
        EXPECT_EQ(m_hinted, hinted);
    }

private:
    std::map<std::string, QString> m_offered;
    std::map<std::string, QString> m_hinted;
};

class ProgramWindows : public ProgramFixture {
protected:
    // `window` lies wholly on the screen, over `opener`: centred on it, and moved only as
    // far as keeps it on the screen. Across and down alike; a window larger than the
    // screen begins at its edge, so that its title bar stays on it.
    void expectOver(const QWidget* window, const QWidget* opener)
    {
        const QRect area = screenArea();
        const QRect shown = outer(window);
        const QPoint centre = outer(opener).center();
        const std::string name = window->objectName().toStdString();
        const auto along = [&](const char* axis, int areaStart, int areaLength, int start, int length, int target) {
            if (length > areaLength) {
                EXPECT_EQ(start, areaStart) << name << " larger than the screen " << axis;
                return;
            }
            // Centred on the opener, moved no further than the screen's edge needs.
            const int expected = std::clamp(target - length / 2, areaStart, areaStart + areaLength - length);
            EXPECT_LE(std::abs(start - expected), 1) << name << " not over its opener on the screen " << axis;
        };
        along("across", area.left(), area.width(), shown.left(), shown.width(), centre.x());
        along("down", area.top(), area.height(), shown.top(), shown.height(), centre.y());
    }

    // The window manager minimises or maximises the window, as its title bar's buttons do.
    static void windowManagerSets(QWidget* window, Qt::WindowState state)
    {
        window->windowHandle()->setWindowStates(state);
        QCoreApplication::processEvents();
    }
};

struct ReportCase {
    const char* name;
    bool pushedToTheCorner; // the editor partly off the lower right corner of the screen
    std::function<QPushButton*(frmClassEdit&)> button;
    std::function<QWidget*()> window;
};

void PrintTo(const ReportCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReportPlaces : public ProgramWindows, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportPlaces, OpenOverTheEditorWhollyOnTheScreen)
{
    const ReportCase& c = GetParam();
    frmClassEdit& e = openEditor();
    if (c.pushedToTheCorner) {
        const QRect area = screenArea();
        e.move(area.right() - 200, area.bottom() - 120);
    }
    QTest::mouseClick(c.button(e), Qt::LeftButton);
    QWidget* report = c.window();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    expectOver(report, &e);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ReportPlaces,
    ::testing::Values(
        ReportCase{"Statistics", false, [](frmClassEdit& e) { return e.Command3; },
                   [] { return static_cast<QWidget*>(Forms::loaded<frmQuestionStats>()); }},
        ReportCase{"StatisticsFromTheCorner", true, [](frmClassEdit& e) { return e.Command3; },
                   [] { return static_cast<QWidget*>(Forms::loaded<frmQuestionStats>()); }},
        ReportCase{"PlotFromTheCorner", true, [](frmClassEdit& e) { return e.Command6; },
                   [] { return static_cast<QWidget*>(Forms::loaded<frmQuestionPlot>()); }},
        ReportCase{"TimeSummaryFromTheCorner", true, [](frmClassEdit& e) { return e.Command2; },
                   [] { return static_cast<QWidget*>(Forms::loaded<frmTimeSummary>()); }},
        ReportCase{"QuestionEditorFromTheCorner", true, [](frmClassEdit& e) { return e.Command1; },
                   [] { return static_cast<QWidget*>(Forms::loaded<frmQA>()); }}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

TEST_F(ProgramWindows, ThePlotOpensOverTheStatistics)
{
    frmClassEdit& e = openEditor();
    QTest::mouseClick(e.Command3, Qt::LeftButton);
    frmQuestionStats* stats = Forms::loaded<frmQuestionStats>();
    ASSERT_NE(stats, nullptr);
    activate(stats);
    QTest::mouseClick(stats->Command6, Qt::LeftButton);
    frmQuestionPlot* plot = Forms::loaded<frmQuestionPlot>();
    ASSERT_NE(plot, nullptr);
    expectOver(plot, stats);
}

TEST_F(ProgramWindows, LessonWindowsOpenOverTheWindowThatOpenedThem)
{
    frmSplash& m = menu();
    expectOver(&m, &m);
    press(m.cmdStart);
    frmInput1* input = Forms::loaded<frmInput1>();
    ASSERT_NE(input, nullptr);
    expectOver(input, &m);
    startLesson();
    expectOver(gClassAct, input);

    describe(QStringLiteral("Questions"));
    bool adjusted = false;
    prompts.modal(QStringLiteral("frmAdjust"), [&](QObject* window) {
        auto* dialog = qobject_cast<frmAdjust*>(window);
        ASSERT_NE(dialog, nullptr);
        expectOver(dialog, gClassAct);
        adjusted = true;
        dialog->Hide();
    });
    press(screen().Command1);
    EXPECT_TRUE(adjusted);

    activate(gClassAct);
    frmEnterQA& live = chooseQuestions();
    expectOver(&live, gClassAct);
}

// The title bars as the windows' descriptions give them: the live question form and the
// question editor have no control box, the stopwatch, the statistics and the dialogs a
// close box and no minimise or maximise button.
TEST_F(ProgramWindows, TheLessonsTitleBarsOfferWhatTheWindowsHave)
{
    TitleBarsMet met;
    const auto note = [&](const char* name, const QWidget* window) { met.note(name, window); };
    startLesson();
    describe(QStringLiteral("Questions"));
    note("class activity screen", gClassAct);
    prompts.modal(QStringLiteral("frmAdjust"), [&](QObject* window) {
        note("time adjustment", qobject_cast<QWidget*>(window));
        QMetaObject::invokeMethod(window, "hide");
    });
    press(screen().Command1);
    activate(gClassAct);
    note("live question form", &chooseQuestions());

    met.expect({
        {"class activity screen", kFullTitleBar},
        {"time adjustment", kCloseBoxOnly},
        {"live question form", kNoControlBox},
    });
}

TEST_F(ProgramWindows, TheEditorsTitleBarsOfferWhatTheWindowsHave)
{
    TitleBarsMet met;
    const auto note = [&](const char* name, const QWidget* window) { met.note(name, window); };
    frmClassEdit& e = openEditor();
    note("episode editor", &e);
    QTest::mouseClick(e.Command5, Qt::LeftButton);
    note("stopwatch", Forms::loaded<dlgTimer>());
    activate(&e);
    QTest::mouseClick(e.Command3, Qt::LeftButton);
    frmQuestionStats* stats = Forms::loaded<frmQuestionStats>();
    ASSERT_NE(stats, nullptr);
    note("statistics", stats);
    activate(stats);
    QTest::mouseClick(stats->Command6, Qt::LeftButton);
    note("question plot", Forms::loaded<frmQuestionPlot>());
    QTest::mouseClick(Forms::loaded<frmQuestionPlot>()->Command2, Qt::LeftButton);
    activate(stats);
    QTest::mouseClick(stats->Command2, Qt::LeftButton);
    note("question editor", Forms::loaded<frmQA>());

    met.expect({
        {"episode editor", kFullTitleBar},
        {"stopwatch", kCloseBoxOnly},
        {"statistics", kCloseBoxOnly},
        {"question plot", kFullTitleBar},
        {"question editor", kNoControlBox},
    });
}

TEST_F(ProgramWindows, AButtonTheWindowHasNotIsUndoneAtOnce)
{
    startLesson();
    describe(QStringLiteral("Questions"));
    frmEnterQA& live = chooseQuestions();
    windowManagerSets(&live, Qt::WindowMinimized);
    EXPECT_FALSE(live.isMinimized()) << "the only window of a running lesson went away";
    EXPECT_TRUE(live.isVisible());
    windowManagerSets(&live, Qt::WindowMaximized);
    EXPECT_FALSE(live.isMaximized());

    frmClassEdit& e = openEditor();
    QTest::mouseClick(e.Command5, Qt::LeftButton);
    dlgTimer* stopwatch = Forms::loaded<dlgTimer>();
    ASSERT_NE(stopwatch, nullptr);
    windowManagerSets(stopwatch, Qt::WindowMinimized);
    EXPECT_FALSE(stopwatch->isMinimized());

    // A window with the button does what the button says.
    windowManagerSets(&e, Qt::WindowMinimized);
    EXPECT_TRUE(e.isMinimized());
}

// A window manager that minimises a dialog's whole family (openbox does, from the dialog's
// minimise button or from the window under it) would leave the running lesson out of sight,
// its question waiting unseen: the question and the screen under it come back at once.
TEST_F(ProgramWindows, AQuestionOfTheLessonAndTheScreenUnderItStayInSight)
{
    RealDialogs real{prompts};
    SetPromptHandler(&real);
    startLesson();
    describe(QStringLiteral("Warm up"));
    choose(1);
    tick(30);
    const int segment = gSegNo;
    bool asked = false;
    real.inMessageBox([&](QMessageBox& box) {
        asked = true;
        EXPECT_EQ(box.text(), QStringLiteral("Start New Segment?"));
        windowManagerSets(gClassAct, Qt::WindowMinimized);
        windowManagerSets(&box, Qt::WindowMinimized);
        EXPECT_FALSE(box.isMinimized());
        EXPECT_TRUE(box.isVisible());
        EXPECT_FALSE(gClassAct->isMinimized()) << "the lesson went out of sight under its question";
        EXPECT_TRUE(gClassAct->isVisible());
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    PressAccessKey(screen().cmdStartNewSg);
    SetPromptHandler(&prompts);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(gClassAct->isMinimized());
    EXPECT_EQ(gSegNo, segment) << "Escape answers No: no new segment";
}

// The program's own dialogs are shown modally by the running program, with no owner window
// that a window manager could tell: minimising the screen under one (or the screen under a
// question asked between two windows) must not leave the lesson out of sight.
class RealModals final : public PromptHandler {
public:
    explicit RealModals(PromptHandler& script)
        : m_script(script)
    {
    }
    MsgAnswer messageBox(const MessageBoxRequest& request) override { return m_script.messageBox(request); }
    QString inputBox(const InputBoxRequest& request) override { return m_script.inputBox(request); }
    FileDialogResult openFileDialog(const FileDialogRequest& request) override
    {
        return m_script.openFileDialog(request);
    }
    void showModal(QObject* window) override { m_qt.showModal(window); }
    void endProgram() override { m_script.endProgram(); }

private:
    PromptHandler& m_script;
    QtPromptHandler m_qt;
};

TEST_F(ProgramWindows, TheLessonStaysInSightUnderItsOwnDialogsAndBetweenTwoQuestions)
{
    startLesson();
    describe(QStringLiteral("Warm up"));
    choose(1);
    tick(30);

    // "&Clock": the time adjustment dialog waits, modal, with no owner.
    RealModals modals{prompts};
    SetPromptHandler(&modals);
    bool waited = false;
    QTimer::singleShot(0, qApp, [&] {
        auto* dialog = Forms::loaded<frmAdjust>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(QApplication::activeModalWidget(), dialog);
        windowManagerSets(gClassAct, Qt::WindowMinimized);
        EXPECT_FALSE(gClassAct->isMinimized()) << "the lesson went out of sight under its dialog";
        EXPECT_TRUE(dialog->isVisible());
        waited = true;
        dialog->Hide();
    });
    press(screen().Command1);
    SetPromptHandler(&prompts);
    EXPECT_TRUE(waited);
    EXPECT_FALSE(gClassAct->isMinimized());

    // A question asked while no window is active (the dialog before it just answered and
    // gone) stands on the form the observer is back in, and keeps it in sight.
    RealDialogs real{prompts};
    SetPromptHandler(&real);
    activate(gClassAct);
    auto& offtask = Forms::get<frmOfftask>();
    offtask.Show();
    activate(&offtask);
    offtask.Hide();
    QApplication::setActiveWindow(nullptr);
    bool asked = false;
    real.inMessageBox([&](QMessageBox& box) {
        asked = true;
        EXPECT_EQ(box.parentWidget(), gClassAct);
        windowManagerSets(gClassAct, Qt::WindowMinimized);
        EXPECT_FALSE(gClassAct->isMinimized());
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    MsgBox(QStringLiteral("Have you finished Matrices?"), MsgButtons::YesNo, MsgAnswer::Yes, EscapeGives{MsgAnswer::No});
    SetPromptHandler(&prompts);
    EXPECT_TRUE(asked);
}

} // namespace
} // namespace kavro::test

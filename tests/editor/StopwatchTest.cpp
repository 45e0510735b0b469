#include "EditorFixture.h"

#include "editor/dlgTimer.h"
#include "platform/Form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <algorithm>

using namespace kavro;
using kavro::test::ActivateWindow;
using kavro::test::ClippedCaptions;
using kavro::test::EditorFixture;
using kavro::test::PressAccessKey;

class Stopwatch : public EditorFixture {
protected:
    dlgTimer& openStopwatch()
    {
        frmClassEdit& e = open("two-episodes.eps");
        press(e.Command5);
        dlgTimer* watch = Forms::loaded<dlgTimer>();
        EXPECT_NE(watch, nullptr);
        EXPECT_TRUE(e.isVisible()) << "the editor stays beside it";
        ActivateWindow(watch);
        return *watch;
    }
    // A key typed into the stopwatch: it goes to the control that has the focus.
    static void type(dlgTimer& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == &w ? focus : &w, key, modifiers);
    }
};

TEST_F(Stopwatch, StartsOnTheFirstPressAndCountsLapsAndTheTotal)
{
    dlgTimer& w = openStopwatch();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Timer"));
    EXPECT_EQ(ClippedCaptions(&w), QStringList());
    EXPECT_EQ(w.Label2->text(), QStringLiteral("Time elapsed: "));
    EXPECT_FALSE(w.running());

    w.Command1->setFocus();
    QTest::keyClick(w.Command1, Qt::Key_Space);
    EXPECT_TRUE(w.running());
    EXPECT_TRUE(w.Timer1->isEnabled());
    EXPECT_EQ(w.Label4->text(), QStringLiteral("PREVIOUS TIME SEGMENT = "));

    advance(12.4);
    w.Timer1_Timer();
    EXPECT_EQ(w.Label2->text(), QStringLiteral("Time elapsed: 12 sec."));
    EXPECT_EQ(w.Label3->text(), QStringLiteral("Total time: 12 sec."));

    // Space on the focused button counts once: a second count would give a lap of 0.
    QTest::keyClick(w.Command1, Qt::Key_Space);
    EXPECT_EQ(w.Label4->text(), QStringLiteral("PREVIOUS TIME SEGMENT = 12 sec."));

    advance(0.4);
    type(w, Qt::Key_A);
    EXPECT_EQ(w.Label4->text(), QStringLiteral("PREVIOUS TIME SEGMENT = 0 sec."));
    advance(5);
    w.Timer1_Timer();
    EXPECT_EQ(w.Label2->text(), QStringLiteral("Time elapsed: 5 sec."));
    EXPECT_EQ(w.Label3->text(), QStringLiteral("Total time: 18 sec."));

    // Enter counts as a key as well; a press of the button too.
    advance(3);
    type(w, Qt::Key_Return);
    EXPECT_EQ(w.Label4->text(), QStringLiteral("PREVIOUS TIME SEGMENT = 8 sec."));
    advance(2);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(w.Label4->text(), QStringLiteral("PREVIOUS TIME SEGMENT = 2 sec."));
}

TEST_F(Stopwatch, ALapAcrossMidnight)
{
    clock.set(QDateTime(QDate(2026, 3, 2), QTime(23, 59, 50)));
    dlgTimer& w = openStopwatch();
    type(w, Qt::Key_X);
    clock.set(QDateTime(QDate(2026, 3, 3), QTime(0, 0, 5)));
    w.Timer1_Timer();
    EXPECT_EQ(w.Label2->text(), QStringLiteral("Time elapsed: 15 sec."));
    EXPECT_EQ(w.Label3->text(), QStringLiteral("Total time: 15 sec."));
    type(w, Qt::Key_X);
    EXPECT_EQ(w.Label4->text(), QStringLiteral("PREVIOUS TIME SEGMENT = 15 sec."));
}

TEST_F(Stopwatch, CtrlCOrCancelCloseItAndCtrlShiftCCounts)
{
    dlgTimer& w = openStopwatch();
    type(w, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(w.running());
    EXPECT_EQ(Forms::loaded<dlgTimer>(), &w);

    // A second "&Timer" brings the same running stopwatch forward.
    press(editor().Command5);
    EXPECT_EQ(Forms::loaded<dlgTimer>(), &w);
    EXPECT_TRUE(w.running());

    ActivateWindow(&w);
    type(w, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Forms::loaded<dlgTimer>(), nullptr);

    press(editor().Command5);
    dlgTimer& fresh = *Forms::loaded<dlgTimer>();
    EXPECT_FALSE(fresh.running()) << "closing discarded the old one";
    ActivateWindow(&fresh);
    PressAccessKey(fresh.CancelButton);
    EXPECT_EQ(Forms::loaded<dlgTimer>(), nullptr);
}


TEST_F(Stopwatch, AModifierKeyIsAPressOfItsOwnAndAltCCloses)
{
    dlgTimer& w = openStopwatch();
    type(w, Qt::Key_X);
    advance(7);
    // Shift, then the key: two laps, the second of no time.
    type(w, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(w.Label4->text(), QStringLiteral("PREVIOUS TIME SEGMENT = 0 sec."));
    advance(3);
    type(w, Qt::Key_Shift);
    EXPECT_EQ(w.Label4->text(), QStringLiteral("PREVIOUS TIME SEGMENT = 3 sec."));
    EXPECT_EQ(Forms::loaded<dlgTimer>(), &w);

    type(w, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(Forms::loaded<dlgTimer>(), nullptr);
}

namespace {

// Where the stopwatch goes across, beside the editor.
enum class Across {
    RightOfTheEditor,
    LeftOfTheEditor,
    AtTheScreensRightEdge, // no room on either side, more on the right
    AtTheScreensLeftEdge,  // no room on either side, more on the left
};

struct PlaceCase {
    const char* name;
    // Where the observer moved the editor, made as small as it goes (still most of the
    // screen's width): the top left corner of its frame, in fractions of the screen's area.
    double left, top;
    Across across;
};

void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class StopwatchPlace : public Stopwatch, public ::testing::WithParamInterface<PlaceCase> {};

} // namespace

// The stopwatch and the editor are used side by side: it opens beside the editor, level
// with its top as far as the screen allows, wholly on the screen, and the editor stays where
// the observer put it.
TEST_P(StopwatchPlace, OpensBesideTheEditorWhollyOnTheScreen)
{
    const PlaceCase& c = GetParam();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    frmClassEdit& e = open("two-episodes.eps");
    e.resize(e.minimumSizeHint());
    e.move(area.left() + int(c.left * area.width()), area.top() + int(c.top * area.height()));
    const QRect editor = e.frameGeometry();

    press(e.Command5);
    dlgTimer* watch = Forms::loaded<dlgTimer>();
    ASSERT_NE(watch, nullptr);
    const QRect shown = watch->frameGeometry();
    EXPECT_EQ(e.frameGeometry(), editor) << "the editor was moved";
    EXPECT_TRUE(area.contains(shown)) << "not wholly on the screen";

    int left = 0;
    switch (c.across) {
    case Across::RightOfTheEditor:
        left = editor.right() + 1;
        break;
    case Across::LeftOfTheEditor:
        left = editor.left() - shown.width();
        break;
    case Across::AtTheScreensRightEdge:
        left = area.right() + 1 - shown.width();
        break;
    case Across::AtTheScreensLeftEdge:
        left = area.left();
        break;
    }
    EXPECT_EQ(shown.left(), left);
    EXPECT_EQ(shown.top(), std::clamp(editor.top(), area.top(), area.bottom() + 1 - shown.height()));
    if (c.across == Across::RightOfTheEditor || c.across == Across::LeftOfTheEditor) {
        EXPECT_FALSE(shown.intersects(editor)) << "it covers the editor";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, StopwatchPlace,
    ::testing::Values(PlaceCase{"RoomOnTheRight", -0.4, 0.1, Across::RightOfTheEditor},
                      PlaceCase{"RoomOnlyOnTheLeft", 0.5, 0.1, Across::LeftOfTheEditor},
                      PlaceCase{"PartlyOffTheLowerRightCorner", 0.8, 0.85, Across::LeftOfTheEditor},
                      PlaceCase{"PartlyAboveTheScreen", -0.4, -0.05, Across::RightOfTheEditor},
                      PlaceCase{"NoRoomMoreOnTheRight", 0.05, 0.2, Across::AtTheScreensRightEdge},
                      PlaceCase{"NoRoomMoreOnTheLeft", 0.2, 0.2, Across::AtTheScreensLeftEdge}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

/*
 * Checks the dialog that corrects the running segment's elapsed time with a slider. The state
 * under test is the pair gSegStartTimer and gEpStartTimer: moving the thumb left by n seconds
 * makes both starts n seconds later, so segment and episode shrink alike. running() sets that
 * pair, open() shows the dialog under a script, and segmentClock() and episodeClock() read the
 * elapsed time back. What was confirmed is also compared with the bytes of the log.
 */
#include "LessonDialogTest.h"

#include "lesson/frmAdjust.h"
#include "platform/Clock.h"

#include <QDateTime>

#include <functional>

namespace kavro::test {
namespace {

class AdjustTest : public LessonDialogTest {
protected:
    // A running segment of `segment` seconds in an episode of `episode` seconds.
    void running(float segment, float episode)
    {
        gSegStartTimer = Timer() - segment;
        gEpStartTimer = Timer() - episode;
        // Start times are seconds of the day. A start before midnight comes out negative and is
        // moved to the day before: at 9:00, 40000 seconds give 32400 - 40000 = -7600, which
        // becomes 78800.
        if (gSegStartTimer < 0)
            gSegStartTimer += 86400;
        if (gEpStartTimer < 0)
            gEpStartTimer += 86400;
    }

    void open(const std::function<void(frmAdjust&)>& drive)
    {
        prompts.modal(QStringLiteral("frmAdjust"), [drive](QObject* w) {
            auto* dialog = static_cast<frmAdjust*>(w);
            activate(dialog);
            drive(*dialog);
        });
        Forms::get<frmAdjust>().ShowModal();
        // However it was closed, the dialog must be unloaded, so the next open() builds one from
        // the current start times.
        EXPECT_EQ(Forms::loaded<frmAdjust>(), nullptr);
    }

    // After midnight the plain difference is negative and needs the wrap: 30 - 86370 = -86340
    // stands for 60 seconds.
    static qint32 segmentClock() { return WrapSeconds(Timer() - gSegStartTimer); }
    static qint32 episodeClock() { return WrapSeconds(Timer() - gEpStartTimer); }
};

TEST_F(AdjustTest, MovingTheThumbLeftShortensTheSegmentAndTheEpisode)
{
    gEpNo = 2;
    gSegNo = 3;
    running(100, 250);
    const float segStart = gSegStartTimer;
    const float epStart = gEpStartTimer;
    open([](frmAdjust& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Adjust Segment Time"));
        EXPECT_EQ(f.Slider1->minimum(), 0);
        EXPECT_EQ(f.Slider1->maximum(), 200);
        EXPECT_EQ(f.Slider1->tickInterval(), 10);
        EXPECT_EQ(f.Slider1->tickPosition(), QSlider::TicksBelow);
        EXPECT_EQ(f.Slider1->value(), 100);
        EXPECT_EQ(f.Text1->text(), QStringLiteral("100"));
        EXPECT_TRUE(f.Text1->isReadOnly());
        EXPECT_EQ(f.Label1->text(), QStringLiteral("0"));
        EXPECT_EQ(f.Label2->text(), QStringLiteral("200"));
        EXPECT_EQ(f.Label3->text(), QStringLiteral("Number of seconds since segment started:"));
        EXPECT_EQ(focused(), f.cmdOK);

        f.Slider1->setFocus();
        // Six steps of the tick interval of 10 take the thumb from 100 to 40.
        for (int i = 0; i < 6; ++i)
            key(Qt::Key_PageDown); // a tick at a time
        EXPECT_EQ(f.Slider1->value(), 40);
        EXPECT_EQ(f.Text1->text(), QStringLiteral("40"));
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    });
    // 60 seconds less elapsed means a start 60 seconds later, for the episode too: 250 - 60 = 190.
    EXPECT_EQ(gSegStartTimer, segStart + 60);
    EXPECT_EQ(gEpStartTimer, epStart + 60);
    EXPECT_EQ(segmentClock(), 40);
    EXPECT_EQ(episodeClock(), 190);
    EXPECT_EQ(logBytes(), ReadBytes(DataFile(QStringLiteral("lesson/adjust-shorter.bak"))));
}

TEST_F(AdjustTest, TheRangeIsTwiceTheSegmentWithinSixteenBits)
{
    struct Case {
        float seconds;
        int maximum;
        int tick;
        int value;
    };
    // The ticks follow a twentieth of the maximum: 50 / 20 = 2.5 gives 2, and 70 / 20 = 3.5 gives
    // 4. At 40000 seconds the thumb cannot reach the present and stands at 32767.
    const Case cases[] = {
        {100, 200, 10, 100},       {0, 0, 0, 0},
        {0.4f, 0, 0, 0},           {25, 50, 2, 25}, // ticks round halves to even
        {35, 70, 4, 35},           {16383, 32766, 1638, 16383},
        {16384, 32767, 1638, 16384}, // too long for twice: the whole range, the thumb at the present
        {20000, 32767, 1638, 20000}, {40000, 32767, 1638, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The episode is 30 seconds longer, so a slider built from the wrong start time would
        // fail.
        running(c.seconds, c.seconds + 30);
        open([&](frmAdjust& f) {
            EXPECT_EQ(f.Slider1->maximum(), c.maximum);
            EXPECT_EQ(f.Label2->text(), QString::number(c.maximum));
            EXPECT_EQ(f.Slider1->tickInterval(), c.tick);
            EXPECT_EQ(f.Slider1->value(), c.value);
            EXPECT_EQ(f.Text1->text(), QString::number(c.value));
            f.cmdCancel->click();
        });
    }
}

TEST_F(AdjustTest, ASegmentJustBegunMovesOnlyByTheFractionElapsed)
{
    running(0, 0);
    const float segStart = gSegStartTimer;
    open([this](frmAdjust& f) {
        EXPECT_EQ(f.Slider1->maximum(), 0);
        // The slider has no room, 0 to 0, yet OK moves both starts on by the 0.4 seconds elapsed.
        // The check allows 0.01 because a float of this size cannot hold the fraction exactly.
        advance(0.4);
        key(Qt::Key_Return); // "&OK" has the focus
    });
    EXPECT_NEAR(gSegStartTimer - segStart, 0.4, 0.01);
    EXPECT_EQ(gEpStartTimer, gSegStartTimer);
    EXPECT_TRUE(logBytes().startsWith("ADJUST TIME OF EP. 1 SG. 1 : "));
}

// The shift is how far the thumb moved from where it started, also when the slider cannot
// reach the segment's start: a thumb left alone changes nothing.
TEST_F(AdjustTest, ALongSegmentMovesByWhatTheThumbMoved)
{
    // `shift` is how much later the segment starts; `logged` is the change in its length, hence
    // the opposite sign.
    struct Case {
        float seconds;
        int thumbTo; // -1: left alone
        float shift;
        const char* logged;
    };
    // At 40000 seconds the thumb starts at 32767, so moving it to 32000 shifts by 767 and not by
    // 8000.
    const Case cases[] = {
        {20000, 19000, 1000, "-1000"}, {20000, -1, 0, "0"},   {40000, -1, 0, "0"},
        {40000, 32000, 767, "-767"},   {40000, 0, 32767, "-32767"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        SCOPED_TRACE(c.thumbTo);
        running(c.seconds, c.seconds);
        const float segStart = gSegStartTimer;
        // The cases share one log, so the comparison takes just the bytes added after this point.
        const qint64 logged = logBytes().size();
        open([&](frmAdjust& f) {
            if (c.thumbTo >= 0)
                f.Slider1->setValue(c.thumbTo);
            f.cmdOK->click();
        });
        EXPECT_EQ(gSegStartTimer, segStart + c.shift);
        EXPECT_EQ(segmentClock(), qint32(c.seconds - c.shift));
        EXPECT_EQ(logBytes().mid(logged), QByteArray("ADJUST TIME OF EP. 1 SG. 1 : ") + c.logged + "\r\n");
    }
}

TEST_F(AdjustTest, CancelAndTheCloseBoxChangeNothing)
{
    running(100, 250);
    const float segStart = gSegStartTimer;
    const float epStart = gEpStartTimer;
    open([](frmAdjust& f) {
        f.Slider1->setValue(10);
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    });
    open([](frmAdjust& f) {
        f.Slider1->setValue(150);
        f.close();
    });
    EXPECT_EQ(gSegStartTimer, segStart);
    EXPECT_EQ(gEpStartTimer, epStart);
    EXPECT_TRUE(logBytes().isEmpty());
}

TEST_F(AdjustTest, ASegmentAcrossMidnight)
{
    clock.set(QDateTime(QDate(2026, 3, 3), QTime(0, 0, 30)));
    gSegStartTimer = 86370; // 23:59:30
    gEpStartTimer = 86000;
    open([](frmAdjust& f) {
        EXPECT_EQ(f.Slider1->maximum(), 120);
        EXPECT_EQ(f.Slider1->value(), 60);
        f.Slider1->setValue(20);
        f.cmdOK->click();
    });
    // 86370 + 40 lies beyond the 86400 seconds of a day and is kept that way; the clock still
    // wraps to 20, as 30 - 86410 + 86400.
    EXPECT_EQ(gSegStartTimer, 86410.0f);
    EXPECT_EQ(gEpStartTimer, 86040.0f);
    EXPECT_EQ(segmentClock(), 20);
    EXPECT_EQ(episodeClock(), 390);
    EXPECT_EQ(logBytes(), ReadBytes(DataFile(QStringLiteral("lesson/adjust-midnight.bak"))));

    advance(100); // the clocks run on from the new start
    EXPECT_EQ(segmentClock(), 120);
}

} // namespace
} // namespace kavro::test

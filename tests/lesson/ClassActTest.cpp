/*
 * Plays whole lessons on the class activity screen with a clock set by the test and scripted
 * prompts, then checks the log, the recorded episodes and segments, and the off-task estimates. A
 * lesson goes through startLesson(), a description, whose first key offers the activities, and
 * then a chosen activity; the helpers of ClassActivity end a segment or an episode. A prompt is
 * queued before the press that raises it. Screen and tests share globals such as gEpNo, gSegNo,
 * gActNo, gOfftaskDue and colEpisodes, which the tests read directly and in places change.
 */
#include "LessonFixture.h"

#include "files/AuditLog.h"
#include "lesson/frmAboutInputBox.h"
#include "platform/Form.h"
#include "platform/NumberFormat.h"
#include "record/SharedState.h"

#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QTest>

using kavro::test::ClippedCaptions;
using namespace kavro;
using kavro::test::LessonFixture;
using kavro::test::PressAccessKey;
using kavro::test::ReadBytes;

// The helpers call Timer3_Timer() themselves before they press a button, because that handler
// decides which buttons are shown and enabled and what cmdBailout says. Without the call the press
// would meet the state from before the last change.
class ClassActivity : public LessonFixture {
protected:
    // The estimate at the end of the segment: nullptr when none is asked, "skip", or the
    // number of students off task.
    void scriptEstimate(const char* estimate)
    {
        if (!estimate)
            return;
        if (QByteArray(estimate) == "skip")
            expectSkippedEstimate();
        else
            expectEstimate(QString::fromLatin1(estimate));
    }
    // The question comes first and the estimate second, in the order the screen asks them. Whether
    // an estimate is asked depends on the activity that ends: here 1, 2, 3, 6 and 7 end without
    // one, while 4, 8, 14, 15 and 17 ask.
    void newSegment(const char* estimate = nullptr)
    {
        screen().Timer3_Timer();
        prompts.message(QStringLiteral("Start New Segment?"), MsgAnswer::Yes, MsgButtons::YesNo, MsgAnswer::Yes);
        scriptEstimate(estimate);
        PressAccessKey(screen().cmdStartNewSg);
    }
    void newEpisode(const char* estimate = nullptr)
    {
        screen().Timer3_Timer();
        prompts.message(QStringLiteral("Start New Episode?"), MsgAnswer::Yes, MsgButtons::YesNo, MsgAnswer::Yes);
        scriptEstimate(estimate);
        PressAccessKey(screen().cmdStartNewEp);
    }
    void bailout(const QString& caption)
    {
        screen().Timer3_Timer();
        // One button does two opposite things, told apart by its caption. If the caption is wrong
        // the assertion leaves this helper before the press, but the calling test runs on.
        ASSERT_EQ(screen().cmdBailout->text(), caption);
        PressAccessKey(screen().cmdBailout);
    }
    // Episode 1 from 9:00, episode 2 "Two" from 9:01 with segments from 9:01 (activity 1),
    // 9:02 (2) and 9:03 plus `seconds` (3, running); the clock stands at 9:04.
    void secondEpisodeInItsThirdSegment(int seconds)
    {
        // Activities 1, 2 and 3 ask for no estimate at the end, so the helpers are called without
        // one.
        startLesson();
        describe(QStringLiteral("One"));
        choose(1);
        at(9, 1);
        newEpisode();
        describe(QStringLiteral("Two"));
        choose(1);
        at(9, 2);
        newSegment();
        choose(2);
        at(9, 3, seconds);
        newSegment();
        choose(3);
        at(9, 4);
    }
    // The lines written after the three head lines of the log.
    QStringList logBody() const { return bakLines().mid(3); }
    // A float, like the start times it is compared with.
    float timeOfDay(int h, int m, int s) const { return float(QTime(h, m, s).msecsSinceStartOfDay() / 1000.0); }

    static QString banner(int e)
    {
        return QStringLiteral("***************************** Episode %1 ******************************").arg(e);
    }
};

// The clock runs from 9:00:00: segment 1 ends at 9:02:00, segment 2 and the episode at 9:05:00,
// the first segment of episode 2 at 9:06:30, and the checks are made at 9:08:00.
TEST_F(ClassActivity, ALessonOfTwoEpisodesWithSeveralSegments)
{
    startLesson();
    tick(5);
    describe(QStringLiteral("Warm up"));
    EXPECT_EQ(ClippedCaptions(&screen()), QStringList()) << "with the whole activity panel";
    tick(5);
    // Chosen at 9:00:10, which is the time the log gives as the start, but the duration counts
    // from 9:00:00 and so comes to 120.
    choose(1);
    tick(110);
    newSegment();
    tick(30);
    choose(6);
    EXPECT_TRUE(screen().Command9->isVisible());
    tick(150);
    newEpisode();
    EXPECT_EQ(QApplication::focusWidget(), screen().txtEpisodeName);
    EXPECT_FALSE((*screen().Option0)[0]->isVisible()); // hidden again until the first key
    describe(QStringLiteral("Reading"));
    choose(8);
    tick(90);
    // 90 seconds into the segment, the first estimate is due at 120, so 30 seconds remain. Ending
    // the segment drops this countdown.
    EXPECT_EQ(gOfftaskWait, 30);
    newSegment("5");
    EXPECT_EQ(gOfftaskWait, 0);
    choose(1);
    tick(90);

    // The order is part of the check: the estimate is logged before the line of the segment it
    // belongs to, and the episode's closing line follows its last segment. 5 of 25 students give
    // 0.2.
    const QStringList expected = {
        QStringLiteral("REVISED EP.Description: Warm up 09:00:10"), // the box was left for the activity
        QString(),
        banner(1),
        QStringLiteral("Ep. 1 Sg. 1 started at 09:00:10"),
        QStringLiteral("Ep. 1 Sg. 1 Procedures && directions 120"),
        QStringLiteral("Ep. 1 Sg. 2 Discussion 180"),
        QStringLiteral("Episode 1 : Warm up, 300, 09:05:00"),
        QStringLiteral("REVISED EP.Description: Reading 09:05:00"),
        QString(),
        banner(2),
        QStringLiteral("Ep. 2 Sg. 1 started at 09:05:00"),
        QString(),
        QStringLiteral("OFFTASK: 0.2 [ 5 / 25 ] Act # 8 Reading aloud 09:06:30"),
        QString(),
        QStringLiteral("Ep. 2 Sg. 1 Reading aloud 90"),
    };
    EXPECT_EQ(logBody(), expected);

    ASSERT_EQ(colEpisodes->count(), 2);
    const EpisodeRef first = colEpisodes->item(1);
    EXPECT_EQ(first->Descript(), QStringLiteral("Warm up"));
    ASSERT_EQ(first->segments()->count(), 2);
    EXPECT_EQ(first->segments()->item(1)->activityNum(), 1);
    EXPECT_EQ(first->segments()->item(1)->duration(), 120.0f);
    EXPECT_EQ(first->segments()->item(2)->activityNum(), 6);
    EXPECT_EQ(first->segments()->item(2)->duration(), 180.0f);
    // A segment joins the list when it ends, so the running second one is missing here although
    // gSegNo is already 2.
    EXPECT_EQ(colEpisodes->item(2)->segments()->count(), 1);
    EXPECT_EQ(gEpNo, 2);
    EXPECT_EQ(gSegNo, 2);
    EXPECT_EQ(screen().lblEpisode->text(), QStringLiteral("Episode 2 Time: "));
    EXPECT_EQ(screen().lblSegment->text(), QStringLiteral("Segment 2 Time: "));
    EXPECT_EQ(screen().lblEpiTime->text(), QStringLiteral("03 : 00"));
    EXPECT_EQ(screen().lblSegTime->text(), QStringLiteral("01 : 30"));
    // The number of the estimate list is not the screen's offtaskIndex: activity 17, for one, has
    // index 8 and keeps its estimates in list 7.
    ASSERT_EQ(gOfftaskEst[6]->count(), 1);
    EXPECT_FLOAT_EQ(gOfftaskEst[6]->item(1), 0.2f);
}

TEST_F(ClassActivity, NewSegmentAnsweredNoChangesNothing)
{
    startLesson();
    describe(QStringLiteral("x"));
    choose(1);
    screen().Timer3_Timer();
    const int lines = bakLines().size();
    prompts.message(QStringLiteral("Start New Segment?"), MsgAnswer::No);
    press(screen().cmdStartNewSg);
    EXPECT_EQ(gSegNo, 1);
    EXPECT_EQ(bakLines().size(), lines);
    // selected() counts from 0, so this is still activity 1.
    EXPECT_EQ(screen().Option0->selected(), 0);
}

TEST_F(ClassActivity, SegmentToEpisode)
{
    secondEpisodeInItsThirdSegment(30);
    const int before = bakLines().size();
    bailout(QStringLiteral("Sg. &to Ep."));
    // The lines carry the time of the press, 9:04:00, but the episode's length stops where the
    // running segment began: 9:01:00 to 9:03:30 is 150 seconds.
    EXPECT_EQ(bakLines().mid(before),
              (QStringList{QStringLiteral("***** CHANGE A NEW SEGMENT TO NEW EPISODE ***** 09:04:00"),
                           QStringLiteral("Episode 2 : Two, 150, 09:04:00")}));
    // The two finished segments stay in episode 2; the running third one becomes segment 1 of
    // episode 3.
    EXPECT_EQ(colEpisodes->item(2)->segments()->count(), 2);
    EXPECT_EQ(gEpNo, 3);
    EXPECT_EQ(gSegNo, 1);
    EXPECT_FLOAT_EQ(gEpStartTimer, timeOfDay(9, 3, 30)); // the episode counts from the running segment's start
    EXPECT_TRUE(screen().txtEpisodeName->text().isEmpty());
    EXPECT_EQ(screen().Option0->selected(), 2); // the running activity stays chosen
    EXPECT_EQ(gActNo, QStringLiteral("3"));
    // The press empties the caption, and the next Timer3_Timer() works out the new one. From the
    // first segment of a later episode the way leads back.
    EXPECT_TRUE(screen().cmdBailout->text().isEmpty());
    screen().Timer3_Timer();
    EXPECT_EQ(screen().cmdBailout->text(), QStringLiteral("Ep. &to Sg."));

    describe(QStringLiteral("Three"));
    at(9, 5);
    newSegment();
    // From 9:03:30 to 9:05:00, with the activity that was chosen before the change.
    EXPECT_EQ(bakLines().last(), QStringLiteral("Ep. 3 Sg. 1 Class interruption 90"));
    ASSERT_EQ(colEpisodes->item(3)->segments()->count(), 1);
    EXPECT_EQ(colEpisodes->item(3)->segments()->item(1)->activityNum(), 3);
    EXPECT_EQ(colEpisodes->item(3)->segments()->item(1)->duration(), 90.0f);
}

TEST_F(ClassActivity, EpisodeBackToSegment)
{
    // Starting another episode at 9:04 ends the third segment, so episode 2 holds three finished
    // segments and the one that goes on must be number 4.
    secondEpisodeInItsThirdSegment(0);
    newEpisode();
    // A question asked in the episode that is dropped again.
    auto q = NewQuestion();
    q->setQuestion(QStringLiteral("Why?"));
    gCurQuestions->add(q);
    gCurOfftask->add(0.5f);
    at(9, 4, 10);
    bailout(QStringLiteral("Ep. &to Sg."));

    EXPECT_EQ(bakLines().last(), QStringLiteral("***** CHANGE A NEW EPISODE TO NEW SEGMENT ***** 09:04:10"));
    // The running episode is counted in colEpisodes, so episode 3 has to be taken out again.
    EXPECT_EQ(colEpisodes->count(), 2);
    EXPECT_EQ(gEpNo, 2);
    EXPECT_EQ(gSegNo, 4);
    EXPECT_FLOAT_EQ(gEpStartTimer, timeOfDay(9, 1, 0));
    EXPECT_FLOAT_EQ(gSegStartTimer, timeOfDay(9, 4, 0)); // the segment counts from the dropped episode's start
    EXPECT_EQ(screen().txtEpisodeName->text(), QStringLiteral("Two"));
    // Nothing was chosen in the dropped episode, so the activity of the segment before it comes
    // back.
    EXPECT_EQ(gActNo, QStringLiteral("3"));
    EXPECT_TRUE((*screen().Option0)[0]->isVisible());
    // Nothing recorded is lost: the question and its estimate moved to the episode that goes on.
    ASSERT_EQ(colEpisodes->item(2)->questions()->count(), 1);
    EXPECT_EQ(colEpisodes->item(2)->questions()->item(1)->question(), QStringLiteral("Why?"));
    // The question takes the number of the segment that goes on, not the 1 of the dropped
    // episode's first segment.
    EXPECT_EQ(colEpisodes->item(2)->questions()->item(1)->iSgQ(), 4);
    // Both must be the same list object, or questions asked from now on would miss episode 2.
    EXPECT_EQ(gCurQuestions.get(), colEpisodes->item(2)->questions().get());
    EXPECT_EQ(gCurOfftask->count(), 1);

    // No activity was chosen in the dropped episode: the next choice revises the last one.
    screen().Timer3_Timer();
    EXPECT_FALSE(screen().cmdStartNewSg->isVisible());
    prompts.message(QStringLiteral("Revise activity # ?"), MsgAnswer::OK, MsgButtons::OKCancel, MsgAnswer::OK);
    choose(4);
    EXPECT_EQ(bakLines().last(), QStringLiteral("REVISED ACTIVITY # for Ep. 2 Sg. 4 :  4 09:04:10"));
    at(9, 5);
    // The labels are brought up to date by hand before they are read: 9:01 to 9:05 for the
    // episode, 9:04 to 9:05 for the segment.
    screen().timerEpisode_Timer();
    EXPECT_EQ(screen().lblEpiTime->text(), QStringLiteral("04 : 00"));
    EXPECT_EQ(screen().lblSegTime->text(), QStringLiteral("01 : 00"));
}

// An activity chosen in the episode that "Ep. &to Sg." drops is the activity of the segment
// that goes on: its codes, its off-task schedule and estimates, its log line and its line in
// the episode file.
TEST_F(ClassActivity, EpisodeBackToSegmentKeepsTheActivityChosenInIt)
{
    startLesson();
    frmClassAct& s = screen();
    describe(QStringLiteral("One"));
    choose(5); // no live question form here: the screen stays
    at(9, 1);
    // Activity 5 chosen from the panel does ask for an estimate at the end; the
    // question-and-answer button is what suppresses it.
    newEpisode("skip");
    describe(QStringLiteral("Two"));
    choose(4);
    at(9, 1, 10);
    bailout(QStringLiteral("Ep. &to Sg."));
    EXPECT_EQ(gActNo, QStringLiteral("4"));
    EXPECT_EQ(s.Option0->selected(), 3);
    // The lecture's prompts every two minutes, not the five of question and answer.
    tick(110);
    // The segment counts from 9:01:00, the start of the dropped episode, so 110 seconds after
    // 9:01:10 is its second 120, when the lecture's first estimate falls due.
    EXPECT_EQ(gOfftaskDue, 1);
    expectEstimate(QStringLiteral("5"));
    press(s.cmdOfftaskActive);
    at(9, 4);
    newSegment("skip");
    choose(14);
    at(9, 5);
    newEpisode("skip");
    describe(QStringLiteral("Three"));
    choose(7);
    // The click goes near the left edge, where the round mark is, because the middle of a wide
    // radio button may lie outside the area that takes clicks.
    for (const char* code : {"Option3_0", "Option4_0", "Option5_1"}) // G, Q, S
        QTest::mouseClick(s.findChild<QRadioButton*>(QLatin1String(code)), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    at(9, 5, 20);
    bailout(QStringLiteral("Ep. &to Sg."));
    EXPECT_EQ(gActNo, QStringLiteral("7"));
    at(9, 6);
    newSegment();
    choose(1);

    const QStringList log = bakLines();
    EXPECT_TRUE(log.contains(QStringLiteral("OFFTASK: 0.2 [ 5 / 25 ] Act # 4 Lecture, film, video, music 09:03:00")));
    EXPECT_TRUE(log.contains(QStringLiteral("Ep. 1 Sg. 2 Lecture, film, video, music 180")));
    EXPECT_TRUE(log.contains(QStringLiteral("Ep. 1 Sg. 3 Supervised/Helping 60")));
    EXPECT_TRUE(log.contains(QStringLiteral("Ep. 1 Sg. 4 Student presentation 60")));
    // The estimate went to the list of the activity chosen in the dropped episode; the list of
    // activity 5, which was running before, got nothing.
    ASSERT_EQ(gOfftaskEst[1]->count(), 1);
    EXPECT_TRUE(gOfftaskEst[5]->isEmpty());

    prompts.message(QStringLiteral("Verify END OF CLASS"), MsgAnswer::Yes);
    prompts.message(QStringLiteral("Have you finished Matrices?"), MsgAnswer::Yes);
    prompts.end();
    s.Timer3_Timer();
    PressAccessKey(s.cmdQuit);
    const QByteArray eps = ReadBytes(dataPath(QStringLiteral("EPS/7/2/7-2-3.eps")));
    // The three codes after "7 , 60" are the clicked buttons: item 0, item 0 and item 1 of their
    // groups. They were set before the episode was dropped and must survive until the file is
    // written.
    EXPECT_TRUE(eps.contains("\r\n 4 , 180 \r\n\r\n 14 , 60 ,-1 ,-1 ,-1 , 0 \r\n 7 , 60 , 0 , 0 , 1 \r\n")) << eps.constData();
}

// The description box is left, and a revision in it logged, before a button acts, whether
// the button is clicked or pressed by its access key; a text that the code puts in the box
// is no revision.
class DescriptionAndButtons : public ClassActivity, public ::testing::WithParamInterface<bool> {
protected:
    // The parameter picks the way of pressing. The two ways can move the focus differently, and
    // leaving the box is what logs a revision.
    void pressButton(QPushButton* button)
    {
        screen().Timer3_Timer();
        if (GetParam())
            PressAccessKey(button);
        else
            mouseClick(button);
    }
    void typeAtEnd(const QString& text)
    {
        QLineEdit* box = screen().txtEpisodeName;
        focus(box);
        // Takes away a selection that came with the focus, so that the keys add to the text
        // instead of replacing it.
        box->end(false);
        QTest::keyClicks(box, text);
    }
};

TEST_P(DescriptionAndButtons, TheBoxIsLeftBeforeTheButtonActs)
{
    startLesson();
    describe(QStringLiteral("One"));
    choose(1);
    at(9, 1);
    prompts.message(QStringLiteral("Start New Segment?"), MsgAnswer::Yes);
    pressButton(screen().cmdStartNewSg);
    choose(2);
    at(9, 2);
    typeAtEnd(QStringLiteral(" more"));
    // The focus is still in the box and " more" is not logged yet. The revision line has to come
    // before the line of the change, and the closed episode has to carry the new text.
    pressButton(screen().cmdBailout); // "Sg. &to Ep."
    EXPECT_EQ(QApplication::focusWidget(), screen().txtEpisodeName);
    // Here the code fills the box with "One more"; the expected log has no revision line for that.
    pressButton(screen().cmdBailout); // "Ep. &to Sg.": the episode's description comes back
    EXPECT_EQ(screen().txtEpisodeName->text(), QStringLiteral("One more"));
    EXPECT_EQ(QApplication::focusWidget(), screen().txtEpisodeName);
    at(9, 3);
    typeAtEnd(QStringLiteral(" still"));
    pressButton(screen().cmdStartNewQASg);
    // Leaving the box would log a revision still pending, so the exact list below also proves that
    // none was left over.
    focus(screen().txtInitials); // nothing more to log

    const QStringList expected = {
        QStringLiteral("REVISED EP.Description: One 09:00:00"),
        QString(),
        banner(1),
        QStringLiteral("Ep. 1 Sg. 1 started at 09:00:00"),
        QStringLiteral("Ep. 1 Sg. 1 Procedures && directions 60"),
        QStringLiteral("REVISED EP.Description: One more 09:02:00"),
        QStringLiteral("***** CHANGE A NEW SEGMENT TO NEW EPISODE ***** 09:02:00"),
        QStringLiteral("Episode 1 : One more, 60, 09:02:00"),
        QStringLiteral("***** CHANGE A NEW EPISODE TO NEW SEGMENT ***** 09:02:00"),
        QStringLiteral("REVISED EP.Description: One more still 09:03:00"),
        QStringLiteral("Ep. 1 Sg. 2 Discipline 120"),
    };
    EXPECT_EQ(logBody(), expected);
}

INSTANTIATE_TEST_SUITE_P(Presses, DescriptionAndButtons, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // GoogleTest accepts only letters, digits and underscores in such a
                             // name.
                             return std::string(info.param ? "by_access_key" : "by_mouse");
                         });

TEST_F(ClassActivity, ARevisionCancelledLeavesEverythingAsItWas)
{
    startLesson();
    describe(QStringLiteral("Lecture"));
    choose(4);
    tick(180);
    // After 180 seconds the estimate of second 120 is waiting, and the countdown to the one at 240
    // has just begun with 60 seconds. A cancelled revision must leave both alone.
    ASSERT_EQ(gOfftaskDue, 1);
    const int lines = bakLines().size();
    // Every further choice in the segment asks again, and Cancel keeps the lecture alone chosen.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        prompts.message(QStringLiteral("Revise activity # ?"), MsgAnswer::Cancel, MsgButtons::OKCancel,
                        MsgAnswer::OK);
        choose(6);
        // Checked within the loop, so that a second choice which no longer asks is caught in its
        // own round.
        prompts.verifyDone();
        // Option i stands for activity i + 1, so the lecture, activity 4, is item 3.
        for (int i = 0; i < screen().Option0->count(); ++i)
            EXPECT_EQ(screen().Option0->value(i), i == 3) << "option " << i << ", attempt " << attempt;
        EXPECT_EQ(QApplication::focusWidget(), (*screen().Option0)[3]);
        EXPECT_EQ(bakLines().size(), lines);
        EXPECT_EQ(screen().offtaskIndex, 1);
        EXPECT_EQ(gActNo, QStringLiteral("4"));
        EXPECT_TRUE(screen().offtaskTimer->isEnabled());
        EXPECT_EQ(gOfftaskDue, 1);
        EXPECT_EQ(gOfftaskWait, 60);
    }
}

TEST_F(ClassActivity, ARevisionConfirmedSwitchesTheActivity)
{
    startLesson();
    describe(QStringLiteral("Lecture"));
    choose(4);
    tick(90); // a countdown runs
    ASSERT_FALSE(screen().lblOfftask->text().isEmpty());
    prompts.message(QStringLiteral("Revise activity # ?"), MsgAnswer::OK);
    choose(6);
    EXPECT_EQ(bakLines().last(), QStringLiteral("REVISED ACTIVITY # for Ep. 1 Sg. 1 :  6 09:01:30"));
    // Activity 6 has no estimates during the segment, so the timer, the waiting estimate, the
    // countdown and its label must all go, not just the chosen option.
    EXPECT_FALSE(screen().offtaskTimer->isEnabled());
    EXPECT_EQ(gOfftaskDue, 0);
    EXPECT_EQ(gOfftaskWait, 0);
    EXPECT_TRUE(screen().lblOfftask->text().isEmpty());
    EXPECT_TRUE(screen().Command9->isVisible());
    EXPECT_EQ(screen().offtaskIndex, 6);
    EXPECT_EQ(gPrevActNo, QStringLiteral("4"));
    EXPECT_EQ(gActNo, QStringLiteral("6"));
}

// One off-task schedule. The due times lie on a grid that starts with the segment, not with the
// choice: a lecture chosen at second 420 has its estimate at 600, not at 420 + 120 = 540. The
// countdown starts 60 seconds before the due time.
struct GridCase {
    const char* name;
    int firstActivity; // chosen at the start of the segment, 0 for none
    int activity;      // chosen (or revised to) at `choiceAt`
    int choiceAt;      // seconds into the segment
    int countdownAt;   // seconds into the segment
    int dueAt;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of GridCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const GridCase& c, std::ostream* os)
{
    *os << c.name;
}

class OfftaskGrid : public ClassActivity, public ::testing::WithParamInterface<GridCase> {};

// Looks just before and just after both moments. For a lecture from the start the clock stops at
// seconds 59, 61, 118 and 120.
TEST_P(OfftaskGrid, CountdownAndDueEstimateFollowTheSegmentsGrid)
{
    const GridCase& c = GetParam();
    startLesson();
    describe(QStringLiteral("x"));
    if (c.firstActivity)
        choose(c.firstActivity);
    tick(c.choiceAt);
    // A second choice in the same segment asks for confirmation; a first choice does not, so the
    // prompt is queued just for the revised case.
    if (c.firstActivity)
        prompts.message(QStringLiteral("Revise activity # ?"), MsgAnswer::OK);
    choose(c.activity);
    tick(c.countdownAt - c.choiceAt - 1);
    EXPECT_EQ(gOfftaskWait, 0) << "no countdown before second " << c.countdownAt;
    tick(2);
    // One second into the countdown 59 would remain; 58 leaves a second's play. The label check
    // below likewise accepts 50 to 59.
    EXPECT_GE(gOfftaskWait, 58);
    screen().timerEpisode_Timer();
    EXPECT_TRUE(screen().lblOfftask->text().startsWith(QStringLiteral("Offtask in     :            00 : 5")));
    tick(c.dueAt - c.countdownAt - 3);
    EXPECT_EQ(gOfftaskDue, 0);
    tick(2);
    EXPECT_EQ(gOfftaskDue, 1);
}

// Lecture and seatwork fall due at multiples of 120 seconds. Question and answer starts at 180 and
// goes on in steps of 300, so a choice at second 250 leads to 480.
INSTANTIATE_TEST_SUITE_P(
    Schedules, OfftaskGrid,
    ::testing::Values(GridCase{"lecture_from_the_start", 0, 4, 0, 60, 120},
                      GridCase{"lecture_chosen_at_minute_7", 0, 4, 420, 540, 600},
                      GridCase{"revised_to_seatwork_at_minute_7", 1, 14, 420, 540, 600},
                      GridCase{"question_answer_first", 0, 5, 0, 120, 180},
                      GridCase{"question_answer_at_minute_4", 0, 5, 250, 420, 480}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

TEST_F(ClassActivity, IgnoredEstimatesPileUpAndAreTakenOneByOne)
{
    startLesson();
    describe(QStringLiteral("Lecture"));
    choose(4);
    tick(75);
    // 120 - 75 = 45 seconds are left.
    EXPECT_EQ(screen().lblOfftask->text(), QStringLiteral("Offtask in     :            00 : 45"));
    tick(345); // minute 7
    // The estimates of seconds 120, 240 and 360 have gone unanswered. While they wait the button
    // is shown and the countdown label stays empty.
    EXPECT_EQ(gOfftaskDue, 3);
    EXPECT_TRUE(screen().cmdOfftaskActive->isVisible());
    EXPECT_TRUE(screen().lblOfftask->text().isEmpty());
    const QString first = screen().cmdOfftaskActive->text();
    tick(1);
    EXPECT_NE(screen().cmdOfftaskActive->text(), first); // it blinks
    // Each press takes one estimate off the pile. The whole loop ends before second 480, so no
    // fourth one falls due meanwhile.
    for (int taken = 1; taken <= 3; ++taken) {
        tick(1);
        expectEstimate(QString::number(taken));
        press(screen().cmdOfftaskActive);
        EXPECT_EQ(gOfftaskDue, 3 - taken);
    }
    tick(1);
    EXPECT_FALSE(screen().cmdOfftaskActive->isVisible());
    EXPECT_EQ(gOfftaskEst[1]->count(), 3);
}

TEST_F(ClassActivity, ASegmentEndDropsTheCountdown)
{
    startLesson();
    describe(QStringLiteral("Lecture"));
    choose(4);
    tick(100);
    // 20 seconds are left of the countdown to second 120. No activity is chosen in the new
    // segment, so nothing may start it again.
    ASSERT_GT(gOfftaskWait, 0);
    newSegment("skip");
    tick(1);
    EXPECT_EQ(gOfftaskWait, 0);
    EXPECT_EQ(gOfftaskDue, 0);
    EXPECT_TRUE(screen().lblOfftask->text().isEmpty());
    EXPECT_FALSE(screen().cmdOfftaskActive->isVisible());
    EXPECT_FALSE(screen().offtaskTimer->isEnabled());
    EXPECT_TRUE(gOfftaskEst[1]->isEmpty()); // a skipped estimate records nothing
}

TEST_F(ClassActivity, SmallGroupWorkHasOnlyTheEndOfSegmentEstimate)
{
    startLesson();
    describe(QStringLiteral("Groups"));
    choose(17);
    EXPECT_FALSE(screen().offtaskTimer->isEnabled());
    EXPECT_EQ(screen().offtaskIndex, 8);
    // Five lecture intervals pass without a prompt; the single estimate comes from the end of the
    // segment, 3 of 25 or 0.12.
    tick(600);
    EXPECT_EQ(gOfftaskDue, 0);
    newSegment("3");
    ASSERT_EQ(gOfftaskEst[7]->count(), 1);
    EXPECT_FLOAT_EQ(gOfftaskEst[7]->item(1), 0.12f);
}

TEST_F(ClassActivity, QuestionAnswerSegmentsSkipTheEndEstimateUntilSegmentIsPressed)
{
    startLesson();
    describe(QStringLiteral("Lecture"));
    choose(4);
    tick(30);
    screen().Timer3_Timer();
    // This button ends the lecture and starts activity 5 in one step. No prompt is queued, so
    // neither the question nor the estimate may appear.
    press(screen().cmdStartNewQASg); // no question, no estimate
    EXPECT_EQ(bakLines().last(), QStringLiteral("Ep. 1 Sg. 1 Lecture, film, video, music 30"));
    EXPECT_EQ(gActNo, QStringLiteral("5"));
    EXPECT_EQ(gSegNo, 2);
    EXPECT_EQ(screen().offtaskIndex, 5);
    EXPECT_TRUE(screen().skipEndEstimate());
    EXPECT_TRUE(screen().offtaskTimer->isEnabled());
    tick(30);
    // The flag outlives the segment that set it: this end asks for no estimate either, and the
    // flag is still set in the new episode.
    newEpisode(); // still skipped
    EXPECT_TRUE(screen().skipEndEstimate());
    describe(QStringLiteral("More"));
    choose(4);
    tick(30);
    newSegment("skip"); // "&SEGMENT" clears the flag: this segment asks again
    EXPECT_FALSE(screen().skipEndEstimate());
}

TEST_F(ClassActivity, ALessonAcrossMidnight)
{
    // Set before startLesson(), so that the lesson's start times are taken from the evening
    // before.
    clock.set(QDateTime(QDate(2026, 3, 2), QTime(23, 58, 0)));
    startLesson();
    describe(QStringLiteral("Late"));
    choose(4);
    tick(300);
    EXPECT_EQ(clock.now().time(), QTime(0, 3, 0));
    // At 0:03:00 the plain difference is 180 - 86280 = -86100; one day added gives the 300 seconds
    // shown here and recorded below.
    EXPECT_EQ(screen().lblEpiTime->text(), QStringLiteral("05 : 00"));
    EXPECT_EQ(screen().lblSegTime->text(), QStringLiteral("05 : 00"));
    EXPECT_EQ(screen().lblCurrTime->text(), QStringLiteral(" 00 : 03 : 00"));
    // The off-task grid also runs on across midnight, with estimates at seconds 120 and 240.
    EXPECT_EQ(gOfftaskDue, 2);
    newSegment("skip");
    EXPECT_EQ(colEpisodes->item(1)->segments()->item(1)->duration(), 300.0f);
    EXPECT_EQ(bakLines().last(), QStringLiteral("Ep. 1 Sg. 1 Lecture, film, video, music 300"));
}

// Walks through the states of a lesson. Each change is followed by Timer3_Timer(), since the
// buttons change there and not at the moment the text or the choice changes.
TEST_F(ClassActivity, ButtonsFollowTheLesson)
{
    startLesson();
    frmClassAct& s = screen();
    s.Timer3_Timer();
    EXPECT_TRUE(s.cmdQuit->isEnabled()); // before the first key it ends the program
    EXPECT_FALSE(s.cmdBailout->isVisible());
    EXPECT_FALSE(s.cmdStartNewSg->isVisible());
    EXPECT_FALSE(s.Command7->isEnabled());
    describe(QStringLiteral("x"));
    s.Timer3_Timer();
    EXPECT_FALSE(s.cmdQuit->isEnabled()); // a description but no activity
    choose(1);
    s.Timer3_Timer();
    for (QPushButton* b : {s.cmdStartNewEp, s.cmdStartNewSg, s.cmdStartNewQASg, s.cmdReview})
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
    EXPECT_FALSE(s.cmdProof->isVisible()); // no question anywhere yet
    EXPECT_TRUE(s.cmdQuit->isEnabled());
    EXPECT_TRUE(s.Command7->isEnabled());
    // An empty description takes the buttons away again, although an activity is still chosen.
    s.txtEpisodeName->clear();
    s.Timer3_Timer();
    EXPECT_FALSE(s.cmdStartNewEp->isVisible());
    EXPECT_FALSE(s.cmdQuit->isEnabled());
    describe(QStringLiteral("y"));
    // Added directly to the episode, without the question form: one recorded question is enough
    // for cmdProof to appear.
    colEpisodes->item(1)->questions()->add(NewQuestion());
    s.Timer3_Timer();
    EXPECT_TRUE(s.cmdProof->isVisible());
    // cmdBailout needs a second segment, because the first segment of the first episode has
    // nothing to be changed into.
    newSegment();
    s.Timer3_Timer();
    EXPECT_EQ(s.cmdBailout->text(), QStringLiteral("Sg. &to Ep."));
    EXPECT_TRUE(s.cmdBailout->isVisible());
}

TEST_F(ClassActivity, TheScreenSwallowsEnter)
{
    startLesson();
    describe(QStringLiteral("x"));
    choose(1);
    screen().Timer3_Timer();
    key(screen().cmdStartNewSg, Qt::Key_Return); // no "Start New Segment?"
    EXPECT_EQ(gSegNo, 1);
}

TEST_F(ClassActivity, CodesAreReadFromThePanelWhenTheSegmentEnds)
{
    startLesson();
    frmClassAct& s = screen();
    describe(QStringLiteral("Writing"));
    choose(15);
    // Set on the panel alone; nothing is recorded until newSegment() ends the segment and the
    // codes are read.
    s.Option1->setValue(0, true);
    s.Combo1->setEditText(QStringLiteral("worksheet"));
    s.Combo2->setEditText(QStringLiteral("higher order"));
    s.Combo3->setEditText(QStringLiteral("S"));
    newSegment("skip");
    choose(14);
    // The panel starts afresh for the next segment, so the codes of the writing segment cannot
    // slip into this one.
    EXPECT_EQ(s.Combo1->currentText(), QStringLiteral("no coding"));
    newSegment("skip");
    choose(7);
    EXPECT_TRUE(s.Frame7->isVisible());
    newSegment();
    choose(17);
    s.Option2->setValue(2, true);
    newSegment("skip");
    choose(4);
    // Filled in directly, without showing the box; the end of the segment reads the note from the
    // loaded form.
    Forms::get<frmAboutInputBox>().txtAboutData->setPlainText(QStringLiteral("Poems"));
    newSegment("skip");
    EXPECT_TRUE(Forms::get<frmAboutInputBox>().txtAboutData->toPlainText().isEmpty()); // a new segment empties the note

    struct Expected {
        qint16 act, fSubCat, src, coglvl, org, grpSolo, prep;
        const char* about;
    };
    // In the first row "worksheet", "higher order" and "S" each come out as 1. A code that was not
    // given is -1, but org falls back to 0 and grpSolo to 1. For activity 17 the third item of
    // Option2 gives fSubCat 2.
    const Expected expected[] = {
        {15, 0, 1, 1, 1, 1, -1, ""}, {14, -1, -1, -1, 0, 1, -1, ""}, {7, -1, -1, -1, 0, 1, -1, ""},
        {17, 2, -1, -1, 0, 1, -1, ""}, {4, -1, -1, -1, 0, 1, -1, "Poems"},
    };
    const SegmentListRef segments = colEpisodes->item(1)->segments();
    ASSERT_EQ(segments->count(), 5);
    for (int i = 0; i < 5; ++i) {
        // The record lists count from 1, the table from 0.
        const SegmentRef seg = segments->item(i + 1);
        const Expected& e = expected[i];
        EXPECT_EQ(seg->activityNum(), e.act);
        EXPECT_EQ(seg->fSubCat(), e.fSubCat) << e.act;
        EXPECT_EQ(seg->src(), e.src) << e.act;
        EXPECT_EQ(seg->coglvl(), e.coglvl) << e.act;
        EXPECT_EQ(seg->org(), e.org) << e.act;
        EXPECT_EQ(seg->grpSolo(), e.grpSolo) << e.act;
        EXPECT_EQ(seg->prep(), e.prep) << e.act;
        EXPECT_EQ(seg->aboutdata(), QString::fromLatin1(e.about)) << e.act;
    }
    // The clock never moved in this test, hence 0 seconds. A note adds two lines after the
    // segment's own: its text in quotes and an empty one.
    EXPECT_EQ(bakLines().at(bakLines().size() - 3), QStringLiteral("Ep. 1 Sg. 5 Lecture, film, video, music 0"));
    EXPECT_EQ(bakLines().at(bakLines().size() - 2), QStringLiteral("\"Poems\""));
    EXPECT_EQ(bakLines().last(), QString());
}

TEST_F(ClassActivity, EndClassBeforeTheFirstKeyEndsAtOnce)
{
    startLesson();
    // No question is queued: before the first key the button ends the program without "Verify END
    // OF CLASS". The log keeps its three head lines and no data folder is made.
    prompts.end();
    press(screen().cmdQuit);
    EXPECT_TRUE(ProgramEnded());
    EXPECT_EQ(bakLines().size(), 3);
    EXPECT_FALSE(QDir(dataPath(QStringLiteral("EPS"))).exists());
    EXPECT_FALSE(QDir(dataPath(QStringLiteral("NTE"))).exists());
    EXPECT_FALSE(QDir(dataPath(QStringLiteral("SUR"))).exists());
}

TEST_F(ClassActivity, VerifyEndOfClassAnsweredNoChangesNothing)
{
    startLesson();
    describe(QStringLiteral("x"));
    choose(1);
    screen().Timer3_Timer();
    const int lines = bakLines().size();
    prompts.message(QStringLiteral("Verify END OF CLASS"), MsgAnswer::No, MsgButtons::YesNo, MsgAnswer::No);
    press(screen().cmdQuit);
    EXPECT_EQ(bakLines().size(), lines);
    // The running segment must not have been stored by the attempt to end the class.
    EXPECT_EQ(colEpisodes->item(1)->segments()->count(), 0);
    EXPECT_FALSE(ProgramEnded());
    // Closing the window while the lesson runs is the end button; the window stays.
    prompts.message(QStringLiteral("Verify END OF CLASS"), MsgAnswer::No);
    screen().close();
    EXPECT_TRUE(screen().isVisible());
    // Without an activity the end button is not offered, and closing is refused quietly.
    screen().txtEpisodeName->clear();
    // With the description empty this call disables the end button. No prompt is queued for the
    // close that follows, so the window must stay without asking.
    screen().Timer3_Timer();
    screen().close();
    EXPECT_TRUE(screen().isVisible());
}

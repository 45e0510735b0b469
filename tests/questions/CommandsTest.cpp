/*
 * Plays an observer at the question form of a live lesson and checks what its commands do to the
 * form, to the class activity screen and to the record. Tests start the lesson through the
 * fixture, type or press access keys, then read widgets, the shared g... globals and, in some, the
 * bytes added to the log. Messages, estimates and modal windows are scripted before the key or
 * click that raises them, because the answer is taken while that call is still running. Leaving
 * for the class activity screen unloads the form, while Matrices and the question editor only hide
 * it, and that decides how long a reference to the form may be used.
 */
#include "LiveFormFixture.h"

#include "files/AuditLog.h"
#include "lesson/frmAdjust.h"
#include "lesson/frmMatrices.h"
#include "questions/frmQA.h"
#include "platform/Form.h"
#include "record/ActivityTable.h"
#include "record/SharedState.h"
#include "record/questionInfo.h"

#include <QApplication>
#include <QTest>

using namespace kavro;
using kavro::test::LiveFormFixture;
using kavro::test::PressAccessKey;

// Adds the checks shared by several tests. The Command array is addressed from 1 to 10, and one
// button can serve several commands by changing its caption, so many tests check the caption along
// with the enabled state.
class Commands : public LiveFormFixture {
protected:
    // The enabled commands among the ten, as numbers: "5 9".
    QString enabledCommands()
    {
        // Numbers are collected in ascending order and joined with single blanks, so expected
        // strings must be written the same way. With no command enabled the result is an empty
        // string.
        QStringList on;
        for (int i = 1; i <= 10; ++i)
            if (form().Command[i]->isEnabled())
                on << QString::number(i);
        return on.join(u' ');
    }
    // The text comes back with its ampersand, so comparing captions checks the access key as well.
    QString caption(int command) { return form().Command[command]->text(); }

    // A teacher's unanswered question, typed in order.
    void quickQuestion(const QString& text) { enterQuestion(text, {QStringLiteral("T"), QStringLiteral("N")}); }

    // Holds only once the form is unloaded, not merely hidden. A frmEnterQA reference taken before
    // this point must not be used afterwards; call form() again after the next visit begins.
    void expectClassActivityScreenBack()
    {
        EXPECT_FALSE(formLoaded());
        EXPECT_TRUE(screen().isVisible());
    }

    // "E&PISODE", first answered No, then Yes; then the review question.
    void newEpisodeWithReview(bool byEnter, const char* review)
    {
        startQuestions();
        quickQuestion(QStringLiteral("Q"));

        // Answering No must leave the form as it was, with the focus back in the question box,
        // which focusedBox() reports as 0. The same key is then pressed again for the Yes path.
        prompts.message(QStringLiteral("Start New Episode?"), MsgAnswer::No, MsgButtons::YesNo, MsgAnswer::Yes);
        alt('p');
        EXPECT_FALSE(form().reviewQuestionShowing());
        EXPECT_EQ(focusedBox(), 0);

        prompts.message(QStringLiteral("Start New Episode?"), MsgAnswer::Yes);
        alt('p');
        frmEnterQA& qa = form();
        EXPECT_TRUE(qa.reviewQuestionShowing());
        EXPECT_TRUE(qa.lbl->isVisible());
        EXPECT_TRUE(qa.Command11[0]->isVisible() && qa.Command11[1]->isVisible());
        // All ten commands are off while the review question shows, leaving the two Command11
        // buttons to answer it.
        EXPECT_EQ(enabledCommands(), QString());
        EXPECT_EQ(QApplication::focusWidget(), qa.Command11[0]);

        expectSkippedEstimate(); // the episode's last segment ends
        // Enter presses the focused button, Command11[0], and records "Y"; Alt+N reaches the other
        // answer without moving the focus first and records "N".
        if (byEnter)
            enter();
        else
            alt('n');
        expectClassActivityScreenBack();
        // The answer belongs to the episode that has just ended, item 1. The new episode, item 2,
        // starts with no answer.
        EXPECT_EQ(colEpisodes->item(1)->bReview(), QLatin1String(review));
        EXPECT_EQ(colEpisodes->item(2)->bReview(), QString());
        EXPECT_EQ(gEpNo, 2);
        EXPECT_EQ(screen().focusWidget(), screen().txtEpisodeName);
    }
};

TEST_F(Commands, LoadingReplacesTheClassActivityScreen)
{
    startLesson();
    describe(QStringLiteral("Plants"));
    // 65 seconds after the 09:00:00 start give 01 : 05 on the episode clock and 09 : 01 : 05 as
    // the time of day.
    tick(65);
    frmEnterQA& qa = chooseQuestions();
    EXPECT_TRUE(qa.isVisible());
    EXPECT_FALSE(screen().isVisible());
    EXPECT_EQ(qa.windowTitle(), QStringLiteral("Q / A"));
    EXPECT_FALSE(qa.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(qa.lblEpisode->text(), QStringLiteral("Episode 1 Time: "));
    EXPECT_EQ(qa.lblSegment->text(), QStringLiteral("Segment 1 Time: "));
    EXPECT_EQ(qa.lblEpiTime->text(), QStringLiteral("01 : 05"));
    EXPECT_EQ(qa.lblCurrTime->text(), QStringLiteral(" 09 : 01 : 05"));
    EXPECT_EQ(qa.Frame1->title(), QStringLiteral("Question #1:"));
    EXPECT_EQ(enabledCommands(), QStringLiteral("5 9"));
    EXPECT_EQ(caption(5), QStringLiteral("&Abort"));
    EXPECT_EQ(focusedBox(), 0);
    // Activity 5 is Question/Answer, so opening the form has also set the lesson's current
    // activity.
    EXPECT_EQ(gActNo, QStringLiteral("5"));
    EXPECT_TRUE(screen().offtaskTimer->isEnabled()); // the hidden screen runs the schedule

    // The clocks go on, copied from the hidden screen.
    tickAll(10);
    // 65 + 10 = 75 seconds, shown as 01 : 15. Both clocks agree because the first segment began
    // together with the episode.
    EXPECT_EQ(qa.lblEpiTime->text(), QStringLiteral("01 : 15"));
    EXPECT_EQ(qa.lblSegTime->text(), QStringLiteral("01 : 15"));
}

// Follows the commands through four stages: at rest without questions (5 9), coding the first
// question (3 5 7), at rest with a question stored (all but 5), and coding a further one (3 4 5
// 7). Buttons 3, 5 and 7 change their meaning between rest and coding, so a handler for them has
// to know the stage.
TEST_F(Commands, TheCommandStates)
{
    frmEnterQA& qa = startQuestions();
    type(QStringLiteral("First"));
    EXPECT_EQ(enabledCommands(), QStringLiteral("5 9")); // typing is still at rest
    enter();
    EXPECT_EQ(enabledCommands(), QStringLiteral("3 5 7"));
    EXPECT_EQ(QStringList({caption(3), caption(5), caption(7)}),
              QStringList({QStringLiteral("Nor&mal"), QStringLiteral("&Next Q"), QStringLiteral("Scr&ap")}));
    type(QStringLiteral("T"));
    enter();
    type(QStringLiteral("N"));
    enter();
    EXPECT_EQ(enabledCommands(), QStringLiteral("1 2 3 4 6 7 8 9 10"));
    EXPECT_EQ(QStringList({caption(3), caption(5), caption(7)}),
              QStringList({QStringLiteral("&Matrices"), QStringLiteral("&Abort"), QStringLiteral("E&PISODE")}));
    // Enter on an empty question box starts coding too. That is why the second question is later
    // found with an empty text.
    enter();
    EXPECT_EQ(enabledCommands(), QStringLiteral("3 4 5 7"));
    // "&Next Q" by its access key stores the entry as it stands.
    type(QStringLiteral("s"));
    alt('n');
    // Asserted rather than expected, since the following lines read item 2 and need it to exist.
    ASSERT_EQ(gCurQuestions->count(), 2);
    EXPECT_EQ(gCurQuestions->item(2)->question(), QString());
    // The code was typed as a small "s" and is stored as a capital.
    EXPECT_EQ(gCurQuestions->item(2)->strSrc(), QStringLiteral("S"));
    EXPECT_EQ(qa.Frame1->title(), QStringLiteral("Question #3:"));
}

// The questions of an episode outlive the form: leaving for a new segment unloads it, yet the next
// visit finds one question, offers 1 and 2 at once and goes on numbering with #2.
TEST_F(Commands, AFormerVisitsQuestionsMakeReviewAvailableAtLoad)
{
    startQuestions();
    quickQuestion(QStringLiteral("Early"));
    prompts.message(QStringLiteral("Start New Segment?"), MsgAnswer::Yes, MsgButtons::YesNo, MsgAnswer::Yes);
    expectSkippedEstimate();
    alt('s');
    expectClassActivityScreenBack();
    EXPECT_EQ(gSegNo, 2);
    EXPECT_EQ(gCurQuestions->count(), 1);

    chooseQuestions();
    EXPECT_EQ(enabledCommands(), QStringLiteral("1 2 5 9"));
    EXPECT_EQ(form().Frame1->title(), QStringLiteral("Question #2:"));
    EXPECT_EQ(form().lblSegment->text(), QStringLiteral("Segment 2 Time: "));
    quickQuestion(QStringLiteral("Later"));
    // Command 5 was still on at load although the episode already had a question. It goes off when
    // this visit stores one of its own, so the visit and not the episode's count decides.
    EXPECT_FALSE(form().Command[5]->isEnabled());
    EXPECT_EQ(gCurQuestions->item(2)->iSgQ(), 2);
}

// Each round runs an activity, opens the form in a new segment, and returns to that activity by
// the button that Ditto relabels. The rounds build on each other, so a failure in one can upset
// the counts checked at the end.
TEST_F(Commands, DittoOffersTheActivityThatRanBefore)
{
    startLesson();
    describe(QStringLiteral("Round"));
    // Activity 5 is left out because Question/Answer is never offered as its own predecessor; the
    // next test covers that. The offers below run parallel to this list, so offers[4],
    // "Discussion", belongs to activity 6.
    const int activities[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    const char* const offers[] = {"Procedure", "Discipline", "Interrupt", "Lecture...", "Discussion", "S present",
                                  "Reading a", "Silent reading", "Role-play or simulation", "Game", "Other",
                                  "Test or quiz", "S/Helping", "S/Monitor", "Unsupervis", "S grp work"};
    bool first = true;
    for (int i = 0; i < 16; ++i) {
        const int activity = activities[i];
        SCOPED_TRACE(activity);
        // The segment that the form's previous-activity button started runs that activity;
        // it is revised to the next one.
        if (!first)
            prompts.message(QStringLiteral("Revise activity # ?"), MsgAnswer::OK);
        first = false;
        choose(activity);
        tick(1);
        press(screen().cmdStartNewQASg);
        // The form was unloaded at the end of the round before, so it is fetched afresh here and
        // activated to receive the keys that follow.
        activate(&form());
        quickQuestion(QStringLiteral("Q%1").arg(activity));
        alt('d');
        EXPECT_EQ(caption(5), QLatin1String(offers[i]));
        EXPECT_TRUE(form().Command[5]->isEnabled());
        // The offered captions carry no ampersand and so give no access key; the button has to be
        // clicked.
        form().Command[5]->click();
        expectClassActivityScreenBack();
        EXPECT_EQ(gActNo, QString::number(activity));
        // The option buttons count from 0 and the activities from 1: activity 17 is option 16.
        EXPECT_EQ(screen().Option0->selected(), activity - 1);
        EXPECT_TRUE(screen().Frame1->isVisible());
    }
    // Each return closed the Question/Answer segment and started one of the activity.
    const EpisodeRef episode = colEpisodes->item(1);
    // Every round adds two segments, one for the questions and one for the return: 1 + 16 * 2 =
    // 33. Round k therefore has its activity in segment 2k - 1 and its questions in segment 2k, so
    // segment 29 is round 15, activity 16.
    EXPECT_EQ(gSegNo, 33);
    EXPECT_EQ(episode->segments()->item(2)->activityNum(), 5);
    EXPECT_EQ(episode->segments()->item(29)->activityNum(), 16);
    EXPECT_EQ(episode->segments()->item(31)->activityNum(), 17);
    EXPECT_EQ(episode->segments()->item(32)->activityNum(), 5);
    // Two questions in each of the 16 rounds: the typed one and the one that Ditto adds.
    EXPECT_EQ(gCurQuestions->count(), 32);
    EXPECT_EQ(gCurQuestions->item(32)->iSgQ(), 32);
}

// Covers the two ways in which no activity can be offered: there is no previous one, or it is
// Question/Answer itself. In both, button 5 keeps the caption "&Abort" but stays disabled, since
// this visit already has questions.
TEST_F(Commands, DittoOffersNothingAfterQuestionsOrAtTheStart)
{
    // Question/Answer is the lesson's first activity: nothing ran before it.
    frmEnterQA& qa = startQuestions();
    quickQuestion(QStringLiteral("One"));
    alt('d');
    EXPECT_EQ(caption(5), QStringLiteral("&Abort"));
    EXPECT_FALSE(qa.Command[5]->isEnabled());

    // Question/Answer again in the next segment: the activity before it is Question/Answer.
    prompts.message(QStringLiteral("Start New Segment?"), MsgAnswer::Yes);
    expectSkippedEstimate();
    alt('s');
    chooseQuestions();
    EXPECT_EQ(gPrevActNo, QStringLiteral("5"));
    quickQuestion(QStringLiteral("Two"));
    alt('d');
    EXPECT_EQ(caption(5), QStringLiteral("&Abort"));
    EXPECT_FALSE(form().Command[5]->isEnabled());
}

// The lecture is revised to Question/Answer inside segment 1, so no new segment begins at that
// moment. The whole 120 seconds from 09:00:00 to 09:02:00 are logged under Question/Answer,
// including the half minute of lecture.
TEST_F(Commands, ThePreviousActivityEndsTheSegmentWithItsEstimate)
{
    startLesson();
    describe(QStringLiteral("Talk"));
    choose(4);
    tick(30);
    prompts.message(QStringLiteral("Revise activity # ?"), MsgAnswer::OK);
    chooseQuestions();
    at(9, 1, 0);
    quickQuestion(QStringLiteral("Clear?"));
    alt('d');
    ASSERT_EQ(caption(5), QStringLiteral("Lecture..."));
    at(9, 2, 0);
    expectEstimate(QStringLiteral("3"));
    // The length is taken right before the click, so that bakSince() returns just what the click
    // wrote. An estimate of 3 among 25 is logged as 3 / 25 = 0.12.
    const qsizetype logged = bakBytes().size();
    form().Command[5]->click();
    expectClassActivityScreenBack();
    EXPECT_EQ(QString::fromLatin1(bakSince(logged)),
              QStringLiteral("\r\nOFFTASK: 0.12 [ 3 / 25 ] Act # 5 Question/Answer 09:02:00\r\n\r\n"
                             "Ep. 1 Sg. 1 Question/Answer 120\r\n"));
    EXPECT_EQ(gSegNo, 2);
    EXPECT_EQ(gActNo, QStringLiteral("4"));
    EXPECT_TRUE(screen().Command9->isVisible()); // the lecture's "&About"
    EXPECT_TRUE(screen().offtaskTimer->isEnabled());
}

// Abort in the first segment goes back to a lesson without any activity: no number, no option
// selected, no description and no estimate scheduled. The log line shows this as a gap where a
// later segment has the activity's number.
TEST_F(Commands, AbortUndoesTheChoiceOfQuestions)
{
    // In the episode's first segment the description goes too.
    frmEnterQA& qa = startQuestions(QStringLiteral("Opening"));
    type(QStringLiteral("typed"));
    at(9, 0, 40);
    const qsizetype logged = bakBytes().size();
    alt('a');
    expectClassActivityScreenBack();
    EXPECT_EQ(bakSince(logged), QByteArray("REVISED ACTIVITY # for Ep. 1 Sg. 1 :   09:00:40\r\n"));
    EXPECT_EQ(gActNo, QString());
    EXPECT_EQ(screen().Option0->selected(), -1);
    EXPECT_EQ(screen().txtEpisodeName->text(), QString());
    EXPECT_EQ(screen().offtaskIndex, -1);
    // This flag marks the segment as still waiting for its first choice, so choosing again is not
    // taken for a revision.
    EXPECT_TRUE(screen().bNewSeg);
    EXPECT_FALSE(screen().offtaskTimer->isEnabled());
    EXPECT_EQ(gOfftaskDue, 0);
    Q_UNUSED(qa)
}

// Here an earlier segment exists, so Abort falls back to its activity, 6, and writes that number
// to the log.
TEST_F(Commands, AbortInALaterSegmentKeepsTheDescription)
{
    startLesson();
    describe(QStringLiteral("Later"));
    choose(6);
    tick(1);
    press(screen().cmdStartNewQASg);
    activate(&form());
    at(9, 3, 0);
    const qsizetype logged = bakBytes().size();
    form().Command[5]->click(); // "&Abort"
    expectClassActivityScreenBack();
    EXPECT_EQ(bakSince(logged), QByteArray("REVISED ACTIVITY # for Ep. 1 Sg. 2 :  6 09:03:00\r\n"));
    EXPECT_EQ(screen().txtEpisodeName->text(), QStringLiteral("Later"));
    EXPECT_EQ(gActNo, QStringLiteral("6"));

    // The next choice is the segment's first: no revision question.
    choose(8);
    EXPECT_EQ(gActNo, QStringLiteral("8"));
    // Abort must not count as an activity of its own: after the new choice the previous activity
    // is still 6, the one from segment 1, and not 5.
    EXPECT_EQ(gPrevActNo, QStringLiteral("6"));
}

// No leaves the form loaded and segment 1 running, so the same reference is good for the second
// try. Yes takes the estimate, closes the segment with its 60 seconds and leaves the new one
// without a chosen activity.
TEST_F(Commands, NewSegmentFromTheForm)
{
    frmEnterQA& qa = startQuestions();
    quickQuestion(QStringLiteral("Q"));
    prompts.message(QStringLiteral("Start New Segment?"), MsgAnswer::No, MsgButtons::YesNo, MsgAnswer::Yes);
    alt('s');
    EXPECT_TRUE(formLoaded());
    EXPECT_EQ(focusedBox(), 0);
    EXPECT_EQ(gSegNo, 1);

    tick(60);
    prompts.message(QStringLiteral("Start New Segment?"), MsgAnswer::Yes);
    expectEstimate(QStringLiteral("2"));
    qa.Command[6]->click();
    expectClassActivityScreenBack();
    EXPECT_EQ(gSegNo, 2);
    EXPECT_EQ(screen().Option0->selected(), -1);
    EXPECT_TRUE(screen().bNewSeg);
    EXPECT_TRUE(bakBytes().endsWith("Ep. 1 Sg. 1 Question/Answer 60\r\n"));
    EXPECT_EQ(gCurOfftask->count(), 1);
}

TEST_F(Commands, NewEpisodeReviewYesByEnter)
{
    newEpisodeWithReview(true, "Y");
}

TEST_F(Commands, NewEpisodeReviewNoByItsAccessKey)
{
    newEpisodeWithReview(false, "N");
}

// Scrap has two outcomes. While the episode has no question it hides the code boxes but keeps the
// text, and with a question stored it clears the text too. Neither changes the number of stored
// questions.
TEST_F(Commands, ScrapDropsTheQuestionBeingCoded)
{
    frmEnterQA& qa = startQuestions();
    // Before the episode's first question the text stays, to be coded again.
    type(QStringLiteral("Keep me"));
    enter();
    type(QStringLiteral("S"));
    alt('a'); // "Scr&ap"
    EXPECT_EQ(qa.txtQuestion->toPlainText(), QStringLiteral("Keep me"));
    EXPECT_EQ(shownBoxes(), QString());
    EXPECT_EQ(focusedBox(), 0);
    EXPECT_EQ(enabledCommands(), QStringLiteral("5 9"));
    EXPECT_EQ(caption(5), QStringLiteral("&Abort"));
    // The caption stays from the coding stage although the command is off. "&Abort" and "Scr&ap"
    // share the letter A, so they must not be enabled together; during coding button 5 reads
    // "&Next Q" instead.
    EXPECT_EQ(caption(7), QStringLiteral("Scr&ap"));
    enter();
    EXPECT_EQ(shownBoxes(), QStringLiteral("12345"));
    type(QStringLiteral("T"));
    enter();
    type(QStringLiteral("N"));
    enter();
    ASSERT_EQ(gCurQuestions->count(), 1);
    // The kept text was coded without being typed again, which shows that it was still the live
    // contents of the box.
    EXPECT_EQ(gCurQuestions->item(1)->question(), QStringLiteral("Keep me"));

    // With questions it empties the form.
    type(QStringLiteral("Drop me"));
    enter();
    alt('a');
    EXPECT_EQ(qa.txtQuestion->toPlainText(), QString());
    EXPECT_EQ(gCurQuestions->count(), 1);
    EXPECT_EQ(enabledCommands(), QStringLiteral("1 2 3 4 6 7 8 9 10"));
}

// The form is hidden and not unloaded, so the reference stays good and half-typed text survives
// the trip. The calling routine of 1 goes with a return to this form rather than to the class
// activity screen.
TEST_F(Commands, MatricesAndBack)
{
    frmEnterQA& qa = startQuestions();
    quickQuestion(QStringLiteral("Q"));
    type(QStringLiteral("half"));
    alt('m'); // "&Matrices"
    frmMatrices* matrices = Forms::loaded<frmMatrices>();
    ASSERT_TRUE(matrices);
    EXPECT_EQ(matrices->iCallingRoutine, 1);
    EXPECT_TRUE(matrices->isVisible());
    EXPECT_FALSE(qa.isVisible());
    EXPECT_FALSE(screen().isVisible());
    press(matrices->Command1); // "&Return"
    EXPECT_TRUE(qa.isVisible());
    EXPECT_FALSE(screen().isVisible());
    EXPECT_EQ(qa.txtQuestion->toPlainText(), QStringLiteral("half")); // shown again unchanged
    EXPECT_EQ(qa.Frame1->title(), QStringLiteral("Question #2:"));
}

// Review and the check of codes open the same editor, told apart by bProofing. Coming back from
// review empties the question box, whereas a check that finds nothing opens no editor and leaves
// the text alone.
TEST_F(Commands, ReviewAndProofOpenTheQuestionEditor)
{
    frmEnterQA& qa = startQuestions();
    quickQuestion(QStringLiteral("Done"));
    type(QStringLiteral("left over"));
    alt('r');
    frmQA* editor = Forms::loaded<frmQA>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->iCallingRoutine, 1);
    EXPECT_FALSE(editor->bProofing);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(qa.isVisible());
    // "&Return" shows the form again, started over.
    activate(editor); // as the window manager does with a new window
    PressAccessKey(editor->cmdReturn);
    activate(&qa);
    EXPECT_TRUE(qa.isVisible());
    EXPECT_FALSE(screen().isVisible());
    EXPECT_EQ(qa.txtQuestion->toPlainText(), QString());

    // Everything coded: the check says so and the form stays as it was.
    type(QStringLiteral("left over"));
    prompts.message(QStringLiteral("Everything coded; no invalid codes found"));
    alt('f');
    EXPECT_EQ(qa.txtQuestion->toPlainText(), QStringLiteral("left over"));
    EXPECT_TRUE(qa.isVisible());

    ctrlN(); // a question without codes is incomplete
    alt('f');
    EXPECT_EQ(gChkEp, 1);
    // Question 1 has its codes; question 2 was stored by Ctrl+N with text only, so the check stops
    // there.
    EXPECT_EQ(gChkQ, 2);
    // Looked up again instead of reusing the pointer, so the test does not depend on whether the
    // earlier Return unloaded the editor.
    editor = Forms::loaded<frmQA>();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->bProofing);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(qa.isVisible());
    editor->cmdReturn->click();
    EXPECT_TRUE(qa.isVisible());
}

TEST_F(Commands, ClockAndOfftask)
{
    frmEnterQA& qa = startQuestions();
    // The script has to be in place first: the clock command opens a modal window, and nothing
    // after the key press runs until that window is closed.
    prompts.modal(QStringLiteral("frmAdjust"), [](QObject* w) { static_cast<frmAdjust*>(w)->cmdCancel->click(); });
    alt('c');

    // Question/Answer asks every five minutes: a countdown from minute 2, due at minute 3.
    tickAll(130);
    // The estimate is due at 180 seconds, so after 130 the countdown shows 50. A further 51 ticks
    // bring the clock to 181, just past the due time.
    EXPECT_EQ(qa.lblOfftask->text(), QStringLiteral("Offtask in     :            00 : 50"));
    EXPECT_TRUE(qa.cmdOfftaskActive->isHidden());
    tickAll(51);
    EXPECT_EQ(gOfftaskDue, 1);
    EXPECT_FALSE(qa.cmdOfftaskActive->isHidden());
    EXPECT_EQ(qa.lblOfftask->text(), QString());
    // The caption alternates with each tick, and the test does not rely on which half comes first.
    // Two successive captions are collected and sorted, which puts the empty one in front.
    QStringList blink{qa.cmdOfftaskActive->text()};
    tickAll(1);
    blink << qa.cmdOfftaskActive->text();
    blink.sort();
    EXPECT_EQ(blink, QStringList({QString(), QStringLiteral("* &OFFTASK *")}));

    expectSkippedEstimate(); // skipped, it still counts as done
    press(qa.cmdOfftaskActive);
    EXPECT_EQ(gOfftaskDue, 0);
    EXPECT_TRUE(qa.cmdOfftaskActive->isHidden());
    EXPECT_EQ(focusedBox(), 0);
}

// The form's activation puts the focus into the question box when the form is shown and
// when it comes back from a window of the lesson; coming back from another program or a
// message box leaves the focus where the observer left it.
TEST_F(Commands, ComingBackToTheFormMovesTheFocusOnlyFromTheLessonsOwnWindows)
{
    frmEnterQA& qa = startQuestions();
    EXPECT_EQ(focusedBox(), 0);
    // T, Y, N leaves the question unfinished with the focus in box 4, unlike the T, N of
    // quickQuestion(), which completes and stores it. The focus needs to be away from box 0 for
    // the checks below to show anything.
    enterQuestion(QStringLiteral("Why?"), {QStringLiteral("T"), QStringLiteral("Y"), QStringLiteral("N")});
    ASSERT_EQ(focusedBox(), 4);
    QWidget another;
    another.setObjectName(QStringLiteral("another program"));
    activate(&another);
    activate(&qa);
    EXPECT_EQ(focusedBox(), 4);
    type(QStringLiteral("h"));
    EXPECT_EQ(qa.Text[4]->text(), QStringLiteral("h"));
    EXPECT_EQ(qa.txtQuestion->toPlainText(), QStringLiteral("Why?"));

    // Makes the estimate due by hand and lets one timer call show the button, instead of running
    // the clock for three minutes.
    gOfftaskDue = 1;
    qa.Timer4_Timer();
    expectSkippedEstimate();
    press(qa.cmdOfftaskActive);
    EXPECT_EQ(focusedBox(), 0);
}

// The access key comes from the caption, so it vanishes in the blank half of the blink. Alt+O must
// then neither take the estimate nor put an "o" into the question.
TEST_F(Commands, TheOfftaskLetterInTheDarkHalfOfTheBlinkTypesNothing)
{
    frmEnterQA& qa = startQuestions();
    tickAll(181);
    ASSERT_EQ(gOfftaskDue, 1);
    // Steps into the blank half if the caption is showing, since either half may be on after the
    // 181 ticks.
    if (!qa.cmdOfftaskActive->text().isEmpty())
        tickAll(1);
    ASSERT_EQ(qa.cmdOfftaskActive->text(), QString()); // no access key just now
    type(QStringLiteral("Why"));
    alt('o');
    EXPECT_EQ(qa.txtQuestion->toPlainText(), QStringLiteral("Why"));
    EXPECT_EQ(gOfftaskDue, 1);
    tickAll(1);
    expectSkippedEstimate();
    alt('o');
    EXPECT_EQ(gOfftaskDue, 0);
    EXPECT_EQ(qa.txtQuestion->toPlainText(), QStringLiteral("Why"));
}

// A refused end of class changes nothing. A confirmed one takes the estimate and then asks about
// the matrices; No there returns to the class activity screen, whose quit button now reads
// "E&xit".
TEST_F(Commands, EndClassFromTheForm)
{
    frmEnterQA& qa = startQuestions();
    quickQuestion(QStringLiteral("Q"));
    type(QStringLiteral("x"));
    prompts.message(QStringLiteral("Verify END OF CLASS"), MsgAnswer::No, MsgButtons::YesNo, MsgAnswer::No);
    alt('e');
    EXPECT_TRUE(qa.isVisible());
    EXPECT_EQ(focusedBox(), 0);
    EXPECT_EQ(gCurQuestions->count(), 1);

    prompts.message(QStringLiteral("Verify END OF CLASS"), MsgAnswer::Yes);
    expectSkippedEstimate();
    prompts.message(QStringLiteral("Have you finished Matrices?"), MsgAnswer::No);
    alt('e');
    expectClassActivityScreenBack();
    EXPECT_EQ(screen().cmdQuit->text(), QStringLiteral("E&xit"));
    EXPECT_TRUE(gClassEnded);
}

// Faults mended.

TEST_F(Commands, EndingTheProgramFromTheFormTouchesNothingAfterwards)
{
    frmEnterQA& qa = startQuestions();
    quickQuestion(QStringLiteral("Q"));
    type(QStringLiteral("x"));
    prompts.message(QStringLiteral("Verify END OF CLASS"), MsgAnswer::Yes);
    expectSkippedEstimate();
    prompts.message(QStringLiteral("Have you finished Matrices?"), MsgAnswer::Yes);
    // In a test the process lives on after the scripted end, so the handler does return. The form
    // must still be loaded, visible and unchanged then, which shows that no later step of the
    // command ran.
    prompts.end();
    qa.Command[10]->click();
    EXPECT_TRUE(ProgramEnded());
    ASSERT_TRUE(formLoaded());
    EXPECT_TRUE(qa.isVisible());
    EXPECT_FALSE(screen().isVisible());
    EXPECT_EQ(qa.txtQuestion->toPlainText(), QStringLiteral("x"));
}

TEST_F(Commands, WhileTheReviewQuestionShowsOnlyItsAnswersAct)
{
    frmEnterQA& qa = startQuestions();
    quickQuestion(QStringLiteral("Q"));
    tickAll(181); // an estimate falls due
    ASSERT_FALSE(qa.cmdOfftaskActive->isHidden());
    prompts.message(QStringLiteral("Start New Episode?"), MsgAnswer::Yes);
    alt('p');
    ASSERT_TRUE(qa.reviewQuestionShowing());

    EXPECT_FALSE(qa.txtQuestion->isEnabled());
    // The keys go straight to the disabled box here, while type() and ctrlN() below go to whatever
    // has the focus. Both routes must leave the question and the record untouched.
    QTest::keyClicks(qa.txtQuestion, QStringLiteral("ignored"));
    QTest::keyClick(qa.txtQuestion, Qt::Key_Return);
    QTest::keyClick(qa.txtQuestion, Qt::Key_N, Qt::ControlModifier);
    type(QStringLiteral("ignored")); // into "&Yes", which has the focus
    ctrlN();
    EXPECT_EQ(qa.txtQuestion->toPlainText(), QString());
    EXPECT_EQ(shownBoxes(), QString());
    EXPECT_EQ(gCurQuestions->count(), 1);
    EXPECT_TRUE(qa.reviewQuestionShowing());

    // The estimate is still taken; the form comes back with the focus on "&Yes".
    qa.Command11[1]->setFocus();
    expectEstimate(QStringLiteral("1"));
    press(qa.cmdOfftaskActive);
    EXPECT_EQ(QApplication::focusWidget(), qa.Command11[0]);
    // Down walks between the two answers only.
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), qa.Command11[1]);
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), qa.Command11[0]);
}

// The missing close button is not enough, as close() can still be called. The form refuses it and
// stays loaded, so the lesson is not left with both of its windows gone.
TEST_F(Commands, TheWindowCannotBeClosedFromOutside)
{
    frmEnterQA& qa = startQuestions();
    quickQuestion(QStringLiteral("Q"));
    EXPECT_FALSE(qa.close());
    EXPECT_TRUE(formLoaded());
    EXPECT_TRUE(qa.isVisible());
    EXPECT_FALSE(screen().isVisible());
    EXPECT_EQ(gCurQuestions->count(), 1);
}

TEST_F(Commands, ATimerTickDoesNotStackAMessageOnAnother)
{
    frmEnterQA& qa = startQuestions();
    quickQuestion(QStringLiteral("Q"));
    // A question of the form is open when a tick fails: the tick stays silent.
    prompts.message(QStringLiteral("Start New Segment?"), MsgAnswer::No).thenDo([] {
        // Deleting the class activity screen makes the next tick fail. This runs while the segment
        // message is open, so a tick that reported its failure would put a second message on top.
        delete gClassAct.data();
        Forms::loaded<frmEnterQA>()->Timer4_Timer();
    });
    alt('s');
    // The second half needs the screen to be gone, or its tick would not fail and the scripted
    // message would never appear.
    ASSERT_FALSE(gClassAct);
    // A failing tick says so once; a tick while that message is open adds none.
    prompts.message(QStringLiteral("An error ocurred in timer4. Please contact the developer.")).thenDo([] {
        Forms::loaded<frmEnterQA>()->Timer4_Timer();
    });
    qa.Timer4_Timer();
    EXPECT_TRUE(qa.isVisible());
}

TEST_F(Commands, NothingTheFormLooksUpCanBreakTheLesson)
{
    frmEnterQA& qa = startQuestions();
    // Commands that need a question, called with none.
    qa.Command4_Click();
    qa.Command8_Click();
    EXPECT_EQ(gCurQuestions->count(), 0);
    qa.Command11_Click(0); // no review question showing
    // There are two answers, 0 and 1, so 7 also checks an index outside the array.
    qa.Command11_Click(7);
    EXPECT_TRUE(formLoaded());

    // A previous activity that is no activity is not offered.
    quickQuestion(QStringLiteral("Q"));
    // Tries a number above the highest activity, 17, then zero, a negative number and text that is
    // no number. The last, 5, is a real activity but is Question/Answer itself, which is not
    // offered either.
    for (const char* previous : {"99", "0", "-3", "x", "5"}) {
        gPrevActNo = QLatin1String(previous);
        qa.Command4_Click();
        EXPECT_EQ(caption(5), QStringLiteral("&Abort")) << previous;
    }

    // Without the class activity screen nothing can crash.
    prompts.message(QStringLiteral("An error ocurred in timer4. Please contact the developer."));
    delete gClassAct.data();
    qa.Command10_Click();
    qa.refreshEpisodeDescription();
    qa.openFieldNotes();
    qa.Timer4_Timer(); // says so once (the message is scripted)
    // The handler is called directly because button 5 is disabled once a question is stored, and a
    // click would do nothing. Even without a screen to return to, Abort has to unload the form.
    qa.Command5_Click(); // "&Abort"
    EXPECT_FALSE(formLoaded());
}

/*
 * Opens the question editor on data and positions that do not fit: no episodes, stale episode or
 * question numbers, codes outside their button groups, no lesson screen. The tests plant the value
 * in the question, the opener or a shared global before opening or before a timer tick, and expect
 * a fallback that leaves the stored data as it was.
 */
#include "QuestionEditorFixture.h"

#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace kavro;
using kavro::test::QuestionEditorFixture;

class QuestionEditorFaults : public QuestionEditorFixture {};

TEST_F(QuestionEditorFaults, NoEpisodesAtAll)
{
    frmQA& qa = openAs(2, false, 1);
    EXPECT_EQ(qa.Combo1->count(), 0);
    EXPECT_EQ(qa.Label4->text(), QStringLiteral("Question #0 of 0:"));
    EXPECT_FALSE(qa.Text1->isEnabled());
    EXPECT_FALSE(qa.txtQuestion->isEnabled());
    accessKey(Qt::Key_I);
    // click insists on an enabled button, so Insert B can be pressed even without an episode;
    // neither it nor the access key may create a row or an episode.
    click(qa.cmdInsB);
    qa.Timer4_Timer();
    EXPECT_EQ(qa.lVwQ->rowCount(), 0);
    EXPECT_EQ(colEpisodes->count(), 0);
    accessKey(Qt::Key_R);
    EXPECT_EQ(opener.calls, QStringList({QStringLiteral("returned"), QStringLiteral("refreshed")}));
}

TEST_F(QuestionEditorFaults, AStaleEpisodeNumberOpensTheLastEpisode)
{
    addQuestion(1, QStringLiteral("E1"), "TN------");
    addQuestion(2, QStringLiteral("E2"), "TN------");
    for (qint16 stale : {qint16(0), qint16(3), qint16(-1)}) {
        SCOPED_TRACE(stale);
        EXPECT_EQ(openAs(2, false, stale).Combo1->currentText(), QStringLiteral("2"));
        // With proofing on, the shared check position decides: the opener says episode 1, yet
        // episode 2 is shown because gChkEp is out of range.
        gChkEp = stale;
        gChkQ = 1;
        EXPECT_EQ(openAs(2, true, 1).txtQuestion->toPlainText(), QStringLiteral("E2"));
        click(editor().cmdReturn);
    }
}

TEST_F(QuestionEditorFaults, ACheckPositionBelowOneShowsTheFirstQuestion)
{
    addQuestion(1, QStringLiteral("Q1"), "TN------");
    addQuestion(1, QStringLiteral("Q2"), "TN------");
    for (qint16 position : {qint16(0), qint16(-4)}) {
        gChkEp = 1;
        gChkQ = position;
        frmQA& qa = openAs(2, true);
        EXPECT_EQ(qa.Label4->text(), QStringLiteral("Question #1 of 2:"));
        EXPECT_TRUE(qa.lVwQ->isRowSelected(1));
    }
}

TEST_F(QuestionEditorFaults, ACodeBeyondItsButtonsShowsAsNotCodedAndStaysStored)
{
    const QuestionRef q = addQuestion(1, QStringLiteral("Q"), "TYNNRY-U", QStringLiteral("Ann"));
    q->setUptake(7);
    q->setTResponse(3);
    q->setAuthenticity(-5);
    frmQA& qa = openAs(2, true);
    // The dashes stand for authenticity, uptake and the teacher's response, whose stored values
    // match no button. Editing the text and another dimension must leave -5, 7 and 3 as they are.
    EXPECT_EQ(selectedButtons(), QStringLiteral("TY--RY-U"));
    typeInto(qa.txtQuestion, QStringLiteral("?"));
    click(qa.findChild<QRadioButton*>(QStringLiteral("OptCogLvl_1")));
    EXPECT_EQ(q->uptake(), 7);
    EXPECT_EQ(q->tResponse(), 3);
    EXPECT_EQ(q->authenticity(), -5);
    EXPECT_EQ(q->cognitive(), 1);
    qa.Timer4_Timer();
    EXPECT_EQ(qa.FrUptake->title(), gDimCaption[2][4]);
}

TEST_F(QuestionEditorFaults, TheBoxesWithoutAQuestionTouchNothing)
{
    colEpisodes->add(NewEpisode());
    frmQA& qa = openAs(2, false);
    // The changes are made from code, since disabled boxes do not take typed keys; they must have
    // no effect when there is no current question.
    qa.txtQuestion->setPlainText(QStringLiteral("typed"));
    qa.txtRespondName->setText(QStringLiteral("who"));
    qa.txtSegNum->setText(QStringLiteral("5"));
    qa.OptSrc->setValue(1, true);
    QTest::mouseClick(qa.UpDown1->upButton(), Qt::LeftButton);
    accessKey(Qt::Key_N);
    accessKey(Qt::Key_P);
    EXPECT_EQ(colEpisodes->item(1)->nQAs(), 0);
    EXPECT_EQ(qa.lVwQ->rowCount(), 0);
    EXPECT_EQ(qa.Label4->text(), QStringLiteral("Question #0 of 0:"));
}

TEST_F(QuestionEditorFaults, TheStatusStripWithoutTheClassActivityScreen)
{
    addQuestion(1, QStringLiteral("Q"), "TN------");
    frmQA& qa = openAs(1, false);
    EXPECT_EQ(qa.windowTitle(), QStringLiteral("Question Editor -- "));
    gOfftaskWait = 42;
    qa.Timer1_Timer();
    EXPECT_EQ(qa.lblOfftask->text(), QStringLiteral("Offtask in     :            00 : 42"));
    gOfftaskDue = 2;
    qa.Timer1_Timer();
    EXPECT_TRUE(qa.cmdOfftaskActive->isVisible());
}

/*
 * Drives the question editor in proof mode: stepping with Next among incomplete questions,
 * blinking the captions of uncoded dimensions, and opening from the screen's proof button. The
 * tests code a question through the editor's own buttons and fields, then look at where Next leads
 * or which captions are blank. Timer4_Timer is called by hand, and successive calls alternate
 * between blanking and restoring, so the number of calls before a check matters. Expected messages
 * are registered before the action that brings them up.
 */
#include "QuestionEditorFixture.h"

#include "record/Completeness.h"

#include <QRadioButton>
#include <QTest>

using namespace kavro;
using kavro::test::QuestionEditorFixture;

class QuestionEditorProof : public QuestionEditorFixture {
protected:
    // Joins episode and question text, as in "3:E3 Q1", so one comparison covers both.
    QString where() { return editor().Combo1->currentText() + u':' + editor().txtQuestion->toPlainText(); }
    QStringList captions()
    {
        QStringList out;
        for (int d = 1; d <= 9; ++d)
            out << editor().frameOf(d)->title();
        return out;
    }
    // Builds the nine captions expected for a set of blank frames. Digits in blankDigits take the
    // caption from row 2 of gDimCaption, the others from row 1. Frame 6 is passed in, because its
    // wording depends on whether a teacher or a student asks.
    static QStringList captionsWithBlanks(const QString& blankDigits, const QString& respondent)
    {
        QStringList out;
        for (int d = 1; d <= 9; ++d) {
            const bool blank = blankDigits.contains(QChar(u'0' + d));
            out << (blank ? gDimCaption[2][d] : d == 6 ? respondent : gDimCaption[1][d]);
        }
        return out;
    }
};

TEST_F(QuestionEditorProof, NextGoesFromIncompleteQuestionToIncompleteQuestionAndWraps)
{
    addQuestion(1, QStringLiteral("E1 Q1"), "TN------");
    addQuestion(1, QStringLiteral("E1 Q2"), "T-------");
    addQuestion(2, QStringLiteral("E2 Q1"), "TN------");
    addQuestion(3, QStringLiteral("E3 Q1"), "S-------");
    addQuestion(3, QStringLiteral("E3 Q2"), "TN------");
    // The search stops at E1 Q2. Episode 2, where the opener stands, has nothing incomplete and
    // must not be shown.
    ASSERT_EQ(FindNextInvalidQuestion(gChkEp, gChkQ), 1);
    openAs(2, true, 2);
    EXPECT_EQ(where(), QStringLiteral("1:E1 Q2"));
    accessKey(Qt::Key_E);
    EXPECT_EQ(where(), QStringLiteral("3:E3 Q1"));
    EXPECT_EQ(editor().Label4->text(), QStringLiteral("Question #1 of 2:"));
    accessKey(Qt::Key_E); // past the last episode: the first again
    EXPECT_EQ(where(), QStringLiteral("1:E1 Q2"));

    // Choosing "no response" completes a teacher's question, so E1 Q2 drops out of the round and
    // E3 Q1 is the only one left.
    click(editor().findChild<QRadioButton*>(QStringLiteral("OptResp_1")));
    accessKey(Qt::Key_E);
    EXPECT_EQ(where(), QStringLiteral("3:E3 Q1"));
    accessKey(Qt::Key_E); // the only incomplete question: back to itself
    EXPECT_EQ(where(), QStringLiteral("3:E3 Q1"));

    click(editor().findChild<QRadioButton*>(QStringLiteral("OptResp_1")));
    // A student's question needs a name even without an answer; the button alone would leave it
    // incomplete.
    typeInto(editor().txtRespondName, QStringLiteral("Sam"));
    prompts.message(QStringLiteral("Everything coded; no invalid codes found"));
    accessKey(Qt::Key_E);
    // When the search finds nothing, the editor stays on the question it was showing and keeps the
    // Next button.
    EXPECT_EQ(where(), QStringLiteral("3:E3 Q1"));
    EXPECT_EQ(editor().Label4->text(), QStringLiteral("Question #1 of 2:"));
    EXPECT_TRUE(editor().cmdNxt->isVisible());
}

TEST_F(QuestionEditorProof, UncodedDimensionsBlinkUntilTheyAreCoded)
{
    addQuestion(1, QStringLiteral("Q"), "T-------");
    gChkEp = gChkQ = 1;
    frmQA& qa = openAs(2, true);
    const QString answers = QStringLiteral("Who answers question?");
    qa.Timer4_Timer();
    // Only the source is coded, so frames 2 to 9 go blank on the first tick and frame 1 keeps its
    // caption. The second 6 in the string changes nothing, as only membership is tested.
    EXPECT_EQ(captions(), captionsWithBlanks(QStringLiteral("2345678" "9") + u'6', answers));
    qa.Timer4_Timer();
    EXPECT_EQ(captions(), captionsWithBlanks({}, answers));

    click(qa.findChild<QRadioButton*>(QStringLiteral("OptResp_0")));
    typeInto(qa.txtRespondName, QStringLiteral("Ann"));
    qa.Timer4_Timer();
    EXPECT_EQ(captions(), captionsWithBlanks(QStringLiteral("345789"), answers));
    // Authenticity is coded while its caption is blank. The next tick has to restore it with the
    // others, and the tick after that must leave frame 3 out: "345789" becomes "45789".
    click(qa.findChild<QRadioButton*>(QStringLiteral("OptAuth_0")));
    qa.Timer4_Timer();
    EXPECT_EQ(captions(), captionsWithBlanks({}, answers));
    qa.Timer4_Timer();
    EXPECT_EQ(captions(), captionsWithBlanks(QStringLiteral("45789"), answers));

    // A student's question without a respondent: the respondent frame flashes as well,
    // and comes back with the student's caption.
    click(qa.findChild<QRadioButton*>(QStringLiteral("OptSrc_1")));
    qa.txtRespondName->clear();
    // The last tick blanked the frames, so this one restores them, and frame 6 now takes the
    // student's wording.
    qa.Timer4_Timer();
    EXPECT_EQ(qa.FrRespondName->title(), QStringLiteral("Who asks question?"));
    qa.Timer4_Timer();
    EXPECT_EQ(qa.FrRespondName->title(), gDimCaption[2][6]);
    typeInto(qa.txtRespondName, QStringLiteral("Sue"));
    qa.Timer4_Timer();
    EXPECT_EQ(qa.FrRespondName->title(), QStringLiteral("Who asks question?"));
}

TEST_F(QuestionEditorProof, TheBlinkStartsAfreshAtEveryOpening)
{
    addQuestion(1, QStringLiteral("Q"), "T-------", QStringLiteral("Ann"));
    gChkEp = gChkQ = 1;
    // The first opening ends after three ticks, in the blank half. If that state were carried
    // over, the first tick of the second opening would restore the captions where a blank is
    // expected.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        frmQA& qa = openAs(2, true);
        qa.Timer4_Timer();
        EXPECT_EQ(qa.FrResponse->title(), gDimCaption[2][2]);
        if (opening == 1) {
            qa.Timer4_Timer();
            qa.Timer4_Timer(); // left blank
        }
        click(qa.cmdReturn);
    }
}

TEST_F(QuestionEditorProof, OpeningFromTheScreenShowsWhatTheCheckFound)
{
    lessonUnderWay();
    addQuestion(1, QStringLiteral("E1 Q1"), "TN------");
    addQuestion(2, QStringLiteral("E2 Q1"), "TN------");
    // A teacher's question with an answer but no further codes, the only incomplete one in the
    // record.
    addQuestion(2, QStringLiteral("E2 Q2"), "TY------");
    screen().Timer3_Timer();
    press(screen().cmdProof);
    EXPECT_EQ(where(), QStringLiteral("2:E2 Q2"));
    EXPECT_TRUE(editor().cmdNxt->isVisible());
    click(editor().cmdReturn);
    EXPECT_TRUE(screen().isVisible());

    // With everything coded the screen only says so.
    colEpisodes->item(2)->questions()->item(2)->setResponse(1);
    // Response 1 has just completed E2 Q2, so the proof button now brings up this message and the
    // editor stays closed.
    prompts.message(QStringLiteral("Everything coded; no invalid codes found"));
    press(screen().cmdProof);
    EXPECT_FALSE(editorOpen());
    EXPECT_TRUE(screen().isVisible());
}

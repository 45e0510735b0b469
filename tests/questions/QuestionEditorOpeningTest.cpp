/*
 * Opens the question editor for its different callers, in review and in proof mode, and checks
 * which episode, question, controls and caption appear and what happens on return. A table of
 * cases drives the broad test, and single tests take up closing, editing the description, choosing
 * episodes and rows, long lists and field notes. The questions are added before the editor opens.
 * Proofing also starts from the shared cursor gChkEp and gChkQ, which a test sets itself or lets
 * FindNextInvalidQuestion move.
 */
#include "QuestionEditorFixture.h"

#include "lesson/dlgFieldNote.h"
#include "platform/Form.h"
#include "record/Completeness.h"

#include <QKeySequence>
#include <QTest>

using namespace kavro;
using kavro::test::QuestionEditorFixture;

namespace {

struct OpeningCase {
    const char* name;
    // Selects how the editor is opened: 0 presses the screen's own buttons, 1 to 3 go through
    // openAs. Values below 2 also run with a lesson under way.
    qint16 routine;
    bool proofing;
    qint16 openerEpisode; // the episode editor's current episode (callers 2 and 3)
    const char* episode;  // Combo1 shows
    const char* position; // Label4
    const char* question; // txtQuestion
    bool next;            // "N&ext" shown, Timer4 running
    bool strip;           // status strip shown, Timer1 running
    const char* caption;
};

// GoogleTest finds this overload through the argument's namespace, so a failing case is reported
// by its name and not as raw bytes.
void PrintTo(const OpeningCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

class QuestionEditorOpening : public QuestionEditorFixture {
protected:
    // Episode 1: complete, incomplete, complete; episode 2: two complete questions.
    void twoEpisodes()
    {
        // The codes decide completeness: "T-------" has a source but no response, while "TN------"
        // is a teacher's question without an answer, which needs nothing more. The last argument
        // is the number that txtSegNum shows later.
        addQuestion(1, QStringLiteral("E1 Q1"), "TYNNRY-U", QStringLiteral("Ann"), 1);
        addQuestion(1, QStringLiteral("E1 Q2"), "T-------", {}, 2);
        addQuestion(1, QStringLiteral("E1 Q3"), "TN------", {}, 2);
        addQuestion(2, QStringLiteral("E2 Q1"), "TN------", {}, 1);
        addQuestion(2, QStringLiteral("E2 Q2"), "SNA-----", QStringLiteral("Bob"), 3);
        // Distinct descriptions let a test tell from Text1 alone which episode is shown.
        colEpisodes->item(1)->setDescript(QStringLiteral("Fractions"));
        colEpisodes->item(2)->setDescript(QStringLiteral("Decimals"));
    }
};

// The fixture already brings the test base class, so only the parameter interface is added here.
class QuestionEditorByCaller : public QuestionEditorOpening, public ::testing::WithParamInterface<OpeningCase> {
};

// Review opens at the last question: routines 0 and 1 take the last episode ("E2 Q2"), routines 2
// and 3 the opener's episode, so opener episode 1 gives "E1 Q3". Proof goes to the incomplete "E1
// Q2" even when the opener stands at episode 2. The Next button follows the mode, whereas the
// strip and the class ID in the caption follow the routine.
const OpeningCase kOpeningCases[] = {
    {"screen review", 0, false, 0, "2", "Question #2 of 2:", "E2 Q2", false, true,
     "Question Editor -- Class ID  7-2-3"},
    {"screen proof", 0, true, 0, "1", "Question #2 of 3:", "E1 Q2", true, true,
     "Question Editor -- Class ID  7-2-3"},
    {"live form review", 1, false, 0, "2", "Question #2 of 2:", "E2 Q2", false, true,
     "Question Editor -- Class ID  7-2-3"},
    {"live form proof", 1, true, 0, "1", "Question #2 of 3:", "E1 Q2", true, true,
     "Question Editor -- Class ID  7-2-3"},
    {"episode editor review", 2, false, 1, "1", "Question #3 of 3:", "E1 Q3", false, false, "Question Editor"},
    {"episode editor proof", 2, true, 2, "1", "Question #2 of 3:", "E1 Q2", true, false, "Question Editor"},
    {"statistics review", 3, false, 2, "2", "Question #2 of 2:", "E2 Q2", false, false, "Question Editor"},
};

INSTANTIATE_TEST_SUITE_P(CallersAndModes, QuestionEditorByCaller, ::testing::ValuesIn(kOpeningCases),
                         [](const ::testing::TestParamInfo<OpeningCase>& info) {
                             // GoogleTest does not accept spaces in the names of parameterised
                             // tests, so "screen review" becomes "screen_review".
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

TEST_P(QuestionEditorByCaller, ShowsItsQuestionAndControlsAndReturns)
{
    const OpeningCase& c = GetParam();
    const bool lesson = c.routine < 2;
    if (lesson)
        lessonUnderWay();
    twoEpisodes();
    if (c.routine == 0) {
        // Calling the handler directly makes the timer's step happen now, without waiting for its
        // interval.
        screen().Timer3_Timer();
        press(c.proofing ? screen().cmdProof : screen().cmdReview);
        // Fatal on failure, because the checks below work on the open editor.
        ASSERT_TRUE(editorOpen());
        EXPECT_FALSE(screen().isVisible());
        activate(&editor()); // as the window manager does with a new window
    } else {
        if (c.proofing) {
            // Moves the shared cursor to the one incomplete question, E1 Q2, wherever it stood
            // before; the proof then opens there. A result of 1 means that one was found.
            ASSERT_EQ(FindNextInvalidQuestion(gChkEp, gChkQ), 1);
        }
        openAs(c.routine, c.proofing, c.openerEpisode);
    }
    frmQA& qa = editor();
    EXPECT_TRUE(qa.isVisible());
    EXPECT_EQ(qa.Combo1->currentText(), QLatin1String(c.episode));
    EXPECT_EQ(qa.Combo1->count(), 2);
    EXPECT_EQ(qa.Label4->text(), QLatin1String(c.position));
    EXPECT_EQ(qa.txtQuestion->toPlainText(), QLatin1String(c.question));
    EXPECT_EQ(qa.Text1->toPlainText(), QLatin1String(*c.episode == '1' ? "Fractions" : "Decimals"));
    // Takes the row number out of the expected label: "Question #2 of 3:" is cut after the # to "2
    // of 3:", then at the first space to "2".
    const int shown = QString::fromLatin1(c.position).section(u'#', 1).section(u' ', 0, 0).toInt();
    EXPECT_TRUE(qa.lVwQ->isRowSelected(shown));
    // Together with the check above this rules out an earlier row that stayed selected.
    EXPECT_EQ(qa.lVwQ->selectedRowCount(), 1);
    EXPECT_EQ(qa.cmdNxt->isVisible(), c.next);
    EXPECT_EQ(qa.Timer4->isEnabled(), c.next);
    EXPECT_EQ(qa.FrTimerNOfftask->isVisible(), c.strip);
    EXPECT_EQ(qa.Timer1->isEnabled(), c.strip);
    EXPECT_EQ(qa.windowTitle(), QLatin1String(c.caption));
    // The casts give the braced list a single element type; pointers to different widget classes
    // would not let it be deduced.
    for (QWidget* w : {static_cast<QWidget*>(qa.cmdInsA), static_cast<QWidget*>(qa.cmdInsB),
                       static_cast<QWidget*>(qa.cmdDrop), static_cast<QWidget*>(qa.cmdDitto),
                       static_cast<QWidget*>(qa.txtQuestion), static_cast<QWidget*>(qa.txtSegNum),
                       static_cast<QWidget*>(qa.cmdReturn)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(qa.cmdReseq->isEnabled());
    EXPECT_TRUE(qa.txtQuestion->hasFocus());

    accessKey(Qt::Key_R);
    EXPECT_FALSE(editorOpen());
    if (c.routine == 0) {
        EXPECT_TRUE(screen().isVisible());
        // The screen goes back to the description of episode 1, even after the review case that
        // showed episode 2.
        EXPECT_EQ(screen().txtEpisodeName->text(), QStringLiteral("Fractions"));
    } else {
        // The order counts as well: the opener hears of the return first and refreshes afterwards.
        EXPECT_EQ(opener.calls, QStringList({QStringLiteral("returned"), QStringLiteral("refreshed")}));
    }
}

// Closing the window without the Return button must still give the opener both calls, in the same
// order.
TEST_F(QuestionEditorOpening, TheSystemCloseKeyReturnsToTheOpener)
{
    addQuestion(1, QStringLiteral("Q"), "TN------");
    openAs(2, false).close();
    EXPECT_FALSE(editorOpen());
    EXPECT_EQ(opener.calls, QStringList({QStringLiteral("returned"), QStringLiteral("refreshed")}));
}

TEST_F(QuestionEditorOpening, ReturnRefreshesTheScreensDescriptionFromTheRecord)
{
    lessonUnderWay();
    addQuestion(1, QStringLiteral("Q"), "TN------");
    press(screen().cmdReview);
    frmQA& qa = editor();
    qa.Text1->setFocus();
    // Puts the cursor behind the existing text, so that the typed words are appended to
    // "Fractions".
    QTest::keyClick(qa.Text1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(qa.Text1, QStringLiteral(" and decimals"));
    // Typing alone has already changed the record; Return then only has to bring the screen's copy
    // up to date.
    EXPECT_EQ(colEpisodes->item(1)->Descript(), QStringLiteral("Fractions and decimals"));
    click(qa.cmdReturn);
    EXPECT_EQ(screen().txtEpisodeName->text(), QStringLiteral("Fractions and decimals"));
}

TEST_F(QuestionEditorOpening, ChoosingAnotherEpisodeKeepsTheMode)
{
    twoEpisodes();
    // The cursor points at episode 2 while the opener is at episode 1, which shows that proofing
    // goes by the cursor. Episode 2 has two questions, so position 3 is cut back to the second.
    gChkEp = 2;
    gChkQ = 3; // beyond episode 1's questions: its last one
    frmQA& qa = openAs(2, true, 1);
    EXPECT_EQ(qa.Label4->text(), QStringLiteral("Question #2 of 2:"));
    qa.Combo1->setFocus();
    QTest::keyClick(qa.Combo1, Qt::Key_Up); // a choose-only list: the arrow chooses
    EXPECT_EQ(qa.Combo1->currentText(), QStringLiteral("1"));
    // Position 3 does exist in episode 1, and it is also that episode's last question.
    EXPECT_EQ(qa.Label4->text(), QStringLiteral("Question #3 of 3:"));
    EXPECT_EQ(qa.Text1->toPlainText(), QStringLiteral("Fractions"));
    EXPECT_EQ(rows(), QStringList({QStringLiteral("1. E1 Q1"), QStringLiteral("2. E1 Q2"), QStringLiteral("3. E1 Q3")}));
}

TEST_F(QuestionEditorOpening, ClickingARowShowsItsQuestion)
{
    twoEpisodes();
    // Review starts at question 3, so the click on row 1 is a real move and row 3 has a selection
    // to lose.
    frmQA& qa = openAs(2, false, 1);
    clickRow(1);
    EXPECT_EQ(qa.iCurQ, 1);
    EXPECT_EQ(qa.Label4->text(), QStringLiteral("Question #1 of 3:"));
    EXPECT_EQ(qa.txtQuestion->toPlainText(), QStringLiteral("E1 Q1"));
    EXPECT_EQ(qa.txtRespondName->text(), QStringLiteral("Ann"));
    EXPECT_EQ(qa.txtSegNum->text(), QStringLiteral("1"));
    // A dash marks a dimension in which no button is chosen.
    EXPECT_EQ(selectedButtons(), QStringLiteral("TYNNRY-U"));
    EXPECT_TRUE(qa.lVwQ->isRowSelected(1));
    EXPECT_FALSE(qa.lVwQ->isRowSelected(3));
    EXPECT_FALSE(qa.cmdDitto->isEnabled()); // nothing before question 1
    // The keyboard moves through the rows as well.
    QTest::keyClick(qa.lVwQ, Qt::Key_Down);
    EXPECT_EQ(qa.txtQuestion->toPlainText(), QStringLiteral("E1 Q2"));
    EXPECT_EQ(selectedButtons(), QStringLiteral("T-------"));
}

// A list longer than its view: the shown question's row is in sight however the editor
// opens, and the keys and clicks that move through a list reach every row.
TEST_F(QuestionEditorOpening, ALongListKeepsTheShownRowInSight)
{
    // Question 150 is the only incomplete one; the proof part below opens there.
    for (int i = 1; i <= 300; ++i)
        addQuestion(1, QStringLiteral("Q%1").arg(i), i == 150 ? "T-------" : "TN------");
    // The row must be the sole selected one and its whole rectangle must lie inside the viewport,
    // so a row cut off at the edge fails.
    const auto inSight = [](const frmQA& qa, int row) {
        const QuestionListView* list = qa.lVwQ;
        return list->isRowSelected(row) && list->selectedRowCount() == 1 &&
               list->viewport()->rect().contains(list->visualRect(list->indexOfRow(row)));
    };
    frmQA& qa = openAs(2, false);
    EXPECT_TRUE(inSight(qa, 300));
    // Integer division drops a partly visible row. If 20 rows fit, the top one must be 301 - 20 =
    // 281, since 281 to 300 are 20 rows.
    const int rowsInSight = qa.lVwQ->viewport()->height() / qa.lVwQ->visualRect(qa.lVwQ->indexOfRow(1)).height();
    EXPECT_EQ(qa.lVwQ->indexAt(QPoint(2, 2)), qa.lVwQ->indexOfRow(301 - rowsInSight))
        << "whole rows from the top, the last one at the bottom";
    struct Step {
        Qt::Key key;
        int shown; // 0: below the first row, above the last
    };
    // Up on row 1 must stay there. How far a page key goes depends on the height of the view, so
    // those steps, and the Down after them, only require that the row changes.
    const Step steps[] = {{Qt::Key_Home, 1}, {Qt::Key_Up, 1},       {Qt::Key_PageDown, 0}, {Qt::Key_End, 300},
                          {Qt::Key_Up, 299}, {Qt::Key_PageUp, 0}, {Qt::Key_Down, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        // Taken before the key is sent, as the comparison for steps without a fixed target.
        const int before = qa.iCurQ;
        QTest::keyClick(qa.lVwQ, step.key);
        if (step.shown > 0)
            EXPECT_EQ(qa.iCurQ, step.shown);
        else
            EXPECT_NE(qa.iCurQ, before);
        EXPECT_TRUE(inSight(qa, qa.iCurQ));
        EXPECT_EQ(qa.txtQuestion->toPlainText(), QStringLiteral("Q%1").arg(qa.iCurQ));
    }
    clickRow(2);
    EXPECT_EQ(qa.Label4->text(), QStringLiteral("Question #2 of 300:"));
    click(qa.cmdReturn);

    gChkEp = 1;
    gChkQ = 150;
    frmQA& proof = openAs(2, true);
    EXPECT_TRUE(inSight(proof, 150));
    accessKey(Qt::Key_I);
    EXPECT_TRUE(inSight(proof, 151));
    // mid() counts from 0, so this reads rows 150 to 152. The inserted question stands in row 151
    // as "#. ", without a number, and Q151 keeps its number 151 although it has moved down a row.
    EXPECT_EQ(rows().mid(149, 3),
              QStringList({QStringLiteral("150. Q150"), QStringLiteral("#. "), QStringLiteral("151. Q151")}));
}

TEST_F(QuestionEditorOpening, FieldnotesOpenTheNotesOfTheCaller)
{
    addQuestion(1, QStringLiteral("Q"), "TN------");
    click(openAs(3, false).Command1);
    // The single entry shows that asking for the notes is not reported as a return.
    EXPECT_EQ(opener.calls, QStringList(QStringLiteral("field notes")));
    EXPECT_TRUE(editorOpen());
}

TEST_F(QuestionEditorOpening, FieldnotesDuringTheLessonAreTheLessonsNotes)
{
    lessonUnderWay();
    screen().notes = QStringLiteral("Noisy start");
    press(screen().cmdReview);
    // Must be set up before the click: the dialog is modal, and Hide() in the handler ends it so
    // that the click can come back.
    prompts.modal(QStringLiteral("dlgFieldNote"), [](QObject* w) {
        auto* dialog = static_cast<dlgFieldNote*>(w);
        EXPECT_EQ(dialog->Text1->toPlainText(), QStringLiteral("Noisy start"));
        dialog->Hide();
    });
    click(editor().Command1);
    EXPECT_TRUE(editorOpen());
}

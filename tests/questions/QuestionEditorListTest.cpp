/*
 * Checks the commands that change the question list, from a table: a row gives the starting
 * questions, the row to click, a string of command letters and the expected end state. One
 * parameterised test builds episode 1, opens the editor, plays the letters in order and then
 * compares the stored list, the rows shown, the selection, the enabled controls and the focus.
 * Stored questions and row captions are listed separately because captions keep their old numbers
 * until Reseq.
 */
#include "QuestionEditorFixture.h"
#include "Windows.h"

#include <QApplication>

using namespace kavro;
using kavro::test::QuestionEditorFixture;

namespace {

struct ListCase {
    const char* name;
    int questions; // the first n of Q1, Q2, Q3
    int start;     // the row clicked first (0: none)
    // a "&Insert A", b "Insert B", p "Dro&p", r "Reseq", m "&Normal", and "&Ditto"
    // answered y (Yes), n (No) or c (Cancel); A and P the access keys of "&Insert A" and
    // "Dro&p" held down
    const char* commands;
    QStringList questionsAfter; // summaries
    QStringList rowsAfter;
    const char* position; // Label4
    int shown;            // the selected row and shown question, 0 for none
    bool reseq;
    const char* focus; // the control with the focus afterwards
};

// GoogleTest finds this by argument lookup and prints the case name in its messages instead of the
// bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.name;
}

// These strings must stay above kListCases: globals in one source file are initialised from top to
// bottom, and the table copies them.
const QString kQ1 = QStringLiteral("Q1/TYNNRY-U/Ann/1");
const QString kQ2 = QStringLiteral("Q2/SYATH-CE/Bob/2");
const QString kQ3 = QStringLiteral("Q3/TN------//3");
// An inserted question has no text, codes or respondent. It takes over the segment of the question
// it was inserted beside, or 1 in an empty episode.
QString fresh(int segment)
{
    return QStringLiteral("/--------//") + QString::number(segment);
}

} // namespace

class QuestionEditorList : public QuestionEditorFixture, public ::testing::WithParamInterface<ListCase> {};

// An inserted row shows "#. " and a drop leaves a gap in the numbers until Reseq numbers the rows
// afresh. For "aa" from row 1, the first insertion becomes row 2 and is selected, so the second
// goes behind it as row 3, and Q2 moves to fourth place while still labelled 2. After the last row
// is dropped, the selection moves up to the new last one.
const ListCase kListCases[] = {
    {"InsertAOnTheLast", 3, 3, "a", {kQ1, kQ2, kQ3, fresh(3)}, {"1. Q1", "2. Q2", "3. Q3", "#. "}, "Question #4:", 4,
     true, "txtQuestion"},
    {"InsertBOnTheFirst", 3, 1, "b", {fresh(1), kQ1, kQ2, kQ3}, {"#. ", "1. Q1", "2. Q2", "3. Q3"}, "Question #1:", 1,
     true, "txtQuestion"},
    {"InsertBInTheMiddle", 3, 3, "b", {kQ1, kQ2, fresh(3), kQ3}, {"1. Q1", "2. Q2", "#. ", "3. Q3"}, "Question #3:", 3,
     true, "txtQuestion"},
    {"TwoInsertions", 3, 1, "aa", {kQ1, fresh(1), fresh(1), kQ2, kQ3}, {"1. Q1", "#. ", "#. ", "2. Q2", "3. Q3"},
     "Question #3:", 3, true, "txtQuestion"},
    {"TwoInsertionsAndReseq", 3, 1, "aar", {kQ1, fresh(1), fresh(1), kQ2, kQ3}, {"1. Q1", "2. ", "3. ", "4. Q2", "5. Q3"},
     "Question #3:", 3, false, nullptr},
    {"InsertAHeldDown", 3, 3, "A", {kQ1, kQ2, kQ3, fresh(3)}, {"1. Q1", "2. Q2", "3. Q3", "#. "}, "Question #4:", 4,
     true, "txtQuestion"},
    {"DropTheMiddle", 3, 2, "p", {kQ1, kQ3}, {"1. Q1", "3. Q3"}, "Question #2 of 2:", 2, true, nullptr},
    {"DropTheLast", 3, 3, "p", {kQ1, kQ2}, {"1. Q1", "2. Q2"}, "Question #2 of 2:", 2, true, nullptr},
    {"DropHeldDown", 3, 1, "P", {kQ2, kQ3}, {"2. Q2", "3. Q3"}, "Question #1 of 2:", 1, true, nullptr},
    {"DropAndReseq", 3, 1, "pr", {kQ2, kQ3}, {"1. Q2", "2. Q3"}, "Question #1 of 2:", 1, false, nullptr},
    {"DropTheOnlyQuestion", 1, 1, "p", {}, {}, "Question #0 of 0:", 0, false, nullptr},
    {"DropTheOnlyQuestionThenInsertB", 1, 1, "pb", {fresh(1)}, {"#. "}, "Question #1:", 1, true, "txtQuestion"},
    {"InsertAInAnEmptyEpisode", 0, 0, "a", {fresh(1)}, {"#. "}, "Question #1:", 1, true, "txtQuestion"},
    {"InsertBInAnEmptyEpisode", 0, 0, "b", {fresh(1)}, {"#. "}, "Question #1:", 1, true, "txtQuestion"},
    {"DittoYesCopiesTheCoding", 3, 2, "y", {kQ1, QStringLiteral("Q2/TYNNRY-U/Ann/2"), kQ3}, {"1. Q1", "2. Q2", "3. Q3"},
     "Question #2 of 3:", 2, false, "txtQuestion"},
    {"DittoNoCopiesTheTextAsWell", 3, 2, "n", {kQ1, QStringLiteral("Q1/TYNNRY-U/Ann/2"), kQ3},
     {"1. Q1", "2. Q1", "3. Q3"}, "Question #2 of 3:", 2, false, "txtQuestion"},
    {"DittoCancelChangesNothing", 3, 3, "c", {kQ1, kQ2, kQ3}, {"1. Q1", "2. Q2", "3. Q3"}, "Question #3 of 3:", 3, false,
     "txtQuestion"},
    {"Normal", 3, 2, "m", {kQ1, QStringLiteral("Q2/TYNNRN-U/Bob/2"), kQ3}, {"1. Q1", "2. Q2", "3. Q3"},
     "Question #2 of 3:", 2, false, "txtRespondName"},
};

// The case name becomes part of the test name, so it must be unique and hold no blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Operations, QuestionEditorList, ::testing::ValuesIn(kListCases),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST_P(QuestionEditorList, ChangesTheListInPlace)
{
    const ListCase& c = GetParam();
    // Added first so that a case with no questions still has an episode to insert into.
    colEpisodes->add(NewEpisode());
    if (c.questions >= 1)
        addQuestion(1, QStringLiteral("Q1"), "TYNNRY-U", QStringLiteral("Ann"), 1);
    if (c.questions >= 2)
        addQuestion(1, QStringLiteral("Q2"), "SYATH-CE", QStringLiteral("Bob"), 2);
    if (c.questions >= 3)
        addQuestion(1, QStringLiteral("Q3"), "TN------", {}, 3);
    // Kept from before the commands, to prove that they edit this list and do not put another in
    // its place.
    const QuestionListRef list = colEpisodes->item(1)->questions();
    frmQA& qa = openAs(2, false);
    if (c.start >= 1)
        clickRow(c.start);

    for (const char* command = c.commands; *command; ++command) {
        switch (*command) {
        case 'a':
            accessKey(Qt::Key_I);
            break;
        case 'b':
            click(qa.cmdInsB);
            break;
        case 'p':
            accessKey(Qt::Key_P);
            break;
        case 'r':
            click(qa.cmdReseq);
            break;
        case 'm':
            accessKey(Qt::Key_N);
            break;
        case 'A':
        case 'P':
            // Holding the key down must count as one press: the A case expects one new question,
            // the P case one question fewer.
            test::HoldKey(*command == 'A' ? Qt::Key_I : Qt::Key_P, Qt::AltModifier, 20);
            break;
        default: {
            const MsgAnswer answer = *command == 'y' ? MsgAnswer::Yes : *command == 'n' ? MsgAnswer::No : MsgAnswer::Cancel;
            // The answer has to be set up before the key is pressed, because the question comes up
            // while the press is handled.
            prompts.message(QStringLiteral("Duplicate coding only?"), answer, MsgButtons::YesNoCancel, MsgAnswer::Yes,
                            QStringLiteral("Ditto"));
            accessKey(Qt::Key_D);
            break;
        }
        }
    }

    EXPECT_EQ(colEpisodes->item(1)->questions(), list); // the episode's own list, edited in place
    EXPECT_EQ(summaries(1), c.questionsAfter);
    EXPECT_EQ(rows(), c.rowsAfter);
    EXPECT_EQ(qa.Label4->text(), QLatin1String(c.position));
    EXPECT_EQ(qa.iCurQ, c.shown);
    if (c.shown >= 1) {
        EXPECT_TRUE(qa.lVwQ->isRowSelected(c.shown));
        EXPECT_EQ(qa.lVwQ->selectedRowCount(), 1);
        EXPECT_EQ(qa.txtQuestion->toPlainText(), list->item(c.shown)->question());
        EXPECT_EQ(qa.txtSegNum->text(), QString::number(list->item(c.shown)->iSgQ()));
    }
    EXPECT_EQ(qa.cmdReseq->isEnabled(), c.reseq);
    // Coding needs a question; inserting never does.
    const bool any = !c.questionsAfter.isEmpty();
    for (QWidget* w : {static_cast<QWidget*>(qa.txtQuestion), static_cast<QWidget*>(qa.txtRespondName),
                       static_cast<QWidget*>(qa.txtSegNum), static_cast<QWidget*>(qa.UpDown1),
                       static_cast<QWidget*>(qa.cmdDrop),
                       static_cast<QWidget*>(qa.FrSource), static_cast<QWidget*>((*qa.OptSrc)[0])})
        EXPECT_EQ(w->isEnabled(), any) << w->objectName().toStdString();
    EXPECT_TRUE(qa.cmdInsA->isEnabled());
    EXPECT_TRUE(qa.cmdInsB->isEnabled());
    // Ditto copies from the question before, so the first one has nothing to copy. With Yes, Q2
    // takes the codes and respondent of Q1 but keeps its own text and segment 2; with No it takes
    // the text as well.
    EXPECT_EQ(qa.cmdDitto->isEnabled(), c.shown >= 2);
    if (!any) {
        EXPECT_EQ(qa.txtSegNum->text(), QString());
        EXPECT_EQ(shownFrames(), QStringLiteral("12"));
    }
    // A null name means that the case makes no demand on the focus.
    if (c.focus) {
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.focus));
    }
}

#include "LiveFormFixture.h"
#include "Windows.h"

#include "files/AuditLog.h"
#include "platform/Form.h"
#include "record/QuestionLayout.h"
#include "record/SharedState.h"
#include "record/questionInfo.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace kavro;
using kavro::test::ClippedCaptions;
using kavro::test::LiveFormFixture;

namespace {

// The codes of a stored question as its letters, in the order of the code line of the
// episode file, with the respondent: "T,Y,N,N,R,N,,U|Ann".
QString codesOf(const questionInfo& q)
{
    return QStringList{q.strSrc(),   q.strRspns(), q.strAuth(),  q.strUptake(),
                       q.strCogLev(), q.strPFMany(), q.strTResp(), q.strElab()}
               .join(u',')
        + u'|' + q.strRspnName();
}

} // namespace

class Entry : public LiveFormFixture {
protected:
    const questionInfo& lastQuestion() { return *gCurQuestions->item(gCurQuestions->count()); }

    // At rest: the question box is empty and has the focus, and every code box is hidden
    // and empty.
    void expectAtRest(int questions)
    {
        frmEnterQA& qa = form();
        EXPECT_TRUE(qa.txtQuestion->toPlainText().isEmpty());
        EXPECT_EQ(focusedBox(), 0);
        EXPECT_EQ(shownBoxes(), QString());
        for (int k = 1; k <= 10; ++k)
            EXPECT_TRUE(qa.Label[k]->isHidden()) << "Label" << k;
        for (int k = 1; k <= 9; ++k)
            EXPECT_TRUE(qa.Text[k]->text().isEmpty()) << "Text" << k;
        EXPECT_EQ(qa.Frame1->title(), QStringLiteral("Question #%1:").arg(questions + 1));
    }
};

TEST_F(Entry, TheFourLayoutsWithTheDefaultLetters)
{
    struct Case {
        const char* source;
        const char* response;
        const char* visited; // the boxes Enter walks, in order
        const char* codes;
        const char* record;  // the audit-log record, after "REVISE ? 1 : n = "
    };
    // Every box is closed with Enter alone, except the source, the response and the
    // respondent ("Ann").
    const Case cases[] = {
        {"T", "Y", "12345679", "T,Y,N,N,R,N,,U|Ann",
         " SRC: T; RSP: Y; AUTH: N; UP: N; COG: R; RSPNAME: Ann; MANY: N; TRSP: ; ELAB: U; 09:05:00"},
        {"S", "Y", "12345689", "S,Y,N,N,R,,A,U|Ann",
         " SRC: S; RSP: Y; AUTH: N; UP: N; COG: R; RSPNAME: Ann; MANY: ; TRSP: A; ELAB: U; 09:05:00"},
        {"T", "N", "12", "T,N,,,,,,|",
         " SRC: T; RSP: N; AUTH: ; UP: ; COG: ; RSPNAME: ; MANY: ; TRSP: ; ELAB: ; 09:05:00"},
        {"S", "N", "126", "S,N,,,,,,|Ann",
         " SRC: S; RSP: N; AUTH: ; UP: ; COG: ; RSPNAME: Ann; MANY: ; TRSP: ; ELAB: ; 09:05:00"},
    };
    startQuestions();
    at(9, 5);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + c.response);
        const qsizetype logged = bakBytes().size();
        const QString text = QStringLiteral("Why %1%2?").arg(QLatin1String(c.source), QLatin1String(c.response));
        type(text);
        enter();
        QString visited;
        for (int step = 0; step < 12 && focusedBox() > 0; ++step) {
            const int box = focusedBox();
            visited += QChar(u'0' + box);
            if (box == 1)
                type(QLatin1String(c.source));
            else if (box == 2)
                type(QLatin1String(c.response));
            else if (box == 6)
                type(QStringLiteral("Ann"));
            EXPECT_EQ(ClippedCaptions(&form()), QStringList()) << "at box " << box;
            enter();
        }
        ++n;
        EXPECT_EQ(visited, QLatin1String(c.visited));
        // The walk is the layout the question editor shows for the same codes.
        const QuestionLayout layout = LayoutFor(QString::fromLatin1(c.source), QString::fromLatin1(c.response), true);
        QString applies;
        for (int k = 1; k <= 9; ++k)
            if (layout.applies[k])
                applies += QChar(u'0' + k);
        EXPECT_EQ(visited, applies);
        EXPECT_EQ(visited.back(), QChar(u'0' + layout.lastBox));

        ASSERT_EQ(gCurQuestions->count(), n);
        EXPECT_EQ(lastQuestion().question(), text);
        EXPECT_EQ(codesOf(lastQuestion()), QLatin1String(c.codes));
        EXPECT_EQ(lastQuestion().iEpQ(), 1);
        EXPECT_EQ(lastQuestion().iSgQ(), 1);
        EXPECT_EQ(bakSince(logged), QStringLiteral("REVISE ? 1 : %1 = %2\n%3\r\n")
                                        .arg(n)
                                        .arg(text, QLatin1String(c.record))
                                        .toLatin1());
        expectAtRest(n);
    }
}

TEST_F(Entry, LayoutsAsTheSourceAndResponseAreTyped)
{
    frmEnterQA& qa = startQuestions();
    type(QStringLiteral("Who?"));
    EXPECT_EQ(shownBoxes(), QString()); // typing alone shows nothing
    press(Qt::Key_Down);                 // Down acts as Enter, in the question box too
    EXPECT_EQ(shownBoxes(), QStringLiteral("12345"));
    EXPECT_EQ(focusedBox(), 1);

    type(QStringLiteral("s"));
    EXPECT_EQ(qa.Text[1]->text(), QStringLiteral("S"));
    EXPECT_EQ(shownBoxes(), QStringLiteral("1234568"));
    EXPECT_EQ(qa.Label[6]->text(), QStringLiteral("Who asks question?"));
    EXPECT_TRUE(qa.Label[10]->isHidden()); // the heading waits for the response

    press(Qt::Key_Down);
    type(QStringLiteral("n"));
    EXPECT_EQ(qa.Text[2]->text(), QStringLiteral("N"));
    EXPECT_EQ(shownBoxes(), QStringLiteral("126"));

    type(QStringLiteral("y"));
    EXPECT_EQ(shownBoxes(), QStringLiteral("12345689"));
    EXPECT_FALSE(qa.Label[10]->isHidden());
    EXPECT_EQ(qa.Label[10]->text(), QStringLiteral("TEACHER RESPONSE"));

    // Up goes back one visible box at a time, from box 1 to the question box.
    press(Qt::Key_Up);
    EXPECT_EQ(focusedBox(), 1);
    type(QStringLiteral("t"));
    EXPECT_EQ(shownBoxes(), QStringLiteral("12345679"));
    EXPECT_EQ(qa.Label[6]->text(), QStringLiteral("Who answers question?"));
    EXPECT_EQ(qa.Label[10]->text(), QStringLiteral("TEACHER EVALUATION/FOLLOWUP"));
    press(Qt::Key_Up);
    EXPECT_EQ(focusedBox(), 0);
    EXPECT_EQ(gCurQuestions->count(), 0);
}

TEST_F(Entry, UpInTheQuestionTextMovesOnlyTheCaretUntilTheTextIsClosed)
{
    frmEnterQA& qa = startQuestions();
    type(QStringLiteral("Why"));
    press(Qt::Key_Up);
    EXPECT_EQ(focusedBox(), 0);
    EXPECT_EQ(qa.txtQuestion->toPlainText(), QStringLiteral("Why"));
    EXPECT_EQ(shownBoxes(), QString());
}

TEST_F(Entry, ASourceChangeKeepsTheHiddenLetterOfBoxesSevenAndEight)
{
    frmEnterQA& qa = startQuestions();
    // Teacher, answered, "Y" in box 7; then the source becomes S: box 7 hides with its letter.
    enterQuestion(QStringLiteral("One"), {QStringLiteral("T"), QStringLiteral("Y"), QString(), QString(), QString(),
                                          QStringLiteral("Ann")});
    ASSERT_EQ(focusedBox(), 7);
    type(QStringLiteral("Y"));
    qa.Text[1]->setFocus();
    type(QStringLiteral("S"));
    EXPECT_TRUE(qa.Text[7]->isHidden());
    EXPECT_EQ(qa.Text[7]->text(), QStringLiteral("Y"));
    EXPECT_FALSE(qa.Text[8]->isHidden());
    ctrlN();
    EXPECT_EQ(codesOf(lastQuestion()), QStringLiteral("S,Y,N,N,R,Y,,|Ann"));

    // Student, answered, "C" in box 8; then the source becomes T: box 8 keeps its letter.
    enterQuestion(QStringLiteral("Two"), {QStringLiteral("S"), QStringLiteral("Y"), QString(), QString(), QString(),
                                          QStringLiteral("Bo")});
    ASSERT_EQ(focusedBox(), 8);
    type(QStringLiteral("C"));
    qa.Text[1]->setFocus();
    type(QStringLiteral("T"));
    EXPECT_TRUE(qa.Text[8]->isHidden());
    EXPECT_FALSE(qa.Text[7]->isHidden());
    EXPECT_EQ(qa.Text[7]->text(), QString()); // box 7 was hidden: it comes back empty
    ctrlN();
    EXPECT_EQ(codesOf(lastQuestion()), QStringLiteral("T,Y,N,N,R,,C,|Bo"));
}

TEST_F(Entry, ALetterABoxDoesNotTakeGivesWayToItsDefault)
{
    struct Case {
        int box;
        const char* typed;
        const char* after; // the box's text after Enter
    };
    const Case cases[] = {
        {1, "x", "T"}, {2, "q", "Y"}, {3, "y", "N"}, {4, "r", "N"}, {5, "n", "R"},
        {7, "a", "N"}, {9, "z", "U"},
        // Accepted letters stay, in the case typed (only boxes 1 and 2 write capitals).
        {3, "a", "a"}, {4, "t", "t"}, {5, "h", "h"}, {7, "y", "y"}, {9, "e", "e"},
    };
    frmEnterQA& qa = startQuestions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        type(QStringLiteral("Q"));
        enter();
        if (c.box >= 2) {
            type(QStringLiteral("T"));
            enter();
        }
        if (c.box > 2) {
            // An answered teacher question shows every box but 8.
            type(QStringLiteral("Y"));
            enter();
            qa.Text[c.box]->setFocus();
        }
        ASSERT_EQ(focusedBox(), c.box);
        type(QLatin1String(c.typed));
        EXPECT_EQ(qa.Text[c.box]->text(), QLatin1String(c.typed));
        if (c.box <= 2) { // the change rule selects it, to be typed over
            EXPECT_EQ(qa.Text[c.box]->selectedText(), QLatin1String(c.typed));
        }
        press(Qt::Key_Down);
        if (c.box == 9) {
            // Box 9 ends the entry.
            EXPECT_EQ(lastQuestion().strElab(), QString::fromLatin1(c.after).toUpper());
            continue;
        }
        EXPECT_EQ(qa.Text[c.box]->text(), QLatin1String(c.after));
        qa.Command[7]->click(); // "Scr&ap"
    }
}

TEST_F(Entry, AnAltLetterThatIsNoAccessKeyJustNowTypesNothing)
{
    // Each case: the box with the focus, the Alt letter of a command that is disabled (or
    // of none) in that state. Such a key must not reach the box: in box 1 an "s" makes the
    // question a student's, in box 2 an "l" leaves the response not coded.
    struct Case {
        int box; // 0 the question box
        char letter;
    };
    const Case cases[] = {
        {0, 'e'}, // "&End Class" is disabled while a question is coded
        {1, 's'}, // "&SEGMENT"
        {2, 'l'}, // "&Last"
        {3, 'r'}, // "&Review"
        {6, 'f'}, // "Proo&f"
        {7, 'z'}, // no command at all
        {0, 'q'},
    };
    frmEnterQA& qa = startQuestions();
    enterQuestion(QStringLiteral("First"), {QStringLiteral("T"), QStringLiteral("N")});
    type(QStringLiteral("Why"));
    enter();
    for (const char* letter : {"T", "Y", "A", "", "", "Ann", "Y"}) {
        type(QLatin1String(letter));
        enter();
    }
    ASSERT_EQ(focusedBox(), 9);
    const QString layout = shownBoxes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        if (c.box == 0)
            qa.txtQuestion->setFocus();
        else
            qa.Text[c.box]->setFocus();
        const QString before = c.box == 0 ? qa.txtQuestion->toPlainText() : qa.Text[c.box]->text();
        press(Qt::Key(Qt::Key_A + (c.letter - 'a')), Qt::AltModifier);
        EXPECT_EQ(c.box == 0 ? qa.txtQuestion->toPlainText() : qa.Text[c.box]->text(), before);
        EXPECT_EQ(shownBoxes(), layout);
        EXPECT_EQ(focusedBox(), c.box);
    }
    ctrlN();
    ASSERT_EQ(gCurQuestions->count(), 2);
    EXPECT_EQ(lastQuestion().question(), QStringLiteral("Why"));
    EXPECT_EQ(codesOf(lastQuestion()), QStringLiteral("T,Y,A,N,R,Y,,|Ann"));

    // At rest with questions "&Abort" is disabled: its letter types nothing either.
    type(QStringLiteral("Next"));
    press(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(qa.txtQuestion->toPlainText(), QStringLiteral("Next"));
    EXPECT_TRUE(formLoaded());
}

TEST_F(Entry, AStrayLetterInBoxOneMakesAQuestionThatOnlyCtrlNFinishes)
{
    frmEnterQA& qa = startQuestions();
    type(QStringLiteral("Hm"));
    enter();
    type(QStringLiteral("x"));
    qa.Text[2]->setFocus(); // moved on with the mouse
    type(QStringLiteral("N"));
    enter();
    EXPECT_EQ(focusedBox(), 6);
    type(QStringLiteral("Cy"));
    enter();
    EXPECT_EQ(gCurQuestions->count(), 0);
    ctrlN();
    ASSERT_EQ(gCurQuestions->count(), 1);
    EXPECT_EQ(codesOf(lastQuestion()), QStringLiteral(",N,,,,,,|Cy"));
}

TEST_F(Entry, CtrlNStoresTheBoxesAsTheyStand)
{
    startQuestions();
    type(QStringLiteral("Half typed"));
    ctrlN();
    ASSERT_EQ(gCurQuestions->count(), 1);
    EXPECT_EQ(codesOf(lastQuestion()), QStringLiteral(",,,,,,,|"));
    expectAtRest(1);

    // Box 3 never closed with Enter keeps what was typed; a wrong letter is not coded.
    enterQuestion(QStringLiteral("Part"), {QStringLiteral("T"), QStringLiteral("Y")});
    type(QStringLiteral("x"));
    ctrlN();
    EXPECT_EQ(codesOf(lastQuestion()), QStringLiteral("T,Y,,,,,,|"));
    expectAtRest(2);
}

TEST_F(Entry, NormalCodesLayOutAnAnsweredTeacherQuestion)
{
    frmEnterQA& qa = startQuestions();
    type(QStringLiteral("Norm"));
    enter();
    alt('m'); // "Nor&mal"
    EXPECT_EQ(shownBoxes(), QStringLiteral("12345679"));
    EXPECT_EQ(focusedBox(), 6);
    EXPECT_EQ(qa.Text[8]->text(), QString());
    type(QStringLiteral("Dee"));
    enter();
    EXPECT_EQ(focusedBox(), 7);
    enter();
    EXPECT_EQ(focusedBox(), 9);
    enter();
    ASSERT_EQ(gCurQuestions->count(), 1);
    EXPECT_EQ(codesOf(lastQuestion()), QStringLiteral("T,Y,N,N,R,N,,U|Dee"));
    EXPECT_TRUE(lastQuestion().IsNormal());
}

TEST_F(Entry, DittoCopiesTheLastQuestionWithItsOwnSegment)
{
    frmEnterQA& qa = startQuestions();
    enterQuestion(QStringLiteral("Again?"), {QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("Al")});
    ASSERT_EQ(gCurQuestions->count(), 1);
    // Something half typed is dropped by the copy.
    type(QStringLiteral("dropped"));
    enter();
    at(9, 2, 3);
    const qsizetype logged = bakBytes().size();
    alt('d'); // "&Ditto"
    ASSERT_EQ(gCurQuestions->count(), 2);
    EXPECT_EQ(lastQuestion().question(), QStringLiteral("Again?"));
    EXPECT_EQ(codesOf(lastQuestion()), QStringLiteral("S,N,,,,,,|Al"));
    EXPECT_EQ(bakSince(logged), QByteArray("REVISE ? 1 : 2 = Again?\n SRC: S; RSP: N; AUTH: ; UP: ; COG: ; RSPNAME: Al; "
                                           "MANY: ; TRSP: ; ELAB: ; 09:02:03\r\n"));
    expectAtRest(2);
    EXPECT_EQ(qa.Command[5]->text(), QStringLiteral("&Abort")); // Question/Answer came first
    EXPECT_FALSE(qa.Command[5]->isEnabled());

    // "&Last" takes the copy away again; the log keeps both records.
    alt('l');
    EXPECT_EQ(gCurQuestions->count(), 1);
    EXPECT_EQ(bakSince(logged).count("REVISE ?"), 1);
    expectAtRest(1);
}

TEST_F(Entry, EnterAndTabNeverGoIntoTheQuestion)
{
    frmEnterQA& qa = startQuestions();
    type(QStringLiteral("a"));
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(qa.txtQuestion->toPlainText(), QStringLiteral("a"));
    EXPECT_EQ(focusedBox(), 1);
    qa.txtQuestion->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(qa.txtQuestion->toPlainText(), QStringLiteral("a"));
    EXPECT_EQ(focusedBox(), 1);
}

// Faults mended.

TEST_F(Entry, AnEmptyEntryStoresNothing)
{
    frmEnterQA& qa = startQuestions();
    const QByteArray before = bakBytes();
    for (int i = 0; i < 5; ++i)
        ctrlN(); // a held-down Ctrl+N
    enter();     // the boxes show, still empty
    ctrlN();
    qa.Command[5]->click(); // "&Next Q"
    EXPECT_EQ(gCurQuestions->count(), 0);
    EXPECT_EQ(bakBytes(), before);
}

// A key held down acts once: the keyboard's repeats neither walk on through the boxes nor
// save a question, whichever key ends the entry.
TEST_F(Entry, AHeldDownKeySavesAtMostOneQuestion)
{
    struct Case {
        QStringList typed; // the question text, then each box's letters after an Enter
        Qt::Key key;       // held down where the typing ends
        Qt::KeyboardModifiers modifiers;
        int saved;
        int focusAfter;
    };
    const Case cases[] = {
        {{"Why?", "T", "N"}, Qt::Key_Return, Qt::NoModifier, 1, 0},
        {{"Why?", "T", "N"}, Qt::Key_Down, Qt::NoModifier, 1, 0},
        {{"Why?"}, Qt::Key_N, Qt::ControlModifier, 1, 0},
        {{"Why?", "T"}, Qt::Key_N, Qt::AltModifier, 1, 0}, // "&Next Q"
        {{"Why?", "T", "Y", "", "", "", "Ann", "", ""}, Qt::Key_Return, Qt::NoModifier, 1, 0},
        {{"Why?", "S", "N", "Bo"}, Qt::Key_Return, Qt::NoModifier, 1, 0},
        // The empty question box: the fresh press opens the coding, and that is all.
        {{""}, Qt::Key_Return, Qt::NoModifier, 0, 1},
    };
    startQuestions();
    int stored = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.join(u',').toStdString() + " held " + std::to_string(int(c.key)));
        const qsizetype logged = bakBytes().size();
        type(c.typed.first());
        for (const QString& letters : c.typed.mid(1)) {
            enter();
            type(letters);
        }
        test::HoldKey(c.key, c.modifiers, 30);
        stored += c.saved;
        EXPECT_EQ(gCurQuestions->count(), stored);
        EXPECT_EQ(bakSince(logged).count("REVISE ?"), c.saved);
        EXPECT_EQ(focusedBox(), c.focusAfter);
        if (c.saved)
            expectAtRest(stored);
        else
            EXPECT_TRUE(form().Text[1]->text().isEmpty());
    }
}

TEST_F(Entry, LineBreaksAndTabsPastedIntoTheTextsBecomeBlanks)
{
    frmEnterQA& qa = startQuestions();
    QApplication::clipboard()->setText(QStringLiteral("Line one\r\nline\ttwo\n\n"));
    type(QStringLiteral("Q: "));
    press(Qt::Key_V, Qt::ControlModifier);
    type(QStringLiteral("end"));
    test::TypeCharacters(qa.txtQuestion, QStringLiteral("\u2028typed\u2029"));
    EXPECT_EQ(qa.txtQuestion->toPlainText(), QStringLiteral("Q: Line one line two end typed "));
    enter();
    type(QStringLiteral("S"));
    enter();
    type(QStringLiteral("N"));
    enter();
    ASSERT_EQ(focusedBox(), 6);
    QApplication::clipboard()->setText(QStringLiteral("Ann\r\n\tand Bo\r\n"));
    press(Qt::Key_V, Qt::ControlModifier);
    test::TypeCharacters(qa.Text[6], QStringLiteral("\u2029Cy"));
    EXPECT_EQ(qa.Text[6]->text(), QStringLiteral("Ann and Bo  Cy"));
    enter();
    ASSERT_EQ(gCurQuestions->count(), 1);
    EXPECT_EQ(lastQuestion().question(), QStringLiteral("Q: Line one line two end typed "));
    EXPECT_EQ(lastQuestion().strRspnName(), QStringLiteral("Ann and Bo  Cy"));
    EXPECT_FALSE(bakBytes().contains("one\r"));
    EXPECT_FALSE(bakBytes().contains("end\n"));
}


#include "QuestionEditorFixture.h"
#include "Windows.h"

#include <QApplication>
#include <QClipboard>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace kavro;
using kavro::test::ClippedCaptions;
using kavro::test::QuestionEditorFixture;

class QuestionEditorCoding : public QuestionEditorFixture {
protected:
    // The name is the option group plus the button's index, so OptAuth_1 is the button with index
    // 1 in OptAuth. A failed ASSERT leaves this helper but not the test that called it, so the
    // checks after a missing button still run.
    void option(const char* name)
    {
        auto* b = editor().findChild<QRadioButton*>(QLatin1String(name));
        ASSERT_TRUE(b) << name;
        click(b);
    }
    QStringList revisionLines() const
    {
        return bakLines().filter(QStringLiteral("REVISED EP.Description: "));
    }
};

// The stored letters decide the layout. With a response, a teacher's question leaves out frame 8
// and a student's leaves out frame 7. Without one, frames 3 to 5 and 7 to 9 are hidden, and frame
// 6 stays for a student's question.
TEST_F(QuestionEditorCoding, FramesFollowTheStoredSourceAndResponse)
{
    struct Case {
        const char* codes;
        const char* frames;
        const char* heading; // Label5 when shown
        const char* respondent;
        bool normal;
    };
    // The first two rows differ in one letter, N against Y in sixth place, and that is enough for
    // the second not to count as normal. S------- and T------- show that an uncoded response is
    // laid out like a response of N.
    const Case cases[] = {
        {"TYNNRN-U", "12345679", "TEACHER EVAL./FOLLOWUP", "Who answers question?", true},
        {"TYNNRY-U", "12345679", "TEACHER EVAL./FOLLOWUP", "Who answers question?", false},
        {"SYNNR-CE", "12345689", "TEACHER RESPONSE", "Who asks question?", false},
        {"TN------", "12", nullptr, nullptr, false},
        {"SN------", "126", nullptr, "Who asks question?", false},
        {"S-------", "126", nullptr, "Who asks question?", false},
        {"-Y------", "12", nullptr, nullptr, false},
        {"T-------", "12", nullptr, nullptr, false},
    };
    // The codes double as the question's text, so the summary at the end of the loop can be built
    // from the codes alone.
    for (const Case& c : cases)
        addQuestion(1, QString::fromLatin1(c.codes), c.codes, QStringLiteral("Kim"));
    frmQA& qa = openAs(2, false);
    for (int i = 1; i <= int(std::size(cases)); ++i) {
        const Case& c = cases[i - 1];
        SCOPED_TRACE(c.codes);
        clickRow(i);
        EXPECT_EQ(shownFrames(), QLatin1String(c.frames));
        EXPECT_EQ(ClippedCaptions(&qa), QStringList());
        EXPECT_EQ(selectedButtons(), QLatin1String(c.codes));
        EXPECT_EQ(!qa.Label5->isHidden(), c.heading != nullptr);
        if (c.heading) {
            EXPECT_EQ(qa.Label5->text(), QLatin1String(c.heading));
        }
        if (c.respondent) {
            EXPECT_EQ(qa.FrRespondName->title(), QLatin1String(c.respondent));
        }
        EXPECT_EQ(!qa.Label2->isHidden(), c.normal);
        EXPECT_EQ(qa.cmdNormal->isEnabled(), !c.normal);
        // Selecting a row must write nothing back, even for codes whose frames are hidden.
        EXPECT_EQ(summary(*colEpisodes->item(1)->questions()->item(i)),
                  QString::fromLatin1(c.codes) + u'/' + QString::fromLatin1(c.codes) + QStringLiteral("/Kim/1"));
    }
}

TEST_F(QuestionEditorCoding, OptionButtonsWriteStraightIntoTheQuestion)
{
    const QuestionRef q = addQuestion(1, QStringLiteral("Why?"), "TYNNRY-U", QStringLiteral("Ann"));
    frmQA& qa = openAs(2, false);
    struct Step {
        const char* button;
        const char* codes;
        const char* frames;
    };
    // The steps work on one question and build on each other, so their order matters; a step
    // changes one letter and the other seven must stay. OptSrc_1 hides frame 7, yet the N in sixth
    // place is kept and is still there when OptSrc_0 turns the question back into a teacher's.
    const Step steps[] = {
        {"OptAuth_1", "TYANRY-U", "12345679"},
        {"OptUptake_2", "TYAARY-U", "12345679"},
        {"OptCogLvl_1", "TYAAHY-U", "12345679"},
        {"OptOnePartOf_1", "TYAAHN-U", "12345679"},
        {"OptElabUn_0", "TYAAHN-E", "12345679"},
        // A student's question: who asks, and the teacher's response instead of the part.
        {"OptSrc_1", "SYAAHN-E", "12345689"},
        {"OptTResp_2", "SYAAHNOE", "12345689"},
        {"OptSrc_0", "TYAAHNOE", "12345679"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        option(s.button);
        EXPECT_EQ(summary(*q), QStringLiteral("Why?/") + QLatin1String(s.codes) + QStringLiteral("/Ann/1"));
        EXPECT_EQ(shownFrames(), QLatin1String(s.frames));
    }
    EXPECT_FALSE(qa.Label2->isVisible());
}

TEST_F(QuestionEditorCoding, ResponseNoHidesTheFramesAndYesBringsTheirCodesBack)
{
    const QuestionRef q = addQuestion(1, QStringLiteral("Why?"), "TYANHY-E", QStringLiteral("Ann"));
    openAs(2, false);
    option("OptResp_1");
    EXPECT_EQ(shownFrames(), QStringLiteral("12"));
    EXPECT_FALSE(editor().Label5->isVisible());
    // Just the second letter turns from Y to N. The six letters behind it stay stored while their
    // frames are hidden, which is why Yes can bring the same buttons back.
    EXPECT_EQ(summary(*q), QStringLiteral("Why?/TNANHY-E/Ann/1"));
    option("OptResp_0");
    EXPECT_EQ(shownFrames(), QStringLiteral("12345679"));
    EXPECT_EQ(selectedButtons(), QStringLiteral("TYANHY-E"));
    EXPECT_EQ(summary(*q), QStringLiteral("Why?/TYANHY-E/Ann/1"));
}

TEST_F(QuestionEditorCoding, NormalGivesTheNormalCodesAndMovesToTheRespondent)
{
    // These codes differ from the normal ones in all eight places, so a place that the command
    // missed would show; the C in seventh place has to be emptied. Text, respondent and segment
    // must stay.
    const QuestionRef q = addQuestion(1, QStringLiteral("Q"), "S-A--YCE", QStringLiteral("Bob"));
    frmQA& qa = openAs(2, false);
    accessKey(Qt::Key_N);
    EXPECT_EQ(summary(*q), QStringLiteral("Q/TYNNRN-U/Bob/1"));
    EXPECT_TRUE(qa.txtRespondName->hasFocus());
    EXPECT_TRUE(qa.Label2->isVisible());
    EXPECT_FALSE(qa.cmdNormal->isEnabled());
    // Changing R to H in fifth place is enough to lose the normal state.
    option("OptCogLvl_1");
    EXPECT_FALSE(qa.Label2->isVisible());
    EXPECT_TRUE(qa.cmdNormal->isEnabled());
}

TEST_F(QuestionEditorCoding, TheQuestionBoxWritesTheTextAndTheRow)
{
    const QuestionRef q = addQuestion(1, QStringLiteral("Short"), "TN------");
    frmQA& qa = openAs(2, false);
    typeInto(qa.txtQuestion, QStringLiteral(" question that runs past thirty characters"));
    key(qa.txtQuestion, Qt::Key_Return); // no line break
    EXPECT_EQ(q->question(), QStringLiteral("Short question that runs past thirty characters"));
    // The row shows the first 30 characters of the text. "Short question that runs past " is
    // exactly 30 with its blanks, which is why the expected row ends in a blank.
    EXPECT_EQ(rows(), QStringList(QStringLiteral("1. Short question that runs past ")));
    typeInto(qa.txtRespondName, QStringLiteral("Lee"));
    EXPECT_EQ(q->respondName(), QStringLiteral("Lee"));
}

TEST_F(QuestionEditorCoding, PastedLineEndsAndTabsBecomeOneBlank)
{
    const QuestionRef q = addQuestion(1, QStringLiteral("Q"), "TN------");
    colEpisodes->item(1)->setDescript(QStringLiteral("D"));
    frmQA& qa = openAs(2, false);
    // The first gap is three characters long (CR, LF and tab) and must come out as one blank, not
    // three.
    QApplication::clipboard()->setText(QStringLiteral("one\r\n\ttwo\nthree"));
    for (QWidget* box : {static_cast<QWidget*>(qa.txtQuestion), static_cast<QWidget*>(qa.txtRespondName),
                         static_cast<QWidget*>(qa.Text1)}) {
        focus(box);
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // Typed line and paragraph separators, as pasted line ends.
        test::TypeCharacters(box, QStringLiteral("\u2028four\u2029five"));
    }
    EXPECT_EQ(q->question(), QStringLiteral("Qone two three four five"));
    EXPECT_EQ(q->respondName(), QStringLiteral("one two three four five"));
    EXPECT_EQ(colEpisodes->item(1)->Descript(), QStringLiteral("Done two three four five"));
}

// Texts that the boxes would not take as typed (a tab, a name longer than a box holds)
// come from a file: showing them changes nothing; only what is typed is cleaned.
TEST_F(QuestionEditorCoding, ShowingAQuestionChangesNothing)
{
    // 40000 characters is beyond QLineEdit's default limit of 32767, so a name written back from
    // such a box would come out shorter and fail the comparison below.
    const QString longName(40000, u'n');
    const QuestionRef tabbed = addQuestion(1, QStringLiteral("Why\tnot?"), "SNANHY-E", QStringLiteral("Ann\tBo"), 2);
    const QuestionRef longer = addQuestion(1, QStringLiteral("Q"), "SN------", longName, 3);
    const QString before = summary(*tabbed);
    frmQA& qa = openAs(2, false);
    clickRow(1);
    clickRow(2);
    // This rewrites the codes of the second question, so further down its name is compared and not
    // its summary.
    accessKey(Qt::Key_N); // "&Normal" shows the question again
    clickRow(1);
    EXPECT_EQ(tabbed->respondName(), QStringLiteral("Ann\tBo"));
    EXPECT_EQ(tabbed->question(), QStringLiteral("Why\tnot?"));
    EXPECT_EQ(longer->respondName(), longName);
    EXPECT_EQ(summary(*tabbed), before);
    key(qa.txtRespondName, Qt::Key_End);
    // One typed character cleans the whole name, so the old tab between Ann and Bo turns into a
    // blank as well.
    typeInto(qa.txtRespondName, QStringLiteral("!"));
    EXPECT_EQ(tabbed->respondName(), QStringLiteral("Ann Bo!"));
}

TEST_F(QuestionEditorCoding, TheSegmentNumberBoxTakesWholeNumbersAndRefusesTheRest)
{
    const QuestionRef q = addQuestion(1, QStringLiteral("Q"), "TN------", {}, 2);
    frmQA& qa = openAs(2, false);
    QLineEdit* box = qa.txtSegNum;
    // A step either types text (typed set, arrow 0) or clicks an arrow (typed null, arrow +1 or
    // -1).
    struct Step {
        const char* typed; // after emptying the box; nullptr: an arrow of the spin control
        int arrow;
        const char* shown;
        int stored;
        bool overSelection = false; // typed over the selected text instead
    };
    // An arrow step starts from the number that the step before it left, so the rows cannot be
    // reordered freely. Typed text is judged key by key: 4000 is taken, but the next digit would
    // make 40000, above the 16-bit maximum of 32767, and is dropped. The arrows work within 0 to
    // 9999: down from 0 and up from 9999 change nothing, and down from 12000 lands on 9999.
    const Step steps[] = {
        {"12", 0, "12", 12},
        {"", 0, "", 0},       // an empty box stores 0
        {"3.5", 0, "3.5", 4}, // halves to even
        {"2.5", 0, "2.5", 2},
        {"40000", 0, "4000", 4000}, // the last digit would leave 16 bits: refused
        {"7x", 0, "7", 7},          // the letter is refused
        {nullptr, +1, "8", 8},
        {nullptr, -1, "7", 7},
        {"0", 0, "0", 0},
        {nullptr, -1, "0", 0},
        {"9999", 0, "9999", 9999},
        {nullptr, +1, "9999", 9999},
        // A refused key leaves the text selected as it was: the next digit replaces it.
        {"14", 0, "14", 14},
        {"-3", 0, "3", 3, true},
        {"x5", 0, "5", 5, true},
        // Above the arrows' range a number typed stays; the up arrow never lowers it.
        {"12000", 0, "12000", 12000},
        {nullptr, +1, "12000", 12000},
        {nullptr, -1, "9999", 9999},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed ? s.typed : (s.arrow > 0 ? "up" : "down"));
        if (s.typed) {
            focus(box);
            box->selectAll();
            // Without Delete the selection is still there when the first key arrives. For -3 over
            // a selected 14, the minus is refused and the selection survives it, so the 3 replaces
            // 14 instead of being added to it.
            if (!s.overSelection)
                QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, QLatin1String(s.typed));
            EXPECT_TRUE(box->hasFocus());
        } else {
            QTest::mouseClick(s.arrow > 0 ? qa.UpDown1->upButton() : qa.UpDown1->downButton(), Qt::LeftButton);
        }
        EXPECT_EQ(box->text(), QLatin1String(s.shown));
        EXPECT_EQ(q->iSgQ(), s.stored);
    }
}

TEST_F(QuestionEditorCoding, ADescriptionRevisionIsLoggedOnceDuringTheLessonOnly)
{
    lessonUnderWay();
    addQuestion(1, QStringLiteral("Q"), "TN------");
    press(screen().cmdReview);
    frmQA& qa = editor();
    const qsizetype before = revisionLines().size();

    focus(qa.Text1);
    focus(qa.txtQuestion); // left unchanged: nothing
    EXPECT_EQ(revisionLines().size(), before);

    key(qa.Text1, Qt::Key_End, Qt::ControlModifier);
    typeInto(qa.Text1, QStringLiteral(" again"));
    EXPECT_EQ(colEpisodes->item(1)->Descript(), QStringLiteral("Fractions again"));
    // Leaving the box logs the change. The second visit leaves the text as it is and must not log
    // it again, hence three focus moves and one new line.
    focus(qa.txtQuestion);
    focus(qa.Text1);
    focus(qa.txtQuestion);
    ASSERT_EQ(revisionLines().size(), before + 1);
    EXPECT_EQ(revisionLines().last(), QStringLiteral("REVISED EP.Description: Fractions again 09:00:00"));

    // Left by "&Return" straight from the box.
    key(qa.Text1, Qt::Key_End, Qt::ControlModifier);
    typeInto(qa.Text1, QStringLiteral("!"));
    accessKey(Qt::Key_R);
    ASSERT_EQ(revisionLines().size(), before + 2);
    EXPECT_EQ(revisionLines().last(), QStringLiteral("REVISED EP.Description: Fractions again! 09:00:00"));

    // Opened as after the lesson: the log is not touched.
    frmQA& after = openAs(2, false);
    key(after.Text1, Qt::Key_End, Qt::ControlModifier);
    typeInto(after.Text1, QStringLiteral("?"));
    focus(after.txtQuestion);
    accessKey(Qt::Key_R);
    // The description itself is still stored; what stays away is the log line.
    EXPECT_EQ(colEpisodes->item(1)->Descript(), QStringLiteral("Fractions again!?"));
    EXPECT_EQ(revisionLines().size(), before + 2);
}

TEST_F(QuestionEditorCoding, AnotherWindowInTheMiddleOfADescriptionIsNoRevision)
{
    lessonUnderWay();
    addQuestion(1, QStringLiteral("Q"), "TN------");
    press(screen().cmdReview);
    frmQA& qa = editor();
    const qsizetype before = revisionLines().size();

    key(qa.Text1, Qt::Key_End, Qt::ControlModifier);
    typeInto(qa.Text1, QStringLiteral(" x"));
    // The observer looks at another window and comes back: the box was not left.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // sendEvent delivers the event at once, and no real focus change takes place. What tells this
    // from leaving the box is the reason, ActiveWindowFocusReason.
    QApplication::sendEvent(qa.Text1, &away);
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(qa.Text1, &back);
    EXPECT_EQ(revisionLines().size(), before);
    typeInto(qa.Text1, QStringLiteral("y"));
    focus(qa.txtQuestion);
    // The x typed before the switch and the y typed after it come out as one revision.
    ASSERT_EQ(revisionLines().size(), before + 1);
    EXPECT_EQ(revisionLines().last(), QStringLiteral("REVISED EP.Description: Fractions xy 09:00:00"));
}

TEST_F(QuestionEditorCoding, TheStatusStripFollowsTheLesson)
{
    lessonUnderWay();
    addQuestion(1, QStringLiteral("Q"), "TN------");
    tick(65);
    press(screen().cmdReview);
    frmQA& qa = editor();
    activate(&qa); // as the window manager does with a new window
    EXPECT_EQ(qa.lblEpisode->text(), QStringLiteral("Episode 1 Time: "));
    EXPECT_EQ(qa.lblSegment->text(), QStringLiteral("Segment 1 Time: "));
    EXPECT_EQ(qa.lblEpiTime->text(), screen().lblEpiTime->text());
    tick(10);
    gSegNo = 2;
    qa.Timer1_Timer();
    // 65 seconds before opening and 10 after make 75, shown as 01 : 15.
    EXPECT_EQ(qa.lblEpiTime->text(), QStringLiteral("01 : 15"));
    EXPECT_EQ(qa.lblSegTime->text(), screen().lblSegTime->text());
    EXPECT_EQ(qa.lblCurrTime->text(), screen().lblCurrTime->text());
    EXPECT_EQ(qa.lblSegment->text(), QStringLiteral("Segment 1 Time: "));

    gOfftaskWait = 7;
    qa.Timer1_Timer();
    EXPECT_EQ(qa.lblOfftask->text(), QStringLiteral("Offtask in     :            00 : 07"));
    EXPECT_FALSE(qa.cmdOfftaskActive->isVisible());
    // A due offtask swaps the countdown for the button. On the first tick the button's caption is
    // empty, and on the next it carries the text.
    gOfftaskDue = 1;
    qa.Timer1_Timer();
    EXPECT_TRUE(qa.cmdOfftaskActive->isVisible());
    EXPECT_EQ(qa.lblOfftask->text(), QString());
    EXPECT_EQ(qa.cmdOfftaskActive->text(), QString());
    // This second tick is needed before the key: accessKey looks a button up by the letter marked
    // in its caption, and an empty caption has none.
    qa.Timer1_Timer();
    EXPECT_EQ(qa.cmdOfftaskActive->text(), QStringLiteral("* &OFFTASK *"));
    expectSkippedEstimate();
    accessKey(Qt::Key_O);
    EXPECT_EQ(gOfftaskDue, 0);
    EXPECT_FALSE(qa.cmdOfftaskActive->isVisible());
    EXPECT_TRUE(editorOpen());
}

TEST_F(QuestionEditorCoding, AnAltLetterThatIsNoAccessKeyJustNowTypesNothing)
{
    // Review mode: "N&ext" is hidden, and no command has a "q" or a "z".
    const QuestionRef q = addQuestion(1, QStringLiteral("Q"), "TN------", QStringLiteral("Al"), 2);
    colEpisodes->item(1)->setDescript(QStringLiteral("D"));
    frmQA& qa = openAs(2, false);
    struct Case {
        QWidget* box;
        Qt::Key key;
    };
    const Case cases[] = {
        {qa.txtQuestion, Qt::Key_E}, {qa.txtRespondName, Qt::Key_E}, {qa.Text1, Qt::Key_Q}, {qa.txtSegNum, Qt::Key_Z},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        focus(c.box);
        // The key goes straight to the box. accessKey would fail the test here, because it demands
        // a visible button with that letter.
        QTest::keyClick(c.box, c.key, Qt::AltModifier);
        EXPECT_TRUE(editorOpen());
    }
    EXPECT_EQ(q->question(), QStringLiteral("Q"));
    EXPECT_EQ(q->respondName(), QStringLiteral("Al"));
    EXPECT_EQ(q->iSgQ(), 2);
    EXPECT_EQ(colEpisodes->item(1)->Descript(), QStringLiteral("D"));
    EXPECT_EQ(qa.txtSegNum->text(), QStringLiteral("2"));
}

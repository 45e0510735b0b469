/*
 * Plays one complete lesson through the program's own start, menu and screens, then compares the
 * two files it leaves with stored fixtures. Clock ticks between the steps fix the times, and each
 * minute of ticks ends in a change of segment, episode or class. Changing a tick, a text or a code
 * therefore means changing the fixtures too.
 */
#include "LiveFormFixture.h"

#include "app/Main.h"
#include "app/frmSplash.h"
#include "platform/Form.h"
#include "record/SharedState.h"

#include <QDir>

using namespace kavro;
using kavro::test::DataFile;
using kavro::test::LiveFormFixture;
using kavro::test::ReadBytes;

// A whole lesson with questions, from the start of the program to the end of class, its
// episode file and audit log compared byte for byte with files worked out by hand.
class LiveLesson : public LiveFormFixture {
protected:
    void SetUp() override
    {
        LiveFormFixture::SetUp();
        // Written before the test body calls Main, and holds the data folder's path in native form
        // on one line.
        kavro::test::WriteBytes(programPath(QStringLiteral("options")),
                                QDir::toNativeSeparators(dataFolder.path()).toLocal8Bit() + "\r\n");
    }
    QByteArray file(const char* relative) const { return ReadBytes(dataPath(QString::fromLatin1(relative))); }
    static QByteArray fixture(const char* name)
    {
        return ReadBytes(DataFile(QStringLiteral("questions/") + QLatin1String(name)));
    }
};

// Episode 1: a lecture, then two Question/Answer segments: coded, dittoed, uncoded and
// normal questions, ended by a new episode that was review. Episode 2: procedures.
TEST_F(LiveLesson, QuestionsReachTheEpisodeFileAndTheLog)
{
    Main();
    frmSplash* menu = Forms::loaded<frmSplash>();
    ASSERT_TRUE(menu);
    LessonFixture::press(menu->cmdStart);
    startLesson();
    frmClassAct& s = screen();

    describe(QStringLiteral("Fractions"));
    tick(10);
    choose(4);
    tick(50);
    LessonFixture::press(s.cmdStartNewQASg); // 09:01:00
    frmEnterQA& qa = form();
    // Typed keys go to the focus widget, so the form is made active first.
    activate(&qa);

    tickAll(10);
    // The empty items take the defaults: N, N and R in boxes 3 to 5, then N in box 7 and U in box
    // 9.
    enterQuestion(QStringLiteral("What is a half?"), {QStringLiteral("T"), QStringLiteral("Y"), QString(), QString(),
                                                      QString(), QStringLiteral("Ann"), QString(), QString()});
    tickAll(10);
    enterQuestion(QStringLiteral("Why?"), {QStringLiteral("S"), QStringLiteral("Y"), QStringLiteral("A"),
                                           QStringLiteral("T"), QStringLiteral("H"), QStringLiteral("Bo"),
                                           QStringLiteral("O"), QStringLiteral("E")});
    tickAll(10);
    alt('d');
    // The lecture came before the questions, so the button offers a return to it instead of
    // "&Abort".
    EXPECT_EQ(qa.Command[5]->text(), QStringLiteral("Lecture..."));
    tickAll(10);
    type(QStringLiteral("Anyone?"));
    // Saved straight from the question box, so every code stays empty.
    ctrlN();
    tickAll(20);
    // The answer is queued before the key that raises the prompt.
    prompts.message(QStringLiteral("Start New Segment?"), MsgAnswer::Yes);
    alt('s'); // 09:02:00

    // The helpers find the newly opened form themselves; qa is not used from here on.
    chooseQuestions();
    tickAll(10);
    enterQuestion(QStringLiteral("Ready?"), {QStringLiteral("T"), QStringLiteral("N")});
    tickAll(10);
    enterQuestion(QStringLiteral("Me?"), {QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("Cy")});
    tickAll(10);
    enterQuestion(QStringLiteral("Sure?"), {QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("Di")});
    tickAll(10);
    type(QStringLiteral("Next?"));
    enter();
    alt('m'); // "Nor&mal": on to the respondent
    type(QStringLiteral("Ed"));
    // Three Enters: the first closes box 6, the next takes N in box 7, the last takes U in box 9
    // and saves.
    enter();
    enter();
    enter();
    // Four questions from each segment, the ditto included: the count runs on across segments.
    ASSERT_EQ(gCurQuestions->count(), 8);
    tickAll(20);
    prompts.message(QStringLiteral("Start New Episode?"), MsgAnswer::Yes);
    alt('p'); // 09:03:00
    enter();  // "&Yes": the episode was review
    EXPECT_FALSE(formLoaded());

    describe(QStringLiteral("Review"));
    tick(10);
    choose(1);
    tick(50);
    // Ending the class asks twice, so both answers are queued in the order of the prompts.
    prompts.message(QStringLiteral("Verify END OF CLASS"), MsgAnswer::Yes);
    prompts.message(QStringLiteral("Have you finished Matrices?"), MsgAnswer::Yes);
    prompts.end();
    LessonFixture::press(s.cmdQuit); // 09:04:00
    EXPECT_TRUE(ProgramEnded());

    EXPECT_EQ(file("EPS/7/2/7-2-3.eps"), fixture("questions-7-2-3.eps"));
    EXPECT_EQ(file("BAK/7/2/7-2-3.bak"), fixture("questions-7-2-3.bak"));
}

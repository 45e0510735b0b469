#include "LessonFixture.h"

#include "app/frmSplash.h"
#include "files/EpsFileReader.h"
#include "platform/Form.h"
#include "record/SharedState.h"

using namespace kavro;
using kavro::test::LessonFixture;

// The start time of the observation is shared state: a lesson run without the main menu
// ever being loaded writes it into its episode file.
class StartTime : public LessonFixture {};

TEST_F(StartTime, TheEpisodeFileTakesTheSharedStartTime)
{
    gInitStartTime = QStringLiteral("08:15:00");
    startLesson();
    describe(QStringLiteral("Warm up"));
    choose(1);
    tick(30);
    prompts.message(QStringLiteral("Verify END OF CLASS"), MsgAnswer::Yes, MsgButtons::YesNo, MsgAnswer::No);
    prompts.message(QStringLiteral("Have you finished Matrices?"), MsgAnswer::Yes, MsgButtons::YesNo, MsgAnswer::Yes);
    prompts.end();
    press(screen().cmdQuit);
    ASSERT_TRUE(ProgramEnded());
    EXPECT_FALSE(Forms::loaded<frmSplash>());

    SilentEpsReadHooks hooks;
    EXPECT_EQ(ReadEpsFile(dataPath(QStringLiteral("EPS/7/2/7-2-3.eps")), hooks).startTime, QStringLiteral("08:15:00"));
}

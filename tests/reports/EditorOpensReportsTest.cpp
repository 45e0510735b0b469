/*
 * Drives the episode editor's buttons for the statistics, time summary and plot windows and checks
 * that each one hides the editor and gives it back on return. The fixture saves two episodes to a
 * file, empties the shared list, and opens the editor on episode 2, so the reports work on
 * reloaded data. Windows are found through Forms after each step, and a null lookup shows that a
 * window was unloaded. Buttons are fired by access key, click and Enter in turn, and some windows
 * are left by their close box.
 */
#include "ReportWindowTest.h"

#include "editor/frmClassEdit.h"
#include "files/EpsFile.h"
#include "record/SharedState.h"
#include "reports/frmQuestionPlot.h"
#include "reports/frmQuestionStats.h"
#include "reports/frmTimeSummary.h"
#include "questions/frmQA.h"

namespace kavro::test {
namespace {

// The episode editor on a saved lesson of two episodes, standing on episode 2.
class EditorOpensReportsTest : public ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        // Without questions and 60 seconds long, this episode counts in the lesson's total time
        // but not in the figures of episode 2.
        auto first = EpisodeOf({}, 60);
        first->setDescript(QStringLiteral("Reading"));
        auto second = EpisodeOf({"TYNNRN.U", "SYAAH.OE", "TNNNR..."}, 180);
        second->setDescript(QStringLiteral("Questions"));
        observation({first, second});
        gEpsFileName = programPath(QStringLiteral("12-3-1.eps"));
        WriteEpsFile(QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("25"),
                     QStringLiteral("ABC"), QStringLiteral("03-02-2026"), QStringLiteral("09:00:00"), gEpsFileName,
                     gOfftaskAvg);
        // With the list emptied after saving, the episodes seen below cannot be leftovers from
        // memory.
        ClearCollection(*colEpisodes);

        editor = &Forms::get<frmClassEdit>();
        editor->Show();
        editor->GetEpisode(2);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an
        // editor without its statistics button.
        ASSERT_TRUE(editor->Command3->isEnabled());
    }

    // Set by SetUp to the form that Forms hands out; the fixture does not own it.
    frmClassEdit* editor = nullptr;
};

TEST_F(EditorOpensReportsTest, StatisticsOnTheEditorsEpisodeAndBack)
{
    accessKey(editor->Command3);
    frmQuestionStats* stats = Forms::loaded<frmQuestionStats>();
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(stats->isVisible());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(stats->lblEpisode->text(), QStringLiteral("12-3-1 Episode 2"));
    EXPECT_EQ(stats->lblTotal->text(), QStringLiteral("3"));
    // 3 questions in 180 seconds are one a minute; the decimal point stays although no digits
    // follow.
    EXPECT_EQ(stats->lblPace->text(), QStringLiteral("(questions per minute) 1."));

    // The question editor hands back to a recounted window; the editor then shows the
    // questions as they are.
    colEpisodes->item(2)->questions()->add(Coded("SYNNR.AU"));
    accessKey(stats->Command2);
    frmQA* questionEditor = Forms::loaded<frmQA>();
    ASSERT_NE(questionEditor, nullptr);
    EXPECT_EQ(questionEditor->iCallingRoutine, 3);
    accessKey(questionEditor->cmdReturn);
    // Looked up again, since the window from before the question editor need not be the same
    // object.
    stats = Forms::loaded<frmQuestionStats>();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->lblTotal->text(), QStringLiteral("4"));
    EXPECT_FALSE(editor->isVisible());
    enter(stats->Command1);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(Forms::loaded<frmQuestionStats>(), nullptr);
    EXPECT_TRUE(editor->Label10->text().endsWith(QStringLiteral(": 4 Question(s)")))
        << editor->Label10->text().toStdString();

    // The close box goes back as well, and the plot opened from the statistics returns there.
    click(editor->Command3);
    stats = Forms::loaded<frmQuestionStats>();
    ASSERT_NE(stats, nullptr);
    click(stats->Command6);
    frmQuestionPlot* plot = Forms::loaded<frmQuestionPlot>();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->Label1->text(), QStringLiteral("12-3-1 Episode 2"));
    // Closing the plot leads to the window that opened it, here the statistics and not the editor.
    plot->close();
    EXPECT_TRUE(stats->isVisible());
    EXPECT_FALSE(editor->isVisible());
    stats->close();
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(EditorOpensReportsTest, TimeSummaryAndBack)
{
    click(editor->Command2);
    frmTimeSummary* summary = Forms::loaded<frmTimeSummary>();
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->isVisible());
    EXPECT_FALSE(editor->isVisible());
    // The summary covers the whole lesson: 60 + 180 = 240 seconds.
    EXPECT_EQ(summary->lblTotal->text(), QStringLiteral("4:00"));
    EXPECT_EQ(summary->lblObserver->text(), editor->Label7->text());
    EXPECT_EQ(summary->lblDate->text(), editor->Label11->text());
    summary->close();
    EXPECT_TRUE(editor->isVisible());

    click(editor->Command2);
    enter(Forms::loaded<frmTimeSummary>()->Command1);
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(EditorOpensReportsTest, PlotAndBack)
{
    accessKey(editor->Command6);
    frmQuestionPlot* plot = Forms::loaded<frmQuestionPlot>();
    ASSERT_NE(plot, nullptr);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(plot->Label7->text(), QStringLiteral("Total Number of Questions: 3"));
    enter(plot->Command2);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(Forms::loaded<frmQuestionPlot>(), nullptr);
}

} // namespace
} // namespace kavro::test

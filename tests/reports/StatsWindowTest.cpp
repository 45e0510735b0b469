#include "ReportWindowTest.h"

#include "questions/QuestionEditorCaller.h"
#include "record/SharedState.h"
#include "reports/QuestionStats.h"
#include "reports/Twips.h"
#include "reports/frmQuestionPlot.h"
#include "reports/frmQuestionStats.h"
#include "questions/frmQA.h"

#include <QPointer>
#include <QTest>

namespace kavro::test {
namespace {

class StatsWindowTest : public ReportWindowTest {
protected:
    // Episode 1 is there to be passed over: the opener stands on episode 2, so a window that took
    // the first one would show 1 question instead of 6.
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        // Episode 2: six questions in four minutes, a quarter of the class off task.
        auto second = EpisodeOf({"TYNNRN.U", "TYNTHY.E", "TNNNR...", "SYAAH.OE", "SYNNR.CU", "TYANRN.U"}, 240);
        second->setOfftask(0.25f);
        observation({EpisodeOf({"TYNNRN.U"}), second});
        opener.episode = 2;
    }

    static frmQuestionStats* loaded() { return Forms::loaded<frmQuestionStats>(); }
};

TEST_F(StatsWindowTest, ShowsTheCountsOfTheOpenersEpisode)
{
    frmQuestionStats& f = frmQuestionStats::Open(opener);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Questions/Answer Statistics"));
    EXPECT_EQ(ClippedCaptions(&f), QStringList());
    EXPECT_EQ(f.lblEpisode->text(), QStringLiteral("12-3-1 Episode 2"));
    EXPECT_EQ(f.lblTotal->text(), QStringLiteral("6"));
    // 6 questions in 240 seconds, or 4 minutes, make 6 / 4 = 1.5 a minute.
    EXPECT_EQ(f.lblPace->text(), QStringLiteral("(questions per minute) 1.5"));
    EXPECT_EQ(f.lblOfftask->text(), QStringLiteral("25.%"));

    // Each bar as computed: titles, counts and segments at their places in twips.
    const std::vector<StatsBar> bars = LayOutBars(CountQuestions(*colEpisodes->item(2)->questions()));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const auto& c = f.bars[i];
        EXPECT_EQ(c.title->text(), bars[i].title) << i;
        EXPECT_EQ(c.number->text(), bars[i].number) << i;
        EXPECT_EQ(c.background->geometry(), TwipsRect(bars[i].left, bars[i].top, kBarLength, kBarHeight)) << i;
        for (std::size_t j = 0; j < bars[i].segments.size(); ++j) {
            const BarSegment& s = bars[i].segments[j];
            QLabel* label = c.segments[j];
            EXPECT_EQ(label->text(), s.caption) << i << "/" << j;
            EXPECT_EQ(label->isVisible(), s.width > 0) << i << "/" << j;
            EXPECT_EQ(label->x(), Px(s.left)) << i << "/" << j;
            // Compares the right edge, converted from the sum of left and width, and not the width
            // alone: converting each by itself could put them a pixel apart and leave a gap or an
            // overlap between neighbours.
            EXPECT_EQ(label->x() + label->width(), Px(double(s.left) + s.width)) << i << "/" << j;
        }
    }
    EXPECT_EQ(f.bars[1].title->text(), QStringLiteral("Teacher 4 / Student Questions 2"));
    EXPECT_EQ(f.bars[4].number->text(), QStringLiteral("1"));
    // Three of the four teacher questions were answered: the nonresponse bar says so in its middle.
    EXPECT_EQ(f.bars[2].background->text(), QStringLiteral("3"));
}

// An episode of `count` questions of each coding, in this order.
EpisodeRef Repeated(const std::vector<std::pair<const char*, int>>& codings)
{
    std::vector<const char*> questions;
    for (const auto& [letters, count] : codings)
        questions.insert(questions.end(), std::size_t(count), letters);
    return EpisodeOf(questions, 36000);
}

TEST_F(StatsWindowTest, EveryCaptionShowsWholeUpToFiveDigitCounts)
{
    // The first entry is taken from colEpisodes before the loop, where observation() clears that
    // collection; the loop goes on with the EpisodeRef held here. The mixed entry adds up to 6665
    // teacher and 3335 student questions, 10000 in all.
    const std::pair<const char*, EpisodeRef> episodes[] = {
        {"six questions", colEpisodes->item(2)},
        {"twelve answered student questions", Repeated({{"SYNNR.AU", 12}})},
        {"ten thousand questions, four-digit counts in every title and a count of one in a bar of 6665",
         Repeated({{"TYNNRN.U", 2999}, {"TYNTHY.E", 2000}, {"TYNAHY.E", 1000}, {"TNNNR...", 665},
                   {"TYANRN.U", 1}, {"SYNNR.AU", 1111}, {"SYNTR.CE", 1111}, {"SYAAH.OE", 1112}, {"SNA.....", 1}})},
        {"ten thousand normal questions", Repeated({{"TYNNRN.U", 10000}})},
    };
    for (const auto& [name, episode] : episodes) {
        // The episode of one question fills place 1, so that the one under test stands at place 2,
        // where the opener points.
        observation({EpisodeOf({"TYNNRN.U"}), episode});
        frmQuestionStats& f = frmQuestionStats::Open(opener);
        EXPECT_EQ(ClippedCaptions(&f), QStringList()) << name;
        EXPECT_EQ(f.lblTotal->text(), QString::number(episode->nQAs())) << name;
        const std::vector<StatsBar> bars = LayOutBars(CountQuestions(*episode->questions()));
        for (std::size_t i = 0; i < bars.size(); ++i) {
            const auto& c = f.bars[i];
            const QRect bar = c.background->geometry();
            EXPECT_EQ(c.title->text(), bars[i].title) << name << ", bar " << i;
            EXPECT_EQ(c.title->x(), bar.x()) << name << ", bar " << i;
            // Readable still, and a count stands apart from its title, at the bar's right end.
            const QFont type = c.title->font();
            EXPECT_GE(type.pointSizeF(), 7.5) << name << ", bar " << i;
            // AnyStretch is 0 and means that no stretch was set, so it is taken as 100; compared
            // as it is, a title that was not narrowed would fail the lower bound of 75.
            EXPECT_GE(type.stretch() == QFont::AnyStretch ? 100 : type.stretch(), 75) << name << ", bar " << i;
            const int titleEnd = c.title->x() + c.title->fontMetrics().horizontalAdvance(c.title->text());
            if (!c.number->text().isEmpty()) {
                // The number ends at the right of its label, so its start is found by going back
                // the width of its text. QRect::right() is the last pixel inside, hence the + 1: a
                // rectangle from 0 of width 100 has right() 99 and ends at 100.
                const int numberEnd = c.number->x() + c.number->contentsRect().right() + 1;
                const int numberStart = numberEnd - c.number->fontMetrics().horizontalAdvance(c.number->text());
                EXPECT_LT(titleEnd, numberStart) << name << ", bar " << i;
                EXPECT_EQ(numberEnd, bar.right() + 1) << name << ", bar " << i;
            } else {
                EXPECT_LE(titleEnd, bar.right() + 1) << name << ", bar " << i;
            }
            // A count too wide for its part of the bar is left out rather than cut.
            for (std::size_t j = 0; j < bars[i].segments.size(); ++j) {
                const QLabel* segment = c.segments[j];
                const QString caption = bars[i].segments[j].caption;
                EXPECT_TRUE(segment->text() == caption
                            || segment->width() < segment->fontMetrics().horizontalAdvance(caption))
                    << name << ", bar " << i << ", segment " << j;
            }
        }
        // Two of the episodes have 10000 questions; the count of 1 in bar 4 is there to pick the
        // mixed one. One part in 6665 of a bar is far narrower than a digit, so its label must
        // stay empty.
        if (episode->nQAs() == 10000 && f.bars[4].number->text() == u"1") {
            EXPECT_EQ(f.bars[4].segments[0]->text(), QString()) << "a count of one in 6665";
        }
        // Command1 unloads the window, so the next Open builds one for the next episode. The
        // opener is shown once a round, which makes 4 for the four episodes.
        enter(f.Command1);
    }
    EXPECT_EQ(opener.shown, int(std::size(episodes)));
}

// The dark pixels in the row `y` of the image between `left` and `right`.
std::vector<int> DarkColumns(const QImage& image, int y, int left, int right)
{
    std::vector<int> columns;
    // Both ends are cut to the image, so a range may reach past its sides; the row `y` must lie
    // inside it.
    for (int x = std::max(0, left); x <= std::min(right, image.width() - 1); ++x) {
        if (qGray(image.pixel(x, y)) < 100)
            columns.push_back(x);
    }
    return columns;
}

TEST_F(StatsWindowTest, RulersMarkTheTenthsOfTheirBars)
{
    frmQuestionStats& f = frmQuestionStats::Open(opener);
    ActivateWindow(&f);
    const QImage image = f.grab().toImage();
    for (std::size_t i = 0; i < f.bars.size(); ++i) {
        const QRect bar = f.bars[i].background->geometry();
        const QWidget* ruler = f.findChild<QWidget*>(QStringLiteral("bar%1Ruler").arg(i));
        ASSERT_NE(ruler, nullptr);
        // A row below the ruler's line that every tick crosses.
        const std::vector<int> ticks = DarkColumns(image, ruler->y() + 1, ruler->x(), ruler->geometry().right());
        // Ten tenths have eleven marks, 0 to 10, both ends counted. A tick two pixels wide would
        // add a column and fail here too.
        ASSERT_EQ(ticks.size(), 11u) << "bar " << i;
        // The first tick stands on the bar's first pixel and the last on its last, which are width
        // - 1 apart. In a bar 301 pixels wide the ticks are 30 apart; at other widths half a pixel
        // allows for rounding to a whole column.
        for (std::size_t k = 0; k < ticks.size(); ++k)
            EXPECT_LE(std::abs(ticks[k] - (bar.x() + k * (bar.width() - 1) / 10.0)), 0.5)
                << "bar " << i << ", tick " << k;
    }
}

TEST_F(StatsWindowTest, AnsweredTeacherQuestionsShowBesideTheNonresponses)
{
    // Six of seven teacher questions unanswered: the one answered is counted in the part of
    // the bar the nonresponses leave.
    observation({EpisodeOf({"TYNNRN.U"}),
                 Repeated({{"TNNNR...", 6}, {"TYNNRN.U", 1}})});
    frmQuestionStats& f = frmQuestionStats::Open(opener);
    ActivateWindow(&f);
    const auto& c = f.bars[2];
    EXPECT_EQ(c.segments[0]->text(), QStringLiteral("6"));
    EXPECT_EQ(c.background->text(), QStringLiteral("1"));
    const QImage image = f.grab().toImage();
    const QRect bar = c.background->geometry();
    // right() is the segment's last column, so + 2 starts one column clear of it.
    const int freeLeft = c.segments[0]->geometry().right() + 2;
    int ink = 0;
    for (int y = bar.top() + 2; y <= bar.bottom() - 2; ++y)
        ink += int(DarkColumns(image, y, freeLeft, bar.right() - 2).size());
    // text() would hold the 1 even if a segment covered it; dark pixels in the free part show that
    // it can be seen.
    EXPECT_GT(ink, 0);
}

TEST_F(StatsWindowTest, MenuAndCloseBoxShowTheEditorAgainOnce)
{
    frmQuestionStats& f = frmQuestionStats::Open(opener);
    enter(f.Command1);
    EXPECT_EQ(opener.shown, 1);
    EXPECT_EQ(loaded(), nullptr);

    frmQuestionStats& again = frmQuestionStats::Open(opener);
    ActivateWindow(&again);
    again.close();
    EXPECT_EQ(opener.shown, 2);
    EXPECT_EQ(loaded(), nullptr);
}

TEST_F(StatsWindowTest, EditQuestionsComesBackRecounted)
{
    frmQuestionStats& first = frmQuestionStats::Open(opener);
    EXPECT_EQ(first.lblTotal->text(), QStringLiteral("6"));
    // What the question editor would do: a question more.
    colEpisodes->item(2)->questions()->add(Coded("SYNNR.AU"));
    // A QPointer turns null when its window is deleted, so it can be compared below without
    // touching a dead object.
    const QPointer<frmQuestionStats> old(&first);
    accessKey(first.Command2);
    EXPECT_EQ(loaded(), nullptr); // unloaded while the question editor is open
    frmQA* editor = Forms::loaded<frmQA>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->iCallingRoutine, 3);
    EXPECT_FALSE(editor->bProofing);
    // Leaving the question editor opens the statistics again with a new count: 4 teacher and 3
    // student questions make 7.
    accessKey(editor->cmdReturn);

    frmQuestionStats* second = loaded();
    ASSERT_NE(second, nullptr);
    // A new window: the old one is gone or, not yet deleted, another (a deleted one's
    // memory may hold the new one).
    EXPECT_TRUE(old.isNull() || old.data() != second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->lblTotal->text(), QStringLiteral("7"));
    EXPECT_EQ(second->bars[1].title->text(), QStringLiteral("Teacher 4 / Student Questions 3"));
    EXPECT_EQ(opener.shown, 0); // the editor stays hidden

    // The caller object outlives the window and stands on the opener's episode.
    EXPECT_EQ(frmQuestionStats::questionEditorCaller().questionEditorEpisode(), 2);
    EXPECT_EQ(opener.refreshed, 1); // the question editor's closing
    // Called on the caller object directly: it passes the request on to the opener, which then
    // counts 2 after the 1 from the editor's closing.
    frmQuestionStats::questionEditorCaller().refreshEpisodeDescription();
    EXPECT_EQ(opener.refreshed, 2);

    // The new window still goes back to the editor.
    accessKey(second->Command1);
    EXPECT_EQ(opener.shown, 1);
}

TEST_F(StatsWindowTest, PlotComesBackToTheSameWindow)
{
    frmQuestionStats& f = frmQuestionStats::Open(opener);
    // Unlike the question editor, the plot just hides this window, so `f` stays valid and is the
    // one shown again.
    click(f.Command6);
    frmQuestionPlot* plot = Forms::loaded<frmQuestionPlot>();
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(plot->isVisible());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(plot->Label1->text(), QStringLiteral("12-3-1 Episode 2"));

    enter(plot->Command2);
    EXPECT_EQ(loaded(), &f);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.lblTotal->text(), QStringLiteral("6"));

    click(f.Command6);
    plot = Forms::loaded<frmQuestionPlot>();
    ASSERT_NE(plot, nullptr);
    plot->close();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Forms::loaded<frmQuestionPlot>(), nullptr);
    // The plot goes back to the statistics window both by its button and by its close box, so the
    // opener of the statistics is not shown.
    EXPECT_EQ(opener.shown, 0);
}

TEST_F(StatsWindowTest, EpisodeOfNoDurationKeepsItsBarsAndOfftask)
{
    colEpisodes->item(2)->segments()->item(1)->setDuration(0);
    prompts.message(QStringLiteral("Questions need to be cleaned up first."));
    frmQuestionStats& f = frmQuestionStats::Open(opener);
    // Without a duration there is no pace to work out and the label keeps its placeholder, which
    // begins with a space, unlike the computed caption.
    EXPECT_EQ(f.lblPace->text(), QStringLiteral(" (questions per minute) #.##"));
    EXPECT_EQ(f.lblOfftask->text(), QStringLiteral("25.%"));
    EXPECT_EQ(f.lblTotal->text(), QStringLiteral("6"));
    EXPECT_EQ(f.bars[1].segments[0]->text(), QStringLiteral("4"));
}

TEST_F(StatsWindowTest, EpisodeWithoutQuestionsShowsOnlyItsName)
{
    ClearCollection(*colEpisodes->item(2)->questions());
    frmQuestionStats& f = frmQuestionStats::Open(opener);
    EXPECT_EQ(f.lblEpisode->text(), QStringLiteral("12-3-1 Episode 2"));
    EXPECT_EQ(f.bars[4].number->text(), QStringLiteral("N/A"));
    EXPECT_EQ(f.lblTotal->text(), QString());
    EXPECT_EQ(f.lblPace->text(), QStringLiteral(" (questions per minute) #.##"));
    EXPECT_EQ(f.lblOfftask->text(), QString());
    EXPECT_EQ(f.bars[1].title->text(), QStringLiteral("Teacher ## / Student Questions ##"));
    for (const auto& bar : f.bars) {
        for (QLabel* s : bar.segments)
            EXPECT_FALSE(s->isVisible());
    }
}

TEST_F(StatsWindowTest, PrintHandsTheWindowToThePrinter)
{
    frmQuestionStats& f = frmQuestionStats::Open(opener);
    click(f.Command3);
    ASSERT_EQ(printer.prints.size(), 1u);
    EXPECT_EQ(printer.prints[0].title, QStringLiteral("Questions/Answer Statistics"));
    ASSERT_EQ(printer.prints[0].pages.size(), 1u);
    EXPECT_EQ(printer.prints[0].pages[0].size, QSize(Px(8184), Px(7104)));
    // At its size on the screen: 1200 dots to the inch of the PDF for 96 of the window.
    EXPECT_DOUBLE_EQ(printer.prints[0].pages[0].scale, 12.5);
    EXPECT_TRUE(f.isVisible());

    // The recording printer hands this outcome back at the next print, though it still records the
    // page, so the window sees a failure and puts the error text after the fixed words of its
    // message.
    printer.outcome = {PrintOutcome::Kind::Failed, QStringLiteral("HP LaserJet: out of paper")};
    prompts.message(QStringLiteral("The window could not be printed: HP LaserJet: out of paper"));
    click(f.Command3);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(colEpisodes->item(2)->nQAs(), 6);
}

} // namespace
} // namespace kavro::test

/*
 * Checks the operations that rearrange an observation in memory: moving segments within an
 * episode, dropping them on another episode, and splitting and merging segments and episodes.
 * Segments and questions are one-letter items, so an episode is built from strings and read back
 * as strings, and a wrong order shows in one comparison. Rows count from 1; a 0 means no row or,
 * as a result, that nothing was done. In the split and merge tests later steps work on the lists
 * left by earlier ones, so their order matters.
 */
#include "record/Restructure.h"

#include <gtest/gtest.h>

#include <string>

using namespace kavro;

namespace {

// Segments are told apart by their about text (activity 4 keeps one), questions by their
// text.
EpisodeRef episodeOf(const std::string& segments, const std::string& questions = {}, float seconds = 10)
{
    EpisodeRef e = NewEpisode();
    for (char c : segments) {
        SegmentRef s = NewSegment();
        // The segments share one duration, so "ABCDE" at 90 seconds makes an episode of 450.
        s->SetData(4, seconds, QString(QChar(c)), -1, 1, -1, 0, -1, -1, 0);
        e->segments()->add(s);
    }
    for (char c : questions) {
        QuestionRef q = NewQuestion();
        q->setQuestion(QString(QChar(c)));
        e->questions()->add(q);
    }
    return e;
}

std::string segmentsOf(const Episode& e)
{
    std::string out;
    for (const SegmentRef& s : *e.segments())
        out += s->aboutdata().toStdString();
    return out;
}

std::string questionsOf(const Episode& e)
{
    std::string out;
    for (const QuestionRef& q : *e.questions())
        out += q->question().toStdString();
    return out;
}

QList<int> rows(std::initializer_list<int> list) { return QList<int>(list); }

} // namespace

TEST(Restructure, ReorderMovesTheSelectionAsOneBlock)
{
    // The result is the new row of the block's first segment. Moving down puts the block after the
    // target, moving up puts it before: B C onto E gives ADEBCF with B in row 4, D E onto B gives
    // the same order with D in row 2. Gaps in the selection close up, so B D onto F gives ACEFBD.
    // A target between the first and last selected rows is refused.
    struct Case {
        const char* name;
        QList<int> selection;
        // A drop on the current row moves nothing, even when that row lies outside the selection.
        int current;
        int target;
        const char* order;
        int selected; // 0: nothing moved
    } cases[] = {
        {"B C onto E", rows({2, 3}), 2, 5, "ADEBCF", 4},
        {"D E onto B", rows({4, 5}), 4, 2, "ADEBCF", 2},
        {"B C onto D, the row right after", rows({2, 3}), 2, 4, "ADBCEF", 3},
        {"D E onto C, the row right before", rows({4, 5}), 4, 3, "ABDECF", 3},
        {"B D onto C, inside the span", rows({2, 4}), 2, 3, "ABCDEF", 0},
        {"B D onto F, not contiguous", rows({2, 4}), 2, 6, "ACEFBD", 5},
        {"C E onto A, not contiguous", rows({3, 5}), 3, 1, "CEABDF", 1},
        {"onto the current segment", rows({2, 3}), 5, 5, "ABCDEF", 0},
        {"onto the selection itself", rows({2, 3}), 2, 2, "ABCDEF", 0},
        {"no selection", rows({}), 2, 5, "ABCDEF", 0},
        {"no target row", rows({2}), 2, 0, "ABCDEF", 0},
        {"F onto A", rows({6}), 6, 1, "FABCDE", 1},
        {"A onto F", rows({1}), 1, 6, "BCDEFA", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A move reorders the episode in place, so each case needs a fresh one.
        EpisodeRef e = episodeOf("ABCDEF");
        EXPECT_EQ(ReorderSegments(*e, c.current, c.target, c.selection), c.selected);
        EXPECT_EQ(segmentsOf(*e), c.order);
    }
}

TEST(Restructure, DropOnTheEpisodeList)
{
    // An earlier episode gets the segments at its end, a later one at its front. Questions stay
    // behind while the source keeps a segment; when the last one leaves, they go along and the
    // source is removed. Dropping both segments of AB/a on episode 3 gives ABEFGH/ac, which is
    // then episode 2.
    struct Case {
        const char* name;
        int current;
        int target;
        QList<int> selection;
        const char* episodes; // segments/questions of each episode afterwards, "|" between
        bool removed;
        // Counted after a removal: the target when the source is gone, otherwise the source
        // itself.
        int shown;
        // 1 where rows from 2 on left a source that survives, 0 in the other cases.
        int segmentRow;
    } cases[] = {
        {"into an earlier episode: appended", 3, 1, rows({2, 3}), "ABFG/a|CD/b|EH/c|IJ/e", false, 3, 1},
        {"into a later episode: first, in order", 1, 3, rows({1, 2}), "|CD/b|ABEFGH/ac|IJ/e", true, 2, 0},
        {"part of the segments into a later episode", 3, 4, rows({2}), "AB/a|CD/b|EGH/c|FIJ/e", false, 3, 1},
        {"all of them into an earlier episode: questions after its own", 4, 2, rows({1, 2}), "AB/a|CDIJ/be|EFGH/c",
         true, 2, 0},
        {"all of them into a later episode: questions before its own", 2, 4, rows({1, 2}), "AB/a|EFGH/c|CDIJ/be",
         true, 3, 0},
        {"onto the current episode", 3, 3, rows({1}), "AB/a|CD/b|EFGH/c|IJ/e", false, 3, 0},
        {"no row under the pointer", 3, 0, rows({1}), "AB/a|CD/b|EFGH/c|IJ/e", false, 3, 0},
        {"no segment selected", 3, 1, rows({}), "AB/a|CD/b|EFGH/c|IJ/e", false, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EpisodeList list;
        list.add(episodeOf("AB", "a"));
        list.add(episodeOf("CD", "b"));
        list.add(episodeOf("EFGH", "c"));
        list.add(episodeOf("IJ", "e"));
        const EpisodeDrop drop = DropSegmentsOnEpisode(list, c.current, c.target, c.selection);
        std::string got;
        for (const EpisodeRef& e : list) {
            if (!got.empty())
                got += '|';
            got += segmentsOf(*e) + "/" + questionsOf(*e);
        }
        std::string want = c.episodes;
        // A removed first episode adds nothing to got, so the empty place that marks it in the
        // table is cut off before comparing.
        if (want.front() == '|')
            want.erase(0, 1);
        EXPECT_EQ(got, want);
        EXPECT_EQ(drop.sourceRemoved, c.removed);
        EXPECT_EQ(drop.currentEpisode, c.shown);
        EXPECT_EQ(drop.segmentRow, c.segmentRow);
    }
}

TEST(Restructure, SplitAndMergeSegments)
{
    EpisodeRef e = episodeOf("ABCDE", {}, 90);
    e->segments()->item(3)->SetData(7, 90, {}, -1, 0, 1, 2, -1, -1, 0); // C: codes of its own
    // SetData was given an empty about text, so the letter is set again for segmentsOf to find.
    e->segments()->item(3)->setAboutdata("C");

    // Row 1 gives up 30 of its 90 seconds to a new segment behind it, whose row is the result. The
    // total stays 5 x 90 = 450.
    EXPECT_EQ(SplitSegment(*e, 1, 30), 2);
    EXPECT_EQ(segmentsOf(*e), "AABCDE");
    EXPECT_EQ(e->segments()->item(1)->duration(), 60);
    EXPECT_EQ(e->segments()->item(2)->duration(), 30);
    EXPECT_EQ(e->segments()->item(2)->activityNum(), 4);
    EXPECT_EQ(e->duration(), 450);

    // Segments 3 and 5 of the list (B and D): C between them keeps its place and codes.
    EXPECT_EQ(MergeSegments(*e, rows({3, 5})), 3);
    EXPECT_EQ(segmentsOf(*e), "AABCE");
    // B and D had 90 seconds each; the sum stays in the first selected row and the other row goes.
    EXPECT_EQ(e->segments()->item(3)->duration(), 180);
    EXPECT_EQ(e->segments()->item(4)->prep(), 1);
    EXPECT_EQ(e->segments()->item(4)->org(), 2);
    EXPECT_EQ(MergeSegments(*e, rows({})), 0);
    EXPECT_EQ(segmentsOf(*e), "AABCE");

    // Durations past 16 bits add without overflow.
    EpisodeRef longOnes = episodeOf("XY", {}, 30000);
    // 30000 + 30000 = 60000, above the signed 16-bit maximum of 32767.
    MergeSegments(*longOnes, rows({1, 2}));
    EXPECT_EQ(longOnes->segments()->item(1)->duration(), 60000);
    EXPECT_EQ(SplitSegment(*longOnes, 1, 40000), 2);
    EXPECT_EQ(longOnes->segments()->item(1)->duration(), 20000);
    EXPECT_EQ(longOnes->segments()->item(2)->duration(), 40000);
}

TEST(Restructure, SplitEpisodeDividesSegmentsAndQuestions)
{
    EpisodeList list;
    list.add(episodeOf("AB", "a"));
    EpisodeRef e = episodeOf("CDEF", "123456789");
    e->setDescript("Talk");
    e->setBReview("Y");
    e->setOfftask(0.25f);
    list.add(e);

    // Both parts must keep a segment, so neither no rows nor all four can be split off, and a
    // refused split leaves the list as it was.
    EXPECT_FALSE(CanSplitEpisode(*e, rows({})));
    EXPECT_FALSE(CanSplitEpisode(*e, rows({1, 2, 3, 4})));
    EXPECT_FALSE(SplitEpisode(list, 2, rows({1, 2, 3, 4}), rows({})));
    EXPECT_EQ(list.count(), 2);

    // Questions 2 and 7 go across (whatever order they were moved in, the rows sort).
    ASSERT_TRUE(SplitEpisode(list, 2, rows({2, 4}), rows({2, 7})));
    ASSERT_EQ(list.count(), 3);
    // The selected rows go to a new episode directly behind the source; the rest keep their order.
    // Description, review mark and off-task value are carried over to it.
    const Episode& first = *list.item(2);
    const Episode& second = *list.item(3);
    EXPECT_EQ(segmentsOf(first), "CE");
    EXPECT_EQ(segmentsOf(second), "DF");
    EXPECT_EQ(questionsOf(first), "1345689");
    EXPECT_EQ(questionsOf(second), "27");
    EXPECT_EQ(second.Descript(), "Talk");
    EXPECT_EQ(second.bReview(), "Y");
    EXPECT_EQ(second.offtask(), 0.25f);

    // Merged back, the off-task value is the one both parts carried.
    EXPECT_EQ(MergeEpisodes(list, rows({2, 3})), 2);
    EXPECT_EQ(list.item(2)->offtask(), 0.25f);
    // Merging appends the second part to the first and does not bring back the order before the
    // split: CDEF returns as CEDF. The description was in both parts, so it now stands twice.
    EXPECT_EQ(segmentsOf(*list.item(2)), "CEDF");
    EXPECT_EQ(list.item(2)->Descript(), "TalkTalk");
}

TEST(Restructure, MergeEpisodesAveragesOnlyEpisodesWithQuestions)
{
    EpisodeList list;
    EpisodeRef one = episodeOf("AB", "ab");
    one->setDescript("One");
    one->setOfftask(0.2f);
    EpisodeRef two = episodeOf("C");
    two->setDescript("Two");
    EpisodeRef three = episodeOf("DE", "c");
    three->setDescript("Three");
    three->setOfftask(0.4f);
    list.add(one);
    list.add(two);
    list.add(three);

    EXPECT_EQ(MergeEpisodes(list, rows({1})), 0);
    EXPECT_EQ(list.count(), 3);

    // The rows need not be neighbours. Episode 3 joins episode 1 and leaves the list, so "Two"
    // remains in row 2, and the mean is (0.2 + 0.4) / 2 = 0.3.
    EXPECT_EQ(MergeEpisodes(list, rows({1, 3})), 1);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->Descript(), "OneThree");
    EXPECT_EQ(segmentsOf(*list.item(1)), "ABDE");
    EXPECT_EQ(questionsOf(*list.item(1)), "abc");
    EXPECT_FLOAT_EQ(list.item(1)->offtask(), 0.3f);
    EXPECT_EQ(list.item(2)->Descript(), "Two");

    // The episode without questions holds no estimate and does not pull the mean down.
    EXPECT_EQ(MergeEpisodes(list, rows({1, 2})), 1);
    // Counting "Two" as zero would give 0.15.
    EXPECT_FLOAT_EQ(list.item(1)->offtask(), 0.3f);
}

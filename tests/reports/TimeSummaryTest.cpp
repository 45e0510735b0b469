/*
 * Checks how the segments of a lesson's episodes become a time summary: one row per activity in
 * four lists, three totals, and times written as minutes and seconds. Each totals case builds its
 * episodes with Lesson, passes them with eight averages to BuildTimeSummary and flattens the
 * result with RowsOf, so that rows can be looked up by activity name. The tests use plain TEST and
 * not the KavroTest fixture, so no SetUp resets shared state for them; the two that compare
 * activity names call InitActivityTables first.
 */
#include "KavroTest.h"

#include "record/ActivityTable.h"
#include "record/SharedState.h"
#include "reports/TimeSummary.h"

#include <map>

using namespace kavro;

namespace {

// Written in the cases as {activity, seconds}: {5, 30} is 30 seconds of activity 5. The number is
// signed and not checked here, so a case can also use -1, 0 or 18.
struct Seg {
    qint16 activity;
    float seconds;
};

// Episodes given as their segments.
EpisodeList Lesson(std::initializer_list<std::initializer_list<Seg>> episodes)
{
    EpisodeList list;
    for (const auto& segments : episodes) {
        // An empty inner list still adds an episode: {{}, {}} gives two episodes without segments.
        auto e = NewEpisode();
        for (const Seg& s : segments) {
            auto seg = NewSegment();
            seg->setActivityNum(s.activity);
            seg->setDuration(s.seconds);
            e->segments()->add(seg);
        }
        list.add(e);
    }
    return list;
}

// Activity name -> "MIN:SEC OFFTASK", over all four lists.
std::map<QString, QString> RowsOf(const TimeSummary& summary)
{
    // Keyed by name, so two rows with the same name would collapse into one and show up as a wrong
    // row count.
    std::map<QString, QString> rows;
    for (const TimeSummaryList& list : summary.lists) {
        // Trimming drops the separating space when a row has no average, which leaves "0:10" and
        // not "0:10 ".
        for (const TimeSummaryRow& r : list.rows)
            rows[r.activity] = (r.minSec + u' ' + r.offtask).trimmed();
    }
    return rows;
}

struct SummaryCase {
    const char* name;
    EpisodeList episodes;
    std::array<float, 8> offtask;
    // Only the rows named here are compared; the other activities matter only for the row count.
    std::vector<std::pair<const char*, const char*>> rows; // activity name, "MIN:SEC [OFFTASK]"
    const char* instructional;
    // Activities 1 to 3 count here, 4 to 17 as instructional: {2, 5} and {3, 7} give 5 + 7 = 12
    // seconds, "0:12".
    const char* nonInstructional;
    // Stops at 2147483647 seconds, as a row does: 2e9 + 2e9 is beyond it, and 35791394 * 60 + 7 is
    // exactly that limit.
    const char* total;
};

constexpr std::array<float, 8> kNoAverages{};
// The values at 1 to 7 differ so that a swap would show. They do not follow the activity numbers:
// 0.1 is expected beside activity 4, but 0.5 beside activity 5.
constexpr std::array<float, 8> kAverages{0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};

} // namespace

TEST(TimeSummary, Totals)
{
    InitActivityTables();
    // In the second case activity 5 gets 30 + 45 = 75 seconds over two episodes, "1:15", and with
    // the 10 seconds of activity 1 the total is 85, "1:25".
    const SummaryCase cases[] = {
        {"episodes without segments",
         Lesson({{}, {}}),
         kNoAverages,
         {{"Procedures & directions", "0:00"}, {"Question/Answer", "0:00 0.000"}, {"Test or quiz", "0:00"}},
         "0:00",
         "0:00",
         "0:00"},
        {"one activity in two episodes",
         Lesson({{{5, 30}}, {{1, 10}, {5, 45}}}),
         kNoAverages,
         {{"Question/Answer", "1:15 0.000"}, {"Procedures & directions", "0:10"}},
         "1:15",
         "0:10",
         "1:25"},
        {"whole minutes and the last second before one",
         Lesson({{{4, 60}, {6, 180}, {7, 59}, {9, 3600}}}),
         kNoAverages,
         {{"Lecture, film, video, music", "1:00 0.000"},
          {"Discussion", "3:00"},
          {"Student presentation", "0:59"},
          {"Silent reading", "60:00"}},
         "64:59",
         "0:00",
         "64:59"},
        {"the file's averages beside their seven activities",
         Lesson({{}}),
         kAverages,
         {{"Lecture, film, video, music", "0:00 0.100"},
          {"Supervised/Helping", "0:00 0.200"},
          {"Supervised/Monitoring", "0:00 0.300"},
          {"Unsupervised", "0:00 0.400"},
          {"Question/Answer", "0:00 0.500"},
          {"Reading aloud", "0:00 0.600"},
          {"Small group and pairwork", "0:00 0.700"},
          {"Discussion", "0:00"},
          {"Discipline", "0:00"},
          {"Test or quiz", "0:00"}},
         "0:00",
         "0:00",
         "0:00"},
        {"tests and seatwork are instructional, the first three activities are not",
         Lesson({{{13, 60}, {14, 60}, {15, 60}, {16, 60}, {17, 60}, {2, 5}, {3, 7}}}),
         kNoAverages,
         {{"Test or quiz", "1:00"}, {"Small group and pairwork", "1:00 0.000"}, {"Class interruption", "0:07"}},
         "5:00",
         "0:12",
         "5:12"},
        {"activities outside 1 to 17 are left out",
         Lesson({{{0, 100}, {18, 100}, {-1, 100}, {11, 1}}}),
         kNoAverages,
         {{"Game", "0:01"}},
         "0:01",
         "0:00",
         "0:01"},
        {"a segment of almost a day, and totals beyond 16 bits",
         Lesson({{{5, 86390}}, {{5, 86390}, {1, 40000}}}),
         kNoAverages,
         {{"Question/Answer", "2879:40 0.000"}, {"Procedures & directions", "666:40"}},
         "2879:40",
         "666:40",
         "3546:20"},
        {"totals too large for 32 bits stop at the largest",
         Lesson({{{12, 2e9f}, {12, 2e9f}}, {{10, 2e9f}, {10, 2e9f}}}),
         kNoAverages,
         {{"Other", "35791394:07"}, {"Role-play or simulation", "35791394:07"}},
         "35791394:07",
         "0:00",
         "35791394:07"},
        {"halves round to even",
         Lesson({{{11, 12.5f}, {8, 13.5f}}}),
         kNoAverages,
         {{"Game", "0:12"}, {"Reading aloud", "0:14 0.000"}},
         "0:26",
         "0:00",
         "0:26"},
    };
    for (const SummaryCase& c : cases) {
        const TimeSummary s = BuildTimeSummary(c.episodes, c.offtask);
        const auto rows = RowsOf(s);
        // An activity without any time still has its row, so the count is the same in every case.
        EXPECT_EQ(rows.size(), 17u) << c.name;
        for (const auto& [activity, text] : c.rows) {
            const auto it = rows.find(QString::fromLatin1(activity));
            // Has to end the test on a missing row, because the next check dereferences the
            // iterator.
            ASSERT_NE(it, rows.end()) << c.name << ": " << activity;
            EXPECT_EQ(it->second, QString::fromLatin1(text)) << c.name << ": " << activity;
        }
        EXPECT_EQ(s.instructional, QString::fromLatin1(c.instructional)) << c.name;
        EXPECT_EQ(s.nonInstructional, QString::fromLatin1(c.nonInstructional)) << c.name;
        EXPECT_EQ(s.total, QString::fromLatin1(c.total)) << c.name;
    }
}

TEST(TimeSummary, ListsInActivityOrder)
{
    InitActivityTables();
    const TimeSummary s = BuildTimeSummary(EpisodeList{}, kNoAverages);
    // Activity 13 has a list of its own after 14 to 17, so the lists read in sequence are not in
    // number order.
    const std::pair<const char*, std::vector<int>> lists[] = {
        {"CLASSROOM MANAGMENT", {1, 2, 3}},
        {"DIRECT INSTRUCTION", {4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"SEATWORK AND PAIRWORK", {14, 15, 16, 17}},
        {"TESTS AND QUIZZES", {13}},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.lists[i].heading, QString::fromLatin1(lists[i].first));
        QStringList got;
        QStringList expected;
        for (const TimeSummaryRow& r : s.lists[i].rows)
            got << r.activity;
        for (int act : lists[i].second)
            expected << gActName[act];
        EXPECT_EQ(got, expected) << lists[i].first;
    }
}

TEST(TimeSummary, CreateActTimeSummaryReplacesTheList)
{
    TotalList totals;
    // An entry from before the call; if it were kept, the count below would not be 17.
    totals.add(99);
    CreateActTimeSummary(Lesson({{{17, 2.25f}, {17, 3}}, {{1, 1}}}), totals);
    ASSERT_EQ(totals.count(), 17);
    EXPECT_EQ(totals(1), 1.0);
    // 2.25 + 3 is exact in binary floating point, so an equality check is enough.
    EXPECT_EQ(totals(17), 5.25);
    EXPECT_EQ(totals(5), 0.0);
}

TEST(TimeSummary, MinutesAndSeconds)
{
    // Minutes run on past 59 without hours. 32767 and 32768 lie on both sides of the signed 16-bit
    // limit: 546 * 60 + 7 = 32767.
    const std::pair<qint32, const char*> cases[] = {
        {0, "0:00"}, {59, "0:59"}, {60, "1:00"}, {125, "2:05"}, {3600, "60:00"}, {32767, "546:07"},
        {32768, "546:08"}, {86390, "1439:50"}, {2147483647, "35791394:07"}, {-5, "-0:05"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(FormatMinSec(seconds), QString::fromLatin1(text)) << seconds;
}

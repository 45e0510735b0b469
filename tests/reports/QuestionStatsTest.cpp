/*
 * Checks the steps behind the question statistics: counting coded questions, laying the counts out
 * as ten bars, and formatting pace, off-task share and the episode's identification. Counts and
 * bars are first turned into one-line texts, so a table row can hold a list of questions beside
 * the expected result and a mismatch can be read directly. The bars are laid out from the counts
 * alone, which lets one test use empty counts to check positions. The identification test sets
 * shared values and therefore resets them before and after.
 */
#include "KavroTest.h"
#include "ReportData.h"

#include "record/SharedState.h"
#include "reports/QuestionStats.h"

#include <QStringList>

using namespace kavro;
using kavro::test::Coded;
using kavro::test::EpisodeOf;

namespace {

// Counts of zero are left out, which keeps the expected texts short and still exposes a count that
// should have stayed zero.
QString Describe(const QuestionCounts& c)
{
    const std::pair<const char*, qint32> all[] = {
        {"all", c.all},
        {"normal", c.normal},
        {"teacher", c.teacher},
        {"student", c.student},
        {"nonresponses", c.nonresponses},
        {"higher", c.higherLevel},
        {"authT", c.authenticTeacher},
        {"authS", c.authenticStudent},
        {"related", c.relatedToPrevious},
        {"answered", c.answered},
        {"upN", c.uptakeNone},
        {"upT", c.uptakeTest},
        {"upA", c.uptakeAuthentic},
        {"elab", c.elaborated},
        {"unelab", c.unelaborated},
        {"answering", c.answering},
        {"closing", c.closingDown},
        {"opening", c.openingUp},
    };
    QStringList parts;
    for (const auto& [name, n] : all) {
        if (n != 0)
            parts << QString::fromLatin1(name) + u' ' + QString::number(n);
    }
    return parts.join(QStringLiteral(", "));
}

// The letters used in the expected bar texts: K black, G button face, H highlight, Y yellow.
QChar Letter(BarColour c)
{
    switch (c) {
    case BarColour::Black:
        return u'K';
    case BarColour::ButtonFace:
        return u'G';
    case BarColour::Highlight:
        return u'H';
    case BarColour::Yellow:
        return u'Y';
    }
    // Reached when no case matches; the mark appears in no expected text, so the comparison fails.
    return u'?';
}

// "title [number] | background [caption] | colour left+width caption, ..."
QString Describe(const StatsBar& bar)
{
    QString text = bar.title + QStringLiteral(" [") + bar.number + QStringLiteral("] | ") + Letter(bar.background);
    if (!bar.backgroundCaption.isEmpty())
        text += u' ' + bar.backgroundCaption;
    text += QStringLiteral(" |");
    for (const BarSegment& s : bar.segments) {
        text += u' ' + QString(Letter(s.colour)) + u' ' + QString::number(s.left) + u'+' + QString::number(s.width);
        // Segments of zero width have no caption, so "H 120+0" ends after the width.
        if (!s.caption.isEmpty())
            text += u' ' + s.caption;
        text += u',';
    }
    // Removes the comma after the last segment. This counts on the bar having at least one
    // segment, as otherwise the upright stroke would go.
    text.chop(1);
    return text;
}

struct StatsCase {
    const char* name;
    std::vector<const char*> questions;
    const char* counts;
    // Lists just the bars a case is about; the index is the position in the result of LayOutBars.
    std::vector<std::pair<int, const char*>> bars; // bar index (layout order) and its description
};

} // namespace

TEST(QuestionStats, CountsAndBars)
{
    // A full bar is 3735 twips wide and a segment takes its share of the bar's total: 3 of 5
    // uptakes give 3735 x 3 / 5 = 2241. In the uptake bar each segment starts 15 twips before the
    // end of the one before it, so the next stands at 120 + 2241 - 15 = 2346 and the third at 2346
    // + 747 - 15 = 3078. The teacher and student bar has no such overlap: 120 + 2241 = 2361.
    const StatsCase cases[] = {
        {"only student questions; a student question without response leaves black in the answering bar",
         {"SYAAH.AE", "SYNTR.CU", "SN......"},
         "all 3, student 3, authS 1, answered 2, upT 1, upA 1, elab 1, unelab 1, answering 1, closing 1",
         {
             {0, "Normal Questions [0] | Y | H 120+0"},
             {1, "Teacher 0 / Student Questions 3 [] | K | H 120+0, Y 120+3735 3"},
             {2, "Nonresponses to Teacher Questions [0] | G | H 120+0"},
             {3, "Uptake (None 0, Test 1, Authentic 1) [] | K | G 120+0, H 105+1867.5 1, Y 1957.5+1867.5 1"},
             {4, "Authentic Teacher Questions [0] | G | Y 120+0"},
             {5, "Authentic Student Questions [1] | G | Y 120+1245 1"},
             {6, "Higher-Level Questions [0] | G | Y 4200+0"},
             {7, "Elaborated 1 / Unelaborated 1 [] | K | Y 4200+1867.5 1, H 6067.5+1867.5 1"},
             {8, "Answering 1 / Closing down 1 / Opening up 0 [] | K | G 4200+1245 1, H 5430+1245 1, Y 6660+0"},
             {9, "Response Related to Previous Responses [0] | G | Y 4200+0"},
         }},
        {"an answered question without source counts in neither teacher nor student questions",
         {"TYNNRN.U", ".YNNR..U", "TNNNR..."},
         "all 3, normal 1, teacher 2, nonresponses 1, answered 2, upN 2, unelab 2",
         {
             {0, "Normal Questions [1] | Y | H 120+1245 1"},
             {1, "Teacher 2 / Student Questions 0 [] | K | H 120+2490 2, Y 2610+0"},
             {2, "Nonresponses to Teacher Questions [1] | Y 1 | H 120+1867.5 1"},
             {3, "Uptake (None 2, Test 0, Authentic 0) [] | K | G 120+3735 2, H 3840+0, Y 3825+0"},
             {4, "Authentic Teacher Questions [0] | G | Y 120+0"},
             {5, "Authentic Student Questions [0] | G | Y 120+0"},
             {7, "Elaborated 0 / Unelaborated 2 [] | K | Y 4200+0, H 4200+3735 2"},
             {8, "Answering 0 / Closing down 0 / Opening up 0 [] | K | G 4200+0, H 4200+0, Y 4200+0"},
         }},
        {"empty segments still step 15 twips left; no unelaborated question puts that segment at the left end",
         {"TYAAHY.E"},
         "all 1, teacher 1, higher 1, authT 1, related 1, answered 1, upA 1, elab 1",
         {
             {1, "Teacher 1 / Student Questions 0 [] | K | H 120+3735 1, Y 3855+0"},
             {2, "Nonresponses to Teacher Questions [0] | Y 1 | H 120+0"},
             {3, "Uptake (None 0, Test 0, Authentic 1) [] | K | G 120+0, H 105+0, Y 90+3735 1"},
             {4, "Authentic Teacher Questions [1] | G | Y 120+3735 1"},
             {6, "Higher-Level Questions [1] | G | Y 4200+3735 1"},
             {7, "Elaborated 1 / Unelaborated 0 [] | K | Y 4200+3735 1, H 4200+0"},
             {9, "Response Related to Previous Responses [1] | G | Y 4200+3735 1"},
         }},
        {"three full segments overlap by 15 twips each",
         {"TYNNR..U", "TYNTR..U", "TYNAR..U", "SYNNR.OU", "SYNNR.OU"},
         "all 5, teacher 3, student 2, answered 5, upN 3, upT 1, upA 1, unelab 5, opening 2",
         {
             {1, "Teacher 3 / Student Questions 2 [] | K | H 120+2241 3, Y 2361+1494 2"},
             {3, "Uptake (None 3, Test 1, Authentic 1) [] | K | G 120+2241 3, H 2346+747 1, Y 3078+747 1"},
             {8, "Answering 0 / Closing down 0 / Opening up 2 [] | K | G 4200+0, H 4185+0, Y 4170+3735 2"},
         }},
        {"not coded dimensions count nowhere that tests them",
         {"........", "T.......", ".Y......"},
         "all 3, teacher 1, answered 1",
         {
             {2, "Nonresponses to Teacher Questions [0] | Y 1 | H 120+0"},
             {3, "Uptake (None 0, Test 0, Authentic 0) [] | K | G 120+0, H 105+0, Y 90+0"},
         }},
    };
    for (const StatsCase& c : cases) {
        auto episode = EpisodeOf(c.questions);
        // The expected counts fix who is counted. A student question coded H adds nothing to the
        // higher-level count, as SYAAH.AE shows. An answered question without source counts in
        // answered and uptake but in neither teacher nor student. A teacher question whose
        // response is not coded is no nonresponse, and the uptake code of an unanswered question
        // is ignored.
        const QuestionCounts counts = CountQuestions(*episode->questions());
        EXPECT_EQ(Describe(counts), QString::fromLatin1(c.counts)) << c.name;
        const std::vector<StatsBar> bars = LayOutBars(counts);
        // Fatal, because the loop below indexes the bars without a check of its own.
        ASSERT_EQ(bars.size(), 10u);
        for (const auto& [index, expected] : c.bars)
            EXPECT_EQ(Describe(bars[index]), QString::fromLatin1(expected)) << c.name << ", bar " << index;
    }
}

TEST(QuestionStats, BarsStandWhereTheWindowHasThem)
{
    const std::vector<StatsBar> bars = LayOutBars(QuestionCounts{});
    // Two columns in index order: bars 0 to 5 stand at 120, bars 6 to 9 at 4200. All ten exist
    // even when every count is zero.
    const std::pair<float, float> places[] = {{120, 1080}, {120, 1800}, {120, 2520}, {120, 3360}, {120, 4080},
                                              {120, 4800}, {4200, 1080}, {4200, 2280}, {4200, 3360}, {4200, 4080}};
    ASSERT_EQ(bars.size(), std::size(places));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].left, places[i].first) << i;
        EXPECT_EQ(bars[i].top, places[i].second) << i;
    }
}

TEST(QuestionStats, PaceAndOfftaskTexts)
{
    const std::tuple<qint32, float, const char*> paces[] = {
        {6, 240, "(questions per minute) 1.5"},
        {2, 180, "(questions per minute) 0.67"},
        {4, 120, "(questions per minute) 2."},
        {1, 86390, "(questions per minute) 0."},
    };
    // The pace is n x 60 / seconds to two decimals with trailing zeros dropped: 6 in 240 seconds
    // gives 1.5, 2 in 180 gives 0.67, and 1 in 86390 rounds to "0.".
    for (const auto& [n, seconds, text] : paces)
        EXPECT_EQ(PaceText(n, seconds), std::optional<QString>(QString::fromLatin1(text))) << n << " in " << seconds;
    // A duration of zero gives no text at all instead of a division by zero.
    EXPECT_EQ(PaceText(3, 0), std::nullopt);

    // Halves of the last place round away from zero, whatever the binary value of the
    // proportion says: .0875 is 0.08749999851... as a float.
    const std::pair<float, const char*> offtask[] = {
        {0.125f, "12.5%"}, {0.3333333f, "33.3%"}, {0.05f, "5.%"}, {0, "0.%"},      {1, "100.%"},
        {0.0875f, "8.8%"}, {0.1125f, "11.3%"},    {0.0125f, "1.3%"}, {0.6125f, "61.3%"}, {0.9875f, "98.8%"},
        {0.0625f, "6.3%"}, {0.45f, "45.%"},
    };
    // One decimal is kept, and a zero there is dropped while the point stays: 0.45 gives "45.%".
    for (const auto& [p, text] : offtask)
        EXPECT_EQ(OfftaskText(p), QString::fromLatin1(text)) << p;

    // Four estimates of 2, 2, 2 and 1 of 20 students, averaged as the lesson does.
    auto estimates = NewCollection<float>();
    // The estimates are 0.1 three times and 0.05 once; their mean is 0.35 / 4 = 0.0875, again a
    // half of the last place.
    for (int offTask : {2, 2, 2, 1})
        estimates->add(float(offTask / 20.0));
    EXPECT_EQ(OfftaskText(Average(*estimates)), QStringLiteral("8.8%"));

    // Every k/80 with k odd lies on a half of the last place: 1.25 k per cent.
    for (int k = 1; k < 80; k += 2) {
        // Integer arithmetic keeps the expected value free of float error. 125 k is the share in
        // hundredths of a per cent, and adding 5 before dividing rounds the half up: k = 7 gives
        // 875, then 880 / 10 = 88, so "8.8%". For odd k the last digit is 3 or 8, so the dropped
        // zero never comes into play.
        const int tenths = (125 * k + 5) / 10;
        const QString text = QString::number(tenths / 10) + u'.' + QString::number(tenths % 10) + u'%';
        EXPECT_EQ(OfftaskText(float(k) / 80), text) << k << "/80";
    }
}

TEST(QuestionStats, Identification)
{
    ResetSharedState();
    gSchoolNum = FieldValue::number(12);
    gClassNum = FieldValue::number(3);
    gObservNum = FieldValue::number(1);
    EXPECT_EQ(EpisodeIdentification(2), QStringLiteral("12-3-1 Episode 2"));
    // There is no fixture here to clean up, so the numbers set above would otherwise stay for
    // later tests.
    ResetSharedState();
}

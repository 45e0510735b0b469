/*
 * Adds up how long each activity lasted over a set of episodes and turns the sums into the texts
 * of the time summary screen. CreateActTimeSummary collects raw seconds per activity;
 * BuildTimeSummary rounds each sum, sends it to one of four lists through PlaceOf and adds the
 * rounded value to the instructional or non-instructional total. Rounding comes before adding, so
 * the totals are made of the same whole seconds as the rows.
 */
#include "TimeSummary.h"

#include "platform/NumberFormat.h"
#include "platform/Rounding.h"
#include "record/ActivityTable.h"
#include "record/SharedState.h"

#include <cmath>
#include <limits>

namespace kavro {

void CreateActTimeSummary(const EpisodeList& episodes, TotalList& result)
{
    ClearCollection(result);
    // Slot 0 stays unused, so that an activity's number is its own index.
    std::array<double, kActivityCount + 1> totals{};
    for (const EpisodeRef& e : episodes) {
        for (const SegmentRef& s : *e->segments()) {
            const qint16 act = s->activityNum();
            if (act >= 1 && act <= kActivityCount)
                totals[act] += s->duration();
        }
    }
    for (int act = 1; act <= kActivityCount; ++act)
        result.add(totals[act]);
}

namespace {

qint32 Saturated(double value)
{
    // NaN compares false with both limits, so it has to be caught first: converting it to an
    // integer is undefined.
    if (std::isnan(value))
        return 0;
    if (value < double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    if (value > double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return qint32(value);
}

// The list of the screen that shows an activity, and the file's average beside it.
struct ListPlace {
    int list;
    int offtaskAverage; // index into the averages, 0 for none
};

// The second number is a place in the averages, not derived from the activity: 5 takes average 5,
// but 14 takes average 2. An activity without a case goes to direct instruction with no average.
ListPlace PlaceOf(int activity)
{
    switch (activity) {
    case 1:
    case 2:
    case 3:
        return {0, 0};
    case 4:
        return {1, 1};
    case 5:
        return {1, 5};
    case 8:
        return {1, 6};
    case 13:
        return {3, 0};
    case 14:
        return {2, 2};
    case 15:
        return {2, 3};
    case 16:
        return {2, 4};
    case 17:
        return {2, 7};
    default:
        return {1, 0};
    }
}

} // namespace

qint32 TotalSeconds(double seconds)
{
    return Saturated(RoundHalfEven(seconds));
}

// The value is widened before it is negated, because the lowest 32-bit number has no positive
// counterpart. -125 gives the magnitude 125 and so "-2:05".
QString FormatMinSec(qint32 seconds)
{
    // Only a damaged file gives a negative total; it is shown as a negative time rather
    // than as minutes and seconds of opposite signs.
    const qint64 magnitude = seconds < 0 ? -qint64(seconds) : qint64(seconds);
    const QString sign = seconds < 0 ? QStringLiteral("-") : QString();
    return sign + FormatNumber(magnitude / 60, QStringLiteral("##0")) + u':'
        + FormatNumber(magnitude % 60, QStringLiteral("00"));
}

TimeSummary BuildTimeSummary(const EpisodeList& episodes, const std::array<float, 8>& offtaskAvg)
{
    TimeSummary summary;
    summary.lists[0].heading = QStringLiteral("CLASSROOM MANAGMENT");
    summary.lists[1].heading = QStringLiteral("DIRECT INSTRUCTION");
    summary.lists[2].heading = QStringLiteral("SEATWORK AND PAIRWORK");
    summary.lists[3].heading = QStringLiteral("TESTS AND QUIZZES");

    TotalList totals;
    CreateActTimeSummary(episodes, totals);
    // Held in 64 bits, since several activities near the 32-bit limit would overflow a narrower
    // sum; Saturated brings the result back into range for display.
    qint64 instructional = 0;
    qint64 nonInstructional = 0;
    for (int act = 1; act <= kActivityCount; ++act) {
        // Two activities of 1.5 and 2.5 seconds both become 2 here and add 4 to the totals.
        const qint32 seconds = TotalSeconds(totals(act));
        if (ActivityTable(act).instructional)
            instructional += seconds;
        else
            nonInstructional += seconds;
        const ListPlace place = PlaceOf(act);
        TimeSummaryRow row;
        row.activity = gActName[act];
        row.minSec = FormatMinSec(seconds);
        if (place.offtaskAverage > 0)
            row.offtask = FormatNumber(offtaskAvg[place.offtaskAverage], QStringLiteral("0.000"));
        summary.lists[place.list].rows.push_back(row);
    }
    summary.instructional = FormatMinSec(Saturated(double(instructional)));
    summary.nonInstructional = FormatMinSec(Saturated(double(nonInstructional)));
    summary.total = FormatMinSec(Saturated(double(instructional + nonInstructional)));
    return summary;
}

} // namespace kavro

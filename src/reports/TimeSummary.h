#pragma once

#include "record/Episode.h"

#include <QString>

#include <array>
#include <vector>

namespace kavro {

using TotalList = Collection<double>;

// Empties `result`, then appends the summed segment durations (seconds) of the 17
// activities over all episodes, activity 1 first. Segments of an activity outside 1..17
// are left out.
void CreateActTimeSummary(const EpisodeList& episodes, TotalList& result);

// A total as whole seconds, halves to even; kept within 32 bits.
qint32 TotalSeconds(double seconds);

// Minutes without leading zeros, ":", two digits of seconds: 125 -> "2:05", 3600 -> "60:00".
QString FormatMinSec(qint32 seconds);

struct TimeSummaryRow {
    QString activity; // the activity's list name
    QString minSec;
    QString offtask;  // empty for activities without an off-task average

    bool operator==(const TimeSummaryRow&) const = default;
};

struct TimeSummaryList {
    QString heading;
    std::vector<TimeSummaryRow> rows;
};

struct TimeSummary {
    std::array<TimeSummaryList, 4> lists; // classroom management, direct instruction, seatwork, tests
    QString instructional;
    QString nonInstructional;
    QString total;
};

// The four lists of the time summary screen with the file's off-task averages (indexes
// 1..7) and the three totals.
TimeSummary BuildTimeSummary(const EpisodeList& episodes, const std::array<float, 8>& offtaskAvg);

} // namespace kavro

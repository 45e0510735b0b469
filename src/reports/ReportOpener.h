#pragma once

#include <QtGlobal>

namespace kavro {

// The window that opened a report window (the episode editor, or the statistics window
// for the question plot), as the report sees it: the report shows that window again when
// it is left. The opener hides itself once the report is shown.
class ReportOpener {
public:
    virtual ~ReportOpener() = default;

    // The 1-based episode of colEpisodes the report shows: the episode editor's current
    // episode, whichever window opened the report.
    virtual qint16 reportEpisode() const = 0;

    // Shows the opener again.
    virtual void showReportOpener() = 0;

    // The question editor opened from a report has closed: the episode editor's
    // description box is refreshed from the record.
    virtual void refreshEpisodeDescription() = 0;
};

} // namespace kavro

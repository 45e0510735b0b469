#pragma once

#include "Episode.h"

#include <QList>

namespace kavro {

// Restructuring a saved observation in the episode editor: splitting, merging and moving
// segments and episodes. Every index is 1-based; a selection lists the selected rows in
// ascending order. None of these changes a question's own episode and segment numbers.

// Appends every item of `from`, in order, to the end of `to`; `from` is left as it was
// and the items are shared, not copied.
template <class T>
void ColAppend(Collection<T>& to, const Collection<T>& from)
{
    const int n = from.count();
    for (int i = 1; i <= n; ++i)
        to.add(from.item(i));
}

// Splits segment `index` of the episode: a copy with every code and `secondSeconds` as its
// duration goes right after it, and the segment keeps the rest of its time. Gives the
// index of the second part.
int SplitSegment(Episode& episode, int index, qint32 secondSeconds);

// Merges the selected segments into the first of them, which keeps its activity, codes
// and about text and takes the others' time. Gives the index of the merged segment, or 0
// for an empty selection.
int MergeSegments(Episode& episode, const QList<int>& selection);

// Whether the selected segments may become an episode of their own: both parts must keep
// at least one segment.
bool CanSplitEpisode(const Episode& episode, const QList<int>& segmentSelection);

// Moves the selected segments of episode `index` into a new episode right after it, with
// the questions listed by their numbers (ascending). The new episode carries the same
// description, review flag and off-task value. Gives false, changing nothing, for a split
// that CanSplitEpisode refuses.
bool SplitEpisode(EpisodeList& episodes, int index, const QList<int>& segmentSelection,
                  const QList<int>& questionNumbers);

// Merges the selected episodes into the first of them: descriptions joined without a
// separator, segments and questions appended in order. Its off-task value becomes the
// mean of the values of the merged episodes that have questions (only those hold an
// estimate). Gives the index of the merged episode, or 0 for fewer than two rows.
int MergeEpisodes(EpisodeList& episodes, const QList<int>& selection);

// What a drop on the episode list did.
struct EpisodeDrop {
    bool changed = false;       // anything moved or removed
    bool sourceRemoved = false; // the current episode lost its last segment and went away
    int currentEpisode = 0;     // the episode to show afterwards
    int segmentRow = 0;         // the segment row to select afterwards, 0 for none
};

// Drops the selected segments of the current episode onto episode `target`. Into an
// earlier episode they are appended; into a later one they open it, in their old order.
// An emptied current episode is removed and its questions go with its segments: after the
// target's own questions for an earlier target, before them for a later one, so that the
// questions stay in the order they were asked.
EpisodeDrop DropSegmentsOnEpisode(EpisodeList& episodes, int current, int target, const QList<int>& selection);

// Reorders the segments of an episode: the selected segments move as one block, in their
// old order, to just before the target row when it lies before the selection and to just
// after it when it lies after. A target on the current segment or within the span of the
// selection moves nothing. Gives the new row of the first moved segment, or 0 when nothing
// moved.
int ReorderSegments(Episode& episode, int currentSegment, int target, const QList<int>& selection);

} // namespace kavro

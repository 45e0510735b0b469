/*
 * Splits, merges and moves segments and episodes by changing the 1-based lists in place.
 * Selections are checked first, then the chosen items are lifted out and put back elsewhere as the
 * same shared objects; only a split creates a new segment or episode. Removing items shifts the
 * rows behind them, so much of the code keeps indexes right after a removal.
 */
#include "Restructure.h"

#include "SharedState.h"

#include <vector>

namespace kavro {

namespace {

// Requires strictly ascending rows within 1..count, which also rules out duplicates. An empty
// selection passes, so callers that need a row test for that themselves.
bool validSelection(const QList<int>& selection, int count)
{
    int previous = 0;
    for (int index : selection) {
        if (index <= previous || index > count)
            return false;
        previous = index;
    }
    return true;
}

// Takes the selected items out of a list, in order.
template <class T>
std::vector<T> takeSelected(Collection<T>& list, const QList<int>& selection)
{
    std::vector<T> taken;
    int removed = 0;
    // Each removal pulls later rows up by one. For rows 2 and 4 of A B C D, B is taken at 2, then
    // D at 4 - 1 = 3. This holds only for an ascending selection.
    for (int index : selection) {
        taken.push_back(list.item(index - removed));
        list.remove(index - removed);
        ++removed;
    }
    return taken;
}

} // namespace

int SplitSegment(Episode& episode, int index, qint32 secondSeconds)
{
    SegmentList& segments = *episode.segments();
    const SegmentRef s = segments.item(index);
    SegmentRef second = NewSegment();
    // The organisation code is passed twice because SetData reads it from a different parameter
    // depending on the activity: one for 7, the other for 14 to 16.
    second->SetData(s->activityNum(), float(secondSeconds), s->aboutdata(), s->fSubCat(), s->grpSolo(), s->prep(),
                    s->org(), s->src(), s->coglvl(), s->org());
    segments.insert(index + 1, second);
    s->setDuration(s->duration() - float(secondSeconds));
    return index + 1;
}

int MergeSegments(Episode& episode, const QList<int>& selection)
{
    SegmentList& segments = *episode.segments();
    if (selection.isEmpty() || !validSelection(selection, segments.count()))
        return 0;
    const SegmentRef first = segments.item(selection.first());
    // Only rows after the first are taken out, so the first keeps its index and the returned value
    // stays right.
    const std::vector<SegmentRef> others = takeSelected(segments, selection.mid(1));
    // Whole seconds well inside single precision's exact range, whatever the total.
    qint64 total = qint64(first->duration());
    for (const SegmentRef& s : others)
        total += qint64(s->duration());
    first->setDuration(float(total));
    return selection.first();
}

bool CanSplitEpisode(const Episode& episode, const QList<int>& segmentSelection)
{
    const int count = episode.segments()->count();
    return !segmentSelection.isEmpty() && segmentSelection.size() < count && validSelection(segmentSelection, count);
}

bool SplitEpisode(EpisodeList& episodes, int index, const QList<int>& segmentSelection,
                  const QList<int>& questionNumbers)
{
    if (index < 1 || index > episodes.count())
        return false;
    Episode& e = *episodes.item(index);
    // Both selections are checked before anything moves, so a refusal leaves the episode whole.
    // The question selection may be empty.
    if (!CanSplitEpisode(e, segmentSelection) || !validSelection(questionNumbers, e.nQAs()))
        return false;

    EpisodeRef n = NewEpisode();
    n->setDescript(e.Descript());
    // Both parts come from the same question-and-answer time.
    n->setBReview(e.bReview());
    n->setOfftask(e.offtask());
    for (const SegmentRef& s : takeSelected(*e.segments(), segmentSelection))
        n->segments()->add(s);
    for (const QuestionRef& q : takeSelected(*e.questions(), questionNumbers))
        n->questions()->add(q);
    episodes.insert(index + 1, n);
    return true;
}

int MergeEpisodes(EpisodeList& episodes, const QList<int>& selection)
{
    if (selection.size() < 2 || !validSelection(selection, episodes.count()))
        return 0;
    const EpisodeRef f = episodes.item(selection.first());
    double offtaskSum = 0;
    int withQuestions = 0;
    if (f->nQAs() > 0) {
        offtaskSum += f->offtask();
        ++withQuestions;
    }
    QString descript = f->Descript();
    for (const EpisodeRef& g : takeSelected(episodes, selection.mid(1))) {
        descript += g->Descript();
        // Each episode with questions weighs the same, however many it has: values 10 and 20 plus
        // an episode without questions give 15. The count must be read before the questions are
        // cleared below.
        if (g->nQAs() > 0) {
            offtaskSum += g->offtask();
            ++withQuestions;
        }
        ColAppend(*f->segments(), *g->segments());
        ClearCollection(*g->segments());
        ColAppend(*f->questions(), *g->questions());
        ClearCollection(*g->questions());
    }
    f->setDescript(descript);
    f->setOfftask(withQuestions > 0 ? float(offtaskSum / withQuestions) : 0.0f);
    return selection.first();
}

EpisodeDrop DropSegmentsOnEpisode(EpisodeList& episodes, int current, int target, const QList<int>& selection)
{
    EpisodeDrop drop;
    drop.currentEpisode = current;
    if (target < 1 || target > episodes.count() || target == current || current < 1 || current > episodes.count())
        return drop;
    Episode& s = *episodes.item(current);
    Episode& d = *episodes.item(target);
    if (!validSelection(selection, s.segments()->count()))
        return drop;

    const std::vector<SegmentRef> moved = takeSelected(*s.segments(), selection);
    // The rising position keeps the block in order: X and Y dropped on A B give X Y A B.
    int position = 1;
    for (const SegmentRef& g : moved) {
        if (target < current)
            d.segments()->add(g);
        else
            d.segments()->insert(position++, g);
    }
    drop.changed = !moved.empty();

    if (!s.segments()->isEmpty()) {
        // Selects the row above the first one moved; when row 1 was moved there is none, and
        // segmentRow stays 0.
        if (!moved.empty() && selection.first() - 1 >= 1)
            drop.segmentRow = selection.first() - 1;
        return drop;
    }

    // The emptied episode goes; its questions were asked before a later episode's own.
    if (target > current) {
        int at = 1;
        for (const QuestionRef& q : *s.questions())
            d.questions()->insert(at++, q);
    } else {
        ColAppend(*d.questions(), *s.questions());
    }
    // The questions have to be handed over before the episode is removed, since s refers to an
    // object that the list may be the last to hold.
    ClearCollection(*s.questions());
    episodes.remove(current);
    drop.changed = true;
    drop.sourceRemoved = true;
    // Removing an earlier episode moves the target up one: from 2 onto 4, the one to show is 3.
    drop.currentEpisode = target > current ? target - 1 : target;
    return drop;
}

int ReorderSegments(Episode& episode, int currentSegment, int target, const QList<int>& selection)
{
    SegmentList& segments = *episode.segments();
    if (selection.isEmpty() || target < 1 || target > segments.count() || target == currentSegment
        || !validSelection(selection, segments.count()))
        return 0;
    // The whole span counts, gaps included: with rows 2 and 4 selected, target 3 moves nothing.
    if (target >= selection.first() && target <= selection.last())
        return 0;

    const bool before = target < selection.first();
    // The target is remembered as an object because its row can change once the selection is out.
    // Moving rows 2 and 3 of A B C D E onto 5 leaves A D E with E at 3, so the block goes in at 4,
    // giving A D E B C.
    const SegmentRef anchor = segments.item(target);
    const std::vector<SegmentRef> moved = takeSelected(segments, selection);
    int anchorAt = 0;
    for (int i = 1; i <= segments.count(); ++i) {
        if (segments.item(i) == anchor) {
            anchorAt = i;
            break;
        }
    }
    const int first = before ? anchorAt : anchorAt + 1;
    int at = first;
    for (const SegmentRef& g : moved)
        segments.insert(at++, g);
    return first;
}

} // namespace kavro

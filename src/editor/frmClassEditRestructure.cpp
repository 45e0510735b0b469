// The episode editor's restructuring: the four split and merge commands and the drops
// of segments on the two lists. The changes themselves are record/Restructure's; these
// handlers read the selection, ask what the dialogs ask and show the result.

#include "frmClassEdit.h"

#include "dlgDivideTime.h"
#include "frmChooseQAs.h"

#include "platform/ListDragDrop.h"
#include "platform/Rounding.h"
#include "record/Restructure.h"
#include "record/SharedState.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace kavro {

namespace {

QList<int> selectedRows(const ListView& list)
{
    QList<int> rows;
    for (int row = 1; row <= list.rowCount(); ++row)
        if (list.isRowSelected(row))
            rows.append(row);
    return rows;
}

} // namespace

void frmClassEdit::setUpDragDrop()
{
    m_drag = new ListDragDrop(listViewSg, this);
    m_drag->addTarget(listViewEp, [this](int row) { listViewEp_DragDrop(row); });
    m_drag->addTarget(listViewSg, [this](int row) { listViewSg_DragDrop(row); });
    connect(listViewSg, &QTreeWidget::itemClicked, this, [this] { m_drag->clearHighlight(listViewSg); });
}

void frmClassEdit::cmdSplitSg_Click()
{
    // The button is enabled for exactly one selected row, and then the current segment,
    // which follows the highlighted row, is that row: the panel and the split agree.
    const QList<int> selection = selectedRows(*listViewSg);
    Episode* e = episode();
    const int sg = oldSgIndex;
    if (!e || selection != QList<int>{sg} || sg > e->segments()->count())
        return;
    const double seconds = RoundHalfEven(double(e->segments()->item(sg)->duration()));

    QPointer<dlgDivideTime> dialog = &Forms::get<dlgDivideTime>([seconds](dlgDivideTime& d) {
        d.totSec = qint32(std::clamp(seconds, 0.0, 2147483647.0));
    });
    dialog->ShowModal();
    const bool ok = dialog && dialog->bOK;
    const qint32 second = ok ? dialog->Sg2ndSec : 0;
    if (dialog) {
        dialog->bOK = false;
        dialog->unload();
    }
    if (!ok)
        return;

    const int shown = SplitSegment(*e, sg, second);
    FillSegmentList(oldEpIndex);
    SelectSegmentRow(qint16(shown));
    RefreshEpisodeLabels();
}

void frmClassEdit::cmdMergeSg_Click()
{
    Episode* e = episode();
    const QList<int> selection = selectedRows(*listViewSg);
    if (!e || selection.isEmpty())
        return;
    const int merged = MergeSegments(*e, selection);
    FillSegmentList(oldEpIndex);
    if (merged > 0)
        SelectSegmentRow(qint16(merged));
    RefreshEpisodeLabels();
}

void frmClassEdit::cmdSplitEp_Click()
{
    Episode* e = episode();
    const QList<int> segments = selectedRows(*listViewSg);
    // Both parts must keep a segment: the button is kept disabled for such a selection,
    // and a press that comes before the timer has caught up changes nothing.
    if (!e || !CanSplitEpisode(*e, segments))
        return;

    QList<int> questions;
    if (e->nQAs() > 0) {
        const EpisodeRef current = colEpisodes->item(oldEpIndex);
        QPointer<frmChooseQAs> dialog =
            &Forms::get<frmChooseQAs>([&current](frmChooseQAs& d) { d.episode = current; });
        dialog->ShowModal();
        const bool ok = dialog && dialog->bOK;
        if (ok)
            questions = dialog->secondEpisodeQuestions();
        if (dialog) {
            dialog->bOK = false;
            dialog->unload();
        }
        if (!ok)
            return;
        std::sort(questions.begin(), questions.end());
    }

    const qint16 first = oldEpIndex;
    if (!SplitEpisode(*colEpisodes, first, segments, questions))
        return;
    FillEpisodeList();
    SelectEpisodeRow(first);
}

void frmClassEdit::cmdMergeEp_Click()
{
    const QList<int> selection = selectedRows(*listViewEp);
    if (selection.size() < 2)
        return;
    const int merged = MergeEpisodes(*colEpisodes, selection);
    if (merged < 1)
        return;
    FillEpisodeList();
    SelectEpisodeRow(qint16(merged));
}

void frmClassEdit::listViewEp_DragDrop(int row)
{
    if (row < 1) {
        m_drag->clearHighlight(listViewEp);
        return;
    }
    if (row == oldEpIndex)
        return; // nothing moves, and the row stays marked
    const EpisodeDrop drop = DropSegmentsOnEpisode(*colEpisodes, oldEpIndex, row, selectedRows(*listViewSg));
    if (drop.sourceRemoved) {
        FillEpisodeList();
        SelectEpisodeRow(qint16(drop.currentEpisode));
    } else {
        FillSegmentList(oldEpIndex);
        if (drop.segmentRow > 0)
            SelectSegmentRow(qint16(drop.segmentRow));
        RefreshEpisodeLabels();
    }
    m_drag->clearHighlight(listViewEp);
}

void frmClassEdit::listViewSg_DragDrop(int row)
{
    const QList<int> selection = selectedRows(*listViewSg);
    Episode* e = episode();
    if (!e || row < 1 || selection.isEmpty()) {
        m_drag->clearHighlight(listViewSg);
        return;
    }
    // Dropping the current segment on itself is refused; a current segment that is not
    // among the dragged rows is an ordinary target.
    const int current = selection.contains(oldSgIndex) ? oldSgIndex : 0;
    const int moved = ReorderSegments(*e, current, row, selection);
    if (moved < 1)
        return; // on the current segment or within the selection: the row stays marked
    FillSegmentList(oldEpIndex);
    SelectSegmentRow(qint16(moved));
    RefreshEpisodeLabels();
    m_drag->clearHighlight(listViewSg);
}

} // namespace kavro

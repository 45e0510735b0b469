#pragma once

#include "ListView.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QDrag;
class QWheelEvent;

namespace kavro {

class FormTimer;

// Dragging the selected rows of one list view onto a row of itself or of other list views
// of the same window, as the original's list views did: a drag starts once the pointer
// has moved the platform's drag distance with exactly the left button held, the row under
// the pointer is the target list's drop highlight while the drag passes over it, and a
// drop hands the highlighted row (0 for none) to the target's handler. The drag carries a
// type of the program's own and no row data, so nothing but this window's own drag is
// accepted and the list widgets never move rows themselves: the handler changes the data
// and refills the lists.
//
// A list under the drag scrolls as list views do during a drag of their own: with the
// pointer held within the list's auto-scroll margin of its top or bottom edge, a row at
// each tick of a timer, and by the wheel; the mark follows the row under the pointer. The
// mark goes when the pointer leaves the list and when the drag ends without a drop.
class ListDragDrop : public QObject {
    Q_OBJECT

public:
    static const char* const kMimeType;

    // Runs a started drag until the button is released: the platform's drag loop. Tests
    // that have no pointer put the pointer's way in its place.
    static std::function<void(QDrag& drag)> runDrag;

    explicit ListDragDrop(ListView* source, QObject* parent = nullptr);

    void addTarget(ListView* target, std::function<void(int row)> onDrop);

    // The row marked under the pointer, 0 for none; the handlers clear it or leave it.
    int highlightedRow(const ListView* list) const;
    void setHighlightedRow(ListView* list, int row);
    void clearHighlight(ListView* list) { setHighlightedRow(list, 0); }

    // Runs the drop handler of a target as a drop on `row` would (tests call this).
    void dropOn(ListView* target, int row);

    // While the pointer rests at a list's edge during a drag: the timer's handler, which
    // scrolls that list by a row. Tests call it.
    void autoScrollTick();
    bool autoScrolling() const { return m_scrollTarget >= 0; }

    ~ListDragDrop() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The lists are compared and used only while their viewports live: the filter also
    // sees the events of a list that is being destroyed, when it is a list no more.
    struct Target {
        ListView* list;
        QPointer<QWidget> viewport;
        std::function<void(int)> onDrop;
        int highlighted = 0;
    };
    Target* targetOf(const QObject* viewport);
    const Target* targetOf(const ListView* list) const;
    void startDrag();
    // `at` in the target's viewport.
    void markRowAt(Target& target, QPoint at);
    void followPointer(Target& target, QPoint at);
    void stopAutoScroll();
    bool wheelDuringDrag(QWheelEvent* wheel);
    class WheelWatcher;

    ListView* m_source;
    QPointer<QWidget> m_sourceViewport;
    std::vector<Target> m_targets;
    QPoint m_pressAt;
    bool m_pressed = false;
    // Drops are taken only while this list's own drag runs: the one pointer cannot carry
    // anything else meanwhile, so nothing from another window or program gets in.
    bool m_dragging = false;
    bool m_dropped = false;
    // The target that scrolls while the pointer rests at its edge (an index into
    // m_targets, -1 for none), the way, and where the pointer was last.
    FormTimer* m_scrollTimer = nullptr;
    int m_scrollTarget = -1;
    int m_scrollStep = 0;
    QPoint m_lastAt;
    // Sees the wheel during the platform's drag loop, which takes it from every window.
    std::unique_ptr<WheelWatcher> m_wheelWatcher;
    int m_wheelRemainder = 0; // of a notch (120), from wheels finer than notches
};

} // namespace kavro

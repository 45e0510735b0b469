#pragma once

#include "ListView.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class QDrag;
#include <vector>

namespace kavro {

// Dragging the selected rows of one list view onto a row of itself or of other list views
// of the same window, as the original's list views did: a drag starts once the pointer
// has moved the platform's drag distance with exactly the left button held, the row under
// the pointer is the target list's drop highlight while the drag passes over it, and a
// drop hands the highlighted row (0 for none) to the target's handler. The drag carries a
// type of the program's own and no row data, so nothing but this window's own drag is
// accepted and the list widgets never move rows themselves: the handler changes the data
// and refills the lists.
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

    ListView* m_source;
    QPointer<QWidget> m_sourceViewport;
    std::vector<Target> m_targets;
    QPoint m_pressAt;
    bool m_pressed = false;
    // Drops are taken only while this list's own drag runs: the one pointer cannot carry
    // anything else meanwhile, so nothing from another window or program gets in.
    bool m_dragging = false;
};

} // namespace kavro

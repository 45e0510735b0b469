#include "ListDragDrop.h"

#include "Controls.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace kavro {

namespace {

// A row at each tick at the edge: slow enough to stop at the row wanted, quick enough to
// cross some hundred rows in a few seconds.
const int kAutoScrollMs = 100;

} // namespace

const char* const ListDragDrop::kMimeType = "application/x-kavro-list-rows";

// The platform's drag loop watches the whole program and swallows the wheel. A filter of
// the program's installed after the loop's own sees every event before it, so this one
// goes in once the drag has begun (at its first event over a list) and out when it ends.
class ListDragDrop::WheelWatcher final : public QObject {
public:
    explicit WheelWatcher(ListDragDrop& owner)
        : m_owner(owner)
    {
        qApp->installEventFilter(this);
    }
    ~WheelWatcher() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::Wheel && m_owner.wheelDuringDrag(static_cast<QWheelEvent*>(event));
    }

private:
    ListDragDrop& m_owner;
};

std::function<void(QDrag& drag)> ListDragDrop::runDrag = [](QDrag& drag) { drag.exec(Qt::MoveAction); };

ListDragDrop::ListDragDrop(ListView* source, QObject* parent)
    : QObject(parent)
    , m_source(source)
    , m_sourceViewport(source->viewport())
{
    // With dragging on, a press on a row of a multiple selection keeps the selection until
    // the release, so the whole selection can be dragged. The view's own drag never starts:
    // the moves that would start it are taken here first.
    source->setDragEnabled(true);
    source->viewport()->installEventFilter(this);
    m_scrollTimer = new FormTimer(this, kAutoScrollMs, [this] { autoScrollTick(); });
}

ListDragDrop::~ListDragDrop() = default;

void ListDragDrop::addTarget(ListView* target, std::function<void(int row)> onDrop)
{
    // The view's own drop handling never runs: every drag event of its viewport is taken
    // here first.
    target->setAcceptDrops(true);
    target->viewport()->setAcceptDrops(true);
    target->viewport()->installEventFilter(this);
    m_targets.push_back({target, target->viewport(), std::move(onDrop), 0});
}

ListDragDrop::Target* ListDragDrop::targetOf(const QObject* viewport)
{
    for (Target& t : m_targets)
        if (t.viewport && t.viewport == viewport)
            return &t;
    return nullptr;
}

const ListDragDrop::Target* ListDragDrop::targetOf(const ListView* list) const
{
    for (const Target& t : m_targets)
        if (t.list == list)
            return &t;
    return nullptr;
}

int ListDragDrop::highlightedRow(const ListView* list) const
{
    const Target* t = targetOf(list);
    return t ? t->highlighted : 0;
}

void ListDragDrop::setHighlightedRow(ListView* list, int row)
{
    for (Target& t : m_targets) {
        if (t.list != list || !t.viewport)
            continue;
        if (QTreeWidgetItem* old = list->row(t.highlighted))
            for (int c = 0; c < list->columnCount(); ++c)
                old->setData(c, Qt::BackgroundRole, QVariant());
        t.highlighted = list->row(row) ? row : 0;
        if (QTreeWidgetItem* now = list->row(t.highlighted))
            for (int c = 0; c < list->columnCount(); ++c)
                now->setBackground(c, list->palette().brush(QPalette::Midlight));
    }
}

void ListDragDrop::dropOn(ListView* target, int row)
{
    stopAutoScroll();
    m_dropped = true;
    for (Target& t : m_targets) {
        if (t.list != target || !t.viewport)
            continue;
        setHighlightedRow(target, row);
        if (t.onDrop)
            t.onDrop(t.highlighted);
    }
}

void ListDragDrop::startDrag()
{
    auto* drag = new QDrag(m_source);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), QByteArray());
    drag->setMimeData(data);
    m_dragging = true;
    m_dropped = false;
    m_wheelRemainder = 0;
    runDrag(*drag);
    m_dragging = false;
    m_wheelWatcher.reset();
    stopAutoScroll();
    // Let go elsewhere, or Escape: no list keeps a mark of a drop that never came.
    if (!m_dropped)
        for (Target& t : m_targets)
            if (t.viewport)
                setHighlightedRow(t.list, 0);
}

void ListDragDrop::markRowAt(Target& target, QPoint at)
{
    QTreeWidgetItem* item = target.list->itemAt(at);
    setHighlightedRow(target.list, item ? target.list->indexOfTopLevelItem(item) + 1 : 0);
}

void ListDragDrop::followPointer(Target& target, QPoint at)
{
    if (!m_wheelWatcher)
        m_wheelWatcher = std::make_unique<WheelWatcher>(*this);
    markRowAt(target, at);
    m_lastAt = at;
    const int margin = target.list->autoScrollMargin();
    const int height = target.viewport->height();
    const int step = at.y() < margin ? -1 : at.y() >= height - margin ? 1 : 0;
    const int index = int(&target - m_targets.data());
    if (step == 0) {
        if (m_scrollTarget == index)
            stopAutoScroll();
        return;
    }
    m_scrollTarget = index;
    m_scrollStep = step;
    m_scrollTimer->setEnabled(true);
}

void ListDragDrop::stopAutoScroll()
{
    m_scrollTimer->setEnabled(false);
    m_scrollTarget = -1;
    m_scrollStep = 0;
}

void ListDragDrop::autoScrollTick()
{
    if (m_scrollTarget < 0 || m_scrollTarget >= int(m_targets.size()) || !m_targets[m_scrollTarget].viewport) {
        stopAutoScroll();
        return;
    }
    Target& target = m_targets[m_scrollTarget];
    target.list->verticalScrollBar()->triggerAction(m_scrollStep > 0 ? QAbstractSlider::SliderSingleStepAdd
                                                                     : QAbstractSlider::SliderSingleStepSub);
    markRowAt(target, m_lastAt);
}

bool ListDragDrop::wheelDuringDrag(QWheelEvent* wheel)
{
    if (!m_dragging)
        return false;
    const QPoint global = wheel->globalPosition().toPoint();
    for (Target& t : m_targets) {
        if (!t.viewport || !t.viewport->isVisible())
            continue;
        const QPoint at = t.viewport->mapFromGlobal(global);
        if (!t.viewport->rect().contains(at))
            continue;
        // Scrolled here, as a list scrolls by the wheel: an event handed on to the list
        // would pass the drag loop's filter again and be swallowed there.
        m_wheelRemainder += wheel->angleDelta().y();
        const int notches = m_wheelRemainder / 120;
        m_wheelRemainder -= notches * 120;
        QScrollBar* bar = t.list->verticalScrollBar();
        bar->setValue(bar->value() - notches * QApplication::wheelScrollLines() * bar->singleStep());
        markRowAt(t, at);
        m_lastAt = at;
        return true;
    }
    return false;
}

bool ListDragDrop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    if (m_sourceViewport && watched == m_sourceViewport) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            m_pressed = mouse->button() == Qt::LeftButton;
            m_pressAt = mouse->position().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_pressed = false;
        } else if (event->type() == QEvent::MouseMove) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (m_pressed && mouse->buttons() == Qt::LeftButton
                && (mouse->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
                m_pressed = false;
                startDrag();
                return true;
            }
            // No rubber-band selection while the button is held for a drag.
            if (mouse->buttons() & Qt::LeftButton)
                return true;
        }
    }

    Target* target = targetOf(watched);
    if (!target)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Only this list's own rows, never another window's or program's drag.
        if (!m_dragging || !drag->mimeData()->hasFormat(QString::fromLatin1(kMimeType))) {
            drag->ignore();
            return true;
        }
        followPointer(*target, drag->position().toPoint());
        drag->setDropAction(Qt::MoveAction);
        drag->accept();
        return true;
    }
    case QEvent::DragLeave:
        if (m_dragging) {
            if (m_scrollTarget == int(target - m_targets.data()))
                stopAutoScroll();
            setHighlightedRow(target->list, 0);
        }
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!m_dragging || !drop->mimeData()->hasFormat(QString::fromLatin1(kMimeType))) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::MoveAction);
        drop->accept();
        QTreeWidgetItem* item = target->list->itemAt(drop->position().toPoint());
        dropOn(target->list, item ? target->list->indexOfTopLevelItem(item) + 1 : 0);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace kavro

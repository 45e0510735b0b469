#include "ListDragDrop.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace kavro {

const char* const ListDragDrop::kMimeType = "application/x-kavro-list-rows";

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
}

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
    runDrag(*drag);
    m_dragging = false;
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
        QTreeWidgetItem* item = target->list->itemAt(drag->position().toPoint());
        setHighlightedRow(target->list, item ? target->list->indexOfTopLevelItem(item) + 1 : 0);
        drag->setDropAction(Qt::MoveAction);
        drag->accept();
        return true;
    }
    case QEvent::DragLeave:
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

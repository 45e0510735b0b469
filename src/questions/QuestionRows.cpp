/*
 * Shows a long list of questions by arithmetic instead of laying out row by row. The model keeps a
 * number per row and asks a callback for the question when the row's text is wanted; its reset,
 * insert and remove signals make the view set its scroll range again. The view turns rows into
 * pixels and back with one cached row height, and its vertical scroll bar counts rows, not pixels.
 * The model's own methods take positions from 1, while Qt's indexes and the view's geometry count
 * from 0.
 */
#include "QuestionRows.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <numeric>

namespace kavro {

QuestionRowModel::QuestionRowModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void QuestionRowModel::setRows(int count)
{
    beginResetModel();
    // A negative count gives an empty list. The numbers change between the begin and end calls of
    // the reset, which sends the list view back to its top.
    m_numbers.resize(std::size_t(std::max(count, 0)));
    std::iota(m_numbers.begin(), m_numbers.end(), 1);
    endResetModel();
}

void QuestionRowModel::insertUnnumbered(int position)
{
    // A position outside the list goes to its nearer end: with 3 rows, 0 inserts at index 0 and 9
    // is clamped to 4, which is index 3, after the last row.
    const int at = std::clamp(position, 1, rowCount() + 1) - 1;
    beginInsertRows({}, at, at);
    m_numbers.insert(m_numbers.begin() + at, 0);
    endInsertRows();
}

void QuestionRowModel::removeAt(int position)
{
    if (position < 1 || position > rowCount())
        return;
    // Qt's views and selection model adjust their indexes around these two calls, so the number
    // has to go between them.
    beginRemoveRows({}, position - 1, position - 1);
    m_numbers.erase(m_numbers.begin() + (position - 1));
    endRemoveRows();
}

void QuestionRowModel::renumber()
{
    std::iota(m_numbers.begin(), m_numbers.end(), 1);
    // An empty list has no first or last index to announce.
    if (!m_numbers.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DisplayRole});
}

void QuestionRowModel::refresh(int position)
{
    if (position >= 1 && position <= rowCount())
        emit dataChanged(index(position - 1, 0), index(position - 1, 0), {Qt::DisplayRole});
}

QString QuestionRowModel::text(int position) const
{
    if (position < 1 || position > rowCount())
        return {};
    const int number = m_numbers[std::size_t(position - 1)];
    const QString question = m_text ? m_text(position) : QString();
    // A stored 0 reads "#. " before the question. Without a callback the row shows its number and
    // ". " alone.
    return (number > 0 ? QString::number(number) : QStringLiteral("#")) + QStringLiteral(". ") + question.left(30);
}

int QuestionRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_numbers.size());
}

QVariant QuestionRowModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.column() != 0)
        return {};
    return text(index.row() + 1);
}

namespace {

// A row as the style draws a text-only item (its panel, the text shortened at the right
// when it does not fit, the focus frame), with the text laid out once for its shortening
// and once for drawing, where the style's general item lays it out again for every part
// it places: the rows are most of the cost of painting the window.
class RowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        // Puts the row's text into the copy by asking the model's data(), which is when the text
        // is made.
        initStyleOption(&item, index);
        const QWidget* view = item.widget;
        const QStyle* style = view ? view->style() : QApplication::style();
        painter->save();
        // Keeps a row from painting over its neighbours. The save and restore around the drawing
        // keep this clip, the font and the pen from reaching the next row.
        painter->setClipRect(item.rect, Qt::IntersectClip);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, view);

        // A disabled view takes the Disabled colours; an enabled one in a window that is not
        // active takes the Inactive ones.
        QPalette::ColorGroup group = item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(item.state & QStyle::State_Active))
            group = QPalette::Inactive;
        const bool selected = item.state & QStyle::State_Selected;
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect textRect = item.rect.adjusted(margin, 0, -margin, 0);
        painter->setFont(item.font);
        painter->setPen(item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(textRect, int(item.displayAlignment) | Qt::TextSingleLine,
                          item.fontMetrics.elidedText(item.text, item.textElideMode, textRect.width()));

        if (item.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Copies the part common to all style options, such as state, palette and direction;
            // what belongs to the focus frame is set after it.
            focus.QStyleOption::operator=(item);
            focus.rect = item.rect;
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor = item.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, view);
        }
        painter->restore();
    }
};

} // namespace

QuestionListView::QuestionListView(QWidget* parent)
    : QAbstractItemView(parent)
    , m_rows(new QuestionRowModel(this))
{
    // The model has to exist before this call: setModel() runs reset(), which already counts its
    // rows for the scroll range.
    setModel(m_rows);
    setItemDelegate(new RowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Whole rows at the top, as in the program's other lists.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows are Latin text, cut to the width anyway: drawn without the shaping pass,
    // two fifths of the cost of drawing a row. The rest of the font is the window's.
    QFont rowsFont;
    rowsFont.setStyleStrategy(QFont::PreferNoShaping);
    setFont(rowsFont);
    // The scroll range depends on the number of rows, so it is set again whenever that changes. A
    // change of text alone needs no such step.
    connect(m_rows, &QAbstractItemModel::rowsInserted, this, &QuestionListView::rowsChanged);
    connect(m_rows, &QAbstractItemModel::rowsRemoved, this, &QuestionListView::rowsChanged);
}

bool QuestionListView::isRowSelected(int number) const
{
    // A number outside the rows gives an invalid index, which counts as not selected.
    const QModelIndex row = indexOfRow(number);
    return row.isValid() && selectionModel()->isSelected(row);
}

int QuestionListView::selectedRowCount() const
{
    return int(selectionModel()->selectedRows().size());
}

int QuestionListView::rowHeight() const
{
    // Measured once and kept until changeEvent() sets it back to 0. It is at least 1 because other
    // methods divide by it.
    if (m_rowHeight <= 0) {
        // The height the style gives an item of one line of text, as for any list.
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.text = QStringLiteral("0");
        option.features |= QStyleOptionViewItem::HasDisplay;
        m_rowHeight = std::max(1, style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height());
    }
    return m_rowHeight;
}

int QuestionListView::verticalOffset() const
{
    // With the bar at 4 and rows 18 pixels high, the content starts 72 pixels above the viewport.
    return verticalScrollBar()->value() * rowHeight();
}

int QuestionListView::rowsInSight() const
{
    // Counts whole rows: 100 pixels at 18 a row give 5. At least 1, so that paging still moves in
    // a very low window.
    return std::max(1, viewport()->height() / rowHeight());
}

int QuestionListView::rowAtY(int y) const
{
    if (rowCount() == 0)
        return -1;
    return std::clamp((y + verticalOffset()) / rowHeight(), 0, rowCount() - 1);
}

QRect QuestionListView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != m_rows)
        return {};
    return {0, index.row() * rowHeight() - verticalOffset(), viewport()->width(), rowHeight()};
}

QModelIndex QuestionListView::indexAt(const QPoint& point) const
{
    // Unlike rowAtY(), this finds no row for a point beyond the rows. A negative height is refused
    // before the division, which would turn -5 / 18 into row 0.
    if (point.x() < 0 || point.x() >= viewport()->width() || point.y() + verticalOffset() < 0)
        return {};
    const int row = (point.y() + verticalOffset()) / rowHeight();
    return row < rowCount() ? m_rows->index(row, 0) : QModelIndex();
}

void QuestionListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.model() != m_rows)
        return;
    // The scroll bar counts rows: its value is the top row.
    const int row = index.row();
    const int rows = rowsInSight();
    int top = verticalScrollBar()->value();
    // EnsureVisible moves as little as it can: with 5 rows in sight and row 3 at the top, rows 3
    // to 7 show, and going to row 9 makes the top 9 - 5 + 1 = 5.
    switch (hint) {
    case EnsureVisible:
        if (row < top)
            top = row;
        else if (row >= top + rows)
            top = row - rows + 1;
        break;
    case PositionAtTop:
        top = row;
        break;
    case PositionAtBottom:
        top = row - rows + 1;
        break;
    case PositionAtCenter:
        top = row - (rows - 1) / 2;
        break;
    }
    // The scroll bar holds the value within its range, so a top below 0 or past the last page
    // needs no check.
    verticalScrollBar()->setValue(top);
}

QModelIndex QuestionListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    Q_UNUSED(modifiers)
    const int count = rowCount();
    if (count == 0)
        return {};
    const QModelIndex current = currentIndex();
    // Without a current row the count starts at -1, so that Down gives row 0; Up names row 0
    // itself. The clamp at the end stops the other moves at the first and last row.
    int row = current.isValid() ? current.row() : -1;
    const int page = rowsInSight();
    switch (action) {
    case MoveUp:
    case MovePrevious:
        row = row < 0 ? 0 : row - 1;
        break;
    case MoveDown:
    case MoveNext:
        ++row;
        break;
    case MovePageUp:
        row -= page;
        break;
    case MovePageDown:
        row += page;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        return current;
    }
    return m_rows->index(std::clamp(row, 0, count - 1), 0);
}

void QuestionListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    const QRect area = rect.normalized();
    // An area wholly above or below the rows must not select: rowAtY() would clamp it to the first
    // or last row.
    const bool beyond = rowCount() == 0 || area.bottom() + verticalOffset() < 0
        || area.top() + verticalOffset() >= rowCount() * rowHeight();
    if (beyond) {
        // clear() drops the current row along with the selection.
        if (command & QItemSelectionModel::Clear)
            selectionModel()->clear();
        return;
    }
    selectionModel()->select(QItemSelection(m_rows->index(rowAtY(area.top()), 0), m_rows->index(rowAtY(area.bottom()), 0)),
                             command);
}

QRegion QuestionListView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid() || range.model() != m_rows)
            continue;
        const int top = range.top() * rowHeight() - verticalOffset();
        region += QRect(0, top, viewport()->width(), range.height() * rowHeight()) & viewport()->rect();
    }
    return region;
}

void QuestionListView::updateGeometries()
{
    const int rows = rowsInSight();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(rows);
    // The highest value puts the last row at the bottom: 20 rows with 5 in sight give 0 to 15. A
    // list that fits whole gives 0 to 0.
    verticalScrollBar()->setRange(0, std::max(0, rowCount() - rows));
    QAbstractItemView::updateGeometries();
}

void QuestionListView::scrollContentsBy(int dx, int dy)
{
    // The bar reports its move in rows, so it is turned into pixels before it is handed on: 3 rows
    // of 18 become 54.
    QAbstractItemView::scrollContentsBy(dx, dy * rowHeight());
}

void QuestionListView::reset()
{
    QAbstractItemView::reset();
    verticalScrollBar()->setValue(0);
    rowsChanged();
}

void QuestionListView::rowsChanged()
{
    updateGeometries();
    viewport()->update();
}

void QuestionListView::paintEvent(QPaintEvent* event)
{
    if (rowCount() == 0)
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State state = option.state;
    const QModelIndex current = currentIndex();
    const bool focused = hasFocus();
    const QRect area = event->rect();
    // Below the last row there is nothing to draw, while rowAtY() would clamp the area to that
    // row.
    if (area.top() + verticalOffset() >= rowCount() * rowHeight())
        return;
    const int last = rowAtY(area.bottom());
    for (int row = rowAtY(area.top()); row <= last; ++row) {
        const QModelIndex index = m_rows->index(row, 0);
        option.rect = visualRect(index);
        // Starts again from the view's own state, or the selected and focus flags of one row would
        // carry over to the rows under it.
        option.state = state;
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (focused && index == current)
            option.state |= QStyle::State_HasFocus;
        itemDelegate()->paint(&painter, option, index);
    }
}

void QuestionListView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Makes the next rowHeight() measure afresh, which updateGeometries() does at once to fit
        // the scroll range to the new height.
        m_rowHeight = 0;
        updateGeometries();
    }
    QAbstractItemView::changeEvent(event);
}

} // namespace kavro

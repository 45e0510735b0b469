#include "ListView.h"

namespace kavro {

ListView::ListView(QWidget* parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformRowHeights(true);
}

QTreeWidgetItem* ListView::row(int number) const
{
    if (number < 1 || number > topLevelItemCount())
        return nullptr;
    return topLevelItem(number - 1);
}

QTreeWidgetItem* ListView::addRow(const QStringList& texts)
{
    auto* item = new QTreeWidgetItem(texts);
    addTopLevelItem(item);
    return item;
}

bool ListView::isRowSelected(int number) const
{
    const QTreeWidgetItem* item = row(number);
    return item && item->isSelected();
}

void ListView::setRowSelected(int number, bool on)
{
    if (QTreeWidgetItem* item = row(number))
        item->setSelected(on);
}

int ListView::currentRow() const
{
    QTreeWidgetItem* item = currentItem();
    return item ? indexOfTopLevelItem(item) + 1 : 0;
}

void ListView::setCurrentRow(int number)
{
    if (QTreeWidgetItem* item = row(number))
        setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
}

int ListView::highlightedRow() const
{
    const int current = currentRow();
    if (current > 0 && isRowSelected(current))
        return current;
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.size() == 1 ? indexOfTopLevelItem(selected.first()) + 1 : 0;
}

void SelectListItem(QAbstractItemView& rows, qint16 rowNumber)
{
    if (rowNumber < 1)
        return;
    // Only the end state shows: one call clears the selection, however long the list,
    // where unselecting row by row costs a round through the selection model per row.
    const QModelIndex row = rows.model() ? rows.model()->index(rowNumber - 1, 0) : QModelIndex();
    if (!row.isValid()) {
        rows.clearSelection();
        return;
    }
    // The row also becomes the current one, so the keyboard goes on from it.
    rows.selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace kavro

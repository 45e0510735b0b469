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

void SelectListItem(ListView& rows, qint16 rowNumber)
{
    if (rowNumber < 1)
        return;
    for (int i = 1; i <= rows.rowCount(); ++i)
        rows.setRowSelected(i, false);
    rows.setRowSelected(rowNumber, true);
}

} // namespace kavro

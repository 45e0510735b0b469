#pragma once

#include <QTreeWidget>

namespace kavro {

// A list view with columns and sub-items whose rows are numbered from 1, with several
// rows selectable at once.
class ListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    int rowCount() const { return topLevelItemCount(); }
    QTreeWidgetItem* row(int number) const; // 1-based; nullptr outside 1..rowCount()
    QTreeWidgetItem* addRow(const QStringList& texts);
    void clearRows() { clear(); }
    bool isRowSelected(int number) const;
    void setRowSelected(int number, bool on);
};

// Leaves exactly the row with the given number selected and makes it the current row; a
// number below 1 changes nothing, one above the last row leaves every row unselected.
void SelectListItem(ListView& rows, qint16 rowNumber);

} // namespace kavro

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
    // The row where the keyboard goes on from (0 for none), moved without touching the
    // selection.
    int currentRow() const;
    void setCurrentRow(int number);
    // The row the observer highlighted last, however (arrow, Home/End/Page keys, a click,
    // a press that starts a drag): the current row while it is selected, else the only
    // selected row; 0 when neither names one (no row selected, or the current row was
    // unselected among several selected rows).
    int highlightedRow() const;
};

// Leaves exactly the row with the given number selected and makes it the current row; a
// number below 1 changes nothing, one above the last row leaves every row unselected.
// Serves every list of rows numbered from 1, whether its rows are items or made by a model.
void SelectListItem(QAbstractItemView& rows, qint16 rowNumber);

} // namespace kavro

#pragma once

#include <QAbstractListModel>
#include <QAbstractItemView>

#include <functional>
#include <vector>

namespace kavro {

// The rows of the question editor's list. Row i reads its number, ". " and the first 30
// characters of its question's text; a row inserted since the last renumbering reads "#"
// for its number, and after an insertion or a drop the rows below keep their old numbers
// until they are renumbered. Only the numbers are kept: a row's text is made when the row
// is drawn, from the question as it is then, so an episode of 20,000 questions opens as
// quickly as one of 20.
class QuestionRowModel final : public QAbstractListModel {
    Q_OBJECT
public:
    // The text of the question of row `number` (1-based).
    using QuestionText = std::function<QString(int number)>;

    explicit QuestionRowModel(QObject* parent = nullptr);

    void setQuestionText(QuestionText text) { m_text = std::move(text); }
    // `count` rows, numbered 1 to `count`.
    void setRows(int count);
    // A row reading "#" at 1-based `position`, the rows from there on moving down.
    void insertUnnumbered(int position);
    void removeAt(int position);
    // Every row i reads i again.
    void renumber();
    // The row's question text has changed.
    void refresh(int position);
    QString text(int position) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<int> m_numbers; // 0 for "#"
    QuestionText m_text;
};

// The list view of those rows, one selected row at a time, rows numbered from 1. Every
// row is one line high, so a row's place is its number times that height: nothing is
// laid out row by row, however long the list, and only the rows in sight are drawn.
class QuestionListView final : public QAbstractItemView {
    Q_OBJECT
public:
    explicit QuestionListView(QWidget* parent = nullptr);

    QuestionRowModel& rows() const { return *m_rows; }
    int rowCount() const { return m_rows->rowCount(); }
    QModelIndex indexOfRow(int number) const { return m_rows->index(number - 1, 0); }
    bool isRowSelected(int number) const;
    int selectedRowCount() const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void reset() override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int rowHeight() const;
    int rowsInSight() const;
    // The 0-based row at a height of the viewport, clamped to the rows; -1 without rows.
    int rowAtY(int y) const;
    void rowsChanged();

    QuestionRowModel* m_rows;
    mutable int m_rowHeight = 0;
};

} // namespace kavro

#pragma once

#include <QWidget>

namespace kavro {

// One row of the question plot: one character per question in a fixed-width cell, so that
// the columns of all rows line up. Where the font's marks would overflow the row, the
// marks are drawn as cells: filled, shaded, or ruled as a double-line corner.
class PlotRow : public QWidget {
    Q_OBJECT

public:
    explicit PlotRow(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    // The column drawn at the row's left end, from 0; a printed page starts further on.
    int firstColumn() const { return m_first; }
    void setFirstColumn(int column);

    // The width of one column in pixels.
    int cellWidth() const;
    // Whether the font's own glyphs are drawn for the marks.
    bool drawsMarkGlyphs() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    int m_first = 0;
};

// The font of the plot rows: a fixed-pitch font that has the block and box-drawing marks.
QFont PlotFont();

} // namespace kavro

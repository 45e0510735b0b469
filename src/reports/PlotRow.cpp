/*
 * Paints one row of the plot, a character per fixed-width cell, starting at the first visible
 * column. Setters store the new value and request a repaint; paintEvent then measures the font and
 * decides once per paint whether marks come from font glyphs or are drawn as shapes.
 */
#include "PlotRow.h"

#include "reports/QuestionPlot.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

namespace kavro {

QFont PlotFont()
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    // Asks for another monospace font where the named family is not installed.
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(7.2);
    return font;
}

PlotRow::PlotRow(QWidget* parent)
    : QWidget(parent)
{
    setFont(PlotFont());
}

void PlotRow::setText(const QString& text)
{
    m_text = text;
    update();
}

void PlotRow::setFirstColumn(int column)
{
    // A negative column becomes 0, so paintEvent never indexes the text below its start.
    m_first = std::max(0, column);
    update();
}

int PlotRow::cellWidth() const
{
    // Rounded up to whole pixels: an advance of 5.8 gives 6, so the tenth cell after the first
    // starts at 60. The minimum of 1 keeps cells from collapsing onto each other.
    return std::max(1, qCeil(QFontMetricsF(font()).horizontalAdvance(u'0')));
}

bool PlotRow::drawsMarkGlyphs() const
{
    const QFontMetrics metrics(font());
    // One missing or too tall mark is enough to have all three drawn as shapes, so a row never
    // mixes the two styles.
    for (QChar mark : {kFullBlock, kLightShade, kDoubleCorner}) {
        if (!metrics.inFont(mark) || metrics.boundingRect(mark).height() > height())
            return false;
    }
    return true;
}

namespace {

bool IsMark(QChar c)
{
    return c == kFullBlock || c == kLightShade || c == kDoubleCorner;
}

void DrawMarkCell(QPainter& p, QChar mark, const QRectF& cell, const QColor& ink)
{
    if (mark == kFullBlock) {
        p.fillRect(cell, ink);
        return;
    }
    if (mark == kLightShade) {
        QColor shade = ink;
        shade.setAlphaF(0.3f);
        p.fillRect(cell, shade);
        return;
    }
    // The double-line corner, up and right.
    const double w = cell.width();
    const double h = cell.height();
    // In a cell 10 wide and 20 high, the outer line turns at (2.5, 16) and the inner one at (6,
    // 10); both run on to the right edge.
    const double outer = cell.left() + w * 0.25;
    const double inner = cell.left() + w * 0.6;
    const double low = cell.top() + h * 0.8;
    const double high = cell.top() + h * 0.5;
    QPainterPath path;
    path.moveTo(outer, cell.top());
    path.lineTo(outer, low);
    path.lineTo(cell.right(), low);
    path.moveTo(inner, cell.top());
    path.lineTo(inner, high);
    path.lineTo(cell.right(), high);
    p.setPen(QPen(ink, std::max(1.0, w / 6)));
    p.drawPath(path);
}

} // namespace

void PlotRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor ink = palette().color(QPalette::WindowText);
    p.setPen(ink);
    const int cell = cellWidth();
    const bool glyphs = drawsMarkGlyphs();
    for (int i = m_first; i < m_text.size(); ++i) {
        const QChar c = m_text[i];
        if (c == u' ')
            continue;
        const QRectF box((i - m_first) * cell, 0, cell, height());
        if (box.left() >= width())
            break;
        if (IsMark(c) && !glyphs) {
            DrawMarkCell(p, c, box, ink);
            // The corner drawing leaves its own pen behind, so the text pen is set again.
            p.setPen(ink);
        } else {
            p.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, QString(c));
        }
    }
}

} // namespace kavro

/*
 * Keeps the whole text in m_whole and gives QLabel only what fits, so every width is measured on
 * m_whole. A new text, a resize and a font or style change all end in showWhatFits(), which
 * shortens the text again from the whole one. The size hints count the same extra width as that
 * fitting does.
 */
#include "ElidedLabel.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

namespace kavro {

namespace {

const QString kEllipsis = QStringLiteral("\u2026");
const int kLeastCharacters = 12;

} // namespace

ElidedLabel::ElidedLabel(QWidget* parent)
    : ElidedLabel(QString(), parent)
{
}

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setText(text);
}

void ElidedLabel::setText(const QString& text)
{
    m_whole = text;
    showWhatFits();
    // showWhatFits() may leave the shown text as it was, yet the width hint follows m_whole, so
    // the layout is told here.
    updateGeometry();
}

int ElidedLabel::extraWidth() const
{
    const QMargins m = contentsMargins();
    return m.left() + m.right() + 2 * margin() + std::max(indent(), 0);
}

QSize ElidedLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_whole) + extraWidth(), QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    // A short text is never shortened; a long one keeps at least a few characters on each
    // side of the ellipsis, so that it still says what it is about.
    const QFontMetrics metrics = fontMetrics();
    // With an ellipsis 10 wide and characters averaging 7, least is 94: a text 60 wide asks for
    // 60, one 300 wide for 94.
    const int least = metrics.horizontalAdvance(kEllipsis) + kLeastCharacters * metrics.averageCharWidth();
    return {std::min(metrics.horizontalAdvance(m_whole), least) + extraWidth(), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showWhatFits();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        showWhatFits();
}

void ElidedLabel::showWhatFits()
{
    const int room = width() - extraWidth();
    const QString shown = fontMetrics().horizontalAdvance(m_whole) <= room
                              ? m_whole
                              : fontMetrics().elidedText(m_whole, Qt::ElideMiddle, std::max(room, 0));
    if (shown != text())
        QLabel::setText(shown);
    const bool elided = shown != m_whole;
    // m_wholeTextTip still tells of the previous call, so a tooltip set from outside on a text
    // that fits is not cleared.
    if (elided)
        setToolTip(m_whole);
    else if (m_wholeTextTip)
        setToolTip(QString());
    m_wholeTextTip = elided;
}

} // namespace kavro

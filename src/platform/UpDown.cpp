#include "UpDown.h"

#include "NumericText.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kavro {

UpDown::UpDown(QWidget* parent)
    : QWidget(parent)
{
    auto* arrows = new QVBoxLayout(this);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    for (QToolButton** b : {&m_up, &m_down}) {
        *b = new QToolButton(this);
        (*b)->setArrowType(b == &m_up ? Qt::UpArrow : Qt::DownArrow);
        (*b)->setAutoRepeat(true);
        (*b)->setFocusPolicy(Qt::NoFocus);
        (*b)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        arrows->addWidget(*b);
    }
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    connect(m_up, &QToolButton::clicked, this, [this] { stepUp(); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepDown(); });
}

void UpDown::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
}

void UpDown::step(int by)
{
    if (!m_buddy)
        return;
    const std::optional<qint16> shown = ParseInt16(m_buddy->text());
    const int from = shown ? int(*shown) : m_minimum;
    const int to = std::clamp(from + by, m_minimum, m_maximum);
    // A number beyond the end the arrow points to stays as it is; one beyond the other end
    // comes into the range. An arrow never moves a number the other way.
    if (shown && (to - from) * by <= 0)
        return;
    m_buddy->setText(QString::number(to));
}

} // namespace kavro

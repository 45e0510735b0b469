#pragma once

#include <QString>
#include <QStringList>

namespace kavro::test {

// Entries that no number box may take: letters, blanks, numbers outside 16 bits, other
// notations, digits of other scripts, line ends, a very long number.
inline QStringList NotSixteenBitNumbers()
{
    return {QStringLiteral("12a"),    QStringLiteral("x"),        QStringLiteral(" "),
            QStringLiteral("40000"),  QStringLiteral("-32769"),   QStringLiteral("1e5"),
            QStringLiteral("0x1F"),   QStringLiteral("1,5"),      QStringLiteral("+"),
            QStringLiteral("."),      QStringLiteral("1e"),       QStringLiteral("inf"),
            QStringLiteral("nan"),    QStringLiteral("\uff11\uff12"), // full-width digits
            QStringLiteral("\u0663"), QStringLiteral("12\r\n"),   QStringLiteral("\t"),
            QString(300, u'9')};
}

} // namespace kavro::test

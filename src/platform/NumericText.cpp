#include "NumericText.h"

#include "Rounding.h"

#include <cmath>

namespace kavro {

namespace {

// The code unit at i as a plain number, for texts and for code-page bytes alike: every
// character a number is made of is ASCII, and no other byte or character equals one.
inline unsigned unitAt(QStringView s, qsizetype i)
{
    return s[i].unicode();
}

inline unsigned unitAt(QByteArrayView s, qsizetype i)
{
    return static_cast<unsigned char>(s[i]);
}

inline bool isDigitUnit(unsigned c)
{
    return c - '0' < 10u;
}

inline bool isBlankUnit(unsigned c)
{
    return c == ' ' || c == '\t';
}

template <class View>
View trimmedBlanks(View v)
{
    qsizetype from = 0;
    qsizetype to = v.size();
    while (from < to && isBlankUnit(unitAt(v, from)))
        ++from;
    while (to > from && isBlankUnit(unitAt(v, to - 1)))
        --to;
    return v.sliced(from, to - from);
}

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// What the grammar found: where the parts are, and the value when it is exact without the
// general conversion.
struct NumberShape {
    bool valid = false;
    bool exact = false; // value below is the correctly rounded value of the text
    double value = 0;
};

// Strict grammar check; QString::toDouble alone would also take "inf", "nan" and hex.
// On the way it gathers the digits: a text of at most 15 digits without exponent is a
// whole number below 2^53 divided by a power of ten at most 10^15, both exact in double
// precision, so the one division is the correctly rounded value, as the general
// conversion gives it.
template <class View>
NumberShape numberShape(View s)
{
    NumberShape shape;
    qsizetype i = 0;
    const qsizetype n = s.size();
    bool negative = false;
    if (i < n && (unitAt(s, i) == '+' || unitAt(s, i) == '-')) {
        negative = unitAt(s, i) == '-';
        ++i;
    }
    qint64 digits = 0;
    qsizetype intDigits = 0;
    while (i < n && isDigitUnit(unitAt(s, i))) {
        if (intDigits < 16)
            digits = digits * 10 + (unitAt(s, i) - '0');
        ++i;
        ++intDigits;
    }
    qsizetype fracDigits = 0;
    if (i < n && unitAt(s, i) == '.') {
        ++i;
        while (i < n && isDigitUnit(unitAt(s, i))) {
            if (intDigits + fracDigits < 16)
                digits = digits * 10 + (unitAt(s, i) - '0');
            ++i;
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0)
        return shape;
    bool exponent = false;
    if (i < n && (unitAt(s, i) == 'e' || unitAt(s, i) == 'E')) {
        exponent = true;
        ++i;
        if (i < n && (unitAt(s, i) == '+' || unitAt(s, i) == '-'))
            ++i;
        qsizetype expDigits = 0;
        while (i < n && isDigitUnit(unitAt(s, i))) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return shape;
    }
    if (i != n)
        return shape;
    shape.valid = true;
    if (!exponent && intDigits + fracDigits <= 15) {
        const double magnitude = fracDigits == 0 ? double(digits) : double(digits) / kPowersOfTen[fracDigits];
        shape.exact = true;
        shape.value = negative ? -magnitude : magnitude;
    }
    return shape;
}

std::optional<double> generalValue(QStringView core)
{
    bool ok = false;
    const double value = core.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> ParseNumber(const QString& text)
{
    const QStringView core = trimmedBlanks(QStringView(text));
    const NumberShape shape = numberShape(core);
    if (!shape.valid)
        return std::nullopt;
    if (shape.exact)
        return shape.value;
    return generalValue(core);
}

std::optional<double> ParseNumberBytes(QByteArrayView text)
{
    const QByteArrayView core = trimmedBlanks(text);
    const NumberShape shape = numberShape(core);
    if (!shape.valid)
        return std::nullopt;
    if (shape.exact)
        return shape.value;
    // A long or exponent form: rare enough for the general conversion of a copy.
    return generalValue(QString::fromLatin1(core.data(), core.size()));
}

bool IsNumeric(const QString& text)
{
    return ParseNumber(text).has_value();
}

std::optional<qint16> ParseInt16(const QString& text)
{
    const auto value = ParseNumber(text);
    if (!value)
        return std::nullopt;
    return NumberToInt16(*value);
}

std::optional<QString> NormalizedNumber(const QString& text)
{
    const auto integer = ParseInt16(text);
    if (!integer)
        return std::nullopt;
    return QString::number(*integer);
}

} // namespace kavro

#include "NumericText.h"

#include "Rounding.h"

#include <cmath>

namespace kavro {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Strict grammar check; QString::toDouble alone would also take "inf", "nan" and hex.
bool matchesNumberGrammar(QStringView s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    qsizetype intDigits = 0;
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        ++i;
        ++intDigits;
    }
    qsizetype fracDigits = 0;
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            ++i;
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        qsizetype expDigits = 0;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    return i == n;
}

QStringView trimmedBlanks(const QString& text)
{
    QStringView v(text);
    while (!v.isEmpty() && isBlank(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && isBlank(v.back()))
        v.chop(1);
    return v;
}

} // namespace

std::optional<double> ParseNumber(const QString& text)
{
    const QStringView core = trimmedBlanks(text);
    if (!matchesNumberGrammar(core))
        return std::nullopt;
    // Most fields of the files are a few plain digits: their value needs no conversion
    // machinery, and is exact either way.
    if (core.size() <= 15) {
        qsizetype i = core.front() == u'-' || core.front() == u'+' ? 1 : 0;
        double whole = 0;
        for (; i < core.size() && core[i] >= u'0' && core[i] <= u'9'; ++i)
            whole = whole * 10 + (core[i].unicode() - u'0');
        if (i == core.size())
            return core.front() == u'-' ? -whole : whole;
    }
    bool ok = false;
    const double value = core.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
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
    return ToInt16(*value);
}

std::optional<QString> NormalizedNumber(const QString& text)
{
    const auto integer = ParseInt16(text);
    if (!integer)
        return std::nullopt;
    return QString::number(*integer);
}

} // namespace kavro

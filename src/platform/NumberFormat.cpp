/*
 * Turns numbers, dates and times into text. Plain floating-point texts come from printf's %G, with
 * the leading zero trimmed where it is not wanted. Pattern texts are built in steps: the pattern
 * is reduced to placeholder counts, the value becomes a string of 15 decimal digits with a point
 * position, rounding works on that string, and the integer, fraction and exponent parts are then
 * joined. Dates and times are written in one pass over their pattern from left to right.
 */
#include "NumberFormat.h"

#include "Rounding.h"

#include <cmath>
#include <QRegularExpression>

#include <cstdio>

namespace kavro {

namespace {

// %G itself drops trailing zeros and chooses between plain and exponent form. Only a zero right
// before the point is removed, so 0.25 gives ".25" and -0.5 gives "-.5", while "10.5" stays whole.
QString generalForm(double value, int significantDigits, bool keepLeadingZero)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", significantDigits, value);
    QString text = QString::fromLatin1(buffer);
    if (!keepLeadingZero) {
        if (text.startsWith(QLatin1String("0.")))
            text.remove(0, 1);
        else if (text.startsWith(QLatin1String("-0.")))
            text.remove(1, 1);
    }
    return text;
}

// Goes through text so that the double is the one nearest to the short decimal: 0.1f widened
// directly is 0.10000000149..., but by way of "0.1" it becomes plain 0.1.
double atSevenDigits(float value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.7G", double(value));
    return std::strtod(buffer, nullptr);
}

} // namespace

QString SingleText(float value)
{
    // Negative zero compares equal to zero as well; %G would write it as "-0".
    if (value == 0.0f)
        return QStringLiteral("0");
    return generalForm(double(value), 7, false);
}

QString PrintForm(qint64 value)
{
    return (value < 0 ? QString() : QStringLiteral(" ")) + QString::number(value) + u' ';
}

QString PrintForm(float value)
{
    return (value < 0 ? QString() : QStringLiteral(" ")) + SingleText(value) + u' ';
}

QString DoubleText(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    return generalForm(value, 15, true);
}

namespace {

struct NumberPattern {
    int intPlaces = 0;      // placeholders before the point
    int intZeros = 0;       // of them, forced digits
    bool point = false;
    int fracPlaces = 0;
    int fracZeros = 0;      // forced fraction digits, counted from the point
    bool exponent = false;
    bool plusSign = false;  // "E+" shows the sign of positive exponents too
    int expZeros = 0;
};

// Reduces a pattern to counts: "0.0##E+00" gives intPlaces 1, intZeros 1, fracPlaces 3, fracZeros
// 1 and expZeros 2, with point, exponent and plusSign set.
NumberPattern parsePattern(const QString& pattern)
{
    NumberPattern p;
    QString mantissa = pattern;
    // Built once: compiling it on every call cost more than the whole formatting.
    static const QRegularExpression exponentMark(QStringLiteral("[Ee][-+]"));
    // The mark matches only with its sign, so the character at e + 1 exists whenever e is found.
    const qsizetype e = pattern.indexOf(exponentMark);
    if (e >= 0) {
        p.exponent = true;
        p.plusSign = pattern[e + 1] == u'+';
        p.expZeros = int(pattern.mid(e + 2).count(u'0'));
        mantissa = pattern.left(e);
    }
    const qsizetype dot = mantissa.indexOf(u'.');
    const QString intPart = dot >= 0 ? mantissa.left(dot) : mantissa;
    const QString fracPart = dot >= 0 ? mantissa.mid(dot + 1) : QString();
    p.point = dot >= 0;
    p.intPlaces = int(intPart.count(u'0') + intPart.count(u'#'));
    p.intZeros = int(intPart.count(u'0'));
    p.fracPlaces = int(fracPart.count(u'0') + fracPart.count(u'#'));
    const qsizetype lastZero = fracPart.lastIndexOf(u'0');
    // A # to the left of the last 0 is forced too: "0.#0" has two forced places, so 1.5 gives
    // "1.50".
    p.fracZeros = lastZero >= 0 ? int(fracPart.left(lastZero + 1).count(u'0') + fracPart.left(lastZero + 1).count(u'#')) : 0;
    return p;
}

} // namespace

namespace {

// The value's first 15 significant digits as a decimal string, and the number of them
// that stand before the decimal point; rounding then works on the decimal digits, as the
// original's formatter did, so 2.345 in "0.##" gives 2.35.
struct DecimalDigits {
    QString digits;  // no leading zeros; "0" for zero
    // Zero or negative for values below 0.1: 0.05 has -1, 0.5 has 0, 1234 has 4.
    int pointPos = 1;

    static DecimalDigits of(double magnitude)
    {
        DecimalDigits d;
        if (magnitude == 0.0) {
            d.digits = QStringLiteral("0");
            d.pointPos = 1;
            return d;
        }
        char buffer[64];
        // One digit before the point and 14 after it make the 15: 123.45 prints as
        // 1.23450000000000e+02, so the digits start 12345 and pointPos is 2 + 1 = 3.
        std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
        const QString text = QString::fromLatin1(buffer);
        const qsizetype e = text.indexOf(u'e');
        d.digits = text.left(e).remove(u'.');
        d.pointPos = text.mid(e + 1).toInt() + 1;
        return d;
    }

    // Rounds half away from zero to `places` digits after the point.
    void roundTo(int places)
    {
        // The number of leading digits that survive; when it reaches the length of the string
        // there is nothing to cut.
        const int keep = pointPos + places;
        if (keep >= digits.size())
            return;
        // The first digit lies beyond the place that decides the rounding, so the value is under
        // half a unit: 0.009 to one place has keep -2 + 1 = -1 and becomes zero.
        if (keep < 0) {
            digits = QStringLiteral("0");
            pointPos = 1;
            return;
        }
        // keep may be 0, which leaves no digits but can still carry: 0.06 to one place sees the 6,
        // and the carry below makes "1" with pointPos 0, which is 0.1.
        const bool up = digits[keep] >= u'5';
        digits.truncate(keep);
        if (up) {
            int i = int(digits.size()) - 1;
            while (i >= 0 && digits[i] == u'9') {
                digits[i] = u'0';
                --i;
            }
            if (i >= 0) {
                digits[i] = QChar(digits[i].unicode() + 1);
            } else {
                // The carry ran past the first digit: 9.99 to one place goes from "99" to "00" to
                // "100", and the point moves from 1 to 2, giving 10.0.
                digits.prepend(u'1');
                ++pointPos;
            }
        }
        if (digits.isEmpty() || digits.count(u'0') == digits.size()) {
            digits = QStringLiteral("0");
            pointPos = 1;
        }
    }

    bool isZero() const { return digits.count(u'0') == digits.size(); }

    QString integerPart() const
    {
        if (pointPos <= 0)
            return QStringLiteral("0");
        // Large values have more integer places than digits, so the rest is filled with zeros:
        // 1e20 has 15 digits and pointPos 21.
        QString s = digits.left(pointPos);
        while (s.size() < pointPos)
            s += u'0';
        while (s.size() > 1 && s.startsWith(u'0'))
            s.remove(0, 1);
        return s;
    }

    // Positions outside the digit string read as 0 on either side: 0.05 with pointPos -1 takes
    // index -1 and then 0, giving "05".
    QString fractionPart(int places) const
    {
        QString s;
        for (int i = 0; i < places; ++i) {
            const int index = pointPos + i;
            s += (index >= 0 && index < digits.size()) ? digits[index] : u'0';
        }
        return s;
    }
};

} // namespace

QString FormatNumber(double value, const QString& pattern)
{
    const NumberPattern p = parsePattern(pattern);
    const bool negative = value < 0;
    DecimalDigits d = DecimalDigits::of(std::fabs(value));
    int exponent = 0;
    // Zero has no leading digit to scale by, so it keeps exponent 0.
    if (p.exponent && !d.isZero()) {
        const int leading = std::max(p.intPlaces, 1);
        // Scaling only moves the point, so no digit changes before rounding: 12345 in "0.##E+00"
        // has pointPos 5, gets exponent 4 and gives "1.23E+04".
        exponent = d.pointPos - leading;
        d.pointPos = leading;
        d.roundTo(p.fracPlaces);
        if (d.pointPos > leading) { // 9.99.. rounded up to 10
            exponent += d.pointPos - leading;
            d.pointPos = leading;
        }
    } else {
        d.roundTo(p.fracPlaces);
    }

    QString intDigits = d.integerPart();
    // Without a forced integer digit a lone zero disappears: 0.5 in "#.##" gives ".5".
    if (intDigits == QLatin1String("0") && p.intZeros == 0)
        intDigits.clear();
    while (intDigits.size() < p.intZeros)
        intDigits.prepend(u'0');
    QString fracDigits = d.fractionPart(p.fracPlaces);
    while (fracDigits.size() > p.fracZeros && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);

    QString text;
    // Tested after rounding, so -0.004 in "0.00" gives "0.00" without a sign.
    if (negative && !d.isZero())
        text += u'-';
    text += intDigits;
    if (p.point)
        text += u'.' + fracDigits;
    if (p.exponent) {
        text += u'E';
        if (exponent < 0)
            text += u'-';
        else if (p.plusSign)
            text += u'+';
        QString expDigits = QString::number(std::abs(exponent));
        while (expDigits.size() < p.expZeros)
            expDigits.prepend(u'0');
        text += expDigits;
    }
    return text;
}

QString FormatNumber(float value, const QString& pattern)
{
    return FormatNumber(atSevenDigits(value), pattern);
}

QString FormatNumber(int value, const QString& pattern)
{
    return FormatNumber(double(value), pattern);
}

// Above 15 digits the value is rounded to its first 15 and filled up with zeros.
QString FormatNumber(qint64 value, const QString& pattern)
{
    return FormatNumber(double(value), pattern);
}

namespace {

QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

// Longer placeholders are tried before shorter ones, or "yyyy" would be read as "yy" twice.
// afterHour outlives literal characters, so the "mm" in "hh : mm" still means minutes.
QString FormatDateTime(const QDateTime& moment, const QString& pattern)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QStringView rest = QStringView(pattern).mid(i);
        if (rest.startsWith(u"yyyy", Qt::CaseInsensitive)) {
            out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            i += 4;
        } else if (rest.startsWith(u"yy", Qt::CaseInsensitive)) {
            out += two(date.year() % 100);
            i += 2;
        } else if (rest.startsWith(u"hh", Qt::CaseInsensitive)) {
            out += two(time.hour());
            afterHour = true;
            i += 2;
        } else if (rest.startsWith(u"nn", Qt::CaseInsensitive)) {
            out += two(time.minute());
            afterHour = false;
            i += 2;
        } else if (rest.startsWith(u"mm", Qt::CaseInsensitive)) {
            // Minutes right after an hour, or when a seconds placeholder follows.
            const QString tail = pattern.mid(i + 2);
            // Looks past separators to the next placeholder letter: in "mm:ss" it is an s, so
            // minutes; in "mm-dd" it is a d, so the month.
            const qsizetype nextToken = tail.indexOf(QRegularExpression(QStringLiteral("[dDyYhHmMsS]")));
            const bool secondsFollow = nextToken >= 0 && tail[nextToken].toLower() == u's';
            out += (afterHour || secondsFollow) ? two(time.minute()) : two(date.month());
            afterHour = false;
            i += 2;
        } else if (rest.startsWith(u"ss", Qt::CaseInsensitive)) {
            out += two(time.second());
            afterHour = false;
            i += 2;
        } else if (rest.startsWith(u"dd", Qt::CaseInsensitive)) {
            out += two(date.day());
            afterHour = false;
            i += 2;
        } else {
            // A single placeholder letter ends up here as well and is copied unchanged.
            out += pattern[i];
            ++i;
        }
    }
    return out;
}

QString FormatTime(const QTime& time, const QString& pattern)
{
    // The date only fills the QDateTime; it shows if the pattern has date placeholders.
    return FormatDateTime(QDateTime(QDate(2000, 1, 1), time), pattern);
}

QString FormatDate(const QDate& date, const QString& pattern)
{
    return FormatDateTime(QDateTime(date, QTime(0, 0)), pattern);
}

} // namespace kavro

#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace kavro {

// The number texts of the files follow the print statement of the platform the program
// came from, so that files written here and files observers already have read alike.

// A single-precision value as the print statement showed it: at most seven significant
// digits, no leading zero below 1 (".25", "-.5"), exponent form outside 1E-04..9999999
// ("1E-05", "1.234568E+07").
QString SingleText(float value);

// Print form: one blank (a "-" instead for a negative value), the digits, one trailing
// blank. 25 -> " 25 ", -1 -> "-1 ", 0.25f -> " .25 ".
QString PrintForm(qint64 value);
QString PrintForm(float value);
inline QString PrintForm(int value)
{
    return PrintForm(qint64(value));
}

// A double-precision value converted to text the way a value read from a file is shown
// again: up to 15 significant digits, leading zero kept ("0.5", "12", "1E-05").
QString DoubleText(double value);

// Number patterns with the digit placeholders 0 (always a digit) and # (a digit only
// when significant), an optional decimal point, which is kept even when no digit follows
// it (2 in "0.##" gives "2."), and an optional exponent part "E-" or "E+" followed by
// placeholders ("0.#######E-###"). Rounding is half away from zero.
QString FormatNumber(double value, const QString& pattern);
// A single-precision value is first taken at its seven significant digits, so that the
// binary noise of the float does not show up in patterns with many decimals.
QString FormatNumber(float value, const QString& pattern);
QString FormatNumber(int value, const QString& pattern);
QString FormatNumber(qint64 value, const QString& pattern);

// Date and time patterns: "hh" hours (24-hour), "nn"/"mm" minutes, "ss" seconds, "dd" day,
// "mm" month, "yyyy" and "yy" year; "mm" means minutes right after an hour or right before
// a seconds placeholder, the month otherwise. Any other character stands for itself, so
// " hh : mm : ss" and "mm-dd-yyyy" work as written.
QString FormatDateTime(const QDateTime& moment, const QString& pattern);
QString FormatTime(const QTime& time, const QString& pattern);
QString FormatDate(const QDate& date, const QString& pattern);

} // namespace kavro

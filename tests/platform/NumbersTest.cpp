/*
 * Pins how the platform layer rounds numbers, narrows them to integers, reads them from text and
 * writes numbers, dates and times as text. The larger tests walk a table and name the input when a
 * row fails, so a new case is one more row. The tests share no state and can run in any order.
 */
#include "platform/NumberFormat.h"
#include "platform/NumericText.h"
#include "platform/Rounding.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kavro;

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    // Only exact halves are ties: 12.5 goes down to 12 and 13.5 up to 14, while 2.4999 and 2.5001
    // go to the nearer side.
    const std::pair<double, double> cases[] = {
        {12.5, 12}, {13.5, 14}, {-1.5, -2}, {-2.5, -2}, {0.5, 0}, {2.4999, 2}, {2.5001, 3}, {86398.5, 86398},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(RoundHalfEven(in), out) << in;
}

TEST(Rounding, ConversionReportsOverflowInsteadOfWrapping)
{
    EXPECT_EQ(ToInt16(32767.4), std::optional<qint16>(32767));
    EXPECT_EQ(ToInt16(-32768.5), std::optional<qint16>(-32768)); // halves to even stay inside
    // Rounding comes before the range check. 32767.5 is a tie whose even neighbour is 32768, one
    // too many, while 32767.4 rounds down to 32767 and fits.
    EXPECT_FALSE(ToInt16(32767.5).has_value());
    EXPECT_FALSE(ToInt16(-32769).has_value());
    EXPECT_EQ(ToInt32(2147483647.0), std::optional<qint32>(2147483647));
    EXPECT_FALSE(ToInt32(2147483648.0).has_value());
    // NaN compares false with both limits, so a check that only asks whether a value is too small
    // or too large would let it pass.
    EXPECT_FALSE(ToInt16(std::numeric_limits<double>::quiet_NaN()).has_value());
}

struct NumericCase {
    const char* text;
    bool numeric;
    double value;
};

TEST(NumericText, GrammarOfANumber)
{
    // A digit on either side of the point is enough, and an exponent needs digits of its own.
    // Blanks and tabs may surround the number but not split it. The C library's strtod would take
    // "inf", "nan" and "0x10"; here they are not numbers.
    const NumericCase cases[] = {
        {"12", true, 12},       {" 12 ", true, 12},    {"-3", true, -3},     {"+3", true, 3},
        {"2.5", true, 2.5},     {".5", true, 0.5},     {"5.", true, 5},      {"1E-05", true, 1e-5},
        {"2e3", true, 2000},    {"1.5E+2", true, 150}, {"007", true, 7},     {"", false, 0},
        {"   ", false, 0},      {"12a", false, 0},     {"a12", false, 0},    {".", false, 0},
        {"-", false, 0},        {"1e", false, 0},      {"1 2", false, 0},    {"inf", false, 0},
        {"nan", false, 0},      {"0x10", false, 0},    {"1,5", false, 0},    {"\t4\t", true, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNumeric(QString::fromLatin1(c.text)), c.numeric) << '"' << c.text << '"';
        if (c.numeric) {
            EXPECT_DOUBLE_EQ(*ParseNumber(QString::fromLatin1(c.text)), c.value) << c.text;
        }
    }
}

TEST(NumericText, NormalisedNumbers)
{
    const std::pair<const char*, const char*> cases[] = {
        {"007", "7"}, {" 12", "12"}, {"2.5", "2"}, {"3.7", "4"}, {"-0.4", "0"}, {"-5", "-5"}, {"32767", "32767"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NormalizedNumber(QString::fromLatin1(in)), std::optional<QString>(QString::fromLatin1(out))) << in;
    // 40000 is well formed but has no normalised form: the value must be in range too, as 32767 in
    // the table still is.
    EXPECT_FALSE(NormalizedNumber(QStringLiteral("40000")).has_value());
    EXPECT_FALSE(NormalizedNumber(QStringLiteral("12a")).has_value());
    EXPECT_FALSE(NormalizedNumber(QString()).has_value());
}

TEST(PrintForm, SingleValuesAsThePrintStatementWroteThem)
{
    // A minus or a blank leads, a blank ends, the zero before the point is dropped, and seven
    // significant digits are kept. 1234567 still fits in plain digits; 12345678 has eight and
    // turns into 1.234568E+07.
    const std::pair<float, const char*> cases[] = {
        {0.0f, " 0 "},
        {25.0f, " 25 "},
        {-1.0f, "-1 "},
        {0.25f, " .25 "},
        {-0.5f, "-.5 "},
        {0.2f, " .2 "},
        {0.4166667f, " .4166667 "},
        {1.0f / 3.0f, " .3333333 "},
        {2.0f / 3.0f, " .6666667 "},
        {0.0001f, " .0001 "},
        {0.00001f, " 1E-05 "},
        {0.000015f, " 1.5E-05 "},
        {1234567.0f, " 1234567 "},
        {12345678.0f, " 1.234568E+07 "},
        {1.5f, " 1.5 "},
        {86390.0f, " 86390 "},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(PrintForm(in).toStdString(), out) << in;
}

TEST(PrintForm, WholeNumbers)
{
    EXPECT_EQ(PrintForm(25), QStringLiteral(" 25 "));
    EXPECT_EQ(PrintForm(-1), QStringLiteral("-1 "));
    EXPECT_EQ(PrintForm(0), QStringLiteral(" 0 "));
    EXPECT_EQ(PrintForm(qint64(86400)), QStringLiteral(" 86400 "));
}

TEST(DoubleText, KeepsTheLeadingZero)
{
    EXPECT_EQ(DoubleText(12), QStringLiteral("12"));
    EXPECT_EQ(DoubleText(0.5), QStringLiteral("0.5"));
    EXPECT_EQ(DoubleText(-2.25), QStringLiteral("-2.25"));
    EXPECT_EQ(DoubleText(0), QStringLiteral("0"));
}

struct PatternCase {
    double value;
    const char* pattern;
    const char* text;
};

TEST(FormatNumber, PatternsOfTheProgram)
{
    // A 0 in the pattern forces a digit, a # prints one only where needed, and the point stays
    // even with nothing after it. Halves go away from zero, unlike in RoundHalfEven: -2.5 gives
    // -3. At seven decimals 9.99999999 rounds to 10, so the mantissa becomes 1 and the exponent
    // goes up to 1.
    const PatternCase cases[] = {
        {0.2, "0.#######", "0.2"},
        {0.0, "0.#######", "0."},
        {1.0, "0.#######", "1."},
        {0.123456789, "0.#######", "0.1234568"},
        {1.0 / 3.0, "0.#######", "0.3333333"},
        {-0.25, "0.#######", "-0.25"},
        {0.2, "0.#######E-###", "2.E-1"},
        {0.25, "0.#######E-###", "2.5E-1"},
        {0.4166667, "0.#######E-###", "4.166667E-1"},
        {1.0, "0.#######E-###", "1.E0"},
        {0.0, "0.#######E-###", "0.E0"},
        {12.5, "0.#######E-###", "1.25E1"},
        {0.00123, "0.#######E-###", "1.23E-3"},
        {9.99999999, "0.#######E-###", "1.E1"},
        {5, "00", "05"},
        {45, "00", "45"},
        {125, "00", "125"},
        {0, "00", "00"},
        {5, "##0", "5"},
        {0, "##0", "0"},
        {125, "##0", "125"},
        {2, "0.##", "2."},
        {2.5, "0.##", "2.5"},
        {2.345, "0.##", "2.35"},
        {0.004, "0.##", "0."},
        {12.34, "#0.#", "12.3"},
        {0.04, "#0.#", "0."},
        {7.25, "#0.#", "7.3"},
        {1.5, "0.000", "1.500"},
        {0.0625, "0.000", "0.063"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, QString::fromLatin1(c.pattern)).toStdString(), c.text)
            << c.value << " in " << c.pattern;
}

TEST(FormatNumber, SingleValuesAreTakenAtSevenDigits)
{
    EXPECT_EQ(FormatNumber(0.2f, QStringLiteral("0.#######")), QStringLiteral("0.2"));
    // Widened to double, this float is about 0.41666668653, which would print as 4.1666669E-1.
    // Rounding to seven digits first gives 4.166667E-1.
    EXPECT_EQ(FormatNumber(0.4166667f, QStringLiteral("0.#######E-###")), QStringLiteral("4.166667E-1"));
    EXPECT_EQ(FormatNumber(7, QStringLiteral("00")), QStringLiteral("07"));
}

TEST(FormatDateTime, PatternsOfTheProgram)
{
    // Month, day, hour, minute and second all differ, so a mix-up shows: mm means minutes after hh
    // (05) but the month in a date pattern (03).
    const QDateTime t(QDate(2026, 3, 2), QTime(9, 5, 7));
    EXPECT_EQ(FormatDateTime(t, QStringLiteral("hh:mm:ss")), QStringLiteral("09:05:07"));
    EXPECT_EQ(FormatDateTime(t, QStringLiteral(" hh : mm : ss")), QStringLiteral(" 09 : 05 : 07"));
    EXPECT_EQ(FormatDateTime(t, QStringLiteral("mm-dd-yyyy")), QStringLiteral("03-02-2026"));
    EXPECT_EQ(FormatDateTime(t, QStringLiteral("mm-dd-yy")), QStringLiteral("03-02-26"));
    EXPECT_EQ(FormatTime(QTime(23, 59, 59), QStringLiteral("hh:mm:ss")), QStringLiteral("23:59:59"));
    EXPECT_EQ(FormatTime(QTime(0, 0, 1), QStringLiteral("hh : mm : ss")), QStringLiteral("00 : 00 : 01"));
    EXPECT_EQ(FormatDate(QDate(1999, 12, 31), QStringLiteral("mm-dd-yy")), QStringLiteral("12-31-99"));
}

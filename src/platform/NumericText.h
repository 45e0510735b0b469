#pragma once

#include "Rounding.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace kavro {

// A text is numeric when all of it reads as a decimal number: optional sign, digits,
// optional decimal point and fraction (".5" and "5." count), optional exponent
// ("1E-05", "2e3"); blanks around it are allowed. The empty text is not numeric.
bool IsNumeric(const QString& text);

// The value of a numeric text, std::nullopt for any other text.
std::optional<double> ParseNumber(const QString& text);
// The same for the code-page bytes of a file's field (Cp1252.h): the characters of a
// number are ASCII, so the bytes need no decoding first.
std::optional<double> ParseNumberBytes(QByteArrayView text);

// A number as a 16-bit integer as ToInt16 (Rounding.h) gives it; a whole number in range,
// what nearly every field holds, without the rounding machinery.
inline std::optional<qint16> NumberToInt16(double value)
{
    if (value >= -32768.0 && value <= 32767.0 && value == double(qint16(value)))
        return qint16(value);
    return ToInt16(value);
}

// A numeric text as a 16-bit integer (halves to even); std::nullopt when the text is not
// numeric or the number lies outside -32768..32767.
std::optional<qint16> ParseInt16(const QString& text);

// The text converted to a 16-bit integer (halves to even) and written back as plain
// decimal digits: "007" -> "7", " 12" -> "12", "2.5" -> "2", "3.7" -> "4".
// std::nullopt when the text is not numeric or the number lies outside -32768..32767.
std::optional<QString> NormalizedNumber(const QString& text);

} // namespace kavro

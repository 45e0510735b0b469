#pragma once

#include <QtGlobal>

#include <optional>

namespace kavro {

// Nearest whole number, halves to the even neighbour (12.5 -> 12, 13.5 -> 14, -1.5 -> -2).
double RoundHalfEven(double value);

// Rounds halves to even, then reports a value outside the type's range as std::nullopt
// instead of wrapping it.
std::optional<qint16> ToInt16(double value);
std::optional<qint32> ToInt32(double value);

} // namespace kavro

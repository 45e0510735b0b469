#include "Rounding.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace kavro {

double RoundHalfEven(double value)
{
    // nearbyint follows the current rounding mode; the program never changes it from
    // round-to-nearest-even, but a library might, so make the rule explicit.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return rounded;
}

namespace {

template <typename Int>
std::optional<Int> toInteger(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = RoundHalfEven(value);
    if (rounded < double(std::numeric_limits<Int>::min()) || rounded > double(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(rounded);
}

} // namespace

std::optional<qint16> ToInt16(double value)
{
    return toInteger<qint16>(value);
}

std::optional<qint32> ToInt32(double value)
{
    return toInteger<qint32>(value);
}

} // namespace kavro

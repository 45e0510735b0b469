#pragma once

#include <QRect>
#include <QtMath>

namespace kavro {

// The report windows are laid out in twips, 1440 to the inch: 15 to a pixel at the
// screen's 96 pixels to the inch.
constexpr double kTwipsPerPixel = 15;

inline int Px(double twips)
{
    return qRound(twips / kTwipsPerPixel);
}

inline int ToTwips(int pixels)
{
    return qRound(pixels * kTwipsPerPixel);
}

// Left, top, width and height in twips.
inline QRect TwipsRect(double left, double top, double width, double height)
{
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

} // namespace kavro

#pragma once

// Places and sizes of the window are laid out in twips; 15 twips are one
// logical pixel.

#include <QRect>

namespace orvanta {

inline constexpr int TwipsPerPixel = 15;

constexpr int Pixels(int twips)
{
    return twips / TwipsPerPixel;
}

// A control's rectangle from its left, top, width and height in twips.
constexpr QRect TwipsRect(int left, int top, int width, int height)
{
    return {Pixels(left), Pixels(top), Pixels(width), Pixels(height)};
}

} // namespace orvanta

#pragma once

// The pictures of the about window, drawn in code so that no image file has
// to be shipped.

#include <QIcon>
#include <QPixmap>

namespace orvanta {

inline constexpr int AboutPictureWidth = 300;
inline constexpr int AboutPictureHeight = 263;

// A satellite sending its beacon above the rim of the earth.
QPixmap AboutPicture();

// The about window's own icon: an "i" on a blue disc.
QIcon InfoIcon();

} // namespace orvanta

#pragma once

#include <QIcon>

namespace orvanta {

// The program's own 64 x 64 icon, a small satellite with two solar wings,
// drawn in code so that no image file has to be shipped.
QIcon AppIcon();

} // namespace orvanta

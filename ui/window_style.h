#pragma once

// Fonts and colours of the main window.

#include <QColor>
#include <QFont>

class QWidget;

namespace orvanta {

inline constexpr QColor WindowBackground{240, 240, 240};
inline constexpr QColor FrameCaptionColour{128, 128, 128};
inline constexpr QColor StatusTextColour{128, 128, 128};
inline constexpr QColor SatelliteColour{128, 0, 128};
inline constexpr QColor UnitTextColour{64, 64, 64};
inline constexpr QColor ControlTextColour{0, 0, 0};
inline constexpr QColor PlainValueBackground{255, 255, 255};
inline constexpr QColor SelectedValueBackground{255, 255, 192};

inline constexpr qreal DefaultPointSize = 8.25;

// The window's fonts are named as designed; Linux lacks them, so they are
// mapped once to metric-compatible faces. Safe to call more than once.
void InstallFontSubstitutions();

// "MS Sans Serif" at the given size.
QFont SansFont(qreal pointSize = DefaultPointSize, bool bold = false);

// Sets the text and background colours a control draws with, so that it
// does not depend on what its container passes down.
void SetControlColours(QWidget *widget, const QColor &text, const QColor &background);

// "Courier New" at the given size.
QFont MonoFont(qreal pointSize);

} // namespace orvanta

#pragma once

// The texts of one value in the batch decoder's output, written straight
// into the output buffer: the general number text with "." (the same text as
// GeneralNumberText, without building a string for the common cases), and
// the display text the window would show (the same text as ValueText).

#include <cstddef>
#include <optional>
#include <string_view>

namespace orvanta::cli {

// Room the writers below need at their output.
inline constexpr std::size_t MaxCellText = 400;

// Writes the general number text of v at out; returns its end.
char *WriteGeneralNumber(char *out, double v);

// Writes the display text of parameter index for v at out and returns its
// end, or nothing where the window would leave the value box as it is.
std::optional<char *> WriteDisplayText(char *out, int index, double v);

} // namespace orvanta::cli

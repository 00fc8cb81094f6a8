#pragma once

// Counting the frame lines of a text by the same recognition as the parse,
// without the store's limit of 100: what a log or a recording holds.

#include <cstddef>
#include <string_view>

namespace orvanta {

std::size_t CountFrameLines(std::string_view text);

} // namespace orvanta

#pragma once

// Splitting text into lines. A line ends at CR LF, at a lone LF or at a lone
// CR: the paste box hands back LF-separated text whatever was pasted, and
// logs come from every platform.

#include <string_view>

namespace orvanta {

// Calls onLine for every line of text, without its line end. A text that ends
// with a line end yields an empty last line; an empty text one empty line.
template <typename OnLine> void ForEachLine(std::string_view text, OnLine &&onLine)
{
    const char *const data = text.data();
    const std::size_t size = text.size();
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < size; ++pos) {
        const char c = data[pos];
        // One comparison rules out almost every byte.
        if (static_cast<unsigned char>(c) > '\r' || (c != '\r' && c != '\n')) {
            continue;
        }
        onLine(text.substr(start, pos - start));
        if (c == '\r' && pos + 1 < size && data[pos + 1] == '\n') {
            ++pos;
        }
        start = pos + 1;
    }
    onLine(text.substr(start));
}

} // namespace orvanta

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
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            onLine(text.substr(start));
            return;
        }
        onLine(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
}

} // namespace orvanta

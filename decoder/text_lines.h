#pragma once

// Splitting text into lines. A line ends at CR LF, at a lone LF or at a lone
// CR: the paste box hands back LF-separated text whatever was pasted, and
// logs come from every platform.

#include <cstring>
#include <string_view>

namespace orvanta {

// Calls onLine for every line of text, without its line end. A text that ends
// with a line end yields an empty last line; an empty text one empty line.
template <typename OnLine> void ForEachLine(std::string_view text, OnLine &&onLine)
{
    const char *const data = text.data();
    const char *const end = data + text.size();
    // The next CR and the next LF, each searched with memchr only once the
    // line ends have passed it, so most texts (which hold only one of the
    // two) are scanned about once, at memchr's speed.
    const auto next = [end](const char *from, char c) {
        const void *found =
            from == end ? nullptr : std::memchr(from, c, static_cast<std::size_t>(end - from));
        return found == nullptr ? end : static_cast<const char *>(found);
    };
    const char *start = data;
    const char *cr = next(start, '\r');
    const char *lf = next(start, '\n');
    while (true) {
        const char *stop = cr < lf ? cr : lf;
        onLine(std::string_view(start, static_cast<std::size_t>(stop - start)));
        if (stop == end) {
            return;
        }
        start = stop + 1;
        if (stop == cr && start == lf && lf != end) {
            ++start; // CR LF
        }
        if (cr < start) {
            cr = next(start, '\r');
        }
        if (lf < start) {
            lf = next(start, '\n');
        }
    }
}

} // namespace orvanta

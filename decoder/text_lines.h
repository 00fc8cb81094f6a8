#pragma once

// Splitting text into lines. A line ends at CR LF, at a lone LF or at a lone
// CR: the paste box hands back LF-separated text whatever was pasted, and
// logs come from every platform.

#include <cstring>
#include <string_view>

namespace orvanta {

// Splits a byte stream read in chunks into lines without ever holding a
// line: a line arrives as one piece from each chunk it spans, then its end.
// A CR LF split between two chunks is one line end.
class LineSplitter
{
  public:
    // onPiece(std::string_view) for every run of the line's bytes, onEnd()
    // when the line is complete.
    template <typename OnPiece, typename OnEnd>
    void feed(std::string_view chunk, OnPiece &&onPiece, OnEnd &&onEnd)
    {
        const char *p = chunk.data();
        const char *const end = p + chunk.size();
        if (m_afterCr && p != end && *p == '\n') {
            ++p;
        }
        m_afterCr = false;
        // The next CR and the next LF in the chunk, each searched with memchr
        // only once the line ends have passed it: a chunk is scanned about
        // once for each of the two, at memchr's speed.
        const auto next = [end](const char *from, char c) {
            const void *found =
                from == end ? nullptr : std::memchr(from, c, static_cast<std::size_t>(end - from));
            return found == nullptr ? end : static_cast<const char *>(found);
        };
        const char *cr = next(p, '\r');
        const char *lf = next(p, '\n');
        while (p != end) {
            if (cr < p) {
                cr = next(p, '\r');
            }
            if (lf < p) {
                lf = next(p, '\n');
            }
            const char *stop = cr < lf ? cr : lf;
            if (stop != p) {
                onPiece(std::string_view(p, static_cast<std::size_t>(stop - p)));
                m_inLine = true;
            }
            if (stop == end) {
                return;
            }
            onEnd();
            m_inLine = false;
            p = stop + 1;
            if (*stop == '\r') {
                if (p == end) {
                    m_afterCr = true;
                } else if (*p == '\n') {
                    ++p;
                }
            }
        }
    }

    // End of the stream: ends a last line that has no line end.
    template <typename OnEnd> void finish(OnEnd &&onEnd)
    {
        if (m_inLine) {
            onEnd();
        }
        m_inLine = false;
        m_afterCr = false;
    }

  private:
    bool m_inLine = false;
    bool m_afterCr = false;
};

// Calls onLine for every line of a whole text, without its line end. A text
// that ends with a line end yields an empty last line; an empty text one
// empty line.
template <typename OnLine> void ForEachLine(std::string_view text, OnLine &&onLine)
{
    // One chunk: each line is at most one piece.
    std::string_view line;
    LineSplitter splitter;
    splitter.feed(
        text, [&line](std::string_view piece) { line = piece; },
        [&line, &onLine] {
            onLine(line);
            line = {};
        });
    onLine(line);
}

} // namespace orvanta

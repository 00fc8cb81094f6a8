#pragma once

// Splits a byte stream read in chunks into lines, at CR LF, lone LF or lone
// CR, like the paste box, without ever holding a line: a line arrives as one
// or more pieces, then its end. A CR LF split between two chunks is one line
// end, and a last line without a line end still counts.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace orvanta::cli {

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

} // namespace orvanta::cli

#pragma once

// Splits a byte stream read in chunks into lines, at CR LF, lone LF or lone
// CR, like the paste box, without ever holding a line: a line arrives as one
// or more pieces, then its end. A CR LF split between two chunks is one line
// end, and a last line without a line end still counts.

#include <cstdint>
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
        while (p != end) {
            const char *stop = p;
            while (stop != end && *stop != '\n' && *stop != '\r') {
                ++stop;
            }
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

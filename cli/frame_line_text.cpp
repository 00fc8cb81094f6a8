#include "frame_line_text.h"

#include <algorithm>

namespace orvanta::cli {

FrameLineText::FrameLineText()
{
    m_bytes.reserve(MaxBytes);
    m_runs.reserve(MaxBytes + 1);
}

void FrameLineText::clear()
{
    m_bytes.clear();
    m_runs.clear();
    m_runStart = 0;
    m_overflow = false;
}

void FrameLineText::append(std::string_view piece)
{
    // Whole stretches at a time: the blanks before the next byte, then the
    // bytes up to the next blank.
    while (!piece.empty() && !m_overflow) {
        const std::size_t blanks = std::min(piece.find_first_not_of(' '), piece.size());
        if (blanks > 0) {
            // A blank after bytes opens the next run; blanks before any byte
            // of the current run add to its count.
            if (m_runs.empty() || m_runs.back().end > m_runStart) {
                m_runStart = m_bytes.size();
                m_runs.push_back({0, m_runStart});
            }
            m_runs.back().blanks += blanks;
            piece.remove_prefix(blanks);
            continue;
        }
        std::size_t count = std::min(piece.find(' '), piece.size());
        if (count > MaxBytes - m_bytes.size()) {
            count = MaxBytes - m_bytes.size();
            m_overflow = true; // the byte after these finds no room
        }
        if (m_runs.empty()) {
            m_runs.push_back({0, 0});
        }
        m_bytes.append(piece.substr(0, count));
        m_runs.back().end = m_bytes.size();
        piece.remove_prefix(count);
    }
}

} // namespace orvanta::cli

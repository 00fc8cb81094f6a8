#include "frame_line_text.h"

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
    if (m_overflow) {
        return;
    }
    for (const char c : piece) {
        if (c == ' ') {
            // A blank after bytes opens the next run; blanks before any byte
            // of the current run add to its count.
            if (m_runs.empty() || m_runs.back().end > m_runStart) {
                m_runStart = m_bytes.size();
                m_runs.push_back({0, m_runStart});
            }
            ++m_runs.back().blanks;
            continue;
        }
        if (m_bytes.size() == MaxBytes) {
            m_overflow = true;
            return;
        }
        if (m_runs.empty()) {
            m_runs.push_back({0, 0});
        }
        m_bytes.push_back(c);
        m_runs.back().end = m_bytes.size();
    }
}

} // namespace orvanta::cli

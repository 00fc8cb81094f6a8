#pragma once

// The raw text of a line, kept in bounded memory for as long as the line may
// be a frame. A frame has at most 122 characters besides its blanks (at most
// four bytes each), while its blanks are unbounded, so the line is kept as
// runs: a count of blanks followed by the non-blank bytes up to the next
// blank. A line padded with millions of blanks costs a few bytes.

#include "decoder/telemetry_frame.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::cli {

class FrameLineText
{
  public:
    static constexpr std::size_t MaxBytes = FrameLength * 4;

    FrameLineText();

    void clear();
    void append(std::string_view piece);

    // False once the line had more non-blank bytes than any frame has; its
    // text is then incomplete.
    [[nodiscard]] bool complete() const { return !m_overflow; }

    // onRun(std::uint64_t blanks, std::string_view bytes) for every run in
    // order. Blanks separate UTF-8 sequences, so each run reads on its own.
    template <typename OnRun> void forEachRun(OnRun &&onRun) const
    {
        std::size_t start = 0;
        for (const Run &run : m_runs) {
            onRun(run.blanks, std::string_view(m_bytes).substr(start, run.end - start));
            start = run.end;
        }
    }

  private:
    struct Run
    {
        std::uint64_t blanks = 0;
        std::size_t end = 0; // end of its bytes in m_bytes
    };

    std::string m_bytes;
    std::vector<Run> m_runs;
    std::size_t m_runStart = 0; // start of the last run's bytes
    bool m_overflow = false;
};

} // namespace orvanta::cli

#include "frame_lines.h"

#include "telemetry_frame.h"
#include "text_lines.h"

namespace orvanta {

std::size_t CountFrameLines(std::string_view text)
{
    std::size_t count = 0;
    NormalisedLine line;
    ForEachLine(text, [&count, &line](std::string_view candidate) {
        // Every character of a frame takes a byte at least.
        if (candidate.size() < FrameLength) {
            return;
        }
        line.assign(candidate);
        if (line.isFrame()) {
            ++count;
        }
    });
    return count;
}

} // namespace orvanta

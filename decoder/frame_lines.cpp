#include "frame_lines.h"

#include "telemetry_frame.h"
#include "text_lines.h"

namespace orvanta {

FrameLineCount CountFrameLines(std::string_view text)
{
    FrameLineCount count;
    NormalisedLine line;
    ForEachLine(text, [&count, &line](std::string_view candidate) {
        line.assign(candidate);
        if (line.isFrame()) {
            ++count.frames;
        } else if (line.beginsWithPrefix()) {
            ++count.notFrames;
        }
    });
    return count;
}

} // namespace orvanta

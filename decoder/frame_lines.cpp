/*
 * Classifies each line of a text through one reused NormalisedLine, either to tally frames and
 * near-frames or to list the older frames' line numbers.
 */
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

std::vector<std::size_t> FrameLinesBeyond(std::string_view text, std::size_t keep)
{
    std::vector<std::size_t> frames;
    NormalisedLine line;
    std::size_t number = 0;
    ForEachLine(text, [&frames, &line, &number](std::string_view candidate) {
        line.assign(candidate);
        if (line.isFrame()) {
            frames.push_back(number);
        }
        // Lines of every sort advance the number, so it indexes the text, not the frames.
        ++number;
    });
    // Five frames with keep 3 leave the first two; the comparison prevents an unsigned wrap.
    frames.resize(frames.size() > keep ? frames.size() - keep : 0);
    return frames;
}

} // namespace orvanta

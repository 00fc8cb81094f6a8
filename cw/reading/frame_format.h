#pragma once

// A frame the reading is told of: the reading knows no frame of its own, the
// caller describes one from the layer that owns the format. A frame is a
// line of known length with a head of fixed slots, a body of a few
// characters and closing characters.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace orvanta::cw {

struct FrameFormat
{
    std::vector<std::string> head; // per character of the head: the characters allowed there
    std::string body;              // the characters allowed after the head
    // Characters of the body less likely than the others, by this factor.
    std::string rarer;
    double rarerWeight = 1.0;
    // The rarer characters stand only before this position (blanks removed):
    // a reading that holds one later is wrong there. npos: anywhere.
    std::size_t rarerEnd = std::string::npos;
    // Head slots whose characters go together: the characters at the two
    // stand at the same place in their slots' alphabets (a call sign and the
    // name of the same satellite). A reading that pairs them otherwise is
    // wrong at one of them.
    std::vector<std::pair<std::size_t, std::size_t>> pairedHead;
    std::string closing;    // the last characters of every frame
    std::size_t length = 0; // characters in a frame, blanks not counted

    bool operator==(const FrameFormat &) const = default;
};

} // namespace orvanta::cw

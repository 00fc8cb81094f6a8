#pragma once

// What the front end hands to the reading: one tracked transmission, from the
// tracker's acquiring a tone to its letting it go, as the envelope of the tone
// along its track; and what the reading gives back: its lines.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvanta::cw {

struct Transmission
{
    std::int64_t firstHop = 0;   // index in the stream of its first hop
    double startSeconds = 0.0;   // [s] from the stream's first sample to the middle of that hop
    double hopSeconds = 0.0;     // [s] between the envelope's values
    std::vector<float> envelope; // tone over noise power per hop; noise alone gives about 1
    std::vector<float> trackHz;  // [Hz] per hop, the frequency it was mixed down by
    // Per hop, 1 where another tracked tone was near enough to key into the
    // envelope (TrackPoint::shared); empty: none was.
    std::vector<std::uint8_t> shared;
};

// A line read from a transmission.
struct DecodedLine
{
    std::string text;
    double startSeconds = 0.0; // [s] from the stream's first sample to the line's first mark
    // [nats] how sure the reading is of its least sure character: for a frame,
    // how much better the reading scores than the best that reads that
    // character otherwise; for other lines, the evidence of its own hops that
    // would have to be overturned for it to read otherwise.
    float confidence = 0.0F;
    // Characters of a frame reading too doubtful to pass, written as '?' so
    // the line no longer reads as a frame.
    std::size_t doubtful = 0;

    bool operator==(const DecodedLine &) const = default;
};

} // namespace orvanta::cw

#pragma once

// Decoding a source to its end, block by block, the one way the command line
// and the window share for recordings and raw streams: each line is handed
// over as soon as it is complete, and a progress report after every block may
// cancel the rest.

#include "audio/sample_source.h"
#include "cw/morse_decoder.h"

#include <functional>
#include <string>

namespace orvanta::audio {

struct DecodeCallbacks
{
    // Every decoded line, as soon as it is complete.
    std::function<void(const cw::DecodedLine &line)> line;
    // After every block: the share of the recording read, 0 to 1, or a
    // negative number when its length is unknown (a pipe). False cancels.
    std::function<bool(double fraction)> progress;
};

struct DecodeOutcome
{
    std::string error;      // empty when the whole recording was read
    bool cancelled = false; // stopped by the progress report
    double seconds = 0.0;   // of audio read
};

// Reads the source to its end (or to a failure, after which the lines of the
// audio read so far are still handed over) and decodes it.
DecodeOutcome DecodeAudio(SampleSource &source, cw::DecoderOptions options,
                          const DecodeCallbacks &callbacks);

} // namespace orvanta::audio

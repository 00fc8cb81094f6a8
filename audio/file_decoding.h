#pragma once

// Decoding a whole recording, block by block, the one way the command line
// and the window share: each line is handed over as soon as it is complete,
// and a progress report after every block may cancel the rest.

#include "audio/audio_file.h"
#include "cw/morse_decoder.h"

#include <functional>
#include <string>

namespace orvanta::audio {

struct DecodeCallbacks
{
    // Every decoded line, as soon as it is complete.
    std::function<void(const std::string &line)> line;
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

// Reads the file to its end (or to a failure, after which the lines of the
// audio read so far are still handed over) and decodes it.
DecodeOutcome DecodeAudio(AudioFile &file, cw::DecoderOptions options,
                          const DecodeCallbacks &callbacks);

} // namespace orvanta::audio

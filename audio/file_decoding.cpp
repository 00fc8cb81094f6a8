#include "audio/file_decoding.h"

#include "audio/audio_decoder.h"

#include <vector>

namespace orvanta::audio {
namespace {

// About 85 ms at 48 kHz: small blocks keep memory and the cancel delay low.
constexpr std::size_t BlockFrames = 4096;

void HandOver(AudioDecoder &decoder, const DecodeCallbacks &callbacks)
{
    for (const std::string &line : decoder.takeLines()) {
        if (callbacks.line) {
            callbacks.line(line);
        }
    }
}

} // namespace

DecodeOutcome DecodeAudio(AudioFile &file, cw::DecoderOptions options, const DecodeCallbacks &callbacks)
{
    DecodeOutcome outcome;
    AudioDecoder decoder(file.sampleRateHz(), options);
    std::vector<float> block;
    const auto total = file.frameCount();
    while (file.read(block, BlockFrames)) {
        decoder.push(block);
        HandOver(decoder, callbacks);
        const double fraction =
            total && *total > 0 ? static_cast<double>(file.framesRead()) / *total : -1.0;
        if (callbacks.progress && !callbacks.progress(fraction)) {
            outcome.cancelled = true;
            break;
        }
    }
    if (!outcome.cancelled) {
        decoder.finish();
        HandOver(decoder, callbacks);
        outcome.error = file.error();
    }
    outcome.seconds = static_cast<double>(file.framesRead()) / file.sampleRateHz();
    return outcome;
}

} // namespace orvanta::audio

#include "audio/file_decoding.h"

#include "audio/audio_decoder.h"

#include <utility>
#include <vector>

namespace orvanta::audio {
namespace {

// About 85 ms at 48 kHz: small blocks keep memory and the cancel delay low.
constexpr std::size_t BlockFrames = 4096;

void HandOver(AudioDecoder &decoder, const DecodeCallbacks &callbacks)
{
    for (const cw::DecodedLine &line : decoder.takeLines()) {
        if (callbacks.line) {
            callbacks.line(line);
        }
    }
}

} // namespace

DecodeOutcome DecodeAudio(SampleSource &source, cw::DecoderOptions options,
                          const DecodeCallbacks &callbacks)
{
    DecodeOutcome outcome;
    AudioDecoder decoder(source.sampleRateHz(), std::move(options));
    std::vector<float> block;
    const auto total = source.frameCount();
    while (source.read(block, BlockFrames)) {
        decoder.push(block);
        HandOver(decoder, callbacks);
        const double fraction =
            total && *total > 0 ? static_cast<double>(source.framesRead()) / *total : -1.0;
        if (callbacks.progress && !callbacks.progress(fraction)) {
            outcome.cancelled = true;
            break;
        }
    }
    if (!outcome.cancelled) {
        decoder.finish();
        HandOver(decoder, callbacks);
        outcome.error = source.error();
    }
    outcome.seconds = static_cast<double>(source.framesRead()) / source.sampleRateHz();
    return outcome;
}

} // namespace orvanta::audio

/*
 * Runs a source through the decoder on the calling thread, while finished transmissions go to a
 * reading queue and come back as lines. Every block is decoded, its transmissions queued, the
 * ready lines handed over and the progress reported, in that order. When the source ends, the
 * decoder is finished and the queue emptied; a cancel skips both, so lines still being read are
 * not handed over.
 */
#include "audio/file_decoding.h"

#include "audio/audio_decoder.h"
#include "cw/reading/reading_queue.h"

#include <utility>
#include <vector>

namespace orvanta::audio {
namespace {

// About 85 ms at 48 kHz: small blocks keep memory and the cancel delay low.
constexpr std::size_t BlockFrames = 4096;

void HandOver(const std::vector<cw::DecodedLine> &lines, const DecodeCallbacks &callbacks)
{
    for (const cw::DecodedLine &line : lines) {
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
    // The front end runs here; transmissions are read on the other cores.
    cw::ReadingQueue reading(decoder.decoder().readingOptions());
    const auto queue = [&decoder, &reading] {
        for (cw::Transmission &transmission : decoder.decoder().takeTransmissions()) {
            reading.add(std::move(transmission));
        }
    };
    std::vector<float> block;
    const auto total = source.frameCount();
    while (source.read(block, BlockFrames)) {
        decoder.push(block);
        queue();
        HandOver(reading.takeReady(), callbacks);
        // A missing or zero length gives -1 and avoids the division; 24000 of 96000 frames gives
        // 0.25.
        const double fraction =
            total && *total > 0 ? static_cast<double>(source.framesRead()) / *total : -1.0;
        if (callbacks.progress && !callbacks.progress(fraction)) {
            outcome.cancelled = true;
            break;
        }
    }
    if (!outcome.cancelled) {
        decoder.finish();
        queue();
        HandOver(reading.takeAll(), callbacks);
        // A failed read leaves the loop just as the end does; only this text tells them apart.
        outcome.error = source.error();
    }
    outcome.seconds = static_cast<double>(source.framesRead()) / source.sampleRateHz();
    return outcome;
}

} // namespace orvanta::audio

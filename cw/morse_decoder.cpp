/*
 * Pushed samples go through the front end, and the transmissions it has completed are moved into
 * one queue after every push() and finish(). takeTransmissions() and takeLines() both empty that
 * queue, so a transmission goes to whichever is called first. Without finish() before the last
 * take, the transmission still in progress is missed.
 */
#include "cw/morse_decoder.h"

#include "cw/front/tone_front_end.h"

#include <utility>

namespace orvanta::cw {

struct MorseDecoder::State
{
    State(double rate, DecoderOptions options)
        : sampleRateHz(rate), frontEnd(rate, options.toneHz, options.settings.front)
    {
        reading.wordsPerMinute = options.wordsPerMinute;
        reading.frame = std::move(options.frame);
        reading.settings = options.settings.reading;
    }

    void collect()
    {
        for (Transmission &transmission : frontEnd.takeTransmissions()) {
            waiting.push_back(std::move(transmission));
        }
    }

    double sampleRateHz = 0.0;
    ToneFrontEnd frontEnd;
    ReadingOptions reading;
    std::vector<Transmission> waiting;
};

MorseDecoder::MorseDecoder(double sampleRateHz, DecoderOptions options)
    : m_state(std::make_unique<State>(sampleRateHz, std::move(options)))
{}

// Defaulted here, where State is complete, because unique_ptr needs the full type to delete it.
MorseDecoder::~MorseDecoder() = default;
// A moved-from decoder holds no State, so it may only be destroyed or assigned to.
MorseDecoder::MorseDecoder(MorseDecoder &&) noexcept = default;
MorseDecoder &MorseDecoder::operator=(MorseDecoder &&) noexcept = default;

void MorseDecoder::push(std::span<const float> samples)
{
    m_state->frontEnd.push(samples);
    m_state->collect();
}

void MorseDecoder::finish()
{
    m_state->frontEnd.finish();
    m_state->collect();
}

std::vector<Transmission> MorseDecoder::takeTransmissions()
{
    return std::exchange(m_state->waiting, {});
}

// The reference points into the heap-allocated State, so it outlives a move of the decoder.
const ReadingOptions &MorseDecoder::readingOptions() const
{
    return m_state->reading;
}

std::vector<DecodedLine> MorseDecoder::takeLines()
{
    std::vector<DecodedLine> lines;
    for (const Transmission &transmission : takeTransmissions()) {
        for (DecodedLine &line : ReadTransmission(transmission, m_state->reading)) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

ToneFrontEnd &MorseDecoder::frontEnd()
{
    return m_state->frontEnd;
}

double MorseDecoder::sampleRateHz() const
{
    return m_state->sampleRateHz;
}

} // namespace orvanta::cw

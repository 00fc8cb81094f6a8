#include "cw/morse_decoder.h"

#include "cw/reading/line_decoder.h"
#include "cw/front/tone_front_end.h"

#include <utility>

namespace orvanta::cw {

// The chain: the front end's envelope of each tracked transmission -> lines.
struct MorseDecoder::State
{
    State(double rate, DecoderOptions decoderOptions)
        : sampleRateHz(rate), options(decoderOptions), frontEnd(rate, decoderOptions.toneHz)
    {}

    void decodeTransmissions();

    double sampleRateHz = 0.0;
    DecoderOptions options;
    ToneFrontEnd frontEnd;
    std::vector<std::string> lines;
};

void MorseDecoder::State::decodeTransmissions()
{
    LineDecoderSettings settings;
    settings.wordsPerMinute = options.wordsPerMinute;
    for (const TrackedTransmission &transmission : frontEnd.takeTransmissions()) {
        for (std::string &line :
             DecodeTransmission(transmission.envelope, frontEnd.hopSeconds(), settings)) {
            lines.push_back(std::move(line));
        }
    }
}

MorseDecoder::MorseDecoder(double sampleRateHz, DecoderOptions options)
    : m_state(std::make_unique<State>(sampleRateHz, options))
{}

MorseDecoder::~MorseDecoder() = default;
MorseDecoder::MorseDecoder(MorseDecoder &&) noexcept = default;
MorseDecoder &MorseDecoder::operator=(MorseDecoder &&) noexcept = default;

void MorseDecoder::push(std::span<const float> samples)
{
    m_state->frontEnd.push(samples);
    m_state->decodeTransmissions();
}

void MorseDecoder::finish()
{
    m_state->frontEnd.finish();
    m_state->decodeTransmissions();
}

std::vector<std::string> MorseDecoder::takeLines()
{
    return std::exchange(m_state->lines, {});
}

double MorseDecoder::sampleRateHz() const
{
    return m_state->sampleRateHz;
}

} // namespace orvanta::cw

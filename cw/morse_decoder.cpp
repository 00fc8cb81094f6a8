#include "cw/morse_decoder.h"

#include <utility>

namespace orvanta::cw {

struct MorseDecoder::State {
    double sampleRateHz = 0.0;
    DecoderOptions options;
    std::vector<std::string> lines;
};

MorseDecoder::MorseDecoder(double sampleRateHz, DecoderOptions options)
    : m_state(std::make_unique<State>())
{
    m_state->sampleRateHz = sampleRateHz;
    m_state->options = options;
}

MorseDecoder::~MorseDecoder() = default;
MorseDecoder::MorseDecoder(MorseDecoder &&) noexcept = default;
MorseDecoder &MorseDecoder::operator=(MorseDecoder &&) noexcept = default;

void MorseDecoder::push(std::span<const float> /*samples*/) {}

void MorseDecoder::finish() {}

std::vector<std::string> MorseDecoder::takeLines()
{
    return std::exchange(m_state->lines, {});
}

double MorseDecoder::sampleRateHz() const
{
    return m_state->sampleRateHz;
}

} // namespace orvanta::cw

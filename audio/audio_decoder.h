#pragma once

// The front of the Morse decoder for audio at the rate it comes in: samples
// at 8000 Hz or more are resampled to the decoder's 8000 Hz and decoded.
// Streaming like the stages behind it: chunks of any size give the same
// lines, and memory does not grow with the length of the audio.

#include "audio/resampler.h"
#include "audio/sample_source.h"
#include "cw/morse_decoder.h"

#include <span>
#include <string>
#include <vector>

namespace orvanta::audio {

class AudioDecoder
{
  public:
    // Enough for the highest beacon tone, 3500 Hz, with room for the filters.
    static constexpr double DecoderRateHz = 8000.0;
    // inputRateHz: within InputRateHz.
    explicit AudioDecoder(double inputRateHz, cw::DecoderOptions options = {});

    // Mono samples at the input rate, full scale at +-1.
    void push(std::span<const float> samples);
    // End of the audio: completes the line in progress.
    void finish();
    // The lines completed since the last call, oldest first.
    [[nodiscard]] std::vector<cw::DecodedLine> takeLines() { return m_decoder.takeLines(); }

    [[nodiscard]] double inputRateHz() const { return m_resampler.inputRateHz(); }
    // The Morse decoder behind the resampler, at DecoderRateHz.
    [[nodiscard]] cw::MorseDecoder &decoder() { return m_decoder; }

  private:
    Resampler m_resampler;
    cw::MorseDecoder m_decoder;
    std::vector<float> m_resampled; // reused for every chunk
};

} // namespace orvanta::audio

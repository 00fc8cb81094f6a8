#pragma once

// Where samples come from: a recording, raw samples on a descriptor, a sound
// device. Every source gives mono blocks at its own rate, full scale at +-1;
// the decoding front (AudioDecoder) brings them to the Morse chain's rate.
// Failures are values with a message in words, never exceptions.

#include "cw/chain_limits.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvanta::audio {

// [Hz] the input rates taken: lower ones lose the highest tones; the upper
// bound is far above any sound card's and keeps the resampler sane.
inline constexpr cw::Range InputRateHz{8000.0, 384000.0};

class SampleSource
{
  public:
    virtual ~SampleSource() = default;
    SampleSource() = default;
    SampleSource(const SampleSource &) = delete;
    SampleSource &operator=(const SampleSource &) = delete;

    [[nodiscard]] virtual double sampleRateHz() const = 0;
    // Replaces mono with up to maxFrames samples (possibly none while a live
    // source waits). False at the end or on a failure; error() tells which.
    virtual bool read(std::vector<float> &mono, std::size_t maxFrames) = 0;
    // Empty unless reading failed or the source ended before its announced length.
    [[nodiscard]] virtual const std::string &error() const = 0;

    // Frames (samples per channel) the source announces; unknown for a stream.
    [[nodiscard]] virtual std::optional<std::int64_t> frameCount() const { return std::nullopt; }
    [[nodiscard]] virtual std::int64_t framesRead() const = 0;
};

// "8000 to 384000 Hz", for messages and help.
[[nodiscard]] std::string InputRateText();

} // namespace orvanta::audio

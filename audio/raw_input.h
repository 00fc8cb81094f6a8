#pragma once

// Raw samples on a descriptor: signed 16-bit little-endian mono, as SDR
// programs and `parec`/`arecord` send them. A read returns what the pipe
// holds, so a live stream is decoded as it comes.

#include "audio/sample_source.h"

namespace orvanta::audio {

class RawInput final : public SampleSource
{
  public:
    // fd stays open afterwards; rateHz within InputRateHz.
    RawInput(int fd, double rateHz);

    [[nodiscard]] double sampleRateHz() const override { return m_rateHz; }
    bool read(std::vector<float> &mono, std::size_t maxFrames) override;
    [[nodiscard]] const std::string &error() const override { return m_error; }
    [[nodiscard]] std::int64_t framesRead() const override { return m_framesRead; }

  private:
    int m_fd = -1;
    double m_rateHz = 0.0;
    std::vector<char> m_bytes;
    std::size_t m_held = 0; // a byte of a sample split between two reads
    std::int64_t m_framesRead = 0;
    std::string m_error;
};

} // namespace orvanta::audio

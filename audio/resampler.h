#pragma once

// Streaming sample-rate conversion of mono float audio (libsoxr, high
// quality). Feeding a signal in chunks of any size gives the same output as
// feeding it whole.

#include <memory>
#include <span>
#include <vector>

namespace orvanta::audio {

class Resampler
{
  public:
    // Rates in Hz. Equal rates pass the samples through unchanged.
    Resampler(double inputRateHz, double outputRateHz);
    ~Resampler();
    Resampler(Resampler &&) noexcept;
    Resampler &operator=(Resampler &&) noexcept;
    Resampler(const Resampler &) = delete;
    Resampler &operator=(const Resampler &) = delete;

    // Appends to out the samples that input completes.
    void push(std::span<const float> input, std::vector<float> &out);
    // End of the stream: appends the samples still held back by the filter.
    void finish(std::vector<float> &out);

    [[nodiscard]] double inputRateHz() const { return m_inputRateHz; }
    [[nodiscard]] double outputRateHz() const { return m_outputRateHz; }

  private:
    void process(const float *input, std::size_t count, std::vector<float> &out);

    double m_inputRateHz;
    double m_outputRateHz;
    struct Soxr;
    std::unique_ptr<Soxr> m_soxr; // empty when the rates are equal
};

} // namespace orvanta::audio

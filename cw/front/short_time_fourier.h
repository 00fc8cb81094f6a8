#pragma once

// Short-time power spectrum: a Hann-windowed real FFT every hop, keeping the
// bins of the tone band. Sample counts are derived from seconds, so the frame
// timing is the same at every sample rate.

#include <complex>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace orvanta::cw {

struct SpectrumSettings
{
    double hopSeconds = 0.005;    // a dot at 40 WPM (30 ms) spans six hops
    double windowSeconds = 0.032; // resolves 31 Hz; still shorter than a dot at 40 WPM (30 ms)
    double lowHz = 100.0;         // band kept, a little wider than the tones sought
    double highHz = 3600.0;
};

class ShortTimeSpectrum
{
  public:
    ShortTimeSpectrum(double sampleRateHz, SpectrumSettings settings = {});
    ~ShortTimeSpectrum();
    ShortTimeSpectrum(ShortTimeSpectrum &&) noexcept;
    ShortTimeSpectrum &operator=(ShortTimeSpectrum &&) noexcept;

    // Feeds samples; calls onFrame(power) for every frame they complete, power
    // holding binCount() values [full scale squared] for bins firstBinHz() + k * binHz().
    template <typename OnFrame> void push(std::span<const float> samples, OnFrame &&onFrame)
    {
        for (const float sample : samples) {
            if (append(sample)) {
                onFrame(std::span<const float>(m_power));
            }
        }
    }

    [[nodiscard]] std::size_t binCount() const { return m_power.size(); }
    [[nodiscard]] double binHz() const { return m_binHz; }
    [[nodiscard]] double firstBinHz() const { return m_binHz * static_cast<double>(m_firstBin); }
    [[nodiscard]] double hopSeconds() const { return m_hopSeconds; }
    // Frame n (from 0) covers the samples [(n + 1) * hopSamples() - windowSamples(), (n + 1) *
    // hopSamples()).
    [[nodiscard]] std::size_t hopSamples() const { return m_hop; }
    [[nodiscard]] std::size_t windowSamples() const { return m_windowLength; }
    // The power white noise of variance v per sample gives a bin: v * noiseGain().
    [[nodiscard]] double noiseGain() const { return m_noiseGain; }

  private:
    bool append(float sample); // true when a frame is ready in m_power

    struct Fft;
    std::unique_ptr<Fft> m_fft;
    std::size_t m_windowLength = 0; // [samples]
    std::size_t m_hop = 0;          // [samples]
    std::size_t m_fftLength = 0;    // [samples], a power of two
    std::size_t m_firstBin = 0;
    double m_binHz = 0.0;      // [Hz]
    double m_hopSeconds = 0.0; // [s]
    double m_noiseGain = 0.0;  // sum of the squared window weights
    std::vector<float> m_window;
    std::vector<float> m_history; // the last m_windowLength samples, circular, held twice
    std::size_t m_oldest = 0;     // where the oldest of them sits, and the next goes
    std::size_t m_sinceFrame = 0; // [samples] since the last frame
    std::vector<float> m_input;
    std::vector<std::complex<float>> m_output;
    std::vector<float> m_power;
};

} // namespace orvanta::cw

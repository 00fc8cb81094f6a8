#pragma once

// The front end of the Morse decoder: from audio to the envelope of each
// tracked transmission. Spectrum -> tone search -> tracker -> mixer and noise
// level along the track -> coherent envelope. A transmission runs from the
// tracker's acquiring a tone to its letting it go.
//
// Streaming: pushing samples in chunks of any size gives the same
// transmissions; memory does not grow with the recording.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace orvanta::cw {

struct TrackedTransmission
{
    std::size_t firstHop = 0;    // index in the stream of its first hop
    std::vector<float> envelope; // tone over noise power per hop; noise alone gives about 1
    std::vector<float> trackHz;  // [Hz] per hop, the frequency it was mixed down by
};

class ToneFrontEnd
{
  public:
    // sampleRateHz: 8000 to 48000 Hz; toneHz: pins the tone, 0 finds it.
    explicit ToneFrontEnd(double sampleRateHz, double toneHz = 0.0);
    ~ToneFrontEnd();
    ToneFrontEnd(ToneFrontEnd &&) noexcept;
    ToneFrontEnd &operator=(ToneFrontEnd &&) noexcept;
    ToneFrontEnd(const ToneFrontEnd &) = delete;
    ToneFrontEnd &operator=(const ToneFrontEnd &) = delete;

    // Mono samples, full scale at +-1.
    void push(std::span<const float> samples);
    // End of the stream: completes the transmission in progress.
    void finish();
    // The transmissions completed since the last call, oldest first.
    [[nodiscard]] std::vector<TrackedTransmission> takeTransmissions();

    [[nodiscard]] double hopSeconds() const;
    // [s] from the first sample to the middle of the samples of a hop.
    [[nodiscard]] double hopCentreSeconds(std::size_t hop) const;

  private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace orvanta::cw

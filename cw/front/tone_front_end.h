#pragma once

// The front end of the Morse chain: from audio to the envelope of each
// tracked transmission. The spectrum and the tone search run once for the
// band; each tracked signal has a channel of its own (tracker, mixer, noise
// level along the track, coherent envelope). A transmission runs from its
// tracker's acquiring a tone to its letting it go.
//
// Every keyed signal in the band gets a channel: one channel is always kept
// spare, and its tracker takes the first keyed tone well away from every
// other channel's track, so a station keying beside the beacon gives lines of
// its own instead of breaking the beacon's. A channel whose signal is gone is
// dropped. Transmissions are handed on in the order they started.
//
//   audio -> CarrierCanceller -> ShortTimeSpectrum -> ToneSearch -> SignalChannel...
//         -> Transmission
//
// Streaming: pushing samples in chunks of any size gives the same
// transmissions; memory does not grow with the recording.

#include "cw/front/carrier_canceller.h"
#include "cw/front/short_time_fourier.h"
#include "cw/front/signal_channel.h"
#include "cw/front/tone_search.h"
#include "cw/transmission.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace orvanta::cw {

// Every tuning value of the front end, stage by stage.
struct FrontEndSettings
{
    CarrierSettings carriers;
    SpectrumSettings spectrum;
    ToneSearchSettings search;
    // The finer maps that part tones a few tens of hertz apart (FineKeying):
    // a window two and a half times as long, so a hop four times as long
    // loses little and costs a quarter; the search's window and blocks the
    // same, so that both maps of a block are ready together.
    SpectrumSettings fineSpectrum{.hopSeconds = 0.020, .windowSeconds = 0.080};
    ToneSearchSettings fineSearch{.keptStepSeconds = 0.020};
    FineKeyingSettings fine;
    ChannelSettings channel; // for each tracked signal
    // Channels at most, the spare one among them, for a bounded cost: a
    // beacon and both stations of a contact beside it, and one to spare.
    std::size_t maxChannels = 4;
};

// The bins of the spectra the front end computes.
struct SpectrumGeometry
{
    double firstBinHz = 0.0; // [Hz] of bin 0
    double binHz = 0.0;      // [Hz] between bins
    std::size_t binCount = 0;
    double hopSeconds = 0.0; // [s] between spectra
};

// Each spectrum as it is computed: power per bin, full scale squared.
using SpectrumListener = std::function<void(std::span<const float> power)>;

class ToneFrontEnd
{
  public:
    // sampleRateHz: 8000 to 48000 Hz; toneHz: pins the tone, 0 finds it.
    explicit ToneFrontEnd(double sampleRateHz, double toneHz = 0.0,
                          const FrontEndSettings &settings = {});
    ~ToneFrontEnd();
    ToneFrontEnd(ToneFrontEnd &&) noexcept;
    ToneFrontEnd &operator=(ToneFrontEnd &&) noexcept;
    ToneFrontEnd(const ToneFrontEnd &) = delete;
    ToneFrontEnd &operator=(const ToneFrontEnd &) = delete;

    // Mono samples, full scale at +-1.
    void push(std::span<const float> samples);
    // End of the stream: completes the transmissions in progress.
    void finish();
    // The transmissions completed since the last call, oldest first.
    [[nodiscard]] std::vector<Transmission> takeTransmissions();

    // Called from push() for every spectrum, so that a display shows the
    // spectrum the chain reads rather than computing one of its own.
    void setSpectrumListener(SpectrumListener listener);
    [[nodiscard]] SpectrumGeometry spectrumGeometry() const;
    // [Hz] the tones being tracked now (their latest settled points).
    [[nodiscard]] std::vector<double> trackedHz() const;
    // The transmissions in progress as they stand, startSeconds set.
    [[nodiscard]] std::vector<Transmission> inProgress() const;

    [[nodiscard]] double hopSeconds() const;
    // [s] from the first sample to the middle of the samples of a hop.
    [[nodiscard]] double hopCentreSeconds(std::int64_t hop) const;

  private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace orvanta::cw

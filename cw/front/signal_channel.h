#pragma once

// One tracked signal of the front end: its tone tracker, its mixer, the noise
// level along its track and the assembly of its transmissions. The spectrum
// and the tone search are shared by every channel (ToneFrontEnd); each
// channel is served the frames its track points have settled, in order.
//
// A transmission longer than maxTransmissionSeconds is handed on in pieces,
// cut in the quietest second of its last stretch, so memory stays bounded on
// a signal that never stops.

#include "cw/front/coherent_envelope.h"
#include "cw/front/tone_envelope.h"
#include "cw/front/tone_mixer.h"
#include "cw/front/tone_tracker.h"
#include "cw/transmission.h"

#include <complex>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvanta::cw {

// The shape of the shared stages a channel follows.
struct ChannelGeometry
{
    double sampleRateHz = 0.0; // [Hz]
    double firstBinHz = 0.0;   // [Hz] of the spectrum's first bin
    double binHz = 0.0;        // [Hz] between bins
    double hopSeconds = 0.0;   // [s] between spectra
    std::int64_t hopSamples = 0;
    double noiseGain = 0.0;              // the spectrum's power of white noise of unit variance
    std::int64_t searchWindowFrames = 0; // frames a score map covers
    std::int64_t searchBlockFrames = 0;  // frames between score maps
};

struct ChannelSettings
{
    ToneTrackerSettings tracker;
    ToneEnvelopeSettings noiseLevel;
    CoherentEnvelopeSettings envelope;
    // A transmission longer than this is handed on in pieces (a beacon frame
    // takes about 90 s).
    double maxTransmissionSeconds = 600.0;
    // A piece ends in the quietest stretch of cutQuietSeconds within its last
    // cutSearchSeconds: longer than a frame, so the gap after one lies within
    // it and no frame is cut.
    double cutSearchSeconds = 120.0;
    double cutQuietSeconds = 1.0;
};

class SignalChannel
{
  public:
    // pinnedHz: the tone, when it is not to be sought (0: sought);
    // blocksBefore: the score maps the search made before this channel's first.
    SignalChannel(const ChannelGeometry &geometry, double pinnedHz,
                  const ChannelSettings &settings = {}, std::int64_t blocksBefore = 0);

    // The score map of the next block of the tone search, the other
    // channels, whose tones this one leaves alone, and the block's fine maps.
    void pushScores(std::span<const float> scores, std::span<const float> keyedPower,
                    const TrackerNeighbours &neighbours = {}, const FineKeying &fine = {});
    // End of the stream: every track point becomes final.
    void finish();

    struct Settled
    {
        TrackPoint point;
        std::int64_t untilFrame = 0; // the point holds for the frames before this one
    };
    // The next final track point, if any.
    [[nodiscard]] std::optional<Settled> nextPoint();
    // The last point taken, which holds for the frames left at the end.
    [[nodiscard]] const TrackPoint &lastPoint() const { return m_lastPoint; }

    // [Hz] the tone followed now, if any.
    [[nodiscard]] std::optional<double> trackingHz() const { return m_tracker.trackingHz(); }
    // [Hz] the tone near which only this channel may take a tone (ToneTracker::claimedHz).
    [[nodiscard]] std::optional<double> claimedHz() const { return m_tracker.claimedHz(); }
    // [full scale squared] the keyed power of its tone, held a few seconds.
    [[nodiscard]] float keyedLevel() const { return m_tracker.keyedLevel(); }
    // [Hz/s] the drift of its tone, once followed long enough
    // (ToneTracker::settledDriftHzPerSecond).
    [[nodiscard]] std::optional<double> settledDriftHzPerSecond() const
    {
        return m_tracker.settledDriftHzPerSecond();
    }
    // The score map at which the tone followed now was acquired.
    [[nodiscard]] std::int64_t acquiredBlock() const { return m_tracker.acquiredBlock(); }
    // No tone followed, none waiting to be served, no transmission held.
    [[nodiscard]] bool idle() const;
    // The first hop of the transmission in progress, else the next frame:
    // no transmission this channel hands on later starts before it.
    [[nodiscard]] std::int64_t earliestHop() const;

    // The next frame this channel needs (frames are served in order).
    [[nodiscard]] std::int64_t nextFrame() const { return m_nextFrame; }
    // Samples of audio a frame is served with: its hop and one on each side.
    [[nodiscard]] std::size_t spanSamples() const { return m_mixer.spanSamples(); }
    // Serves nextFrame(): its power spectrum and its span of audio, under the
    // point that holds for it.
    void take(const TrackPoint &point, std::span<const float> power,
              std::span<const float> hopSamples);
    // Ends the transmission in progress.
    void endTransmission();

    // The transmissions completed since the last call, oldest first
    // (startSeconds not yet set: the front end knows the hops' timing).
    [[nodiscard]] std::vector<Transmission> takeTransmissions();
    // The transmission in progress as it stands, for a provisional reading;
    // nothing while no tone is tracked.
    [[nodiscard]] std::optional<Transmission> inProgress() const;

  private:
    // The frame before which track point k holds.
    [[nodiscard]] std::int64_t untilFrame(std::int64_t point) const;
    void cutTransmission();
    void handOver(std::ptrdiff_t hops);

    ChannelGeometry m_geometry;
    ChannelSettings m_settings;
    ToneTracker m_tracker;
    ToneEnvelope m_noiseLevel;
    ToneMixer m_mixer;
    std::int64_t m_pointsOut = 0; // track points taken from the tracker
    TrackPoint m_lastPoint;
    std::int64_t m_nextFrame = 0;
    // The transmission in progress: its mixed hops and the power noise gives them.
    std::int64_t m_firstHop = 0;
    std::vector<std::complex<float>> m_mixed;
    std::vector<float> m_noise;
    std::vector<float> m_trackHz;       // [Hz] the frequency each hop was mixed down by
    std::vector<std::uint8_t> m_shared; // TrackPoint::shared of each hop
    std::vector<float> m_besideHz;      // TrackPoint::besideHz of each hop
    std::size_t m_maxTransmissionHops = 0;
    std::vector<Transmission> m_done;
};

} // namespace orvanta::cw

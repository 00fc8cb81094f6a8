#pragma once

// Tone tracker: follows the keyed tone through the score maps of the tone
// search, one track point per block.
//
// It acquires a tone when one frequency scores as keyed in two blocks in a
// row, then follows the peak of the keyed power near the predicted frequency
// with an alpha-beta filter (frequency and drift rate, the rate limited to
// the largest Doppler drift of 50 Hz/s), coasts on the rate through gaps,
// keeps within the band of tones sought, and lets go after a silence. A
// rival that scores clearly better for a second takes the track over. Points
// leave the tracker a little late, so that the points before an acquisition
// can be given the acquired frequency: the first characters of a
// transmission are not lost while the tone is being found, nor the
// characters after a fade that made it let go.

#include "cw/chain_limits.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <span>

namespace orvanta::cw {

struct TrackPoint
{
    bool active = false;
    double frequencyHz = 0.0; // [Hz]
};

struct ToneTrackerSettings
{
    double acquireScore = 4.0; // noise alone scores about 1
    double keepScore = 3.0;    // below this the tone is taken as silent; noise peaks near 2.5
    double steadyScore = 1.0;  // a carrier scores below this, noise about it
    double maxDriftHzPerSecond = 60.0; // the largest Doppler drift with a margin
    double searchHz = 40.0;            // around the prediction for the next peak
    double alpha = 0.3;                // share of a frequency residual taken at once
    double beta = 0.05;                // share of a residual taken into the rate
    // Silent this long, the tone is let go and the transmission ends: held
    // longer, a transmission runs on over the gaps between frames and is cut
    // at its greatest length, in the middle of a frame.
    double loseSeconds = 1.5;
    double rivalSeconds = 1.0;      // a better tone this long takes the track
    double rivalKeyedShare = 0.01;  // if it keys at least this share of the track's keyed power
    double backfillSeconds = 2.0;   // how far an acquisition reaches back
    double lowHz = ToneRangeHz.low; // [Hz] tones sought
    double highHz = ToneRangeHz.high;
};

class ToneTracker
{
  public:
    ToneTracker(double firstBinHz, double binHz, double blockSeconds,
                ToneTrackerSettings settings = {});

    // Adds the score map of the next block, and its keyed power
    // (ToneSearch::keyedPower()), whose peak places the tone once it is
    // followed; empty: the scores' peak does.
    void push(std::span<const float> scores, std::span<const float> keyedPower = {});
    // The oldest point that is final, if any; finish() makes all final.
    [[nodiscard]] std::optional<TrackPoint> pop();
    void finish() { m_finished = true; }

    // Pins the tone: the track stays at this frequency, active throughout.
    void pin(double frequencyHz);

  private:
    struct Band
    {
        std::size_t low = 0; // [bins] of the score map, the tones sought
        std::size_t high = 0;
    };
    [[nodiscard]] Band band(std::size_t binCount) const;
    // Takes the tone when the best bin keeps its place for a second block.
    bool acquire(std::span<const float> scores, std::size_t best);
    // Moves the track to the tone's peak near its prediction; the score there.
    double follow(std::span<const float> scores, std::span<const float> keyedPower, Band sought);
    // A track at the band's edge stops there, its drift with it.
    void keepWithin(Band sought);
    // Hands the track to the best bin, once it has outscored the track long enough.
    void watchRival(std::span<const float> scores, std::span<const float> keyedPower,
                    std::size_t best, double localScore);
    // The most keyed power within the search span around the track.
    [[nodiscard]] double keyedNearTrack(std::span<const float> keyedPower) const;
    [[nodiscard]] double refinedPeak(std::span<const float> scores, std::size_t bin) const;
    [[nodiscard]] double toHz(double bin) const { return m_firstBinHz + bin * m_binHz; }

    ToneTrackerSettings m_settings;
    double m_firstBinHz = 0.0; // [Hz]
    double m_binHz = 0.0;      // [Hz]
    double m_blockSeconds = 0.0;
    std::size_t m_backfillBlocks = 0;
    bool m_active = false;
    bool m_pinned = false;
    bool m_finished = false;
    double m_bin = 0.0;           // track position [bins]
    double m_rate = 0.0;          // drift [bins per block]
    double m_silentSeconds = 0.0; // [s] since the score last reached keepScore
    double m_rivalSeconds = 0.0;  // [s]
    double m_rivalBin = -1.0;
    double m_candidateBin = -1.0;
    std::deque<TrackPoint> m_pending;
};

} // namespace orvanta::cw

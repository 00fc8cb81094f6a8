#pragma once

// Tone tracker: follows the keyed tone through the score maps of the tone
// search, one track point per block.
//
// It acquires a tone when one frequency scores as keyed in two blocks in a
// row, then follows the peak of the keyed power near the predicted frequency
// with an alpha-beta filter (frequency and drift rate, the rate limited to
// the largest Doppler drift of 50 Hz/s), coasts on the rate through gaps,
// keeps within the band of tones sought, and lets go after a silence. A
// rival that scores clearly better for a second takes the track over, unless
// a spare channel is there to follow it: then every tracker keeps its own
// signal. A tone near another channel's track is that channel's: it is
// neither acquired nor taken as a rival, and a track follows only the bins
// nearer to it than to any other track. Of two tracks on one signal the
// younger lets it go; a tracker that let go takes only its own tone back
// while its last points wait to leave. Keying on a line the carrier canceller
// takes out, even about the line, while another tone is followed, is a
// receiver's AGC pumping the line: it is not taken (lineHz, oneSidedKeying).
// A tone near another track is taken all the same, and the two followed
// apart, where finer maps (FineKeying) show two peaks of keyed power with a
// dip between them. Points leave the tracker a little late, so that the points before an
// acquisition can be given the acquired frequency: the first characters of a
// transmission are not lost while the tone is being found, nor the characters
// after a fade that made it let go.

#include "cw/chain_limits.h"
#include "cw/front/fine_keying.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>

namespace orvanta::cw {

struct TrackPoint
{
    bool active = false;
    double frequencyHz = 0.0; // [Hz]
    // Another channel followed a tone within sharedHz (two signals
    // crossing): its keying reaches into this one's envelope.
    bool shared = false;
    // [Hz] the nearest tone another channel followed within besideHz, as an
    // offset from this one (that tone minus this); 0: none. The envelope
    // steers a null onto it.
    double besideHz = 0.0;
};

// Another channel's track, as a tracker sees it.
struct NeighbourTrack
{
    double claimedHz = 150.0; // [Hz] near it, only that channel takes a tone
    bool following = false;   // it follows a tone now (else its last one waits to leave)
    bool elder = false;       // it acquired its tone before this tracker did
    bool younger = false;     // it acquired its tone after this tracker did
    float keyedPower = 0.0F;  // its tone's keyed power, held over a few seconds (keyedLevel())
    // [Hz/s] its drift rate, once followed long enough to be trusted (settledDriftHzPerSecond())
    std::optional<double> driftHzPerSecond;
};

// The other channels of the front end, and the steady lines taken out
// before the search.
struct TrackerNeighbours
{
    std::span<const NeighbourTrack> tracks;
    bool spareChannel = false;       // another channel is free to take a new tone
    std::span<const double> linesHz; // [Hz] lines the carrier canceller takes out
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
    double rivalSeconds = 1.0;     // a better tone this long takes the track
    double rivalKeyedShare = 0.01; // if it keys at least this share of the track's keyed power
    // A track keying less than this share of another channel's keyed power
    // follows that channel's leakage (a tone 55 dB over the noise leaks
    // keying some 65 dB under it hundreds of hertz away), not a signal; on
    // that channel's skirt (its keying rising on beyond the track's span),
    // rivalKeyedShare already tells. Lower than that elsewhere, so that a
    // weak beacon followed keeps its track when a station 20-30 dB stronger
    // starts keying some way off.
    double leakageShare = 1e-3;
    // A tone this near another channel's track is that channel's: a tone's
    // score spreads over three bins summed and the window's main lobe (62 Hz),
    // and a weak tone nearer than this to a strong one is mostly its skirt.
    double claimedHz = 150.0;
    // Nearer than claimedHz but at least this far apart, a tone is a signal
    // of its own where the fine maps part its keyed power from the other
    // track's (FineKeying): a beacon dwelling 30-150 Hz from a station (the
    // fine maps' 80 ms window shows a dip between tones from about 30 Hz
    // apart). It is acquired there, and two tracks so near each follow the
    // fine peak on their side of the midpoint between them. Further apart
    // than sameSignalHz, so that neither takes the other for its own signal.
    double partedHz = 30.0;
    // Only tracks drifting no faster than this are parted so: a tone
    // drifting tens of hertz a second (a Doppler path crossing a station) is
    // smeared over as much in the fine maps' second, and their peak falls
    // behind it; such tracks keep the search's maps and their crossing
    // rules. A track the fine maps place keeps its drift within this: a few
    // moves toward noise or the other's skirt while its own tone pauses
    // must not make it a fast track, which the search's maps then carry onto
    // the other tone.
    double partedDriftHzPerSecond = 8.0;
    // Another track this near shares the envelope's passband: the coherent
    // window (40 ms with the mixer's taper) has its first null at 40 Hz and
    // lets a tone 30 Hz off through only 12 dB down. The envelope cancels a
    // tone followed beside it (besideHz), but only as well as that tone is
    // followed: a crossing signal's track coasts, and may be off by more
    // than the null is wide.
    double sharedHz = 40.0;
    // Another track this near is told to the envelope (TrackPoint::besideHz),
    // which cancels it: the coherent window's sidelobes let a tone 45-60 Hz
    // off through 17-21 dB down; further off, the mixer's taper keeps it out.
    double besideHz = 100.0;
    // A track's keyed power is held this long [s, 1/e], so that the keying a
    // tone leaves behind in near silence (a lossy codec's) is not taken for
    // a tone of its own once the tone stops.
    double keyedMemorySeconds = 5.0;
    // An elder track this near for this long follows the same signal (the
    // search spans overlap on it): the younger lets it go. Nearer than
    // partedHz, so that two parted tones stay two.
    double sameSignalHz = 27.0;
    double sameSignalSeconds = 1.0;
    // Two tracks this near whose drift rates differ by this much are two
    // signals crossing (a beacon's Doppler path over a station's steady
    // tone), not one: neither lets go, and each coasts on its own rate,
    // blind to the peaks they share, until they are apart again. A rate is
    // trusted once its track has been followed for settledDriftSeconds (the
    // filter takes a few seconds to find it).
    double crossingHz = 100.0;
    double crossingDriftHzPerSecond = 8.0;
    double settledDriftSeconds = 3.0;
    // A coasting track's drift changes as it changed over this long before
    // (a Doppler S-curve bends through a crossing of a few seconds).
    double bendSeconds = 2.0;
    // The most a Doppler S-curve bends: its steepest drift squared over its
    // smallest half swing, (50 Hz/s)^2 / 150 Hz, with a margin.
    double maxBendHzPerSecondSquared = 20.0;
    // A track coasts no longer than the two would take to part at the rate
    // they parted when it began, times this: a drift misjudged would carry
    // it off its own signal.
    double crossingMargin = 1.3;
    // While another channel follows a tone off the lines, keying this near
    // a cancelled line is the line's own: a receiver's AGC turns the line
    // down at every mark of that tone and up again in the gaps, and
    // cancelling the line's mean leaves the pumping behind as keying. Such a
    // tone is not acquired, and a track on it, no elder than that tone's,
    // lets it go and takes back the points it gave. The pumped line scores
    // over the three bins about it (bins are 23-31 Hz wide).
    double lineHz = 40.0;
    // The pumping is the line's amplitude swinging: its keying is even about
    // the line. A tone of its own beside the line (a beacon 20-40 Hz from a
    // carrier while another station is followed) keys its side of the line
    // this many times more than the mirror side, and is taken as a tone.
    double oneSidedKeying = 4.0;
    // Only a track this young is let go so: one followed longer before it
    // came onto a line (a beacon's Doppler path crossing a carrier while
    // another station is followed) is a signal of its own.
    double pumpedTrackSeconds = 5.0;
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
    // neighbours: the other channels, whose tones this tracker leaves alone.
    // fine: the same block's finer maps, which part tones near each other.
    void push(std::span<const float> scores, std::span<const float> keyedPower = {},
              const TrackerNeighbours &neighbours = {}, const FineKeying &fine = {});
    // The oldest point that is final, if any; finish() makes all final.
    [[nodiscard]] std::optional<TrackPoint> pop();
    void finish() { m_finished = true; }

    // Pins the tone: the track stays at this frequency, active throughout.
    void pin(double frequencyHz);
    // For a tracker started after blocksBefore score maps: the points before
    // its first map, silent, as far back as an acquisition reaches; how many.
    std::size_t joinLate(std::size_t blocksBefore);

    // [Hz] the tone followed now, if any.
    [[nodiscard]] std::optional<double> trackingHz() const;
    // [Hz] the tone followed now or, after letting go, while its last points
    // wait to leave: near it, only this tracker may take a tone.
    [[nodiscard]] std::optional<double> claimedHz() const;
    // [full scale squared] the keyed power of the tone followed, held over
    // keyedMemorySeconds: tones keying less than rivalKeyedShare of it are its leakage.
    [[nodiscard]] float keyedLevel() const { return m_keyedLevel; }
    // [Hz/s] the drift of the tone followed, once followed for settledDriftSeconds.
    [[nodiscard]] std::optional<double> settledDriftHzPerSecond() const;
    // The score map at which the tone followed now was acquired (counted from 1).
    [[nodiscard]] std::int64_t acquiredBlock() const { return m_acquiredBlock; }

    // Nothing followed now nor waiting to leave: the tracker can be dropped.
    [[nodiscard]] bool idle() const;

  private:
    struct Band
    {
        std::size_t low = 0; // [bins] of the score map, the tones sought
        std::size_t high = 0;
    };
    [[nodiscard]] Band band(std::size_t binCount) const;
    void letGo();
    // Points of the last track still wait to leave.
    [[nodiscard]] bool holding() const;
    // The best bin of the band that no other channel claims; none: every bin is claimed.
    [[nodiscard]] std::optional<std::size_t>
    bestUnclaimed(std::span<const float> scores, std::span<const float> keyedPower, Band sought,
                  const TrackerNeighbours &neighbours, const FineKeying &fine) const;
    // [Hz] a tone of its own at a bin that other tracks claim: a fine peak
    // there, at least partedHz from every track and parted from those that
    // claim it (FineKeying::partedFrom), keying at least rivalKeyedShare of them.
    [[nodiscard]] std::optional<double> partedTone(std::size_t bin,
                                                   std::span<const NeighbourTrack> others,
                                                   const FineKeying &fine) const;
    // [Hz] the nearest tone another channel follows within besideHz of this
    // track, off it; 0: none (TrackPoint::besideHz).
    [[nodiscard]] double besideOf(std::span<const NeighbourTrack> others) const;
    // Whether another channel follows a tone within sharedHz of this track.
    [[nodiscard]] bool sharedWith(std::span<const NeighbourTrack> others) const;
    // Whether another track is within claimedHz of a bin.
    [[nodiscard]] bool claimedByOther(double bin, std::span<const NeighbourTrack> others) const;
    // [Hz/s] how fast another channel's track near this one parts from it,
    // when its drift is clearly its own; else 0.
    [[nodiscard]] double crossingDrift(std::span<const NeighbourTrack> others) const;
    // Lets go a track that an elder one has followed closely for a while.
    void yieldToElder(std::span<const NeighbourTrack> others);
    // Whether a frequency is within lineHz of a cancelled line.
    [[nodiscard]] bool onLine(double hz, std::span<const double> linesHz) const;
    // Whether keying at a bin is a cancelled line's pumping: near a line and
    // no more on its side of the line than on the other (oneSidedKeying);
    // without keyedPower, near a line.
    [[nodiscard]] bool pumpedAt(double bin, std::span<const float> keyedPower,
                                std::span<const double> linesHz) const;
    // Another channel follows a tone off the lines, acquired no later than
    // this tracker's own when elderOnly.
    [[nodiscard]] bool keyerFollowed(const TrackerNeighbours &neighbours, bool elderOnly) const;
    // Lets go a track on a pumped line and takes back the points it gave.
    void dropPumpedLine(std::span<const float> keyedPower, const TrackerNeighbours &neighbours);
    // Takes the tone when the best bin keeps its place for a second block.
    bool acquire(std::span<const float> scores, std::optional<std::size_t> best,
                 std::span<const NeighbourTrack> others, const FineKeying &fine);
    // Moves the track to the tone's peak near its prediction; the score there.
    double follow(std::span<const float> scores, std::span<const float> keyedPower, Band sought,
                  std::span<const NeighbourTrack> others, const FineKeying &fine);
    // follow() for a track within claimedHz of another, or whose keying
    // peaks at its span's end: placed by the fine peak on its side of the
    // midpoint to each near track; the fine score there.
    double followParted(const FineKeying &fine, std::span<const NeighbourTrack> others,
                        Band sought);
    // The alpha-beta step toward the tone's peak at a bin, the drift held
    // within mostHzPerSecond.
    void moveToward(double bin, Band sought, double mostHzPerSecond);
    // A track at the band's edge stops there, its drift with it.
    void keepWithin(Band sought);
    // Hands the track to the best bin, once it has outscored the track long enough.
    void watchRival(std::span<const float> scores, std::span<const float> keyedPower,
                    std::optional<std::size_t> best, double localScore);
    // The most keyed power within the search span around a bin.
    [[nodiscard]] double keyedNear(std::span<const float> keyedPower, double bin) const;
    // The most keyed power of the other channels: held by each, or about its
    // track in this block.
    [[nodiscard]] double othersKeying(std::span<const float> keyedPower,
                                      std::span<const NeighbourTrack> others) const;
    [[nodiscard]] double refinedPeak(std::span<const float> scores, std::size_t bin) const;
    [[nodiscard]] double toHz(double bin) const { return m_firstBinHz + bin * m_binHz; }
    [[nodiscard]] double toBin(double hz) const { return (hz - m_firstBinHz) / m_binHz; }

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
    double m_sameSeconds = 0.0;       // [s] an elder track has been this near
    bool m_crossing = false;          // another signal crosses the track: it coasts
    double m_coastSeconds = 0.0;      // [s] coasted through the crossing so far
    double m_coastLimitSeconds = 0.0; // [s] the most it may coast through this one
    std::deque<double> m_rates;       // [bins per block] the last bendSeconds of the drift
    double m_bend = 0.0;              // [bins per block squared] the drift's change while coasting
    float m_keyedLevel = 0.0F;        // [full scale squared]
    float m_keyedHold = 0.0F;         // its share kept from one block to the next
    double m_candidateBin = -1.0;
    std::int64_t m_blocks = 0;        // score maps pushed
    std::int64_t m_acquiredBlock = 0; // m_blocks at the last acquisition
    std::size_t m_backfilled = 0;     // points the last acquisition reached back to
    std::deque<TrackPoint> m_pending;
};

} // namespace orvanta::cw

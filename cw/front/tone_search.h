#pragma once

// Tone search: scores every frequency of the band by how much it looks like a
// keyed tone over the last second, not by its power. A keyed tone switches
// between the noise floor and a level well above it; a steady carrier stays
// high and noise stays low, so both score low however strong they are.
//
// Score of a bin: (P80 - P30) / max(P30, local floor) of its power over the
// window, where P80 and P30 are percentiles over time and the local floor is
// the median power of the neighbouring bins. Noise scores about 1, a keyed
// tone about its signal-to-noise ratio in the bin, a carrier well below 1.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvanta::cw {

struct ToneSearchSettings
{
    double windowSeconds = 1.0; // a few characters even at 10 WPM
    double blockSeconds = 0.1;  // one score map per block
    double floorSpanHz = 300.0; // neighbours on each side for the floor
    // Spectra kept in the window, one this often: they overlap by four
    // fifths, so every other one carries nearly all the information, at half
    // the cost.
    double keptStepSeconds = 0.010;
};

// The frames a search scores over: its window and block in frames, and
// which frames of the window it keeps, from its settings and the hop.
struct SearchFrames
{
    SearchFrames(const ToneSearchSettings &settings, double hopSeconds);

    // Where frame n (from 0) is kept among the window's values, if it is kept.
    [[nodiscard]] std::optional<std::size_t> slot(std::int64_t frame) const;
    // Whether a block's maps are due once this many frames have been seen.
    [[nodiscard]] bool blockEnds(std::int64_t seen) const;

    std::size_t window = 0; // [frames]
    std::size_t block = 0;  // [frames]
    std::size_t stride = 0; // [frames] between the frames kept
    std::size_t kept = 0;   // [values per bin] the frames of the window kept
};

// Bin k's power with its neighbours' (the edge bin counted twice): a tone's
// main lobe spans them, and a tone drifting by a bin during the window still
// stays in the sum. Anything but a power (NaN from a broken file) gives 0.
[[nodiscard]] float ThreeBinSum(std::span<const float> power, std::size_t k);

// The offset (-0.5 to 0.5 bins) of a peak's top from its bin, by the parabola
// through the bin's value and its neighbours'; 0 where they form no peak.
[[nodiscard]] double PeakOffset(double left, double centre, double right);

class ToneSearch
{
  public:
    ToneSearch(std::size_t binCount, double binHz, double hopSeconds,
               ToneSearchSettings settings = {});

    // Adds one power spectrum; true when a new score map is ready, covering
    // the last windowFrames() frames.
    bool push(std::span<const float> power);

    // Score per bin of the last map.
    [[nodiscard]] std::span<const float> scores() const { return m_scores; }
    // P80 - P30 per bin of the last map: the keyed power, without the score's
    // division, so that it peaks at the tone as sharply as the spectrum does
    // where a strong tone's score is flat over several bins. A steady carrier
    // keys nothing and stays low here too.
    [[nodiscard]] std::span<const float> keyedPower() const { return m_keyed; }
    [[nodiscard]] std::size_t windowFrames() const { return m_frameCounts.window; }
    [[nodiscard]] std::size_t blockFrames() const { return m_frameCounts.block; }

  private:
    void score();

    std::size_t m_binCount = 0;
    SearchFrames m_frameCounts;
    std::size_t m_kept = 0;       // [values per bin] m_frameCounts.kept
    std::size_t m_floorSpan = 0;  // [bins]
    std::vector<float> m_history; // [bin][value] circular over m_kept, 3-bin sums
    // [bin][value] the same values per bin kept in ascending order, so that a
    // percentile is read, not searched for, at every map.
    std::vector<float> m_sorted;
    std::int64_t m_frames = 0; // frames seen: a stream position, for days of live audio
    std::vector<float> m_scores;
    std::vector<float> m_keyed;
    std::vector<float> m_median;     // per bin, scratch
    std::vector<float> m_neighbours; // the medians around a bin, ascending, scratch
};

} // namespace orvanta::cw

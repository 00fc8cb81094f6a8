#pragma once

// The tone search's maps at a finer frequency resolution: a spectrum window
// two and a half times as long parts two tones 45 Hz apart, which the
// search's own window (its main lobe 62 Hz either side, three bins summed)
// runs into one. Too slow for a fast dot's keying on its own, it only tells
// where the peaks of keyed power lie when two tracks are near each other: a
// beacon dwelling 40-150 Hz from a station of a contact.

#include "cw/front/tone_search.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvanta::cw {

struct FineKeyingSettings
{
    // Between a weaker tone of its own and a stronger neighbour, the keyed
    // power falls under this share of the weaker's peak; a strong tone's
    // skirt falls steadily from its peak and never rises again.
    double dipShare = 0.5;
};

// One block's fine maps over part of the band (FineSearch::keying()): the
// search's scores and keyed power; empty when there are none.
struct FineKeying
{
    double firstBinHz = 0.0; // [Hz] of bin 0
    double binHz = 0.0;      // [Hz] between bins
    std::span<const float> scores;
    std::span<const float> keyedPower;
    FineKeyingSettings settings;

    struct Peak
    {
        double hz = 0.0;    // [Hz] refined between the bins
        float score = 0.0F; // the search's score there
        float keyed = 0.0F; // its keyed power
    };

    [[nodiscard]] bool empty() const
    {
        return keyedPower.empty() || scores.size() != keyedPower.size() || binHz <= 0.0;
    }
    // The strongest peak of keyed power within [lowHz, highHz] that scores
    // over minScore and is a peak there, not the rising skirt of keying
    // beyond either end.
    [[nodiscard]] std::optional<Peak> peakWithin(double lowHz, double highHz,
                                                 double minScore) const;
    // Whether a peak is a tone apart from another at otherHz, not a bump on
    // its skirt: it keys at least as strongly as the other does there, or
    // the keyed power dips between the two under dipShare of the peak's.
    [[nodiscard]] bool partedFrom(const Peak &peak, double otherHz) const;
    // [full scale squared] the most keyed power within halfHz of a frequency.
    [[nodiscard]] float keyedAt(double hz, double halfHz) const;
};

// The tone search's scoring (ToneSearch) on the fine spectrum, block by
// block: the spectra's three-bin sums kept as they come, and scored only
// over the band asked for, a few hundred hertz about the tracks, so that four
// times the bins cost no more than the search itself.
class FineSearch
{
  public:
    FineSearch(std::size_t binCount, double firstBinHz, double binHz, double hopSeconds,
               ToneSearchSettings search = {}, FineKeyingSettings settings = {});

    // Adds one power spectrum; true when a block ends, as ToneSearch::push() does.
    bool push(std::span<const float> power);
    // The maps of the last block over [lowHz, highHz] (the whole band at
    // most); valid until the next call.
    [[nodiscard]] FineKeying keying(double lowHz, double highHz);

  private:
    struct Levels
    {
        float low = 0.0F;    // P30 over the window
        float median = 0.0F; // P50
        float high = 0.0F;   // P80
    };
    [[nodiscard]] Levels levels(std::size_t bin);

    std::size_t m_binCount = 0;
    double m_firstBinHz = 0.0; // [Hz]
    double m_binHz = 0.0;      // [Hz]
    FineKeyingSettings m_settings;
    SearchFrames m_frameCounts;
    std::size_t m_kept = 0;       // [values per bin] m_frameCounts.kept
    std::vector<float> m_history; // [bin][value] circular over m_kept, 3-bin sums
    std::int64_t m_frames = 0;
    std::vector<float> m_scratch;    // one bin's values
    std::vector<Levels> m_levels;    // per bin of the band scored
    std::vector<float> m_neighbours; // the band's medians, scratch
    std::vector<float> m_scores;
    std::vector<float> m_keyed;
};

} // namespace orvanta::cw

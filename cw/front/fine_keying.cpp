/*
 * Keeps a history of power for each fine frequency bin, scores the bins of a band by how far their
 * power swings, and tells where the peaks of that swing lie and whether two are separate tones.
 * push() stores spectra as three-bin sums and returns true at the end of a block, when keying()
 * can score it. keying() fills buffers the search owns, and the FineKeying it returns only points
 * into them, so its queries must be done before the next keying() call.
 */
#include "cw/front/fine_keying.h"

#include "cw/floor.h"

#include <algorithm>
#include <cmath>

namespace orvanta::cw {

namespace {

struct BinRange
{
    std::size_t from = 0;
    std::size_t to = 0; // inclusive
};

// Rounds inwards, so that only bins whose centres lie within the range count: with bin 0 at 500 Hz
// and bins 10 Hz apart, 512 to 538 Hz gives bins 2 to 3, and 512 to 518 Hz gives none. The map
// must not be empty, as size() - 1 would wrap.
std::optional<BinRange> Bins(const FineKeying &fine, double lowHz, double highHz)
{
    const auto last = static_cast<double>(fine.keyedPower.size() - 1);
    const double from = std::max(0.0, std::ceil((lowHz - fine.firstBinHz) / fine.binHz));
    const double to = std::min(last, std::floor((highHz - fine.firstBinHz) / fine.binHz));
    if (from > to) {
        return std::nullopt;
    }
    return BinRange{static_cast<std::size_t>(from), static_cast<std::size_t>(to)};
}

} // namespace

std::optional<FineKeying::Peak> FineKeying::peakWithin(double lowHz, double highHz,
                                                       double minScore) const
{
    const std::optional<BinRange> range = empty() ? std::nullopt : Bins(*this, lowHz, highHz);
    if (!range) {
        return std::nullopt;
    }
    // A peak has a neighbour on either side: at the map's ends nothing tells
    // a peak from a skirt.
    const std::size_t from = std::max<std::size_t>(range->from, 1);
    // With a single bin, size() - 2 wraps to a huge value, but range->to is 0 and from is 1, so
    // the loop is skipped.
    const std::size_t to = std::min(range->to, keyedPower.size() - 2);
    std::optional<std::size_t> best;
    for (std::size_t k = from; k <= to; ++k) {
        // Of a flat top only the last bin counts: in 1, 4, 4, 2 the second 4 is the peak.
        const bool peak = keyedPower[k] >= keyedPower[k - 1] && keyedPower[k] > keyedPower[k + 1];
        if (peak && scores[k] >= minScore && (!best || keyedPower[k] > keyedPower[*best])) {
            best = k;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    const std::size_t k = *best;
    const double offset = PeakOffset(keyedPower[k - 1], keyedPower[k], keyedPower[k + 1]);
    return Peak{firstBinHz + (static_cast<double>(k) + offset) * binHz, scores[k], keyedPower[k]};
}

bool FineKeying::partedFrom(const Peak &peak, double otherHz) const
{
    // Keying no stronger at the other tone than at the peak: the peak is no
    // part of the other's skirt, whatever lies between.
    if (peak.keyed >= keyedAt(otherHz, binHz)) {
        // Empty maps give a keyedAt() of 0, so they can get this far and must answer false here.
        return !empty();
    }
    const double low = std::min(peak.hz, otherHz);
    const double high = std::max(peak.hz, otherHz);
    // Only the bins clearly between the two: not the peaks' own.
    const std::optional<BinRange> between =
        empty() ? std::nullopt : Bins(*this, low + binHz, high - binHz);
    // Peaks too close to have a bin clearly between them count as one: at 10 Hz a bin, 600 and 615
    // Hz leave 610 to 605 Hz, which is no range.
    if (!between) {
        return false;
    }
    float least = keyedPower[between->from];
    for (std::size_t k = between->from; k <= between->to; ++k) {
        least = std::min(least, keyedPower[k]);
    }
    return least < settings.dipShare * peak.keyed;
}

float FineKeying::keyedAt(double hz, double halfHz) const
{
    const std::optional<BinRange> range =
        empty() ? std::nullopt : Bins(*this, hz - halfHz, hz + halfHz);
    float most = 0.0F;
    if (range) {
        for (std::size_t k = range->from; k <= range->to; ++k) {
            most = std::max(most, keyedPower[k]);
        }
    }
    return most;
}

FineSearch::FineSearch(std::size_t binCount, double firstBinHz, double binHz, double hopSeconds,
                       ToneSearchSettings search, FineKeyingSettings settings)
    : m_binCount(binCount), m_firstBinHz(firstBinHz), m_binHz(binHz), m_settings(settings),
      m_frameCounts(search, hopSeconds), m_kept(m_frameCounts.kept)
{
    m_history.assign(m_kept * m_binCount, 0.0F);
    m_scratch.reserve(m_kept);
}

bool FineSearch::push(std::span<const float> power)
{
    // A spectrum of the wrong size is not stored but still counted, which keeps the blocks in step
    // with the frames.
    const std::optional<std::size_t> slot = m_frameCounts.slot(m_frames);
    if (slot && power.size() == m_binCount) {
        for (std::size_t k = 0; k < m_binCount; ++k) {
            m_history[k * m_kept + *slot] = ThreeBinSum(power, k);
        }
    }
    ++m_frames;
    return m_frameCounts.blockEnds(m_frames);
}

FineSearch::Levels FineSearch::levels(std::size_t bin)
{
    // One copy, then each percentile selected within the part the last one
    // left on its side.
    const auto values = std::span(m_history).subspan(bin * m_kept, m_kept);
    m_scratch.assign(values.begin(), values.end());
    const auto at = [&](double fraction) {
        return m_scratch.begin() +
               static_cast<std::ptrdiff_t>(fraction * static_cast<double>(m_kept - 1));
    };
    const auto middle = at(0.5);
    std::nth_element(m_scratch.begin(), middle, m_scratch.end());
    const auto high = at(0.8);
    std::nth_element(middle, high, m_scratch.end());
    const auto low = at(0.3);
    std::nth_element(m_scratch.begin(), low, middle);
    return {*low, *middle, *high};
}

FineKeying FineSearch::keying(double lowHz, double highHz)
{
    if (m_binCount == 0) {
        return {};
    }
    const auto toBin = [&](double hz) {
        const double bin = std::round((hz - m_firstBinHz) / m_binHz);
        // Clamped before the cast, so a frequency outside the spectrum takes the nearest end bin
        // and the band scored holds at least one.
        return static_cast<std::size_t>(std::clamp(bin, 0.0, static_cast<double>(m_binCount - 1)));
    };
    const std::size_t from = toBin(lowHz);
    const std::size_t to = std::max(from, toBin(highHz));
    m_levels.resize(to - from + 1);
    m_neighbours.clear();
    for (std::size_t k = from; k <= to; ++k) {
        m_levels[k - from] = levels(k);
        m_neighbours.push_back(m_levels[k - from].median);
    }
    // The floor: the median of the bins' medians over the band scored, a
    // few hundred hertz, as the search takes it within floorSpanHz of each.
    const auto middle = m_neighbours.begin() + static_cast<std::ptrdiff_t>(m_neighbours.size() / 2);
    std::nth_element(m_neighbours.begin(), middle, m_neighbours.end());
    const float floor = *middle;
    m_scores.resize(to - from + 1);
    m_keyed.resize(to - from + 1);
    for (std::size_t k = from; k <= to; ++k) {
        const Levels &level = m_levels[k - from];
        m_keyed[k - from] = level.high - level.low;
        // The bin's own low level counts in the divisor, so a strong steady carrier scores little:
        // over a floor of 4, low 90 and high 100 give 10 / 90, or 0.11, while low 2 and high 10
        // give 8 / 4 = 2.
        m_scores[k - from] = m_keyed[k - from] / std::max({level.low, floor, PowerFloor});
    }
    return {m_firstBinHz + static_cast<double>(from) * m_binHz, m_binHz, m_scores, m_keyed,
            m_settings};
}

} // namespace orvanta::cw

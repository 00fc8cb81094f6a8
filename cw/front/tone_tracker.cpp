#include "cw/front/tone_tracker.h"

#include <algorithm>
#include <cmath>

namespace orvanta::cw {

ToneTracker::ToneTracker(double firstBinHz, double binHz, double blockSeconds,
                         ToneTrackerSettings settings)
    : m_settings(settings), m_firstBinHz(firstBinHz), m_binHz(binHz), m_blockSeconds(blockSeconds)
{
    m_backfillBlocks =
        static_cast<std::size_t>(std::lround(settings.backfillSeconds / blockSeconds));
    m_keyedHold = static_cast<float>(std::exp(-blockSeconds / settings.keyedMemorySeconds));
}

void ToneTracker::pin(double frequencyHz)
{
    m_pinned = true;
    m_active = true;
    m_bin = toBin(frequencyHz);
}

double ToneTracker::refinedPeak(std::span<const float> scores, std::size_t bin) const
{
    if (bin == 0 || bin + 1 >= scores.size()) {
        return static_cast<double>(bin);
    }
    return static_cast<double>(bin) + PeakOffset(scores[bin - 1], scores[bin], scores[bin + 1]);
}

ToneTracker::Band ToneTracker::band(std::size_t binCount) const
{
    const std::size_t last = binCount - 1;
    const auto low =
        std::min(last, static_cast<std::size_t>(std::max(0.0, std::ceil(toBin(m_settings.lowHz)))));
    const auto high =
        std::clamp(static_cast<std::size_t>(std::max(0.0, toBin(m_settings.highHz))), low, last);
    return {low, high};
}

void ToneTracker::push(std::span<const float> scores, std::span<const float> keyedPower,
                       const TrackerNeighbours &neighbours, const FineKeying &fine)
{
    if (scores.empty()) {
        return;
    }
    // Keyed power of another band than the scores' is none at all.
    if (keyedPower.size() != scores.size()) {
        keyedPower = {};
    }
    if (m_pinned) {
        m_pending.push_back({true, toHz(m_bin)});
        return;
    }
    ++m_blocks;
    m_keyedLevel *= m_keyedHold;
    const Band sought = band(scores.size());
    std::optional<std::size_t> best = bestUnclaimed(scores, keyedPower, sought, neighbours, fine);
    // Its last transmission is not yet over: only its own tone, back from a
    // fade, continues it; another tone is a spare channel's. (The best bin
    // of the band must come back there, as it would for any acquisition.)
    if (!m_active && holding() && best &&
        std::abs(static_cast<double>(*best) - m_bin) > m_settings.searchHz / m_binHz) {
        best.reset();
    }
    if (!m_active && !acquire(scores, best, neighbours.tracks, fine)) {
        m_pending.push_back({false, 0.0});
        return;
    }
    const double localScore = follow(scores, keyedPower, sought, neighbours.tracks, fine);
    if (keyedPower.size() == scores.size()) {
        m_keyedLevel = std::max(m_keyedLevel, static_cast<float>(keyedNear(keyedPower, m_bin)));
    }
    watchRival(scores, keyedPower, neighbours.spareChannel ? std::nullopt : best, localScore);
    m_pending.push_back(
        {true, toHz(m_bin), sharedWith(neighbours.tracks), besideOf(neighbours.tracks)});
    yieldToElder(neighbours.tracks);
    dropPumpedLine(keyedPower, neighbours);
    if (m_silentSeconds >= m_settings.loseSeconds) {
        letGo();
    }
}

double ToneTracker::crossingDrift(std::span<const NeighbourTrack> others) const
{
    const std::optional<double> own = settledDriftHzPerSecond();
    double most = 0.0;
    if (!own) {
        return most;
    }
    const double hz = toHz(m_bin);
    // Two tones both drifting no faster than parted ones dwell side by side:
    // the fine maps keep them apart, and drifts that noise moved a few hertz
    // a second apart would send both coasting away from their tones.
    const double dwelling = m_settings.partedDriftHzPerSecond;
    for (const NeighbourTrack &other : others) {
        if (other.following && other.driftHzPerSecond &&
            std::abs(other.claimedHz - hz) <= m_settings.crossingHz &&
            (std::abs(*own) > dwelling || std::abs(*other.driftHzPerSecond) > dwelling)) {
            most = std::max(most, std::abs(*other.driftHzPerSecond - *own));
        }
    }
    return most >= m_settings.crossingDriftHzPerSecond ? most : 0.0;
}

void ToneTracker::yieldToElder(std::span<const NeighbourTrack> others)
{
    const double hz = toHz(m_bin);
    const bool shadowed =
        !m_crossing && std::any_of(others.begin(), others.end(), [&](const NeighbourTrack &other) {
            return other.following && other.elder &&
                   std::abs(other.claimedHz - hz) <= m_settings.sameSignalHz;
        });
    m_sameSeconds = shadowed ? m_sameSeconds + m_blockSeconds : 0.0;
    if (m_sameSeconds >= m_settings.sameSignalSeconds) {
        m_sameSeconds = 0.0;
        letGo();
    }
}

bool ToneTracker::onLine(double hz, std::span<const double> linesHz) const
{
    return std::any_of(linesHz.begin(), linesHz.end(),
                       [&](double lineHz) { return std::abs(hz - lineHz) <= m_settings.lineHz; });
}

bool ToneTracker::pumpedAt(double bin, std::span<const float> keyedPower,
                           std::span<const double> linesHz) const
{
    if (keyedPower.empty()) {
        return onLine(toHz(bin), linesHz);
    }
    const auto keyedAt = [&](double at) {
        const double clamped = std::clamp(at, 0.0, static_cast<double>(keyedPower.size() - 1));
        const auto below = static_cast<std::size_t>(clamped);
        const std::size_t above = std::min(below + 1, keyedPower.size() - 1);
        const double share = clamped - static_cast<double>(below);
        return (1.0 - share) * keyedPower[below] + share * keyedPower[above];
    };
    const double hz = toHz(bin);
    return std::any_of(linesHz.begin(), linesHz.end(), [&](double lineHz) {
        return std::abs(hz - lineHz) <= m_settings.lineHz &&
               keyedAt(bin) < m_settings.oneSidedKeying * keyedAt(2.0 * toBin(lineHz) - bin);
    });
}

bool ToneTracker::keyerFollowed(const TrackerNeighbours &neighbours, bool elderOnly) const
{
    return std::any_of(neighbours.tracks.begin(), neighbours.tracks.end(),
                       [&](const NeighbourTrack &other) {
                           return other.following && !(elderOnly && other.younger) &&
                                  !onLine(other.claimedHz, neighbours.linesHz);
                       });
}

void ToneTracker::dropPumpedLine(std::span<const float> keyedPower,
                                 const TrackerNeighbours &neighbours)
{
    if (!m_active || !pumpedAt(m_bin, keyedPower, neighbours.linesHz) ||
        static_cast<double>(m_blocks - m_acquiredBlock) * m_blockSeconds >
            m_settings.pumpedTrackSeconds ||
        !keyerFollowed(neighbours, true)) {
        return;
    }
    letGo();
    const auto given = static_cast<std::size_t>(m_blocks - m_acquiredBlock + 1) + m_backfilled;
    for (std::size_t i = m_pending.size() - std::min(given, m_pending.size()); i < m_pending.size();
         ++i) {
        m_pending[i] = {};
    }
}

void ToneTracker::letGo()
{
    m_active = false;
    m_candidateBin = -1.0;
}

bool ToneTracker::holding() const
{
    return std::any_of(m_pending.begin(), m_pending.end(),
                       [](const TrackPoint &point) { return point.active; });
}

std::optional<std::size_t> ToneTracker::bestUnclaimed(std::span<const float> scores,
                                                      std::span<const float> keyedPower,
                                                      Band sought,
                                                      const TrackerNeighbours &neighbours,
                                                      const FineKeying &fine) const
{
    const std::span<const NeighbourTrack> others = neighbours.tracks;
    const double claimedBins = m_settings.claimedHz / m_binHz;
    const bool pumping = keyerFollowed(neighbours, false);
    const bool keyed = keyedPower.size() == scores.size();
    // A tone keys power of its own: another channel's strong tone leaks
    // keying far beyond its main lobe, though a millionth of its power.
    const double othersKeyed = keyed ? othersKeying(keyedPower, others) : 0.0;
    std::optional<std::size_t> best;
    for (std::size_t k = sought.low; k <= sought.high; ++k) {
        if (best && scores[k] <= scores[*best]) {
            continue;
        }
        const auto claimed = [&](const NeighbourTrack &other) {
            return std::abs(static_cast<double>(k) - toBin(other.claimedHz)) <= claimedBins;
        };
        if ((std::any_of(others.begin(), others.end(), claimed) && !partedTone(k, others, fine)) ||
            (pumping && pumpedAt(static_cast<double>(k), keyedPower, neighbours.linesHz)) ||
            (keyed && keyedPower[k] < m_settings.rivalKeyedShare * othersKeyed)) {
            continue;
        }
        best = k;
    }
    return best;
}

std::optional<double> ToneTracker::partedTone(std::size_t bin,
                                              std::span<const NeighbourTrack> others,
                                              const FineKeying &fine) const
{
    const double hz = toHz(static_cast<double>(bin));
    const std::optional<FineKeying::Peak> peak =
        fine.peakWithin(hz - m_binHz, hz + m_binHz, m_settings.acquireScore);
    if (!peak) {
        return std::nullopt;
    }
    for (const NeighbourTrack &other : others) {
        const double apart = std::abs(other.claimedHz - peak->hz);
        if (apart < m_settings.partedHz) {
            return std::nullopt;
        }
        const bool slow = other.driftHzPerSecond &&
                          std::abs(*other.driftHzPerSecond) < m_settings.partedDriftHzPerSecond;
        if (apart <= m_settings.claimedHz &&
            (!slow || !fine.partedFrom(*peak, other.claimedHz) ||
             peak->keyed < m_settings.rivalKeyedShare * fine.keyedAt(other.claimedHz, m_binHz))) {
            return std::nullopt;
        }
    }
    return peak->hz;
}

double ToneTracker::besideOf(std::span<const NeighbourTrack> others) const
{
    const double hz = toHz(m_bin);
    double nearest = 0.0;
    for (const NeighbourTrack &other : others) {
        const double offset = other.claimedHz - hz;
        if (other.following && std::abs(offset) <= m_settings.besideHz &&
            (nearest == 0.0 || std::abs(offset) < std::abs(nearest))) {
            nearest = offset;
        }
    }
    return nearest;
}

bool ToneTracker::sharedWith(std::span<const NeighbourTrack> others) const
{
    return std::any_of(others.begin(), others.end(), [&](const NeighbourTrack &other) {
        return other.following && std::abs(other.claimedHz - toHz(m_bin)) <= m_settings.sharedHz;
    });
}

bool ToneTracker::claimedByOther(double bin, std::span<const NeighbourTrack> others) const
{
    return std::any_of(others.begin(), others.end(), [&](const NeighbourTrack &other) {
        return std::abs(other.claimedHz - toHz(bin)) <= m_settings.claimedHz;
    });
}

bool ToneTracker::acquire(std::span<const float> scores, std::optional<std::size_t> best,
                          std::span<const NeighbourTrack> others, const FineKeying &fine)
{
    if (!best || scores[*best] < m_settings.acquireScore) {
        m_candidateBin = -1.0;
        return false;
    }
    const double searchBins = m_settings.searchHz / m_binHz;
    if (m_candidateBin >= 0.0 &&
        std::abs(static_cast<double>(*best) - m_candidateBin) <= searchBins) {
        m_active = true;
        m_acquiredBlock = m_blocks;
        const std::optional<double> parted = claimedByOther(static_cast<double>(*best), others)
                                                 ? partedTone(*best, others, fine)
                                                 : std::nullopt;
        m_bin = parted ? toBin(*parted) : refinedPeak(scores, *best);
        m_rate = 0.0;
        m_rates.clear();
        m_silentSeconds = 0.0;
        m_rivalSeconds = 0.0;
        const std::size_t reach = std::min(m_backfillBlocks, m_pending.size());
        m_backfilled = reach;
        for (std::size_t i = m_pending.size() - reach; i < m_pending.size(); ++i) {
            m_pending[i] = {true, toHz(m_bin)};
        }
    }
    m_candidateBin = static_cast<double>(*best);
    return m_active;
}

double ToneTracker::follow(std::span<const float> scores, std::span<const float> keyedPower,
                           Band sought, std::span<const NeighbourTrack> others,
                           const FineKeying &fine)
{
    const double maxRate = m_settings.maxDriftHzPerSecond * m_blockSeconds / m_binHz;
    const double searchBins = m_settings.searchHz / m_binHz;
    const bool wasCrossing = m_crossing;
    const double apartHzPerSecond = crossingDrift(others);
    if (apartHzPerSecond > 0.0 && m_coastSeconds == 0.0) {
        // Long enough to part at the rate they part now, with a margin.
        m_coastLimitSeconds =
            m_settings.crossingMargin * 2.0 * m_settings.crossingHz / apartHzPerSecond;
    }
    m_coastSeconds = apartHzPerSecond > 0.0 ? m_coastSeconds + m_blockSeconds : 0.0;
    m_crossing = apartHzPerSecond > 0.0 && m_coastSeconds <= m_coastLimitSeconds;
    if (m_crossing && !wasCrossing) {
        const double maxBend =
            m_settings.maxBendHzPerSecondSquared * m_blockSeconds * m_blockSeconds / m_binHz;
        m_bend = m_rates.empty()
                     ? 0.0
                     : std::clamp((m_rate - m_rates.front()) / static_cast<double>(m_rates.size()),
                                  -maxBend, maxBend);
    }
    if (m_crossing) {
        m_rate = std::clamp(m_rate + m_bend, -maxRate, maxRate);
    }
    m_bin += m_rate;
    keepWithin(sought);
    // A bin nearer another channel's track than this one is that channel's,
    // so that a track is not drawn onto a strong neighbour's skirt. Tracks
    // on one signal keep their span: the younger lets it go.
    double low = std::max(0.0, std::floor(m_bin - searchBins));
    double high = std::min(static_cast<double>(scores.size() - 1), std::ceil(m_bin + searchBins));
    for (const NeighbourTrack &other : others) {
        const double bin = toBin(other.claimedHz);
        if (!other.following || std::abs(bin - m_bin) * m_binHz <= m_settings.sameSignalHz) {
            continue;
        }
        const double middle = 0.5 * (bin + m_bin);
        if (bin > m_bin) {
            high = std::min(high, std::floor(middle));
        } else {
            low = std::max(low, std::ceil(middle));
        }
    }
    const auto from = static_cast<std::size_t>(low);
    const auto to = std::max(from, static_cast<std::size_t>(high));
    std::size_t localBest = std::clamp(static_cast<std::size_t>(std::lround(m_bin)), from, to);
    for (std::size_t k = from; k <= to; ++k) {
        if (scores[k] > scores[localBest]) {
            localBest = k;
        }
    }
    const double localScore = scores[localBest];
    // The tone is placed by the peak of its keyed power: a strong tone's
    // score is flat over several bins and its peak wanders among them. Bins
    // that score as steady take no part: beside a strong carrier the noise
    // alone moves the power a lot, though the score stays low.
    const std::span<const float> placing = keyedPower.size() == scores.size() ? keyedPower : scores;
    std::size_t local = localBest;
    for (std::size_t k = from; k <= to; ++k) {
        if (scores[k] > m_settings.steadyScore && placing[k] > placing[local]) {
            local = k;
        }
    }
    // Near another track the search's maps run the two tones into one: the
    // fine maps place this one, on its side of the midpoint.
    const bool slow =
        std::abs(m_rate * m_binHz / m_blockSeconds) <= m_settings.partedDriftHzPerSecond;
    const bool nearOther =
        slow && std::any_of(others.begin(), others.end(), [&](const NeighbourTrack &other) {
            const double apart = std::abs(other.claimedHz - toHz(m_bin));
            return apart > m_settings.sameSignalHz && apart <= m_settings.claimedHz;
        });
    if (!m_crossing && !fine.empty() && nearOther) {
        return followParted(fine, others, sought);
    }
    // Keying far under another channel's about a track is that channel's
    // leakage (a very strong tone's splatter), not a tone: it moves nothing
    // and counts as silence, so a track left on it (a carrier's, before the
    // carrier was taken out) lets go instead of walking down the strong
    // tone's skirt onto it. On the skirt, the keying peaks at the end of
    // the span nearer that channel and rises on beyond it; there the share
    // for acquiring a tone holds, elsewhere only the far smaller one.
    const auto channelBeyond = [&](bool above) {
        return std::any_of(others.begin(), others.end(), [&](const NeighbourTrack &other) {
            return other.following && (toBin(other.claimedHz) > m_bin) == above;
        });
    };
    const bool onSkirt = (local == to && to + 1 < scores.size() && channelBeyond(true)) ||
                         (local == from && from > 0 && channelBeyond(false));
    bool leakage = false;
    if (keyedPower.size() == scores.size()) {
        const double own = keyedNear(keyedPower, m_bin);
        const double strongest = othersKeying(keyedPower, others);
        leakage = own < m_settings.leakageShare * strongest ||
                  (onSkirt && own < m_settings.rivalKeyedShare * strongest);
    }
    // For a slow track, keying that peaks at the span's end and rises on
    // beyond it is another tone's skirt, whether or not a channel follows
    // that tone: the track's own tone is the fine peak within half the span
    // of where it should be, and with none there it is silent; either way
    // the track does not walk down the skirt onto the other. Keying that
    // peaks further off than half the span is no move of a slow tone
    // either: while it fades, a station 45-60 Hz away lifts the bins
    // between them above it, and a track that took that peak drifted fast
    // enough to leave the slow rules and ran onto the station, reading its
    // marks into the frame. There the fine peak near the track places it
    // when there is one; a very strong tone's keyed power is flat over
    // several bins and may peak that far off with none.
    const double hz = toHz(m_bin);
    const double reach = 0.5 * m_settings.searchHz;
    const bool finelyPlaced = slow && !fine.empty();
    const bool atEnd = local == from || local == to;
    const bool away = std::abs(toHz(static_cast<double>(local)) - hz) > reach;
    const bool skirt = finelyPlaced && atEnd;
    std::optional<FineKeying::Peak> ownPeak;
    if (finelyPlaced && (atEnd || away)) {
        ownPeak = fine.peakWithin(hz - reach, hz + reach, m_settings.keepScore);
    }
    if (localScore < m_settings.keepScore || leakage || (skirt && !ownPeak)) {
        m_silentSeconds += m_blockSeconds;
    } else if (!m_crossing) {
        moveToward(ownPeak ? toBin(ownPeak->hz) : refinedPeak(placing, local), sought,
                   ownPeak ? m_settings.partedDriftHzPerSecond : m_settings.maxDriftHzPerSecond);
    } else {
        // A shared peak would pull the track onto the other signal: it coasts.
        m_silentSeconds = 0.0;
    }
    return localScore;
}

double ToneTracker::followParted(const FineKeying &fine, std::span<const NeighbourTrack> others,
                                 Band sought)
{
    // Only this side of the midpoint to each near track: there the fine map
    // shows this tone's own peak, and the other's skirt only rising beyond.
    // And only as far as a tone drifting no faster than a parted one moves
    // in a block, give or take a fine bin: while this tone pauses, the
    // other's skirt draws the fine peak towards the other a bin or two at a
    // time, and a track that followed it crept onto the other tone.
    const double hz = toHz(m_bin);
    const double reach = m_settings.partedDriftHzPerSecond * m_blockSeconds + fine.binHz;
    double lowHz = hz - reach;
    double highHz = hz + reach;
    for (const NeighbourTrack &other : others) {
        if (std::abs(other.claimedHz - hz) <= m_settings.sameSignalHz) {
            continue;
        }
        const double middle = 0.5 * (other.claimedHz + hz);
        if (other.claimedHz > hz) {
            highHz = std::min(highHz, middle);
        } else {
            lowHz = std::max(lowHz, middle);
        }
    }
    const std::optional<FineKeying::Peak> peak =
        fine.peakWithin(lowHz, highHz, m_settings.steadyScore);
    // A bump of the noise on the other's skirt is no peak of its own: the
    // keying does not dip between it and the other tone.
    const bool own =
        peak && std::all_of(others.begin(), others.end(), [&](const NeighbourTrack &other) {
            const double apart = std::abs(other.claimedHz - hz);
            return apart <= m_settings.sameSignalHz || apart > m_settings.claimedHz ||
                   fine.partedFrom(*peak, other.claimedHz);
        });
    const double score = own ? double{peak->score} : 0.0;
    if (score < m_settings.keepScore) {
        m_silentSeconds += m_blockSeconds;
    } else {
        moveToward(toBin(peak->hz), sought, m_settings.partedDriftHzPerSecond);
    }
    return score;
}

void ToneTracker::moveToward(double bin, Band sought, double mostHzPerSecond)
{
    const double maxRate = mostHzPerSecond * m_blockSeconds / m_binHz;
    const double residual = bin - m_bin;
    m_bin += m_settings.alpha * residual;
    m_rate = std::clamp(m_rate + m_settings.beta * residual, -maxRate, maxRate);
    m_rates.push_back(m_rate);
    if (static_cast<double>(m_rates.size()) * m_blockSeconds > m_settings.bendSeconds) {
        m_rates.pop_front();
    }
    m_silentSeconds = 0.0;
    keepWithin(sought);
}

void ToneTracker::keepWithin(Band sought)
{
    const double within =
        std::clamp(m_bin, static_cast<double>(sought.low), static_cast<double>(sought.high));
    if (within != m_bin) {
        m_bin = within;
        m_rate = 0.0;
    }
}

double ToneTracker::othersKeying(std::span<const float> keyedPower,
                                 std::span<const NeighbourTrack> others) const
{
    double most = 0.0;
    for (const NeighbourTrack &other : others) {
        most = std::max(
            {most, double{other.keyedPower}, keyedNear(keyedPower, toBin(other.claimedHz))});
    }
    return most;
}

double ToneTracker::keyedNear(std::span<const float> keyedPower, double bin) const
{
    const double searchBins = m_settings.searchHz / m_binHz;
    const auto from = static_cast<std::size_t>(std::max(0.0, std::floor(bin - searchBins)));
    const auto to =
        std::min(keyedPower.size(),
                 static_cast<std::size_t>(std::max(0.0, std::ceil(bin + searchBins))) + 1);
    double most = 0.0;
    for (std::size_t k = from; k < to; ++k) {
        most = std::max(most, double{keyedPower[k]});
    }
    return most;
}

void ToneTracker::watchRival(std::span<const float> scores, std::span<const float> keyedPower,
                             std::optional<std::size_t> best, double localScore)
{
    const double searchBins = m_settings.searchHz / m_binHz;
    // A rival keys power of its own: a very strong tone's leakage and its
    // beat with a carrier score as keyed far from it, though they key a
    // millionth of its power.
    const bool rival =
        best && scores[*best] >= m_settings.acquireScore && scores[*best] > 2.0 * localScore &&
        (keyedPower.size() != scores.size() ||
         keyedPower[*best] >= m_settings.rivalKeyedShare * keyedNear(keyedPower, m_bin)) &&
        std::abs(static_cast<double>(*best) - m_bin) > searchBins;
    if (rival && m_rivalBin >= 0.0 &&
        std::abs(static_cast<double>(*best) - m_rivalBin) <= searchBins) {
        m_rivalSeconds += m_blockSeconds;
    } else {
        m_rivalSeconds = 0.0;
    }
    m_rivalBin = rival ? static_cast<double>(*best) : -1.0;
    if (m_rivalSeconds >= m_settings.rivalSeconds) {
        m_bin = refinedPeak(scores, *best);
        m_rate = 0.0;
        m_rivalSeconds = 0.0;
        m_silentSeconds = 0.0;
    }
}

std::size_t ToneTracker::joinLate(std::size_t blocksBefore)
{
    m_blocks = static_cast<std::int64_t>(blocksBefore);
    const std::size_t silent = std::min(m_backfillBlocks, blocksBefore);
    m_pending.insert(m_pending.end(), silent, TrackPoint{});
    return silent;
}

std::optional<double> ToneTracker::trackingHz() const
{
    return m_active ? std::optional<double>(toHz(m_bin)) : std::nullopt;
}

std::optional<double> ToneTracker::settledDriftHzPerSecond() const
{
    const bool settled =
        m_active && static_cast<double>(m_blocks - m_acquiredBlock) * m_blockSeconds >=
                        m_settings.settledDriftSeconds;
    return settled ? std::optional<double>(m_rate * m_binHz / m_blockSeconds) : std::nullopt;
}

std::optional<double> ToneTracker::claimedHz() const
{
    return m_active || holding() ? std::optional<double>(toHz(m_bin)) : std::nullopt;
}

bool ToneTracker::idle() const
{
    return !m_active && !holding();
}

std::optional<TrackPoint> ToneTracker::pop()
{
    // A point waits a block longer than an acquisition reaches back: a track
    // acquired in the block its pumping tone was, and so let go in the next
    // (dropPumpedLine), takes back every point it gave.
    if (m_pending.empty() || (!m_finished && m_pending.size() <= m_backfillBlocks + 1)) {
        return std::nullopt;
    }
    TrackPoint point = m_pending.front();
    m_pending.pop_front();
    return point;
}

} // namespace orvanta::cw

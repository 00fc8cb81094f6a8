#pragma once

// How long a segment of the sequence decoder (soft_sequence.h), a mark or a
// gap, may be: the log-probability of each length in steps, log-normal
// around its nominal length and normalised over the lengths it may take.

#include "cw/reading/path_score.h"

#include <cstddef>
#include <vector>

namespace orvanta::cw {

class DurationTable
{
  public:
    static constexpr double ShortestShare = 0.5; // of its nominal length, the shortest read
    static constexpr double LongestShare = 1.8;  // and the longest (word gaps: longer is still one)

    // nominal: [steps]; sigma: [ln ratio] the spread of the length around it.
    DurationTable(double nominal, double sigma);

    [[nodiscard]] std::size_t shortest() const { return m_shortest; }
    [[nodiscard]] std::size_t longest() const { return m_shortest + m_logProbability.size() - 1; }
    [[nodiscard]] PathScore longestScore() const { return m_logProbability.back(); }

    struct Best
    {
        PathScore score = Impossible;
        std::size_t length = 0; // 0: no path leads here
    };

    // The best segment ending at step k: before(length) scores the path up
    // to its start (Impossible where none leads), this table its length.
    template <typename Before> [[nodiscard]] Best bestEnding(std::size_t k, Before before) const
    {
        Best best;
        for (std::size_t i = 0; i < m_logProbability.size() && m_shortest + i <= k; ++i) {
            const PathScore score = before(m_shortest + i) + m_logProbability[i];
            if (score > best.score) {
                best = {score, m_shortest + i};
            }
        }
        return best;
    }

  private:
    std::size_t m_shortest = 1;              // [steps]
    std::vector<PathScore> m_logProbability; // [length - m_shortest]
};

} // namespace orvanta::cw

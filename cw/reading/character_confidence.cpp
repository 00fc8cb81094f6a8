#include "cw/reading/character_confidence.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvanta::cw {

namespace {

// Of a dot, the ramp left out at each edge of an element: the envelope's
// window (30 ms) blurs its edges by about half a dot at 20-24 WPM.
constexpr double EdgeDots = 0.25;

class EvidenceSums
{
  public:
    explicit EvidenceSums(std::span<const float> evidence) : m_sum(evidence.size() + 1, 0.0)
    {
        for (std::size_t i = 0; i < evidence.size(); ++i) {
            m_sum[i + 1] = m_sum[i] + double{evidence[i]};
        }
    }

    // The evidence of hops [from, to), clipped to the transmission.
    [[nodiscard]] double between(std::size_t from, std::size_t to) const
    {
        const std::size_t last = m_sum.size() - 1;
        to = std::min(to, last);
        from = std::min(from, to);
        return m_sum[to] - m_sum[from];
    }

    // The least evidence (times sign) of any stretch of `span` hops in
    // [from, to), the whole when shorter: where a misread element lies is
    // not known (a gap splitting a dash need not sit in its middle, a dot
    // lost between characters lies next to either).
    [[nodiscard]] double weakest(std::size_t from, std::size_t to, std::size_t span,
                                 double sign) const
    {
        if (to <= from + span) {
            return sign * between(from, to);
        }
        double least = std::numeric_limits<double>::infinity();
        for (std::size_t at = from; at + span <= to; ++at) {
            least = std::min(least, sign * between(at, at + span));
        }
        return least;
    }

  private:
    std::vector<double> m_sum;
};

} // namespace

std::vector<float> CharacterMargins(const SoftReading &reading, std::span<const float> evidence,
                                    double dotHops)
{
    const EvidenceSums sums(evidence);
    const auto edge = static_cast<std::size_t>(std::lround(EdgeDots * dotHops));
    const auto dot = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(dotHops)));
    // The inner stretch of [from, to), its edges left out where it is long enough.
    const auto inner = [edge](std::size_t from, std::size_t to) {
        return to > from + 2 * edge + 1 ? std::pair{from + edge, to - edge} : std::pair{from, to};
    };
    // The inner stretch of the gap between character c and the next.
    const auto gapAfter = [&](std::size_t c) {
        const SoftReading::Character &character = reading.characters[c];
        const SoftReading::Character &next = reading.characters[c + 1];
        return inner(reading.marks[character.firstMark + character.markCount - 1].endHop,
                     reading.marks[next.firstMark].beginHop);
    };
    std::vector<float> margins;
    margins.reserve(reading.characters.size());
    for (std::size_t c = 0; c < reading.characters.size(); ++c) {
        const SoftReading::Character &character = reading.characters[c];
        double margin = std::numeric_limits<double>::infinity();
        for (std::size_t m = character.firstMark; m < character.firstMark + character.markCount;
             ++m) {
            const SoftReading::Mark &mark = reading.marks[m];
            margin = std::min(margin, sums.weakest(mark.beginHop, mark.endHop, dot, 1.0));
            if (m > character.firstMark) {
                const auto [gapFrom, gapTo] = inner(reading.marks[m - 1].endHop, mark.beginHop);
                margin = std::min(margin, -sums.between(gapFrom, gapTo));
            }
        }
        // A dot lost on either side belongs to this character or its neighbour.
        if (c > 0) {
            const auto [from, to] = gapAfter(c - 1);
            margin = std::min(margin, sums.weakest(from, to, dot, -1.0));
        }
        if (c + 1 < reading.characters.size()) {
            const auto [from, to] = gapAfter(c);
            margin = std::min(margin, sums.weakest(from, to, dot, -1.0));
        }
        margins.push_back(static_cast<float>(margin));
    }
    return margins;
}

} // namespace orvanta::cw

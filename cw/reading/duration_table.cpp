/*
 * Tabulates the log-probability of every length from the shortest to the longest, scaled so that
 * the probabilities sum to one.
 */
#include "cw/reading/duration_table.h"

#include <algorithm>
#include <cmath>

namespace orvanta::cw {

DurationTable::DurationTable(double nominal, double sigma)
{
    nominal = std::max(nominal, 1.0);
    // Rounded down here and up for the longest: a nominal 4 gives lengths 2 to 8, a nominal 1
    // gives 1 and 2.
    m_shortest = std::max<std::size_t>(1, static_cast<std::size_t>(ShortestShare * nominal));
    const auto longest =
        std::max(m_shortest, static_cast<std::size_t>(std::ceil(LongestShare * nominal)));
    double total = 0.0;
    std::vector<double> p;
    for (std::size_t length = m_shortest; length <= longest; ++length) {
        const double deviation = std::log(static_cast<double>(length) / nominal) / sigma;
        p.push_back(std::exp(-0.5 * deviation * deviation));
        total += p.back();
    }
    for (const double value : p) {
        m_logProbability.push_back(static_cast<PathScore>(std::log(value / total)));
    }
}

} // namespace orvanta::cw

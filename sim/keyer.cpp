/*
 * Turns a text into key-down spans on a running clock, then reads the key's smoothed level at a
 * moment of them. Each text gets one speed, and each element and gap its own random stretch. Time
 * only moves forward, so marks come out sorted, as the level lookup's advancing index needs.
 */
#include "sim/keyer.h"

#include "cw/morse/morse_table.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvanta::sim {

Keyer::Keyer(const KeyingStyle &style, std::mt19937_64 &random) : m_style(style), m_random(random)
{}

double Keyer::key(const std::string &text, double time, std::vector<Mark> &marks)
{
    std::uniform_real_distribution<double> wpm(m_style.wpmLow, m_style.wpmHigh);
    // The standard word is 50 dots, so a dot lasts 60 / 50 / WPM seconds: 50 ms at 24 WPM.
    const double dot = 1.2 / wpm(m_random);
    bool firstInWord = true;
    for (const char c : text) {
        if (c == ' ') {
            time += units(4.0 * m_style.gapStretch, dot); // with the 3 after the last character: 7
            continue;
        }
        const std::string_view pattern = cw::MorsePattern(c);
        // A space does not set this again, so the next character's 3 units add to the space's 4.
        if (!firstInWord) {
            time += units(3.0 * m_style.gapStretch, dot);
        }
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            if (i > 0) {
                time += units(1.0, dot);
            }
            const double length = units(pattern[i] == '.' ? 1.0 : m_style.dashUnits, dot);
            marks.push_back({time, time + length});
            time += length;
        }
        firstInWord = false;
    }
    return time;
}

double Keyer::units(double count, double dot)
{
    std::normal_distribution<double> jitter(0.0, m_style.jitter);
    // The floor stops a large negative draw from making a length tiny or running time backwards.
    return count * dot * std::max(0.5, 1.0 + jitter(m_random));
}

double KeyLevel(const std::vector<Mark> &marks, std::size_t &next, double t)
{
    while (next < marks.size() && marks[next].end + KeyEdgeSeconds < t) {
        ++next;
    }
    if (next >= marks.size() || t < marks[next].start) {
        return 0.0;
    }
    // The fall starts at end, so half level comes 2 ms after both start and end and the mark keeps
    // its length.
    const double in = std::min(t - marks[next].start, marks[next].end + KeyEdgeSeconds - t);
    return in >= KeyEdgeSeconds ? 1.0
                                : 0.5 - 0.5 * std::cos(std::numbers::pi * in / KeyEdgeSeconds);
}

} // namespace orvanta::sim

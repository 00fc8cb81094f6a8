#pragma once

// Text keyed exactly, as the reading's per-hop values: for tests of the
// sequence decoder that need no audio.

#include "cw/morse/morse_table.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace orvanta::cw::test {

inline constexpr double Hop = 0.005;
inline constexpr std::size_t DotHops = 10;   // 50 ms: 24 WPM
inline constexpr std::size_t LeadHops = 200; // of silence before and after

// `on` per hop during marks and `off` in gaps, with LeadHops of silence
// before and after; a blank makes the gap a word gap.
inline std::vector<float> Keyed(std::string_view text, float on = 1.0F, float off = -1.0F)
{
    std::vector<float> values(LeadHops, off);
    const auto key = [&](std::size_t dots, float value) {
        values.insert(values.end(), dots * DotHops, value);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            key(4, off);
            continue;
        }
        if (i > 0) {
            key(3, off); // after a blank's 4: a word gap of 7
        }
        const std::string_view pattern = MorsePattern(text[i]);
        for (std::size_t e = 0; e < pattern.size(); ++e) {
            if (e > 0) {
                key(1, off);
            }
            key(pattern[e] == '.' ? 1 : 3, on);
        }
    }
    values.insert(values.end(), LeadHops, off);
    return values;
}

// The hop where character `at` of text (no blanks) starts in Keyed(text).
inline std::size_t KeyedStartHop(std::string_view text, std::size_t at)
{
    std::size_t hop = LeadHops;
    for (std::size_t i = 0; i < at; ++i) {
        const std::string_view pattern = MorsePattern(text[i]);
        for (const char element : pattern) {
            hop += (element == '.' ? 2 : 4) * DotHops; // with the gap after it
        }
        hop += 2 * DotHops; // the gap between characters: 3 dots with the one above
    }
    return hop;
}

} // namespace orvanta::cw::test

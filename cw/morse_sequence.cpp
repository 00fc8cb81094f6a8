#include "cw/morse_sequence.h"

#include "cw/morse_table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace orvanta::cw {

namespace {

constexpr double MarkSigma = 0.3; // [ln ratio] keyer jitter and decision noise on a mark
constexpr double GapSigma = 0.35; // [ln ratio] gaps suffer more from fading
constexpr double CostCap = 12.0;  // a single run cannot outweigh a dozen good ones
constexpr double Infinite = std::numeric_limits<double>::infinity();
// A mark may also be read as noise between characters: cheap when it is much
// shorter than a dot, dear when it is as long as one.
constexpr double NoiseMarkCost = 2.0;
constexpr double WholeLineBonus = 4.0;
constexpr double NoiseMarkCostPerDot = 10.0;
constexpr double NoiseMarkFreeDots = 0.4;

double LogCost(double seconds, double expected, double sigma)
{
    const double deviation = std::log(std::max(seconds, 1e-4) / expected) / sigma;
    return std::min(0.5 * deviation * deviation, CostCap);
}

struct Step
{
    double cost = Infinite;
    std::size_t fromMark = 0;
    std::size_t fromPosition = 0;
    char character = 0; // 0: the mark was noise
    bool blankAfter = false;
};

} // namespace

std::string DecodeSequence(std::span<const KeyingRun> runs, const MorseTiming &timing,
                           std::span<const std::string_view> positionAlphabets)
{
    // Marks and the gaps after them, corrected for the decision bias.
    std::vector<double> marks;
    std::vector<double> gaps;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].mark) {
            marks.push_back(runs[i].seconds - timing.markBiasSeconds);
            gaps.push_back(i + 1 < runs.size() ? runs[i + 1].seconds + timing.markBiasSeconds
                                               : Infinite);
        }
    }
    const std::size_t markCount = marks.size();
    if (markCount == 0) {
        return {};
    }
    const double dot = timing.dotSeconds;
    std::vector<double> dotCost(markCount);
    std::vector<double> dashCost(markCount);
    std::vector<double> elementGapCost(markCount);
    std::vector<double> boundaryCost(markCount);
    std::vector<bool> wordGap(markCount);
    for (std::size_t i = 0; i < markCount; ++i) {
        dotCost[i] = LogCost(marks[i], dot, MarkSigma);
        dashCost[i] = LogCost(marks[i], 3.0 * dot, MarkSigma);
        elementGapCost[i] = LogCost(gaps[i], dot, GapSigma);
        const double characterGap = LogCost(gaps[i], 3.0 * dot, GapSigma);
        // Anything longer than a word gap is a word gap.
        const double word = gaps[i] >= 7.0 * dot ? 0.0 : LogCost(gaps[i], 7.0 * dot, GapSigma);
        wordGap[i] = word < characterGap;
        boundaryCost[i] = std::min(word, characterGap);
    }

    // State: marks consumed and characters written (capped at the end of the
    // position alphabets, where everything is allowed).
    const std::size_t positions = positionAlphabets.size() + 1;
    const auto index = [positions](std::size_t mark, std::size_t position) {
        return mark * positions + position;
    };
    std::vector<Step> best((markCount + 1) * positions);
    best[index(0, 0)].cost = 0.0;
    const std::span<const MorseSymbol> alphabet = MorseAlphabet();
    for (std::size_t mark = 0; mark < markCount; ++mark) {
        for (std::size_t position = 0; position < positions; ++position) {
            const double start = best[index(mark, position)].cost;
            if (start == Infinite) {
                continue;
            }
            const double noise =
                start + NoiseMarkCost +
                NoiseMarkCostPerDot * std::max(0.0, marks[mark] / dot - NoiseMarkFreeDots);
            Step &skip = best[index(mark + 1, position)];
            if (noise < skip.cost) {
                skip = {noise, mark, position, 0, false};
            }
            const bool constrained = position < positionAlphabets.size();
            const std::size_t nextPosition = constrained ? position + 1 : position;
            for (const MorseSymbol &symbol : alphabet) {
                const std::size_t length = symbol.pattern.size();
                if (mark + length > markCount ||
                    (constrained && positionAlphabets[position].find(symbol.character) ==
                                        std::string_view::npos)) {
                    continue;
                }
                double cost = start;
                for (std::size_t k = 0; k < length; ++k) {
                    cost += symbol.pattern[k] == '.' ? dotCost[mark + k] : dashCost[mark + k];
                    if (k + 1 < length) {
                        cost += elementGapCost[mark + k];
                    }
                }
                const std::size_t last = mark + length - 1;
                if (last + 1 < markCount) {
                    cost += boundaryCost[last];
                }
                Step &target = best[index(mark + length, nextPosition)];
                if (cost < target.cost) {
                    target = {cost, mark, position, symbol.character,
                              last + 1 < markCount && wordGap[last]};
                }
            }
        }
    }

    // A constrained line that fills its positions exactly (a whole frame) is
    // likelier than one a character short or long.
    const auto finalCost = [&](std::size_t p) {
        return best[index(markCount, p)].cost -
               (!positionAlphabets.empty() && p == positionAlphabets.size() ? WholeLineBonus : 0.0);
    };
    std::size_t position = 0;
    for (std::size_t p = 1; p < positions; ++p) {
        if (finalCost(p) < finalCost(position)) {
            position = p;
        }
    }
    std::string text;
    std::size_t mark = markCount;
    while (mark > 0) {
        const Step &step = best[index(mark, position)];
        if (step.cost == Infinite) {
            return {};
        }
        if (step.blankAfter) {
            text.push_back(' ');
        }
        if (step.character != 0) {
            text.push_back(step.character);
        }
        mark = step.fromMark;
        position = step.fromPosition;
    }
    std::reverse(text.begin(), text.end());
    return text;
}

} // namespace orvanta::cw

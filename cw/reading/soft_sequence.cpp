#include "cw/reading/soft_sequence.h"

#include "cw/morse/morse_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orvanta::cw {

namespace {

// [ln ratio] spread of a mark's length around its multiple of the dot: an
// electronic keyer's jitter (a few per cent) and what the envelope's blur
// leaves once the timing's bias is taken out. Tight: wider spreads let a
// faded gap or dot go unread far more often (the benchmark's passes at -3
// and -6 dB: 0.25 gave twice the character errors of 0.1). Hand-sent Morse
// with looser timing reads worse for it; beacons are keyed by machine.
constexpr double MarkSigma = 0.10;
constexpr double GapSigma = 0.12;       // gaps suffer more from fading
constexpr double ShortestShare = 0.5;   // of its nominal length, the shortest element read
constexpr double LongestShare = 1.8;    // and the longest (word gaps: longer is still one)
constexpr double StepsPerDot = 8.0;     // the decoder's time resolution: enough for the jitter
constexpr double WordGapShare = 0.2;    // of the gaps between characters
constexpr float OpeningSlotCost = 3.0F; // for each slot skipped at the opening
constexpr float Impossible = -std::numeric_limits<float>::infinity();

constexpr std::array<CharacterSlot, 1> FreeGrammar{{{"", 0, {}, 1.0}}};

// A table of log-probabilities of a segment's length in steps: log-normal
// around its nominal length, normalised over the lengths it may take.
struct Durations
{
    std::size_t shortest = 1;
    std::vector<float> logProbability; // [length - shortest]

    Durations(double nominal, double sigma)
    {
        nominal = std::max(nominal, 1.0);
        shortest = std::max<std::size_t>(1, static_cast<std::size_t>(ShortestShare * nominal));
        const auto longest =
            std::max(shortest, static_cast<std::size_t>(std::ceil(LongestShare * nominal)));
        double total = 0.0;
        std::vector<double> p;
        for (std::size_t length = shortest; length <= longest; ++length) {
            const double deviation = std::log(static_cast<double>(length) / nominal) / sigma;
            p.push_back(std::exp(-0.5 * deviation * deviation));
            total += p.back();
        }
        for (const double value : p) {
            logProbability.push_back(static_cast<float>(std::log(value / total)));
        }
    }
    [[nodiscard]] std::size_t longest() const { return shortest + logProbability.size() - 1; }

    struct Best
    {
        float score = Impossible;
        std::size_t length = 0; // 0: no path leads here
    };

    // The best segment ending at step k: before(length) scores the path up
    // to its start (Impossible where none leads), this table its length.
    template <typename Before> [[nodiscard]] Best bestEnding(std::size_t k, Before before) const
    {
        Best best;
        for (std::size_t i = 0; i < logProbability.size() && shortest + i <= k; ++i) {
            const float score = before(shortest + i) + logProbability[i];
            if (score > best.score) {
                best = {score, shortest + i};
            }
        }
        return best;
    }
};

// The code tree of every slot: a node per pattern prefix of an allowed
// character; the root of a slot stands for the start of a character.
struct CodeTree
{
    struct Node
    {
        std::array<int, 2> child{-1, -1}; // after a dot, a dash
        int parent = -1;                  // -1: a root
        int element = 0;                  // 0: reached by a dot, 1: by a dash
        char character = 0;               // the character this pattern reads, if allowed
        std::size_t slot = 0;
        bool hasChildren = false;
        float prior = 0.0F; // ln of the character's probability in its slot
    };
    std::vector<Node> nodes;
    std::vector<int> roots; // per slot

    explicit CodeTree(std::span<const CharacterSlot> slots)
    {
        for (std::size_t s = 0; s < slots.size(); ++s) {
            roots.push_back(static_cast<int>(nodes.size()));
            nodes.push_back({{-1, -1}, -1, 0, 0, s, false, 0.0F});
            const CharacterSlot &slot = slots[s];
            const auto weight = [&slot](char c) {
                return slot.rarer.find(c) == std::string_view::npos ? 1.0 : slot.rarerWeight;
            };
            double total = 0.0;
            std::vector<int> leaves;
            for (const MorseSymbol &symbol : MorseAlphabet()) {
                if (!slot.alphabet.empty() &&
                    slot.alphabet.find(symbol.character) == std::string_view::npos) {
                    continue;
                }
                total += weight(symbol.character);
                int at = roots[s];
                for (const char element : symbol.pattern) {
                    const int e = element == '.' ? 0 : 1;
                    auto &node = nodes[static_cast<std::size_t>(at)];
                    node.hasChildren = true;
                    if (node.child[static_cast<std::size_t>(e)] < 0) {
                        node.child[static_cast<std::size_t>(e)] = static_cast<int>(nodes.size());
                        nodes.push_back({{-1, -1}, at, e, 0, s, false, 0.0F});
                    }
                    at = nodes[static_cast<std::size_t>(at)].child[static_cast<std::size_t>(e)];
                }
                nodes[static_cast<std::size_t>(at)].character = symbol.character;
                leaves.push_back(at);
            }
            for (const int leaf : leaves) {
                Node &node = nodes[static_cast<std::size_t>(leaf)];
                node.prior = static_cast<float>(std::log(weight(node.character) / total));
            }
        }
    }
};

// How a character boundary was reached.
enum class Entry : std::uint8_t
{
    None,
    Start,        // silence from the start of the transmission
    CharacterGap, // after the character closed at `from`
    WordGap,      // the same, with a blank
};

struct GapBack
{
    std::uint32_t from = 0;
    Entry entry = Entry::None;
};

} // namespace

TextGrammar FreeText()
{
    return {FreeGrammar, 1, true};
}

SoftReading DecodeSoft(std::span<const float> evidence, double hopSeconds,
                       const MorseTiming &timing, const TextGrammar &grammar)
{
    const std::span<const CharacterSlot> slots = grammar.slots;
    SoftReading reading;
    if (evidence.empty() || slots.empty()) {
        return reading;
    }
    // Steps of one or more hops, so a dot spans about StepsPerDot of them.
    const double dotHops = timing.dotSeconds / hopSeconds;
    const auto hopsPerStep =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(dotHops / StepsPerDot)));
    const double stepSeconds = hopSeconds * static_cast<double>(hopsPerStep);
    const std::size_t steps = (evidence.size() + hopsPerStep - 1) / hopsPerStep;
    std::vector<double> sum(steps + 1, 0.0); // running sum of the evidence up to each step
    for (std::size_t k = 0; k < steps; ++k) {
        double step = 0.0;
        for (std::size_t h = k * hopsPerStep; h < std::min(evidence.size(), (k + 1) * hopsPerStep);
             ++h) {
            step += evidence[h];
        }
        sum[k + 1] = sum[k] + step;
    }

    const double unit = timing.dotSeconds / stepSeconds;
    const double bias = timing.markBiasSeconds / stepSeconds;
    const std::array<Durations, 2> markDurations{Durations(unit + bias, MarkSigma),
                                                 Durations(3.0 * unit + bias, MarkSigma)};
    const Durations elementGap(unit - bias, GapSigma);
    const Durations characterGap(3.0 * unit - bias, GapSigma);
    const Durations wordGap(7.0 * unit - bias, GapSigma);
    const auto characterGapPrior =
        grammar.blanks ? static_cast<float>(std::log(1.0 - WordGapShare)) : 0.0F;
    const auto wordGapPrior = grammar.blanks ? static_cast<float>(std::log(WordGapShare)) : 0.0F;
    const Entry wordEntry = grammar.blanks ? Entry::WordGap : Entry::CharacterGap;
    // Longer silences are word gaps too, at the price of the longest one.
    const float wordTail = wordGap.logProbability.back() + wordGapPrior;

    const CodeTree tree(slots);
    const std::size_t nodeCount = tree.nodes.size();
    const std::size_t slotCount = slots.size();
    std::size_t ring = 1;
    while (ring <= std::max({markDurations[1].longest(), characterGap.longest(), wordGap.longest(),
                             elementGap.longest()}) +
                       1) {
        ring *= 2;
    }
    const std::size_t mask = ring - 1;
    // Scores over the last `ring` steps: a mark just ended at node n (mark),
    // an element gap ended after node n (gap), a character boundary reached
    // in slot t (boundary), a character closed at the step into slot t (closed).
    std::vector<float> mark(ring * nodeCount, Impossible);
    std::vector<float> gap(ring * nodeCount, Impossible);
    std::vector<float> boundary(ring * slotCount, Impossible);
    std::vector<float> closed(ring * slotCount, Impossible);
    // Back pointers for every step.
    std::vector<std::uint8_t> markLength((steps + 1) * nodeCount, 0);
    std::vector<std::uint8_t> gapLength((steps + 1) * nodeCount, 0);
    std::vector<std::uint16_t> closedNode((steps + 1) * slotCount, 0);
    std::vector<GapBack> boundaryBack((steps + 1) * slotCount);
    // The best character closed long enough ago for any longer silence.
    std::vector<float> tail(slotCount, Impossible);
    std::vector<std::uint32_t> tailFrom(slotCount, 0);

    boundary[0] = 0.0F;
    boundaryBack[0] = {0, Entry::Start};
    float bestEnd = Impossible;
    std::size_t endStep = 0;
    std::size_t endSlot = 0;

    for (std::size_t k = 1; k <= steps; ++k) {
        const std::size_t row = k & mask;
        std::fill_n(mark.begin() + static_cast<std::ptrdiff_t>(row * nodeCount), nodeCount,
                    Impossible);
        std::fill_n(gap.begin() + static_cast<std::ptrdiff_t>(row * nodeCount), nodeCount,
                    Impossible);
        std::fill_n(boundary.begin() + static_cast<std::ptrdiff_t>(row * slotCount), slotCount,
                    Impossible);
        std::fill_n(closed.begin() + static_cast<std::ptrdiff_t>(row * slotCount), slotCount,
                    Impossible);
        // Marks ending now.
        for (std::size_t n = 0; n < nodeCount; ++n) {
            const CodeTree::Node &node = tree.nodes[n];
            if (node.parent < 0) {
                continue;
            }
            const Durations &lengths = markDurations[static_cast<std::size_t>(node.element)];
            const auto parent = static_cast<std::size_t>(node.parent);
            const bool fromRoot = tree.nodes[parent].parent < 0;
            const auto [best, bestLength] = lengths.bestEnding(k, [&](std::size_t length) {
                const std::size_t j = k - length;
                const float start = fromRoot ? boundary[(j & mask) * slotCount + node.slot]
                                             : gap[(j & mask) * nodeCount + parent];
                return static_cast<float>(start + (sum[k] - sum[j]));
            });
            mark[row * nodeCount + n] = best;
            markLength[k * nodeCount + n] = static_cast<std::uint8_t>(bestLength);
            if (best != Impossible && node.character != 0) {
                const std::size_t into = slots[node.slot].next;
                const float score = best + node.prior - grammar.characterCost;
                float &target = closed[row * slotCount + into];
                if (score > target) {
                    target = score;
                    closedNode[k * slotCount + into] = static_cast<std::uint16_t>(n);
                }
            }
        }
        // Element gaps ending now.
        for (std::size_t n = 0; n < nodeCount; ++n) {
            if (tree.nodes[n].parent < 0 || !tree.nodes[n].hasChildren) {
                continue;
            }
            const auto [best, bestLength] = elementGap.bestEnding(
                k, [&](std::size_t length) { return mark[((k - length) & mask) * nodeCount + n]; });
            gap[row * nodeCount + n] = best;
            gapLength[k * nodeCount + n] = static_cast<std::uint8_t>(bestLength);
        }
        // Character boundaries reached now.
        for (std::size_t t = 0; t < slotCount; ++t) {
            float best = Impossible;
            GapBack back;
            const auto consider = [&](const Durations &lengths, float prior, Entry entry) {
                const Durations::Best gapBest = lengths.bestEnding(k, [&](std::size_t length) {
                    return closed[((k - length) & mask) * slotCount + t];
                });
                if (gapBest.score + prior > best) {
                    best = gapBest.score + prior;
                    back = {static_cast<std::uint32_t>(k - gapBest.length), entry};
                }
            };
            consider(characterGap, characterGapPrior, Entry::CharacterGap);
            consider(wordGap, wordGapPrior, wordEntry);
            const std::size_t longest = wordGap.longest();
            if (k > longest) {
                const std::size_t j = k - longest - 1;
                const float old = closed[(j & mask) * slotCount + t];
                if (old > tail[t]) {
                    tail[t] = old;
                    tailFrom[t] = static_cast<std::uint32_t>(j);
                }
                if (tail[t] != Impossible && tail[t] + wordTail > best) {
                    best = tail[t] + wordTail;
                    back = {tailFrom[t], wordEntry};
                }
            }
            const float opening = -OpeningSlotCost * static_cast<float>(t);
            if (t < grammar.openingSlots && best < opening) {
                // Silence before the first character costs nothing (and a
                // reading that scores below it is noise, read as silence).
                best = opening;
                back = {0, Entry::Start};
            }
            boundary[row * slotCount + t] = best;
            boundaryBack[k * slotCount + t] = back;
        }
        // The transmission may end after any character, silence after it free.
        for (std::size_t t = 0; t < slotCount; ++t) {
            if (closed[row * slotCount + t] > bestEnd) {
                bestEnd = closed[row * slotCount + t];
                endStep = k;
                endSlot = t;
            }
        }
    }
    if (bestEnd == Impossible || bestEnd <= 0.0F) {
        return reading;
    }

    // Back from the best end: characters and marks in reverse.
    std::vector<SoftReading::Mark> marks;
    std::vector<SoftReading::Character> characters;
    std::size_t k = endStep;
    std::size_t slot = endSlot;
    while (true) {
        auto n = static_cast<std::size_t>(closedNode[k * slotCount + slot]);
        SoftReading::Character character{tree.nodes[n].character, 0, 0, false};
        // Walk the character's marks back to its root.
        while (true) {
            const std::size_t length = markLength[k * nodeCount + n];
            marks.push_back({(k - length) * hopsPerStep, k * hopsPerStep});
            ++character.markCount;
            k -= length;
            const auto parent = static_cast<std::size_t>(tree.nodes[n].parent);
            if (tree.nodes[parent].parent < 0) {
                break;
            }
            k -= gapLength[k * nodeCount + parent];
            n = parent;
        }
        slot = tree.nodes[n].slot;
        characters.push_back(character); // its first mark is set once in time order
        const GapBack back = boundaryBack[k * slotCount + slot];
        if (back.entry == Entry::Start || back.entry == Entry::None) {
            break;
        }
        characters.back().blankBefore = back.entry == Entry::WordGap;
        k = back.from;
    }
    // Into time order: marks reversed, characters reversed, mark indices mapped.
    std::reverse(marks.begin(), marks.end());
    std::reverse(characters.begin(), characters.end());
    std::size_t next = 0;
    for (SoftReading::Character &character : characters) {
        character.firstMark = next;
        next += character.markCount;
    }
    if (!marks.empty()) {
        marks.back().endHop = std::min(marks.back().endHop, evidence.size());
    }
    reading.marks = std::move(marks);
    reading.characters = std::move(characters);
    reading.openingSlot = slot;
    return reading;
}

std::vector<KeyingRun> ReadingRuns(const SoftReading &reading, std::size_t first, std::size_t last,
                                   double hopSeconds)
{
    std::vector<KeyingRun> runs;
    if (first >= last || last > reading.characters.size()) {
        return runs;
    }
    const std::size_t begin = reading.characters[first].firstMark;
    const SoftReading::Character &end = reading.characters[last - 1];
    runs.push_back({false, 0.0});
    for (std::size_t m = begin; m < end.firstMark + end.markCount; ++m) {
        if (m > begin) {
            const double space =
                static_cast<double>(reading.marks[m].beginHop - reading.marks[m - 1].endHop);
            runs.push_back({false, space * hopSeconds});
        }
        const double length =
            static_cast<double>(reading.marks[m].endHop - reading.marks[m].beginHop);
        runs.push_back({true, length * hopSeconds});
    }
    runs.push_back({false, 0.0});
    return runs;
}

std::string ReadingText(const SoftReading &reading, std::size_t first, std::size_t last)
{
    std::string text;
    for (std::size_t c = first; c < std::min(last, reading.characters.size()); ++c) {
        if (c > first && reading.characters[c].blankBefore) {
            text.push_back(' ');
        }
        text.push_back(reading.characters[c].character);
    }
    return text;
}

} // namespace orvanta::cw

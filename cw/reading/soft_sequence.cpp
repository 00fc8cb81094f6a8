#include "cw/reading/soft_sequence.h"

#include "cw/reading/code_tree.h"
#include "cw/reading/duration_table.h"
#include "cw/reading/path_score.h"
#include "cw/reading/soft_lattice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orvanta::cw {

namespace {

constexpr double StepsPerDot = 8.0; // the decoder's time resolution: enough for the jitter
constexpr double MaxBiasDots = 1.0; // more would leave the element gaps no length

// The lengths of marks and element gaps are one-byte back pointers: the
// longest, a dash lengthened by the bias, must fit one at this time
// resolution (a dot spans at most StepsPerDot steps).
static_assert((3.0 + MaxBiasDots) * StepsPerDot * DurationTable::LongestShare + 1.0 <=
                  std::numeric_limits<SoftLattice::StepCount>::max(),
              "a dash's length in steps must fit its back pointer");

constexpr std::array<CharacterSlot, 1> FreeGrammar{{{.alphabet = "", .next = 0}}};

using Entry = SoftLattice::Entry;

// The evidence summed over steps of one or more hops, so that a dot spans
// about StepsPerDot of them.
class StepEvidence
{
  public:
    StepEvidence(std::span<const float> evidence, double hopSeconds, double dotSeconds)
        : m_hops(evidence.size())
    {
        const double dotHops = dotSeconds / hopSeconds;
        m_hopsPerStep =
            std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(dotHops / StepsPerDot)));
        m_stepSeconds = hopSeconds * static_cast<double>(m_hopsPerStep);
        const std::size_t steps = (evidence.size() + m_hopsPerStep - 1) / m_hopsPerStep;
        m_sum.assign(steps + 1, 0.0);
        for (std::size_t k = 0; k < steps; ++k) {
            double step = 0.0;
            const std::size_t end = std::min(evidence.size(), (k + 1) * m_hopsPerStep);
            for (std::size_t h = k * m_hopsPerStep; h < end; ++h) {
                step += evidence[h];
            }
            m_sum[k + 1] = m_sum[k] + step;
        }
    }

    [[nodiscard]] std::size_t count() const { return m_sum.size() - 1; }
    [[nodiscard]] std::size_t hops() const { return m_hops; }
    [[nodiscard]] std::size_t hopsPerStep() const { return m_hopsPerStep; }
    [[nodiscard]] double stepSeconds() const { return m_stepSeconds; }
    // The evidence of steps [from, to).
    [[nodiscard]] double between(std::size_t from, std::size_t to) const
    {
        return m_sum[to] - m_sum[from];
    }

  private:
    std::size_t m_hops = 0;
    std::size_t m_hopsPerStep = 1;
    double m_stepSeconds = 0.0; // [s]
    std::vector<double> m_sum;  // of the evidence before each step
};

// The share of word gaps among the gaps between characters the reading
// assumes: the settings' where blanks are read, the grammar's otherwise.
double WordGapShare(const TextGrammar &grammar, const SoftSequenceSettings &settings)
{
    return grammar.blanks ? settings.wordGapShare : grammar.wordGapShare;
}

// The lengths of the elements and gaps of a transmission with this timing,
// in steps, and what the grammar makes of its gaps between characters.
struct ElementDurations
{
    ElementDurations(const MorseTiming &timing, double stepSeconds, const TextGrammar &grammar,
                     const SoftSequenceSettings &settings)
        : ElementDurations(timing.dotSeconds / stepSeconds,
                           std::clamp(timing.markBiasSeconds, -MaxBiasDots * timing.dotSeconds,
                                      MaxBiasDots * timing.dotSeconds) /
                               stepSeconds,
                           grammar.blanks, WordGapShare(grammar, settings), settings)
    {}

    // shareOfWords: of the gaps between characters; 0: either as likely.
    ElementDurations(double unit, double bias, bool blanks, double shareOfWords,
                     const SoftSequenceSettings &settings)
        : marks{DurationTable(unit + bias, settings.markSigma),
                DurationTable(3.0 * unit + bias, settings.markSigma)},
          elementGap(unit - bias, settings.gapSigma),
          characterGap(3.0 * unit - bias, settings.gapSigma),
          wordGap(7.0 * unit - bias, settings.gapSigma),
          characterGapPrior(shareOfWords > 0.0
                                ? static_cast<PathScore>(std::log(1.0 - shareOfWords))
                                : PathScore{}),
          wordGapPrior(shareOfWords > 0.0 ? static_cast<PathScore>(std::log(shareOfWords))
                                          : PathScore{}),
          wordEntry(blanks ? Entry::WordGap : Entry::CharacterGap),
          wordTail(wordGap.longestScore() + wordGapPrior),
          openingSlotPrior(static_cast<PathScore>(-settings.openingSlotCost))
    {}

    [[nodiscard]] std::size_t longest() const
    {
        return std::max(
            {marks[1].longest(), characterGap.longest(), wordGap.longest(), elementGap.longest()});
    }

    std::array<DurationTable, 2> marks; // a dot, a dash
    DurationTable elementGap;
    DurationTable characterGap;
    DurationTable wordGap;
    PathScore characterGapPrior = 0.0; // ln of the share of gaps between characters
    PathScore wordGapPrior = 0.0;      // and of word gaps; both 0 without blanks
    Entry wordEntry = Entry::WordGap;  // how a word gap enters a boundary
    // Longer silences are word gaps too, at the price of the longest one.
    PathScore wordTail = Impossible;
    PathScore openingSlotPrior = 0.0; // for each slot skipped at the opening
};

// Where the best reading ends: after a character closed at `step`, its
// successor due in `slot`; the silence after it is free.
struct ReadingEnd
{
    PathScore score = Impossible;
    std::size_t step = 0;
    std::size_t slot = 0;
};

// The forward pass over the lattice, one step at a time: marks ending at the
// step, element gaps ending at it, character boundaries reached, and the
// best end so far.
class ForwardPass
{
  public:
    ForwardPass(const StepEvidence &steps, const ElementDurations &durations, const CodeTree &tree,
                const TextGrammar &grammar, SoftLattice &lattice)
        : m_steps(steps), m_durations(durations), m_tree(tree), m_grammar(grammar),
          m_lattice(lattice), m_tail(grammar.characterSlots.size(), Impossible),
          m_tailFrom(grammar.characterSlots.size(), 0)
    {
        m_lattice.boundary(0, 0) = 0.0;
        m_lattice.boundaryBack(0, 0) = {0, Entry::Start};
    }

    void advance(std::size_t k)
    {
        m_lattice.clearStep(k);
        marksEnding(k);
        gapsEnding(k);
        for (std::size_t t = 0; t < m_grammar.characterSlots.size(); ++t) {
            boundaryReached(k, t);
        }
        for (std::size_t t = 0; t < m_grammar.characterSlots.size(); ++t) {
            if (m_grammar.closingSlot && t != *m_grammar.closingSlot) {
                continue;
            }
            if (m_lattice.closed(k, t) > m_end.score) {
                m_end = {m_lattice.closed(k, t), k, t};
            }
        }
    }

    [[nodiscard]] const ReadingEnd &end() const { return m_end; }

  private:
    void marksEnding(std::size_t k);
    void gapsEnding(std::size_t k);
    void boundaryReached(std::size_t k, std::size_t t);
    [[nodiscard]] SoftLattice::GapBack bestGap(std::size_t k, std::size_t t, PathScore &best);

    const StepEvidence &m_steps;
    const ElementDurations &m_durations;
    const CodeTree &m_tree;
    const TextGrammar &m_grammar;
    SoftLattice &m_lattice;
    // Per slot, the best character closed long enough ago for any longer silence.
    std::vector<PathScore> m_tail;
    std::vector<std::uint32_t> m_tailFrom; // [step]
    ReadingEnd m_end;
};

void ForwardPass::marksEnding(std::size_t k)
{
    for (std::size_t n = 0; n < m_tree.nodes.size(); ++n) {
        const CodeTree::Node &node = m_tree.nodes[n];
        if (m_tree.isRoot(n)) {
            continue;
        }
        const DurationTable &lengths = m_durations.marks[static_cast<std::size_t>(node.element)];
        const auto parent = static_cast<std::size_t>(node.parent);
        const bool fromRoot = m_tree.opensCharacter(n);
        const auto [best, bestLength] = lengths.bestEnding(k, [&](std::size_t length) {
            const std::size_t j = k - length;
            const PathScore start =
                fromRoot ? m_lattice.boundary(j, node.slot) : m_lattice.gap(j, parent);
            return start + m_steps.between(j, k);
        });
        m_lattice.mark(k, n) = best;
        m_lattice.markLength(k, n) = static_cast<SoftLattice::StepCount>(bestLength);
        if (best == Impossible || node.character == 0) {
            continue;
        }
        const std::size_t into = m_grammar.characterSlots[node.slot].next;
        const PathScore score = best + node.prior - m_grammar.characterCost;
        PathScore &target = m_lattice.closed(k, into);
        if (score > target) {
            target = score;
            m_lattice.closedNode(k, into) = static_cast<SoftLattice::NodeIndex>(n);
        }
    }
}

void ForwardPass::gapsEnding(std::size_t k)
{
    for (std::size_t n = 0; n < m_tree.nodes.size(); ++n) {
        if (m_tree.isRoot(n) || !m_tree.nodes[n].hasChildren) {
            continue;
        }
        const auto [best, bestLength] = m_durations.elementGap.bestEnding(
            k, [&](std::size_t length) { return m_lattice.mark(k - length, n); });
        m_lattice.gap(k, n) = best;
        m_lattice.gapLength(k, n) = static_cast<SoftLattice::StepCount>(bestLength);
    }
}

// The best gap between characters ending at step k in slot t, of the
// lengths the tables hold or longer; best: its score, Impossible if none.
SoftLattice::GapBack ForwardPass::bestGap(std::size_t k, std::size_t t, PathScore &best)
{
    const ElementDurations &d = m_durations;
    SoftLattice::GapBack back;
    const auto consider = [&](const DurationTable &lengths, PathScore prior, Entry entry) {
        const DurationTable::Best gap = lengths.bestEnding(
            k, [&](std::size_t length) { return m_lattice.closed(k - length, t); });
        if (gap.score + prior > best) {
            best = gap.score + prior;
            back = {static_cast<std::uint32_t>(k - gap.length), entry};
        }
    };
    consider(d.characterGap, d.characterGapPrior, Entry::CharacterGap);
    consider(d.wordGap, d.wordGapPrior, d.wordEntry);
    const std::size_t longest = d.wordGap.longest();
    if (k > longest) {
        // The character closed just too long ago for the table joins the tail.
        const std::size_t j = k - longest - 1;
        const PathScore old = m_lattice.closed(j, t);
        if (old > m_tail[t]) {
            m_tail[t] = old;
            m_tailFrom[t] = static_cast<std::uint32_t>(j);
        }
        if (m_tail[t] != Impossible && m_tail[t] + d.wordTail > best) {
            best = m_tail[t] + d.wordTail;
            back = {m_tailFrom[t], d.wordEntry};
        }
    }
    return back;
}

void ForwardPass::boundaryReached(std::size_t k, std::size_t t)
{
    PathScore best = Impossible;
    SoftLattice::GapBack back = bestGap(k, t, best);
    const PathScore opening = m_durations.openingSlotPrior * static_cast<PathScore>(t);
    if (t < m_grammar.openingSlots && best < opening) {
        // Silence before the first character costs nothing (and a reading
        // that scores below it is noise, read as silence).
        best = opening;
        back = {0, Entry::Start};
    }
    m_lattice.boundary(k, t) = best;
    m_lattice.boundaryBack(k, t) = back;
}

// The reading from its end back through the lattice: characters and their
// marks found in reverse, then put in time order.
SoftReading TraceBack(const SoftLattice &lattice, const CodeTree &tree, const ReadingEnd &end,
                      const StepEvidence &steps)
{
    std::vector<SoftReading::Mark> marks;
    std::vector<SoftReading::Character> characters;
    const std::size_t hopsPerStep = steps.hopsPerStep();
    std::size_t k = end.step;
    std::size_t slot = end.slot;
    while (true) {
        auto n = static_cast<std::size_t>(lattice.closedNode(k, slot));
        SoftReading::Character character{tree.nodes[n].character, 0, 0, false};
        // Walk the character's marks back to its root.
        while (true) {
            const std::size_t length = lattice.markLength(k, n);
            marks.push_back({(k - length) * hopsPerStep, k * hopsPerStep});
            ++character.markCount;
            k -= length;
            if (tree.opensCharacter(n)) {
                break;
            }
            n = static_cast<std::size_t>(tree.nodes[n].parent);
            k -= lattice.gapLength(k, n);
        }
        slot = tree.nodes[n].slot;
        characters.push_back(character); // its first mark is set once in time order
        const SoftLattice::GapBack back = lattice.boundaryBack(k, slot);
        if (back.entry == Entry::Start || back.entry == Entry::None) {
            break;
        }
        characters.back().blankBefore = back.entry == Entry::WordGap;
        k = back.from;
    }
    std::reverse(marks.begin(), marks.end());
    std::reverse(characters.begin(), characters.end());
    std::size_t next = 0;
    for (SoftReading::Character &character : characters) {
        character.firstMark = next;
        next += character.markCount;
    }
    if (!marks.empty()) {
        marks.back().endHop = std::min(marks.back().endHop, steps.hops());
    }
    SoftReading reading;
    reading.marks = std::move(marks);
    reading.characters = std::move(characters);
    reading.openingSlot = slot;
    return reading;
}

// The forward pass run over a whole transmission, its lattice kept for the
// traceback.
class Decoding
{
  public:
    Decoding(std::span<const float> evidence, double hopSeconds, const MorseTiming &timing,
             const TextGrammar &grammar, const SoftSequenceSettings &settings)
        : m_steps(evidence, hopSeconds, timing.dotSeconds),
          m_durations(timing, m_steps.stepSeconds(), grammar, settings),
          m_tree(grammar.characterSlots),
          m_lattice(m_steps.count(), m_tree.nodes.size(), grammar.characterSlots.size(),
                    m_durations.longest()),
          m_pass(m_steps, m_durations, m_tree, grammar, m_lattice)
    {
        for (std::size_t k = 1; k <= m_steps.count(); ++k) {
            m_pass.advance(k);
        }
    }

    [[nodiscard]] const ReadingEnd &end() const { return m_pass.end(); }
    [[nodiscard]] SoftReading traceBack() const
    {
        return TraceBack(m_lattice, m_tree, m_pass.end(), m_steps);
    }

  private:
    StepEvidence m_steps;
    ElementDurations m_durations;
    CodeTree m_tree;
    SoftLattice m_lattice;
    ForwardPass m_pass;
};

} // namespace

TextGrammar FreeText()
{
    return {.characterSlots = FreeGrammar, .openingSlots = 1, .blanks = true};
}

SoftReading DecodeSoft(std::span<const float> evidence, double hopSeconds,
                       const MorseTiming &timing, const TextGrammar &grammar,
                       const SoftSequenceSettings &settings)
{
    if (evidence.empty() || grammar.characterSlots.empty()) {
        return {};
    }
    const Decoding decoding(evidence, hopSeconds, timing, grammar, settings);
    const ReadingEnd &end = decoding.end();
    if (end.score == Impossible || end.score <= 0.0) {
        return {};
    }
    return decoding.traceBack();
}

PathScore BestReadingScore(std::span<const float> evidence, double hopSeconds,
                           const MorseTiming &timing, const TextGrammar &grammar,
                           const SoftSequenceSettings &settings)
{
    if (evidence.empty() || grammar.characterSlots.empty()) {
        return Impossible;
    }
    return Decoding(evidence, hopSeconds, timing, grammar, settings).end().score;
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

#include "cw/reading/sequence_margin.h"

#include "cw/morse/morse_table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace orvanta::cw {

namespace {

// Of silence kept before a reading's first character and after its last
// when they open or close the window.
constexpr double EdgeDots = 3.0;

// The characters a slot allows, spelt out.
std::string Allowed(const CharacterSlot &slot)
{
    if (!slot.alphabet.empty()) {
        return std::string(slot.alphabet);
    }
    std::string all;
    for (const MorseSymbol &symbol : MorseAlphabet()) {
        all.push_back(symbol.character);
    }
    return all;
}

// A chain of slots read from the first to the last, each as the grammar's
// slot it stands for, ending after the last.
class Chain
{
  public:
    void add(const CharacterSlot &slot, std::string barred = {})
    {
        m_slots.push_back(slot);
        m_barred.push_back(std::move(barred));
    }

    [[nodiscard]] PathScore score(std::span<const float> evidence, double hopSeconds,
                                  const MorseTiming &timing, const TextGrammar &like,
                                  const SoftSequenceSettings &settings) const
    {
        if (m_slots.empty()) {
            return 0.0; // silence
        }
        std::vector<CharacterSlot> slots = m_slots;
        for (std::size_t s = 0; s < slots.size(); ++s) {
            slots[s].next = s + 1;
            slots[s].barred = m_barred[s];
        }
        // Where the last character leads: nothing is read there.
        CharacterSlot after = m_slots.back();
        const std::string none = Allowed(after);
        after.next = slots.size();
        after.barred = none;
        slots.push_back(after);
        // The reading's grammar but for its slots: what it assumes of gaps
        // and prices holds for the neighbourhood too.
        TextGrammar grammar = like;
        grammar.characterSlots = slots;
        grammar.openingSlots = 1;
        grammar.closingSlot = slots.size() - 1;
        return BestReadingScore(evidence, hopSeconds, timing, grammar, settings);
    }

  private:
    std::vector<CharacterSlot> m_slots;
    std::vector<std::string> m_barred; // kept apart: the slots view them
};

} // namespace

std::vector<RivalMargins> SequenceMargins(const SoftReading &reading,
                                          std::span<const float> evidence, double hopSeconds,
                                          const MorseTiming &timing, const TextGrammar &grammar,
                                          const SoftSequenceSettings &settings,
                                          std::span<const float> localMargins, float sureNats,
                                          std::span<const std::string_view> barred)
{
    const std::size_t count = reading.characters.size();
    std::vector<RivalMargins> margins;
    for (const float local : localMargins) {
        margins.push_back({local, local, local});
    }
    if (count == 0 || grammar.characterSlots.empty() || margins.size() != count) {
        return margins;
    }
    // The slot each character was read in.
    std::vector<std::size_t> slotOf(count);
    std::size_t slot = reading.openingSlot;
    for (std::size_t c = 0; c < count; ++c) {
        slotOf[c] = slot;
        slot = grammar.characterSlots[slot].next;
    }
    const auto barredAt = [&](std::size_t c) {
        return c < barred.size() ? std::string(barred[c]) : std::string();
    };
    const auto edge =
        static_cast<std::size_t>(std::lround(EdgeDots * timing.dotSeconds / hopSeconds));
    for (std::size_t i = 0; i < count; ++i) {
        if (localMargins[i] >= sureNats) {
            continue;
        }
        // The character with a neighbour on each side, from the middle of
        // the gap before them to the middle of the gap after.
        const std::size_t first = i - std::min(i, MarginNeighbours);
        const std::size_t last = std::min(count, i + MarginNeighbours + 1);
        const std::size_t from =
            first > 0 ? (reading.endHop(first - 1) + reading.beginHop(first)) / 2
                      : reading.beginHop(first) - std::min(reading.beginHop(first), edge);
        const std::size_t to = last < count
                                   ? (reading.endHop(last - 1) + reading.beginHop(last)) / 2
                                   : std::min(evidence.size(), reading.endHop(last - 1) + edge);
        const std::span<const float> window = evidence.subspan(from, to - from);
        const CharacterSlot &own = grammar.characterSlots[slotOf[i]];
        const char read = reading.characters[i].character;
        std::string others = Allowed(own);
        std::erase(others, read);

        Chain held;     // the character itself
        Chain replaced; // another in its place
        Chain dropped;  // none in its place
        Chain doubled;  // one more beside it
        for (std::size_t c = first; c < last; ++c) {
            const CharacterSlot &at = grammar.characterSlots[slotOf[c]];
            const std::string cannot = barredAt(c);
            if (c == i) {
                held.add(at, others);
                replaced.add(at, read + cannot);
                doubled.add(at, cannot);
                doubled.add(at, cannot);
            } else {
                held.add(at, cannot);
                replaced.add(at, cannot);
                dropped.add(at, cannot);
                doubled.add(at, cannot);
            }
        }
        const auto score = [&](const Chain &chain) {
            return chain.score(window, hopSeconds, timing, grammar, settings);
        };
        // A character its neighbourhood cannot hold (its durations beyond
        // every table) is as doubtful as a sure one is sure, and one with no
        // rival at all is sure; a kind of rival that cannot be read at all
        // is no rival.
        const PathScore heldScore = score(held);
        const auto against = [&](const Chain &rival) {
            return static_cast<float>(heldScore - score(rival));
        };
        if (heldScore == Impossible) {
            margins[i] = {-sureNats, -sureNats, -sureNats};
        } else {
            margins[i] = {against(replaced), against(dropped), against(doubled)};
            if (std::isinf(margins[i].least())) {
                margins[i] = {sureNats, sureNats, sureNats};
            }
        }
    }
    return margins;
}

std::vector<float> LeastMargins(std::span<const RivalMargins> margins)
{
    std::vector<float> least;
    least.reserve(margins.size());
    for (const RivalMargins &m : margins) {
        least.push_back(m.least());
    }
    return least;
}

std::vector<float> KnownLengthMargins(std::span<const RivalMargins> margins)
{
    // The chance of a character dropped, or one added, anywhere.
    double droppedChance = 0.0;
    double doubledChance = 0.0;
    for (const RivalMargins &m : margins) {
        droppedChance += std::exp(-double{m.dropped});
        doubledChance += std::exp(-double{m.doubled});
    }
    // As a margin, that change anywhere but at one character's own place;
    // never below nothing: where the rest holds a change likelier than not
    // (a reading held to its length by a price), the length makes the
    // character no surer, and no less sure, than it is on its own.
    const auto elsewhere = [](double total, float own) {
        const double rest = total - std::exp(-double{own});
        return rest > 0.0 ? std::max(0.0, -std::log(rest))
                          : std::numeric_limits<double>::infinity();
    };
    std::vector<float> known;
    known.reserve(margins.size());
    for (const RivalMargins &m : margins) {
        const double dropped = m.dropped + elsewhere(doubledChance, m.doubled);
        const double doubled = m.doubled + elsewhere(droppedChance, m.dropped);
        known.push_back(static_cast<float>(std::min({double{m.replaced}, dropped, doubled})));
    }
    return known;
}

std::vector<std::size_t> DoubtfulCharacters(std::span<const float> margins, double characterNats,
                                            double frameNats)
{
    std::vector<std::size_t> doubtful;
    double chance = 0.0;
    for (std::size_t i = 0; i < margins.size(); ++i) {
        if (margins[i] < characterNats) {
            doubtful.push_back(i);
        }
        chance += std::exp(-double{margins[i]});
    }
    if (doubtful.empty() && chance > std::exp(-frameNats)) {
        doubtful.push_back(static_cast<std::size_t>(
            std::min_element(margins.begin(), margins.end()) - margins.begin()));
    }
    return doubtful;
}

} // namespace orvanta::cw

#pragma once

// How sure a reading is of each character, weighed over the sequence: the
// best reading that holds the character, against the best that reads its
// stretch of evidence otherwise (another character in its place, the
// character dropped, or one more beside it), both with its neighbours free
// and judged by the sequence decoder's own scores, durations and grammar.
// A dit-gap-dit read as a dash, or a lost character paid back by an invented
// one, costs little over the evidence of its own hops but shows here as the
// small difference it is.

#include "cw/reading/morse_timing.h"
#include "cw/reading/soft_sequence.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace orvanta::cw {

// The neighbours on each side of a character that SequenceMargins reads
// afresh with it: margins of characters further apart than twice this weigh
// readings that share no character.
inline constexpr std::size_t MarginNeighbours = 1;

// [nats] one margin per character of reading, read with grammar over
// evidence (one log-likelihood ratio per hop). Characters whose local margin
// (CharacterMargins) reaches sureNats are not weighed again: their local
// margin is kept, which a reading that differs only there could not beat.
// barred: per character of reading, the characters its slot allows that
// cannot stand at its place all the same (none when empty); no reading
// weighed against it holds them there.
[[nodiscard]] std::vector<float>
SequenceMargins(const SoftReading &reading, std::span<const float> evidence, double hopSeconds,
                const MorseTiming &timing, const TextGrammar &grammar,
                const SoftSequenceSettings &settings, std::span<const float> localMargins,
                float sureNats, std::span<const std::string_view> barred = {});

// The characters of a reading too doubtful to pass, by their margins [nats]:
// each under characterNats; where there is none, but the characters together
// leave more chance of a misreading than one at frameNats would (a margin of
// m nats taken as odds of e^-m against one), the least sure of them. A frame
// whose characters are each just sure enough is not sure as a whole; one
// mark is enough to tell, and more would hide characters read well enough.
[[nodiscard]] std::vector<std::size_t> DoubtfulCharacters(std::span<const float> margins,
                                                          double characterNats, double frameNats);

} // namespace orvanta::cw

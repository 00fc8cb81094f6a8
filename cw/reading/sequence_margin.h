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

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace orvanta::cw {

// The neighbours on each side of a character that SequenceMargins reads
// afresh with it: margins of characters further apart than twice this weigh
// readings that share no character.
inline constexpr std::size_t MarginNeighbours = 1;

// How sure a reading is of one of its characters [nats], against each kind
// of rival reading of its neighbourhood.
struct RivalMargins
{
    float replaced = 0.0F; // another character in its place
    float dropped = 0.0F;  // none in its place
    float doubled = 0.0F;  // one more beside it

    [[nodiscard]] float least() const { return std::min({replaced, dropped, doubled}); }
};

// Margins per character of reading, read with grammar over evidence (one
// log-likelihood ratio per hop). Characters whose local margin
// (CharacterMargins) reaches sureNats are not weighed again: their local
// margin is kept against every rival, which a reading that differs only
// there could not beat. A kind of rival the grammar cannot hold is no rival
// (an infinite margin); a character with none at all is sureNats sure, one
// its neighbourhood cannot hold -sureNats.
// barred: per character of reading, the characters its slot allows that
// cannot stand at its place all the same (none when empty); no reading
// weighed against it holds them there.
[[nodiscard]] std::vector<RivalMargins>
SequenceMargins(const SoftReading &reading, std::span<const float> evidence, double hopSeconds,
                const MorseTiming &timing, const TextGrammar &grammar,
                const SoftSequenceSettings &settings, std::span<const float> localMargins,
                float sureNats, std::span<const std::string_view> barred = {});

// Each character's margin against its nearest rival of any kind: for text
// of any length.
[[nodiscard]] std::vector<float> LeastMargins(std::span<const RivalMargins> margins);

// Each character's margin where the text's length is known (a frame): a
// rival that drops the character or adds one beside it is no reading of
// that length unless it adds or drops one elsewhere, so it costs its own
// margin and that of every such change elsewhere, taken together as
// chances (e^-margin). Only a character read otherwise in its place keeps
// its margin as it stands, and none is less sure than LeastMargins() says.
// Without this, a right frame with a faint dot somewhere stood as unsure as
// if a character could be lost there.
[[nodiscard]] std::vector<float> KnownLengthMargins(std::span<const RivalMargins> margins);

// The characters of a reading too doubtful to pass, by their margins [nats]:
// each under characterNats; where there is none, but the characters together
// leave more chance of a misreading than one at frameNats would (a margin of
// m nats taken as odds of e^-m against one), the least sure of them. A frame
// whose characters are each just sure enough is not sure as a whole; one
// mark is enough to tell, and more would hide characters read well enough.
[[nodiscard]] std::vector<std::size_t> DoubtfulCharacters(std::span<const float> margins,
                                                          double characterNats, double frameNats);

} // namespace orvanta::cw

#pragma once

// How sure a soft reading is of each of its characters: the evidence that
// would have to be overturned for the character to read otherwise. The
// commonest misreadings change one element or gap: a short gap inside a
// dash missed (I read as T, 5 as B), a dot lost in a gap between
// characters, a faded element or one that noise made. So a character is as
// sure as the least of:
//   - each of its marks: the evidence of its weakest stretch of a dot (no
//     gap hides in it; for a dot, that it is there at all);
//   - each gap inside it: the evidence against a mark over it;
//   - the gaps before and after it: the evidence against a dot in their
//     strongest stretch of a dot (no dot of it or its neighbour, and no
//     character, lost there).
// The edges of elements are left out, where the envelope ramps.

#include "cw/reading/soft_sequence.h"

#include <span>
#include <vector>

namespace orvanta::cw {

// [nats] one margin per character of reading, over the evidence it was read
// from (one log-likelihood ratio per hop) with a dot of dotHops hops.
[[nodiscard]] std::vector<float> CharacterMargins(const SoftReading &reading,
                                                  std::span<const float> evidence, double dotHops);

} // namespace orvanta::cw

#pragma once

// Beacon frames for the synthetic channel: 122 characters as a satellite
// sends them ("BJ1S" and the head, hexadecimal fields with some digits as
// cut-number letters, "AR"), drawn from a seeded generator.

#include <cstdint>
#include <string>
#include <vector>

namespace orvanta::sim {

// count frames of the satellites BJ1SB to BJ1SG in turn, the same for a seed.
[[nodiscard]] std::vector<std::string> MakeBeaconFrames(std::size_t count, std::uint64_t seed);

} // namespace orvanta::sim

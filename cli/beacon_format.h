#pragma once

// The beacon frame, as the Morse chain's reading takes it: the frame's format
// from the decoder, with what decoding needs to know of how often its
// characters come. Every caller that reads beacons from audio passes this.

#include "cw/reading/frame_format.h"

namespace orvanta::cli {

[[nodiscard]] cw::FrameFormat BeaconFrameFormat();

} // namespace orvanta::cli

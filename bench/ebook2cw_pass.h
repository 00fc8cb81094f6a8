#pragma once

// Beacon frames keyed by an independent program, ebook2cw (MP3 at 11025 Hz),
// read back through libsndfile and, unless the SNR is infinite, with white
// noise added: SNR is the key-down tone power over the noise power in 2500 Hz.

#include "bench/cw_conditions.h"

namespace orvanta::bench {

Pass MakeEbook2cwPass(const PassRequest &request);

} // namespace orvanta::bench

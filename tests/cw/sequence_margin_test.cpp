#include "cli/beacon_format.h"
#include "cw/reading/character_confidence.h"
#include "cw/reading/frame_grammar.h"
#include "cw/reading/line_decoder.h"
#include "cw/reading/sequence_margin.h"
#include "tests/cw/keyed_evidence.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace orvanta::cw;
using orvanta::cli::BeaconFrameFormat;
using test::DotHops;
using test::Hop;

// The head of a frame and a few body characters; the "5" (.....) is
// misread as a "B" (-...) when the gap between its first two dots is lost.
constexpr std::string_view Sent = "BJ1SBXW2ATLMDEAAAA753C";
constexpr std::size_t Five = 19;

TEST(SequenceMargins, OnlyACharacterWhoseReadingHangsOnAFadedGapIsInDoubt)
{
    const double doubt = LineSettings{}.doubtNats;
    const struct
    {
        const char *name;
        float gap; // the evidence per hop of the gap inside the "5"
        bool inDoubt;
    } cases[] = {
        {"clean", -1.0F, false},
        {"the gap half as clear as the rest", -0.5F, false},
        {"the gap as likely keyed as not", 0.0F, true},
        {"the gap leaning to a mark", 0.05F, true},
    };
    const FrameGrammar beacon(BeaconFrameFormat());
    const TextGrammar grammar = beacon.grammar();
    const MorseTiming timing{static_cast<double>(DotHops) * Hop, 0.0};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> evidence = test::Keyed(Sent);
        const std::size_t gap = test::KeyedStartHop(Sent, Five) + DotHops;
        std::fill_n(evidence.begin() + static_cast<std::ptrdiff_t>(gap), DotHops, c.gap);
        const SoftReading reading = DecodeSoft(evidence, Hop, timing, grammar);
        ASSERT_EQ(reading.characters.size(), Sent.size());
        const std::vector<float> margins =
            SequenceMargins(reading, evidence, Hop, timing, grammar, {},
                            CharacterMargins(reading, evidence, static_cast<double>(DotHops)),
                            std::numeric_limits<float>::infinity());
        ASSERT_EQ(margins.size(), Sent.size());
        for (std::size_t i = 0; i < Sent.size(); ++i) {
            EXPECT_EQ(margins[i] < doubt, c.inDoubt && i == Five) << "character " << i;
        }
    }
}

} // namespace

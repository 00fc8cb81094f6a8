#include "cli/beacon_format.h"
#include "cw/reading/character_confidence.h"
#include "cw/reading/frame_grammar.h"
#include "cw/reading/line_decoder.h"
#include "cw/reading/sequence_margin.h"
#include "decoder/frame_format.h"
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
        const std::vector<float> margins = LeastMargins(
            SequenceMargins(reading, evidence, Hop, timing, grammar, {},
                            CharacterMargins(reading, evidence, static_cast<double>(DotHops)),
                            std::numeric_limits<float>::infinity()));
        ASSERT_EQ(margins.size(), Sent.size());
        for (std::size_t i = 0; i < Sent.size(); ++i) {
            EXPECT_EQ(margins[i] < doubt, c.inDoubt && i == Five) << "character " << i;
        }
    }
}

// A faded last dot leaves an "F" (..-.) in doubt against a "U" (..-), unless
// a "U" cannot stand there: then nothing else reads that evidence nearly as
// well.
TEST(SequenceMargins, ARivalThatCannotStandThereLeavesNoDoubt)
{
    constexpr std::string_view Text = "BJ1SBXW2ATLMDEAAAA7F3C";
    constexpr std::size_t F = 19;
    const double doubt = LineSettings{}.doubtNats;
    const FrameGrammar beacon(BeaconFrameFormat());
    const TextGrammar grammar = beacon.grammar();
    const MorseTiming timing{static_cast<double>(DotHops) * Hop, 0.0};
    std::vector<float> evidence = test::Keyed(Text);
    // The last dot leans a little to a gap: still read, though a U is close.
    const std::size_t lastDot = test::KeyedStartHop(Text, F) + 8 * DotHops;
    std::fill_n(evidence.begin() + static_cast<std::ptrdiff_t>(lastDot), DotHops, -0.3F);
    const SoftReading reading = DecodeSoft(evidence, Hop, timing, grammar);
    ASSERT_EQ(ReadingText(reading, 0, reading.characters.size()), Text);
    const std::string cutLetters = BeaconFrameFormat().rarer;
    for (const bool uBarred : {false, true}) {
        SCOPED_TRACE(uBarred);
        std::vector<std::string_view> barred(Text.size());
        if (uBarred) {
            barred[F] = cutLetters;
        }
        const std::vector<float> margins = LeastMargins(
            SequenceMargins(reading, evidence, Hop, timing, grammar, {},
                            CharacterMargins(reading, evidence, static_cast<double>(DotHops)),
                            std::numeric_limits<float>::infinity(), barred));
        EXPECT_EQ(margins[F] < doubt, !uBarred) << margins[F];
    }
}

// A faint E could be lost, but a frame that loses it is a character short
// unless it gains one elsewhere: it is sure while no gap holds a mark that
// could be one, and in doubt once a word gap does.
TEST(KnownLengthMargins, ACharacterLostOrAddedCostsAChangeElsewhereToo)
{
    constexpr std::string_view Text = "BJ1SBXW2ATLMDEAAAA7E3C";
    constexpr std::string_view Keyed = "BJ1SBXW2ATLMDEAA AA7E3C"; // a word gap after 15
    constexpr std::size_t E = 19;
    constexpr float Faint = 0.4F;  // per hop: the E's dot read, though a gap reads about as well
    constexpr float InGap = 0.25F; // per hop: a faint mark, not read
    const LineSettings lines;
    const FrameGrammar beacon(BeaconFrameFormat());
    const TextGrammar grammar = beacon.grammar();
    const MorseTiming timing{static_cast<double>(DotHops) * Hop, 0.0};
    for (const bool markInWordGap : {false, true}) {
        SCOPED_TRACE(markInWordGap);
        std::vector<float> evidence = test::Keyed(Keyed);
        // The blank's four dots come before character 16.
        const std::size_t eDot = test::KeyedStartHop(Text, E) + 4 * DotHops;
        std::fill_n(evidence.begin() + static_cast<std::ptrdiff_t>(eDot), DotHops, Faint);
        if (markInWordGap) {
            // The middle dot of the word gap's seven.
            const std::size_t middle = test::KeyedStartHop(Text, 16);
            std::fill_n(evidence.begin() + static_cast<std::ptrdiff_t>(middle), DotHops, InGap);
        }
        const SoftReading reading = DecodeSoft(evidence, Hop, timing, grammar);
        ASSERT_EQ(ReadingText(reading, 0, reading.characters.size()), Text);
        const std::vector<RivalMargins> rivals =
            SequenceMargins(reading, evidence, Hop, timing, grammar, {},
                            CharacterMargins(reading, evidence, static_cast<double>(DotHops)),
                            std::numeric_limits<float>::infinity());
        EXPECT_LT(LeastMargins(rivals)[E], lines.doubtNats);
        const std::vector<float> known = KnownLengthMargins(rivals);
        if (markInWordGap) {
            EXPECT_LT(known[E], lines.doubtNats);
        } else {
            EXPECT_GT(known[E], lines.frameDoubtNats);
        }
    }
}

// A dot lost in a word gap may be the last of the character before (C read
// as K) or the first of the one after (I read as E): wherever a faint mark
// lies in the gap, both neighbours are unsure by what it holds.
TEST(CharacterMargins, AFaintDotAnywhereInAGapLeavesBothNeighboursUnsure)
{
    constexpr std::string_view Text = "K E";
    constexpr float Faint = 0.2F; // per hop: a dot of it holds 2 nats for a mark
    const MorseTiming timing{static_cast<double>(DotHops) * Hop, 0.0};
    // The word gap's 7 dots begin where the gap after a K without the blank would.
    const std::size_t gap = test::KeyedStartHop("KE", 1) - 3 * DotHops;
    for (const std::size_t dot : {1U, 5U}) {
        SCOPED_TRACE(dot);
        std::vector<float> evidence = test::Keyed(Text);
        std::fill_n(evidence.begin() + static_cast<std::ptrdiff_t>(gap + dot * DotHops), DotHops,
                    Faint);
        const SoftReading reading = DecodeSoft(evidence, Hop, timing, FreeText());
        ASSERT_EQ(ReadingText(reading, 0, reading.characters.size()), Text);
        const std::vector<float> margins =
            CharacterMargins(reading, evidence, static_cast<double>(DotHops));
        for (const float margin : margins) {
            EXPECT_LT(margin, 0.0F);
        }
    }
    const std::vector<float> clean =
        CharacterMargins(DecodeSoft(test::Keyed(Text), Hop, timing, FreeText()), test::Keyed(Text),
                         static_cast<double>(DotHops));
    for (const float margin : clean) {
        EXPECT_GT(margin, 3.0F); // the edges of a gap inside a character left out
    }
}

// A dash whose evidence dips for most of a dot off its middle may be a
// dot-gap-dot with the gap half filled: it is no longer sure.
TEST(CharacterMargins, ADipAnywhereInADashLeavesItUnsure)
{
    const MorseTiming timing{static_cast<double>(DotHops) * Hop, 0.0};
    std::vector<float> evidence = test::Keyed("T");
    const std::size_t dash = test::KeyedStartHop("T", 0);
    std::fill_n(evidence.begin() + static_cast<std::ptrdiff_t>(dash + 4), 6, -0.5F);
    const SoftReading reading = DecodeSoft(evidence, Hop, timing, FreeText());
    ASSERT_EQ(ReadingText(reading, 0, reading.characters.size()), "T");
    EXPECT_LT(CharacterMargins(reading, evidence, static_cast<double>(DotHops)).front(), 2.0F);
}

TEST(DoubtfulCharacters, AFrameIsNoSurerThanItsCharactersTogether)
{
    const float sure = 9.0F;
    const struct
    {
        const char *name;
        std::vector<float> margins;
        std::vector<std::size_t> doubtful;
    } cases[] = {
        {"a frame of sure characters", std::vector<float>(122, sure), {}},
        {"one just sure enough for the frame", {sure, 3.7F, sure}, {}},
        {"one sure enough alone, not for the frame", {sure, 2.5F, sure}, {1}},
        {"one under the character's limit", {sure, 1.9F, sure}, {1}},
        {"two that together are not sure", {4.0F, sure, 3.8F}, {2}},
        {"three of them", {4.0F, 3.9F, 4.1F}, {1}},
        {"one under, and two together", {1.0F, 3.6F, 3.7F}, {0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DoubtfulCharacters(c.margins, 2.0, 3.5), c.doubtful);
    }
}

// The satellite letter (BJ1SB) and the model letter (XW2A) name the same
// satellite: to read either otherwise, a frame must read both otherwise.
TEST(FrameGrammar, PairedHeadCharactersAreAsSureAsBothTogether)
{
    using orvanta::ModelLetterAt;
    using orvanta::SatelliteLetterAt;
    const FrameGrammar beacon(BeaconFrameFormat());
    const float sure = 9.0F;
    const auto headMargins = [&](std::size_t count, std::size_t first, float satellite,
                                 float model) {
        std::vector<float> m(count, sure);
        if (SatelliteLetterAt >= first && SatelliteLetterAt - first < count) {
            m[SatelliteLetterAt - first] = satellite;
        }
        if (ModelLetterAt - first < count) {
            m[ModelLetterAt - first] = model;
        }
        return m;
    };
    const struct
    {
        const char *name;
        std::size_t first; // head characters skipped
        std::vector<float> margins;
        std::vector<float> joined;
    } cases[] = {
        {"the satellite letter faint, the model letter sure", 0, headMargins(20, 0, 0.5F, 10.0F),
         headMargins(20, 0, 10.5F, 10.5F)},
        {"both faint", 0, headMargins(20, 0, 1.0F, 1.5F), headMargins(20, 0, 2.5F, 2.5F)},
        {"a pair that does not match", 0, headMargins(20, 0, 0.0F, 0.0F),
         headMargins(20, 0, 0.0F, 0.0F)},
        {"the satellite letter skipped, known though not heard", 5, headMargins(15, 5, 0.0F, 0.7F),
         headMargins(15, 5, 0.0F, 0.7F)},
        {"a reading that ends before the model letter", 0, headMargins(6, 0, 0.7F, 0.0F),
         headMargins(6, 0, 0.7F, 0.0F)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> joined = c.margins;
        beacon.joinPairedMargins(joined, c.first);
        EXPECT_EQ(joined, c.joined);
    }
}

} // namespace

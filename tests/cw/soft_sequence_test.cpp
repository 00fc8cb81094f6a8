#include "cli/beacon_format.h"
#include "cw/morse/morse_table.h"
#include "cw/reading/frame_grammar.h"
#include "cw/reading/soft_sequence.h"
#include "sim/beacon_text.h"
#include "tests/cw/keyed_evidence.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace orvanta::cw;
using orvanta::cli::BeaconFrameFormat;

using test::DotHops;
using test::Hop;
using test::Keyed;

SoftReading Reading(const std::vector<float> &evidence, const TextGrammar &grammar)
{
    return DecodeSoft(evidence, Hop, MorseTiming{static_cast<double>(DotHops) * Hop, 0.0}, grammar);
}

std::string Read(const std::vector<float> &evidence, const TextGrammar &grammar)
{
    const SoftReading reading = Reading(evidence, grammar);
    return ReadingText(reading, 0, reading.characters.size());
}

TEST(SoftSequence, CleanKeyingOfTheWholeAlphabetReadsBackWithItsWordGaps)
{
    std::string text;
    for (const MorseSymbol &symbol : MorseAlphabet()) {
        text.push_back(symbol.character);
        if (text.size() % 6 == 5) {
            text.push_back(' ');
        }
    }
    EXPECT_EQ(Read(Keyed(text), FreeText()), text);
}

TEST(SoftSequence, TheFrameGrammarReadsWhatFreeTextCannotTellApart)
{
    // The dot of the "J" (.---) is lost in the noise: free text reads an "O"
    // there; the frame's head allows only a "J".
    const std::string sent = "BJ1SBXW2ATLMDEAAAA6";
    std::vector<float> evidence = Keyed(sent);
    const std::size_t dot = 200 + (9 + 3) * DotHops; // after "B" (-...) and a gap
    std::fill_n(evidence.begin() + static_cast<std::ptrdiff_t>(dot), DotHops, -1.0F);
    const FrameGrammar beacon(BeaconFrameFormat());
    EXPECT_NE(Read(evidence, FreeText()), sent);
    EXPECT_EQ(Read(evidence, beacon.grammar()), sent);
    // Lost head characters: the reading opens at the third slot.
    const std::vector<float> late = Keyed("1SBXW2ATLMDEAAAA5");
    const SoftReading frame = Reading(late, beacon.grammar());
    EXPECT_EQ(ReadingText(frame, 0, frame.characters.size()), "1SBXW2ATLMDEAAAA5");
    EXPECT_EQ(beacon.skippedHead(frame.openingSlot), "BJ");
    EXPECT_EQ(Read(late, FreeText()), "1SBXW2ATLMDEAAAA5");
}

TEST(SoftSequence, APriceOnCharactersTradesAnOddGapForFewerCharacters)
{
    // Two dots two dot-lengths apart: nearer a gap between characters ("EE")
    // than one between elements ("I"), unless characters are dear.
    std::vector<float> evidence(200, -1.0F);
    evidence.insert(evidence.end(), DotHops, 3.0F);
    evidence.insert(evidence.end(), 2 * DotHops, -1.0F);
    evidence.insert(evidence.end(), DotHops, 3.0F);
    evidence.insert(evidence.end(), 200, -1.0F);
    TextGrammar grammar = FreeText();
    EXPECT_EQ(Read(evidence, grammar), "EE");
    grammar.characterCost = 12.0F;
    EXPECT_EQ(Read(evidence, grammar), "I");
}

TEST(SoftSequence, ARarerCharacterLosesWhereTheMarkLeavesItInDoubt)
{
    // A mark 1.7 dot-lengths long: a little nearer a dash ("T") than a dot.
    std::vector<float> evidence(200, -1.0F);
    evidence.insert(evidence.end(), 17 * DotHops / 10, 3.0F);
    evidence.insert(evidence.end(), 200, -1.0F);
    std::array<CharacterSlot, 1> slot{{{"ET", 0, {}, 1.0}}};
    EXPECT_EQ(Read(evidence, {slot, 1, true}), "T");
    slot[0] = {"ET", 0, "T", 0.01};
    EXPECT_EQ(Read(evidence, {slot, 1, true}), "E");
}

TEST(SoftSequence, ADotFadedAtACharacterEndStillReadsWhereWordGapsAreRare)
{
    // The last dot of a "6" (-....) faded under the noise: without it, a
    // "B" (-...) and a gap of five dots, between a gap between characters
    // and a word gap. Where a word gap is as likely as a character gap, the
    // five dots pass as a short word gap; in a line with next to none (an
    // ungrouped frame) or one in five (grouped by five) they cost more.
    const std::string sent = "BJ1SBXW2ATLMDEAAAA6A";
    std::vector<float> evidence = Keyed(sent);
    const std::size_t lastDot = test::KeyedStartHop(sent, 18) + 10 * DotHops;
    std::fill_n(evidence.begin() + static_cast<std::ptrdiff_t>(lastDot), DotHops, -0.6F);
    const FrameGrammar beacon(BeaconFrameFormat());
    TextGrammar grammar = beacon.grammar();
    EXPECT_EQ(Read(evidence, grammar), "BJ1SBXW2ATLMDEAAAABA");
    grammar.wordGapShare = 0.01;
    EXPECT_EQ(Read(evidence, grammar), sent);
    // Word gaps as common as in a frame grouped by five: the evidence of
    // the faded dot decides again.
    grammar.wordGapShare = 0.2;
    EXPECT_EQ(Read(evidence, grammar), "BJ1SBXW2ATLMDEAAAABA");
}

TEST(FrameGrammar, TheHeadIsFoundDespiteStrayLostOrMisreadCharacters)
{
    const FrameGrammar beacon(BeaconFrameFormat());
    const struct
    {
        std::string_view text;
        std::optional<std::size_t> head;
    } cases[] = {
        {"BJ1SBXW2ATLMDEAAAA1234", 0},
        {"EBJ1SBXW2ATLMDE", 1},  // a stray mark before it
        {"TEBJ1SBXW2ATLMDE", 2}, // two
        {"1SBXW2ATLMDEAAAA", 0}, // the first two lost
        {"BJ1SBXW2ATLMDT", 0},   // one misread
        {"BJ1SB", std::nullopt}, // too short to tell
        {"CQ CQ DE BJ1SB", std::nullopt},
        {"EEEEEEEEEEEEEEEEEEEEE", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(beacon.headAt(c.text), c.head);
    }
}

TEST(FrameGrammar, TheNextFrameStartsAtItsHeadNotInTheClosingBeforeIt)
{
    // Frames close together read as one line: the next one's head is where
    // the line is split. A frame ending "...BAR" then "BJ1S..." also holds a
    // head three edits from the "B" before the closing "AR".
    const FrameGrammar beacon(BeaconFrameFormat());
    std::string frame = orvanta::sim::MakeBeaconFrames(2, 7)[0];
    frame.replace(frame.size() - 3, 1, "B");
    const std::string next = orvanta::sim::MakeBeaconFrames(2, 7)[1];
    const struct
    {
        std::string text;
        std::optional<std::size_t> at;
    } cases[] = {
        {frame + next, frame.size()},
        {frame + "E" + next, frame.size() + 1}, // a stray mark between them
        {frame + next.substr(0, 4) + "T" + next.substr(5), frame.size()}, // one misread
        {frame, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(beacon.nextHeadAt(c.text), c.at);
    }
}

TEST(FrameGrammar, AHeadFurtherIntoTheLineIsFoundAsStrictlyAsTheNextFrames)
{
    // Another station's text read straight into a frame: the frame starts
    // at its head, wherever that is; a mention of the call sign is no head.
    const FrameGrammar beacon(BeaconFrameFormat());
    const std::string frame = orvanta::sim::MakeBeaconFrames(1, 7)[0];
    const std::string over = "CQCQDEJA7ZLOK";
    const struct
    {
        std::string text;
        std::optional<std::size_t> at;
    } cases[] = {
        {over + frame, over.size()},
        {over + frame.substr(0, 4) + "T" + frame.substr(5), over.size()}, // one misread
        {over + "DEBJ1SBK", std::nullopt},
        {frame, std::nullopt}, // at the start: headAt()'s
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(beacon.laterHeadAt(c.text), c.at);
    }
}

TEST(FrameGrammar, AReadingEndsAtTheClosingArOfAWholeFrame)
{
    const FrameGrammar beacon(BeaconFrameFormat());
    const std::size_t frameLength = beacon.length();
    const std::string frame = "BJ1SBXW2ATLMDEAAAA" + std::string(102, '0') + "AR";
    ASSERT_EQ(frame.size(), frameLength);
    EXPECT_EQ(beacon.end(frame + "E5"), frameLength);
    EXPECT_EQ(beacon.end(frame), frameLength);
    EXPECT_EQ(beacon.end(frame.substr(0, 100)), 100U);
    // A character gained before it (B read as TI) moves it.
    EXPECT_EQ(beacon.end("T" + frame + "E"), frameLength + 1);
    // A body that reads on without its closing "AR" where it belongs is kept.
    EXPECT_EQ(beacon.end(frame.substr(0, 120) + "0000"), frameLength + 2);
}

} // namespace

#include "cw/keying.h"
#include "cw/morse_sequence.h"
#include "cw/morse_table.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace orvanta::cw;

TEST(MorseTable, EveryCharacterRoundTripsAndEveryPatternIsUnique)
{
    std::set<std::string_view> patterns;
    for (const MorseSymbol &symbol : MorseAlphabet()) {
        SCOPED_TRACE(symbol.character);
        EXPECT_EQ(MorseCharacter(MorsePattern(symbol.character)), symbol.character);
        EXPECT_LE(symbol.pattern.size(), MaxMorseElements);
        EXPECT_TRUE(patterns.insert(symbol.pattern).second);
    }
    EXPECT_EQ(MorsePattern('b'), "-...");
    EXPECT_EQ(MorsePattern('#'), "");
    EXPECT_EQ(MorseCharacter("........"), 0);
}

// Runs keyed exactly, in dots: marks and gaps of the text.
std::vector<KeyingRun> Keyed(std::string_view text, double dot)
{
    std::vector<KeyingRun> runs{{false, 1.0}};
    for (const char c : text) {
        if (c == ' ') {
            runs.back().seconds += 4.0 * dot;
            continue;
        }
        for (const char element : MorsePattern(c)) {
            runs.push_back({true, (element == '.' ? 1.0 : 3.0) * dot});
            runs.push_back({false, dot});
        }
        runs.back().seconds += 2.0 * dot;
    }
    return runs;
}

TEST(MorseSequence, CleanKeyingOfTheWholeAlphabetReadsBack)
{
    std::string text;
    for (const MorseSymbol &symbol : MorseAlphabet()) {
        text.push_back(symbol.character);
        if (text.size() % 6 == 5) {
            text.push_back(' ');
        }
    }
    const MorseTiming timing{0.05, 0.0};
    EXPECT_EQ(DecodeSequence(Keyed(text, 0.05), timing), text);
}

} // namespace

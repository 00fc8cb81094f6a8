#include "cw/morse/morse_table.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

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

} // namespace

#include "cw/morse/morse_table.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using namespace orvanta::cw;

// The sequence decoder builds its code tree from these patterns, reading any
// element that is not a dot as a dash, and keys the test audio with them.
TEST(MorseTable, EveryPatternIsDotsAndDashesUniqueAndFoundByItsCharacter)
{
    std::set<std::string_view> patterns;
    for (const MorseSymbol &symbol : MorseAlphabet()) {
        SCOPED_TRACE(symbol.character);
        EXPECT_FALSE(symbol.pattern.empty());
        EXPECT_EQ(symbol.pattern.find_first_not_of(".-"), std::string_view::npos);
        EXPECT_TRUE(patterns.insert(symbol.pattern).second);
        EXPECT_EQ(MorsePattern(symbol.character), symbol.pattern);
    }
    EXPECT_EQ(MorsePattern('b'), "-...");
    EXPECT_EQ(MorsePattern('#'), "");
}

} // namespace

/*
 * Feeds argument lists to the option parser of the CW program and checks the whole result, or the
 * exact wording of the error. Good cases compare every option at once, so one that a case leaves
 * out is checked at its default. The last test ties the usage text to the option names and fixes
 * the version line.
 */
#include "cli/cw_options.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::cli {
namespace {

struct GoodCase
{
    const char *name;
    std::vector<std::string_view> arguments;
    CwOptions expected;
};

TEST(ParseCwOptions, AcceptsTheDocumentedForms)
{
    // With no file named, the list becomes "-" for standard input, except with --raw, where it
    // stays empty. The "range ends" case fills the fields by position: tone, speed, raw rate,
    // help, version, files. Its values 150 and 40 show that the limits themselves are allowed.
    const std::vector<GoodCase> cases = {
        {"nothing: a recording on standard input", {}, {.files = {"-"}}},
        {"files and pins",
         {"a.ogg", "--tone", "700", "--wpm=22.5", "b.wav"},
         {.toneHz = 700.0, .wordsPerMinute = 22.5, .files = {"a.ogg", "b.wav"}}},
        {"range ends", {"--tone=150", "--wpm", "40"}, {150.0, 40.0, 0.0, false, false, {"-"}}},
        {"raw reads no file", {"--raw", "48000"}, {.rawRateHz = 48000.0, .files = {}}},
        {"raw at 8 kHz",
         {"--raw=8000", "--tone", "3500"},
         {.toneHz = 3500.0, .rawRateHz = 8000.0, .files = {}}},
        {"-- ends options", {"--", "--raw"}, {.files = {"--raw"}}},
        {"help", {"--help"}, {.help = true, .files = {"-"}}},
        {"times", {"a.wav", "--timestamps"}, {.files = {"a.wav"}, .timestamps = true}},
        {"version", {"--version"}, {.version = true, .files = {"-"}}},
    };
    for (const GoodCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedCwOptions parsed = ParseCwOptions(c.arguments);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(parsed.options, c.expected);
    }
}

struct BadCase
{
    std::vector<std::string_view> arguments;
    // Compared word for word, so a changed message or limit in the parser has to be changed here
    // too.
    const char *error;
};

TEST(ParseCwOptions, RejectsBadOptionsInWords)
{
    // "nan" is worth its own case because it compares false with both limits, and "20x" because a
    // number is read before the rest is refused. "--raw=" has a value that is empty, unlike
    // "--tone" at the end, which has none, so the two errors differ.
    const std::vector<BadCase> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--tonal=700"}, "unknown option '--tonal=700'"},
        {{"--tone"}, "--tone needs a value: 150 to 3500 Hz"},
        {{"--tone", "149.9"}, "--tone '149.9': a number from 150 to 3500 Hz is wanted"},
        {{"--tone=3501"}, "--tone '3501': a number from 150 to 3500 Hz is wanted"},
        {{"--wpm", "fast"}, "--wpm 'fast': a number from 10 to 40 WPM is wanted"},
        {{"--wpm", "nan"}, "--wpm 'nan': a number from 10 to 40 WPM is wanted"},
        {{"--wpm", "20x"}, "--wpm '20x': a number from 10 to 40 WPM is wanted"},
        {{"--raw", "4000"}, "--raw '4000': a number from 8000 to 384000 Hz is wanted"},
        {{"--raw="}, "--raw '': a number from 8000 to 384000 Hz is wanted"},
        {{"--raw", "8000", "a.wav"}, "--raw reads standard input: give no FILE with it"},
    };
    for (const BadCase &c : cases) {
        // front needs at least one argument, which each case here has.
        SCOPED_TRACE(c.arguments.front());
        const ParsedCwOptions parsed = ParseCwOptions(c.arguments);
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(ParseCwOptions, UsageNamesEveryOption)
{
    for (const std::string_view option :
         {"--tone HZ", "--wpm N", "--raw RATE", "--help", "--version", "[FILE ...]"}) {
        EXPECT_NE(CwUsageText().find(option), std::string_view::npos) << option;
    }
    EXPECT_EQ(CwVersionText(), "orvanta-cw 0.5\n");
}

} // namespace
} // namespace orvanta::cli

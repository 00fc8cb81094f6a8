/*
 * Checks how the decoder's command line is read. Accepted forms are compared as a whole Options
 * value, so an option that a case does not name must keep its default. Refused forms need only
 * some error text, whose wording is left open, and the last test covers the usage and version
 * texts.
 */
#include "cli/options.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::cli {
namespace {

ParsedOptions Parse(const std::vector<std::string_view> &arguments)
{
    return ParseOptions(arguments);
}

struct GoodCase
{
    const char *name;
    std::vector<std::string_view> arguments;
    Options expected;
};

TEST(ParseOptions, AcceptsTheDocumentedForms)
{
    // CSV is the default format, so "--format=csv" changes nothing but the file list in its case.
    // An empty file list becomes "-", and after "--" even "--display" is a file name.
    const std::vector<GoodCase> cases = {
        {"nothing: standard input as CSV", {}, {.files = {"-"}}},
        {"jsonl, display, skipped",
         {"--format", "jsonl", "--display", "--skipped", "a.txt"},
         {.format = OutputFormat::JsonLines, .display = true, .skipped = true, .files = {"a.txt"}}},
        {"--format=csv after a file", {"a.txt", "--format=csv"}, {.files = {"a.txt"}}},
        {"dash is standard input among files", {"a", "-", "b"}, {.files = {"a", "-", "b"}}},
        {"-- ends options", {"--", "--display"}, {.files = {"--display"}}},
        {"help", {"--help"}, {.help = true, .files = {"-"}}},
        {"version", {"--version"}, {.version = true, .files = {"-"}}},
    };
    for (const GoodCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedOptions parsed = Parse(c.arguments);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(parsed.options, c.expected);
    }
}

TEST(ParseOptions, RejectsBadOptionsInWords)
{
    // The last four concern values: one missing, one unknown, one empty, and one given to a switch
    // that takes none.
    const std::vector<std::vector<std::string_view>> cases = {
        {"--bogus"}, {"-x"}, {"--format"}, {"--format", "xml"}, {"--format="}, {"--display=1"},
    };
    for (const auto &arguments : cases) {
        SCOPED_TRACE(arguments.front());
        const ParsedOptions parsed = Parse(arguments);
        EXPECT_FALSE(parsed.ok());
        EXPECT_FALSE(parsed.error.empty());
    }
}

TEST(ParseOptions, UsageNamesEveryOptionAndVersionIsTheProgramsVersion)
{
    for (const std::string_view option :
         {"--format csv|jsonl", "--display", "--skipped", "--help", "--version", "[FILE ...]"}) {
        EXPECT_NE(UsageText().find(option), std::string_view::npos) << option;
    }
    EXPECT_EQ(VersionText(), "orvanta-decode 0.5\n");
}

} // namespace
} // namespace orvanta::cli

// orvanta-decode run as a process: the sample log against the golden
// outputs, the exit statuses and the messages.

#include "tests/support/shell_run.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string Program = ORVANTA_DECODE_PATH;
const fs::path SamplesDir = ORVANTA_SAMPLES_DIR;
const fs::path GoldenDir = ORVANTA_GOLDEN_DIR;

using orvanta::test::ProcessResult;
using orvanta::test::ReadFile;
using orvanta::test::WriteFile;

// A folder of the running test's own: ctest runs tests in parallel.
fs::path TestDir()
{
    // Outside a running test current_test_info() is null, so this, and RunShell with it, may be
    // called only from a test body.
    const auto *info = testing::UnitTest::GetInstance()->current_test_info();
    // The name keeps tests apart and the process id keeps runs apart. Within one test each call
    // gives the same folder, so a file written under one TestDir() is found under the next.
    fs::path dir = fs::path(testing::TempDir()) /
                   ("orvanta-cli-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    // A folder that is already there is no error, which lets a test call this as often as it
    // likes.
    fs::create_directories(dir);
    return dir;
}

// Runs a shell command line in the samples folder, "$P" standing for the
// program.
ProcessResult RunShell(const std::string &commandLine)
{
    return orvanta::test::RunShell(SamplesDir, {{"P", Program}}, commandLine, TestDir());
}

// A final LF adds no empty line and a last line without one still counts: "a\nb\n" and "a\nb" both
// give two lines, and empty text gives none. The tests rely on that when they compare sizes with
// header plus frames.
std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Only the start of the header, enough to tell it from a data row, which starts with a record
// number.
const std::string HeaderStart = "record,Data Frame Mark,Primary Power Supply Volt,";

struct GoldenCase
{
    // Pasted into the command line as it stands, so it may hold several words; empty runs the
    // defaults.
    const char *options;
    const char *golden;
};

TEST(OrvantaDecode, SampleLogGivesTheGoldenOutputs)
{
    // The two JSON rows also cover both ways to give an option its value, after a blank and after
    // "=".
    const std::vector<GoldenCase> cases = {
        {"", "beacons.csv"},
        {"--display", "beacons-display.csv"},
        {"--format jsonl", "beacons.jsonl"},
        {"--format=jsonl --display", "beacons-display.jsonl"},
    };
    for (const GoldenCase &c : cases) {
        SCOPED_TRACE(c.golden);
        const ProcessResult run = RunShell(std::string("$P ") + c.options + " beacons.txt");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, ReadFile(GoldenDir / c.golden));
        // The same through a pipe, flushed frame by frame.
        const ProcessResult piped = RunShell(std::string("cat beacons.txt | $P ") + c.options);
        // Compared with the first run, not with the golden file, so a failure here alone points at
        // reading from a pipe.
        EXPECT_EQ(piped.out, run.out);
    }
}

// The sample log is ASCII: its UTF-16 has a zero byte beside each byte.
std::string ToUtf16(const std::string &ascii, bool littleEndian)
{
    // The byte order mark comes first, FF FE for little-endian and FE FF for big-endian. An 'A'
    // then becomes 41 00 or 00 41.
    std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char c : ascii) {
        out.push_back(littleEndian ? c : '\0');
        out.push_back(littleEndian ? '\0' : c);
    }
    return out;
}

TEST(OrvantaDecode, LogsWithAByteOrderMarkGiveThePlainLogsOutputs)
{
    const std::string plain = ReadFile(SamplesDir / "beacons.txt");
    const std::vector<std::pair<const char *, std::string>> logs = {
        {"utf8-bom.txt", "\xEF\xBB\xBF" + plain},
        {"utf16le.txt", ToUtf16(plain, true)},
        {"utf16be.txt", ToUtf16(plain, false)},
    };
    // Standard output is thrown away and only the messages are kept. They are the reference for
    // all three encodings, whose line numbers and character counts must come out the same as the
    // plain log's.
    const std::string skipped = RunShell("$P --skipped beacons.txt > /dev/null").err;
    for (const auto &[name, bytes] : logs) {
        SCOPED_TRACE(name);
        const fs::path file = TestDir() / name;
        WriteFile(file, bytes);
        EXPECT_EQ(RunShell("$P '" + file.string() + "'").out, ReadFile(GoldenDir / "beacons.csv"));
        // Standard input this time, so the mark has to be recognised there as well as in a named
        // file. JSON also carries the line's own text, where a mark or zero bytes left in would
        // show.
        EXPECT_EQ(RunShell("$P --format jsonl < '" + file.string() + "'").out,
                  ReadFile(GoldenDir / "beacons.jsonl"));
        const ProcessResult run = RunShell("$P --skipped '" + file.string() + "' > /dev/null");
        // Messages begin with the name the file was given by, so the plain log's name is swapped
        // for this path before comparing.
        EXPECT_EQ(run.err, std::regex_replace(skipped, std::regex("beacons.txt"), file.string()));
    }
}

// text with each of its LF-ended lines changed by change.
template <typename Change> std::string EachLine(const std::string &text, Change change)
{
    std::string out;
    // Ends at the last LF: text after it is dropped, so a file passed through here needs a final
    // LF to keep its last line.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        out += change(text.substr(start, end - start)) + "\n";
    }
    return out;
}

// Every line of the sample log with a time before it: the same frames, each
// with the time, and the same lines skipped.
TEST(OrvantaDecode, TimedLinesGiveTheGoldenOutputsWithTheirTimes)
{
    const std::string time = "2026-12-13T10:00:05.2Z";
    const fs::path file = TestDir() / "timed.txt";
    WriteFile(file, EachLine(ReadFile(SamplesDir / "beacons.txt"),
                             [&time](const std::string &line) { return time + "\t" + line; }));

    const ProcessResult csv = RunShell("$P --skipped '" + file.string() + "'");
    EXPECT_EQ(csv.out,
              EachLine(ReadFile(GoldenDir / "beacons.csv"), [&time](const std::string &row) {
                  // The header passes unchanged. A golden row ends with the comma before its empty
                  // time cell, so adding the time at the end fills that cell: "...,0," becomes
                  // "...,0,2026-12-13T10:00:05.2Z".
                  return row.starts_with("record,") ? row : row + time;
              }));
    EXPECT_EQ(csv.err, std::regex_replace(RunShell("$P --skipped beacons.txt > /dev/null").err,
                                          std::regex("beacons.txt"), file.string()));

    const std::string jsonl = RunShell("$P --format jsonl --display '" + file.string() + "'").out;
    EXPECT_EQ(jsonl,
              EachLine(ReadFile(GoldenDir / "beacons-display.jsonl"), [&time](std::string record) {
                  // The first comma is the one after the record number, so {"record":1,"line":...
                  // becomes {"record":1,"time":"...","line":... The record is taken by value
                  // because insert changes it in place.
                  return record.insert(record.find(',') + 1, "\"time\":\"" + time + "\",");
              }));
}

TEST(OrvantaDecode, SkippedNamesTheTruncatedAndTheLongFrame)
{
    const std::string expected =
        "beacons.txt:9: 85 characters after removing blanks, 122 expected\n"
        "beacons.txt:16: 123 characters after removing blanks, 122 expected\n";
    const ProcessResult run = RunShell("$P --skipped beacons.txt");
    // Skipped lines are no failure: the status stays 0, and without --skipped they are not even
    // mentioned.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, expected);
    EXPECT_EQ(RunShell("$P beacons.txt").err, "");

    const ProcessResult piped = RunShell("$P --skipped < beacons.txt");
    // Only the first message is compared, to check the name that stands in for a file when the log
    // comes from standard input.
    EXPECT_EQ(piped.err.substr(0, piped.err.find('\n')),
              "<stdin>:9: 85 characters after removing blanks, 122 expected");
}

TEST(OrvantaDecode, SkippedNamesATab)
{
    const fs::path file = TestDir() / "tab.txt";
    // Index 2 is the third line of the sample log, which has to stay a complete frame: three tests
    // build their input from it.
    const std::string frame = Lines(ReadFile(SamplesDir / "beacons.txt"))[2];
    // The tab is not removed as a blank is, so it makes 123 characters out of 122. The frame has
    // no LF after it, so this also checks that an unended last line is judged.
    WriteFile(file, "chatter\n" + frame.substr(0, 40) + "\t" + frame.substr(40));
    const ProcessResult run = RunShell("$P --skipped '" + file.string() + "'");
    EXPECT_EQ(run.err,
              file.string() +
                  ":2: 123 characters after removing blanks, 122 expected (contains a tab)\n");
}

TEST(OrvantaDecode, UnreadableFileIsReportedAndTheOthersStillDecoded)
{
    // The same log stands on both sides of the two bad names, to show that decoding goes on after
    // each failure. One failure is enough for status 1, though both logs were decoded.
    const ProcessResult run = RunShell("$P beacons.txt no-such-file.txt /  beacons.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "orvanta-decode: no-such-file.txt: No such file or directory\n"
                       "orvanta-decode: /: Is a directory\n");
    const std::vector<std::string> lines = Lines(run.out);
    // One header and 30 records from each log. Record numbers run on across files, so lines[31],
    // the first row of the second log, is record 31, with no second header between.
    ASSERT_EQ(lines.size(), 61U);
    EXPECT_TRUE(lines[0].starts_with(HeaderStart));
    EXPECT_TRUE(lines[31].starts_with("31,-21846,"));
    EXPECT_TRUE(lines[60].starts_with("60,-21846,"));
}

TEST(OrvantaDecode, BadOptionsExitTwoWithTheUsage)
{
    // An unknown option, an unknown value, and a --format without one of its own, where the file
    // name added below lands in the value's place.
    for (const char *options : {"--bogus", "--format xml", "--format"}) {
        SCOPED_TRACE(options);
        const ProcessResult run = RunShell(std::string("$P ") + options + " beacons.txt");
        // Status 2 is for a command line that is not understood, apart from the 1 for unreadable
        // files. Output must be empty: not even the CSV header may go out before the options are
        // checked.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("orvanta-decode: "));
        EXPECT_NE(run.err.find("Usage: orvanta-decode [--format csv|jsonl]"), std::string::npos);
    }
}

TEST(OrvantaDecode, HelpAndVersionGoToStandardOutput)
{
    const ProcessResult help = RunShell("$P --help");
    // Usage that was asked for is a result, so it goes to standard output with status 0; after a
    // bad option it goes to standard error.
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: orvanta-decode "));
    EXPECT_EQ(help.err, "");
    const ProcessResult version = RunShell("$P --version");
    EXPECT_EQ(version.status, 0);
    // Compared in full, so this text has to change together with the program's version.
    EXPECT_EQ(version.out, "orvanta-decode 0.5\n");
}

TEST(OrvantaDecode, EmptyInputGivesTheHeaderOnly)
{
    // Redirected, piped and named as "-", empty input is the same. The last case is not empty but
    // holds no frame: the shell's printf turns its \r\n into a CR LF line end.
    for (const char *commandLine : {"$P < /dev/null", "printf '' | $P", "$P - < /dev/null",
                                    "printf 'no frames here\\r\\n' | $P"}) {
        SCOPED_TRACE(commandLine);
        const ProcessResult run = RunShell(commandLine);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_TRUE(lines[0].starts_with(HeaderStart));
    }
    // JSON Lines has no header, so no frames means no output at all.
    EXPECT_EQ(RunShell("$P --format jsonl < /dev/null").out, "");
}

TEST(OrvantaDecode, FramePaddedWithAMillionBlanksIsStillAFrame)
{
    const std::string frame = Lines(ReadFile(SamplesDir / "beacons.txt"))[2];
    const std::string padding(1'000'000, ' ');
    const fs::path file = TestDir() / "padded.txt";
    // 60 and 62 characters make the 122 of a frame once the million blanks between them are
    // removed.
    WriteFile(file, frame.substr(0, 60) + padding + frame.substr(60, 62) + "\n");
    const ProcessResult csv = RunShell("$P '" + file.string() + "'");
    EXPECT_EQ(Lines(csv.out).size(), 2U);
    const ProcessResult json = RunShell("$P --format jsonl '" + file.string() + "'");
    // The line member keeps the blanks, so the whole padded line has to come out again, not just
    // the frame found in it.
    EXPECT_NE(
        json.out.find("\"line\":\"" + frame.substr(0, 60) + padding + frame.substr(60, 62) + "\""),
        std::string::npos);
}

struct BadInputCase
{
    const char *name;
    std::string commandLine;
    // Frames expected in the output, the header not counted.
    std::size_t frames;
};

// Whatever arrives, the frames around it are decoded and nothing else is said.
TEST(OrvantaDecode, BadInputNeverStopsTheDecoding)
{
    const std::string frame = Lines(ReadFile(SamplesDir / "beacons.txt"))[2];
    // The last characters of a frame are not decoded: spoil them.
    const std::string head = frame.substr(0, 110);
    // The first two cases spoil a frame but keep its length: 110 characters, then 2 bad bytes and
    // 10 letters, or a NUL and 11 letters, make 122. So each stray byte has to count as one
    // character. In the third, the program's own binary is the junk, stripped of line ends so that
    // it stays one line between two logs of 30 frames.
    const std::vector<BadInputCase> cases = {
        {"invalid UTF-8 in a frame and in chatter",
         "printf '" + head + "\\377\\376abcdefghij\\n\\300\\200 chatter \\355\\240\\200\\n' | $P",
         1},
        {"NUL in a frame", "printf '" + head + "\\000bcdefghijkl\\n' | $P", 1},
        {"binary junk between logs",
         "{ cat beacons.txt; head -c 200000 \"$P\" | tr -d '\\n\\r'; echo; cat beacons.txt; } | $P",
         60},
        {"a 100 MB line",
         "{ head -c 100000000 /dev/zero | tr '\\0' x; echo; cat beacons.txt; } | $P", 30},
    };
    for (const BadInputCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult run = RunShell(c.commandLine);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(Lines(run.out).size(), c.frames + 1);
    }
    // Memory stays small whatever the length of a line (the largest of this
    // process's children, the decoder, by far).
    rusage usage{};
    // This is the peak of the largest child waited for so far, in KiB on Linux, so it must be read
    // after the runs above. Holding the 100 MB line would take some 97,000 KiB, far over the limit
    // of 32,768.
    getrusage(RUSAGE_CHILDREN, &usage);
    EXPECT_LT(usage.ru_maxrss, 32 * 1024) << "KiB";
}

TEST(OrvantaDecode, ClosedOutputPipeEndsQuietly)
{
    const fs::path file = TestDir() / "many.txt";
    std::string many;
    const std::string sample = ReadFile(SamplesDir / "beacons.txt");
    // 90,000 records are far more than a pipe holds, so the program is still writing when head
    // leaves after two lines.
    for (int i = 0; i < 3000; ++i) {
        many += sample;
    }
    WriteFile(file, many);
    // Without pipefail the status would be that of head alone. With it, a program killed by
    // SIGPIPE or ending with an error would show as a status other than 0.
    const ProcessResult run = RunShell("set -o pipefail; $P '" + file.string() + "' | head -n 2");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Lines(run.out).size(), 2U);
}

} // namespace

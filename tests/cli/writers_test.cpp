#include "cli/cell_text.h"
#include "cli/output_buffer.h"
#include "cli/record_writer.h"
#include "cli/text_escape.h"
#include "decoder/display_text.h"
#include "decoder/number_text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::cli {
namespace {

// What a writer function puts out, through a buffer small enough that the
// cases cross its flushes.
template <typename Write> std::string Written(Write write)
{
    StringSink sink;
    OutputBuffer out(sink, OutputBuffer::MaxRoom);
    write(out);
    out.flush();
    return sink.text;
}

struct TextCase
{
    const char *name;
    std::string input;
    std::string expected;
};

TEST(AppendCsvCell, QuotesOnlyWhatRfc4180Requires)
{
    const std::vector<TextCase> cases = {
        {"plain", "4.3", "4.3"},
        {"empty", "", ""},
        {"comma", "Mode 8: CW Beacon, Telemetry", "\"Mode 8: CW Beacon, Telemetry\""},
        {"quote doubled", "say \"hi\"", "\"say \"\"hi\"\"\""},
        {"LF", "a\nb", "\"a\nb\""},
        {"CR", "a\rb", "\"a\rb\""},
        {"blank and tab stay bare", "a b\tc", "a b\tc"},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Written([&](OutputBuffer &out) { AppendCsvCell(out, c.input); }), c.expected);
    }
}

TEST(AppendJsonText, EscapesControlsAndReplacesInvalidUtf8)
{
    const std::vector<TextCase> cases = {
        {"plain", "BJ1SG", "BJ1SG"},
        {"quote and backslash", "a\"b\\c", "a\\\"b\\\\c"},
        {"named escapes", "\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
        {"other controls", std::string("\x01\x1f\0", 3), "\\u0001\\u001f\\u0000"},
        {"DEL stays", "\x7f", "\x7f"},
        {"valid UTF-8 stays", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x93\xa1",
         "\xc3\xa9\xe2\x82\xac\xf0\x9f\x93\xa1"},
        {"lone continuation", "a\x80z", "a\xef\xbf\xbdz"},
        {"invalid lead", "\xff", "\xef\xbf\xbd"},
        {"truncated sequence", "\xe2\x82", "\xef\xbf\xbd\xef\xbf\xbd"},
        {"overlong", "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
        {"surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"longer than the buffer", std::string(2000, '\n'),
         [] {
             std::string s;
             for (int i = 0; i < 2000; ++i) {
                 s += "\\n";
             }
             return s;
         }()},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Written([&](OutputBuffer &out) { AppendJsonText(out, c.input); }), c.expected);
    }
}

TEST(AppendUpperCaseJsonText, UpperCasesAsTheWindowDoes)
{
    EXPECT_EQ(Written([](OutputBuffer &out) {
                  AppendUpperCaseJsonText(out, "bj1sg \xc3\xa9\xc3\x9f\t");
              }),
              "BJ1SG \xc3\x89\xc3\x9f\\t");
}

// The fast number text must be the general number text the window writes.
TEST(WriteGeneralNumber, MatchesTheGeneralNumberText)
{
    const std::vector<double> values = {
        0.0,
        -0.0,
        1,
        -1,
        4.3,
        -64,
        0.25,
        3.64,
        0.338,
        -41.25,
        4.2328125,
        (2.4 / 512) * 1023 / 0.0025 - 1.5 / 0.0025, // near 1318.125
        ((2.4 / 512) * 1023 - 1.5) / 0.0025,
        1023 * ((4.3 * 2.4) / 512),
        (2.4 / 256) * 37 / 0.0033,
        0.1 + 0.2,
        1.0 / 3,
        2.0 / 3,
        -21846,
        32767,
        4294967295.0,
        999999999999999.0,
        1e15,
        1e15 + 2,
        1e20,
        123456789012345.6,
        0.0001,
        0.00001234,
        1e-300,
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        // Decimals found in a place or two, and ones only their 15-digit
        // rounding writes, up to a rounding that carries into a new digit.
        1.3 * 37 / 100,
        -3.57,
        123.456,
        0.000123456789012345,
        9.9999999999999982,
        -99999.999999999993,
        0.5 + 0x1p-40,
    };
    for (const double v : values) {
        SCOPED_TRACE(v);
        std::string text(MaxCellText, '\0');
        text.resize(static_cast<std::size_t>(WriteGeneralNumber(text.data(), v) - text.data()));
        EXPECT_EQ(text, GeneralNumberText(v));
    }
}

// Remembered texts must never stand for another value: many values share a
// slot, some texts are too long to keep, and columns keep apart.
TEST(GeneralNumberCache, WritesWhatWriteGeneralNumberWritesWhateverCameBefore)
{
    std::vector<double> values;
    for (int raw = -600; raw <= 4200; ++raw) {
        values.push_back(raw / 10.0);
        values.push_back((2.4 / 256) * raw / 0.0033);
    }
    values.push_back(0.000123456789012345);
    values.push_back(-0.0);
    GeneralNumberCache cache(2);
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            // The second round walks backwards and swaps the columns.
            const double v = values[round == 0 ? i : values.size() - 1 - i];
            const std::size_t column = (i + static_cast<std::size_t>(round)) % 2;
            std::string expected(MaxCellText, '\0');
            expected.resize(
                static_cast<std::size_t>(WriteGeneralNumber(expected.data(), v) - expected.data()));
            std::string text(MaxCellText, '\0');
            text.resize(
                static_cast<std::size_t>(cache.write(text.data(), column, v) - text.data()));
            ASSERT_EQ(text, expected) << v;
        }
    }
}

// The display cell must be what the window shows, for every parameter.
TEST(WriteDisplayText, MatchesTheWindowsValueTextForEveryParameter)
{
    const std::vector<double> values = {0,   1,     2,        5,      6,          7,   8,
                                        9,   10,    -21846,   4660,   4.3,        -64, -600,
                                        1.3, 0.005, 1318.125, -0.001, 20.61984375};
    for (int index = -1; index <= ParameterCount; ++index) {
        for (const double v : values) {
            SCOPED_TRACE(testing::Message() << "index " << index << " value " << v);
            std::string text(MaxCellText, '\0');
            const auto end = WriteDisplayText(text.data(), index, v);
            const auto expected = ValueText(index, v);
            ASSERT_EQ(end.has_value(), expected.has_value());
            if (end) {
                text.resize(static_cast<std::size_t>(*end - text.data()));
                EXPECT_EQ(text, *expected);
            }
        }
    }
}

FrameValues SampleValues()
{
    FrameValues values{};
    values[0] = 4660; // not the frame mark: nothing to show
    values[1] = 4.3;
    values[11] = 8;    // a mode text with commas
    values[12] = -600; // two decimals
    values[44] = 7;    // no satellite of that number
    return values;
}

FrameLineText LineOf(std::string_view text)
{
    FrameLineText line;
    line.append(text);
    return line;
}

std::vector<std::string> Cells(const std::string &row)
{
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (const char c : row) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            cells.push_back(cell);
            cell.clear();
        } else if (c != '\n') {
            cell += c;
        }
    }
    cells.push_back(cell);
    return cells;
}

TEST(CsvWriter, HeaderThenNumbersOrDisplayTextsWithEmptyCells)
{
    const std::string header =
        Written([](OutputBuffer &out) { CsvWriter(out, false).writeHeader(); });
    const std::vector<std::string> captions = Cells(header);
    ASSERT_EQ(captions.size(), 1U + ParameterCount);
    EXPECT_EQ(captions[0], "record");
    EXPECT_EQ(captions[48], "Telemetry Data Packets");
    EXPECT_EQ(header.back(), '\n');

    const FrameValues values = SampleValues();
    const FrameLineText line = LineOf("ignored");
    const std::string numbers =
        Written([&](OutputBuffer &out) { CsvWriter(out, false).writeRecord(12, line, values); });
    EXPECT_TRUE(numbers.starts_with("12,4660,4.3,0,"));
    EXPECT_EQ(Cells(numbers)[12], "8");
    EXPECT_EQ(Cells(numbers)[13], "-600");

    const std::string display =
        Written([&](OutputBuffer &out) { CsvWriter(out, true).writeRecord(3, line, values); });
    const std::vector<std::string> cells = Cells(display);
    ASSERT_EQ(cells.size(), 1U + ParameterCount);
    EXPECT_EQ(cells[1], ""); // frame mark: the window leaves it
    EXPECT_EQ(cells[2], "4.3");
    EXPECT_EQ(cells[10], "ON");
    EXPECT_NE(display.find(",\"Mode 8: CW Beacon, Telemetry, Transponder, 2 Ch Heater\","),
              std::string::npos);
    EXPECT_EQ(cells[13], "-600.00");
    EXPECT_EQ(cells[15], "OK");
    EXPECT_EQ(cells[45], "7");
    EXPECT_EQ(display.find('\r'), std::string::npos);
}

TEST(JsonLinesWriter, OneObjectPerFrameWithNullsWhereNothingIsShown)
{
    FrameValues values = SampleValues();
    const FrameLineText line = LineOf("bj1sg  \"x\"\t\x80");
    const std::string numbers = Written(
        [&](OutputBuffer &out) { JsonLinesWriter(out, false).writeRecord(1, line, values); });
    EXPECT_TRUE(numbers.starts_with(
        "{\"record\":1,\"line\":\"BJ1SG  \\\"X\\\"\\t\xef\xbf\xbd\",\"satellite\":null,"
        "\"values\":{\"Data Frame Mark\":4660,\"Primary Power Supply Volt\":4.3,"));
    EXPECT_NE(numbers.find("\"Battery Current\":-600,"), std::string::npos);
    EXPECT_TRUE(numbers.ends_with("\"Telemetry Data Packets\":0}}\n"));

    values[0] = -21846;
    values[44] = 5;
    const std::string display = Written(
        [&](OutputBuffer &out) { JsonLinesWriter(out, true).writeRecord(2, line, values); });
    EXPECT_NE(display.find("\"satellite\":\"XW-2E (BJ1SF)\""), std::string::npos);
    EXPECT_NE(display.find("\"Data Frame Mark\":\"Telemetry\""), std::string::npos);
    EXPECT_NE(display.find("\"Current Operating Mode\":\"Mode 8: CW Beacon, Telemetry, "
                           "Transponder, 2 Ch Heater\""),
              std::string::npos);
    EXPECT_NE(display.find("\"Battery Current\":\"-600.00\""), std::string::npos);

    values[11] = 12; // no mode text
    const std::string noMode = Written(
        [&](OutputBuffer &out) { JsonLinesWriter(out, true).writeRecord(3, line, values); });
    EXPECT_NE(noMode.find("\"Current Operating Mode\":null"), std::string::npos);
    EXPECT_EQ(std::count(noMode.begin(), noMode.end(), '\n'), 1);
}

TEST(OutputBuffer, StopsWritingAfterTheSinkFails)
{
    class FailingSink final : public OutputSink
    {
      public:
        bool write(std::string_view) override
        {
            ++writes;
            errno = EPIPE;
            return false;
        }
        int writes = 0;
    };
    FailingSink sink;
    OutputBuffer out(sink, OutputBuffer::MaxRoom);
    out.appendRepeated('x', 3 * OutputBuffer::MaxRoom);
    out.flush();
    EXPECT_TRUE(out.failed());
    EXPECT_EQ(out.error(), EPIPE);
    EXPECT_EQ(sink.writes, 1);
}

} // namespace
} // namespace orvanta::cli

/*
 * Checks in memory, without running the program, how field numbers and text become CSV and JSON
 * Lines. A test hands its writing code to one helper, which runs it on a small buffer over a
 * string sink and returns the text after a last flush. Cells from the table are compared with what
 * the shared text functions give, while whole records are compared with literal text. Sample
 * values are raw numbers, before conversion, and a field's CSV cell is its index plus one because
 * the record number comes first. The last test swaps in a sink that fails.
 */
#include "cli/cell_table.h"
#include "cli/output_buffer.h"
#include "cli/record_writer.h"
#include "cli/text_escape.h"
#include "decoder/display_text.h"
#include "decoder/number_text.h"

#include <cmath>
#include <gtest/gtest.h>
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
    // The text still in the buffer reaches the sink only here, so reading sink.text earlier would
    // miss the end.
    out.flush();
    return sink.text;
}

struct TextCase
{
    const char *name;
    // A std::string and not a literal pointer, since an input may hold a NUL.
    std::string input;
    std::string expected;
};

TEST(AppendCsvCell, QuotesOnlyWhatRfc4180Requires)
{
    // Comma, quote, LF and CR are what bring on the quotes; blanks and tabs do not. A quote inside
    // is doubled, so say "hi" becomes "say ""hi""".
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
    // Each byte that is not part of valid UTF-8 becomes its own U+FFFD (EF BF BD): the cut-off E2
    // 82 gives two and the surrogate ED A0 80 three. The input with a NUL states its length, 3,
    // because a plain literal would end at the zero. The last case doubles 2000 LFs to 4000
    // characters, so escapes have to survive the flushes between them.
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
    // Letters beyond ASCII change too: C3 A9 becomes C3 89. The sharp s, C3 9F, stays as it is,
    // and the tab is still escaped.
    EXPECT_EQ(Written([](OutputBuffer &out) {
                  AppendUpperCaseJsonText(out, "bj1sg \xc3\xa9\xc3\x9f\t");
              }),
              "BJ1SG \xc3\x89\xc3\x9f\\t");
}

// What the shared text functions make of a value, in a format's cell, after
// the comma or the member's key that comes before it.
std::string ExpectedCell(OutputFormat format, bool display, int index, double v)
{
    const bool json = format == OutputFormat::JsonLines;
    return Written([&](OutputBuffer &out) {
        if (!json) {
            // In CSV even field 0 has a comma before it, as the record number precedes it. In JSON
            // field 0 opens the values object, so the comma starts with field 1.
            out.append(',');
        } else {
            out.append(index > 0 ? "," : "");
            AppendJsonString(out, Fields[static_cast<std::size_t>(index)].caption);
            out.append(':');
        }
        // Empty for two reasons, display off or no text for this value, so the test of display has
        // to come before the test of text below.
        const auto text = display ? ValueText(index, v) : std::nullopt;
        if (!display) {
            // JSON has no way to write infinity or NaN, so such a value becomes null there; CSV
            // takes the number text as it is.
            out.append(json && !std::isfinite(v) ? "null" : GeneralNumberText(v));
        } else if (!text) {
            // A value without display text is null in JSON and an empty cell in CSV.
            out.append(json ? "null" : "");
        } else if (json) {
            AppendJsonString(out, *text);
        } else {
            AppendCsvCell(out, *text);
        }
    });
}

// A field reads as 0 to 16^length - 1, 16-bit numbers from four characters:
// the table must hold the shared texts for every one of them, in every form,
// and numbers it does not hold still get their text.
TEST(CellTable, EveryNumberOfEveryFieldGivesTheSharedText)
{
    // Fields of four characters or more have too many numbers to try in all forms, so these stand
    // for them: both ends of the 16-bit range, values around zero and a few between.
    const std::vector<std::int32_t> wide = {-32768, -21846, -600, -1, 0, 1, 4660, 32767};
    for (const OutputFormat format : {OutputFormat::Csv, OutputFormat::JsonLines}) {
        for (const bool display : {false, true}) {
            const CellTable table(format, display);
            for (int index = 0; index < ParameterCount; ++index) {
                const FieldSpec &field = Fields[static_cast<std::size_t>(index)];
                std::vector<std::int32_t> numbers = wide;
                // Short fields are tried in full and one step past each end. With length 3 the
                // loop runs to 4096, while the field reads at most 4095; that number and -1 are
                // the ones outside the field's range.
                if (field.length <= 3) {
                    numbers = {-1};
                    for (std::int32_t n = 0; n <= 1 << (4 * field.length); ++n) {
                        numbers.push_back(n);
                    }
                }
                for (const std::int32_t n : numbers) {
                    const std::string cell = Written([&](OutputBuffer &out) {
                        table.append(out, static_cast<std::size_t>(index), n);
                    });
                    // ASSERT, not EXPECT: the first difference ends the test, where a wrong rule
                    // could otherwise report thousands.
                    ASSERT_EQ(cell, ExpectedCell(format, display, index, field.conversion.apply(n)))
                        << "format " << static_cast<int>(format) << " display " << display
                        << " field " << index << " number " << n;
                }
            }
        }
    }
}

FieldNumbers SampleNumbers()
{
    // Fields not set below stay 0, and the tests count on what 0 gives, such as "ON" in cell 10
    // and "OK" in cell 15.
    FieldNumbers numbers{};
    numbers[0] = 4660; // not the frame mark: nothing to show
    numbers[1] = 43;   // 4.3
    numbers[11] = 32;  // mode 8, a mode text with commas
    numbers[12] = 0;   // -600, two decimals
    numbers[44] = 7;   // no satellite of that number
    return numbers;
}

FrameLineText LineOf(std::string_view text)
{
    FrameLineText line;
    line.append(text);
    return line;
}

// Splits a row at the commas outside quotes. A doubled quote flips the state twice, so it leaves
// the state as it was, and no quote characters reach the cells. The last cell is added after the
// loop, so a row ending in a comma gives an empty last cell, as a record without a time does.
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
    const std::string header = Written(
        [](OutputBuffer &out) { RecordWriter(out, OutputFormat::Csv, false).writeHeader(); });
    const std::vector<std::string> captions = Cells(header);
    // The captions with "record" before and "time" after them: time at index 49 makes it 50 cells,
    // 48 of them fields.
    ASSERT_EQ(captions.size(), 2U + ParameterCount);
    EXPECT_EQ(captions[0], "record");
    EXPECT_EQ(captions[48], "Telemetry Data Packets");
    EXPECT_EQ(captions[49], "time");
    EXPECT_EQ(header.back(), '\n');

    const FieldNumbers values = SampleNumbers();
    const FrameLineText line = LineOf("ignored");
    const std::string numbers = Written([&](OutputBuffer &out) {
        RecordWriter(out, OutputFormat::Csv, false).writeRecord(12, line, values, "");
    });
    // Record 12, then fields 0, 1 and 2: 4660 as it is, 43 as 4.3, and an unset 0.
    EXPECT_TRUE(numbers.starts_with("12,4660,4.3,0,"));
    EXPECT_TRUE(numbers.ends_with(",0,\n")); // the last value, then no time
    // Cell 12 is field 11, whose 32 reads as mode 8; cell 13 is field 12, whose 0 reads as -600.
    EXPECT_EQ(Cells(numbers)[12], "8");
    EXPECT_EQ(Cells(numbers)[13], "-600");

    const std::string display = Written([&](OutputBuffer &out) {
        RecordWriter(out, OutputFormat::Csv, true).writeRecord(3, line, values, "+00:01:23.4");
    });
    const std::vector<std::string> cells = Cells(display);
    ASSERT_EQ(cells.size(), 2U + ParameterCount);
    EXPECT_EQ(cells[1], ""); // frame mark: the window leaves it
    EXPECT_EQ(cells[2], "4.3");
    EXPECT_EQ(cells[10], "ON");
    // Looked for in the raw row, because Cells drops the quotes that must stand around a text with
    // commas.
    EXPECT_NE(display.find(",\"Mode 8: CW Beacon, Telemetry, Transponder, 2 Ch Heater\","),
              std::string::npos);
    EXPECT_EQ(cells[13], "-600.00");
    EXPECT_EQ(cells[15], "OK");
    // Satellite number 7 has no name, and here the number itself is shown instead of an empty
    // cell.
    EXPECT_EQ(cells[45], "7");
    EXPECT_EQ(cells[49], "+00:01:23.4");
    EXPECT_EQ(display.find('\r'), std::string::npos);
}

TEST(JsonLinesWriter, OneObjectPerFrameWithNullsWhereNothingIsShown)
{
    FieldNumbers values = SampleNumbers();
    // Lower case, two blanks, quotes, a tab and a stray byte in one line: the record must have it
    // upper-cased, with both blanks kept, the rest escaped and the byte replaced.
    const FrameLineText line = LineOf("bj1sg  \"x\"\t\x80");
    const std::string numbers = Written([&](OutputBuffer &out) {
        RecordWriter(out, OutputFormat::JsonLines, false).writeRecord(1, line, values, "");
    });
    // An empty time leaves out the time member altogether, where CSV keeps an empty cell. The
    // satellite is null because no satellite has number 7.
    EXPECT_TRUE(numbers.starts_with(
        "{\"record\":1,\"line\":\"BJ1SG  \\\"X\\\"\\t\xef\xbf\xbd\",\"satellite\":null,"
        "\"values\":{\"Data Frame Mark\":4660,\"Primary Power Supply Volt\":4.3,"));
    EXPECT_NE(numbers.find("\"Battery Current\":-600,"), std::string::npos);
    EXPECT_TRUE(numbers.ends_with("\"Telemetry Data Packets\":0}}\n"));

    // Now a mark and a satellite number that do have texts, the opposite of the sample's 4660 and
    // 7.
    values[0] = -21846;
    values[44] = 5;
    const std::string display = Written([&](OutputBuffer &out) {
        RecordWriter(out, OutputFormat::JsonLines, true)
            .writeRecord(2, line, values, "2026-12-13T10:00:05.2Z");
    });
    EXPECT_TRUE(
        display.starts_with("{\"record\":2,\"time\":\"2026-12-13T10:00:05.2Z\",\"line\":\"BJ1SG "));
    EXPECT_NE(display.find("\"satellite\":\"XW-2E (BJ1SF)\""), std::string::npos);
    EXPECT_NE(display.find("\"Data Frame Mark\":\"Telemetry\""), std::string::npos);
    EXPECT_NE(display.find("\"Current Operating Mode\":\"Mode 8: CW Beacon, Telemetry, "
                           "Transponder, 2 Ch Heater\""),
              std::string::npos);
    // Display values are strings, so the two decimals stay; the plain form above has the number
    // -600.
    EXPECT_NE(display.find("\"Battery Current\":\"-600.00\""), std::string::npos);

    values[11] = 48; // mode 12: no mode text
    const std::string noMode = Written([&](OutputBuffer &out) {
        RecordWriter(out, OutputFormat::JsonLines, true).writeRecord(3, line, values, "");
    });
    EXPECT_NE(noMode.find("\"Current Operating Mode\":null"), std::string::npos);
    // The single LF is the one that ends the record, which keeps each object on a line of its own.
    EXPECT_EQ(std::count(noMode.begin(), noMode.end(), '\n'), 1);
}

TEST(OutputBuffer, StopsWritingAfterTheSinkFails)
{
    // Fails on every write and leaves the reason in errno, which is where the buffer has to pick
    // up the error it reports.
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
    // Three times the buffer's room would need several writes, and flush asks for one more. A
    // count of 1 shows that after the first failure the sink is not called again.
    out.appendRepeated('x', 3 * OutputBuffer::MaxRoom);
    out.flush();
    EXPECT_TRUE(out.failed());
    EXPECT_EQ(out.error(), EPIPE);
    EXPECT_EQ(sink.writes, 1);
}

} // namespace
} // namespace orvanta::cli

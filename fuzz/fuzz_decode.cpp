// Any input through the batch decoder's streaming path, with the options
// taken from the first byte (bit 0 JSON Lines, bit 1 --display, bit 2
// --skipped) and the size of the chunks the input is fed in from the rest of
// it (n > 0: 2^(n-1) bytes; 0: one chunk): never crash, and the output is
// always well-formed CSV
// (50 cells a row) or JSON Lines (one valid JSON object a line) in valid
// UTF-8, every record's time a line time or absent.
#include "cli/batch_decoder.h"
#include "cli/options.h"
#include "cli/output_buffer.h"
#include "output_checks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok) {
        std::abort();
    }
}

// A decoder for one set of options, made once: making one fills its cell
// tables, which costs far more than decoding an input.
struct Harness
{
    explicit Harness(const orvanta::cli::Options &options)
        : output(outputText), messages(messageText), decoder(options, output, messages)
    {}

    orvanta::cli::StringSink outputText;
    orvanta::cli::StringSink messageText;
    orvanta::cli::OutputBuffer output;
    orvanta::cli::OutputBuffer messages;
    orvanta::cli::BatchDecoder decoder;
};

constexpr unsigned OptionBits = 3;
// The record number, the 48 values and the time.
constexpr std::size_t CsvCells = 50;

Harness &HarnessFor(unsigned options)
{
    static std::array<std::unique_ptr<Harness>, 1U << OptionBits> harnesses;
    std::unique_ptr<Harness> &harness = harnesses[options];
    if (!harness) {
        std::vector<std::string_view> arguments;
        if ((options & 1U) != 0) {
            arguments.push_back("--format=jsonl");
        }
        if ((options & 2U) != 0) {
            arguments.push_back("--display");
        }
        if ((options & 4U) != 0) {
            arguments.push_back("--skipped");
        }
        const orvanta::cli::ParsedOptions parsed = orvanta::cli::ParseOptions(arguments);
        Check(parsed.ok());
        harness = std::make_unique<Harness>(parsed.options);
        // The header, once: whatever follows must keep to it.
        harness->decoder.writeHeader();
        harness->output.flush();
        Check((options & 1U) != 0
                  ? harness->outputText.text.empty()
                  : orvanta::fuzz::WellFormedCsv(harness->outputText.text, CsvCells));
    }
    return *harness;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const unsigned options = data[0] & ((1U << OptionBits) - 1);
    // Chunks of 1 to 2^30 bytes: a line end or a character split anywhere,
    // without making most inputs crawl through in tiny pieces.
    const unsigned chunkBits = data[0] >> OptionBits;
    const std::size_t chunk = chunkBits == 0 ? 0 : std::size_t{1} << (chunkBits - 1);
    std::string_view input(reinterpret_cast<const char *>(data) + 1, size - 1);
    const bool json = (options & 1U) != 0;

    Harness &harness = HarnessFor(options);
    harness.outputText.text.clear();
    harness.messageText.text.clear();
    harness.decoder.beginInput("fuzz");
    while (!input.empty()) {
        const std::size_t n = chunk == 0 ? input.size() : std::min(chunk, input.size());
        harness.decoder.feed(input.substr(0, n));
        input.remove_prefix(n);
    }
    harness.decoder.endInput();
    harness.output.flush();
    const std::string &output = harness.outputText.text;

    Check(!harness.output.failed());
    Check(orvanta::fuzz::ValidUtf8(output));
    Check(json ? orvanta::fuzz::WellFormedJsonLines(output)
               : orvanta::fuzz::WellFormedCsv(output, CsvCells));
    Check(orvanta::fuzz::TimesWellFormed(output, json));
    return 0;
}

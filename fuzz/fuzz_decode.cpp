// Any input through the batch decoder's streaming path, with the options
// taken from the first byte (bit 0 JSON Lines, bit 1 --display, bit 2
// --skipped) and the size of the chunks the input is fed in from the rest of
// it (0: one chunk): never crash, and the output is always well-formed CSV
// (49 cells a row) or JSON Lines (one valid JSON object a line) in valid
// UTF-8.
#include "cli/batch_decoder.h"
#include "cli/options.h"
#include "cli/output_buffer.h"
#include "decoder/utf8.h"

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

// A strict JSON reader that only says whether text[pos...] is one value.
class JsonChecker
{
  public:
    explicit JsonChecker(std::string_view text) : m_text(text) {}

    bool wholeObject()
    {
        skipBlanks();
        if (!value()) {
            return false;
        }
        skipBlanks();
        return m_pos == m_text.size() && !m_text.empty() && m_text[0] == '{';
    }

  private:
    bool value()
    {
        if (m_pos >= m_text.size() || ++m_depth > 16) {
            return false;
        }
        bool ok = false;
        switch (m_text[m_pos]) {
        case '{':
            ok = object();
            break;
        case '[':
            ok = array();
            break;
        case '"':
            ok = string();
            break;
        case 't':
            ok = word("true");
            break;
        case 'f':
            ok = word("false");
            break;
        case 'n':
            ok = word("null");
            break;
        default:
            ok = number();
        }
        --m_depth;
        return ok;
    }
    bool object()
    {
        ++m_pos;
        skipBlanks();
        if (peek('}')) {
            return true;
        }
        do {
            skipBlanks();
            if (!string()) {
                return false;
            }
            skipBlanks();
            if (!peek(':')) {
                return false;
            }
            skipBlanks();
            if (!value()) {
                return false;
            }
            skipBlanks();
        } while (peek(','));
        return peek('}');
    }
    bool array()
    {
        ++m_pos;
        skipBlanks();
        if (peek(']')) {
            return true;
        }
        do {
            skipBlanks();
            if (!value()) {
                return false;
            }
            skipBlanks();
        } while (peek(','));
        return peek(']');
    }
    bool string()
    {
        if (!peek('"')) {
            return false;
        }
        while (m_pos < m_text.size()) {
            const auto c = static_cast<unsigned char>(m_text[m_pos++]);
            if (c == '"') {
                return true;
            }
            if (c < 0x20) {
                return false;
            }
            if (c == '\\') {
                if (m_pos >= m_text.size()) {
                    return false;
                }
                const char e = m_text[m_pos++];
                if (e == 'u') {
                    for (int i = 0; i < 4; ++i) {
                        if (m_pos >= m_text.size() ||
                            !std::isxdigit(static_cast<unsigned char>(m_text[m_pos++]))) {
                            return false;
                        }
                    }
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return false;
                }
            }
        }
        return false;
    }
    bool number()
    {
        const std::size_t start = m_pos;
        peek('-');
        const std::size_t digits = m_pos;
        while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) {
            ++m_pos;
        }
        if (m_pos == digits || (m_text[digits] == '0' && m_pos - digits > 1)) {
            return false;
        }
        if (peek('.')) {
            const std::size_t fraction = m_pos;
            while (m_pos < m_text.size() &&
                   std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) {
                ++m_pos;
            }
            if (m_pos == fraction) {
                return false;
            }
        }
        return m_pos > start;
    }
    bool word(std::string_view w)
    {
        if (m_text.substr(m_pos, w.size()) != w) {
            return false;
        }
        m_pos += w.size();
        return true;
    }
    bool peek(char c)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos] == ' ') {
            ++m_pos;
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_depth = 0;
};

// RFC 4180 records ended by LF; every record must have `cells` cells.
bool WellFormedCsv(std::string_view text, std::size_t cells)
{
    std::size_t count = 1;
    bool quoted = false;
    bool cellStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    ++i;
                } else {
                    quoted = false;
                    if (i + 1 < text.size() && text[i + 1] != ',' && text[i + 1] != '\n') {
                        return false;
                    }
                }
            }
            continue;
        }
        if (c == '"') {
            if (!cellStart) {
                return false;
            }
            quoted = true;
        } else if (c == ',') {
            ++count;
            cellStart = true;
            continue;
        } else if (c == '\n') {
            if (count != cells) {
                return false;
            }
            count = 1;
        } else if (c == '\r') {
            return false;
        }
        cellStart = c == '\n';
    }
    return !quoted && (text.empty() || text.back() == '\n');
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
        Check((options & 1U) != 0 ? harness->outputText.text.empty()
                                  : WellFormedCsv(harness->outputText.text, 49));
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
    const std::size_t chunk = data[0] >> OptionBits;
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
    Check(orvanta::ToValidUtf8(output) == output);
    if (json) {
        std::size_t start = 0;
        for (std::size_t end; (end = output.find('\n', start)) != std::string::npos;
             start = end + 1) {
            Check(JsonChecker(std::string_view(output).substr(start, end - start)).wholeObject());
        }
        Check(start == output.size());
    } else {
        Check(WellFormedCsv(output, 49));
    }
    return 0;
}

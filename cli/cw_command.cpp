#include "cw_command.h"

#include "audio/audio_decoder.h"
#include "audio/audio_file.h"
#include "audio/file_decoding.h"
#include "cw_options.h"
#include "output_buffer.h"
#include "platform.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace orvanta::cli {
namespace {

constexpr std::string_view StandardInputLabel = "<stdin>";
// 16-bit samples read from standard input at a time: a read returns what a
// pipe holds, so a live stream is decoded as it comes.
constexpr std::size_t RawBlockBytes = std::size_t{64} * 1024;
constexpr float Int16FullScale = 32768.0F;

void WriteMessage(int fd, std::string_view text)
{
    FdSink sink(fd);
    static_cast<void>(sink.write(text)); // nowhere left to report a failure
}

void ReportFailure(int fd, std::string_view subject, std::string_view message)
{
    WriteMessage(fd, std::string(CwProgramName) + ": " + std::string(subject) + ": " +
                         std::string(message) + "\n");
}

// Each line is written at once, so that a reader sees it as soon as it is
// decoded; after a failed write (a closed pipe) nothing more is written.
class LineWriter
{
  public:
    explicit LineWriter(int fd) : m_sink(fd) {}

    void write(const std::string &line)
    {
        if (m_error != 0) {
            return;
        }
        m_line.assign(line);
        m_line += '\n';
        if (!m_sink.write(m_line)) {
            m_error = errno;
        }
    }
    [[nodiscard]] bool failed() const { return m_error != 0; }
    [[nodiscard]] int error() const { return m_error; }

  private:
    FdSink m_sink;
    std::string m_line;
    int m_error = 0;
};

// Decodes one recording; false when it could not be read to its end.
bool DecodeRecording(const std::string &file, const CwOptions &options, StandardStreams streams,
                     LineWriter &out)
{
    const bool standardInput = file == "-";
    const std::string_view label = standardInput ? StandardInputLabel : std::string_view(file);
    audio::AudioOpenResult opened =
        standardInput ? audio::AudioFile::openDescriptor(streams.input) : audio::AudioFile::open(file);
    if (!opened.file) {
        ReportFailure(streams.error, label, opened.error);
        return false;
    }
    const audio::DecodeOutcome outcome =
        audio::DecodeAudio(*opened.file, {options.toneHz, options.wordsPerMinute},
                        {[&out](const std::string &line) { out.write(line); },
                         [&out](double /*fraction*/) {
                             return !out.failed();
                         }});
    if (!outcome.error.empty()) {
        ReportFailure(streams.error, label, outcome.error);
        return false;
    }
    return true;
}

// Decodes signed 16-bit little-endian mono samples from standard input;
// false when reading failed.
bool DecodeRawInput(const CwOptions &options, StandardStreams streams, LineWriter &out)
{
    audio::AudioDecoder decoder(options.rawRateHz, {options.toneHz, options.wordsPerMinute});
    std::vector<char> bytes(RawBlockBytes + 1);
    std::vector<float> samples;
    std::size_t held = 0; // a byte of a sample split between two reads
    const auto handOver = [&decoder, &out] {
        for (const std::string &line : decoder.takeLines()) {
            out.write(line);
        }
    };
    while (!out.failed()) {
        const std::ptrdiff_t got = ReadSome(streams.input, bytes.data() + held, RawBlockBytes);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ReportFailure(streams.error, StandardInputLabel, std::strerror(errno));
            return false;
        }
        if (got == 0) {
            break;
        }
        const std::size_t size = held + static_cast<std::size_t>(got);
        samples.resize(size / 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const auto low = static_cast<unsigned char>(bytes[2 * i]);
            const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
            const auto value = static_cast<std::int16_t>(low | (high << 8U));
            samples[i] = static_cast<float>(value) / Int16FullScale;
        }
        held = size % 2;
        if (held != 0) {
            bytes[0] = bytes[size - 1];
        }
        decoder.push(samples);
        handOver();
    }
    decoder.finish();
    handOver();
    return true;
}

} // namespace

int RunCwCommand(std::span<const std::string_view> arguments, StandardStreams streams)
{
    const ParsedCwOptions parsed = ParseCwOptions(arguments);
    if (!parsed.ok()) {
        WriteMessage(streams.error, std::string(CwProgramName) + ": " + parsed.error + "\n" +
                                        std::string(CwUsageText()));
        return ExitBadOption;
    }
    const CwOptions &options = parsed.options;
    if (options.help) {
        WriteMessage(streams.output, CwUsageText());
        return ExitSuccess;
    }
    if (options.version) {
        WriteMessage(streams.output, CwVersionText());
        return ExitSuccess;
    }

    LineWriter out(streams.output);
    int status = ExitSuccess;
    if (options.rawRateHz > 0.0) {
        if (!DecodeRawInput(options, streams, out)) {
            status = ExitUnreadableInput;
        }
    }
    for (const std::string &file : options.files) {
        if (out.failed()) {
            break;
        }
        if (!DecodeRecording(file, options, streams, out)) {
            status = ExitUnreadableInput;
        }
    }
    // A reader that stops early (head) closes the pipe: that is its choice,
    // not a failure, so the program ends quietly.
    if (out.failed() && out.error() != EPIPE) {
        ReportFailure(streams.error, "standard output", std::strerror(out.error()));
        return ExitUnreadableInput;
    }
    return status;
}

} // namespace orvanta::cli

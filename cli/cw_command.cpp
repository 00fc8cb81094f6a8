#include "cw_command.h"

#include "audio/audio_file.h"
#include "audio/file_decoding.h"
#include "audio/raw_input.h"
#include "beacon_format.h"
#include "cw_options.h"
#include "decoder/line_time.h"
#include "options.h"
#include "output_buffer.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace orvanta::cli {
namespace {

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

cw::DecoderOptions DecoderOptionsOf(const CwOptions &options)
{
    return BeaconDecoderOptions(options.toneHz, options.wordsPerMinute);
}

// A line as printed: with --timestamps, the time of its first mark first,
// in UTC when the stream's start is known, else as the offset from it.
std::string LineText(const cw::DecodedLine &line, const CwOptions &options,
                     std::optional<double> startUnixSeconds)
{
    std::string text = line.text;
    if (options.confidence) {
        char margin[32];
        std::snprintf(margin, sizeof margin, "\t%.1f", static_cast<double>(line.confidence));
        text += margin;
    }
    if (!options.timestamps) {
        return text;
    }
    const std::string time = startUnixSeconds ? UtcTimeText(*startUnixSeconds + line.startSeconds)
                                              : OffsetTimeText(line.startSeconds);
    return time + '\t' + text;
}

// Decodes a source to its end, each line written as soon as it is complete;
// false when it could not be read to its end.
bool Decode(audio::SampleSource &source, std::string_view label, const CwOptions &options,
            std::optional<double> startUnixSeconds, StandardStreams streams, LineWriter &out,
            std::size_t &doubtfulLines)
{
    const audio::DecodeOutcome outcome =
        audio::DecodeAudio(source, DecoderOptionsOf(options),
                           {[&](const cw::DecodedLine &line) {
                                doubtfulLines += line.doubtful > 0 ? 1 : 0;
                                out.write(LineText(line, options, startUnixSeconds));
                            },
                            [&out](double /*fraction*/) {
                                return !out.failed();
                            }});
    if (!outcome.error.empty()) {
        ReportFailure(streams.error, label, outcome.error);
        return false;
    }
    return true;
}

// Decodes one recording; false when it could not be read to its end.
bool DecodeRecording(const std::string &file, const CwOptions &options, StandardStreams streams,
                     LineWriter &out, std::size_t &doubtfulLines)
{
    const bool standardInput = file == "-";
    const std::string_view label = standardInput ? StandardInputLabel : std::string_view(file);
    audio::AudioOpenResult opened = standardInput ? audio::AudioFile::openDescriptor(streams.input)
                                                  : audio::AudioFile::open(file);
    if (!opened.file) {
        ReportFailure(streams.error, label, opened.error);
        return false;
    }
    const std::optional<double> start = standardInput ? std::nullopt : RecordingStartFromName(file);
    return Decode(*opened.file, label, options, start, streams, out, doubtfulLines);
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
    std::size_t doubtfulLines = 0;
    if (options.rawRateHz > 0.0) {
        audio::RawInput raw(streams.input, options.rawRateHz);
        // Live samples: the clock tells when the stream began.
        const double now =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        if (!Decode(raw, StandardInputLabel, options, now, streams, out, doubtfulLines)) {
            status = ExitUnreadableInput;
        }
    }
    for (const std::string &file : options.files) {
        if (out.failed()) {
            break;
        }
        if (!DecodeRecording(file, options, streams, out, doubtfulLines)) {
            status = ExitUnreadableInput;
        }
    }
    if (doubtfulLines > 0) {
        WriteMessage(streams.error, std::string(CwProgramName) + ": " +
                                        std::to_string(doubtfulLines) +
                                        (doubtfulLines == 1 ? " line" : " lines") +
                                        " with doubtful characters, written as '?'\n");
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

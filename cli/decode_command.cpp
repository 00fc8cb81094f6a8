/*
 * Runs the whole command, from the arguments to the exit status. Bad options, help and version are
 * answered first, written straight to a descriptor; otherwise one decoder takes the inputs in
 * order and writes rows and messages through two buffers. An input that can't be read is reported
 * and the next one follows, while a failed output ends the loop.
 */
#include "decode_command.h"

#include "batch_decoder.h"
#include "options.h"
#include "output_buffer.h"
#include "platform.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace orvanta::cli {
namespace {

constexpr std::size_t MessageBufferSize = std::size_t{16} * 1024;

void WriteMessage(int fd, std::string_view text)
{
    FdSink sink(fd);
    static_cast<void>(sink.write(text)); // nowhere left to report a failure
}

// error is an errno value. The line is built whole before it is written, such as "orvanta-decode:
// a.log: No such file or directory".
void ReportFailure(int fd, std::string_view subject, int error)
{
    std::string message(ProgramName);
    message += ": ";
    message += subject;
    message += ": ";
    message += std::strerror(error);
    message += '\n';
    WriteMessage(fd, message);
}

// Owns one descriptor for one pass of the file loop. Copying is deleted because two owners would
// close the same descriptor twice; a negative one means the open failed, and nothing is closed.
class InputFile
{
  public:
    explicit InputFile(const std::string &path) : m_fd(OpenForReading(path)) {}
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;
    ~InputFile()
    {
        if (m_fd >= 0) {
            CloseFile(m_fd);
        }
    }
    [[nodiscard]] int fd() const { return m_fd; }

  private:
    int m_fd;
};

} // namespace

int RunDecodeCommand(std::span<const std::string_view> arguments, StandardStreams streams)
{
    const ParsedOptions parsed = ParseOptions(arguments);
    if (!parsed.ok()) {
        WriteMessage(streams.error, std::string(ProgramName) + ": " + parsed.error + "\n" +
                                        std::string(UsageText()));
        return ExitBadOption;
    }
    const Options &options = parsed.options;
    if (options.help) {
        WriteMessage(streams.output, UsageText());
        return ExitSuccess;
    }
    if (options.version) {
        WriteMessage(streams.output, VersionText());
        return ExitSuccess;
    }

    // The buffers refer to the sinks and the decoder is given the buffers, so this order of
    // declaration matters. OutputBuffer has no flushing destructor, hence the explicit flushes at
    // the end.
    FdSink outputSink(streams.output);
    FdSink messageSink(streams.error);
    OutputBuffer output(outputSink);
    OutputBuffer messages(messageSink, MessageBufferSize);
    BatchDecoder decoder(options, output, messages);
    // Rows from a pipe or a terminal are wanted as they arrive; a file is
    // decoded at full speed.
    const Flushing live = IsRegularFile(streams.input) ? Flushing::WhenFull : Flushing::EachRecord;
    output.setFlushing(live);
    decoder.writeHeader();
    int status = ExitSuccess;
    for (const std::string &file : options.files) {
        const bool standardInput = file == StandardInputName;
        // Set anew for each input: with "a.log -" and a piped standard input, a.log goes out in
        // full buffers and "-" record by record.
        output.setFlushing(standardInput ? live : Flushing::WhenFull);
        messages.setFlushing(standardInput ? live : Flushing::WhenFull);
        int error = 0;
        if (standardInput) {
            error = decoder.decode(streams.input, StandardInputLabel);
        } else {
            InputFile input(file);
            error = input.fd() < 0 ? errno : decoder.decode(input.fd(), file);
        }
        if (output.failed()) {
            break;
        }
        if (error != 0) {
            output.flush(); // the rows so far come before the message
            ReportFailure(streams.error, file, error);
            status = ExitUnreadableInput;
        }
    }
    output.flush();
    messages.flush();
    // A reader that stops early (head) closes the pipe: that is its choice,
    // not a failure, so the program ends quietly.
    const int outputError = output.error();
    // EPIPE still returns status, so an input that failed earlier keeps its exit status of 1.
    if (outputError != 0 && outputError != EPIPE) {
        ReportFailure(streams.error, "standard output", outputError);
        return ExitUnreadableInput;
    }
    return status;
}

} // namespace orvanta::cli

// orvanta-cw run as a process on recordings made at test time: the lines on
// standard output, the messages naming each file, the exit statuses, the
// raw sample stream.

#include "cw/front/carrier_canceller.h"
#include "tests/support/keyed_audio.h"
#include "tests/support/shell_run.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <orvanta/version.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orvanta {
namespace {

namespace fs = std::filesystem;

// The macro expands to the path of the program. RunShell puts it in place of "$P", and the
// live-stream test hands it to execl.
const std::string Program = ORVANTA_CW_PATH;
const std::string DecodeProgram = ORVANTA_DECODE_PATH;

using test::ProcessResult;
using test::ReadFile;
using test::WriteFile;

// The recordings of every test, made once: two passes as WAV, Ogg Vorbis and
// raw 16-bit samples, a cut FLAC file and a text file.
class OrvantaCw : public ::testing::Test
{
  protected:
    // Runs once before the first test of the suite, and the tests then share the files. A failed
    // ASSERT returns early, leaving the later recordings unmade.
    static void SetUpTestSuite()
    {
        // The process id keeps two runs at the same time out of each other's folder.
        dir = fs::path(testing::TempDir()) / ("orvanta-cw-process-" + std::to_string(getpid()));
        fs::create_directories(dir);
        // The default rate has to be 8000 Hz: first.s16 carries no header, and the tests read it
        // with --raw 8000.
        test::KeyedTone tone;
        const std::vector<float> first = test::KeyText("VVV DE BJ1SB 73", tone);
        ASSERT_TRUE(test::WriteAudio((dir / "first.wav").string(), SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                                     tone.rateHz, 1, first));
        std::string raw;
        for (const float sample : first) {
            // Full scale of 1.0 maps to 32767, and 0.5 gives 16383.5, which rounds to 16384. Its
            // bytes are then written low byte first, as 00 40.
            const auto value = static_cast<std::int16_t>(std::lround(sample * 32767.0F));
            raw += static_cast<char>(value & 0xFF);
            // The shift keeps the sign, so -1 is written as FF FF.
            raw += static_cast<char>((value >> 8) & 0xFF);
        }
        WriteFile(dir / "first.s16", raw);

        // Rate, pitch and speed all differ from the first recording, so a run over both files
        // meets a change of all three between them.
        tone.rateHz = 48000.0;
        tone.toneHz = 1200.0;
        tone.wordsPerMinute = 18.0;
        tone.seed = 2;
        ASSERT_TRUE(test::WriteAudio((dir / "second.ogg").string(),
                                     SF_FORMAT_OGG | SF_FORMAT_VORBIS, tone.rateHz, 1,
                                     test::KeyText("TEST 1 2 3", tone)));
        ASSERT_TRUE(test::WriteAudio((dir / "cut.flac").string(), SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
                                     tone.rateHz, 1, test::KeyText("TEST 1 2 3", tone)));
        // The file is written whole and then cut in half, so its header still gives the full
        // length. That is what lets the program report how much of the 10.0 s it got.
        const std::string flac = ReadFile(dir / "cut.flac");
        WriteFile(dir / "cut.flac", std::string_view(flac).substr(0, flac.size() / 2));
        WriteFile(dir / "notes.txt", "BJ1SB 1234\r\n");

        // A whole beacon frame, for the pipeline into orvanta-decode.
        tone = {};
        // The settings are back at their defaults here. With those of the second recording still
        // in place, the frame would be keyed at 48 kHz and 18 words a minute.
        ASSERT_TRUE(test::WriteAudio((dir / "frame.flac").string(),
                                     SF_FORMAT_FLAC | SF_FORMAT_PCM_16, tone.rateHz, 1,
                                     test::KeyText(Frame, tone)));
    }

    // Runs a shell command line in the recordings' folder, "$P" standing for
    // the program and "$D" for orvanta-decode.
    static ProcessResult RunShell(const std::string &commandLine)
    {
        return test::RunShell(dir, {{"P", Program}, {"D", DecodeProgram}}, commandLine, dir);
    }

    // Empty until SetUpTestSuite has run, so it can be used inside tests but not to initialise
    // other static values.
    static inline fs::path dir;
    static inline const std::string firstLines = "VVV DE BJ1SB 73\n";
    static inline const std::string secondLines = "TEST 1 2 3\n";
    static inline const std::string Frame{test::SampleFrame};
};

TEST_F(OrvantaCw, RecordingsGiveTheirLinesFromFilesAndStandardInput)
{
    // A missing file name and "-" both mean standard input, and --raw takes its rate in either
    // spelling. With two files the lines come in the order of the arguments.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"$P first.wav second.ogg", firstLines + secondLines},
        {"$P < first.wav", firstLines},
        {"cat second.ogg | $P -", secondLines},
        {"$P --raw 8000 < first.s16", firstLines},
        {"cat first.s16 | $P --raw=8000", firstLines},
    };
    for (const auto &[commandLine, expected] : cases) {
        SCOPED_TRACE(commandLine);
        const ProcessResult run = RunShell(commandLine);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, expected);
    }
}

TEST_F(OrvantaCw, UnreadableFilesAreNamedAndTheOthersStillDecoded)
{
    // The four bad inputs stand between two good ones, so the last lines appear only if the
    // program carries on after each failure.
    const ProcessResult run =
        RunShell("$P first.wav notes.txt cut.flac missing.wav . second.ogg < /dev/null");
    // One failed input is enough for status 1, even though other files were decoded.
    EXPECT_EQ(run.status, 1);
    // Where the cut falls in the FLAC stream depends on its encoder.
    const std::string cutLine = "orvanta-cw: cut.flac: cut short after ";
    // The time after these words varies, so this message is found by its fixed start and end and
    // taken out before the rest is compared.
    const std::size_t cutAt = run.err.find(cutLine);
    ASSERT_NE(cutAt, std::string::npos) << run.err;
    const std::size_t cutEnd = run.err.find(" of 10.0 s\n", cutAt);
    ASSERT_NE(cutEnd, std::string::npos) << run.err;
    // 11 is the length of " of 10.0 s" with its line end. What remains must be exactly the other
    // three messages in argument order, so an unexpected extra one fails here too.
    EXPECT_EQ(run.err.substr(0, cutAt) + run.err.substr(cutEnd + 11),
              "orvanta-cw: notes.txt: not a recording in a known format\n"
              "orvanta-cw: missing.wav: No such file or directory\n"
              "orvanta-cw: .: Is a directory\n");
    // Only the start and the end are compared, because the cut FLAC file may give text in between,
    // and how much depends on the cut.
    EXPECT_TRUE(run.out.starts_with(firstLines));
    EXPECT_TRUE(run.out.ends_with(secondLines));

    const ProcessResult fromInput = RunShell("$P < notes.txt");
    EXPECT_EQ(fromInput.status, 1);
    EXPECT_EQ(fromInput.err, "orvanta-cw: <stdin>: not a recording in a known format\n");
}

TEST_F(OrvantaCw, BadOptionsExitTwoWithTheUsage)
{
    for (const char *options : {"--bogus first.wav", "--tone 5000 first.wav", "--wpm",
                                "--raw 8000 first.wav", "--raw 1000"}) {
        SCOPED_TRACE(options);
        // Good samples wait on standard input, yet the output must stay empty: bad options stop
        // the program before it decodes anything.
        const ProcessResult run = RunShell(std::string("$P ") + options + " < first.s16");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("orvanta-cw: "));
        EXPECT_NE(run.err.find("Usage: orvanta-cw [--tone HZ]"), std::string::npos);
    }
}

TEST_F(OrvantaCw, HelpAndVersionGoToStandardOutput)
{
    // Help that was asked for is a success on standard output, while the same usage after a bad
    // option goes to standard error with status 2.
    const ProcessResult help = RunShell("$P --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: orvanta-cw "));
    EXPECT_EQ(help.err, "");
    const ProcessResult version = RunShell("$P --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "orvanta-cw " + std::string(ProjectVersion) + "\n");
}

TEST_F(OrvantaCw, RawInputOfAnyLengthIsRead)
{
    // An odd byte at the end and no samples at all are both no failure.
    for (const char *commandLine : {"printf '\\001' | $P --raw 8000", "$P --raw 48000 < /dev/null",
                                    "head -c 300001 /dev/zero | $P --raw 11025"}) {
        SCOPED_TRACE(commandLine);
        // The first command sends a single byte, which is half a sample. The last sends 300001
        // zero bytes: 150000 samples, or about 13.6 s of silence at 11025 Hz, and one byte left
        // over.
        const ProcessResult run = RunShell(commandLine);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(OrvantaCw, BeaconFrameFromARecordingReachesOrvantaDecode)
{
    // Without pipefail the status would be that of the last program alone, and a failure of the
    // first one would go unseen.
    const ProcessResult run = RunShell("set -o pipefail; $P frame.flac | $D --format jsonl");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.starts_with("{\"record\":1,\"line\":\"" + Frame + "\"")) << run.out;
    // Each record is one line, so a single line end shows that the frame was not split or given
    // twice.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
}

TEST_F(OrvantaCw, TimestampsGiveUtcFromASatnogsNameElseTheOffsetAndReachOrvantaDecode)
{
    // The frame's first mark comes after a second of silence.
    const std::string satnogs = "satnogs_1234567_2026-12-13T10-00-00.flac";
    // The same audio is decoded under two names. The copy's name holds 10-00-00, and one second of
    // silence makes that 10:00:01.0Z. The plain name holds no time, so its line gets the offset
    // +00:00:01.0.
    const ProcessResult run =
        RunShell("cp frame.flac " + satnogs + " && $P --timestamps " + satnogs + " frame.flac");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "2026-12-13T10:00:01.0Z\t" + Frame + "\n" + "+00:00:01.0\t" + Frame + "\n");

    // Uses the copy that the first command made, so the two runs must stay in this order.
    const ProcessResult decoded =
        RunShell("set -o pipefail; $P --timestamps " + satnogs + " | $D --format jsonl");
    EXPECT_EQ(decoded.status, 0);
    EXPECT_TRUE(decoded.out.starts_with("{\"record\":1,\"time\":\"2026-12-13T10:00:01.0Z\","
                                        "\"line\":\"" +
                                        Frame + "\""))
        << decoded.out;
}

TEST_F(OrvantaCw, ClosedOutputPipeEndsQuietly)
{
    // head leaves after the first of four transmissions, and later lines meet a closed pipe.
    // Because of pipefail the program itself must end with 0: death by SIGPIPE would show as 141.
    const ProcessResult run =
        RunShell("cat first.s16 first.s16 first.s16 first.s16 > four.s16; set -o pipefail; "
                 "$P --raw 8000 < four.s16 | head -n 1");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, firstLines);
}

// A live stream: the line comes out once its transmission has ended, while
// standard input is still open.
TEST_F(OrvantaCw, RawInputPrintsEachLineAsSoonAsItIsComplete)
{
    std::array<int, 2> input{};
    std::array<int, 2> output{};
    ASSERT_EQ(pipe(input.data()), 0);
    ASSERT_EQ(pipe(output.data()), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(input[0], 0);
        dup2(output[1], 1);
        // The child has to drop its own copy of the write end. While it held one, its standard
        // input would never come to an end.
        close(input[1]);
        close(output[0]);
        // The path is given twice because the second one is the program's argv[0]. The cast gives
        // the variable argument list a real null pointer as its end.
        execl(Program.c_str(), Program.c_str(), "--raw", "8000", static_cast<char *>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers and buffered output copied
        // from the test process, and 127 fails the status check at the end.
        _exit(127);
    }
    // With the parent's copies closed, only the child holds the other ends. If it dies, read
    // reports the end of the output instead of waiting.
    close(input[0]);
    close(output[1]);
    // The transmission ends with 3 s of quiet; 3 s more keep the stream going,
    // beyond the audio the carrier canceller holds back.
    const double quietSeconds = 3.0 + cw::CarrierSettings{}.historySeconds;
    // Each sample has two bytes, so 3 s of quiet alone are 24000 samples or 48000 zero bytes.
    const std::string samples =
        ReadFile(dir / "first.s16") +
        std::string(static_cast<std::size_t>(quietSeconds * 8000) * 2, '\0');
    ASSERT_EQ(write(input[1], samples.data(), samples.size()),
              static_cast<ssize_t>(samples.size()));

    // The write end is still open at this point, so a line that arrives now was set off by the
    // samples and not by the end of the input.
    std::string got;
    pollfd ready{output[0], POLLIN, 0};
    // Generous: a stream that never answers fails here instead of hanging.
    while (got.find('\n') == std::string::npos && poll(&ready, 1, 60000) == 1) {
        std::array<char, 256> buffer{};
        const ssize_t n = read(output[0], buffer.data(), buffer.size());
        // Zero means that the child has closed its output, and a negative value is an error.
        // Either way the comparison below then fails on an incomplete line.
        if (n <= 0) {
            break;
        }
        got.append(buffer.data(), static_cast<std::size_t>(n));
    }
    EXPECT_EQ(got, firstLines);

    // This must come before waitpid: the child reads until its input ends, and both sides would
    // otherwise wait for each other.
    close(input[1]);
    int status = -1;
    waitpid(child, &status, 0);
    close(output[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
} // namespace orvanta

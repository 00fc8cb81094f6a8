// The audio front: libsndfile formats read in blocks and mixed to mono,
// failures as messages, and the whole-file decoding the tools share.

#include "audio/audio_decoder.h"
#include "audio/audio_file.h"
#include "audio/file_decoding.h"
#include "tests/support/keyed_audio.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace orvanta::audio {
namespace {

namespace fs = std::filesystem;

const std::string Text = "VVV DE BJ1SB 73";

// Call this only from a running test: outside one there is no current test info to take the name
// from. Test name and process id keep tests that run side by side out of each other's files.
fs::path TestDir()
{
    const auto *info = testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::path(testing::TempDir()) /
                   ("orvanta-cw-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

std::string ReadBytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators take the bytes as they are, where formatted extraction would skip
    // blanks and line ends. A file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path &path, std::string_view bytes)
{
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the caller opens it. Opening truncates, so a shorter text leaves no tail of an earlier one.
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Decoded
{
    std::vector<std::string> lines;
    DecodeOutcome outcome;
};

Decoded DecodeFile(const fs::path &path)
{
    Decoded decoded;
    AudioOpenResult opened = AudioFile::open(path.string());
    // The fatal ASSERT macros need a function returning void, so the failure is only recorded here
    // and the early return below keeps the null file from being used.
    EXPECT_TRUE(opened.file) << opened.error;
    if (!opened.file) {
        return decoded;
    }
    decoded.outcome = DecodeAudio(
        *opened.file, {},
        {[&decoded](const cw::DecodedLine &line) { decoded.lines.push_back(line.text); }, {}});
    return decoded;
}

struct FormatCase
{
    const char *name;
    // libsndfile's container and sample encoding, joined with a bitwise or.
    int format;
    double rateHz;
};

const std::vector<FormatCase> Formats = {
    {"wav-8k.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000.0},
    {"wav-48k.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000.0},
    {"flac-8k.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000.0},
    {"flac-48k.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000.0},
    {"vorbis-8k.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000.0},
    {"vorbis-48k.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 48000.0},
    {"opus-48k.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000.0},
};

TEST(AudioFile, EveryFormatAndRateGivesTheSameText)
{
    const fs::path dir = TestDir();
    for (const FormatCase &c : Formats) {
        SCOPED_TRACE(c.name);
        test::KeyedTone tone;
        // The tone must be keyed at the rate the file declares; otherwise speed and pitch would
        // both be off by the ratio of the two, sixfold between 8 and 48 kHz.
        tone.rateHz = c.rateHz;
        const std::vector<float> samples = test::KeyText(Text, tone);
        const fs::path path = dir / c.name;
        ASSERT_TRUE(test::WriteAudio(path.string(), c.format, c.rateHz, 1, samples));

        AudioOpenResult opened = AudioFile::open(path.string());
        ASSERT_TRUE(opened.file) << opened.error;
        EXPECT_EQ(opened.file->sampleRateHz(), c.rateHz);
        EXPECT_EQ(opened.file->channels(), 1);

        // Opens the path a second time, with its own reader, so the checks above have not used up
        // any of its samples.
        const Decoded decoded = DecodeFile(path);
        EXPECT_EQ(decoded.outcome.error, "");
        EXPECT_FALSE(decoded.outcome.cancelled);
        EXPECT_NEAR(decoded.outcome.seconds, static_cast<double>(samples.size()) / c.rateHz, 0.1);
        // One line, blanks included: a word gap read wrongly or a line split in two fails here as
        // much as a wrong character.
        EXPECT_EQ(decoded.lines, std::vector<std::string>{Text});
    }
}

TEST(AudioFile, StereoIsMixedToMonoInBlocks)
{
    const fs::path path = TestDir() / "stereo.wav";
    std::vector<float> interleaved;
    for (int i = 0; i < 10000; ++i) {
        // The left channel ramps from 0 to 0.495 while the right stays constant, so neither
        // channel alone passes for the mean: frame 74 gives (0.37 - 0.25) / 2 = 0.06. Float
        // samples in the file avoid rounding to 16 bits, which the comparison below would not
        // tolerate.
        interleaved.push_back(static_cast<float>(i % 100) / 200.0F); // left
        interleaved.push_back(-0.25F);                               // right
    }
    ASSERT_TRUE(
        test::WriteAudio(path.string(), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000.0, 2, interleaved));
    AudioOpenResult opened = AudioFile::open(path.string());
    ASSERT_TRUE(opened.file) << opened.error;
    AudioFile &file = *opened.file;
    EXPECT_EQ(file.channels(), 2);
    EXPECT_EQ(file.frameCount(), 10000);
    std::vector<float> block;
    std::vector<float> mono;
    // 10000 frames do not divide by 3000, so the end of the file falls inside a block and a short
    // one must still be delivered. A false return ends the loop for a failure too, hence the check
    // for an empty error after it.
    while (file.read(block, 3000)) {
        EXPECT_LE(block.size(), 3000U);
        mono.insert(mono.end(), block.begin(), block.end());
    }
    EXPECT_EQ(file.error(), "");
    EXPECT_EQ(file.framesRead(), 10000);
    ASSERT_EQ(mono.size(), 10000U);
    // 37 shares no factor with the ramp's period of 100, so the 271 samples checked still meet
    // each of its values.
    for (std::size_t i = 0; i < mono.size(); i += 37) {
        ASSERT_FLOAT_EQ(mono[i], (static_cast<float>(i % 100) / 200.0F - 0.25F) / 2.0F) << i;
    }
}

struct BrokenCase
{
    const char *name;
    std::string bytes;
    // Empty where the wording is left open: each message starts with an empty string, so only the
    // check that there is a message counts.
    std::string error; // the start of the message
    // Separates bytes that are no recording at all from a recognised recording that cannot be
    // used.
    bool notAudio;
};

// Leaves the file in dir and returns a copy of its bytes, so a caller can cut the copy and write
// it back over the same path.
std::string Recording(const fs::path &dir, const char *name, int format, double rateHz)
{
    test::KeyedTone tone;
    tone.rateHz = rateHz;
    const fs::path path = dir / name;
    EXPECT_TRUE(test::WriteAudio(path.string(), format, rateHz, 1, test::KeyText("TEST", tone)));
    return ReadBytes(path);
}

TEST(AudioFile, BrokenFilesCannotBeOpened)
{
    const fs::path dir = TestDir();
    // The first 30 bytes keep the RIFF and WAVE marks but end inside the format chunk; 100 bytes
    // of the Ogg file keep its page signature but not the complete Vorbis headers. Both are thus
    // known formats, only damaged.
    const std::string wav = Recording(dir, "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000.0);
    const std::string ogg = Recording(dir, "a.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000.0);
    const std::vector<BrokenCase> cases = {
        {"text", "BJ1SB 1234\r\nchatter\r\n", "not a recording in a known format", true},
        {"empty", "", "not a recording in a known format", true},
        {"WAV header cut", wav.substr(0, 30), "", false},
        {"Ogg headers cut", ogg.substr(0, 100), "", false},
        {"rate too low", Recording(dir, "slow.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4000.0),
         "sample rate 4000 Hz, outside 8000 to 384000 Hz", false},
    };
    for (const BrokenCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Without an extension, only the content can tell the format. Each case overwrites the one
        // before.
        const fs::path path = dir / "broken";
        WriteBytes(path, c.bytes);
        const AudioOpenResult opened = AudioFile::open(path.string());
        EXPECT_FALSE(opened.file);
        EXPECT_NE(opened.error, "");
        EXPECT_TRUE(opened.error.starts_with(c.error)) << opened.error;
        EXPECT_EQ(opened.notAudio, c.notAudio);
    }
    // These are the system's own texts for ENOENT and EISDIR, compared in full.
    EXPECT_EQ(AudioFile::open((dir / "missing.wav").string()).error, "No such file or directory");
    EXPECT_EQ(AudioFile::open(dir.string()).error, "Is a directory");
}

// A cut file opens, gives what it holds and then says it was cut.
TEST(AudioFile, CutFilesAreDecodedToTheCutAndSaySo)
{
    const fs::path dir = TestDir();
    const std::vector<FormatCase> formats = {
        {"cut.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000.0},
        {"cut.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000.0},
        {"cut.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000.0},
        {"cut.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000.0},
    };
    for (const FormatCase &c : formats) {
        SCOPED_TRACE(c.name);
        const std::string whole = Recording(dir, c.name, c.format, c.rateHz);
        const fs::path path = dir / c.name;
        // The headers stand at the front, so half of the file still opens and the cut falls in the
        // audio.
        WriteBytes(path, std::string_view(whole).substr(0, whole.size() / 2));
        const Decoded decoded = DecodeFile(path);
        EXPECT_TRUE(decoded.outcome.error.starts_with("cut short after ")) << decoded.outcome.error;
        // The error does not void the result: the seconds decoded before the cut are reported
        // along with it.
        EXPECT_GT(decoded.outcome.seconds, 0.5);
    }
}

TEST(AudioFile, CancelStopsAtTheNextBlock)
{
    const fs::path path = TestDir() / "long.wav";
    test::KeyedTone tone;
    ASSERT_TRUE(test::WriteAudio(path.string(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000.0, 1,
                                 test::KeyText("TEST TEST", tone)));
    AudioOpenResult opened = AudioFile::open(path.string());
    ASSERT_TRUE(opened.file);
    std::vector<double> reports;
    // The progress callback returns true to go on. It does so for the first two reports and
    // returns false at the third, so exactly three reports prove that none follows a cancel. The
    // line callback is left empty.
    const DecodeOutcome outcome = DecodeAudio(*opened.file, {}, {{}, [&reports](double fraction) {
                                                                     reports.push_back(fraction);
                                                                     return reports.size() < 3;
                                                                 }});
    EXPECT_TRUE(outcome.cancelled);
    // Cancelling is an outcome of its own, not an error.
    EXPECT_EQ(outcome.error, "");
    ASSERT_EQ(reports.size(), 3U);
    EXPECT_GT(reports[0], 0.0);
    EXPECT_LT(reports[0], reports[1]);
    // The last fraction must be short of the end, or the decoding would have been complete before
    // it was stopped.
    EXPECT_LT(reports[2], 1.0);
}

TEST(AudioDecoder, ChunksOfAnySizeGiveTheSameLines)
{
    test::KeyedTone tone;
    tone.rateHz = 44100.0;
    const std::vector<float> samples = test::KeyText(Text, tone);
    // The reference: everything in a single push, with the lines taken only after finish.
    AudioDecoder whole(tone.rateHz);
    whole.push(samples);
    whole.finish();
    // The same texts at the same times.
    const std::vector<cw::DecodedLine> expected = whole.takeLines();
    ASSERT_EQ(expected.size(), 1U);
    EXPECT_EQ(expected[0].text, Text);

    AudioDecoder chunked(tone.rateHz);
    std::vector<cw::DecodedLine> got;
    // Chunks of 1, 4, 13, ... samples, starting again above 5000.
    for (std::size_t at = 0, chunk = 1;
         at<samples.size(); at += chunk, chunk = chunk> 5000 ? 1 : chunk * 3 + 1) {
        // Clipped to what is left, so the last subspan stays in range and the loop ends exactly at
        // the size. The limit tests the chunk just used, so sizes run 1, 4, 13, 40, 121, 364,
        // 1093, 3280, 9841 and then 1 again.
        chunk = std::min(chunk, samples.size() - at);
        chunked.push(std::span(samples).subspan(at, chunk));
        // Lines are collected after each push and once more after finish, so the comparison does
        // not depend on which chunk completes a line.
        for (cw::DecodedLine &line : chunked.takeLines()) {
            got.push_back(std::move(line));
        }
    }
    chunked.finish();
    for (cw::DecodedLine &line : chunked.takeLines()) {
        got.push_back(std::move(line));
    }
    EXPECT_EQ(got, expected);
}

} // namespace
} // namespace orvanta::audio

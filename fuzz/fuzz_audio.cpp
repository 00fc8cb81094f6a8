// Any bytes as a recording file through the audio front and the shared
// decoding: never crash; a file either opens or says why not, and a decoded
// line never holds a line end. When the first byte's low bit is set, the rest
// follows a WAV header of its own, so that sample data reaches the decoder
// as often as broken headers reach libsndfile.
#include "audio/audio_file.h"
#include "audio/file_decoding.h"
#include "cli/beacon_format.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Enough audio to pass every stage; longer inputs are cut short.
constexpr double MaximumSeconds = 30.0;

void Check(bool ok)
{
    if (!ok) {
        std::abort();
    }
}

void AppendLittleEndian(std::string &out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFFU);
    }
}

// A 16-bit PCM WAV header for data of the given size; rate and channels from
// the control byte.
std::string WavHeader(std::uint8_t control, std::size_t dataBytes)
{
    static constexpr std::array<std::uint32_t, 4> Rates = {8000, 11025, 48000, 96000};
    const std::uint32_t rate = Rates[(control >> 1U) & 3U];
    const std::uint32_t channels = 1 + ((control >> 3U) & 1U);
    const auto size = static_cast<std::uint32_t>(dataBytes);
    std::string header = "RIFF";
    AppendLittleEndian(header, 36 + size, 4);
    header += "WAVEfmt ";
    AppendLittleEndian(header, 16, 4);
    AppendLittleEndian(header, 1, 2); // PCM
    AppendLittleEndian(header, channels, 2);
    AppendLittleEndian(header, rate, 4);
    AppendLittleEndian(header, rate * channels * 2, 4);
    AppendLittleEndian(header, channels * 2, 2);
    AppendLittleEndian(header, 16, 2);
    header += "data";
    AppendLittleEndian(header, size, 4);
    return header;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    std::string content;
    if ((data[0] & 1U) != 0) {
        content = WavHeader(data[0], rest.size());
    }
    content.append(rest);

    const int fd = memfd_create("fuzz", 0);
    Check(fd >= 0 &&
          write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()));
    lseek(fd, 0, SEEK_SET);
    orvanta::audio::AudioOpenResult opened = orvanta::audio::AudioFile::openDescriptor(fd);
    if (!opened.file) {
        Check(!opened.error.empty());
    } else {
        orvanta::audio::AudioFile &file = *opened.file;
        const orvanta::audio::DecodeOutcome outcome = orvanta::audio::DecodeAudio(
            file, orvanta::cli::BeaconDecoderOptions(),
            {[](const orvanta::cw::DecodedLine &line) {
                 Check(line.text.find('\n') == std::string::npos);
             },
             [&file](double fraction) {
                 Check(fraction <= 1.0);
                 return static_cast<double>(file.framesRead()) / file.sampleRateHz() <
                        MaximumSeconds;
             }});
        Check(outcome.seconds >= 0.0);
    }
    opened.file.reset();
    close(fd);
    return 0;
}

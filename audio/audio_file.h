#pragma once

// A recording read through libsndfile (WAV, FLAC, Ogg Vorbis, Opus, MP3 and
// the other formats it knows), in blocks, mixed down to mono. Only recordings
// at a rate within InputRateHz are opened. Failures are values with a message
// in words, never exceptions.

#include "audio/sample_source.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvanta::audio {

class AudioFile;

struct AudioOpenResult
{
    std::unique_ptr<AudioFile> file; // empty on failure
    std::string error;               // why, when file is empty
    bool notAudio = false;           // the bytes are no recording libsndfile knows
};

class AudioFile final : public SampleSource
{
  public:
    static AudioOpenResult open(const std::string &path);
    // A descriptor that stays open afterwards (standard input). Formats that
    // must seek, such as Ogg, cannot be read from a pipe.
    static AudioOpenResult openDescriptor(int fd);

    ~AudioFile() override;

    [[nodiscard]] double sampleRateHz() const override { return m_sampleRateHz; }
    [[nodiscard]] int channels() const { return m_channels; }
    // Frames (samples per channel) the file announces; unknown from a pipe.
    [[nodiscard]] std::optional<std::int64_t> frameCount() const override { return m_frameCount; }
    [[nodiscard]] std::int64_t framesRead() const override { return m_framesRead; }

    // Replaces mono with up to maxFrames frames, the channels averaged.
    // False at the end of the recording or on a failure; error() tells which.
    bool read(std::vector<float> &mono, std::size_t maxFrames) override;
    // Empty unless reading failed or the recording ended before the length
    // it announced.
    [[nodiscard]] const std::string &error() const override { return m_error; }

  private:
    struct Handle;
    AudioFile(std::unique_ptr<Handle> handle, double sampleRateHz, int channels,
              std::optional<std::int64_t> frameCount);
    static AudioOpenResult fromDescriptor(std::unique_ptr<Handle> handle, int fd);

    std::unique_ptr<Handle> m_handle;
    double m_sampleRateHz;
    int m_channels;
    std::optional<std::int64_t> m_frameCount;
    std::int64_t m_framesRead = 0;
    bool m_cutShort = false; // the file holds less than it announces
    std::vector<float> m_interleaved;
    std::string m_error;
};

} // namespace orvanta::audio

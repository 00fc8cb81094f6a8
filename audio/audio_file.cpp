/*
 * Opens a recording by path or by borrowed descriptor; both ways meet in fromDescriptor(), which
 * checks channels and rate and settles the announced length before an AudioFile exists. read()
 * then pulls interleaved blocks, averages them to mono and counts the frames. At the end, that
 * count, the announced length and the cut flag decide whether the recording ended normally. The
 * Handle owns the libsndfile state and, for a path, the descriptor too, so an early return
 * releases what was opened.
 */
#include "audio/audio_file.h"

#include "audio/platform.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sndfile.h>
#include <string_view>

namespace orvanta::audio {

struct AudioFile::Handle
{
    SNDFILE *file = nullptr;
    SF_INFO info{};
    int ownedFd = -1; // closed with the file; -1 for a borrowed descriptor

    Handle() = default;
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    // The file goes first, as libsndfile holds the descriptor until then. It was opened with
    // SF_FALSE, so sf_close() leaves the descriptor open and this destructor closes it if it is
    // owned.
    ~Handle()
    {
        if (file != nullptr) {
            sf_close(file);
        }
        if (ownedFd >= 0) {
            CloseDescriptor(ownedFd);
        }
    }
};

namespace {

AudioOpenResult Failure(std::string error, bool notAudio = false)
{
    return {nullptr, std::move(error), notAudio};
}

std::string SecondsText(std::int64_t frames, double rateHz)
{
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.1f s", static_cast<double>(frames) / rateHz);
    return text.data();
}

// libsndfile reads what a cut file holds without a word; what tells of the
// cut is a WAV or AIFF data chunk announcing more than the file holds (its
// log notes the size it "should be"), or a seekable Ogg file whose length it
// cannot find, the last page being gone.
bool IsCutShort(SNDFILE *file, const SF_INFO &info)
{
    if (info.seekable != 0 && info.frames == SF_COUNT_MAX) {
        return true;
    }
    std::array<char, 4096> log{};
    sf_command(file, SFC_GET_LOG_INFO, log.data(), static_cast<int>(log.size()));
    std::string_view rest(log.data());
    while (!rest.empty()) {
        // Without a newline find() gives npos, and min() takes the rest as the last line. The step
        // below is clamped too, since end + 1 would then pass the end.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        const bool dataChunk = line.starts_with("data") || line.starts_with("SSND");
        if (dataChunk && line.find("should be") != std::string_view::npos) {
            return true;
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

} // namespace

AudioFile::AudioFile(std::unique_ptr<Handle> handle, double sampleRateHz, int channels,
                     std::optional<std::int64_t> frameCount)
    : m_handle(std::move(handle)), m_sampleRateHz(sampleRateHz), m_channels(channels),
      m_frameCount(frameCount)
{}

AudioFile::~AudioFile() = default;

AudioOpenResult AudioFile::open(const std::string &path)
{
    auto handle = std::make_unique<Handle>();
    handle->ownedFd = OpenForReading(path);
    if (handle->ownedFd < 0) {
        return Failure(std::strerror(errno));
    }
    // Copied out first: arguments are evaluated in no fixed order, so the handle could already be
    // moved from when its field is read.
    const int fd = handle->ownedFd;
    return fromDescriptor(std::move(handle), fd);
}

AudioOpenResult AudioFile::openDescriptor(int fd)
{
    // ownedFd stays at -1 here, so closing the file leaves the caller's descriptor open.
    return fromDescriptor(std::make_unique<Handle>(), fd);
}

AudioOpenResult AudioFile::fromDescriptor(std::unique_ptr<Handle> handle, int fd)
{
    handle->file = sf_open_fd(fd, SFM_READ, &handle->info, SF_FALSE);
    if (handle->file == nullptr) {
        // No handle exists after a failed open; libsndfile keeps that error under the null handle.
        if (sf_error(nullptr) == SF_ERR_UNRECOGNISED_FORMAT) {
            return Failure("not a recording in a known format", true);
        }
        return Failure(sf_strerror(nullptr));
    }
    const SF_INFO &info = handle->info;
    if (info.channels < 1) {
        return Failure("a recording without channels");
    }
    if (!InputRateHz.holds(info.samplerate)) {
        return Failure("sample rate " + std::to_string(info.samplerate) + " Hz, outside " +
                       InputRateText());
    }
    // Stays empty for a stream that cannot seek or a length given as SF_COUNT_MAX, so that read()
    // does not measure the end against a number that means nothing.
    std::optional<std::int64_t> frames;
    if (info.seekable != 0 && info.frames != SF_COUNT_MAX) {
        frames = info.frames;
    }
    const bool cutShort = IsCutShort(handle->file, handle->info);
    const double rate = info.samplerate;
    const int channels = info.channels;
    // The constructor is private and so out of reach of make_unique.
    auto file =
        std::unique_ptr<AudioFile>(new AudioFile(std::move(handle), rate, channels, frames));
    file->m_cutShort = cutShort;
    return {std::move(file), {}, false};
}

bool AudioFile::read(std::vector<float> &mono, std::size_t maxFrames)
{
    mono.clear();
    // A failure is final: once m_error is set, later calls return false without touching the file.
    if (!m_error.empty()) {
        return false;
    }
    const auto channels = static_cast<std::size_t>(m_channels);
    m_interleaved.resize(maxFrames * channels);
    const sf_count_t got =
        sf_readf_float(m_handle->file, m_interleaved.data(), static_cast<sf_count_t>(maxFrames));
    if (got <= 0) {
        // A cut is named as such, whatever the codec made of it.
        if (m_frameCount && m_framesRead < *m_frameCount) {
            // With 480000 of 960000 frames read at 48000 Hz this gives "cut short after 10.0 s of
            // 20.0 s".
            m_error = "cut short after " + SecondsText(m_framesRead, m_sampleRateHz) + " of " +
                      SecondsText(*m_frameCount, m_sampleRateHz);
        } else if (m_cutShort) {
            m_error = "cut short after " + SecondsText(m_framesRead, m_sampleRateHz);
        } else if (sf_error(m_handle->file) != SF_ERR_NO_ERROR) {
            m_error = sf_strerror(m_handle->file);
        }
        return false;
    }
    m_framesRead += got;
    mono.resize(static_cast<std::size_t>(got));
    // Two channels give a scale of 0.5, so a frame of 0.6 and 0.2 becomes 0.4. Dividing by the
    // channel count keeps the mix within the range of its channels.
    const float scale = 1.0F / static_cast<float>(channels);
    for (std::size_t frame = 0; frame < mono.size(); ++frame) {
        float sum = 0.0F;
        for (std::size_t c = 0; c < channels; ++c) {
            sum += m_interleaved[frame * channels + c];
        }
        mono[frame] = sum * scale;
    }
    return true;
}

} // namespace orvanta::audio

#include "audio/raw_input.h"

#include "audio/platform.h"

#include <cerrno>
#include <cstring>

namespace orvanta::audio {

namespace {

constexpr float Int16FullScale = 32768.0F;
constexpr int WaitMs = 50; // well below the half second a reader would notice

} // namespace

RawInput::RawInput(int fd, double rateHz) : m_fd(fd), m_rateHz(rateHz) {}

bool RawInput::read(std::vector<float> &mono, std::size_t maxFrames)
{
    mono.clear();
    // A live stream may pause: the caller gets an empty block now and then,
    // to hand over what was read meanwhile.
    if (!WaitReadable(m_fd, WaitMs)) {
        return true;
    }
    m_bytes.resize(2 * maxFrames + 1);
    const std::ptrdiff_t got = ReadSome(m_fd, m_bytes.data() + m_held, 2 * maxFrames);
    if (got < 0) {
        m_error = std::strerror(errno);
        return false;
    }
    if (got == 0) {
        return false;
    }
    const std::size_t size = m_held + static_cast<std::size_t>(got);
    mono.resize(size / 2);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const auto low = static_cast<unsigned char>(m_bytes[2 * i]);
        const auto high = static_cast<unsigned char>(m_bytes[2 * i + 1]);
        const auto value = static_cast<std::int16_t>(low | (high << 8U));
        mono[i] = static_cast<float>(value) / Int16FullScale;
    }
    m_held = size % 2;
    if (m_held != 0) {
        m_bytes[0] = m_bytes[size - 1];
    }
    m_framesRead += static_cast<std::int64_t>(mono.size());
    return true;
}

} // namespace orvanta::audio

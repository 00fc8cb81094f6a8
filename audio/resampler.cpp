#include "audio/resampler.h"

#include <cmath>
#include <soxr.h>
#include <stdexcept>
#include <string>

namespace orvanta::audio {

struct Resampler::Soxr
{
    soxr_t handle = nullptr;
    ~Soxr() { soxr_delete(handle); }
};

Resampler::Resampler(double inputRateHz, double outputRateHz)
    : m_inputRateHz(inputRateHz), m_outputRateHz(outputRateHz)
{
    if (inputRateHz == outputRateHz) {
        return;
    }
    soxr_error_t error = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    m_soxr = std::make_unique<Soxr>();
    m_soxr->handle = soxr_create(inputRateHz, outputRateHz, 1, &error, &io, &quality, nullptr);
    if (error != nullptr) {
        throw std::invalid_argument(std::string("resampler: ") + error);
    }
}

Resampler::~Resampler() = default;
Resampler::Resampler(Resampler &&) noexcept = default;
Resampler &Resampler::operator=(Resampler &&) noexcept = default;

void Resampler::push(std::span<const float> input, std::vector<float> &out)
{
    if (!m_soxr) {
        out.insert(out.end(), input.begin(), input.end());
        return;
    }
    if (!input.empty()) { // soxr takes a null input as the end of the stream
        process(input.data(), input.size(), out);
    }
}

void Resampler::finish(std::vector<float> &out)
{
    if (m_soxr) {
        process(nullptr, 0, out); // a null input tells soxr the stream ended
    }
}

void Resampler::process(const float *input, std::size_t count, std::vector<float> &out)
{
    const double ratio = m_outputRateHz / m_inputRateHz;
    bool more = true;
    while (more) {
        const std::size_t room = static_cast<std::size_t>(std::ceil(count * ratio)) + 1024;
        const std::size_t start = out.size();
        out.resize(start + room);
        std::size_t consumed = 0;
        std::size_t produced = 0;
        soxr_process(m_soxr->handle, input, count, &consumed, out.data() + start, room, &produced);
        out.resize(start + produced);
        input = input == nullptr ? nullptr : input + consumed;
        count -= consumed;
        // Output filled to the brim may mean more is waiting; at the end of
        // the stream soxr drains until it returns nothing.
        more = produced == room || (input == nullptr && produced > 0) || count > 0;
    }
}

} // namespace orvanta::audio

/*
 * Each call clears one scratch buffer, lets the resampler append to it and passes the result on;
 * finish() must drain the resampler before it ends the Morse decoder.
 */
#include "audio/audio_decoder.h"

#include <utility>

namespace orvanta::audio {

AudioDecoder::AudioDecoder(double inputRateHz, cw::DecoderOptions options)
    : m_resampler(inputRateHz, DecoderRateHz), m_decoder(DecoderRateHz, std::move(options))
{}

void AudioDecoder::push(std::span<const float> samples)
{
    m_resampled.clear();
    m_resampler.push(samples, m_resampled);
    m_decoder.push(m_resampled);
}

void AudioDecoder::finish()
{
    m_resampled.clear();
    m_resampler.finish(m_resampled);
    m_decoder.push(m_resampled);
    m_decoder.finish();
}

} // namespace orvanta::audio

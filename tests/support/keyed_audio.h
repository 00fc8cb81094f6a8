#pragma once

// Recordings for tests, made at test time so that no binary is committed: a
// text keyed in Morse (the decoder's own table) as a clean tone with soft
// edges and a little seeded noise, written in any format libsndfile writes.

#include "cw/morse/morse_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <sndfile.h>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::test {

// A beacon frame as keyed: line 3 of samples/beacons.txt.
inline constexpr std::string_view SampleFrame =
    "BJ1SGXW2FTLMDEAAAA2B0V6CAFBT4CI3RAR52A3490AB1A3D5B5R565A5054ABT3E9T7D300F1B49MRET5639I391"
    "FFA400AF836012B8A05F40394F204A5AR";

struct KeyedTone
{
    double rateHz = 8000.0;
    double toneHz = 800.0;
    double wordsPerMinute = 22.0;
    double leadSeconds = 1.0; // silence before the first element
    double tailSeconds = 3.0; // silence after the last, enough to end the line
    double noiseRms = 0.003;  // against a tone of amplitude 0.5
    unsigned seed = 1;
};

// The text (upper-case letters, digits, single blanks) keyed as mono samples.
inline std::vector<float> KeyText(std::string_view text, const KeyedTone &tone)
{
    // PARIS timing: a dot is 1.2 s / WPM.
    const double unit = 1.2 / tone.wordsPerMinute;
    std::vector<bool> keyed; // one entry per unit
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            keyed.insert(keyed.end(), 4, false); // 3 already after the letter: 7
            continue;
        }
        for (const char element : cw::MorsePattern(text[i])) {
            keyed.insert(keyed.end(), element == '.' ? 1 : 3, true);
            keyed.push_back(false);
        }
        keyed.insert(keyed.end(), 2, false);
    }
    const auto unitSamples = static_cast<std::size_t>(std::lround(unit * tone.rateHz));
    const auto lead = static_cast<std::size_t>(tone.leadSeconds * tone.rateHz);
    const auto tail = static_cast<std::size_t>(tone.tailSeconds * tone.rateHz);
    std::vector<float> samples(lead + keyed.size() * unitSamples + tail);
    // 5 ms raised-cosine edges keep the keying free of clicks.
    const double edge = 0.005 * tone.rateHz;
    std::mt19937 random(tone.seed);
    std::normal_distribution<double> noise(0.0, tone.noiseRms);
    double envelope = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::size_t unitIndex = i < lead ? keyed.size() : (i - lead) / unitSamples;
        const bool on = unitIndex < keyed.size() && keyed[unitIndex];
        envelope = on ? std::min(1.0, envelope + 1.0 / edge) : std::max(0.0, envelope - 1.0 / edge);
        const double shaped = 0.5 - 0.5 * std::cos(std::numbers::pi * envelope);
        const double t = static_cast<double>(i) / tone.rateHz;
        samples[i] = static_cast<float>(
            0.5 * shaped * std::sin(2.0 * std::numbers::pi * tone.toneHz * t) + noise(random));
    }
    return samples;
}

// Writes interleaved samples; false when libsndfile refuses. Lossy formats
// are written at a high quality: at low rates and qualities Vorbis smears
// the tone over its long blocks into the gaps between the elements.
inline bool WriteAudio(const std::string &path, int format, double rateHz, int channels,
                       const std::vector<float> &interleaved)
{
    SF_INFO info{};
    info.samplerate = static_cast<int>(rateHz);
    info.channels = channels;
    info.format = format;
    SNDFILE *file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    double quality = 0.9; // 0 to 1
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    // In blocks: libvorbis fails on a few million samples in one call.
    constexpr std::size_t BlockFrames = 4096;
    const auto channelCount = static_cast<std::size_t>(channels);
    const std::size_t frames = interleaved.size() / channelCount;
    bool written = true;
    for (std::size_t at = 0; at < frames && written; at += BlockFrames) {
        const auto count = static_cast<sf_count_t>(std::min(BlockFrames, frames - at));
        written = sf_writef_float(file, interleaved.data() + at * channelCount, count) == count;
    }
    return sf_close(file) == 0 && written;
}

} // namespace orvanta::test

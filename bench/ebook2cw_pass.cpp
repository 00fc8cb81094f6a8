#include "bench/ebook2cw_pass.h"

#include "audio/audio_file.h"
#include "sim/beacon_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace orvanta::bench {

namespace {

constexpr double RateHz = 11025.0;  // ebook2cw's own default
constexpr double LeadSeconds = 2.0; // silence before the first and after the last frame
constexpr int GapMilliseconds = 5000;
constexpr double NoiseBandHz = 2500.0;
constexpr double MinimumShare = 0.98; // of the length an MP3 announces
// Windows of 10 ms: several cycles of the lowest tone, shorter than a dot at 40 WPM.
constexpr double WindowSeconds = 0.01;

// The key-down tone's power: the mean power of the windows at least half as
// strong as the strongest, which are the marks.
double KeyDownPower(const std::vector<float> &samples, double rateHz)
{
    const auto window = static_cast<std::size_t>(WindowSeconds * rateHz);
    std::vector<double> powers;
    for (std::size_t at = 0; at + window <= samples.size(); at += window) {
        double sum = 0.0;
        for (std::size_t i = at; i < at + window; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        powers.push_back(sum / static_cast<double>(window));
    }
    const double strongest = powers.empty() ? 0.0 : *std::max_element(powers.begin(), powers.end());
    double sum = 0.0;
    std::size_t count = 0;
    for (const double power : powers) {
        if (power >= 0.5 * strongest) {
            sum += power;
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

} // namespace

Pass MakeEbook2cwPass(const PassRequest &request)
{
    std::mt19937_64 random(request.seed);
    Pass pass;
    pass.sampleRateHz = RateHz;
    pass.frames = sim::MakeBeaconFrames(request.frames, random());
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int toneHz = static_cast<int>(500.0 + 1900.0 * unit(random));

    // Each frame at its own speed, 20-24 WPM as the beacons key; a gap of
    // silence between frames.
    const std::filesystem::path folder = std::filesystem::path(request.work) / "cw-bench-ebook2cw";
    std::filesystem::create_directories(folder);
    const std::filesystem::path text = folder / "frames.txt";
    {
        std::ofstream out(text);
        for (std::size_t i = 0; i < pass.frames.size(); ++i) {
            out << "|w" << static_cast<int>(20.0 + 4.0 * unit(random) + 0.5) << ' '
                << pass.frames[i];
            out << (i + 1 < pass.frames.size() ? " |S" + std::to_string(GapMilliseconds) : "")
                << '\n';
        }
    }
    const std::filesystem::path mp3 = folder / "frames.mp3";
    std::filesystem::remove(mp3);
    // Its configuration lives in HOME: a folder of our own keeps the user's out of it.
    const std::string command = "cd '" + folder.string() + "' && HOME='" + folder.string() +
                                "' ebook2cw -p -c - -f " + std::to_string(toneHz) + " -s " +
                                std::to_string(static_cast<int>(RateHz)) +
                                " -o frames frames.txt > ebook2cw.log 2>&1";
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(mp3)) {
        pass.error = "ebook2cw failed or is missing (scripts/install-deps.sh --bench); see " +
                     (folder / "ebook2cw.log").string();
        return pass;
    }
    audio::AudioOpenResult opened = audio::AudioFile::open(mp3.string());
    if (!opened.file) {
        pass.error = "cannot read ebook2cw's " + mp3.string() + ": " + opened.error;
        return pass;
    }
    const auto lead = static_cast<std::size_t>(LeadSeconds * RateHz);
    pass.samples.assign(lead, 0.0F);
    std::vector<float> block;
    while (opened.file->read(block, 1 << 16)) {
        pass.samples.insert(pass.samples.end(), block.begin(), block.end());
    }
    // An MP3 announces a length estimated from its bit rate and may end a
    // few frames short of it: only a larger loss is a failure.
    const audio::AudioFile &file = *opened.file;
    const bool shortOfEstimate =
        file.frameCount().has_value() && static_cast<double>(file.framesRead()) >=
                                             MinimumShare * static_cast<double>(*file.frameCount());
    if (!file.error().empty() && !shortOfEstimate) {
        pass.error = "reading ebook2cw's " + mp3.string() + ": " + opened.file->error();
        return pass;
    }
    pass.samples.insert(pass.samples.end(), lead, 0.0F);
    if (opened.file->sampleRateHz() != RateHz) {
        pass.error = "ebook2cw wrote " + std::to_string(opened.file->sampleRateHz()) + " Hz";
        return pass;
    }
    if (!std::isinf(request.snrDb)) {
        const double noiseInBand =
            KeyDownPower(pass.samples, RateHz) / std::pow(10.0, request.snrDb / 10.0);
        std::normal_distribution<double> gauss(0.0,
                                               std::sqrt(noiseInBand * 0.5 * RateHz / NoiseBandHz));
        for (float &sample : pass.samples) {
            sample += static_cast<float>(gauss(random));
        }
    }
    return pass;
}

} // namespace orvanta::bench

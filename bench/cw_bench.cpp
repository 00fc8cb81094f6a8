// Morse decoding quality and speed on synthetic passes (sim/): per SNR the
// share of frames decoded exactly and the character error rate, ours beside
// multimon-ng's on the same audio; then the speed at 8 and 48 kHz, and a
// pass of pure noise.
//
//   cw_bench [--snr 6,3,0,-3,-6,-9] [--frames 20] [--work DIR] [--multimon PATH|none] [--show 1]
//   cw_bench --front 1 [--snr ...] [--frames N]   the front end against the channel's truth
//   cw_bench --write-pass SNR > pass.s16    one pass, 8 kHz signed 16-bit
//   cw_bench --stream RATE < samples.s16   decode standard input (peak memory)
#include "cw/morse_decoder.h"
#include "audio/resampler.h"
#include "sim/beacon_text.h"
#include "sim/channel.h"
#include "cw/front/tone_front_end.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

namespace cw = orvanta::cw;
namespace sim = orvanta::sim;
namespace audio = orvanta::audio;

constexpr double Rate = 8000.0;
constexpr double MultimonRate = 22050.0;
constexpr std::size_t FramesPerPass = 5;
constexpr std::size_t Chunk = 4096;

struct Options
{
    std::vector<double> snrs{6.0, 3.0, 0.0, -3.0, -6.0, -9.0};
    std::size_t frames = 20;
    std::string work = "/tmp";
    std::string multimon = "multimon-ng";
    double noiseSeconds = 300.0;
    bool show = false;  // print the frames sent and the lines decoded
    bool front = false; // measure the front end instead
};

// The channel of pass number `pass`: tone, drift, carrier and fading drawn
// from the pass number, the same for every SNR.
sim::ChannelSettings PassChannel(std::size_t pass, double snrDb)
{
    std::mt19937_64 random(1000 + pass);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    sim::ChannelSettings channel;
    channel.sampleRateHz = Rate;
    channel.snrDb = snrDb;
    channel.toneHz = 500.0 + 1900.0 * unit(random);
    channel.dopplerHz = 150.0 + 150.0 * unit(random);
    channel.maxDriftHzPerSecond = 20.0 + 30.0 * unit(random);
    channel.fadeDb = 6.0;
    channel.fadePeriodSeconds = 3.0 + 5.0 * unit(random);
    channel.clicksPerSecond = 0.5;
    // The carrier sits just outside the tone's sweep, above or below it.
    const double offset = channel.dopplerHz + 150.0 + 250.0 * unit(random);
    channel.carrierHz =
        channel.toneHz + (unit(random) < 0.5 || channel.toneHz - offset < 200.0 ? offset : -offset);
    channel.seed = 77 + pass * 1000 + static_cast<std::uint64_t>(snrDb + 100.0);
    return channel;
}

std::vector<std::string> Decode(const std::vector<float> &samples, double rate)
{
    cw::MorseDecoder decoder(rate);
    for (std::size_t at = 0; at < samples.size(); at += Chunk) {
        decoder.push(std::span(samples).subspan(at, std::min(Chunk, samples.size() - at)));
    }
    decoder.finish();
    return decoder.takeLines();
}

std::string WithoutSpace(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
            out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        }
    }
    return out;
}

std::size_t EditDistance(const std::string &a, const std::string &b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

struct Score
{
    std::size_t frames = 0;
    std::size_t exact = 0;
    std::size_t characters = 0;
    std::size_t errors = 0;

    void add(const std::vector<std::string> &truth, const std::string &decoded, bool byLine,
             const std::vector<std::string> &lines)
    {
        std::string all;
        for (const std::string &frame : truth) {
            all += frame;
            ++frames;
            if (byLine) {
                exact += std::count_if(lines.begin(), lines.end(),
                                       [&](const std::string &line) {
                                           return WithoutSpace(line) == frame;
                                       }) > 0
                             ? 1
                             : 0;
            } else {
                exact += decoded.find(frame) != std::string::npos ? 1 : 0;
            }
        }
        characters += all.size();
        errors += EditDistance(all, decoded);
    }
    [[nodiscard]] double exactShare() const { return frames > 0 ? 100.0 * exact / frames : 0.0; }
    [[nodiscard]] double errorRate() const
    {
        return characters > 0 ? 100.0 * errors / characters : 0.0;
    }
};

// multimon-ng on the pass: 22050 Hz signed 16-bit raw, as it wants.
std::string RunMultimon(const std::vector<float> &samples, const Options &options)
{
    audio::Resampler resampler(Rate, MultimonRate);
    std::vector<float> out;
    resampler.push(samples, out);
    resampler.finish(out);
    float peak = 1e-9F;
    for (const float x : out) {
        peak = std::max(peak, std::abs(x));
    }
    std::vector<std::int16_t> pcm(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        pcm[i] = static_cast<std::int16_t>(std::lround(out[i] / peak * 30000.0F));
    }
    const std::string path = options.work + "/cw-bench-pass.raw";
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char *>(pcm.data()),
                   static_cast<std::streamsize>(pcm.size() * 2));
    }
    const std::string command =
        options.multimon + " -q -a MORSE_CW -t raw " + path + " 2>/dev/null";
    std::string text;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            text.append(buffer, n);
        }
        pclose(pipe);
    }
    std::remove(path.c_str());
    // Its lines start with the decoder's name.
    std::string cleaned;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::string prefix = "MORSE_CW: ";
        cleaned += line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line;
    }
    return WithoutSpace(cleaned);
}

// CPU time of this process [s]: steadier than wall time on a shared machine.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

void Quality(const Options &options)
{
    const bool multimon = options.multimon != "none";
    std::printf("%6s  %14s  %8s  %14s  %8s  %s\n", "SNR", "frames exact", "CER", "multimon exact",
                "CER", "audio");
    const std::size_t passes = (options.frames + FramesPerPass - 1) / FramesPerPass;
    for (const double snr : options.snrs) {
        Score ours;
        Score theirs;
        double audioSeconds = 0.0;
        for (std::size_t pass = 0; pass < passes; ++pass) {
            const std::vector<std::string> frames =
                sim::MakeBeaconFrames(FramesPerPass, 500 + pass);
            const sim::ChannelSettings channel = PassChannel(pass, snr);
            const std::vector<float> samples = sim::MakePass(frames, channel);
            audioSeconds += static_cast<double>(samples.size()) / Rate;
            const std::vector<std::string> lines = Decode(samples, Rate);
            std::string decoded;
            for (const std::string &line : lines) {
                decoded += WithoutSpace(line);
            }
            ours.add(frames, decoded, true, lines);
            if (options.show) {
                std::printf("pass %zu at %+.0f dB, tone %.0f Hz, carrier %.0f Hz\n", pass, snr,
                            channel.toneHz, channel.carrierHz);
                for (const std::string &frame : frames) {
                    std::printf("  sent    %s\n", frame.c_str());
                }
                for (const std::string &line : lines) {
                    std::printf("  decoded %s\n", line.c_str());
                }
            }
            if (multimon) {
                theirs.add(frames, RunMultimon(samples, options), false, {});
            }
        }
        std::printf("%+5.0f dB  %5zu/%-3zu %3.0f %%  %6.2f %%  ", snr, ours.exact, ours.frames,
                    ours.exactShare(), ours.errorRate());
        if (multimon) {
            std::printf("%5zu/%-3zu %3.0f %%  %6.1f %%  ", theirs.exact, theirs.frames,
                        theirs.exactShare(), theirs.errorRate());
        } else {
            std::printf("%14s  %8s  ", "-", "-");
        }
        std::printf("%.0f s\n", audioSeconds);
        std::fflush(stdout);
    }
}

void Speed()
{
    const std::vector<std::string> frames = sim::MakeBeaconFrames(2, 99);
    const std::vector<float> samples = sim::MakePass(frames, PassChannel(0, 0.0));
    const double seconds = static_cast<double>(samples.size()) / Rate;

    double start = CpuSeconds();
    const std::size_t lines8 = Decode(samples, Rate).size();
    const double at8 = CpuSeconds() - start;

    // The same pass at 48 kHz, as recordings come: resampled to 8 kHz, then decoded.
    audio::Resampler up(Rate, 48000.0);
    std::vector<float> high;
    up.push(samples, high);
    up.finish(high);
    start = CpuSeconds();
    audio::Resampler down(48000.0, Rate);
    cw::MorseDecoder decoder(Rate);
    std::vector<float> low;
    for (std::size_t at = 0; at < high.size(); at += Chunk) {
        low.clear();
        down.push(std::span(high).subspan(at, std::min(Chunk, high.size() - at)), low);
        decoder.push(low);
    }
    low.clear();
    down.finish(low);
    decoder.push(low);
    decoder.finish();
    const std::size_t lines48 = decoder.takeLines().size();
    const double at48 = CpuSeconds() - start;
    std::printf("speed (CPU time): %.0f s of audio; 8 kHz: %.3f s = %.0fx real time (%zu lines); "
                "48 kHz with resampling: %.3f s = %.0fx real time (%zu lines)\n",
                seconds, at8, seconds / at8, lines8, at48, seconds / at48, lines48);
}

void Noise(const Options &options)
{
    sim::ChannelSettings channel = PassChannel(0, 0.0);
    channel.seed = 4242;
    const std::vector<float> samples = sim::MakeNoise(options.noiseSeconds, channel);
    const std::vector<std::string> lines = Decode(samples, Rate);
    std::size_t frames = 0;
    for (const std::string &line : lines) {
        const std::string text = WithoutSpace(line);
        frames += text.rfind("BJ1S", 0) == 0 && text.size() == 122 ? 1 : 0;
    }
    std::printf("noise: %.0f s of noise with clicks: %zu lines, %zu frames\n", options.noiseSeconds,
                lines.size(), frames);
}

// The front end's envelope and track per hop of a whole pass; NaN where the
// tracker held no tone.
struct FrontEndHops
{
    std::vector<double> centreSeconds;
    std::vector<double> envelope;
    std::vector<double> trackHz;
};

FrontEndHops RunFrontEnd(const std::vector<float> &samples)
{
    cw::ToneFrontEnd frontEnd(Rate);
    std::vector<cw::TrackedTransmission> transmissions;
    const auto take = [&] {
        for (cw::TrackedTransmission &t : frontEnd.takeTransmissions()) {
            transmissions.push_back(std::move(t));
        }
    };
    for (std::size_t at = 0; at < samples.size(); at += Chunk) {
        frontEnd.push(std::span(samples).subspan(at, std::min(Chunk, samples.size() - at)));
        take();
    }
    frontEnd.finish();
    take();
    FrontEndHops hops;
    const double seconds = static_cast<double>(samples.size()) / Rate;
    for (std::size_t hop = 0; frontEnd.hopCentreSeconds(hop) < seconds; ++hop) {
        hops.centreSeconds.push_back(frontEnd.hopCentreSeconds(hop));
    }
    hops.envelope.assign(hops.centreSeconds.size(), std::nan(""));
    hops.trackHz.assign(hops.centreSeconds.size(), std::nan(""));
    for (const cw::TrackedTransmission &t : transmissions) {
        for (std::size_t i = 0; i < t.envelope.size() && t.firstHop + i < hops.envelope.size();
             ++i) {
            hops.envelope[t.firstHop + i] = t.envelope[i];
            hops.trackHz[t.firstHop + i] = t.trackHz[i];
        }
    }
    return hops;
}

struct FrontEndScore
{
    double keyDown = 0.0;  // [hops] in true marks
    double lost = 0.0;     // of those, with no track
    double offTrack = 0.0; // of those, tracked more than OffTrackHz away
    double markSum = 0.0;  // envelope summed over mark middles
    double markCount = 0.0;
    double spaceSum = 0.0; // over space middles inside frames
    double spaceCount = 0.0;
    double gapHops = 0.0; // after each frame's end
    double gapHigh = 0.0; // of those, above GapHighDb
    double gapSum = 0.0;  // envelope summed over those tracked
    double gapTracked = 0.0;

    static constexpr double OffTrackHz = 15.0;
    static constexpr double GapHighDb = 6.0;
    // Half the coherent window: an envelope value this near an edge mixes both sides.
    static constexpr double EdgeSeconds = 0.015;
    // The gap is measured from this long after a frame's end to as long before the next.
    static constexpr double GapMarginSeconds = 0.1;

    void add(const sim::PassTruth &truth, const FrontEndHops &hops)
    {
        std::size_t mark = 0;
        std::size_t text = 0;
        for (std::size_t h = 0; h < hops.centreSeconds.size(); ++h) {
            const double t = hops.centreSeconds[h];
            while (mark < truth.marks.size() && truth.marks[mark].end <= t) {
                ++mark;
            }
            while (text < truth.texts.size() && truth.texts[text].end <= t) {
                ++text;
            }
            const double envelope = hops.envelope[h];
            const bool tracked = !std::isnan(envelope);
            const bool inMark = mark < truth.marks.size() && t >= truth.marks[mark].start;
            const bool inText = text < truth.texts.size() && t >= truth.texts[text].start;
            if (inMark) {
                keyDown += 1.0;
                lost += tracked ? 0.0 : 1.0;
                offTrack += tracked && std::abs(hops.trackHz[h] - truth.toneHzAt(t)) > OffTrackHz
                                ? 1.0
                                : 0.0;
                if (tracked && t - truth.marks[mark].start >= EdgeSeconds &&
                    truth.marks[mark].end - t >= EdgeSeconds) {
                    markSum += envelope;
                    markCount += 1.0;
                }
            } else if (inText) {
                const double after = mark > 0 ? t - truth.marks[mark - 1].end : 1.0;
                const double before = mark < truth.marks.size() ? truth.marks[mark].start - t : 1.0;
                if (tracked && after >= EdgeSeconds && before >= EdgeSeconds) {
                    spaceSum += envelope;
                    spaceCount += 1.0;
                }
            } else if (text > 0) {
                const double after = t - truth.texts[text - 1].end;
                const double before = text < truth.texts.size() ? truth.texts[text].start - t : 1e9;
                if (after >= GapMarginSeconds && before >= GapMarginSeconds) {
                    gapHops += 1.0;
                    gapHigh += tracked && 10.0 * std::log10(envelope) > GapHighDb ? 1.0 : 0.0;
                    gapSum += tracked ? envelope : 0.0;
                    gapTracked += tracked ? 1.0 : 0.0;
                }
            }
        }
    }
};

// Per SNR: how much of the key-down time the tracker misses, the envelope's
// level on the marks and the spaces, and how often it stands high in the
// silence after a frame (where the line decoder would find characters).
void FrontEnd(const Options &options)
{
    std::printf("%6s  %8s  %9s  %8s  %9s  %11s  %9s\n", "SNR", "lost", "off 15Hz", "marks",
                "spaces", "gap >6 dB", "gap mean");
    const std::size_t passes = (options.frames + FramesPerPass - 1) / FramesPerPass;
    const auto db = [](double sum, double count) {
        return count > 0.0 ? 10.0 * std::log10(sum / count) : std::nan("");
    };
    for (const double snr : options.snrs) {
        FrontEndScore score;
        for (std::size_t pass = 0; pass < passes; ++pass) {
            sim::PassTruth truth;
            const std::vector<float> samples = sim::MakePass(
                sim::MakeBeaconFrames(FramesPerPass, 500 + pass), PassChannel(pass, snr), &truth);
            score.add(truth, RunFrontEnd(samples));
        }
        const double keyDown = std::max(score.keyDown, 1.0);
        std::printf("%+5.0f dB  %6.2f %%  %7.2f %%  %5.1f dB  %6.1f dB  %9.2f %%  %6.1f dB\n", snr,
                    100.0 * score.lost / keyDown, 100.0 * score.offTrack / keyDown,
                    db(score.markSum, score.markCount), db(score.spaceSum, score.spaceCount),
                    100.0 * score.gapHigh / std::max(score.gapHops, 1.0),
                    db(score.gapSum, score.gapTracked));
        std::fflush(stdout);
    }
}

// One pass of five frames at snrDb as signed 16-bit samples at 8 kHz on standard output.
int WritePass(double snrDb)
{
    const std::vector<float> samples =
        sim::MakePass(sim::MakeBeaconFrames(FramesPerPass, 500), PassChannel(0, snrDb));
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float x) {
        return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0F, 1.0F) * 32767.0F));
    });
    return std::fwrite(pcm.data(), 2, pcm.size(), stdout) == pcm.size() ? 0 : 1;
}

int Stream(double rate)
{
    cw::MorseDecoder decoder(rate);
    std::vector<std::int16_t> pcm(Chunk);
    std::vector<float> samples;
    std::size_t lines = 0;
    std::size_t n = 0;
    while ((n = std::fread(pcm.data(), 2, pcm.size(), stdin)) > 0) {
        samples.resize(n);
        std::transform(pcm.begin(), pcm.begin() + static_cast<std::ptrdiff_t>(n), samples.begin(),
                       [](std::int16_t v) { return static_cast<float>(v) / 32768.0F; });
        decoder.push(samples);
        lines += decoder.takeLines().size();
    }
    decoder.finish();
    lines += decoder.takeLines().size();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("stream: %zu lines, peak memory %ld KB\n", lines, usage.ru_maxrss);
    return 0;
}

std::vector<double> ParseList(const std::string &text)
{
    std::vector<double> values;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        values.push_back(std::atof(item.c_str()));
    }
    return values;
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--snr") {
            options.snrs = ParseList(value);
        } else if (key == "--frames") {
            options.frames = static_cast<std::size_t>(std::atol(value.c_str()));
        } else if (key == "--work") {
            options.work = value;
        } else if (key == "--multimon") {
            options.multimon = value;
        } else if (key == "--noise") {
            options.noiseSeconds = std::atof(value.c_str());
        } else if (key == "--front") {
            options.front = value == "1";
        } else if (key == "--show") {
            options.show = value == "1";
        } else if (key == "--write-pass") {
            return WritePass(std::atof(value.c_str()));
        } else if (key == "--stream") {
            return Stream(std::atof(value.c_str()));
        } else {
            std::fprintf(stderr, "cw_bench: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    if (options.front) {
        FrontEnd(options);
        return 0;
    }
    Quality(options);
    Speed();
    Noise(options);
    return 0;
}

#include "sim/channel.h"

#include "cw/morse/morse_table.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace orvanta::sim {

namespace {

constexpr double ToneAmplitude = 0.02; // leaves head room for noise and clicks
constexpr double EdgeSeconds = 0.004;  // raised-cosine key edges, no key clicks
constexpr double ClickDecaySeconds = 0.0003;
constexpr double NoiseBandHz = 2500.0;

struct Mark
{
    double start = 0.0; // [s]
    double end = 0.0;   // [s]
};

class Keyer
{
  public:
    Keyer(const ChannelSettings &settings, std::mt19937_64 &random)
        : m_settings(settings), m_random(random)
    {}

    // Appends the marks of text from time; returns the end of its last mark.
    double key(const std::string &text, double time, std::vector<Mark> &marks)
    {
        std::uniform_real_distribution<double> wpm(m_settings.wpmLow, m_settings.wpmHigh);
        const double dot = 1.2 / wpm(m_random);
        bool firstInWord = true;
        for (const char c : text) {
            if (c == ' ') {
                time += units(4.0, dot); // with the 3 after the last character: 7
                continue;
            }
            const std::string_view pattern = cw::MorsePattern(c);
            if (!firstInWord) {
                time += units(3.0, dot);
            }
            for (std::size_t i = 0; i < pattern.size(); ++i) {
                if (i > 0) {
                    time += units(1.0, dot);
                }
                const double length = units(pattern[i] == '.' ? 1.0 : 3.0, dot);
                marks.push_back({time, time + length});
                time += length;
            }
            firstInWord = false;
        }
        return time;
    }

  private:
    double units(double count, double dot)
    {
        std::normal_distribution<double> jitter(0.0, m_settings.jitter);
        return count * dot * std::max(0.5, 1.0 + jitter(m_random));
    }

    const ChannelSettings &m_settings;
    std::mt19937_64 &m_random;
};

double NoiseRms(const ChannelSettings &settings)
{
    const double tonePower = 0.5 * ToneAmplitude * ToneAmplitude;
    const double noiseInBand = tonePower / std::pow(10.0, settings.snrDb / 10.0);
    return std::sqrt(noiseInBand * (0.5 * settings.sampleRateHz) / NoiseBandHz);
}

// Noise with a slowly changing level and clicks, added to samples.
void AddNoise(std::vector<float> &samples, const ChannelSettings &settings, std::mt19937_64 &random)
{
    const double rate = settings.sampleRateHz;
    const double rms = NoiseRms(settings);
    std::normal_distribution<double> gauss(0.0, 1.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double phase = 2.0 * std::numbers::pi * unit(random);
    const double clickChance = settings.clicksPerSecond / rate;
    const double clickDecay = std::exp(-1.0 / (ClickDecaySeconds * rate));
    double click = 0.0;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double t = static_cast<double>(n) / rate;
        const double levelDb =
            settings.noiseWanderDb * std::sin(2.0 * std::numbers::pi * t / 30.0 + phase);
        if (unit(random) < clickChance) {
            click = settings.clickAmplitude * rms * (unit(random) < 0.5 ? -1.0 : 1.0);
        }
        samples[n] +=
            static_cast<float>(rms * std::pow(10.0, levelDb / 20.0) * gauss(random) + click);
        click *= -clickDecay; // a short ringing burst
    }
}

} // namespace

double PassTruth::toneHzAt(double seconds) const
{
    if (toneHz.empty()) {
        return 0.0;
    }
    const auto at = static_cast<std::size_t>(std::max(0.0, std::round(seconds / toneStepSeconds)));
    return toneHz[std::min(at, toneHz.size() - 1)];
}

std::vector<float> MakePass(const std::vector<std::string> &texts, const ChannelSettings &settings,
                            PassTruth *truth)
{
    std::mt19937_64 random(settings.seed);
    Keyer keyer(settings, random);
    std::vector<Mark> marks;
    double time = settings.leadSeconds;
    std::vector<PassTruth::Span> textSpans;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::size_t first = marks.size();
        const double end = keyer.key(texts[i], time, marks);
        if (marks.size() > first) {
            textSpans.push_back({marks[first].start, marks.back().end});
        }
        time = end + (i + 1 < texts.size() ? settings.gapSeconds : 0.0);
    }
    const double duration = time + settings.leadSeconds;
    const double rate = settings.sampleRateHz;
    std::vector<float> samples(static_cast<std::size_t>(duration * rate));

    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double wanderPhase1 = 2.0 * std::numbers::pi * unit(random);
    const double wanderPhase2 = 2.0 * std::numbers::pi * unit(random);
    const double fadePhase = 2.0 * std::numbers::pi * unit(random);
    // tanh's slope at the centre is dopplerHz / tau.
    const double tau =
        std::max(1.0, settings.dopplerHz / std::max(1e-6, settings.maxDriftHzPerSecond));
    const double middle = 0.5 * duration;
    const double carrierAmplitude = ToneAmplitude * std::pow(10.0, settings.carrierDb / 20.0);
    // The truth's tone every 5 ms: finer than any stage of the decoder looks.
    constexpr double TruthStepSeconds = 0.005;
    const auto truthStride =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(TruthStepSeconds * rate)));
    if (truth != nullptr) {
        *truth = {};
        truth->toneStepSeconds = static_cast<double>(truthStride) / rate;
        truth->texts = textSpans;
        // The edges are raised cosines of EdgeSeconds after each start and end.
        for (const Mark &mark : marks) {
            truth->marks.push_back({mark.start + 0.5 * EdgeSeconds, mark.end + 0.5 * EdgeSeconds});
        }
    }
    double tonePhase = 0.0;
    double carrierPhase = 0.0;
    std::size_t next = 0; // first mark that may still be on
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double t = static_cast<double>(n) / rate;
        while (next < marks.size() && marks[next].end + EdgeSeconds < t) {
            ++next;
        }
        double key = 0.0;
        if (next < marks.size() && t >= marks[next].start) {
            const double in = std::min(t - marks[next].start, marks[next].end + EdgeSeconds - t);
            key =
                in >= EdgeSeconds ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * in / EdgeSeconds);
        }
        const double frequency = settings.toneHz +
                                 settings.dopplerHz * std::tanh((t - middle) / tau) +
                                 0.5 * settings.wanderHz *
                                     (std::sin(2.0 * std::numbers::pi * t / 37.0 + wanderPhase1) +
                                      std::sin(2.0 * std::numbers::pi * t / 71.0 + wanderPhase2));
        if (truth != nullptr && n % truthStride == 0) {
            truth->toneHz.push_back(frequency);
        }
        tonePhase = std::fmod(tonePhase + 2.0 * std::numbers::pi * frequency / rate,
                              2.0 * std::numbers::pi);
        const double fadeDb =
            -0.5 * settings.fadeDb *
            (1.0 - std::cos(2.0 * std::numbers::pi * t / settings.fadePeriodSeconds + fadePhase));
        double sample = key * ToneAmplitude * std::pow(10.0, fadeDb / 20.0) * std::sin(tonePhase);
        if (settings.carrierHz > 0.0) {
            carrierPhase =
                std::fmod(carrierPhase + 2.0 * std::numbers::pi * settings.carrierHz / rate,
                          2.0 * std::numbers::pi);
            sample += carrierAmplitude * std::sin(carrierPhase);
        }
        samples[n] = static_cast<float>(sample);
    }
    AddNoise(samples, settings, random);
    return samples;
}

std::vector<float> MakeNoise(double seconds, const ChannelSettings &settings)
{
    std::mt19937_64 random(settings.seed);
    std::vector<float> samples(static_cast<std::size_t>(seconds * settings.sampleRateHz));
    AddNoise(samples, settings, random);
    return samples;
}

} // namespace orvanta::sim

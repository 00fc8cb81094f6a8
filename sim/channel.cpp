/*
 * Synthesises received beacon audio sample by sample. MakePass keys the texts into marks on a time
 * line; Render turns the marks into a drifting, fading tone, adds a steady carrier, then noise,
 * hum and other keyed signals, and runs the sum through the receiver. The generators are seeded
 * from settings.seed, so the order of the draws is part of the result: an added or moved draw
 * changes the samples for a given seed. PassTruth, when asked for, records what was sent.
 */
#include "sim/channel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace orvanta::sim {

namespace {

constexpr double ToneAmplitude = 0.02; // leaves head room for noise and clicks
constexpr double ClickDecaySeconds = 0.0003;
constexpr int HumHarmonics = 20; // a buzz: harmonics falling as 1/n up to 1 kHz at 50 Hz
// The hum and the other signals draw from their own generator, so that
// adding them leaves every draw of the rest of the pass as it was.
constexpr std::uint64_t ExtrasSeed = 0x5deece66dULL;

// Finds the noise level that puts the tone snrDb above the noise within SnrBandHz. A steady tone's
// power is half its amplitude squared, 0.0002 here, so at 10 dB the band holds 0.00002. White
// noise spreads evenly up to half the sample rate, so its whole power is larger by (rate / 2) /
// SnrBandHz.
double NoiseRms(const ChannelSettings &settings)
{
    if (std::isinf(settings.snrDb)) {
        return 0.0;
    }
    const double tonePower = 0.5 * ToneAmplitude * ToneAmplitude;
    const double noiseInBand = tonePower / std::pow(10.0, settings.snrDb / 10.0);
    return std::sqrt(noiseInBand * (0.5 * settings.sampleRateHz) / SnrBandHz);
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
    // The click falls to 1/e in 0.3 ms: 14.4 samples at 48 kHz, a factor of about 0.933 a sample.
    const double clickDecay = std::exp(-1.0 / (ClickDecaySeconds * rate));
    double click = 0.0;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double t = static_cast<double>(n) / rate;
        const double levelDb =
            settings.noiseWanderDb * std::sin(2.0 * std::numbers::pi * t / 30.0 + phase);
        if (unit(random) < clickChance) {
            // Clicks scale with rms, so an infinite snrDb silences them as well. A new click
            // replaces one still ringing.
            click = settings.clickAmplitude * rms * (unit(random) < 0.5 ? -1.0 : 1.0);
        }
        samples[n] +=
            static_cast<float>(rms * std::pow(10.0, levelDb / 20.0) * gauss(random) + click);
        click *= -clickDecay; // a short ringing burst
    }
}

void AddHum(std::vector<float> &samples, const ChannelSettings &settings, std::mt19937_64 &random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double sumOfSquares = 0.0;
    for (int k = 1; k <= HumHarmonics; ++k) {
        sumOfSquares += 1.0 / (k * k);
    }
    const double tonePower = 0.5 * ToneAmplitude * ToneAmplitude;
    // Harmonic k has amplitude first / k, so the total power is half of first squared times the
    // sum of 1 / k², about 1.596 for 20 harmonics. Solving for a power humDb above the tone's
    // gives first = 0.0158 at 0 dB.
    const double first =
        std::sqrt(2.0 * tonePower * std::pow(10.0, settings.humDb / 10.0) / sumOfSquares);
    for (int k = 1; k <= HumHarmonics; ++k) {
        const double omega = 2.0 * std::numbers::pi * k * settings.humHz / settings.sampleRateHz;
        const double phase = 2.0 * std::numbers::pi * unit(random);
        for (std::size_t n = 0; n < samples.size(); ++n) {
            samples[n] +=
                static_cast<float>(first / k * std::sin(omega * static_cast<double>(n) + phase));
        }
    }
}

void AddKeyedSignal(std::vector<float> &samples, double rate, const KeyedSignal &signal,
                    std::mt19937_64 &random)
{
    std::vector<Mark> marks;
    Keyer(signal.keying, random).key(signal.text, signal.startSeconds, marks);
    const double amplitude = ToneAmplitude * std::pow(10.0, signal.levelDb / 20.0);
    const double omega = 2.0 * std::numbers::pi * signal.toneHz / rate;
    const double phase = 2.0 * std::numbers::pi * std::uniform_real_distribution<double>()(random);
    std::size_t next = 0;
    const auto first = static_cast<std::size_t>(std::max(0.0, signal.startSeconds * rate));
    for (std::size_t n = first; n < samples.size() && next < marks.size(); ++n) {
        const double key = KeyLevel(marks, next, static_cast<double>(n) / rate);
        if (key > 0.0) {
            samples[n] += static_cast<float>(key * amplitude *
                                             std::sin(omega * static_cast<double>(n) + phase));
        }
    }
}

// The beacon's marks over duration [s] with everything else the channel holds.
std::vector<float> Render(const std::vector<Mark> &marks, double duration,
                          const ChannelSettings &settings, std::mt19937_64 &random,
                          PassTruth *truth)
{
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
    // At 11025 Hz, 55.125 rounds to 55 samples, so the step stored below is 55 / 11025 s rather
    // than exactly 5 ms. The minimum of 1 keeps the modulo in the loop defined.
    const auto truthStride =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(TruthStepSeconds * rate)));
    if (truth != nullptr) {
        truth->toneStepSeconds = static_cast<double>(truthStride) / rate;
        // The edges are raised cosines of KeyEdgeSeconds after each start and end.
        for (const Mark &mark : marks) {
            // Shifted to the middle of each edge, where a raised cosine passes one half.
            truth->marks.push_back(
                {mark.start + 0.5 * KeyEdgeSeconds, mark.end + 0.5 * KeyEdgeSeconds});
        }
    }
    double tonePhase = 0.0;
    double carrierPhase = 0.0;
    std::size_t next = 0;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double t = static_cast<double>(n) / rate;
        const double key = KeyLevel(marks, next, t);
        // For a positive dopplerHz the tone climbs from below toneHz to above it, crossing at
        // mid-pass; the two slow sines add at most wanderHz either way.
        const double frequency = settings.toneHz +
                                 settings.dopplerHz * std::tanh((t - middle) / tau) +
                                 0.5 * settings.wanderHz *
                                     (std::sin(2.0 * std::numbers::pi * t / 37.0 + wanderPhase1) +
                                      std::sin(2.0 * std::numbers::pi * t / 71.0 + wanderPhase2));
        if (truth != nullptr && n % truthStride == 0) {
            truth->toneHz.push_back(frequency);
        }
        // The phase is summed step by step because the frequency changes: computing it as
        // frequency times t would add false shifts. fmod keeps the sum small and precise.
        tonePhase = std::fmod(tonePhase + 2.0 * std::numbers::pi * frequency / rate,
                              2.0 * std::numbers::pi);
        double sample = key * ToneAmplitude *
                        std::pow(10.0, FadeDb(settings, t, fadePhase) / 20.0) * std::sin(tonePhase);
        if (settings.carrierHz > 0.0) {
            carrierPhase =
                std::fmod(carrierPhase + 2.0 * std::numbers::pi * settings.carrierHz / rate,
                          2.0 * std::numbers::pi);
            sample += carrierAmplitude * std::sin(carrierPhase);
        }
        samples[n] = static_cast<float>(sample);
    }
    AddNoise(samples, settings, random);
    std::mt19937_64 extras(settings.seed ^ ExtrasSeed);
    if (settings.humHz > 0.0) {
        AddHum(samples, settings, extras);
    }
    for (const KeyedSignal &signal : settings.others) {
        AddKeyedSignal(samples, rate, signal, extras);
    }
    ApplyReceiver(samples, rate, settings.receiver);
    return samples;
}

} // namespace

// Runs between 0 and -fadeDb: 6 gives 0 dB where the cosine is 1 and -6 dB where it is -1.
// fadePeriodSeconds must not be zero, even with fadeDb 0.
double FadeDb(const ChannelSettings &settings, double seconds, double phase)
{
    return -0.5 * settings.fadeDb *
           (1.0 - std::cos(2.0 * std::numbers::pi * seconds / settings.fadePeriodSeconds + phase));
}

// Takes the nearest stored step: with 5 ms steps, 0.013 s is 2.6 and reads entry 3. Times outside
// the pass read the first or last entry; an empty record gives 0.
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
    Keyer keyer(settings.keying, random);
    std::vector<Mark> marks;
    double time = settings.leadSeconds;
    std::vector<PassTruth::Span> textSpans;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::size_t first = marks.size();
        const double end = keyer.key(texts[i], time, marks);
        // A text that yields no marks gets no span, so the truth may hold fewer texts than were
        // passed in. Spans keep the plain mark times, without Render's half-edge shift.
        if (marks.size() > first) {
            textSpans.push_back({marks[first].start, marks.back().end});
        }
        double gap = settings.gapSeconds;
        if (settings.gapRangeSeconds > 0.0) {
            // Drawn after the last text too, though that gap goes unused; leaving it out would
            // change the later draws in Render.
            gap += settings.gapRangeSeconds * std::uniform_real_distribution<double>()(random);
        }
        time = end + (i + 1 < texts.size() ? gap : 0.0);
    }
    if (truth != nullptr) {
        *truth = {};
        truth->texts = textSpans;
    }
    return Render(marks, time + settings.leadSeconds, settings, random, truth);
}

// Noise alone, without hum, other signals or the receiver. Unlike in Render, no tone phases are
// drawn first, so the same seed gives other noise than MakeBackground.
std::vector<float> MakeNoise(double seconds, const ChannelSettings &settings)
{
    std::mt19937_64 random(settings.seed);
    std::vector<float> samples(static_cast<std::size_t>(seconds * settings.sampleRateHz));
    AddNoise(samples, settings, random);
    return samples;
}

std::vector<float> MakeBackground(double seconds, const ChannelSettings &settings)
{
    std::mt19937_64 random(settings.seed);
    return Render({}, seconds, settings, random, nullptr);
}

} // namespace orvanta::sim

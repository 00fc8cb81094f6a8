#include "cw/front/carrier_canceller.h"

#include "cw/floor.h"
#include "cw/hops.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvanta::cw {

namespace {

constexpr double Turn = 2.0 * std::numbers::pi;

[[nodiscard]] double FromDb(double db)
{
    return std::pow(10.0, db / 10.0);
}

// [power ratio] the most a Hann window's sidelobes reach at widths
// resolutions (window lengths' reciprocals) from a line's peak: the envelope
// 1 / (pi x (x^2 - 1)) of its transform, held at the first sidelobe's
// peak inside it.
[[nodiscard]] double HannSkirt(double widths)
{
    constexpr double FirstSidelobe = 2.5;
    const double x = std::max(widths, FirstSidelobe);
    const double amplitude = 1.0 / (std::numbers::pi * x * (x * x - 1.0));
    return amplitude * amplitude;
}

} // namespace

CarrierCanceller::CarrierCanceller(double sampleRateHz, const CarrierSettings &settings)
    : m_settings(settings), m_sampleRateHz(sampleRateHz),
      m_spectrum(sampleRateHz,
                 SpectrumSettings{settings.findHopSeconds, settings.findWindowSeconds,
                                  SpectrumSettings{}.lowHz, SpectrumSettings{}.highHz})
{
    m_stepSamples = HopsIn(settings.stepSeconds, 1.0 / sampleRateHz);
    const double stepSeconds = static_cast<double>(m_stepSamples) / sampleRateHz;
    m_alpha = std::min(1.0, stepSeconds / settings.averageSeconds);
    m_historyFrames = HopsIn(settings.historySeconds, m_spectrum.hopSeconds());
    m_checkFrames = HopsIn(settings.checkSeconds, m_spectrum.hopSeconds());
    m_history.assign(m_spectrum.binCount() * m_historyFrames, 0.0F);
    m_delaySamples = m_historyFrames * m_spectrum.hopSamples();
}

void CarrierCanceller::process(std::span<const float> samples, std::vector<float> &cleaned)
{
    for (const float sample : samples) {
        m_spectrum.push(std::span<const float>(&sample, 1),
                        [this](std::span<const float> power) { onSpectrum(power); });
        m_delay.push_back(sample);
        if (m_delay.size() > m_delaySamples) {
            cleaned.push_back(clean(m_delay.front()));
            m_delay.pop_front();
        }
    }
}

void CarrierCanceller::finish(std::vector<float> &cleaned)
{
    for (const float sample : m_delay) {
        cleaned.push_back(clean(sample));
    }
    m_delay.clear();
}

float CarrierCanceller::clean(float sample)
{
    const double in = sample;
    double out = in;
    bool dropped = false;
    for (Line &line : m_lines) {
        // Written out: std::complex's product guards against infinities at
        // several times the cost, and this runs for every sample.
        const double re = line.oscillator.real();
        const double im = line.oscillator.imag();
        line.sum += std::complex<double>(in * re, -in * im);
        out -= 2.0 * (line.amplitude.real() * re - line.amplitude.imag() * im);
        line.oscillator = {re * line.turn.real() - im * line.turn.imag(),
                           re * line.turn.imag() + im * line.turn.real()};
        if (++line.inStep == m_stepSamples) {
            endStep(line);
            dropped = dropped || line.dropped;
        }
    }
    if (dropped) {
        std::erase_if(m_lines, [](const Line &line) { return line.dropped; });
    }
    return static_cast<float>(out);
}

void CarrierCanceller::endStep(Line &line) const
{
    const std::complex<double> mean = line.sum / static_cast<double>(m_stepSamples);
    line.sum = {};
    line.inStep = 0;
    ++line.steps;
    const double weight = std::max(m_alpha, 1.0 / static_cast<double>(line.steps));
    const std::complex<double> before = line.amplitude;
    line.amplitude += weight * (mean - line.amplitude);
    // Renewed from its angle every step so rounding does not build up.
    line.oscillator /= std::abs(line.oscillator);
    const auto settled = static_cast<std::int64_t>(std::lround(1.0 / m_alpha));
    if (line.steps <= settled) {
        return;
    }
    // The average turns at the frequency left between the line and the
    // oscillator; the loop is kept slower than the average so it does not ring.
    const double stepSeconds = static_cast<double>(m_stepSamples) / m_sampleRateHz;
    const double leftHz = std::arg(line.amplitude * std::conj(before)) / (Turn * stepSeconds);
    line.frequencyHz += 0.5 * m_alpha * leftHz;
    line.turn = std::polar(1.0, Turn * line.frequencyHz / m_sampleRateHz);
    const double power = std::norm(line.amplitude);
    line.peakPower = std::max(line.peakPower, power);
    line.dropped = power < line.peakPower / FromDb(m_settings.dropDb);
}

void CarrierCanceller::onSpectrum(std::span<const float> power)
{
    const std::size_t slot = m_next;
    for (std::size_t bin = 0; bin < power.size(); ++bin) {
        m_history[bin * m_historyFrames + slot] = power[bin];
    }
    m_next = (m_next + 1) % m_historyFrames;
    ++m_frames;
    if (m_frames >= static_cast<std::int64_t>(m_historyFrames) &&
        m_frames % static_cast<std::int64_t>(m_checkFrames) == 0) {
        findLines();
    }
}

void CarrierCanceller::findLines()
{
    const std::size_t bins = m_spectrum.binCount();
    if (bins < 3 || m_lines.size() >= m_settings.maxLines) {
        return;
    }
    m_mean.assign(bins, 0.0F);
    for (std::size_t bin = 0; bin < bins; ++bin) {
        const auto first = m_history.begin() + static_cast<std::ptrdiff_t>(bin * m_historyFrames);
        double sum = 0.0;
        for (auto it = first; it != first + static_cast<std::ptrdiff_t>(m_historyFrames); ++it) {
            sum += *it;
        }
        m_mean[bin] = static_cast<float>(sum / static_cast<double>(m_historyFrames));
    }
    m_column.assign(m_mean.begin(), m_mean.end());
    auto middle = m_column.begin() + static_cast<std::ptrdiff_t>(bins / 2);
    std::nth_element(m_column.begin(), middle, m_column.end());
    // The band's median power: the noise's in one bin.
    const double noise = std::max<double>(PowerFloor, *middle);
    const double least = noise * FromDb(m_settings.overFloorDb);
    const double within = FromDb(0.5 * m_settings.steadyDb);
    const auto lowAt =
        static_cast<std::ptrdiff_t>(m_settings.lowShare * static_cast<double>(m_historyFrames - 1));
    const auto midAt = static_cast<std::ptrdiff_t>(m_historyFrames - 1) / 2;
    const auto highAt = static_cast<std::ptrdiff_t>(m_settings.highShare *
                                                    static_cast<double>(m_historyFrames - 1));
    for (std::size_t bin = 1; bin + 1 < bins; ++bin) {
        if (m_mean[bin] < least || m_mean[bin] < m_mean[bin - 1] || m_mean[bin] < m_mean[bin + 1]) {
            continue;
        }
        const auto first = m_history.begin() + static_cast<std::ptrdiff_t>(bin * m_historyFrames);
        m_column.assign(first, first + static_cast<std::ptrdiff_t>(m_historyFrames));
        std::nth_element(m_column.begin(), m_column.begin() + highAt, m_column.end());
        const double high = m_column[static_cast<std::size_t>(highAt)];
        std::nth_element(m_column.begin(), m_column.begin() + lowAt, m_column.begin() + highAt);
        const double low = m_column[static_cast<std::size_t>(lowAt)];
        std::nth_element(m_column.begin() + lowAt, m_column.begin() + midAt,
                         m_column.begin() + highAt);
        const double median = m_column[static_cast<std::size_t>(midAt)];
        const double noiseSpread = m_settings.noiseDeviations * std::sqrt(2.0 * median * noise);
        if (low < least || high > median * within + noiseSpread ||
            low < median / within - noiseSpread || inSkirt(bin, median)) {
            continue;
        }
        // The peak between bins from the parabola through the logarithms of
        // the three bins' powers (near exact for the Hann window's main lobe).
        const double left = std::log(std::max<double>(m_mean[bin - 1], PowerFloor));
        const double centre = std::log(static_cast<double>(m_mean[bin]));
        const double right = std::log(std::max<double>(m_mean[bin + 1], PowerFloor));
        const double curve = left - 2.0 * centre + right;
        const double offset =
            curve < 0.0 ? std::clamp(0.5 * (left - right) / curve, -0.5, 0.5) : 0.0;
        const double frequencyHz =
            m_spectrum.firstBinHz() + (static_cast<double>(bin) + offset) * m_spectrum.binHz();
        const bool followed = std::ranges::any_of(m_lines, [&](const Line &line) {
            return std::abs(line.frequencyHz - frequencyHz) < m_settings.apartHz;
        });
        if (followed) {
            continue;
        }
        Line line;
        line.frequencyHz = frequencyHz;
        line.turn = std::polar(1.0, Turn * frequencyHz / m_sampleRateHz);
        warmUp(line);
        m_lines.push_back(line);
        if (m_lines.size() >= m_settings.maxLines) {
            return;
        }
    }
}

bool CarrierCanceller::inSkirt(std::size_t bin, double level) const
{
    const double widthsPerBin =
        m_spectrum.binHz() * static_cast<double>(m_spectrum.windowSamples()) / m_sampleRateHz;
    const double reach = level / FromDb(m_settings.overSkirtDb);
    for (std::size_t other = 0; other < m_mean.size(); ++other) {
        const double widths =
            widthsPerBin * std::abs(static_cast<double>(other) - static_cast<double>(bin));
        if (other != bin && m_mean[other] * HannSkirt(widths) > reach) {
            return true;
        }
    }
    return false;
}

void CarrierCanceller::warmUp(Line &line) const
{
    // The audio held back is the evidence the line was found in: running the
    // average and the frequency loop over it gives the line's amplitude and
    // frequency before its first sample is cleaned, so it leaves no
    // transient to look like keying. The oscillator is then turned back to
    // the first held sample. The loop settles in about a second per pass
    // over the history; a carrier 60 dB over the noise must be taken out to
    // within a millionth of its power, which two passes left short of: its
    // residue faded over the first seconds, keyed, and read as a line.
    constexpr int Passes = 8;
    for (int pass = 0; pass < Passes; ++pass) {
        for (const float sample : m_delay) {
            line.sum += static_cast<double>(sample) * std::conj(line.oscillator);
            line.oscillator *= line.turn;
            if (++line.inStep == m_stepSamples) {
                endStep(line);
            }
        }
        const double back =
            -Turn * line.frequencyHz * static_cast<double>(m_delay.size()) / m_sampleRateHz;
        line.oscillator *= std::polar(1.0, back);
        line.sum = {};
        line.inStep = 0;
    }
    // Where cleaning starts, the line's phase is that of the mean over the
    // first average's span of the history, mixed by the oscillator as it
    // will run: the loop's average holds the phase at the history's end, and
    // a frequency off by a hair (a very strong tone keying beside the line
    // leans on the loop) turns it away from the phase at the start, so the
    // carrier came out at first and faded in as the average caught up, like
    // a keyed tone. Its level is that of the whole history's mean, six
    // average spans long: a strong tone keying in the history's last second
    // moves it less than the loop's, and so does a receiver's AGC still
    // settling in the first half second of a recording.
    const auto span = std::min(m_delay.size(), static_cast<std::size_t>(m_stepSamples / m_alpha));
    std::complex<double> oscillator = line.oscillator;
    std::complex<double> start;
    std::complex<double> whole;
    for (std::size_t i = 0; i < m_delay.size(); ++i) {
        const std::complex<double> mixed = static_cast<double>(m_delay[i]) * std::conj(oscillator);
        start += i < span ? mixed : std::complex<double>{};
        whole += mixed;
        oscillator *= line.turn;
    }
    if (span > 0 && std::abs(start) > 0.0) {
        line.amplitude =
            std::polar(std::abs(whole) / static_cast<double>(m_delay.size()), std::arg(start));
    }
    line.dropped = false;
}

std::vector<double> CarrierCanceller::linesHz() const
{
    std::vector<double> lines;
    for (const Line &line : m_lines) {
        lines.push_back(line.frequencyHz);
    }
    return lines;
}

} // namespace orvanta::cw

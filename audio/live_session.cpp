/*
 * Turns pushed audio into display updates: a push decodes on the caller's thread, gathers
 * waterfall rows through the spectrum listener, queues finished transmissions and collects the
 * lines and provisional texts that are ready. A transmission's first hop ties its provisional text
 * to its final lines. The bookkeeping stays on the caller's thread; the provisional worker gets
 * its own snapshot and answers only through a future. finish() ends the decoder and waits for all
 * readings.
 */
#include "audio/live_session.h"

#include "cw/floor.h"
#include "cw/reading/line_decoder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace orvanta::audio {
namespace {

constexpr double DecibelsPerPowerDecade = 10.0;
constexpr double DotSecondsAtOneWpm = 1.2; // PARIS: a dot is 1.2 s / WPM

// The lines of a reading as one text.
std::string Joined(const std::vector<cw::DecodedLine> &lines)
{
    std::string text;
    for (const cw::DecodedLine &line : lines) {
        text += (text.empty() ? "" : "\n") + line.text;
    }
    return text;
}

// A wait of zero seconds polls without blocking. valid() comes first, because waiting on a future
// without a shared state is undefined.
template <typename T> bool IsReady(const std::future<T> &reading)
{
    return reading.valid() &&
           reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace

LiveSession::LiveSession(double inputRateHz, cw::DecoderOptions options, LiveSettings settings)
    : m_settings(settings), m_decoder(inputRateHz, std::move(options)),
      m_reading(m_decoder.decoder().readingOptions(), settings.readingWorkers)
{
    cw::ToneFrontEnd &front = m_decoder.decoder().frontEnd();
    const cw::SpectrumGeometry geometry = front.spectrumGeometry();
    const auto binAt = [&geometry](double hz) {
        return std::clamp(std::ceil((hz - geometry.firstBinHz) / geometry.binHz), 0.0,
                          static_cast<double>(geometry.binCount));
    };
    m_firstBin = static_cast<std::size_t>(binAt(settings.lowHz));
    // The billionth of a bin makes the upper edge inclusive: with bins every 10 Hz from 0, 3500 Hz
    // gives ceil(350.000000001) = 351, one past bin 350.
    const auto end = static_cast<std::size_t>(binAt(settings.highHz + geometry.binHz * 1e-9));
    // If highHz lies below lowHz the band gets no bins, where a plain unsigned subtraction would
    // wrap around.
    m_band = {geometry.firstBinHz + static_cast<double>(m_firstBin) * geometry.binHz,
              geometry.binHz, std::max(end, m_firstBin) - m_firstBin};
    // Rounded to whole spectra, at least one: rows of 0.05 s over hops of 0.016 s take
    // lround(3.125) = 3.
    m_spectraPerRow = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::lround(settings.rowSeconds / geometry.hopSeconds)));
    m_rowSum.assign(m_band.binCount, 0.0);
    // The listener keeps a pointer to this session, so the object must stay in place. The band and
    // the sums are set before it is installed, as onSpectrum() indexes with them.
    front.setSpectrumListener([this](std::span<const float> power) { onSpectrum(power); });
}

LiveSession::~LiveSession()
{
    settle();
}

void LiveSession::onSpectrum(std::span<const float> power)
{
    for (std::size_t i = 0; i < m_band.binCount; ++i) {
        m_rowSum[i] += power[m_firstBin + i];
    }
    if (++m_rowSpectra < m_spectraPerRow) {
        return;
    }
    WaterfallRow row;
    row.levelDb.reserve(m_band.binCount);
    for (double &sum : m_rowSum) {
        // Power is averaged before the logarithm is taken, and the floor keeps log10 away from
        // zero. A mean of 0.001, if above the floor, gives -30 dB.
        const double mean = sum / static_cast<double>(m_rowSpectra);
        row.levelDb.push_back(static_cast<float>(
            DecibelsPerPowerDecade * std::log10(std::max(mean, double{cw::PowerFloor}))));
        sum = 0.0;
    }
    m_rowSpectra = 0;
    row.trackedHz = m_decoder.decoder().frontEnd().trackedHz();
    m_rows.push_back(std::move(row));
}

LiveUpdate LiveSession::push(std::span<const float> samples)
{
    LiveUpdate update;
    for (const float sample : samples) {
        update.peak = std::max(update.peak, std::abs(sample));
    }
    m_decoder.push(samples);
    m_samplesPushed += static_cast<std::int64_t>(samples.size());
    // Must come before collect(), which compares m_queued with the number of transmissions the
    // queue still has pending.
    queueFinished();
    collect(update, m_reading.takeReady());
    collectProvisional(update);
    // The old reading has been collected by now if it was ready, which frees the future for a new
    // one in the same push.
    if (m_samplesPushed >= m_nextProvisionalSample && !m_provisionalReading.valid()) {
        startProvisional();
        // Counted from the actual start, so a late reading causes no burst of catching up: at
        // 48000 Hz and 1 s, a start at sample 50000 sets the next to 98000.
        m_nextProvisionalSample =
            m_samplesPushed +
            static_cast<std::int64_t>(m_settings.provisionalSeconds * m_decoder.inputRateHz());
    }
    update.rows = std::exchange(m_rows, {});
    update.trackedHz = m_decoder.decoder().frontEnd().trackedHz();
    update.wordsPerMinute = m_wordsPerMinute;
    return update;
}

LiveUpdate LiveSession::poll()
{
    LiveUpdate update;
    collect(update, m_reading.takeReady());
    collectProvisional(update);
    update.trackedHz = m_decoder.decoder().frontEnd().trackedHz();
    update.wordsPerMinute = m_wordsPerMinute;
    return update;
}

LiveUpdate LiveSession::finish()
{
    m_decoder.finish();
    queueFinished();
    // Once settled, the last provisional texts are taken in before the final lines, so that
    // collect() can then erase those whose transmissions are done.
    settle();
    LiveUpdate update;
    collectProvisional(update);
    collect(update, m_reading.takeAll());
    update.rows = std::exchange(m_rows, {});
    update.wordsPerMinute = m_wordsPerMinute;
    return update;
}

void LiveSession::settle()
{
    if (m_provisionalReading.valid()) {
        m_provisionalReading.wait();
    }
}

void LiveSession::queueFinished()
{
    for (cw::Transmission &transmission : m_decoder.decoder().takeTransmissions()) {
        m_queued.push_back(transmission.firstHop);
        m_reading.add(std::move(transmission));
    }
}

void LiveSession::collect(LiveUpdate &update, std::vector<cw::DecodedLine> lines)
{
    // The queue hands lines back in the order of the transmissions, so those
    // no longer pending are the oldest queued; their provisional texts go.
    const std::size_t pending = m_reading.pending();
    bool changed = false;
    while (m_queued.size() > pending) {
        // erase() stands first so that it still runs when changed is already true.
        changed = m_provisional.erase(m_queued.front()) > 0 || changed;
        // Remembered so that a reading still running on an older snapshot cannot bring back the
        // text of a transmission already done.
        m_doneSinceSnapshot.insert(m_queued.front());
        m_queued.pop_front();
    }
    if (changed) {
        update.provisional = provisionalText();
    }
    update.lines.insert(update.lines.end(), std::make_move_iterator(lines.begin()),
                        std::make_move_iterator(lines.end()));
}

void LiveSession::collectProvisional(LiveUpdate &update)
{
    if (!IsReady(m_provisionalReading)) {
        return;
    }
    Provisional reading = m_provisionalReading.get();
    for (auto &[firstHop, text] : reading.texts) {
        if (!m_doneSinceSnapshot.contains(firstHop)) {
            m_provisional[firstHop] = std::move(text);
        }
    }
    if (reading.wordsPerMinute > 0.0) {
        m_wordsPerMinute = reading.wordsPerMinute;
    }
    update.provisional = provisionalText();
}

void LiveSession::startProvisional()
{
    m_doneSinceSnapshot.clear();
    std::vector<cw::Transmission> snapshot = m_decoder.decoder().frontEnd().inProgress();
    if (snapshot.empty()) {
        return;
    }
    // The task owns its snapshot and a copy of the options, so the decoder can go on meanwhile. A
    // deferred launch would never report ready, and IsReady() would leave its result uncollected.
    m_provisionalReading =
        std::async(std::launch::async, [snapshot = std::move(snapshot),
                                        options = m_decoder.decoder().readingOptions()] {
            Provisional reading;
            for (const cw::Transmission &transmission : snapshot) {
                reading.texts[transmission.firstHop] =
                    Joined(cw::ReadTransmission(transmission, options));
                const cw::MorseTiming timing =
                    cw::RoughTiming(transmission.envelope, transmission.hopSeconds, options);
                // The last transmission in the snapshot sets the speed; a dot of 0.06 s gives 1.2
                // / 0.06 = 20 WPM.
                reading.wordsPerMinute = DotSecondsAtOneWpm / timing.dotSeconds;
            }
            return reading;
        });
}

std::string LiveSession::provisionalText() const
{
    std::string text;
    // The map is sorted by first hop, which fixes the order of the texts.
    for (const auto &[firstHop, reading] : m_provisional) {
        if (!reading.empty()) {
            text += (text.empty() ? "" : "\n") + reading;
        }
    }
    return text;
}

} // namespace orvanta::audio

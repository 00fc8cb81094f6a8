/*
 * Follows one tone and turns the stretches where it is active into transmissions. Scores go to the
 * tracker through pushScores(); nextPoint() gives each settled point with the frame it holds
 * until, and take() mixes one frame down by that point's frequency. The hops gather in vectors of
 * equal length whose first entry is hop m_firstHop, until an inactive point or the length limit
 * sends them through CoherentEnvelope() into m_done. take() knows the frame only by counting its
 * calls, so it needs each frame once and in order.
 */
#include "cw/front/signal_channel.h"

#include "cw/floor.h"
#include "cw/front/coherent_envelope.h"

#include <algorithm>
#include <utility>

namespace orvanta::cw {

SignalChannel::SignalChannel(const ChannelGeometry &geometry, double pinnedHz,
                             const ChannelSettings &settings, std::int64_t blocksBefore)
    : m_geometry(geometry), m_settings(settings),
      m_tracker(geometry.firstBinHz, geometry.binHz,
                static_cast<double>(geometry.searchBlockFrames) * geometry.hopSeconds,
                settings.tracker),
      m_noiseLevel(geometry.firstBinHz, geometry.binHz, settings.noiseLevel),
      m_mixer(geometry.sampleRateHz, static_cast<std::size_t>(geometry.hopSamples)),
      m_maxTransmissionHops(
          static_cast<std::size_t>(settings.maxTransmissionSeconds / geometry.hopSeconds))
{
    if (pinnedHz > 0.0) {
        m_tracker.pin(pinnedHz);
    }
    // Its points start where those of a channel there from the start have
    // got to, so that it is served the frames the others still hold.
    m_pointsOut = blocksBefore - static_cast<std::int64_t>(
                                     m_tracker.joinLate(static_cast<std::size_t>(blocksBefore)));
    m_nextFrame = m_pointsOut > 0 ? untilFrame(m_pointsOut - 1) : 0;
}

// The end is exclusive. With a window of 200 frames and blocks of 50, point 0 holds until frame
// 125 and point 1 until 175; point 0 also covers the frames before its own block, from 0 on.
std::int64_t SignalChannel::untilFrame(std::int64_t point) const
{
    // Point k covers the frames around the centre of the k-th search window.
    const std::int64_t window = m_geometry.searchWindowFrames;
    const std::int64_t block = m_geometry.searchBlockFrames;
    return window + point * block - window / 2 + block / 2;
}

void SignalChannel::pushScores(std::span<const float> scores, std::span<const float> keyedPower,
                               const TrackerNeighbours &neighbours, const FineKeying &fine)
{
    m_tracker.push(scores, keyedPower, neighbours, fine);
}

bool SignalChannel::idle() const
{
    return m_tracker.idle() && m_mixed.empty() && m_done.empty();
}

// The oldest hop the channel still has to do with: the start of the open transmission, or else the
// next frame. Transmissions waiting in m_done do not hold it back.
std::int64_t SignalChannel::earliestHop() const
{
    return m_mixed.empty() ? m_nextFrame : m_firstHop;
}

// Only the tracker is told. Hops already gathered stay open until an inactive point or
// endTransmission() closes them.
void SignalChannel::finish()
{
    m_tracker.finish();
}

std::optional<SignalChannel::Settled> SignalChannel::nextPoint()
{
    const std::optional<TrackPoint> point = m_tracker.pop();
    if (!point) {
        return std::nullopt;
    }
    m_lastPoint = *point;
    ++m_pointsOut;
    return Settled{*point, untilFrame(m_pointsOut - 1)};
}

void SignalChannel::take(const TrackPoint &point, std::span<const float> power,
                         std::span<const float> hopSamples)
{
    if (point.active) {
        if (m_mixed.empty()) {
            m_firstHop = m_nextFrame;
        }
        m_mixed.push_back(m_mixer.mix(hopSamples, point.frequencyHz));
        m_trackHz.push_back(static_cast<float>(point.frequencyHz));
        m_shared.push_back(point.shared ? 1 : 0);
        m_besideHz.push_back(static_cast<float>(point.besideHz));
        // A bin's noise over the window's gain is the variance of one sample.
        m_noise.push_back(
            static_cast<float>(m_noiseLevel.noise(power, point.frequencyHz) / m_geometry.noiseGain *
                               static_cast<double>(m_geometry.hopSamples)));
        // Checked once all five vectors have this hop, since handOver() cuts them by the same
        // count.
        if (m_mixed.size() >= m_maxTransmissionHops) {
            cutTransmission();
        }
    } else {
        endTransmission();
    }
    ++m_nextFrame;
}

void SignalChannel::handOver(std::ptrdiff_t hops)
{
    const std::span<const std::complex<float>> mixed(m_mixed.data(),
                                                     static_cast<std::size_t>(hops));
    const std::span<const float> noise(m_noise.data(), static_cast<std::size_t>(hops));
    std::vector<float> trackHz(m_trackHz.begin(), m_trackHz.begin() + hops);
    Transmission transmission;
    transmission.firstHop = m_firstHop;
    transmission.hopSeconds = m_geometry.hopSeconds;
    const std::span<const float> besideHz(m_besideHz.data(), static_cast<std::size_t>(hops));
    transmission.envelope =
        CoherentEnvelope(mixed, noise, trackHz, besideHz, m_mixer.noiseCorrelation(),
                         m_geometry.hopSeconds, m_settings.envelope);
    transmission.trackHz = std::move(trackHz);
    transmission.shared.assign(m_shared.begin(), m_shared.begin() + hops);
    m_done.push_back(std::move(transmission));
    // Erased only now, as the envelope was computed from spans over these vectors. All five lose
    // the same hops and m_firstHop moves with them: after handing over 300 hops from hop 1000, the
    // rest begins at 1300.
    m_shared.erase(m_shared.begin(), m_shared.begin() + hops);
    m_besideHz.erase(m_besideHz.begin(), m_besideHz.begin() + hops);
    m_mixed.erase(m_mixed.begin(), m_mixed.begin() + hops);
    m_noise.erase(m_noise.begin(), m_noise.begin() + hops);
    m_trackHz.erase(m_trackHz.begin(), m_trackHz.begin() + hops);
    m_firstHop += hops;
}

void SignalChannel::endTransmission()
{
    if (!m_mixed.empty()) {
        handOver(static_cast<std::ptrdiff_t>(m_mixed.size()));
    }
}

void SignalChannel::cutTransmission()
{
    // The power of each hop over its noise, summed over a second: its least
    // within the last stretch marks the quietest second, where the cut goes.
    const double hopSeconds = m_geometry.hopSeconds;
    const auto quiet = static_cast<std::size_t>(m_settings.cutQuietSeconds / hopSeconds);
    const std::size_t count = m_mixed.size();
    const std::size_t from =
        count - std::min(count, static_cast<std::size_t>(m_settings.cutSearchSeconds / hopSeconds));
    // Without room to slide the quiet window by even one hop there is no choice of place, and
    // everything goes out whole.
    if (count < from + quiet + 1) {
        endTransmission();
        return;
    }
    double sum = 0.0;
    const auto power = [this](std::size_t i) {
        return double{std::norm(m_mixed[i])} / std::max(double{m_noise[i]}, double{PowerFloor});
    };
    for (std::size_t i = from; i < from + quiet; ++i) {
        sum += power(i);
    }
    double least = sum;
    std::size_t cut = from + quiet / 2;
    for (std::size_t i = from + quiet; i < count; ++i) {
        sum += power(i) - power(i - quiet);
        if (sum < least) {
            least = sum;
            // The middle of the window that ends with hop i: for 5 hops ending at 14 that is 15 -
            // 2 - 1 = 12, two after its start, as from + quiet / 2 is for the first window. Of
            // equal sums the earliest stays.
            cut = i + 1 - quiet / 2 - quiet % 2;
        }
    }
    handOver(static_cast<std::ptrdiff_t>(cut));
}

// Computes the envelope anew over all hops held, so a call costs more the longer the transmission
// has run; the hops stay where they are for the final one.
std::optional<Transmission> SignalChannel::inProgress() const
{
    if (m_mixed.empty()) {
        return std::nullopt;
    }
    Transmission transmission;
    transmission.firstHop = m_firstHop;
    transmission.hopSeconds = m_geometry.hopSeconds;
    transmission.envelope =
        CoherentEnvelope(m_mixed, m_noise, m_trackHz, m_besideHz, m_mixer.noiseCorrelation(),
                         m_geometry.hopSeconds, m_settings.envelope);
    transmission.trackHz = m_trackHz;
    transmission.shared = m_shared;
    return transmission;
}

std::vector<Transmission> SignalChannel::takeTransmissions()
{
    return std::exchange(m_done, {});
}

} // namespace orvanta::cw

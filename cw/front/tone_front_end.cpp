#include "cw/front/tone_front_end.h"

#include "cw/front/coherent_envelope.h"
#include "cw/front/short_time_fourier.h"
#include "cw/front/tone_envelope.h"
#include "cw/front/tone_mixer.h"
#include "cw/front/tone_search.h"
#include "cw/front/tone_tracker.h"

#include <algorithm>
#include <complex>
#include <deque>
#include <utility>

namespace orvanta::cw {

namespace {

// A transmission longer than this is handed on in pieces, so memory stays
// bounded on a signal that never stops (a beacon frame takes about 90 s).
constexpr double MaxTransmissionSeconds = 600.0;
// A piece ends in the quietest second of its last stretch this long: longer
// than a frame, so the gap after one lies within it and no frame is cut.
constexpr double CutSearchSeconds = 120.0;
constexpr double CutQuietSeconds = 1.0;

} // namespace

// Spectra and the audio wait in queues until the tracker has settled the
// frequency of their moment.
struct ToneFrontEnd::State
{
    State(double rate, double toneHz)
        : spectrum(rate), search(spectrum.binCount(), spectrum.binHz(), spectrum.hopSeconds()),
          tracker(spectrum.firstBinHz(), spectrum.binHz(),
                  static_cast<double>(search.blockFrames()) * spectrum.hopSeconds()),
          envelope(spectrum.firstBinHz(), spectrum.binHz()), mixer(rate, spectrum.hopSamples())
    {
        if (toneHz > 0.0) {
            tracker.pin(toneHz);
        }
        maxTransmissionFrames =
            static_cast<std::size_t>(MaxTransmissionSeconds / spectrum.hopSeconds());
    }

    void onFrame(std::span<const float> power);
    void releaseFrames(const TrackPoint &point, std::size_t untilFrame);
    void endTransmission();
    void cutTransmission();
    void drainTracker();

    ShortTimeSpectrum spectrum;
    ToneSearch search;
    ToneTracker tracker;
    ToneEnvelope envelope;
    ToneMixer mixer;
    std::deque<float> audio;               // samples from the hop before frames.front()'s on
    std::size_t audioStart = 0;            // index of audio.front() in the stream
    std::vector<float> hopSamples;         // scratch
    std::deque<std::vector<float>> frames; // spectra waiting for their track point
    std::vector<std::vector<float>> spare; // spent spectra, reused
    std::size_t firstFrame = 0;            // index of frames.front()
    std::size_t pointsOut = 0;             // track points taken from the tracker
    TrackPoint lastPoint;
    // The transmission in progress: its mixed hops and the power noise gives them.
    std::size_t firstHop = 0;
    std::vector<std::complex<float>> mixed;
    std::vector<float> noise;
    std::vector<float> trackHz; // [Hz] the frequency each hop was mixed down by
    std::size_t maxTransmissionFrames = 0;
    std::vector<TrackedTransmission> done;
};

void ToneFrontEnd::State::onFrame(std::span<const float> power)
{
    std::vector<float> copy;
    if (!spare.empty()) {
        copy = std::move(spare.back());
        spare.pop_back();
    }
    copy.assign(power.begin(), power.end());
    frames.push_back(std::move(copy));
    if (search.push(power)) {
        tracker.push(search.scores(), search.keyedPower());
        drainTracker();
    }
}

void ToneFrontEnd::State::drainTracker()
{
    // Point k covers the frames around the centre of the k-th search window.
    const std::size_t window = search.windowFrames();
    const std::size_t block = search.blockFrames();
    while (const std::optional<TrackPoint> point = tracker.pop()) {
        const std::size_t centre = window + pointsOut * block - window / 2;
        releaseFrames(*point, centre + block / 2);
        lastPoint = *point;
        ++pointsOut;
    }
}

void ToneFrontEnd::State::releaseFrames(const TrackPoint &point, std::size_t untilFrame)
{
    while (!frames.empty() && firstFrame < untilFrame) {
        // The hop of samples in the middle of the frame's window (the first
        // frames' windows reach back before the stream: their first hop),
        // with one hop on either side for the mixer's taper.
        const std::size_t hop = spectrum.hopSamples();
        const std::size_t frameEnd = (firstFrame + 1) * hop;
        const std::size_t reach = spectrum.windowSamples() / 2 + hop / 2;
        const std::size_t begin = frameEnd - std::min(frameEnd, reach);
        while (audioStart + hop < begin && !audio.empty()) {
            audio.pop_front();
            ++audioStart;
        }
        // Zeros stand for the samples before the stream and after its end.
        const std::size_t before = audioStart + hop - std::min(audioStart + hop, begin);
        hopSamples.assign(before, 0.0F);
        const std::size_t length = std::min(mixer.spanSamples() - before, audio.size());
        hopSamples.insert(hopSamples.end(), audio.begin(),
                          audio.begin() + static_cast<std::ptrdiff_t>(length));
        hopSamples.resize(mixer.spanSamples(), 0.0F);
        if (point.active) {
            if (mixed.empty()) {
                firstHop = firstFrame;
            }
            mixed.push_back(mixer.mix(hopSamples, point.frequencyHz));
            trackHz.push_back(static_cast<float>(point.frequencyHz));
            // A bin's noise over the window's gain is the variance of one sample.
            noise.push_back(static_cast<float>(envelope.noise(frames.front(), point.frequencyHz) /
                                               spectrum.noiseGain() * static_cast<double>(hop)));
            if (mixed.size() >= maxTransmissionFrames) {
                cutTransmission();
            }
        } else {
            endTransmission();
        }
        spare.push_back(std::move(frames.front()));
        frames.pop_front();
        ++firstFrame;
    }
}

void ToneFrontEnd::State::endTransmission()
{
    if (mixed.empty()) {
        return;
    }
    done.push_back(
        {firstHop,
         CoherentEnvelope(mixed, noise, trackHz, mixer.noiseCorrelation(), spectrum.hopSeconds()),
         std::move(trackHz)});
    mixed.clear();
    noise.clear();
    trackHz.clear();
}

void ToneFrontEnd::State::cutTransmission()
{
    // The power of each hop over its noise, summed over a second: its least
    // within the last stretch marks the quietest second, where the cut goes.
    const double hopSeconds = spectrum.hopSeconds();
    const auto quiet = static_cast<std::size_t>(CutQuietSeconds / hopSeconds);
    const std::size_t count = mixed.size();
    const std::size_t from =
        count - std::min(count, static_cast<std::size_t>(CutSearchSeconds / hopSeconds));
    if (count < from + quiet + 1) {
        endTransmission();
        return;
    }
    double sum = 0.0;
    const auto power = [this](std::size_t i) {
        return double{std::norm(mixed[i])} / std::max(double{noise[i]}, 1e-30);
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
            cut = i + 1 - quiet / 2 - quiet % 2;
        }
    }
    const auto at = static_cast<std::ptrdiff_t>(cut);
    const std::vector<std::complex<float>> headMixed(mixed.begin(), mixed.begin() + at);
    const std::vector<float> headNoise(noise.begin(), noise.begin() + at);
    std::vector<float> headTrack(trackHz.begin(), trackHz.begin() + at);
    done.push_back({firstHop,
                    CoherentEnvelope(headMixed, headNoise, headTrack, mixer.noiseCorrelation(),
                                     spectrum.hopSeconds()),
                    std::move(headTrack)});
    mixed.erase(mixed.begin(), mixed.begin() + at);
    noise.erase(noise.begin(), noise.begin() + at);
    trackHz.erase(trackHz.begin(), trackHz.begin() + at);
    firstHop += cut;
}

ToneFrontEnd::ToneFrontEnd(double sampleRateHz, double toneHz)
    : m_state(std::make_unique<State>(sampleRateHz, toneHz))
{}

ToneFrontEnd::~ToneFrontEnd() = default;
ToneFrontEnd::ToneFrontEnd(ToneFrontEnd &&) noexcept = default;
ToneFrontEnd &ToneFrontEnd::operator=(ToneFrontEnd &&) noexcept = default;

void ToneFrontEnd::push(std::span<const float> samples)
{
    State &state = *m_state;
    state.audio.insert(state.audio.end(), samples.begin(), samples.end());
    state.spectrum.push(samples, [&state](std::span<const float> power) { state.onFrame(power); });
}

void ToneFrontEnd::finish()
{
    State &state = *m_state;
    state.tracker.finish();
    state.drainTracker();
    state.releaseFrames(state.lastPoint, state.firstFrame + state.frames.size());
    state.endTransmission();
}

std::vector<TrackedTransmission> ToneFrontEnd::takeTransmissions()
{
    return std::exchange(m_state->done, {});
}

double ToneFrontEnd::hopSeconds() const
{
    return m_state->spectrum.hopSeconds();
}

double ToneFrontEnd::hopCentreSeconds(std::size_t hop) const
{
    // As releaseFrames() takes them: the hop ends half a window less half a hop before its frame.
    const ShortTimeSpectrum &spectrum = m_state->spectrum;
    const std::size_t frameEnd = (hop + 1) * spectrum.hopSamples();
    const std::size_t begin =
        frameEnd - std::min(frameEnd, spectrum.windowSamples() / 2 + spectrum.hopSamples() / 2);
    const double samples =
        static_cast<double>(begin) + 0.5 * static_cast<double>(spectrum.hopSamples());
    return samples * spectrum.hopSeconds() / static_cast<double>(spectrum.hopSamples());
}

} // namespace orvanta::cw

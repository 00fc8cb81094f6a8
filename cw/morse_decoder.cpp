#include "cw/morse_decoder.h"

#include "cw/coherent_envelope.h"
#include "cw/line_decoder.h"
#include "cw/short_time_fourier.h"
#include "cw/tone_envelope.h"
#include "cw/tone_mixer.h"
#include "cw/tone_search.h"
#include "cw/tone_tracker.h"

#include <complex>
#include <deque>
#include <utility>

namespace orvanta::cw {

namespace {

// A transmission longer than this is decoded in pieces, so memory stays
// bounded on a signal that never stops (a beacon frame takes about 90 s).
constexpr double MaxTransmissionSeconds = 600.0;

} // namespace

// The chain: spectrum -> tone search -> tracker -> mixer and noise level
// along the track -> coherent envelope of each transmission -> lines. Spectra
// and the audio wait in queues until the tracker has settled the frequency of
// their moment.
struct MorseDecoder::State
{
    State(double rate, DecoderOptions decoderOptions)
        : sampleRateHz(rate), options(decoderOptions), spectrum(rate),
          search(spectrum.binCount(), spectrum.binHz(), spectrum.hopSeconds()),
          tracker(spectrum.firstBinHz(), spectrum.binHz(),
                  static_cast<double>(search.blockFrames()) * spectrum.hopSeconds()),
          envelope(spectrum.firstBinHz(), spectrum.binHz()), mixer(rate)
    {
        if (options.toneHz > 0.0) {
            tracker.pin(options.toneHz);
        }
        maxTransmissionFrames =
            static_cast<std::size_t>(MaxTransmissionSeconds / spectrum.hopSeconds());
    }

    void onFrame(std::span<const float> power);
    void releaseFrames(const TrackPoint &point, std::size_t untilFrame);
    void endTransmission();
    void drainTracker();

    double sampleRateHz = 0.0;
    DecoderOptions options;
    ShortTimeSpectrum spectrum;
    ToneSearch search;
    ToneTracker tracker;
    ToneEnvelope envelope;
    ToneMixer mixer;
    std::deque<float> audio;               // samples from the hop of frames.front() on
    std::size_t audioStart = 0;            // index of audio.front() in the stream
    std::vector<float> hopSamples;         // scratch
    std::deque<std::vector<float>> frames; // spectra waiting for their track point
    std::vector<std::vector<float>> spare; // spent spectra, reused
    std::size_t firstFrame = 0;            // index of frames.front()
    std::size_t pointsOut = 0;             // track points taken from the tracker
    TrackPoint lastPoint;
    // The transmission in progress: its mixed hops and the power noise gives them.
    std::vector<std::complex<float>> mixed;
    std::vector<float> noise;
    std::vector<float> trackHz; // [Hz] the frequency each hop was mixed down by
    std::size_t maxTransmissionFrames = 0;
    std::vector<std::string> lines;
};

void MorseDecoder::State::onFrame(std::span<const float> power)
{
    std::vector<float> copy;
    if (!spare.empty()) {
        copy = std::move(spare.back());
        spare.pop_back();
    }
    copy.assign(power.begin(), power.end());
    frames.push_back(std::move(copy));
    if (search.push(power)) {
        tracker.push(search.scores());
        drainTracker();
    }
}

void MorseDecoder::State::drainTracker()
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

void MorseDecoder::State::releaseFrames(const TrackPoint &point, std::size_t untilFrame)
{
    while (!frames.empty() && firstFrame < untilFrame) {
        // The hop of samples in the middle of the frame's window (the first
        // frames' windows reach back before the stream: their first hop).
        const std::size_t hop = spectrum.hopSamples();
        const std::size_t frameEnd = (firstFrame + 1) * hop;
        const std::size_t reach = spectrum.windowSamples() / 2 + hop / 2;
        const std::size_t begin = frameEnd - std::min(frameEnd, reach);
        while (audioStart < begin && !audio.empty()) {
            audio.pop_front();
            ++audioStart;
        }
        const auto length = static_cast<std::ptrdiff_t>(std::min(hop, audio.size()));
        hopSamples.assign(audio.begin(), audio.begin() + length);
        if (point.active) {
            mixed.push_back(mixer.mix(hopSamples, point.frequencyHz));
            trackHz.push_back(static_cast<float>(point.frequencyHz));
            // A bin's noise over the window's gain is the variance of one sample.
            noise.push_back(static_cast<float>(envelope.noise(frames.front(), point.frequencyHz) /
                                               spectrum.noiseGain() *
                                               static_cast<double>(hopSamples.size())));
            if (mixed.size() >= maxTransmissionFrames) {
                endTransmission();
            }
        } else {
            endTransmission();
        }
        spare.push_back(std::move(frames.front()));
        frames.pop_front();
        ++firstFrame;
    }
}

void MorseDecoder::State::endTransmission()
{
    if (mixed.empty()) {
        return;
    }
    const std::vector<float> transmission =
        CoherentEnvelope(mixed, noise, trackHz, spectrum.hopSeconds());
    LineDecoderSettings settings;
    settings.wordsPerMinute = options.wordsPerMinute;
    for (std::string &line : DecodeTransmission(transmission, spectrum.hopSeconds(), settings)) {
        lines.push_back(std::move(line));
    }
    mixed.clear();
    noise.clear();
    trackHz.clear();
}

MorseDecoder::MorseDecoder(double sampleRateHz, DecoderOptions options)
    : m_state(std::make_unique<State>(sampleRateHz, options))
{}

MorseDecoder::~MorseDecoder() = default;
MorseDecoder::MorseDecoder(MorseDecoder &&) noexcept = default;
MorseDecoder &MorseDecoder::operator=(MorseDecoder &&) noexcept = default;

void MorseDecoder::push(std::span<const float> samples)
{
    State &state = *m_state;
    state.audio.insert(state.audio.end(), samples.begin(), samples.end());
    state.spectrum.push(samples, [&state](std::span<const float> power) { state.onFrame(power); });
}

void MorseDecoder::finish()
{
    State &state = *m_state;
    state.tracker.finish();
    state.drainTracker();
    state.releaseFrames(state.lastPoint, state.firstFrame + state.frames.size());
    state.endTransmission();
}

std::vector<std::string> MorseDecoder::takeLines()
{
    return std::exchange(m_state->lines, {});
}

double MorseDecoder::sampleRateHz() const
{
    return m_state->sampleRateHz;
}

} // namespace orvanta::cw

#include "cw/front/tone_front_end.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <limits>
#include <utility>

namespace orvanta::cw {

// Spectra and the audio wait in queues until every channel's tracker has
// settled the frequency of their moment.
struct ToneFrontEnd::State
{
    State(double rate, double toneHz, const FrontEndSettings &settings)
        : pinned(toneHz > 0.0), maxChannels(std::max<std::size_t>(1, settings.maxChannels)),
          channelSettings(settings.channel), cancelCarriers(settings.carriers.enabled),
          canceller(rate, settings.carriers), spectrum(rate, settings.spectrum),
          search(spectrum.binCount(), spectrum.binHz(), spectrum.hopSeconds(), settings.search),
          fineSpectrum(rate, settings.fineSpectrum),
          fineSearch(fineSpectrum.binCount(), fineSpectrum.firstBinHz(), fineSpectrum.binHz(),
                     fineSpectrum.hopSeconds(), settings.fineSearch, settings.fine)
    {
        geometry = {
            rate,
            spectrum.firstBinHz(),
            spectrum.binHz(),
            spectrum.hopSeconds(),
            static_cast<std::int64_t>(spectrum.hopSamples()),
            spectrum.noiseGain(),
            static_cast<std::int64_t>(search.windowFrames()),
            static_cast<std::int64_t>(search.blockFrames()),
        };
        channels.emplace_back(geometry, toneHz, settings.channel);
    }

    void onFrame(std::span<const float> power);
    // A copy of a spectrum to keep, in the storage of a spent one if any.
    std::vector<float> kept(std::span<const float> power);
    // What channel i's tracker must know of the others: their tones, and
    // whether one of them is free for a new tone. Valid until the next call.
    TrackerNeighbours neighboursOf(std::size_t i);
    // The fine maps of this block about the tracks; none without a track.
    FineKeying fineKeying();
    // Drops the channels whose signal is gone, but one, and starts a spare
    // one when every channel follows a tone.
    void manageChannels();
    // Hands on the finished transmissions that no channel can precede any more;
    // all of them at the end.
    void release(bool all);
    void serve(SignalChannel &channel, const TrackPoint &point, std::int64_t untilFrame);
    void collect(SignalChannel &channel);
    void dropServed();
    // The samples a frame is mixed from (its hop and one on either side);
    // zeros stand for samples before the stream and after its end.
    void spanOf(std::int64_t frame, std::size_t spanSamples, std::vector<float> &out) const;
    [[nodiscard]] std::int64_t spanStart(std::int64_t frame) const;

    // Audio through the canceller, when it is on, then into the queues.
    void take(std::span<const float> samples);

    bool pinned = false;
    std::size_t maxChannels = 1;
    ChannelGeometry geometry;
    ChannelSettings channelSettings;
    std::int64_t blocks = 0;            // score maps the search has made
    std::vector<NeighbourTrack> others; // scratch
    std::vector<double> linesHz;        // the canceller's lines at the last score map
    std::vector<Transmission> finished; // waiting for the channels that started earlier
    bool cancelCarriers = false;
    CarrierCanceller canceller;
    std::vector<float> cleaned; // scratch
    ShortTimeSpectrum spectrum;
    ToneSearch search;
    ShortTimeSpectrum fineSpectrum;
    FineSearch fineSearch;
    std::deque<std::vector<float>> fineFrames; // ahead of the spectrum's by up to a chunk
    std::int64_t fineFramesTaken = 0;          // into the fine search
    std::vector<SignalChannel> channels;
    std::deque<float> audio;               // from the span of the earliest frame still needed
    std::int64_t audioStart = 0;           // index of audio.front() in the stream
    std::vector<float> span;               // scratch
    std::deque<std::vector<float>> frames; // spectra not yet served to every channel
    std::vector<std::vector<float>> spare; // spent spectra, reused
    std::int64_t firstFrame = 0;           // index of frames.front()
    std::vector<Transmission> done;
    SpectrumListener listener;
};

std::int64_t ToneFrontEnd::State::spanStart(std::int64_t frame) const
{
    // The hop in the middle of the frame's window (the first frames' windows
    // reach back before the stream: their first hop), less one hop for the
    // mixer's taper.
    const auto hop = static_cast<std::int64_t>(spectrum.hopSamples());
    const std::int64_t frameEnd = (frame + 1) * hop;
    const auto reach = static_cast<std::int64_t>(spectrum.windowSamples() / 2) + hop / 2;
    return std::max<std::int64_t>(frameEnd - reach, 0) - hop;
}

void ToneFrontEnd::State::spanOf(std::int64_t frame, std::size_t spanSamples,
                                 std::vector<float> &out) const
{
    const std::int64_t start = spanStart(frame);
    out.assign(spanSamples, 0.0F);
    const auto held = static_cast<std::int64_t>(audio.size());
    for (std::size_t i = 0; i < spanSamples; ++i) {
        const std::int64_t at = start + static_cast<std::int64_t>(i) - audioStart;
        if (at >= 0 && at < held) {
            out[i] = audio[static_cast<std::size_t>(at)];
        }
    }
}

std::vector<float> ToneFrontEnd::State::kept(std::span<const float> power)
{
    std::vector<float> copy;
    if (!spare.empty()) {
        copy = std::move(spare.back());
        spare.pop_back();
    }
    copy.assign(power.begin(), power.end());
    return copy;
}

void ToneFrontEnd::State::onFrame(std::span<const float> power)
{
    frames.push_back(kept(power));
    if (listener) {
        listener(power);
    }
    // The fine frames that end by the end of this one: the fine search's
    // blocks end with the search's, at the same samples.
    const auto ended = (firstFrame + static_cast<std::int64_t>(frames.size())) *
                       static_cast<std::int64_t>(spectrum.hopSamples());
    const auto fineHop = static_cast<std::int64_t>(fineSpectrum.hopSamples());
    bool fineReady = false;
    while (!fineFrames.empty() && (fineFramesTaken + 1) * fineHop <= ended) {
        fineReady = fineSearch.push(fineFrames.front());
        spare.push_back(std::move(fineFrames.front()));
        fineFrames.pop_front();
        ++fineFramesTaken;
    }
    if (!search.push(power)) {
        return;
    }
    const FineKeying fine = fineReady ? fineKeying() : FineKeying{};
    if (cancelCarriers) {
        linesHz = canceller.linesHz();
    }
    for (std::size_t i = 0; i < channels.size(); ++i) {
        SignalChannel &channel = channels[i];
        channel.pushScores(search.scores(), search.keyedPower(), neighboursOf(i), fine);
        while (const std::optional<SignalChannel::Settled> settled = channel.nextPoint()) {
            serve(channel, settled->point, settled->untilFrame);
        }
        collect(channel);
    }
    ++blocks;
    manageChannels();
    release(false);
    dropServed();
}

FineKeying ToneFrontEnd::State::fineKeying()
{
    // Every tracker asks about its own span and, near another track, as far
    // as that track's claim reaches beyond it.
    const ToneTrackerSettings &tracker = channelSettings.tracker;
    const double reach = tracker.claimedHz + tracker.searchHz + spectrum.binHz();
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const SignalChannel &channel : channels) {
        if (const std::optional<double> hz = channel.claimedHz()) {
            low = std::min(low, *hz - reach);
            high = std::max(high, *hz + reach);
        }
    }
    return low <= high ? fineSearch.keying(low, high) : FineKeying{};
}

TrackerNeighbours ToneFrontEnd::State::neighboursOf(std::size_t i)
{
    const SignalChannel &channel = channels[i];
    others.clear();
    bool spare = false;
    for (std::size_t j = 0; j < channels.size(); ++j) {
        const SignalChannel &other = channels[j];
        if (j == i) {
            continue;
        }
        if (const std::optional<double> hz = other.claimedHz()) {
            // Of two acquired at once, the one listed first is the elder.
            const bool elder = other.acquiredBlock() < channel.acquiredBlock() ||
                               (other.acquiredBlock() == channel.acquiredBlock() && j < i);
            const bool younger = other.acquiredBlock() > channel.acquiredBlock();
            others.push_back({*hz, other.trackingHz().has_value(), elder, younger,
                              other.keyedLevel(), other.settledDriftHzPerSecond()});
        } else {
            spare = true;
        }
    }
    return {others, spare, linesHz};
}

void ToneFrontEnd::State::manageChannels()
{
    if (pinned) {
        return;
    }
    const auto isFree = [](const SignalChannel &channel) {
        return !channel.claimedHz();
    };
    auto freeCount = std::count_if(channels.begin(), channels.end(), isFree);
    for (auto it = channels.begin(); it != channels.end() && freeCount > 1;) {
        if (it->idle()) {
            it = channels.erase(it);
            --freeCount;
        } else {
            ++it;
        }
    }
    if (freeCount == 0 && channels.size() < maxChannels) {
        channels.emplace_back(geometry, 0.0, channelSettings, blocks);
    }
}

void ToneFrontEnd::State::release(bool all)
{
    std::int64_t before = std::numeric_limits<std::int64_t>::max();
    for (const SignalChannel &channel : channels) {
        before = std::min(before, channel.earliestHop());
    }
    std::stable_sort(
        finished.begin(), finished.end(),
        [](const Transmission &a, const Transmission &b) { return a.firstHop < b.firstHop; });
    const auto ready = std::find_if(finished.begin(), finished.end(), [&](const Transmission &t) {
        return !all && t.firstHop > before;
    });
    std::move(finished.begin(), ready, std::back_inserter(done));
    finished.erase(finished.begin(), ready);
}

void ToneFrontEnd::State::serve(SignalChannel &channel, const TrackPoint &point,
                                std::int64_t untilFrame)
{
    const std::int64_t held = firstFrame + static_cast<std::int64_t>(frames.size());
    while (channel.nextFrame() < std::min(untilFrame, held)) {
        const std::int64_t frame = channel.nextFrame();
        spanOf(frame, channel.spanSamples(), span);
        channel.take(point, frames[static_cast<std::size_t>(frame - firstFrame)], span);
    }
}

void ToneFrontEnd::State::collect(SignalChannel &channel)
{
    for (Transmission &transmission : channel.takeTransmissions()) {
        finished.push_back(std::move(transmission));
    }
}

void ToneFrontEnd::State::dropServed()
{
    std::int64_t needed = firstFrame + static_cast<std::int64_t>(frames.size());
    for (const SignalChannel &channel : channels) {
        needed = std::min(needed, channel.nextFrame());
    }
    while (firstFrame < needed) {
        spare.push_back(std::move(frames.front()));
        frames.pop_front();
        ++firstFrame;
    }
    const std::int64_t from = spanStart(needed);
    while (audioStart < from && !audio.empty()) {
        audio.pop_front();
        ++audioStart;
    }
}

ToneFrontEnd::ToneFrontEnd(double sampleRateHz, double toneHz, const FrontEndSettings &settings)
    : m_state(std::make_unique<State>(sampleRateHz, toneHz, settings))
{}

ToneFrontEnd::~ToneFrontEnd() = default;
ToneFrontEnd::ToneFrontEnd(ToneFrontEnd &&) noexcept = default;
ToneFrontEnd &ToneFrontEnd::operator=(ToneFrontEnd &&) noexcept = default;

void ToneFrontEnd::State::take(std::span<const float> samples)
{
    audio.insert(audio.end(), samples.begin(), samples.end());
    fineSpectrum.push(samples,
                      [this](std::span<const float> power) { fineFrames.push_back(kept(power)); });
    spectrum.push(samples, [this](std::span<const float> power) { onFrame(power); });
}

void ToneFrontEnd::push(std::span<const float> samples)
{
    State &state = *m_state;
    if (!state.cancelCarriers) {
        state.take(samples);
        return;
    }
    state.cleaned.clear();
    state.canceller.process(samples, state.cleaned);
    state.take(state.cleaned);
}

void ToneFrontEnd::finish()
{
    State &state = *m_state;
    if (state.cancelCarriers) {
        state.cleaned.clear();
        state.canceller.finish(state.cleaned);
        state.take(state.cleaned);
    }
    const std::int64_t held = state.firstFrame + static_cast<std::int64_t>(state.frames.size());
    for (SignalChannel &channel : state.channels) {
        channel.finish();
        while (const std::optional<SignalChannel::Settled> settled = channel.nextPoint()) {
            state.serve(channel, settled->point, settled->untilFrame);
        }
        state.serve(channel, channel.lastPoint(), held);
        channel.endTransmission();
        state.collect(channel);
    }
    state.release(true);
    state.dropServed();
}

std::vector<Transmission> ToneFrontEnd::takeTransmissions()
{
    std::vector<Transmission> done = std::exchange(m_state->done, {});
    for (Transmission &transmission : done) {
        transmission.startSeconds = hopCentreSeconds(transmission.firstHop);
    }
    return done;
}

void ToneFrontEnd::setSpectrumListener(SpectrumListener listener)
{
    m_state->listener = std::move(listener);
}

SpectrumGeometry ToneFrontEnd::spectrumGeometry() const
{
    const ShortTimeSpectrum &spectrum = m_state->spectrum;
    return {spectrum.firstBinHz(), spectrum.binHz(), spectrum.binCount(), spectrum.hopSeconds()};
}

std::vector<double> ToneFrontEnd::trackedHz() const
{
    std::vector<double> tones;
    for (const SignalChannel &channel : m_state->channels) {
        if (channel.lastPoint().active) {
            tones.push_back(channel.lastPoint().frequencyHz);
        }
    }
    return tones;
}

std::vector<Transmission> ToneFrontEnd::inProgress() const
{
    std::vector<Transmission> transmissions;
    for (const SignalChannel &channel : m_state->channels) {
        if (std::optional<Transmission> transmission = channel.inProgress()) {
            transmission->startSeconds = hopCentreSeconds(transmission->firstHop);
            transmissions.push_back(std::move(*transmission));
        }
    }
    return transmissions;
}

double ToneFrontEnd::hopSeconds() const
{
    return m_state->spectrum.hopSeconds();
}

double ToneFrontEnd::hopCentreSeconds(std::int64_t hop) const
{
    // The middle of the frame's span, less the taper's hop on either side.
    const State &state = *m_state;
    const auto hopSamples = static_cast<double>(state.spectrum.hopSamples());
    const double first = static_cast<double>(state.spanStart(hop)) + hopSamples;
    return (first + 0.5 * hopSamples) * state.spectrum.hopSeconds() / hopSamples;
}

} // namespace orvanta::cw

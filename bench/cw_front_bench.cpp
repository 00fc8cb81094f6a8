// The Morse decoder's front end against the synthetic channel's truth, per
// SNR on today's channel (or with the fading row's deep fading, or on any
// row of cw_bench made by the synthetic channel, with its passes): how much
// key-down time the tracker misses, the envelope on marks and spaces, how
// high it stands after a frame, and the mark evidence the reading draws from
// it on marks and spaces. It reaches into cw/front/ and cw/reading/, so it
// lives apart from cw_bench, which keeps to the decoder's public interface.
//
//   cw_front_bench [--snr 6,3,0,-3,-6,-9] [--frames 20] [--seed 1] [--fading 0|1]
//                  [--row NAME] [--show 1]
//
// --row takes cw_bench's passes of that row, seed for seed; --show 1 prints,
// for every frame, the share of its key-down time lost or tracked off the
// tone, and the tracks and the carrier lines the front end found.
#include "bench/cw_conditions.h"
#include "cw/front/carrier_canceller.h"
#include "cw/front/tone_front_end.h"
#include "cw/reading/mark_evidence.h"
#include "sim/beacon_text.h"
#include "sim/channel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace bench = orvanta::bench;
namespace cw = orvanta::cw;
namespace sim = orvanta::sim;

constexpr double Rate = bench::ChannelRateHz;
constexpr std::size_t FramesPerPass = 5;
constexpr std::size_t Chunk = 4096;

// The front end's envelope and track per hop of a whole pass; NaN where the
// tracker held no tone.
struct FrontEndHops
{
    std::vector<double> centreSeconds;
    std::vector<double> envelope;
    std::vector<double> trackHz;
    std::vector<double> evidence; // [nats] the reading's, key down over key up
};

FrontEndHops RunFrontEnd(const std::vector<float> &samples)
{
    cw::ToneFrontEnd frontEnd(Rate);
    std::vector<cw::Transmission> transmissions;
    const auto take = [&] {
        for (cw::Transmission &t : frontEnd.takeTransmissions()) {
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
    hops.evidence.assign(hops.centreSeconds.size(), std::nan(""));
    for (const cw::Transmission &t : transmissions) {
        const std::vector<float> evidence = cw::MarkEvidence(t.envelope, t.hopSeconds);
        for (std::size_t i = 0; i < t.envelope.size() && t.firstHop + i < hops.envelope.size();
             ++i) {
            hops.envelope[t.firstHop + i] = t.envelope[i];
            hops.trackHz[t.firstHop + i] = t.trackHz[i];
            hops.evidence[t.firstHop + i] = evidence[i];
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
    double markEvidence = 0.0; // summed over mark middles
    double markDoubt = 0.0;    // of those, leaning to key up
    double spaceEvidence = 0.0;
    double spaceDoubt = 0.0; // of the space middles, leaning to key down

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
                    markEvidence += hops.evidence[h];
                    markDoubt += hops.evidence[h] < 0.0 ? 1.0 : 0.0;
                }
            } else if (inText) {
                const double after = mark > 0 ? t - truth.marks[mark - 1].end : 1.0;
                const double before = mark < truth.marks.size() ? truth.marks[mark].start - t : 1.0;
                if (tracked && after >= EdgeSeconds && before >= EdgeSeconds) {
                    spaceSum += envelope;
                    spaceCount += 1.0;
                    spaceEvidence += hops.evidence[h];
                    spaceDoubt += hops.evidence[h] > 0.0 ? 1.0 : 0.0;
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

struct Options
{
    std::vector<double> snrs{6.0, 3.0, 0.0, -3.0, -6.0, -9.0};
    std::size_t frames = 20;
    std::uint64_t seed = 1;
    bool fading = false;
    std::string row; // empty: today's channel as this bench draws it
    bool show = false;
};

// Pass `pass` at one SNR: this bench's own draw of today's channel, or the
// row's pass exactly as cw_bench makes it.
bench::Pass MakeFrontPass(const Options &options, const bench::Condition *row, double snr,
                          std::size_t pass, std::size_t frames)
{
    if (row != nullptr) {
        return row->make({frames, snr, bench::PassSeed(options.seed, row->name, snr, pass), ""});
    }
    bench::Pass made;
    std::mt19937_64 random(bench::PassSeed(options.seed, "front", snr, pass));
    made.frames = sim::MakeBeaconFrames(frames, random());
    sim::ChannelSettings channel = bench::TodayChannel(random, snr);
    if (options.fading) {
        // As the benchmark's fading row draws it.
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        channel.fadeDb = 15.0 + 5.0 * unit(random);
        channel.fadePeriodSeconds = 3.0 + 7.0 * unit(random);
    }
    made.samples = sim::MakePass(made.frames, channel, &made.truth);
    return made;
}

// The carrier lines the canceller follows, each time their number changes.
void ShowCarrierLines(const std::vector<float> &samples)
{
    cw::CarrierCanceller canceller(Rate);
    std::vector<float> cleaned;
    std::size_t lines = 0;
    const cw::CarrierSettings settings;
    for (std::size_t at = 0; at < samples.size(); at += Chunk) {
        canceller.process(std::span(samples).subspan(at, std::min(Chunk, samples.size() - at)),
                          cleaned);
        const std::vector<double> now = canceller.linesHz();
        if (now.size() != lines) {
            lines = now.size();
            // Lines found now are cancelled from a history earlier.
            std::printf("    carrier lines from %.1f s:",
                        static_cast<double>(at) / Rate - settings.historySeconds);
            for (const double hz : now) {
                std::printf(" %.1f", hz);
            }
            std::printf(" Hz\n");
        }
    }
}

// For each frame: its tone, the share of its key-down time lost or tracked
// off the tone, and the frequencies it was tracked at.
void ShowFrames(const sim::PassTruth &truth, const FrontEndHops &hops)
{
    for (const sim::PassTruth::Span &text : truth.texts) {
        FrontEndScore score;
        sim::PassTruth one = truth;
        one.texts = {text};
        score.add(one, hops);
        double lowHz = std::numeric_limits<double>::infinity();
        double highHz = -lowHz;
        for (std::size_t h = 0; h < hops.centreSeconds.size(); ++h) {
            const double t = hops.centreSeconds[h];
            if (t >= text.start && t <= text.end && !std::isnan(hops.trackHz[h])) {
                lowHz = std::min(lowHz, hops.trackHz[h]);
                highHz = std::max(highHz, hops.trackHz[h]);
            }
        }
        const double keyDown = std::max(score.keyDown, 1.0);
        std::printf("    frame %6.1f-%6.1f s  tone %7.1f-%7.1f Hz  lost %5.1f %%  off %5.1f %%  "
                    "tracked %7.1f-%7.1f Hz\n",
                    text.start, text.end, truth.toneHzAt(text.start), truth.toneHzAt(text.end),
                    100.0 * score.lost / keyDown, 100.0 * score.offTrack / keyDown, lowHz, highHz);
    }
}

// Per SNR: how much of the key-down time the tracker misses, the envelope's
// level on the marks and the spaces, and how often it stands high in the
// silence after a frame (where the line decoder would find characters).
int FrontEnd(const Options &options)
{
    const bench::Condition *row = nullptr;
    if (!options.row.empty()) {
        const auto conditions = bench::Conditions();
        const auto found =
            std::find_if(conditions.begin(), conditions.end(),
                         [&](const bench::Condition &c) { return c.name == options.row; });
        if (found == conditions.end()) {
            std::fprintf(stderr, "cw_front_bench: no row %s\n", options.row.c_str());
            return 2;
        }
        row = &*found;
    }
    std::printf("%6s  %8s  %9s  %8s  %9s  %11s  %9s  %9s  %9s  %9s  %9s\n", "SNR", "lost",
                "off 15Hz", "marks", "spaces", "gap >6 dB", "gap mean", "mark LLR", "mark <0",
                "space LLR", "space >0");
    const auto db = [](double sum, double count) {
        return count > 0.0 ? 10.0 * std::log10(sum / count) : std::nan("");
    };
    for (const double snr : options.snrs) {
        FrontEndScore score;
        for (std::size_t pass = 0, sent = 0; sent < options.frames; ++pass) {
            const std::size_t frames = std::min(FramesPerPass, options.frames - sent);
            sent += frames;
            const bench::Pass made = MakeFrontPass(options, row, snr, pass, frames);
            if (made.truth.texts.empty()) {
                std::fprintf(stderr, "cw_front_bench: the row %s has no truth\n",
                             options.row.c_str());
                return 2;
            }
            const FrontEndHops hops = RunFrontEnd(made.samples);
            score.add(made.truth, hops);
            if (options.show) {
                std::printf("  pass %zu at %+.0f dB\n", pass, snr);
                ShowCarrierLines(made.samples);
                ShowFrames(made.truth, hops);
            }
        }
        const double keyDown = std::max(score.keyDown, 1.0);
        const double marks = std::max(score.markCount, 1.0);
        const double spaces = std::max(score.spaceCount, 1.0);
        std::printf("%+5.0f dB  %6.2f %%  %7.2f %%  %5.1f dB  %6.1f dB  %9.2f %%  %6.1f dB  %9.2f  "
                    "%7.1f %%  %9.2f  %7.1f %%\n",
                    snr, 100.0 * score.lost / keyDown, 100.0 * score.offTrack / keyDown,
                    db(score.markSum, score.markCount), db(score.spaceSum, score.spaceCount),
                    100.0 * score.gapHigh / std::max(score.gapHops, 1.0),
                    db(score.gapSum, score.gapTracked), score.markEvidence / marks,
                    100.0 * score.markDoubt / marks, score.spaceEvidence / spaces,
                    100.0 * score.spaceDoubt / spaces);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--snr") {
            options.snrs.clear();
            std::istringstream in(value);
            for (std::string item; std::getline(in, item, ',');) {
                options.snrs.push_back(std::atof(item.c_str()));
            }
        } else if (key == "--frames") {
            options.frames = static_cast<std::size_t>(std::atol(value.c_str()));
        } else if (key == "--fading") {
            options.fading = value == "1";
        } else if (key == "--seed") {
            options.seed = std::strtoull(value.c_str(), nullptr, 10);
        } else if (key == "--row") {
            options.row = value;
        } else if (key == "--show") {
            options.show = value == "1";
        } else {
            std::fprintf(stderr, "cw_front_bench: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    return FrontEnd(options);
}

/*
 * Turns the envelope of one transmission into lines of text. Keying is decided twice: a pass with
 * a fixed smoothing gives a rough dot length, which then sets the smoothing of the second pass.
 * The runs of that second pass give the overall timing and are cut into lines at long gaps, each
 * line being decoded separately.
 */
#include "cw/line_decoder.h"

#include "cw/frame_prior.h"
#include "cw/keying.h"
#include "cw/morse_sequence.h"
#include "cw/morse_timing.h"

#include <algorithm>

namespace orvanta::cw {

namespace {

constexpr double FirstSmoothSeconds = 0.010; // before the speed is known: shorter than any dot
constexpr double SmoothDots = 0.2;           // then: a fraction of a dot, no gap is smoothed away
constexpr std::size_t MinMarksForTiming = 20;

std::string Trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    // A non-space exists here, so the second search cannot fail: "  AB " gives first 2, last 3,
    // length 2.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

MorseTiming Timing(std::span<const KeyingRun> runs, const LineDecoderSettings &settings)
{
    if (settings.wordsPerMinute > 0.0) {
        // By the PARIS standard a word is 50 dots, so a dot lasts 60 / 50 / speed: 0.06 s at 20
        // words per minute.
        return {1.2 / settings.wordsPerMinute, 0.0};
    }
    return EstimateTiming(runs);
}

std::string DecodeLine(std::span<const KeyingRun> runs, const MorseTiming &overall,
                       const LineDecoderSettings &settings)
{
    const auto marks = static_cast<std::size_t>(
        std::count_if(runs.begin(), runs.end(), [](const KeyingRun &run) { return run.mark; }));
    // A line with fewer marks than this borrows the timing of the whole transmission.
    const MorseTiming timing = marks >= MinMarksForTiming ? Timing(runs, settings) : overall;
    std::string text = Trimmed(DecodeSequence(runs, timing));
    if (BeginsLikeFrame(text)) {
        text = Trimmed(DecodeSequence(runs, timing, FramePositionAlphabets()));
    }
    return text;
}

} // namespace

std::vector<std::string> DecodeTransmission(std::span<const float> envelope, double hopSeconds,
                                            LineDecoderSettings settings)
{
    const std::vector<KeyingRun> first = DecideKeying(envelope, hopSeconds, FirstSmoothSeconds);
    const MorseTiming rough = Timing(first, settings);
    const std::vector<KeyingRun> runs =
        MergeShortRuns(DecideKeying(envelope, hopSeconds, SmoothDots * rough.dotSeconds), rough);
    const MorseTiming timing = Timing(runs, settings);

    std::vector<std::string> lines;
    std::size_t begin = 0;
    // One step past the last run closes the final line; the size test must come first, as runs[i]
    // does not exist there.
    for (std::size_t i = 0; i <= runs.size(); ++i) {
        const bool lineEnd =
            i == runs.size() || (!runs[i].mark && runs[i].seconds >= settings.lineBreakSeconds);
        if (!lineEnd) {
            continue;
        }
        if (i > begin) {
            std::string text =
                DecodeLine(std::span(runs).subspan(begin, i - begin), timing, settings);
            if (!text.empty()) {
                lines.push_back(std::move(text));
            }
        }
        // The long gap belongs to neither line. With mark, long gap, mark, the spans are run 0 and
        // run 2; a leading gap leaves i equal to begin, and nothing is decoded.
        begin = i + 1;
    }
    return lines;
}

} // namespace orvanta::cw

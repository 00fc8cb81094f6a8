#include "cw/reading/line_decoder.h"

#include "cw/reading/character_confidence.h"
#include "cw/reading/frame_grammar.h"
#include "cw/reading/keying.h"
#include "cw/reading/mark_evidence.h"
#include "cw/reading/morse_timing.h"
#include "cw/reading/sequence_margin.h"
#include "cw/reading/soft_sequence.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace orvanta::cw {

namespace {

std::string Trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

MorseTiming Timing(std::span<const KeyingRun> runs, const ReadingOptions &options)
{
    if (options.wordsPerMinute > 0.0) {
        return {1.2 / options.wordsPerMinute, 0.0};
    }
    return EstimateTiming(runs, options.settings.timing);
}

// The lines of a transmission, each with the time of its first mark.
class LineSink
{
  public:
    LineSink(const Transmission &transmission, std::vector<DecodedLine> &lines)
        : m_startSeconds(transmission.startSeconds), m_hopSeconds(transmission.hopSeconds),
          m_lines(lines)
    {}

    // confidence: the least margin of the line's characters.
    void add(const std::string &text, std::size_t hop, float confidence, std::size_t doubtful = 0)
    {
        std::string trimmed = Trimmed(text);
        if (!trimmed.empty()) {
            m_lines.push_back({std::move(trimmed),
                               m_startSeconds + static_cast<double>(hop) * m_hopSeconds, confidence,
                               doubtful});
        }
    }

  private:
    double m_startSeconds;
    double m_hopSeconds;
    std::vector<DecodedLine> &m_lines;
};

// Characters [from, to) of a reading on their own: the silences before and
// after them are no gaps between characters, so a character's confidence
// does not hang on what lies beyond its line.
SoftReading Slice(const SoftReading &reading, std::size_t from, std::size_t to)
{
    SoftReading slice = reading;
    slice.characters.assign(reading.characters.begin() + static_cast<std::ptrdiff_t>(from),
                            reading.characters.begin() + static_cast<std::ptrdiff_t>(to));
    return slice;
}

struct FrameReading
{
    SoftReading reading;
    std::string text;           // with the head characters it skipped
    float characterCost = 0.0F; // [nats] the price it was read at
};

// The share of word gaps among the gaps between characters [from, to) of a
// reading, within the settings' bounds.
double ObservedWordGapShare(const SoftReading &reading, std::size_t from, std::size_t to,
                            const LineSettings &settings)
{
    std::size_t gaps = 0;
    std::size_t words = 0;
    for (std::size_t c = from + 1; c < to; ++c) {
        ++gaps;
        words += reading.characters[c].blankBefore ? 1 : 0;
    }
    // Half a gap of each kind unseen, so that a short line says little.
    const double share = (static_cast<double>(words) + 0.5) / (static_cast<double>(gaps) + 1.0);
    return std::clamp(share, settings.leastWordGapShare, settings.mostWordGapShare);
}

// The frame's grammar read at a price per character, with word gaps as common
// as given.
TextGrammar FrameText(const FrameGrammar &frameGrammar, float characterCost, double wordGapShare)
{
    TextGrammar grammar = frameGrammar.grammar();
    grammar.characterCost = characterCost;
    grammar.wordGapShare = wordGapShare;
    return grammar;
}

FrameReading ReadFrameAt(std::span<const float> evidence, double hopSeconds,
                         const MorseTiming &timing, const FrameGrammar &frameGrammar,
                         const ReadingSettings &settings, float characterCost, double wordGapShare)
{
    const TextGrammar grammar = FrameText(frameGrammar, characterCost, wordGapShare);
    FrameReading frame{
        DecodeSoft(evidence, hopSeconds, timing, grammar, settings.soft), {}, characterCost};
    frame.text = std::string(frameGrammar.skippedHead(frame.reading.openingSlot)) +
                 ReadingText(frame.reading, 0, frame.reading.characters.size());
    return frame;
}

// A frame has a known length. When its best reading has a few more
// or fewer (a character split in two or two run together), the best reading
// of exactly that length is sought by putting a price on every character,
// searched by halving, and taken when found.
FrameReading ReadFrame(std::span<const float> evidence, double hopSeconds,
                       const MorseTiming &timing, const FrameGrammar &grammar,
                       const ReadingSettings &settings, double wordGapShare)
{
    const LineSettings &lines = settings.lines;
    const std::size_t frameLength = grammar.length();
    FrameReading best =
        ReadFrameAt(evidence, hopSeconds, timing, grammar, settings, 0.0F, wordGapShare);
    const std::size_t length = grammar.end(best.text);
    if (length == frameLength || length + lines.maxLengthRepair < frameLength ||
        length > frameLength + lines.maxLengthRepair) {
        return best;
    }
    const bool tooLong = length > frameLength;
    const auto maxPrice = static_cast<float>(lines.maxCharacterPrice);
    float from = 0.0F;
    float toward = tooLong ? maxPrice : -maxPrice;
    for (std::size_t step = 0; step < lines.priceSteps; ++step) {
        const float price = 0.5F * (from + toward);
        FrameReading frame =
            ReadFrameAt(evidence, hopSeconds, timing, grammar, settings, price, wordGapShare);
        const std::size_t priced = grammar.end(frame.text);
        if (priced == frameLength) {
            return frame;
        }
        // Still on the side it started from: the price must go further.
        ((priced > frameLength) == tooLong ? from : toward) = price;
    }
    return best;
}

// Characters [from, to) of the first reading as lines: read again as a frame,
// with the timing of its own elements, when they begin like one. Stray
// characters before the frame's head are dropped and head characters lost
// before the tone was found restored; what follows the frame's closing characters
// is a line of its own.
void AddLines(std::span<const float> evidence, std::span<const std::uint8_t> shared,
              double hopSeconds, const SoftReading &first, std::size_t from, std::size_t to,
              const MorseTiming &overall, const ReadingOptions &options,
              const FrameGrammar *frameGrammar, LineSink &lines)
{
    // A free-text line's confidence: its least sure character.
    const auto add = [&](const std::string &text, std::size_t hop) {
        const std::vector<float> margins =
            CharacterMargins(Slice(first, from, to), evidence, overall.dotSeconds / hopSeconds);
        lines.add(text, hop,
                  margins.empty() ? 0.0F : *std::min_element(margins.begin(), margins.end()));
    };
    std::string compact;
    for (std::size_t c = from; c < to; ++c) {
        compact.push_back(first.characters[c].character);
    }
    const std::optional<std::size_t> head =
        frameGrammar != nullptr ? frameGrammar->headAt(compact) : std::nullopt;
    // Another frame's head inside the line: another station's text run
    // straight into a frame, or a second frame run into this one. Each part
    // is read apart.
    std::optional<std::size_t> split;
    if (frameGrammar != nullptr) {
        if (!head) {
            split = frameGrammar->laterHeadAt(compact);
        } else if (const std::optional<std::size_t> next =
                       frameGrammar->nextHeadAt(std::string_view(compact).substr(*head))) {
            split = *head + *next;
        }
    }
    if (split) {
        AddLines(evidence, shared, hopSeconds, first, from, from + *split, overall, options,
                 frameGrammar, lines);
        AddLines(evidence, shared, hopSeconds, first, from + *split, to, overall, options,
                 frameGrammar, lines);
        return;
    }
    if (!head) {
        add(ReadingText(first, from, to), first.beginHop(from));
        return;
    }
    const std::size_t headFrom = from + *head;
    const std::vector<KeyingRun> runs = ReadingRuns(first, headFrom, to, hopSeconds);
    const auto marks = static_cast<std::size_t>(
        std::count_if(runs.begin(), runs.end(), [](const KeyingRun &run) { return run.mark; }));
    const MorseTiming timing =
        marks >= options.settings.lines.minMarksForTiming ? Timing(runs, options) : overall;
    const auto margin = static_cast<std::size_t>(
        std::lround(options.settings.lines.lineMarginSeconds / hopSeconds));
    std::size_t begin = first.beginHop(headFrom) - std::min(first.beginHop(headFrom), margin);
    if (headFrom > from) {
        begin = std::max(begin, (first.endHop(headFrom - 1) + first.beginHop(headFrom)) / 2);
    }
    const std::size_t end = std::min(evidence.size(), first.endHop(to - 1) + margin);
    const double wordGapShare = ObservedWordGapShare(first, headFrom, to, options.settings.lines);
    const FrameReading read = ReadFrame(evidence.subspan(begin, end - begin), hopSeconds, timing,
                                        *frameGrammar, options.settings, wordGapShare);
    const SoftReading &frame = read.reading;
    if (frame.characters.empty()) {
        add(ReadingText(first, from, to), first.beginHop(from));
        return;
    }
    const std::string_view skipped = frameGrammar->skippedHead(frame.openingSlot);
    const std::string &text = read.text;
    const std::size_t length = frameGrammar->end(text);
    // The skipped head characters are fixed: known though not heard.
    const std::span<const float> span = evidence.subspan(begin, end - begin);
    const TextGrammar frameText = FrameText(*frameGrammar, read.characterCost, wordGapShare);
    // Only the frame's own characters are weighed: what the reading ran on
    // into after the closing ones is read again as a line of its own.
    const SoftReading own = Slice(frame, 0, length - skipped.size());
    std::vector<std::string_view> barred;
    for (std::size_t c = 0; c < own.characters.size(); ++c) {
        barred.push_back(frameGrammar->barredAt(skipped.size() + c));
    }
    const std::vector<RivalMargins> rivals =
        SequenceMargins(own, span, hopSeconds, timing, frameText, options.settings.soft,
                        CharacterMargins(own, span, timing.dotSeconds / hopSeconds),
                        static_cast<float>(options.settings.lines.sureNats), barred);
    // Only a reading of the frame's length can pass as a frame.
    const std::vector<float> margins =
        length == frameGrammar->length() ? KnownLengthMargins(rivals) : LeastMargins(rivals);
    std::string marked = text.substr(0, length);
    // A character the frame cannot hold there is a misreading however sure
    // its evidence: the grammar counts no positions and pairs no slots.
    const std::vector<bool> misfits = frameGrammar->misfits(marked);
    std::vector<float> frameMargins(marked.size() - skipped.size());
    for (std::size_t i = 0; i < frameMargins.size(); ++i) {
        frameMargins[i] = misfits[i + skipped.size()] ? 0.0F : margins[i];
    }
    frameGrammar->joinPairedMargins(frameMargins, skipped.size());
    // Where another tone keyed into the envelope, a character and the gap
    // before it must be surer than elsewhere.
    const auto sharedNats = static_cast<float>(options.settings.lines.sharedNats);
    for (std::size_t i = 0; i < frameMargins.size() && !shared.empty(); ++i) {
        const std::size_t hopFrom = begin + (i > 0 ? own.endHop(i - 1) : own.beginHop(i));
        const std::size_t hopTo = std::min(shared.size(), begin + own.endHop(i));
        const bool keyedInto =
            hopFrom < hopTo && std::any_of(shared.begin() + static_cast<std::ptrdiff_t>(hopFrom),
                                           shared.begin() + static_cast<std::ptrdiff_t>(hopTo),
                                           [](std::uint8_t hop) { return hop != 0; });
        if (keyedInto && frameMargins[i] < sharedNats) {
            frameMargins[i] = 0.0F;
        }
    }
    float confidence = std::numeric_limits<float>::infinity();
    for (const float margin : frameMargins) {
        confidence = std::min(confidence, margin);
    }
    const std::vector<std::size_t> doubtful = DoubtfulCharacters(
        frameMargins, options.settings.lines.doubtNats, options.settings.lines.frameDoubtNats);
    for (const std::size_t i : doubtful) {
        marked[skipped.size() + i] = DoubtfulCharacter;
    }
    lines.add(marked, begin + frame.beginHop(0), confidence, doubtful.size());
    if (length < text.size()) {
        const std::size_t frameEnd = begin + frame.endHop(length - skipped.size() - 1);
        std::size_t rest = headFrom;
        while (rest < to && first.beginHop(rest) < frameEnd) {
            ++rest;
        }
        if (rest < to) {
            AddLines(evidence, shared, hopSeconds, first, rest, to, overall, options, frameGrammar,
                     lines);
        }
    }
}

} // namespace

MorseTiming RoughTiming(std::span<const float> envelope, double hopSeconds,
                        const ReadingOptions &options)
{
    const ReadingSettings &settings = options.settings;
    const std::vector<KeyingRun> first =
        DecideKeying(envelope, hopSeconds, settings.lines.firstSmoothSeconds, settings.keying);
    const MorseTiming rough = Timing(first, options);
    const std::vector<KeyingRun> runs =
        MergeShortRuns(DecideKeying(envelope, hopSeconds,
                                    settings.lines.smoothDots * rough.dotSeconds, settings.keying),
                       rough);
    return Timing(runs, options);
}

std::vector<DecodedLine> ReadTransmission(const Transmission &transmission,
                                          const ReadingOptions &options)
{
    const std::span<const float> envelope = transmission.envelope;
    const double hopSeconds = transmission.hopSeconds;
    std::vector<DecodedLine> lines;
    if (envelope.empty()) {
        return lines;
    }
    LineSink sink(transmission, lines);
    std::optional<FrameGrammar> frameGrammar;
    if (options.frame) {
        frameGrammar.emplace(*options.frame, options.settings.frame);
    }
    const MorseTiming timing = RoughTiming(envelope, hopSeconds, options);
    const std::vector<float> evidence =
        MarkEvidence(envelope, hopSeconds, options.settings.evidence);
    const SoftReading reading =
        DecodeSoft(evidence, hopSeconds, timing, FreeText(), options.settings.soft);
    const auto breakHops =
        static_cast<std::size_t>(std::lround(options.settings.lines.lineBreakSeconds / hopSeconds));
    std::size_t from = 0;
    const std::size_t count = reading.characters.size();
    for (std::size_t c = 1; c <= count; ++c) {
        if (c < count && reading.beginHop(c) - reading.endHop(c - 1) < breakHops) {
            continue;
        }
        AddLines(evidence, transmission.shared, hopSeconds, reading, from, c, timing, options,
                 frameGrammar ? &*frameGrammar : nullptr, sink);
        from = c;
    }
    return lines;
}

} // namespace orvanta::cw

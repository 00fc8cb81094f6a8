#pragma once

// The reading of one transmission: from its envelope to its text lines.
// Keying decisions give a first timing; the soft sequence decoder reads the
// whole transmission as free text; a silence of lineBreakSeconds or more
// splits it into lines, and a line that begins like a frame is read again
// with the frame grammar. Every line carries its confidence; a frame's
// doubtful characters are written as DoubtfulCharacter.
//
// A transmission takes a good fraction of a second to read: callers choose
// the thread. Reading is a pure function of its arguments.

#include "cw/reading/frame_format.h"
#include "cw/reading/frame_grammar.h"
#include "cw/reading/keying.h"
#include "cw/reading/mark_evidence.h"
#include "cw/reading/morse_timing.h"
#include "cw/reading/soft_sequence.h"
#include "cw/transmission.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvanta::cw {

struct LineSettings
{
    double lineBreakSeconds = 1.5;      // a word gap at 10 WPM is 0.84 s
    double firstSmoothSeconds = 0.010;  // before the speed is known: shorter than any dot
    double smoothDots = 0.2;            // then: a fraction of a dot, no gap is smoothed away
    std::size_t minMarksForTiming = 20; // a frame's own timing from at least this many marks
    double lineMarginSeconds = 0.5;     // of silence kept around a line when it is read again
    std::size_t maxLengthRepair = 3;    // characters a frame reading may be off to be mended
    double maxCharacterPrice = 16.0;    // [nats] more than a misread element costs
    std::size_t priceSteps = 8;         // halvings in the search for that price
    // [nats] a frame's character whose reading beats the best reading that
    // holds another character, none or one more in its place by less than
    // this (SequenceMargins) is doubtful, written as DoubtfulCharacter. The
    // decoder's scores count the hops of the envelope's window as if they
    // were independent, so a margin of a few nats is not yet sure: on the
    // benchmark's passes at 0 to -6 dB (seeds 11 and 12, 15 rows) 2 nats kept
    // 5 of 77 wrong frame readings against 26 at the old local rule, at the
    // price of 15 of 128 right ones; from 0 dB up, frames are read with far
    // more margin than that.
    double doubtNats = 2.0;
    // [nats] the frame as a whole (DoubtfulCharacters): its characters
    // together may leave no more chance of a misreading than one character
    // at this margin. A wrong frame that reads as a frame puts false
    // telemetry on the screen, so the frame is held to more than each of its
    // characters: on 24 rows at +3 to -6 dB (seeds 9961 and 9962, 6 frames
    // a cell) 2 nats passed 660 right frame readings and 12 wrong ones, 3
    // nats 620 and 6, 3.5 nats 603 and 3, 4 nats 589 and 2. The right ones
    // held back lie nearly all at -3 dB (110 -> 58 passed at 3.5 nats; from
    // 0 dB up 539 -> 535).
    double frameDoubtNats = 3.5;
    // [nats] characters whose own evidence (CharacterMargins) is at least
    // this sure are not weighed against other readings, which costs a
    // re-reading of each one's neighbourhood: weighing every character
    // caught 1 wrong frame more on the same passes and lost 6 right ones.
    double sureNats = 8.0;
    // [nats] a frame's character keyed while another tracked tone was near
    // enough to key into its envelope (Transmission::shared: a station's
    // tone crossing the beacon's Doppler path) needs this much to spare:
    // the other's marks fill the gaps and read as a sure wrong character
    // (on the benchmark's crossings, with 2.3 to 2.7 nats).
    double sharedNats = 8.0;
    // A frame is read again with word gaps as common as the first reading
    // found them between its characters (TextGrammar::wordGapShare), kept
    // within these bounds: the first reading can miss or invent a few.
    // With none found, a gap of five dots (a character's last dot faded)
    // costs some 4 nats more than with either length as likely.
    double leastWordGapShare = 0.01;
    double mostWordGapShare = 0.5;
};

// Every tuning value of the reading, stage by stage.
struct ReadingSettings
{
    KeyingSettings keying;
    TimingSettings timing;
    MarkEvidenceSettings evidence;
    SoftSequenceSettings soft;
    FrameReadingSettings frame;
    LineSettings lines;
};

inline constexpr char DoubtfulCharacter = '?';

struct ReadingOptions
{
    double wordsPerMinute = 0.0;      // 0: from the signal
    std::optional<FrameFormat> frame; // the frames to read; none: free text only
    ReadingSettings settings;
};

// A first timing from hard keying decisions on an envelope (tone over noise
// power per hop), or the speed pinned in options: enough for the first soft
// reading, which then gives each frame its own, and for showing the speed of
// a transmission still in progress.
[[nodiscard]] MorseTiming RoughTiming(std::span<const float> envelope, double hopSeconds,
                                      const ReadingOptions &options);

[[nodiscard]] std::vector<DecodedLine> ReadTransmission(const Transmission &transmission,
                                                        const ReadingOptions &options);

} // namespace orvanta::cw

#pragma once

// Morse decoding from mono audio to text lines: the front end and the
// reading joined for callers that want lines from samples.
//
// push() runs only the front end, which is cheap; the transmissions it
// completes wait in a queue. The caller chooses where they are read: either
// takeLines() reads them on the calling thread, or takeTransmissions() hands
// them out to be read elsewhere (ReadTransmission with readingOptions(), on
// any thread).
//
// One transmission gives one line, or several where a silence of about two
// seconds splits it or a frame ends. A word gap gives one blank. Letters and
// digits are written as sent, in upper case. The tone and the speed are found
// in the signal unless pinned.
//
// Streaming: pushing a recording in chunks of any size gives the same lines
// as pushing it whole, and memory does not grow with the recording's length.

#include "cw/chain_limits.h"
#include "cw/chain_settings.h"
#include "cw/front/tone_front_end.h"
#include "cw/reading/frame_format.h"
#include "cw/reading/line_decoder.h"
#include "cw/transmission.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvanta::cw {

struct DecoderOptions
{
    double toneHz = 0.0;              // [Hz] pins the tone, within ToneRangeHz; 0: found
    double wordsPerMinute = 0.0;      // [WPM, PARIS] pins the speed, within SpeedRangeWpm; 0: found
    std::optional<FrameFormat> frame; // the frames to read; none: free text only
    ChainSettings settings;
};

class MorseDecoder
{
  public:
    // sampleRateHz: the rate of the samples pushed, 8000 to 48000 Hz.
    explicit MorseDecoder(double sampleRateHz, DecoderOptions options = {});
    ~MorseDecoder();
    MorseDecoder(MorseDecoder &&) noexcept;
    MorseDecoder &operator=(MorseDecoder &&) noexcept;
    MorseDecoder(const MorseDecoder &) = delete;
    MorseDecoder &operator=(const MorseDecoder &) = delete;

    // Mono samples, full scale at +-1.
    void push(std::span<const float> samples);
    // End of the stream: completes the transmission in progress.
    void finish();

    // The transmissions completed since the last call, oldest first, to be
    // read where the caller chooses.
    [[nodiscard]] std::vector<Transmission> takeTransmissions();
    [[nodiscard]] const ReadingOptions &readingOptions() const;
    // Reads the transmissions completed since the last call here and now:
    // their lines, oldest first.
    [[nodiscard]] std::vector<DecodedLine> takeLines();

    [[nodiscard]] double sampleRateHz() const;

    // The front end, for what a live display shows: its spectra, the tones
    // it tracks and the transmissions in progress.
    [[nodiscard]] ToneFrontEnd &frontEnd();

  private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace orvanta::cw

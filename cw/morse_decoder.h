#pragma once

// Morse decoding from mono audio to text lines.
//
// One transmission gives one line: a silence of about two seconds or more
// ends it. A word gap gives one blank. Letters and digits are written as
// sent, in upper case. The tone (150 to 3500 Hz) and the speed (10 to 40 WPM)
// are found in the signal unless pinned.
//
// Streaming: pushing a recording in chunks of any size gives the same lines
// as pushing it whole, and memory does not grow with the recording's length.

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orvanta::cw {

// Optional pins; zero means "find it in the signal".
struct DecoderOptions
{
    double toneHz = 0.0;         // [Hz]
    double wordsPerMinute = 0.0; // [WPM, PARIS]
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
    // End of the stream: completes the line in progress.
    void finish();
    // The lines completed since the last call, oldest first.
    [[nodiscard]] std::vector<std::string> takeLines();

    [[nodiscard]] double sampleRateHz() const;

  private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace orvanta::cw

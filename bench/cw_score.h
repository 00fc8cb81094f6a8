#pragma once

// How a decoder's output compares with the frames sent: frames read exactly,
// the character error rate, wrong lines that still read as a valid frame,
// and beacon lines that took in another station's text.

#include <cstddef>
#include <string>
#include <vector>

namespace orvanta::bench {

// Upper case, blanks removed: the frame's own spelling.
std::string WithoutBlanks(const std::string &text);

std::size_t EditDistance(const std::string &a, const std::string &b);

// 122 letters and digits without blanks and the beacon's "BJ1S" first: a
// line a reader of the output would take for a frame.
bool ReadsAsFrame(const std::string &line);

struct Score
{
    std::size_t frames = 0;
    std::size_t exact = 0; // sent frames that are one output line
    std::size_t characters = 0;
    std::size_t errors = 0;      // edit distance of all lines joined to all frames joined
    std::size_t falseFrames = 0; // lines that read as a frame and are none of those sent
    std::size_t merged = 0;      // beacon lines holding another station's text
    std::size_t doubtful = 0;    // lines holding doubtful characters ('?'), no frame

    // Our decoder: lines to match one by one. otherTexts are what other
    // stations keyed in the passband.
    void addLines(const std::vector<std::string> &sent, const std::vector<std::string> &lines,
                  const std::vector<std::string> &otherTexts);
    // A decoder without lines: its whole text, frames found anywhere in it.
    void addText(const std::vector<std::string> &sent, const std::string &text);

    [[nodiscard]] double exactShare() const;
    [[nodiscard]] double errorRate() const; // [%]
};

} // namespace orvanta::bench

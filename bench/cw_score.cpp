/*
 * Scores what a decoder read against the frames that were sent. Decoded text is first stripped of
 * blanks and put in upper case, so spacing and letter case cost nothing; it is then matched frame
 * by frame and compared as a whole by edit distance. Output split into lines goes through
 * addLines, running text through addText. Both add to the same counters, so one Score can gather
 * several passes before exactShare and errorRate turn the sums into percentages.
 */
#include "bench/cw_score.h"

#include "decoder/frame_format.h"

#include <algorithm>
#include <cctype>

namespace orvanta::bench {

namespace {

// Four characters in a row of another station's text that the frame lacks:
// a decoding error alone hardly ever spells them.
constexpr std::size_t MergedRun = 4;

std::string Joined(const std::vector<std::string> &texts)
{
    std::string all;
    for (const std::string &text : texts) {
        all += WithoutBlanks(text);
    }
    return all;
}

// A line holding a run of BeaconRun characters of a sent frame reads (part
// of) the beacon, even when it runs two frames and what came between together.
constexpr std::size_t BeaconRun = 8;

// A line shorter than run holds none. The bound is written as a sum because line.size() - run
// would wrap around for such a line.
bool HoldsRunOf(const std::string &line, const std::vector<std::string> &texts, std::size_t run)
{
    for (std::size_t at = 0; at + run <= line.size(); ++at) {
        const std::string_view part = std::string_view(line).substr(at, run);
        for (const std::string &text : texts) {
            if (text.find(part) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

// Four characters of the other stations' text that no sent frame holds.
bool HoldsOtherText(const std::string &line, const std::vector<std::string> &sent,
                    const std::string &other)
{
    // Since other is joined without blanks, a run may span two words or two texts: "DE AB" also
    // yields "DEAB".
    for (std::size_t at = 0; at + MergedRun <= line.size(); ++at) {
        const std::string run = line.substr(at, MergedRun);
        if (other.find(run) != std::string::npos &&
            std::none_of(sent.begin(), sent.end(), [&](const std::string &frame) {
                return frame.find(run) != std::string::npos;
            })) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string WithoutBlanks(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        // The casts matter: isspace and toupper are undefined for negative char values.
        if (std::isspace(static_cast<unsigned char>(c)) == 0) {
            out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        }
    }
    return out;
}

// Levenshtein distance kept in a single row: after round i, row[j] is the cost of turning the
// first i characters of a into the first j of b. For "SOS" and "SS" the row goes 0 1 2, 1 0 1, 2 1
// 1, 3 2 1, giving 1.
std::size_t EditDistance(const std::string &a, const std::string &b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Still the previous round's value, saved before it is overwritten because the next
            // column needs it as its diagonal.
            const std::size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

bool ReadsAsFrame(const std::string &line)
{
    const std::string text = WithoutBlanks(line);
    // A doubtful character ('?') keeps a line from reading as a frame.
    return text.size() == FrameLength && text.starts_with(CallPrefix) &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

void Score::addLines(const std::vector<std::string> &sent, const std::vector<std::string> &lines,
                     const std::vector<std::string> &otherTexts)
{
    std::vector<std::string> read;
    for (const std::string &line : lines) {
        read.push_back(WithoutBlanks(line));
    }
    // Sent frames are compared as they stand, so they must already be upper case without blanks.
    // Repeated lines count a frame once.
    for (const std::string &frame : sent) {
        exact += std::find(read.begin(), read.end(), frame) != read.end() ? 1 : 0;
    }
    const std::string other = Joined(otherTexts);
    for (std::size_t i = 0; i < read.size(); ++i) {
        const bool sentOne = std::find(sent.begin(), sent.end(), read[i]) != sent.end();
        falseFrames += ReadsAsFrame(lines[i]) && !sentOne ? 1 : 0;
        doubtful += read[i].find('?') != std::string::npos ? 1 : 0;
        if (!other.empty() && !sentOne) {
            merged += HoldsRunOf(read[i], sent, BeaconRun) && HoldsOtherText(read[i], sent, other)
                          ? 1
                          : 0;
        }
    }
    frames += sent.size();
    const std::string all = Joined(sent);
    characters += all.size();
    // Joining the lines makes a frame broken across two of them cost no character errors, though
    // it is not exact.
    errors += EditDistance(all, Joined(read));
}

// Without lines to judge, a frame is exact wherever it appears in the text, and falseFrames,
// doubtful and merged stay untouched.
void Score::addText(const std::vector<std::string> &sent, const std::string &text)
{
    const std::string decoded = WithoutBlanks(text);
    for (const std::string &frame : sent) {
        exact += decoded.find(frame) != std::string::npos ? 1 : 0;
    }
    frames += sent.size();
    const std::string all = Joined(sent);
    characters += all.size();
    errors += EditDistance(all, decoded);
}

double Score::exactShare() const
{
    return frames > 0 ? 100.0 * static_cast<double>(exact) / static_cast<double>(frames) : 0.0;
}

// Can exceed 100, as surplus decoded characters are errors too: 30 errors over 20 sent characters
// give 150.
double Score::errorRate() const
{
    return characters > 0 ? 100.0 * static_cast<double>(errors) / static_cast<double>(characters)
                          : 0.0;
}

} // namespace orvanta::bench

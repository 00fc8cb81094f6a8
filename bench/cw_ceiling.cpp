// What the signal itself allows: frames read exactly by ideal readers that
// are told what no real reader knows (every element's place in time, the
// tone's faded level and the noise's), on the benchmark's keying and fading
// and the same SNR, so the decoder's figures can be set against a ceiling.
// Three such readers, each the best sequence reading (the most likely string
// of characters, Viterbi over dot-long slots) for what it is told of the
// tone's phase:
//   slot      a new phase every dot-long slot (the decoder's envelope window
//             is shorter than that, so this is near what it can use)
//   element   one unknown phase per element, kept over a dash
//   coherent  the phase known all through (a perfect phase reference)
//
//   cw_ceiling [--fading plain|today|deep|fast] [--snr 0,-3,-6] [--frames 200] [--seed 1]
#include "bench/cw_score.h"
#include "cw/morse/morse_table.h"
#include "cw/reading/mark_evidence.h"
#include "sim/beacon_text.h"
#include "sim/channel.h"
#include "sim/keyer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace bench = orvanta::bench;
namespace cw = orvanta::cw;
namespace sim = orvanta::sim;

using Complex = std::complex<double>;

// The fading of a matrix row, its depth and period drawn per frame.
struct Fading
{
    std::string_view name;
    double depthLowDb = 0.0;
    double depthHighDb = 0.0;
    double periodLowSeconds = 1.0;
    double periodHighSeconds = 1.0;
};

constexpr std::array<Fading, 4> Fadings{{
    {"plain", 0.0, 0.0, 1.0, 1.0},
    {"today", 6.0, 6.0, 3.0, 8.0},
    {"deep", 15.0, 20.0, 3.0, 10.0},
    {"fast", 6.0, 10.0, 0.7, 2.0},
}};

enum class Reader : std::size_t
{
    Slot,
    Element,
    Coherent
};
constexpr std::array<std::string_view, 3> ReaderNames{"slot", "element", "coherent"};

// A character as dot-long slots: its elements (first slot, length) and its
// length with the gap of three dots after it.
struct Pattern
{
    char character = 0;
    std::vector<std::pair<std::size_t, std::size_t>> elements;
    std::size_t slots = 0;
};

Pattern PatternOf(char character)
{
    Pattern pattern{character, {}, 0};
    for (const char element : cw::MorsePattern(character)) {
        const std::size_t length = element == '-' ? 3 : 1;
        pattern.elements.emplace_back(pattern.slots, length);
        pattern.slots += length + 1;
    }
    pattern.slots += 2; // the gap after the last element makes three
    return pattern;
}

// One frame on the air: each slot's complex value, the tone's amplitude in
// it (sqrt of its energy over the noise's, faded) and the key.
struct Received
{
    std::vector<Complex> values;
    std::vector<double> amplitudes;
    double phase = 0.0;
};

Received Transmit(const std::string &frame, double snrDb, const Fading &fading,
                  std::mt19937_64 &random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const sim::KeyingStyle keying;
    const double wpm = keying.wpmLow + (keying.wpmHigh - keying.wpmLow) * unit(random);
    const double dot = 1.2 / wpm;
    sim::ChannelSettings channel;
    channel.fadeDb = fading.depthLowDb + (fading.depthHighDb - fading.depthLowDb) * unit(random);
    channel.fadePeriodSeconds = fading.periodLowSeconds +
                                (fading.periodHighSeconds - fading.periodLowSeconds) * unit(random);
    const double fadePhase = 2.0 * std::numbers::pi * unit(random);
    // A dot's energy over the noise's density: the SNR counts noise in SnrBandHz.
    const double dotEnergy = std::pow(10.0, snrDb / 10.0) * sim::SnrBandHz * dot;

    Received received;
    received.phase = 2.0 * std::numbers::pi * unit(random);
    std::vector<bool> key;
    for (const char c : frame) {
        const Pattern pattern = PatternOf(c);
        const std::size_t first = key.size();
        key.resize(first + pattern.slots, false);
        for (const auto &[start, length] : pattern.elements) {
            std::fill_n(key.begin() + static_cast<std::ptrdiff_t>(first + start), length, true);
        }
    }
    std::normal_distribution<double> noise(0.0, std::sqrt(0.5)); // unit power per slot
    const Complex rotation = std::polar(1.0, received.phase);
    for (std::size_t k = 0; k < key.size(); ++k) {
        const double seconds = (static_cast<double>(k) + 0.5) * dot;
        const double amplitude =
            std::sqrt(dotEnergy) * std::pow(10.0, sim::FadeDb(channel, seconds, fadePhase) / 20.0);
        received.amplitudes.push_back(amplitude);
        received.values.push_back((key[k] ? amplitude * rotation : Complex{}) +
                                  Complex{noise(random), noise(random)});
    }
    return received;
}

// Log-likelihood of key down over key up for an element on slots [first, first + length).
double ElementScore(const Received &received, std::size_t first, std::size_t length, Reader reader)
{
    double energy = 0.0;
    Complex matched{};
    double perSlot = 0.0;
    for (std::size_t k = first; k < first + length; ++k) {
        const double a = received.amplitudes[k];
        energy += a * a;
        matched += a * received.values[k];
        perSlot += cw::LogBesselI0(2.0 * a * std::abs(received.values[k]));
    }
    switch (reader) {
    case Reader::Slot:
        return perSlot - energy;
    case Reader::Element:
        return cw::LogBesselI0(2.0 * std::abs(matched)) - energy;
    case Reader::Coherent:
        return 2.0 * (matched * std::polar(1.0, -received.phase)).real() - energy;
    }
    return 0.0;
}

// The likeliest string of characters: Viterbi over slots, a character or a
// slot of silence at a time (so a lost character costs only its marks).
std::string Read(const Received &received, const std::vector<Pattern> &alphabet, Reader reader)
{
    const std::size_t count = received.values.size();
    constexpr double Unreached = -std::numeric_limits<double>::infinity();
    std::vector<double> best(count + 1, Unreached);
    std::vector<int> choice(count + 1, -1); // -1: a silent slot
    best[0] = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        if (best[i] == Unreached) {
            continue;
        }
        if (best[i] > best[i + 1]) {
            best[i + 1] = best[i];
            choice[i + 1] = -1;
        }
        for (std::size_t c = 0; c < alphabet.size(); ++c) {
            const Pattern &pattern = alphabet[c];
            if (i + pattern.slots > count) {
                continue;
            }
            double score = best[i];
            for (const auto &[start, length] : pattern.elements) {
                score += ElementScore(received, i + start, length, reader);
            }
            if (score > best[i + pattern.slots]) {
                best[i + pattern.slots] = score;
                choice[i + pattern.slots] = static_cast<int>(c);
            }
        }
    }
    std::string text;
    for (std::size_t i = count; i > 0;) {
        if (choice[i] < 0) {
            --i;
            continue;
        }
        const Pattern &pattern = alphabet[static_cast<std::size_t>(choice[i])];
        text.push_back(pattern.character);
        i -= pattern.slots;
    }
    std::reverse(text.begin(), text.end());
    return text;
}

std::vector<double> ParseList(const std::string &text)
{
    std::vector<double> values;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        values.push_back(std::atof(item.c_str()));
    }
    return values;
}

} // namespace

int main(int argc, char **argv)
{
    std::string fadingName = "today";
    std::vector<double> snrs{0.0, -3.0, -6.0};
    std::size_t frames = 200;
    std::uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--fading") {
            fadingName = value;
        } else if (key == "--snr") {
            snrs = ParseList(value);
        } else if (key == "--frames") {
            frames = static_cast<std::size_t>(std::atol(value.c_str()));
        } else if (key == "--seed") {
            seed = std::strtoull(value.c_str(), nullptr, 10);
        } else {
            std::fprintf(stderr, "cw_ceiling: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    const auto fading = std::find_if(Fadings.begin(), Fadings.end(),
                                     [&](const Fading &f) { return f.name == fadingName; });
    if (fading == Fadings.end() || (argc % 2) == 0) {
        std::fprintf(stderr, "usage: cw_ceiling [--fading plain|today|deep|fast] [--snr 0,-3] "
                             "[--frames 200] [--seed 1]\n");
        return 2;
    }

    const std::vector<std::string> texts = sim::MakeBeaconFrames(frames, seed);
    // Every character the frames hold, read against one another: a reader
    // that knew each slot's alphabet would do a little better still.
    std::set<char> characters;
    for (const std::string &text : texts) {
        characters.insert(text.begin(), text.end());
    }
    std::vector<Pattern> alphabet(characters.size());
    std::transform(characters.begin(), characters.end(), alphabet.begin(), PatternOf);

    std::printf("%s fading, %zu frames per SNR, seed %llu: frames exact and CER\n",
                std::string(fading->name).c_str(), frames, static_cast<unsigned long long>(seed));
    std::printf("    SNR");
    for (const std::string_view name : ReaderNames) {
        std::printf("  %22s", std::string(name).c_str());
    }
    std::printf("\n");
    for (const double snr : snrs) {
        std::mt19937_64 random(seed * 1000003ULL +
                               static_cast<std::uint64_t>(std::lround(snr * 10.0 + 1000.0)));
        std::array<std::size_t, 3> exact{};
        std::array<std::size_t, 3> errors{};
        std::size_t characterCount = 0;
        for (const std::string &text : texts) {
            const Received received = Transmit(text, snr, *fading, random);
            characterCount += text.size();
            for (std::size_t r = 0; r < ReaderNames.size(); ++r) {
                const std::string read = Read(received, alphabet, static_cast<Reader>(r));
                exact[r] += read == text ? 1 : 0;
                errors[r] += bench::EditDistance(read, text);
            }
        }
        std::printf("%+4.0f dB", snr);
        for (std::size_t r = 0; r < ReaderNames.size(); ++r) {
            std::printf("  %5zu/%-5zu %3.0f %% %5.2f %%", exact[r], frames,
                        100.0 * static_cast<double>(exact[r]) / static_cast<double>(frames),
                        100.0 * static_cast<double>(errors[r]) /
                            static_cast<double>(characterCount));
        }
        std::printf("\n");
    }
    return 0;
}

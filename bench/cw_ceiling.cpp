// What the signal itself allows: frames read exactly by ideal readers that
// are told what no real reader knows (every element's place in time, the
// tone's faded level and the noise's), on the benchmark's keying and fading
// and the same SNR, so the decoder's figures can be set against a ceiling.
// Like the decoder they know the frame: its head and closing characters, its
// length, and how often each character comes in its body. Each reads the
// body as the likeliest string of that length (Viterbi over dot-long slots);
// they differ in what they are told of the tone's phase:
//   slot      a new phase every dot-long slot (the decoder's envelope window
//             is shorter than that, so this is near what it can use)
//   element   one unknown phase per element, kept over a dash
//   coherent  the phase known all through (a perfect phase reference)
// Beside them, the decoder's own reading (cw/reading, frame grammar and
// margins as `orvanta-cw` uses them) on the envelope an ideal front end would
// give it (the tone's frequency and the noise known, the same fading, the
// benchmark's keyer with its jitter): what is lost before the reading and
// what in it.
//
// Each ideal reader also says how sure it may be of its reading: the
// reading's share of the likelihood of every body of that length, each
// summed over its placings in time. The lines under each SNR count the
// frames read right and wrong with at least that chance of being right: how
// many frames the signal lets through with no more wrong ones than the
// decoder's aim.
// --silence NATS prices each slot of silence beyond a character's gap of
// three dots (0: any silence free; about 3: what the decoder's timing
// charges for a gap a dot too long), as the readers know the keying's gaps.
//
//   cw_ceiling [--fading plain|today|fading|fast-fading] [--snr 0,-3,-6] [--frames 200]
//              [--seed 1] [--silence 0]
#include "bench/cw_conditions.h"
#include "bench/cw_score.h"
#include "cli/beacon_format.h"
#include "cw/morse/morse_table.h"
#include "cw/morse_decoder.h"
#include "cw/reading/line_decoder.h"
#include "cw/reading/mark_evidence.h"
#include "decoder/frame_format.h"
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
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace bench = orvanta::bench;
namespace cw = orvanta::cw;
namespace sim = orvanta::sim;

using Complex = std::complex<double>;

// The matrix's rows whose fading is read: their spin fading, drawn per frame.
struct Fading
{
    std::string_view row;
    bench::SpinFading spin;
};

constexpr std::array<Fading, 4> Fadings{{
    {"plain", {}},
    {"today", bench::TodaySpinFading},
    {"fading", bench::DeepSpinFading},
    {"fast-fading", bench::FastSpinFading},
}};

enum class Reader : std::size_t
{
    Slot,
    Element,
    Coherent
};
constexpr std::array<std::string_view, 3> ReaderNames{"slot", "element", "coherent"};

// One frame's spin fading, its depth, period and phase drawn from a row's.
struct FrameFade
{
    sim::ChannelSettings channel;
    double phase = 0.0;

    // The tone's amplitude gain at a moment of the frame.
    [[nodiscard]] double gain(double seconds) const
    {
        return std::pow(10.0, sim::FadeDb(channel, seconds, phase) / 20.0);
    }
};

FrameFade DrawFade(const Fading &fading, std::mt19937_64 &random)
{
    FrameFade fade;
    bench::DrawSpinFading(fade.channel, fading.spin, random);
    fade.phase = std::uniform_real_distribution<double>(0.0, 2.0 * std::numbers::pi)(random);
    return fade;
}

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
// it (sqrt of its energy over the noise's, faded), where each character
// begins and the tone's phase.
struct Received
{
    std::vector<Complex> values;
    std::vector<double> amplitudes;
    std::vector<std::size_t> characterSlots; // where each character begins
    double phase = 0.0;
};

Received Transmit(const std::string &frame, double snrDb, const Fading &fading,
                  std::mt19937_64 &random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const sim::KeyingStyle keying;
    const double wpm = keying.wpmLow + (keying.wpmHigh - keying.wpmLow) * unit(random);
    const double dot = 1.2 / wpm;
    const FrameFade fade = DrawFade(fading, random);
    // A dot's energy over the noise's density: the SNR counts noise in SnrBandHz.
    const double dotEnergy = std::pow(10.0, snrDb / 10.0) * sim::SnrBandHz * dot;

    Received received;
    received.phase = 2.0 * std::numbers::pi * unit(random);
    std::vector<bool> key;
    for (const char c : frame) {
        const Pattern pattern = PatternOf(c);
        const std::size_t first = key.size();
        received.characterSlots.push_back(first);
        key.resize(first + pattern.slots, false);
        for (const auto &[start, length] : pattern.elements) {
            std::fill_n(key.begin() + static_cast<std::ptrdiff_t>(first + start), length, true);
        }
    }
    std::normal_distribution<double> noise(0.0, std::sqrt(0.5)); // unit power per slot
    const Complex rotation = std::polar(1.0, received.phase);
    for (std::size_t k = 0; k < key.size(); ++k) {
        const double seconds = (static_cast<double>(k) + 0.5) * dot;
        const double amplitude = std::sqrt(dotEnergy) * fade.gain(seconds);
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

// A character the body may hold, with the log of how often it comes there.
struct BodyCharacter
{
    Pattern pattern;
    double logPrior = 0.0;
};

// A body read: the likeliest string, and how sure the reader may be of it
// (its share of the likelihood of every string of that length the slots
// could hold, each summed over its placings in time).
struct BodyReading
{
    std::string text;
    double posterior = 0.0;
};

constexpr double Unreached = -std::numeric_limits<double>::infinity();

// How sure a reading must be to pass, as chances of being right: at
// 0.998 no more than one wrong frame in 500 among those that pass, the
// decoder's aim in every cell; the lower ones as the cells of a matrix whose
// frames at higher SNRs are sure share that budget.
constexpr std::array<double, 3> SurePosteriors{0.998, 0.99, 0.95};

double LogAdd(double a, double b)
{
    if (a == Unreached || b == Unreached) {
        return std::max(a, b);
    }
    return std::max(a, b) + std::log1p(std::exp(-std::abs(a - b)));
}

// The lattice over slots and characters read, a character or a slot of
// silence at a time (so a character lost to a fade costs only its marks).
// scores: each character's where it may begin; silencePrice [nats]: of a
// slot of silence beyond the three dots after each character.
class BodyLattice
{
  public:
    BodyLattice(std::vector<double> scores, std::size_t slots, std::size_t length,
                const std::vector<BodyCharacter> &alphabet, double silencePrice)
        : m_scores(std::move(scores)), m_slots(slots), m_length(length), m_alphabet(alphabet),
          m_silencePrice(silencePrice)
    {}

    // The likeliest reading, and its share of the sum over all readings.
    [[nodiscard]] BodyReading read() const
    {
        std::vector<int> choice;
        run(true, {}, &choice);
        BodyReading reading;
        const std::size_t width = m_length + 1;
        for (std::size_t i = m_slots, n = m_length; i > 0 && n > 0;) {
            const int c = choice[i * width + n];
            if (c < 0) {
                --i;
                continue;
            }
            const Pattern &pattern = m_alphabet[static_cast<std::size_t>(c)].pattern;
            reading.text.push_back(pattern.character);
            i -= pattern.slots;
            --n;
        }
        std::reverse(reading.text.begin(), reading.text.end());
        reading.posterior = std::exp(run(false, reading.text) - run(false, {}));
        return reading;
    }

  private:
    // The score at the lattice's end: the best reading's (its choices kept
    // for tracing back) or the sum over readings; spelt, when given: only
    // the readings that spell it.
    double run(bool best, std::string_view spelt, std::vector<int> *choice = nullptr) const
    {
        const std::size_t width = m_length + 1;
        std::vector<double> at((m_slots + 1) * width, Unreached);
        if (choice != nullptr) {
            choice->assign((m_slots + 1) * width, -1); // -1: a silent slot
        }
        const auto reach = [&](std::size_t cell, double score, int c) {
            if (!best) {
                at[cell] = LogAdd(at[cell], score);
            } else if (score > at[cell]) {
                at[cell] = score;
                if (choice != nullptr) {
                    (*choice)[cell] = c;
                }
            }
        };
        at[0] = 0.0;
        for (std::size_t i = 0; i < m_slots; ++i) {
            for (std::size_t n = 0; n <= m_length; ++n) {
                const double here = at[i * width + n];
                if (here == Unreached) {
                    continue;
                }
                reach((i + 1) * width + n, here - m_silencePrice, -1);
                if (n == m_length) {
                    continue;
                }
                for (std::size_t c = 0; c < m_alphabet.size(); ++c) {
                    const std::size_t next = i + m_alphabet[c].pattern.slots;
                    if (next > m_slots ||
                        (!spelt.empty() && m_alphabet[c].pattern.character != spelt[n])) {
                        continue;
                    }
                    reach(next * width + n + 1, here + m_scores[i * m_alphabet.size() + c],
                          static_cast<int>(c));
                }
            }
        }
        return at[m_slots * width + m_length];
    }

    std::vector<double> m_scores;
    std::size_t m_slots;
    std::size_t m_length;
    const std::vector<BodyCharacter> &m_alphabet;
    double m_silencePrice;
};

// The body of `length` characters on slots [from, to), read as the
// likeliest string and weighed against every other.
BodyReading ReadBody(const Received &received, std::size_t from, std::size_t to, std::size_t length,
                     const std::vector<BodyCharacter> &alphabet, Reader reader, double silencePrice)
{
    const std::size_t slots = to - from;
    // Each character's score where it may begin, computed once.
    std::vector<double> scores(slots * alphabet.size(), 0.0);
    for (std::size_t i = 0; i < slots; ++i) {
        for (std::size_t c = 0; c < alphabet.size(); ++c) {
            const Pattern &pattern = alphabet[c].pattern;
            if (i + pattern.slots > slots) {
                continue;
            }
            double score = alphabet[c].logPrior;
            for (const auto &[start, elementSlots] : pattern.elements) {
                score += ElementScore(received, from + i + start, elementSlots, reader);
            }
            scores[i * alphabet.size() + c] = score;
        }
    }
    return BodyLattice(std::move(scores), slots, length, alphabet, silencePrice).read();
}

// The envelope the decoder's front end would give with the tone's frequency
// and the noise known: per hop the complex sum of the tone and of noise of
// unit power, summed over the envelope's window (a dot at 40 WPM, its ends
// tapered) and scaled so that noise alone averages 1.
cw::Transmission IdealEnvelope(const std::string &frame, double snrDb, const Fading &fading,
                               std::mt19937_64 &random)
{
    constexpr double HopSeconds = 0.005;
    constexpr double LeadSeconds = 1.0;
    constexpr std::array<double, 6> Window{0.5, 1.0, 1.0, 1.0, 1.0, 0.5};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const FrameFade fade = DrawFade(fading, random);
    const Complex rotation = std::polar(1.0, 2.0 * std::numbers::pi * unit(random));
    std::vector<sim::Mark> marks;
    sim::Keyer keyer(sim::KeyingStyle{}, random);
    const double end = keyer.key(frame, LeadSeconds, marks) + LeadSeconds;
    const double hopAmplitude =
        std::sqrt(std::pow(10.0, snrDb / 10.0) * sim::SnrBandHz * HopSeconds);
    std::normal_distribution<double> noise(0.0, std::sqrt(0.5));
    const auto hops = static_cast<std::size_t>(end / HopSeconds);
    std::vector<Complex> values(hops);
    std::size_t next = 0;
    for (std::size_t h = 0; h < hops; ++h) {
        const double seconds = (static_cast<double>(h) + 0.5) * HopSeconds;
        const double key = sim::KeyLevel(marks, next, seconds);
        const double gain = fade.gain(seconds);
        values[h] = hopAmplitude * gain * key * rotation + Complex{noise(random), noise(random)};
    }
    double windowPower = 0.0;
    for (const double w : Window) {
        windowPower += w * w;
    }
    cw::Transmission transmission;
    transmission.hopSeconds = HopSeconds;
    transmission.envelope.resize(hops);
    transmission.trackHz.assign(hops, 0.0F);
    for (std::size_t h = 0; h < hops; ++h) {
        Complex sum{};
        for (std::size_t k = 0; k < Window.size(); ++k) {
            const std::size_t at = h + k;
            if (at >= Window.size() / 2 && at - Window.size() / 2 < hops) {
                sum += Window[k] * values[at - Window.size() / 2];
            }
        }
        transmission.envelope[h] = static_cast<float>(std::norm(sum) / windowPower);
    }
    return transmission;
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
    double silencePrice = 0.0;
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
        } else if (key == "--silence") {
            silencePrice = std::atof(value.c_str());
        } else {
            std::fprintf(stderr, "cw_ceiling: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    const auto fading = std::find_if(Fadings.begin(), Fadings.end(),
                                     [&](const Fading &f) { return f.row == fadingName; });
    if (fading == Fadings.end() || (argc % 2) == 0) {
        std::fprintf(stderr,
                     "usage: cw_ceiling [--fading plain|today|fading|fast-fading] [--snr 0,-3] "
                     "[--frames 200] [--seed 1] [--silence 0]\n");
        return 2;
    }

    const std::vector<std::string> texts = sim::MakeBeaconFrames(frames, seed);
    // The body lies between the head and the closing characters, which the
    // readers are told; what it may hold, and how often, from the frames.
    const std::size_t bodyFrom = orvanta::FrameHead.size();
    const std::size_t bodyLength = orvanta::FrameLength - bodyFrom - orvanta::FrameClosing.size();
    std::map<char, std::size_t> counts;
    for (const std::string &text : texts) {
        for (const char c : text.substr(bodyFrom, bodyLength)) {
            ++counts[c];
        }
    }
    std::vector<BodyCharacter> alphabet;
    alphabet.reserve(counts.size());
    const auto total = static_cast<double>(bodyLength * texts.size());
    for (const auto &[c, count] : counts) {
        alphabet.push_back({PatternOf(c), std::log(static_cast<double>(count) / total)});
    }

    std::printf("%s fading, %zu frames per SNR, seed %llu: frames exact and the body's CER\n",
                std::string(fading->row).c_str(), frames, static_cast<unsigned long long>(seed));
    std::printf("    SNR");
    for (const std::string_view name : ReaderNames) {
        std::printf("  %22s", std::string(name).c_str());
    }
    std::printf("  %22s\n", "reading (exact, doubtful, wrong)");
    const cw::ReadingOptions reading =
        cw::MorseDecoder(sim::ChannelSettings{}.sampleRateHz, orvanta::cli::BeaconDecoderOptions())
            .readingOptions();
    for (const double snr : snrs) {
        std::mt19937_64 random(seed * 1000003ULL +
                               static_cast<std::uint64_t>(std::lround(snr * 10.0 + 1000.0)));
        std::array<std::size_t, 3> exact{};
        std::array<std::size_t, 3> errors{};
        // Per reader and posterior: read and sure enough to pass, right or wrong.
        std::array<std::array<std::size_t, SurePosteriors.size()>, 3> sureExact{};
        std::array<std::array<std::size_t, SurePosteriors.size()>, 3> sureWrong{};
        std::size_t characterCount = 0;
        std::size_t readExact = 0;
        std::size_t readDoubtful = 0;
        std::size_t readWrong = 0;
        for (const std::string &text : texts) {
            for (const cw::DecodedLine &line :
                 cw::ReadTransmission(IdealEnvelope(text, snr, *fading, random), reading)) {
                readExact += line.text == text ? 1 : 0;
                readDoubtful += line.doubtful > 0 ? 1 : 0;
                // Wrong, yet read as a frame: no character marked, its length.
                readWrong +=
                    line.text != text && line.doubtful == 0 && line.text.size() == text.size() ? 1
                                                                                               : 0;
            }
            const Received received = Transmit(text, snr, *fading, random);
            const std::string body = text.substr(bodyFrom, bodyLength);
            const std::size_t from = received.characterSlots[bodyFrom];
            const std::size_t to = received.characterSlots[bodyFrom + bodyLength];
            characterCount += body.size();
            for (std::size_t r = 0; r < ReaderNames.size(); ++r) {
                const BodyReading read = ReadBody(received, from, to, bodyLength, alphabet,
                                                  static_cast<Reader>(r), silencePrice);
                exact[r] += read.text == body ? 1 : 0;
                errors[r] += bench::EditDistance(read.text, body);
                for (std::size_t p = 0; p < SurePosteriors.size(); ++p) {
                    if (read.posterior >= SurePosteriors[p]) {
                        ++(read.text == body ? sureExact : sureWrong)[r][p];
                    }
                }
            }
        }
        std::printf("%+4.0f dB", snr);
        for (std::size_t r = 0; r < ReaderNames.size(); ++r) {
            std::printf("  %5zu/%-5zu %3.0f %% %5.2f %%", exact[r], frames,
                        100.0 * static_cast<double>(exact[r]) / static_cast<double>(frames),
                        100.0 * static_cast<double>(errors[r]) /
                            static_cast<double>(characterCount));
        }
        std::printf("  %5zu/%-5zu %3.0f %% %5zu %3zu wrong\n", readExact, frames,
                    100.0 * static_cast<double>(readExact) / static_cast<double>(frames),
                    readDoubtful, readWrong);
        for (std::size_t p = 0; p < SurePosteriors.size(); ++p) {
            std::printf(" %5.3f ", SurePosteriors[p]);
            for (std::size_t r = 0; r < ReaderNames.size(); ++r) {
                std::printf("  %5zu/%-5zu %3.0f %% %3zu wrong", sureExact[r][p], frames,
                            100.0 * static_cast<double>(sureExact[r][p]) /
                                static_cast<double>(frames),
                            sureWrong[r][p]);
            }
            std::printf("\n");
        }
    }
    return 0;
}

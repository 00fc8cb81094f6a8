#pragma once

// The rows of the Morse benchmark: each a named condition of the channel,
// measured at several SNRs on passes of beacon frames drawn afresh for every
// row, SNR and pass from one base seed.

#include "sim/channel.h"

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::bench {

// The rate the synthetic channel is made at.
inline constexpr double ChannelRateHz = 8000.0;

// The spin fading of the rows that set their own: its depth and period, each
// drawn per pass between its bounds.
struct SpinFading
{
    double lowDb = 0.0;
    double highDb = 0.0;
    double shortestSeconds = 1.0;
    double longestSeconds = 1.0;
};
inline constexpr SpinFading TodaySpinFading{6.0, 6.0, 3.0, 8.0};
inline constexpr SpinFading DeepSpinFading{15.0, 20.0, 3.0, 10.0}; // the row `fading`
inline constexpr SpinFading FastSpinFading{6.0, 10.0, 0.7, 2.0};   // the row `fast-fading`

// A pass's fading depth and period, drawn from spin in that order.
void DrawSpinFading(sim::ChannelSettings &channel, const SpinFading &spin, std::mt19937_64 &random);

// What one pass asks for.
struct PassRequest
{
    std::size_t frames = 5;
    double snrDb = 0.0; // infinite: no noise added
    std::uint64_t seed = 0;
    std::string work; // a folder for files a pass needs on the way
};

struct Pass
{
    std::vector<std::string> frames;     // sent, in order
    std::vector<std::string> otherTexts; // keyed by other stations in the passband
    std::vector<float> samples;
    double sampleRateHz = ChannelRateHz;
    std::string error; // why there are no samples
    // Where the beacon's marks and tone are: empty for rows not made by the
    // synthetic channel.
    sim::PassTruth truth;
};

// Which SNRs a row is measured at.
enum class SnrSet
{
    Given,         // those of --snr
    Strong,        // StrongSnrs only
    Clean,         // none: no noise at all
    CleanAndGiven, // without noise, then those of --snr
};

inline constexpr std::array<double, 2> StrongSnrs{55.0, 65.0};

struct Condition
{
    std::string_view name;
    std::string_view description;
    SnrSet snrs = SnrSet::Given;
    Pass (*make)(const PassRequest &request) = nullptr;
};

// Every row, in the order the table shows them.
std::span<const Condition> Conditions();

// Today's channel, drawn as it always was: tone 500-2400 Hz, Doppler
// 150-300 Hz, drift up to 20-50 Hz/s, 6 dB spin fading, clicks, a carrier
// 6 dB over the tone just outside the Doppler path; the noise's seed drawn too.
sim::ChannelSettings TodayChannel(std::mt19937_64 &random, double snrDb);

// A conversation between two stations (calls, reports, names) from the
// start of a pass to beyond end [s]: their overs take turns with short
// pauses, each station at its own offset from centreHz [Hz] and level.
std::vector<sim::KeyedSignal> MakeContact(double centreHz, double endSeconds,
                                          std::mt19937_64 &random);

// A seed for one pass of one row at one SNR, from the run's base seed.
std::uint64_t PassSeed(std::uint64_t base, std::string_view row, double snrDb, std::size_t pass);

} // namespace orvanta::bench

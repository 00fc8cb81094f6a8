#include "bench/cw_conditions.h"

#include "bench/ebook2cw_pass.h"
#include "sim/beacon_text.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace orvanta::bench {

namespace {

using Random = std::mt19937_64;

double Uniform(Random &random, double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(random);
}

bool Coin(Random &random)
{
    return Uniform(random, 0.0, 1.0) < 0.5;
}

template <typename T, std::size_t N> T Pick(Random &random, const std::array<T, N> &items)
{
    return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

std::string AsSent(const std::string &frame)
{
    return frame;
}

// A pass of today's channel changed by shape, each frame keyed as keyedAs
// writes it (pass.frames stay as the frames are read); shape may add other
// stations' texts.
template <void (*shape)(sim::ChannelSettings &, Random &, Pass &),
          std::string (*keyedAs)(const std::string &) = AsSent>
Pass SimPass(const PassRequest &request)
{
    Random random(request.seed);
    Pass pass;
    pass.frames = sim::MakeBeaconFrames(request.frames, random());
    sim::ChannelSettings channel = TodayChannel(random, request.snrDb);
    shape(channel, random, pass);
    std::vector<std::string> keyed;
    std::transform(pass.frames.begin(), pass.frames.end(), std::back_inserter(keyed), keyedAs);
    pass.samples = sim::MakePass(keyed, channel, &pass.truth);
    return pass;
}

void AsToday(sim::ChannelSettings &, Random &, Pass &) {}

// A frame in groups of five characters, a word gap between groups, as a
// beacon may send them.
std::string InGroups(const std::string &frame)
{
    constexpr std::size_t GroupLength = 5;
    std::string grouped;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (i > 0 && i % GroupLength == 0) {
            grouped += ' ';
        }
        grouped += frame[i];
    }
    return grouped;
}

void Silent(sim::ChannelSettings &channel, Random &, Pass &)
{
    channel.snrDb = std::numeric_limits<double>::infinity();
    channel.clicksPerSecond = 0.0;
    channel.carrierHz = 0.0;
}

void Steady(sim::ChannelSettings &channel, Random &, Pass &)
{
    channel.dopplerHz = 0.0;
    channel.wanderHz = 0.0;
}

// Today's keying on a steady tone in steady white noise and nothing else: the
// reading's own limit, against which the other rows show what each condition
// costs.
void Plain(sim::ChannelSettings &channel, Random &random, Pass &pass)
{
    Steady(channel, random, pass);
    channel.fadeDb = 0.0;
    channel.noiseWanderDb = 0.0;
    channel.clicksPerSecond = 0.0;
    channel.carrierHz = 0.0;
}

// A steady tone with a steady carrier offsetHz above or below it, levelDb over it.
template <int offsetHz, int levelDb>
void CarrierBeside(sim::ChannelSettings &channel, Random &random, Pass &pass)
{
    Steady(channel, random, pass);
    const bool below = Coin(random) && channel.toneHz - offsetHz > 200.0;
    channel.carrierHz = channel.toneHz + (below ? -offsetHz : offsetHz);
    channel.carrierDb = levelDb;
}

// The carrier where the Doppler path crosses it, not too near its ends.
template <int levelDb> void CarrierOnPath(sim::ChannelSettings &channel, Random &random, Pass &)
{
    channel.carrierHz = channel.toneHz + channel.dopplerHz * Uniform(random, -0.8, 0.8);
    channel.carrierDb = levelDb;
}

// The carrier 10-30 Hz beyond one end of the Doppler path, where the tone
// dwells at the start or the end of the pass.
template <int levelDb> void CarrierAtPathEnd(sim::ChannelSettings &channel, Random &random, Pass &)
{
    const double side = Coin(random) ? 1.0 : -1.0;
    channel.carrierHz = channel.toneHz + side * (channel.dopplerHz + Uniform(random, 10.0, 30.0));
    channel.carrierDb = levelDb;
}

// Rough length of a pass of frames [s], for how long the others keep talking.
constexpr double FrameSecondsAtMost = 140.0;

void Contact(sim::ChannelSettings &channel, Random &random, Pass &pass)
{
    const double end = channel.leadSeconds + static_cast<double>(pass.frames.size()) *
                                                 (FrameSecondsAtMost + channel.gapSeconds);
    channel.others = MakeContact(channel.toneHz, end, random);
    for (const sim::KeyedSignal &over : channel.others) {
        pass.otherTexts.push_back(over.text);
    }
}

// A beacon dwelling beside one station of a contact, 45-90 Hz away (where
// the spectrum's bins no longer part them, though the tones are apart) and
// 6 dB weaker; the other station elsewhere, as in Contact.
void StationBeside(sim::ChannelSettings &channel, Random &random, Pass &pass)
{
    Steady(channel, random, pass);
    Contact(channel, random, pass);
    const double side = Coin(random) ? 1.0 : -1.0;
    const double besideHz = channel.toneHz + side * Uniform(random, 45.0, 90.0);
    // Overs alternate between the two stations: the even ones are the first's.
    for (std::size_t i = 0; i < channel.others.size(); i += 2) {
        channel.others[i].toneHz = besideHz;
        channel.others[i].levelDb = -6.0;
    }
}

// The beacon beside a carrier while stations key elsewhere: their keying
// must not make the beacon's look like the carrier pumped by an AGC.
void ContactBesideCarrier(sim::ChannelSettings &channel, Random &random, Pass &pass)
{
    CarrierBeside<40, 0>(channel, random, pass);
    Contact(channel, random, pass);
}

void DeepFading(sim::ChannelSettings &channel, Random &random, Pass &)
{
    DrawSpinFading(channel, DeepSpinFading, random);
}

// A tumbling satellite's fading: shallower than the deep row's, but many
// times faster than today's spin, so the level swings within a character.
void FastFading(sim::ChannelSettings &channel, Random &random, Pass &)
{
    DrawSpinFading(channel, FastSpinFading, random);
}

// An SSB receiver's 300-2700 Hz filter and AGC; the tone's centre is moved,
// if need be, so that its Doppler path stays 100 Hz inside the passband.
template <int agcMilliseconds> void Receiver(sim::ChannelSettings &channel, Random &, Pass &)
{
    constexpr double LowHz = 300.0;
    constexpr double HighHz = 2700.0;
    constexpr double MarginHz = 100.0;
    channel.toneHz = std::clamp(channel.toneHz, LowHz + MarginHz + channel.dopplerHz,
                                HighHz - MarginHz - channel.dopplerHz);
    channel.receiver = {LowHz, HighHz, agcMilliseconds / 1000.0};
}

void CloseFrames(sim::ChannelSettings &channel, Random &, Pass &)
{
    channel.gapSeconds = 0.5;
    channel.gapRangeSeconds = 1.5;
}

constexpr std::array ConditionTable{
    Condition{"today", "today's channel, unchanged", SnrSet::Given, SimPass<AsToday>},
    Condition{"plain", "steady tone in white noise: no fading, Doppler, wander, clicks or carrier",
              SnrSet::Given, SimPass<Plain>},
    Condition{"silent", "no noise, no clicks, no carrier: digital silence between elements",
              SnrSet::Clean, SimPass<Silent>},
    Condition{"strong", "today's channel with very strong signals", SnrSet::Strong,
              SimPass<AsToday>},
    Condition{"strong-carrier20",
              "steady tone with very strong signals, steady carrier 20 Hz beside it, as strong",
              SnrSet::Strong, SimPass<CarrierBeside<20, 0>>},
    Condition{"carrier20", "steady tone, steady carrier 20 Hz beside it, as strong", SnrSet::Given,
              SimPass<CarrierBeside<20, 0>>},
    Condition{"carrier20-8", "steady tone, steady carrier 20 Hz beside it, 8 dB weaker",
              SnrSet::Given, SimPass<CarrierBeside<20, -8>>},
    Condition{"carrier40", "steady tone, steady carrier 40 Hz beside it, as strong", SnrSet::Given,
              SimPass<CarrierBeside<40, 0>>},
    Condition{"carrier40-8", "steady tone, steady carrier 40 Hz beside it, 8 dB weaker",
              SnrSet::Given, SimPass<CarrierBeside<40, -8>>},
    Condition{"carrier80", "steady tone, steady carrier 80 Hz beside it, as strong", SnrSet::Given,
              SimPass<CarrierBeside<80, 0>>},
    Condition{"carrier80-8", "steady tone, steady carrier 80 Hz beside it, 8 dB weaker",
              SnrSet::Given, SimPass<CarrierBeside<80, -8>>},
    Condition{"carrier150", "steady tone, steady carrier 150 Hz beside it, as strong",
              SnrSet::Given, SimPass<CarrierBeside<150, 0>>},
    Condition{"carrier150-8", "steady tone, steady carrier 150 Hz beside it, 8 dB weaker",
              SnrSet::Given, SimPass<CarrierBeside<150, -8>>},
    Condition{"carrier-path", "carrier on the tone's Doppler path, as strong", SnrSet::Given,
              SimPass<CarrierOnPath<0>>},
    Condition{"carrier-path-8", "carrier on the tone's Doppler path, 8 dB weaker", SnrSet::Given,
              SimPass<CarrierOnPath<-8>>},
    Condition{"carrier-end", "carrier 10-30 Hz beyond an end of the Doppler path, as strong",
              SnrSet::Given, SimPass<CarrierAtPathEnd<0>>},
    Condition{"carrier-end-8", "carrier 10-30 Hz beyond an end of the Doppler path, 8 dB weaker",
              SnrSet::Given, SimPass<CarrierAtPathEnd<-8>>},
    Condition{"contact",
              "two hand-keyed stations in a contact beside the beacon (15-25 WPM, offsets "
              "150-1000 Hz, 0 to -12 dB)",
              SnrSet::Given, SimPass<Contact>},
    Condition{"contact-carrier40",
              "the contact beside a steady tone, a carrier 40 Hz from the tone, as strong",
              SnrSet::Given, SimPass<ContactBesideCarrier>},
    Condition{"station-beside",
              "steady tone, one station of a contact 45-90 Hz beside it, 6 dB weaker",
              SnrSet::Given, SimPass<StationBeside>},
    Condition{"fading", "deep spin fading: 15-20 dB nulls every 3-10 s", SnrSet::Given,
              SimPass<DeepFading>},
    Condition{"fast-fading", "fast fading: 6-10 dB every 0.7-2 s", SnrSet::Given,
              SimPass<FastFading>},
    Condition{"agc-fast", "SSB filter 300-2700 Hz, AGC decay 0.3 s", SnrSet::Given,
              SimPass<Receiver<300>>},
    Condition{"agc-slow", "SSB filter 300-2700 Hz, AGC decay 2 s", SnrSet::Given,
              SimPass<Receiver<2000>>},
    Condition{"close", "frames 0.5-2 s apart", SnrSet::Given, SimPass<CloseFrames>},
    Condition{"steady", "steady tone: no Doppler, no wander", SnrSet::Given, SimPass<Steady>},
    Condition{"grouped", "frames keyed in groups of five, a word gap between groups", SnrSet::Given,
              SimPass<AsToday, InGroups>},
    Condition{"ebook2cw", "frames keyed by ebook2cw (MP3), clean and with white noise",
              SnrSet::CleanAndGiven, MakeEbook2cwPass},
};

// A contact's vocabulary: calls and words rich in letters a beacon never
// sends, so that their trace in a beacon line is plain.
constexpr std::array<std::string_view, 8> CallPrefixes{"BG", "BH", "JA", "HL",
                                                       "SP", "OH", "PY", "YB"};
constexpr std::string_view CallLetters = "GHJLOPQSWXYZ";
constexpr std::array<std::string_view, 6> Names{"JOHN", "OLGA", "YOSHI", "WOLF", "PAUL", "LIZ"};
constexpr std::array<std::string_view, 6> Places{"OSAKA",  "WARSAW", "SEOUL",
                                                 "POZNAN", "LYON",   "OSLO"};
constexpr std::array<std::string_view, 4> Reports{"599", "579", "449", "559"};
constexpr std::array<double, 4> OffsetsHz{150.0, 300.0, 600.0, 1000.0};
constexpr std::array<double, 4> LevelsDb{0.0, -4.0, -8.0, -12.0};
// Where the other stations may sit: inside the decoder's band.
constexpr double LowestHz = 200.0;
constexpr double HighestHz = 3300.0;

std::string Call(Random &random)
{
    std::string call(Pick(random, CallPrefixes));
    call += static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(random));
    for (int i = 0; i < 3; ++i) {
        call += CallLetters[std::uniform_int_distribution<std::size_t>(0, CallLetters.size() -
                                                                              1)(random)];
    }
    return call;
}

struct Station
{
    std::string call;
    double toneHz = 0.0;
    double levelDb = 0.0;
    sim::KeyingStyle keying;
};

Station MakeStation(double centreHz, Random &random)
{
    Station station;
    station.call = Call(random);
    const double offset = Pick(random, OffsetsHz);
    station.toneHz = centreHz + (Coin(random) ? offset : -offset);
    if (station.toneHz < LowestHz || station.toneHz > HighestHz) {
        station.toneHz = 2.0 * centreHz - station.toneHz;
    }
    station.levelDb = Pick(random, LevelsDb);
    // A hand: its own speed, loose elements, dashes and gaps of its own length.
    const double wpm = Uniform(random, 15.0, 25.0);
    station.keying = {wpm - 1.0, wpm + 1.0, 0.2, Uniform(random, 2.6, 3.6),
                      Uniform(random, 1.0, 1.8)};
    return station;
}

std::string Over(std::size_t turn, const Station &from, const Station &to, Random &random)
{
    const std::string report(Pick(random, Reports));
    const std::string name(Pick(random, Names));
    const std::string place(Pick(random, Places));
    switch (turn % 4) {
    case 0:
        return "CQ CQ CQ DE " + from.call + " " + from.call + " K";
    case 1:
        return to.call + " DE " + from.call + " " + from.call + " K";
    case 2:
        return to.call + " DE " + from.call + " GM TNX FER CALL UR RST " + report + " " + report +
               " NAME " + name + " QTH " + place + " HW? " + to.call + " DE " + from.call + " K";
    default:
        return to.call + " DE " + from.call + " R FB OM UR RST " + report + " NAME " + name +
               " QTH " + place + " WX FOGGY 73 SK";
    }
}

} // namespace

std::span<const Condition> Conditions()
{
    return ConditionTable;
}

void DrawSpinFading(sim::ChannelSettings &channel, const SpinFading &spin, std::mt19937_64 &random)
{
    channel.fadeDb = Uniform(random, spin.lowDb, spin.highDb);
    channel.fadePeriodSeconds = Uniform(random, spin.shortestSeconds, spin.longestSeconds);
}

sim::ChannelSettings TodayChannel(std::mt19937_64 &random, double snrDb)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    sim::ChannelSettings channel;
    channel.sampleRateHz = ChannelRateHz;
    channel.snrDb = snrDb;
    channel.toneHz = 500.0 + 1900.0 * unit(random);
    channel.dopplerHz = 150.0 + 150.0 * unit(random);
    channel.maxDriftHzPerSecond = 20.0 + 30.0 * unit(random);
    channel.fadeDb = TodaySpinFading.lowDb; // no depth drawn: today's is fixed
    channel.fadePeriodSeconds =
        Uniform(random, TodaySpinFading.shortestSeconds, TodaySpinFading.longestSeconds);
    channel.clicksPerSecond = 0.5;
    // The carrier sits just outside the tone's sweep, above or below it.
    const double offset = channel.dopplerHz + 150.0 + 250.0 * unit(random);
    channel.carrierHz =
        channel.toneHz + (unit(random) < 0.5 || channel.toneHz - offset < 200.0 ? offset : -offset);
    channel.seed = random();
    return channel;
}

std::vector<sim::KeyedSignal> MakeContact(double centreHz, double endSeconds, Random &random)
{
    const std::array<Station, 2> stations{MakeStation(centreHz, random),
                                          MakeStation(centreHz, random)};
    std::vector<sim::KeyedSignal> overs;
    double time = Uniform(random, 0.5, 3.0);
    for (std::size_t turn = 0; time < endSeconds; ++turn) {
        const Station &from = stations[turn % 2];
        const Station &to = stations[(turn + 1) % 2];
        sim::KeyedSignal over{Over(turn, from, to, random), time, from.toneHz, from.levelDb,
                              from.keying};
        // The over's length from a keying of its own: the one heard differs a little.
        std::vector<sim::Mark> marks;
        Random scratch(random());
        const double end = sim::Keyer(from.keying, scratch).key(over.text, time, marks);
        time = end + 0.05 * (end - time) + Uniform(random, 0.5, 3.0);
        overs.push_back(std::move(over));
    }
    return overs;
}

std::uint64_t PassSeed(std::uint64_t base, std::string_view row, double snrDb, std::size_t pass)
{
    // FNV-1a of the row's name, then splitmix64 steps: the same everywhere.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : row) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }
    const auto mix = [](std::uint64_t x) {
        x += 0x9e3779b97f4a7c15ULL;
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
        return x ^ (x >> 31);
    };
    const auto snrKey = std::isinf(snrDb)
                            ? 0xffffULL
                            : static_cast<std::uint64_t>(std::lround(10.0 * snrDb + 1000));
    return mix(mix(mix(mix(base) ^ hash) ^ snrKey) ^ pass);
}

} // namespace orvanta::bench

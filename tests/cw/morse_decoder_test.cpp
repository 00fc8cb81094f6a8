#include "cli/beacon_format.h"
#include "cw/morse_decoder.h"
#include "cw/reading/line_decoder.h"
#include "sim/beacon_text.h"
#include "sim/channel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using orvanta::cw::DecodedLine;
using orvanta::cw::MorseDecoder;
namespace sim = orvanta::sim;

std::vector<DecodedLine> DecodeLinesInChunks(const std::vector<float> &samples, double rateHz,
                                             std::size_t chunk)
{
    MorseDecoder decoder(rateHz, orvanta::cli::BeaconDecoderOptions());
    for (std::size_t at = 0; at < samples.size(); at += chunk) {
        decoder.push(std::span(samples).subspan(at, std::min(chunk, samples.size() - at)));
    }
    decoder.finish();
    return decoder.takeLines();
}

std::vector<std::string> DecodeInChunks(const std::vector<float> &samples, double rateHz,
                                        std::size_t chunk)
{
    std::vector<std::string> texts;
    for (DecodedLine &line : DecodeLinesInChunks(samples, rateHz, chunk)) {
        texts.push_back(std::move(line.text));
    }
    return texts;
}

std::string WithoutBlanks(std::string text)
{
    std::erase(text, ' ');
    return text;
}

TEST(MorseDecoder, PassAtAComfortableSnrDecodesExactlyWithTheTimeOfItsFirstMark)
{
    const std::vector<std::string> frames = sim::MakeBeaconFrames(1, 7);
    sim::ChannelSettings channel;
    channel.snrDb = 6.0;
    channel.seed = 11;
    sim::PassTruth truth;
    const std::vector<float> pass = sim::MakePass(frames, channel, &truth);
    const std::vector<DecodedLine> lines = DecodeLinesInChunks(pass, channel.sampleRateHz, 4096);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(WithoutBlanks(lines[0].text), frames[0]);
    // Within a dot (50 ms at 24 WPM): the edge lies within a few 5 ms hops.
    EXPECT_NEAR(lines[0].startSeconds, truth.texts[0].start, 0.05);
}

// What no frame holds, however clearly heard, is a misreading and never
// passes as a frame: a cut-number letter after the fields (one in them
// passes), or a call sign and a model of two satellites.
TEST(MorseDecoder, WhatNoFrameHoldsIsDoubtfulHoweverClear)
{
    const struct
    {
        const char *name;
        std::vector<std::pair<std::size_t, char>> sent; // changed from a frame
        std::vector<std::size_t> doubtful;
    } cases[] = {
        {"cut letters in the fields and after them", {{20, 'T'}, {100, 'T'}}, {100}},
        {"BJ1SG with XW2A", {{4, 'G'}}, {4, 8}},
        {"a frame that closes with AA", {{121, 'A'}}, {121}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string frame = sim::MakeBeaconFrames(1, 7).front();
        for (const auto &[at, character] : c.sent) {
            frame[at] = character;
        }
        sim::ChannelSettings channel;
        channel.snrDb = 20.0;
        channel.seed = 11;
        const std::vector<DecodedLine> lines =
            DecodeLinesInChunks(sim::MakePass({frame}, channel), channel.sampleRateHz, 4096);
        ASSERT_EQ(lines.size(), 1U);
        std::string expected = frame;
        for (const std::size_t at : c.doubtful) {
            expected[at] = '?';
        }
        EXPECT_EQ(WithoutBlanks(lines[0].text), expected);
        EXPECT_EQ(lines[0].doubtful, c.doubtful.size());
        EXPECT_EQ(lines[0].confidence, 0.0F);
    }
}

TEST(MorseDecoder, NoiseWithClicksAndACarrierGivesNoLine)
{
    sim::ChannelSettings channel;
    channel.snrDb = -3.0; // sets the noise level against an absent tone
    channel.clicksPerSecond = 2.0;
    channel.seed = 3;
    std::vector<float> samples = sim::MakeNoise(30.0, channel);
    // The steady carrier: a pass with nothing keyed and next to no noise.
    sim::ChannelSettings quiet = channel;
    quiet.snrDb = 100.0;
    quiet.clicksPerSecond = 0.0;
    quiet.leadSeconds = 15.0;
    const std::vector<float> carrier = sim::MakePass({}, quiet);
    ASSERT_EQ(carrier.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] += carrier[i];
    }
    EXPECT_EQ(DecodeInChunks(samples, channel.sampleRateHz, 4096), std::vector<std::string>{});
}

TEST(MorseDecoder, ChunksOfAnySizeGiveTheSameLinesAsWhole)
{
    sim::ChannelSettings channel;
    channel.snrDb = 6.0;
    channel.dopplerHz = 60.0; // a short pass: the drift of the middle of a long one
    channel.maxDriftHzPerSecond = 10.0;
    channel.gapSeconds = 3.0;
    channel.seed = 21;
    const std::vector<float> pass = sim::MakePass({"CQ DE BJ1SB", "TEST"}, channel);
    const std::vector<std::string> whole = DecodeInChunks(pass, channel.sampleRateHz, pass.size());
    EXPECT_EQ(whole, (std::vector<std::string>{"CQ DE BJ1SB", "TEST"}));
    for (const std::size_t chunk : {1U, 37U, 4096U}) {
        SCOPED_TRACE(chunk);
        EXPECT_EQ(DecodeInChunks(pass, channel.sampleRateHz, chunk), whole);
    }
}

// A steady tone (no Doppler, no wander) with a steady carrier offsetHz from it.
void CarrierBesideSteadyTone(sim::ChannelSettings &channel, double offsetHz, double levelDb)
{
    channel.dopplerHz = 0.0;
    channel.wanderHz = 0.0;
    channel.carrierHz = channel.toneHz + offsetHz;
    channel.carrierDb = levelDb;
}

// Channels the decoder once read wrongly, each with a clear margin: every
// frame comes out exactly as a line of its own, no character doubtful.
// (A stray short line in a silence beside a carrier may remain.)
struct FrameChannel
{
    const char *name;
    void (*shape)(sim::ChannelSettings &channel);
};

constexpr std::array FrameChannels{
    // Digital silence between elements: the noise is floored under the tone.
    FrameChannel{"no noise at all",
                 [](sim::ChannelSettings &channel) {
                     channel.snrDb = std::numeric_limits<double>::infinity();
                     channel.clicksPerSecond = 0.0;
                     channel.carrierHz = 0.0;
                 }},
    FrameChannel{"very strong, a carrier beside the path",
                 [](sim::ChannelSettings &channel) {
                     channel.snrDb = 60.0;
                     channel.carrierHz = channel.toneHz + channel.dopplerHz + 200.0;
                 }},
    FrameChannel{"a carrier 40 Hz from a steady tone, 8 dB weaker",
                 [](sim::ChannelSettings &channel) {
                     CarrierBesideSteadyTone(channel, 40.0, -8.0);
                 }},
    // Its bin's noise moves the weak carrier's power: still found and taken out.
    FrameChannel{"a carrier 20 Hz from a steady tone, 8 dB weaker, at 0 dB",
                 [](sim::ChannelSettings &channel) {
                     channel.snrDb = 0.0;
                     CarrierBesideSteadyTone(channel, -20.0, -8.0);
                 }},
    // Between frames the carrier's window sidelobe at the tone is steady; the
    // tone's last marks in the history must not make it a line of its own,
    // cancelled on the next frame's marks.
    FrameChannel{"a carrier 20 Hz from a steady tone, as strong, at +40 dB",
                 [](sim::ChannelSettings &channel) {
                     channel.snrDb = 40.0;
                     channel.seed = 6;
                     CarrierBesideSteadyTone(channel, 20.0, 0.0);
                 }},
    // Faster than a second of keying holds: the key-down level follows each
    // trough down.
    FrameChannel{"10 dB fading every second",
                 [](sim::ChannelSettings &channel) {
                     channel.fadeDb = 10.0;
                     channel.fadePeriodSeconds = 1.0;
                 }},
    // Closer than the silence that ends a line: the grammar splits them.
    FrameChannel{"frames 1 s apart",
                 [](sim::ChannelSettings &channel) {
                     channel.gapSeconds = 1.0;
                 }},
};

TEST(MorseDecoder, FramesReadExactlyOneLineEachOnChannelsOnceMisread)
{
    const std::vector<std::string> frames = sim::MakeBeaconFrames(2, 17);
    for (const FrameChannel &row : FrameChannels) {
        SCOPED_TRACE(row.name);
        sim::ChannelSettings channel;
        channel.snrDb = 6.0;
        channel.seed = 29;
        row.shape(channel);
        const std::vector<DecodedLine> lines =
            DecodeLinesInChunks(sim::MakePass(frames, channel), channel.sampleRateHz, 4096);
        std::vector<std::string> texts;
        for (const DecodedLine &line : lines) {
            texts.push_back(WithoutBlanks(line.text));
            EXPECT_EQ(line.doubtful, 0U) << line.text;
        }
        for (const std::string &frame : frames) {
            EXPECT_EQ(std::count(texts.begin(), texts.end(), frame), 1) << frame;
        }
        for (const std::string &text : texts) {
            EXPECT_TRUE(std::find(frames.begin(), frames.end(), text) != frames.end() ||
                        text.size() < frames.front().size() / 2)
                << text;
        }
    }
}

// A station keying beside the beacon, 6 dB weaker and starting first: each
// is tracked on its own, so the station's overs are lines of their own and
// the beacon's frame is neither broken nor joined to them.
TEST(MorseDecoder, AStationKeyingBesideTheBeaconGivesLinesOfItsOwn)
{
    const std::vector<std::string> frames = sim::MakeBeaconFrames(1, 23);
    sim::ChannelSettings channel;
    channel.snrDb = 6.0;
    channel.seed = 31;
    // Its tones 300 Hz beyond the end of the beacon's Doppler path.
    const double stationHz = channel.toneHz + channel.dopplerHz + 300.0;
    const std::vector<std::string> overs{"CQ CQ DE JA7ZLO JA7ZLO K",
                                         "BG4SPP DE JA7ZLO UR RST 579 NAME PAUL K"};
    channel.others = {{overs[0], 1.0, stationHz, -6.0, {}}, {overs[1], 40.0, stationHz, -6.0, {}}};
    const std::vector<DecodedLine> lines =
        DecodeLinesInChunks(sim::MakePass(frames, channel), channel.sampleRateHz, 4096);
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const DecodedLine &line : lines) {
        texts.push_back(line.text);
    }
    // In the order they started.
    EXPECT_EQ(texts, (std::vector<std::string>{overs[0], frames[0], overs[1]}));
}

// The beacon dwelling 70 Hz from a station as strong, which keys before and
// all through its frame: too near for the search's maps, which run the two
// into one, but two tones with a dip between them in the finer ones. Each is
// followed on its own side, so the frame is one line of its own and the
// station's text is in none of the beacon's.
// A station as strong as the dwelling beacon, 70 Hz away, or 35 Hz away
// (inside the coherent window's main lobe, where the tracks must be parted
// and the station's keying cancelled from the beacon's envelope).
TEST(MorseDecoder, ABeaconDwellingBesideAKeyingStationIsReadApartFromIt)
{
    const std::vector<std::string> frames = sim::MakeBeaconFrames(1, 23);
    const std::string over = "BG4SPP DE JA7ZLO GM TNX FER CALL UR RST 579 579 NAME PAUL QTH "
                             "OSAKA HW? BG4SPP DE JA7ZLO K";
    struct Case
    {
        double stationHz;          // [Hz] above the beacon
        std::vector<double> overs; // [s] when the station starts each
    };
    for (const Case &c : {Case{70.0, {0.5, 33.0, 66.0}}, Case{35.0, {10.0}}}) {
        SCOPED_TRACE(c.stationHz);
        sim::ChannelSettings channel;
        channel.snrDb = 6.0;
        channel.seed = 31;
        channel.dopplerHz = 0.0;
        channel.wanderHz = 0.0;
        for (const double start : c.overs) {
            channel.others.push_back({over, start, channel.toneHz + c.stationHz, 0.0, {}});
        }
        const std::vector<DecodedLine> lines =
            DecodeLinesInChunks(sim::MakePass(frames, channel), channel.sampleRateHz, 4096);
        std::size_t frameLines = 0;
        for (const DecodedLine &line : lines) {
            SCOPED_TRACE(line.text);
            frameLines += WithoutBlanks(line.text) == frames[0] ? 1 : 0;
            EXPECT_FALSE(line.text.find("BJ1S") != std::string::npos &&
                         line.text.find("JA7ZLO") != std::string::npos);
        }
        EXPECT_EQ(frameLines, 1U);
    }
}

// Text keyed straight into a frame, with no silence between them (another
// station's, read through the beacon's envelope as it stops): two lines, the
// frame read as one.
TEST(MorseDecoder, TextRunStraightIntoAFrameGivesTheFrameALineOfItsOwn)
{
    const std::string frame = sim::MakeBeaconFrames(1, 5)[0];
    sim::ChannelSettings channel;
    channel.snrDb = 10.0;
    channel.seed = 5;
    const std::vector<std::string> lines = DecodeInChunks(
        sim::MakePass({"CQ CQ DE JA7ZLO K " + frame}, channel), channel.sampleRateHz, 4096);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0], "CQ CQ DE JA7ZLO K");
    EXPECT_EQ(lines[1], frame);
}

// While the dwelling beacon fades, a station 45-60 Hz away and 6 dB weaker
// lifts the spectrum's bins between them above the beacon's own: the track
// must not take that for its tone and run onto the station, whose marks then
// read as a wrong frame; nor may the station's track, moved a little toward
// the beacon while the station pauses, gather drift enough to be carried
// onto the beacon, or creep onto it a fine bin at a time, or be sent coasting
// through it by drifts that noise moved a few hertz a second apart.
TEST(MorseDecoder, ABeaconFadingBesideAStationKeepsToItsOwnTone)
{
    struct Case
    {
        unsigned frameSeed;
        std::uint64_t channelSeed;
        double stationHz; // [Hz] above the beacon
        double firstOver; // [s]
        double snrDb;
    };
    for (const Case &c : {Case{9, 109, 45.0, 9.0, 6.0}, Case{2, 102, 50.0, 7.0, 6.0},
                          Case{2, 102, 60.0, 7.0, 0.0}}) {
        SCOPED_TRACE(c.stationHz);
        const std::vector<std::string> frames = sim::MakeBeaconFrames(1, c.frameSeed);
        sim::ChannelSettings channel;
        channel.snrDb = c.snrDb;
        channel.seed = c.channelSeed;
        channel.dopplerHz = 0.0;
        channel.wanderHz = 0.0;
        channel.fadeDb = 6.0;
        channel.fadePeriodSeconds = 7.0;
        const std::string over = "BG4SPP DE JA7ZLO GM TNX FER CALL UR RST 579 579 K";
        for (const double start : {0.0, 20.0, 40.0, 60.0}) {
            channel.others.push_back(
                {over, c.firstOver + start, channel.toneHz + c.stationHz, -6.0, {}});
        }
        const std::vector<DecodedLine> lines =
            DecodeLinesInChunks(sim::MakePass(frames, channel), channel.sampleRateHz, 4096);
        std::size_t frameLines = 0;
        for (const DecodedLine &line : lines) {
            SCOPED_TRACE(line.text);
            const std::string text = WithoutBlanks(line.text);
            frameLines += text == frames[0] ? 1 : 0;
            EXPECT_FALSE(text.starts_with("BJ1S") && text != frames[0] && line.doubtful == 0);
        }
        EXPECT_EQ(frameLines, 1U);
    }
}

// Where another tracked tone came near enough to key into a transmission's
// envelope (two signals crossing), a frame's characters there pass only when
// sure: a strong frame's pass unchanged; asked for more than a weak frame's
// characters hold, they come out doubtful there and nowhere else.
TEST(MorseDecoder, WhereAnotherToneSharedTheEnvelopeOnlySureCharactersPass)
{
    const std::vector<std::string> frames = sim::MakeBeaconFrames(1, 23);
    const std::string &frame = frames[0];
    for (const double snrDb : {-6.0, 20.0}) {
        SCOPED_TRACE(snrDb);
        sim::ChannelSettings channel;
        channel.snrDb = snrDb;
        channel.seed = 31;
        channel.dopplerHz = 0.0;
        channel.wanderHz = 0.0;
        channel.fadeDb = 0.0;
        channel.clicksPerSecond = 0.0;
        channel.carrierHz = 0.0;
        MorseDecoder decoder(channel.sampleRateHz, orvanta::cli::BeaconDecoderOptions());
        decoder.push(sim::MakePass(frames, channel));
        decoder.finish();
        std::vector<orvanta::cw::Transmission> transmissions = decoder.takeTransmissions();
        ASSERT_EQ(transmissions.size(), 1U);
        orvanta::cw::Transmission &transmission = transmissions[0];
        orvanta::cw::ReadingOptions options = decoder.readingOptions();
        if (snrDb < 0.0) {
            options.settings.lines.sharedNats = 100.0;
        }
        const auto read = [&] {
            const std::vector<DecodedLine> lines =
                orvanta::cw::ReadTransmission(transmission, options);
            return lines.size() == 1 ? WithoutBlanks(lines[0].text) : std::string();
        };
        ASSERT_EQ(read(), frame);
        // The middle third of the transmission shared.
        const std::size_t hops = transmission.envelope.size();
        transmission.shared.assign(hops, 0);
        std::fill(transmission.shared.begin() + static_cast<std::ptrdiff_t>(hops / 3),
                  transmission.shared.begin() + static_cast<std::ptrdiff_t>(2 * hops / 3), 1);
        const std::string shared = read();
        ASSERT_EQ(shared.size(), frame.size());
        const std::size_t quarter = frame.size() / 4;
        EXPECT_EQ(shared.substr(0, quarter), frame.substr(0, quarter));
        EXPECT_EQ(shared.substr(frame.size() - quarter), frame.substr(frame.size() - quarter));
        const auto doubtful = std::count(shared.begin(), shared.end(), '?');
        if (snrDb > 10.0) {
            EXPECT_EQ(shared, frame);
        } else {
            EXPECT_GT(doubtful, 0);
        }
        for (std::size_t i = 0; i < frame.size(); ++i) {
            EXPECT_TRUE(shared[i] == frame[i] || shared[i] == '?') << i;
        }
    }
}

// The beacon 40 Hz from a carrier as strong, while a station far from both
// keys: the canceller takes the carrier out, and the beacon's keying beside
// it is the beacon's own, not the carrier pumped by an AGC in time with the
// station; its frame is read whole.
TEST(MorseDecoder, ABeaconBesideACarrierIsReadWhileAStationKeys)
{
    const std::vector<std::string> frames = sim::MakeBeaconFrames(1, 23);
    sim::ChannelSettings channel;
    channel.snrDb = 6.0;
    channel.seed = 31;
    CarrierBesideSteadyTone(channel, 40.0, 0.0);
    const double stationHz = channel.toneHz + 600.0;
    const std::string over = "BG4SPP DE JA7ZLO GM TNX FER CALL UR RST 579 579 NAME PAUL QTH "
                             "OSAKA HW? BG4SPP DE JA7ZLO K";
    channel.others = {{over, 0.5, stationHz, -6.0, {}}, {over, 45.0, stationHz, -6.0, {}}};
    const std::vector<std::string> texts =
        DecodeInChunks(sim::MakePass(frames, channel), channel.sampleRateHz, 4096);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), frames[0]), 1);
}

// The beacon's Doppler path crosses a steady station's tone at its steepest
// drift (50 Hz/s) while the station, as strong, keys: each track coasts on its
// own drift through the crossing and keeps its own signal on the far side, so
// the frame is one line (a few characters where both key on one frequency may
// be lost) and the station's over another, neither holding the other's text.
TEST(MorseDecoder, ABeaconDriftingAcrossAKeyingStationKeepsItsFrameInOneLine)
{
    const std::vector<std::string> frames = sim::MakeBeaconFrames(1, 23);
    const std::string &frame = frames[0];
    sim::ChannelSettings channel;
    channel.snrDb = 6.0;
    channel.seed = 31;
    // The path's middle, where it drifts fastest, comes mid-pass: the frame's
    // middle characters.
    const double stationHz = channel.toneHz;
    const std::string over = "BG4SPP DE JA7ZLO GM TNX FER CALL UR RST 579 579 NAME PAUL QTH "
                             "OSAKA HW? BG4SPP DE JA7ZLO K";
    channel.others = {{over, 20.0, stationHz, 0.0, {}}};
    const std::vector<DecodedLine> lines =
        DecodeLinesInChunks(sim::MakePass(frames, channel), channel.sampleRateHz, 4096);
    // The ends of each text, well clear of the characters keyed during the crossing.
    const auto holds = [](const std::string &text, const std::string &whole, std::size_t reach) {
        return text.starts_with(whole.substr(0, reach)) &&
               text.ends_with(whole.substr(whole.size() - reach));
    };
    std::size_t frameLines = 0;
    std::size_t overLines = 0;
    for (const DecodedLine &line : lines) {
        SCOPED_TRACE(line.text);
        frameLines += holds(line.text, frame, 50) ? 1 : 0;
        overLines += holds(line.text, over, 25) ? 1 : 0;
        EXPECT_FALSE(line.text.starts_with("BJ1S") && line.text.find("NAME") != std::string::npos);
    }
    EXPECT_EQ(frameLines, 1U);
    EXPECT_EQ(overLines, 1U);
}

// A receiver's AGC pumps the steady carrier in time with the beacon's keying
// (gain down at every mark, up again in the gaps); the carrier canceller takes
// the carrier's mean out and leaves the pumping, which looks keyed. The
// beacon's frame must come out alone, not beside lines of that pumping.
TEST(MorseDecoder, AnAgcPumpingACarrierGivesOnlyTheBeaconsLines)
{
    constexpr std::array<double, 2> AgcDecaySeconds{0.3, 2.0};
    const std::vector<std::string> frames = sim::MakeBeaconFrames(1, 41);
    for (const double decaySeconds : AgcDecaySeconds) {
        SCOPED_TRACE(decaySeconds);
        sim::ChannelSettings channel;
        channel.snrDb = 6.0;
        channel.toneHz = 1200.0;
        channel.carrierHz = channel.toneHz + channel.dopplerHz + 300.0;
        channel.carrierDb = 6.0;
        channel.receiver = {300.0, 2700.0, decaySeconds};
        channel.seed = 17;
        EXPECT_EQ(DecodeInChunks(sim::MakePass(frames, channel), channel.sampleRateHz, 4096),
                  frames);
    }
}

// Very strong: frames 55 and 65 dB over the noise, the carrier 6 dB over
// them just outside the Doppler path. The carrier's sidelobes must not be
// cancelled as lines of their own: drawn onto the carrier, they left it
// beating with the frames' keying, and junk lines followed the frames. Nor
// may the carrier's residue at the start of the stream, where the canceller
// begins, key a junk line before the first frame.
TEST(MorseDecoder, AVeryStrongFrameBesideAStrongCarrierGivesOnlyTheFrames)
{
    struct Case
    {
        unsigned seed;
        double snrDb;
    };
    for (const Case c : {Case{7, 55.0}, Case{19, 55.0}, Case{4, 65.0}, Case{14, 65.0}}) {
        SCOPED_TRACE(c.seed);
        const std::vector<std::string> frames = sim::MakeBeaconFrames(2, 43 + c.seed);
        sim::ChannelSettings channel;
        channel.snrDb = c.snrDb;
        channel.seed = c.seed;
        EXPECT_EQ(DecodeInChunks(sim::MakePass(frames, channel), channel.sampleRateHz, 4096),
                  frames);
    }
}

// Very strong signals (+65 dB) key splatter far from their tones. A track
// left on it (one acquired on a carrier's residue before the carrier was
// taken out, or on a station's splatter) must let go, not walk down the
// skirt onto the beacon: there, the elder, it took the beacon's signal and
// the beacon's own track let go, breaking its frame in two.
TEST(MorseDecoder, VeryStrongStationsBesideTheBeaconLeaveItsFramesWhole)
{
    for (const unsigned seed : {2U, 10U}) {
        SCOPED_TRACE(seed);
        const std::vector<std::string> frames = sim::MakeBeaconFrames(2, 43 + seed);
        sim::ChannelSettings channel;
        channel.snrDb = 65.0;
        channel.seed = seed;
        const double stationHz = channel.toneHz - 600.0;
        channel.others = {{"CQ CQ DE JA7ZLO JA7ZLO K", 30.0, stationHz, -4.0, {}},
                          {"BG4SPP DE JA7ZLO UR RST 579 NAME PAUL K", 120.0, stationHz, -4.0, {}}};
        const std::vector<std::string> texts =
            DecodeInChunks(sim::MakePass(frames, channel), channel.sampleRateHz, 4096);
        for (const std::string &frame : frames) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), frame), texts.end()) << frame;
        }
    }
}

} // namespace

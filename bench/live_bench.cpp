// Live listening measured through a real PulseAudio server of its own: a
// seeded pass written into a pipe source at the pace of real time (or
// faster), captured by the sound input, decoded live. Prints for each frame
// the time from its transmission's end (where the front end lets the tone go,
// found by running the same front end over the pass beforehand) and from its
// last mark being written to its line reaching the GUI thread, and the
// samples captured against those written (any difference is audio dropped
// while reading).
//
//   live_bench [PACE]   PACE: times real time, 1 by default

#include "audio/sound_input.h"
#include "cli/beacon_format.h"
#include "cw/front/carrier_canceller.h"
#include "cw/morse_decoder.h"
#include "sim/beacon_text.h"
#include "sim/channel.h"
#include "tests/support/pulse_server.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
namespace audio = orvanta::audio;
namespace sim = orvanta::sim;

constexpr int RateHz = 8000;
constexpr double BlockSeconds = 0.05;
// Of silence: the tracker lets the last tone go, and the carrier canceller
// hands over the audio it holds back.
const double TailSeconds = 5.0 + orvanta::cw::CarrierSettings{}.historySeconds;
constexpr std::size_t FrameCount = 3;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const double pace = argc > 1 ? std::atof(argv[1]) : 1.0;
    orvanta::test::PulseServer server;
    if (!server.error().empty()) {
        std::fprintf(stderr, "live_bench: %s\n", server.error().c_str());
        return 1;
    }
    const std::string fifo = server.addPipeSource("live_bench", RateHz);
    const auto device = audio::FindSoundInput(QStringLiteral("live_bench"));
    if (fifo.empty() || !device) {
        std::fprintf(stderr, "live_bench: the pipe source did not load\n");
        return 1;
    }

    const std::vector<std::string> frames = sim::MakeBeaconFrames(FrameCount, 17);
    sim::ChannelSettings channel;
    channel.sampleRateHz = RateHz;
    channel.snrDb = 10.0;
    sim::PassTruth truth;
    std::vector<float> pass = sim::MakePass(frames, channel, &truth);
    pass.resize(pass.size() + static_cast<std::size_t>(TailSeconds * RateHz), 0.0F);

    const auto block = static_cast<std::size_t>(BlockSeconds * RateHz);
    // Where each transmission ends: the stream's second at which the front
    // end hands it over, by its start.
    std::vector<std::pair<double, double>> transmissionEnds; // start, end [s]
    {
        orvanta::cw::MorseDecoder decoder(RateHz, orvanta::cli::BeaconDecoderOptions());
        for (std::size_t at = 0; at < pass.size(); at += block) {
            const std::size_t count = std::min(block, pass.size() - at);
            decoder.push(std::span(pass).subspan(at, count));
            for (const orvanta::cw::Transmission &t : decoder.takeTransmissions()) {
                transmissionEnds.emplace_back(t.startSeconds,
                                              static_cast<double>(at + count) / RateHz);
            }
        }
    }

    audio::SoundInput input;
    std::mutex mutex;
    std::vector<Clock::time_point> blockWritten; // when each block was in the FIFO
    std::thread writer;
    QObject::connect(&input, &audio::SoundInput::started, &app, [&] {
        writer = std::thread([&] {
            const Clock::time_point begin = Clock::now();
            for (std::size_t at = 0, n = 0; at < pass.size(); at += block, ++n) {
                std::this_thread::sleep_until(
                    begin + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(n * BlockSeconds / pace)));
                orvanta::test::WriteToFifo(
                    fifo, std::span(pass).subspan(at, std::min(block, pass.size() - at)));
                const std::scoped_lock lock(mutex);
                blockWritten.push_back(Clock::now());
            }
        });
    });
    QObject::connect(
        &input, &audio::SoundInput::updated, &app, [&](const audio::LiveUpdate &update) {
            const Clock::time_point now = Clock::now();
            for (const orvanta::cw::DecodedLine &line : update.lines) {
                const auto written = [&](double seconds) {
                    const auto index = std::min(static_cast<std::size_t>(seconds / BlockSeconds),
                                                blockWritten.size() - 1);
                    return std::chrono::duration<double>(now - blockWritten.at(index)).count();
                };
                const std::scoped_lock lock(mutex);
                double transmissionEnd = -1.0; // of the latest transmission begun by the line
                for (const auto &[start, end] : transmissionEnds) {
                    if (start <= line.startSeconds + 0.01) {
                        transmissionEnd = end;
                    }
                }
                for (const sim::PassTruth::Span &text : truth.texts) {
                    if (std::abs(text.start - line.startSeconds) < 0.5 && transmissionEnd >= 0.0) {
                        std::printf("frame at %7.2f s: its line on the GUI thread %.3f s after its "
                                    "transmission ended, %.3f s after its last mark\n",
                                    line.startSeconds, written(transmissionEnd), written(text.end));
                    }
                }
            }
        });
    QObject::connect(&input, &audio::SoundInput::failed, &app, [](const QString &message) {
        std::fprintf(stderr, "live_bench: %s\n", qPrintable(message));
    });
    QObject::connect(&input, &audio::SoundInput::stopped, &app, [&](qint64 samples) {
        std::printf("samples written %zu, captured %lld, dropped %lld\n", pass.size(),
                    static_cast<long long>(samples),
                    static_cast<long long>(pass.size()) - static_cast<long long>(samples));
        QCoreApplication::quit();
    });
    QTimer finished;
    QObject::connect(&finished, &QTimer::timeout, &app, [&] {
        const std::scoped_lock lock(mutex);
        if (blockWritten.size() * block >= pass.size()) {
            finished.stop();
            QTimer::singleShot(2000, &app, [&input] { input.stop(); });
        }
    });
    finished.start(100);
    input.start(*device, orvanta::cli::BeaconDecoderOptions());
    const int status = QCoreApplication::exec();
    writer.join();
    return status;
}

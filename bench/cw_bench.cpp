// Morse decoding quality on a matrix of channel conditions (bench/
// cw_conditions.h), each row at several SNRs, ours beside multimon-ng's on the
// same audio: frames read exactly, character error rate, wrong lines that
// still read as valid frames, and beacon lines that took in another station's
// text. Then the speed, and minutes of audio holding no frame (noise, clicks,
// hum, a carrier, a contact) that must give no line that reads as a frame.
//
//   cw_bench [--rows today,contact,...] [--snr 6,3,0,-3,-6,-9] [--frames 6] [--seed 1]
//            [--work DIR] [--multimon PATH|none] [--noise SECONDS] [--checks 0] [--show 1]
//   cw_bench --list 1                      the rows and what they hold
//   cw_bench --write-pass SNR > pass.s16   one pass of today's channel, 8 kHz signed 16-bit
//   cw_bench --stream RATE < samples.s16   decode standard input (peak memory)
#include "audio/audio_decoder.h"
#include "audio/resampler.h"
#include "bench/cw_conditions.h"
#include "bench/cw_score.h"
#include "cli/beacon_format.h"
#include "cw/morse_decoder.h"
#include "sim/beacon_text.h"
#include "sim/channel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

namespace audio = orvanta::audio;
namespace bench = orvanta::bench;
namespace cli = orvanta::cli;
namespace cw = orvanta::cw;
namespace sim = orvanta::sim;

constexpr double MultimonRate = 22050.0;
// MeasureRow splits a row's frames into passes of at most this many: 6 frames make a pass of 5 and
// a pass of 1.
constexpr std::size_t FramesPerPass = 5;
// [samples] The step in which Decode feeds a signal and Stream reads its input; at 8 kHz about
// half a second.
constexpr std::size_t Chunk = 4096;
// Stands for a channel without noise; SnrText tells it by its being infinite.
constexpr double Clean = std::numeric_limits<double>::infinity();

struct Options
{
    std::vector<std::string> rows; // empty: all
    // Taken by rows whose set is Given or CleanAndGiven; Strong and Clean rows have SNRs of their
    // own.
    std::vector<double> snrs{6.0, 3.0, 0.0, -3.0, -6.0, -9.0};
    std::size_t frames = 6; // per row and SNR
    std::uint64_t seed = 1;
    // Directory for the raw file RunMultimon writes and removes again; also handed to each
    // condition's make.
    std::string work = "/tmp";
    // A command for the shell, so a bare name is looked up in PATH; "none" leaves multimon-ng's
    // columns as dashes.
    std::string multimon = "multimon-ng";
    double noiseSeconds = 300.0;
    bool checks = true; // speed and the audio without frames
    bool show = false;  // print the frames sent and the lines decoded
};

// Decodes a whole signal in one call, though fed in chunks as a live source would. Audio already
// at the channel's rate goes straight to the Morse decoder; audio at another rate goes through
// AudioDecoder, which resamples it first.
std::vector<cw::DecodedLine> Decode(const std::vector<float> &samples, double rate)
{
    // Generic, since the two decoders are different types that take the same three calls.
    const auto feed = [&](auto &decoder) {
        for (std::size_t at = 0; at < samples.size(); at += Chunk) {
            // The last chunk is cut to what remains: 10000 samples go in as 4096, 4096 and 1808.
            decoder.push(std::span(samples).subspan(at, std::min(Chunk, samples.size() - at)));
        }
        // Before the lines are taken, so that text still open at the end of the signal is among
        // them.
        decoder.finish();
        return decoder.takeLines();
    };
    cw::DecoderOptions beacon = cli::BeaconDecoderOptions();
    if (rate == bench::ChannelRateHz) {
        cw::MorseDecoder decoder(rate, std::move(beacon));
        return feed(decoder);
    }
    audio::AudioDecoder decoder(rate, std::move(beacon));
    return feed(decoder);
}

// Drops the confidences: the score compares plain text.
std::vector<std::string> Texts(const std::vector<cw::DecodedLine> &lines)
{
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const cw::DecodedLine &line : lines) {
        texts.push_back(line.text);
    }
    return texts;
}

// multimon-ng on the pass: 22050 Hz signed 16-bit raw, as it wants.
std::string RunMultimon(const std::vector<float> &samples, double rate, const Options &options)
{
    // finish() must follow push(), or the samples the filter holds back, the end of the last
    // frame, would be missing from the file.
    audio::Resampler resampler(rate, MultimonRate);
    std::vector<float> out;
    resampler.push(samples, out);
    resampler.finish(out);
    // The floor keeps the division below defined when the pass is empty or silent.
    float peak = 1e-9F;
    for (const float x : out) {
        peak = std::max(peak, std::abs(x));
    }
    std::vector<std::int16_t> pcm(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Scaled by the pass's own peak, so the loudest sample lands at 30000, within 16 bits
        // whatever the channel's level; half the peak becomes 15000.
        pcm[i] = static_cast<std::int16_t>(std::lround(out[i] / peak * 30000.0F));
    }
    // One name for every pass, so benchmarks running side by side need different --work
    // directories.
    const std::string path = options.work + "/cw-bench-pass.raw";
    {
        // The block closes the file, which writes out what is buffered, before the command below
        // reads it.
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char *>(pcm.data()),
                   static_cast<std::streamsize>(pcm.size() * 2));
    }
    const std::string command =
        options.multimon + " -q -a MORSE_CW -t raw " + path + " 2>/dev/null";
    std::string text;
    // A command that gives no output leaves text empty, and the pass is then scored as one in
    // which nothing was read.
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            text.append(buffer, n);
        }
        pclose(pipe);
    }
    std::remove(path.c_str());
    // Its lines start with the decoder's name.
    std::string cleaned;
    std::istringstream lines(text);
    // getline drops the line ends and nothing is put in their place, so the output becomes one
    // string: "MORSE_CW: AB" followed by "CD" gives "ABCD".
    for (std::string line; std::getline(lines, line);) {
        const std::string prefix = "MORSE_CW: ";
        cleaned += line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line;
    }
    return cleaned;
}

// CPU time of this process [s]: steadier than wall time on a shared machine.
double CpuSeconds()
{
    // User and system time are added, each as seconds plus microseconds: 2 s and 500000 us count
    // as 2.5. Child processes are not included.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// The condition decides whether --snr has a say in its row: only Given and CleanAndGiven use the
// list from the options.
std::vector<double> RowSnrs(const bench::Condition &condition, const Options &options)
{
    switch (condition.snrs) {
    case bench::SnrSet::Strong:
        return {bench::StrongSnrs.begin(), bench::StrongSnrs.end()};
    case bench::SnrSet::Clean:
        return {Clean};
    case bench::SnrSet::CleanAndGiven: {
        // The clean pass comes first, as the reference above the noisy ones.
        std::vector<double> snrs{Clean};
        snrs.insert(snrs.end(), options.snrs.begin(), options.snrs.end());
        return snrs;
    }
    case bench::SnrSet::Given:
        break;
    }
    return options.snrs;
}

std::string SnrText(double snr)
{
    char text[16];
    // For a clean pass the format holds no conversion and the number is ignored. Otherwise the
    // sign is always printed: 6 gives "+6 dB", -3 gives "-3 dB".
    std::snprintf(text, sizeof text, std::isinf(snr) ? "clean" : "%+.0f dB", snr);
    return text;
}

// One block of the table: a row's condition at each of its SNRs.
void MeasureRow(const bench::Condition &condition, const Options &options)
{
    const bool multimon = options.multimon != "none";
    std::printf("\n== %s: %s\n", std::string(condition.name).c_str(),
                std::string(condition.description).c_str());
    std::printf("%7s  %12s  %8s  %6s  %6s  %6s  %14s  %8s  %6s\n", "SNR", "frames exact", "CER",
                "false", "doubt", "merged", "multimon exact", "CER", "audio");
    // Kept over the whole row: once a pass has held another station's text, the merged column
    // shows a count instead of a dash, for the SNRs that follow too.
    bool others = false;
    for (const double snr : RowSnrs(condition, options)) {
        bench::Score ours;
        bench::Score theirs;
        double audioSeconds = 0.0;
        std::string error;
        // Each turn is one pass of audio, made, decoded and scored; the scores add up over the
        // passes of one SNR. A failed pass ends the loop.
        for (std::size_t pass = 0, sent = 0; sent < options.frames && error.empty(); ++pass) {
            const std::size_t frames = std::min(FramesPerPass, options.frames - sent);
            sent += frames;
            // The seed comes from the run's seed, the row, the SNR and the pass number, not from a
            // generator shared by the rows, so choosing other rows with --rows does not shift it.
            const bench::Pass made = condition.make(
                {frames, snr, bench::PassSeed(options.seed, condition.name, snr, pass),
                 options.work});
            if (!made.error.empty()) {
                error = made.error;
                break;
            }
            others = others || !made.otherTexts.empty();
            audioSeconds += static_cast<double>(made.samples.size()) / made.sampleRateHz;
            const std::vector<cw::DecodedLine> decoded = Decode(made.samples, made.sampleRateHz);
            const std::vector<std::string> lines = Texts(decoded);
            // Ours is scored line by line, which the false, doubt and merged counts need;
            // multimon-ng's joined output goes in as a single text below and gets only exact
            // frames and CER.
            ours.addLines(made.frames, lines, made.otherTexts);
            if (options.show) {
                std::printf("pass %zu at %s\n", pass, SnrText(snr).c_str());
                for (const std::string &frame : made.frames) {
                    std::printf("  sent    %s\n", frame.c_str());
                }
                // With each line its confidence [nats], to weigh the doubt rule.
                for (const cw::DecodedLine &line : decoded) {
                    std::printf("  decoded %5.1f %s\n", static_cast<double>(line.confidence),
                                line.text.c_str());
                }
            }
            if (multimon) {
                theirs.addText(made.frames, RunMultimon(made.samples, made.sampleRateHz, options));
            }
        }
        // The message takes the place of the figures, which would cover only some of the frames;
        // the row goes on with its next SNR.
        if (!error.empty()) {
            std::printf("%7s  %s\n", SnrText(snr).c_str(), error.c_str());
            continue;
        }
        std::printf("%7s  %4zu/%-3zu %3.0f %%  %6.2f %%  %6zu  %6zu  %6s  ", SnrText(snr).c_str(),
                    ours.exact, ours.frames, ours.exactShare(), ours.errorRate(), ours.falseFrames,
                    ours.doubtful, others ? std::to_string(ours.merged).c_str() : "-");
        if (multimon) {
            std::printf("%6zu/%-3zu %3.0f %%  %6.1f %%  ", theirs.exact, theirs.frames,
                        theirs.exactShare(), theirs.errorRate());
        } else {
            std::printf("%14s  %8s  ", "-", "-");
        }
        std::printf("%4.0f s\n", audioSeconds);
        // Shows each SNR as soon as it is measured, even when the output goes to a file or a pipe.
        std::fflush(stdout);
    }
}

// Decodes one pass at two rates and sets its length against the CPU time used. Only the Decode
// calls are timed, not the making of the audio.
void Speed()
{
    // Fixed seeds, whatever --seed says, so that speeds from different runs are for the same
    // audio.
    std::mt19937_64 random(99);
    const std::vector<std::string> frames = sim::MakeBeaconFrames(2, 99);
    const std::vector<float> samples = sim::MakePass(frames, bench::TodayChannel(random, 0.0));
    const double rate = bench::ChannelRateHz;
    const double seconds = static_cast<double>(samples.size()) / rate;

    double start = CpuSeconds();
    const std::size_t lines8 = Decode(samples, rate).size();
    const double at8 = CpuSeconds() - start;

    // The same pass at 48 kHz, as recordings come: resampled to 8 kHz, then decoded.
    audio::Resampler up(rate, 48000.0);
    std::vector<float> high;
    up.push(samples, high);
    up.finish(high);
    // Restarted here so that making the 48 kHz signal is not counted; bringing it down again
    // happens inside Decode and is.
    start = CpuSeconds();
    const std::size_t lines48 = Decode(high, 48000.0).size();
    const double at48 = CpuSeconds() - start;
    // The factor is seconds of audio per second of CPU time: 60 s decoded in 0.5 s is 120x.
    std::printf("\nspeed (CPU time): %.0f s of audio; 8 kHz: %.3f s = %.0fx real time (%zu "
                "lines); 48 kHz with resampling: %.3f s = %.0fx real time (%zu lines)\n",
                seconds, at8, seconds / at8, lines8, at48, seconds / at48, lines48);
}

// Audio that holds no frame, each kind at the noise level of a 0 dB pass.
struct Quiet
{
    // Also part of the seed in NoFrames, so renaming a kind changes its audio.
    const char *name;
    const char *description;
    // A plain function pointer: the lambdas in the table convert to it only as long as they
    // capture nothing.
    std::vector<float> (*make)(double seconds, std::mt19937_64 &random);
};

// Today's channel at 0 dB without its clicks and carrier, so that each kind below adds just the
// disturbance it is named for.
sim::ChannelSettings QuietChannel(std::mt19937_64 &random)
{
    sim::ChannelSettings channel = bench::TodayChannel(random, 0.0);
    channel.clicksPerSecond = 0.0;
    channel.carrierHz = 0.0;
    return channel;
}

constexpr std::array QuietKinds{
    Quiet{"noise", "white noise",
          [](double seconds, std::mt19937_64 &random) {
              return sim::MakeBackground(seconds, QuietChannel(random));
          }},
    // The check this benchmark always had, with its seed.
    Quiet{"clicks", "noise with clicks",
          [](double seconds, std::mt19937_64 &) {
              // Built from the default settings and leaving the generator unused, so --seed does
              // not change this kind.
              sim::ChannelSettings channel;
              channel.snrDb = 0.0;
              channel.clicksPerSecond = 0.5;
              channel.seed = 4242;
              return sim::MakeNoise(seconds, channel);
          }},
    Quiet{"hum", "noise with 50 Hz mains hum 10 dB over a tone's level",
          [](double seconds, std::mt19937_64 &random) {
              sim::ChannelSettings channel = QuietChannel(random);
              channel.humHz = 50.0;
              channel.humDb = 10.0;
              return sim::MakeBackground(seconds, channel);
          }},
    Quiet{"carrier", "noise with a steady carrier 6 dB over a tone's level",
          [](double seconds, std::mt19937_64 &random) {
              sim::ChannelSettings channel = QuietChannel(random);
              // Put on the channel's own tone frequency, where a beacon's signal would be.
              channel.carrierHz = channel.toneHz;
              channel.carrierDb = 6.0;
              return sim::MakeBackground(seconds, channel);
          }},
    Quiet{"contact", "noise with two hand-keyed stations in a contact",
          [](double seconds, std::mt19937_64 &random) {
              sim::ChannelSettings channel = QuietChannel(random);
              channel.others = bench::MakeContact(channel.toneHz, seconds, random);
              return sim::MakeBackground(seconds, channel);
          }},
};

// Decodes each kind of audio and counts the lines that pass for a frame. The counts are only
// printed; they do not change the exit status.
void NoFrames(const Options &options)
{
    std::printf("\n== audio without frames: %.0f s of each; no line may read as a frame\n",
                options.noiseSeconds);
    std::printf("%-8s  %6s  %6s  %s\n", "kind", "lines", "frames", "");
    for (const Quiet &kind : QuietKinds) {
        // A fresh generator for each kind, seeded by its name: adding or reordering kinds leaves
        // the audio of the others as it was. Clean and 0 just fill the places of SNR and pass.
        std::mt19937_64 random(bench::PassSeed(options.seed, kind.name, Clean, 0));
        const std::vector<std::string> lines =
            Texts(Decode(kind.make(options.noiseSeconds, random), bench::ChannelRateHz));
        const auto frames = std::count_if(lines.begin(), lines.end(), bench::ReadsAsFrame);
        std::printf("%-8s  %6zu  %6td  %s\n", kind.name, lines.size(), frames, kind.description);
        if (options.show) {
            for (const std::string &line : lines) {
                std::printf("  decoded %s\n", line.c_str());
            }
        }
        std::fflush(stdout);
    }
}

// One pass of five frames of today's channel at snrDb as signed 16-bit
// samples at 8 kHz on standard output.
int WritePass(double snrDb)
{
    // Both seeds are fixed, so the same SNR gives the same pass each time.
    std::mt19937_64 random(1000);
    const std::vector<float> samples = sim::MakePass(sim::MakeBeaconFrames(FramesPerPass, 500),
                                                     bench::TodayChannel(random, snrDb));
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float x) {
        // Clamped first, as a peak beyond full scale would not fit 16 bits: 1.2 becomes 32767.
        // Unlike the file for multimon-ng, the pass keeps its level.
        return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0F, 1.0F) * 32767.0F));
    });
    // A short write, as on a full disk, gives exit status 1.
    return std::fwrite(pcm.data(), 2, pcm.size(), stdout) == pcm.size() ? 0 : 1;
}

// Decodes standard input chunk by chunk without ever holding the whole signal, so the peak memory
// printed does not include a copy of it. The rate goes to the Morse decoder as given; nothing is
// resampled here.
int Stream(double rate)
{
    cw::MorseDecoder decoder(rate, cli::BeaconDecoderOptions());
    std::vector<std::int16_t> pcm(Chunk);
    std::vector<float> samples;
    std::size_t lines = 0;
    std::size_t n = 0;
    // Counts whole samples; the last read may bring fewer than a chunk.
    while ((n = std::fread(pcm.data(), 2, pcm.size(), stdin)) > 0) {
        // Cut to what was read, or a short last read would push leftovers of the chunk before.
        samples.resize(n);
        // Dividing by 32768 maps the lowest value, -32768, to exactly -1; the highest, 32767,
        // stays just below 1.
        std::transform(pcm.begin(), pcm.begin() + static_cast<std::ptrdiff_t>(n), samples.begin(),
                       [](std::int16_t v) { return static_cast<float>(v) / 32768.0F; });
        decoder.push(samples);
        // Taken after every chunk, so finished lines need not pile up in the decoder over a long
        // stream.
        lines += decoder.takeLines().size();
    }
    decoder.finish();
    lines += decoder.takeLines().size();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("stream: %zu lines, peak memory %ld KB\n", lines, usage.ru_maxrss);
    return 0;
}

// Splits at commas without trimming blanks. An empty text gives no items, and a comma at the end
// adds none: "6,3," gives "6" and "3". An empty item between two commas is kept.
std::vector<std::string> SplitList(const std::string &text)
{
    std::vector<std::string> items;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        items.push_back(item);
    }
    return items;
}

void List()
{
    for (const bench::Condition &condition : bench::Conditions()) {
        std::printf("%-17s %s\n", std::string(condition.name).c_str(),
                    std::string(condition.description).c_str());
    }
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    // Options come strictly in pairs of key and value, which is why even --list takes a value,
    // though it is not looked at.
    for (int i = 1; i < argc; i += 2) {
        const std::string key = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "cw_bench: %s needs a value\n", key.c_str());
            return 2;
        }
        const std::string value = argv[i + 1];
        if (key == "--rows") {
            options.rows = SplitList(value);
        } else if (key == "--snr") {
            // The list given replaces the default SNRs instead of adding to them.
            options.snrs.clear();
            for (const std::string &item : SplitList(value)) {
                options.snrs.push_back(std::atof(item.c_str()));
            }
        } else if (key == "--frames") {
            options.frames = static_cast<std::size_t>(std::atol(value.c_str()));
        } else if (key == "--seed") {
            options.seed = std::strtoull(value.c_str(), nullptr, 10);
        } else if (key == "--work") {
            options.work = value;
        } else if (key == "--multimon") {
            options.multimon = value;
        } else if (key == "--noise") {
            options.noiseSeconds = std::atof(value.c_str());
        } else if (key == "--checks") {
            // Only "1" means yes; any other value turns the checks off.
            options.checks = value == "1";
        } else if (key == "--show") {
            options.show = value == "1";
        } else if (key == "--list") {
            // This and the next two modes run at once and end the program: options after them are
            // not read, and those before them have no effect.
            List();
            return 0;
        } else if (key == "--write-pass") {
            return WritePass(std::atof(value.c_str()));
        } else if (key == "--stream") {
            return Stream(std::atof(value.c_str()));
        } else {
            std::fprintf(stderr, "cw_bench: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    // Checked before anything is measured, so a mistyped row stops the run at once and not after
    // minutes of decoding.
    for (const std::string &row : options.rows) {
        const auto conditions = bench::Conditions();
        if (std::none_of(conditions.begin(), conditions.end(),
                         [&](const bench::Condition &c) { return c.name == row; })) {
            std::fprintf(stderr, "cw_bench: no row named %s (--list 1 shows them)\n", row.c_str());
            return 2;
        }
    }
    std::printf("rows at %zu frames per SNR, seed %llu; CER over all lines joined; \"false\": "
                "wrong lines that read as a frame; \"merged\": beacon lines holding another "
                "station's text\n",
                options.frames, static_cast<unsigned long long>(options.seed));
    // The rows keep the order of Conditions(), whatever the order in --rows, and a row named twice
    // is measured once.
    for (const bench::Condition &condition : bench::Conditions()) {
        if (options.rows.empty() || std::find(options.rows.begin(), options.rows.end(),
                                              condition.name) != options.rows.end()) {
            MeasureRow(condition, options);
        }
    }
    if (options.checks) {
        Speed();
        NoFrames(options);
    }
    return 0;
}

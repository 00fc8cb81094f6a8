// Writes a deterministic beacon log to standard output: FRAMES frame lines,
// with a line of chatter after every fourth frame.
#include "bench/bench_frames.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: make_log FRAMES\n", stderr);
        return 2;
    }
    const long long frames = std::atoll(argv[1]);
    orvanta::bench::BeaconGenerator generator;
    std::string out;
    for (long long i = 1; i <= frames; ++i) {
        out += generator.frame();
        out += '\n';
        if (i % 4 == 0) {
            out += generator.chatter();
            out += '\n';
        }
        if (out.size() > (1U << 20U) || i == frames) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    return 0;
}

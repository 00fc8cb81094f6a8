#include "bench/bench_frames.h"
#include "decoder/telemetry_store.h"

#include <benchmark/benchmark.h>

namespace {

// Parses text again and again; every paste here holds 100 frames.
void ParseRepeatedly(benchmark::State &state, const std::string &text)
{
    orvanta::TelemetryStore store;
    for (auto _ : state) {
        store.ParseTelemetryText(text);
        benchmark::DoNotOptimize(store.RecordCount());
    }
    if (store.RecordCount() != 100) {
        state.SkipWithError("the paste did not give 100 frames");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["paste_bytes"] = static_cast<double>(text.size());
}

void BM_ParseTelemetryText_100Frames(benchmark::State &state)
{
    ParseRepeatedly(state, orvanta::bench::HundredFramePaste());
}
BENCHMARK(BM_ParseTelemetryText_100Frames)->Repetitions(10)->ReportAggregatesOnly(true);

// The paste box's share of a keystroke with 5 MB of chatter after the frames:
// the text as the box hands it back, LF separated.
void BM_ParseTelemetryText_100FramesAnd5MB(benchmark::State &state)
{
    std::string text = orvanta::bench::HundredFramePaste();
    orvanta::bench::BeaconGenerator generator(7);
    while (text.size() < std::size_t{5} * 1000 * 1000) {
        text += generator.chatter();
        text += "\r\n";
    }
    std::erase(text, '\r');
    ParseRepeatedly(state, text);
}
BENCHMARK(BM_ParseTelemetryText_100FramesAnd5MB)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();

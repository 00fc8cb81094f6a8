// Any text through the paste parser: the store never holds more than its
// capacity, every value is finite, and a frame decodes like its copy with the
// blanks removed.
#include "decoder/telemetry_store.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    orvanta::TelemetryStore store;
    store.ParseTelemetryText(text);
    const int count = store.RecordCount();
    if (count < 0 || count > orvanta::TelemetryStore::Capacity) {
        std::abort();
    }
    for (int n = 1; n <= count; ++n) {
        const orvanta::TelemetryRecord &record = store.Records(n);
        for (const double v : record.Values) {
            if (!std::isfinite(v)) {
                std::abort();
            }
        }
        std::string compact;
        for (const char c : record.LineText) {
            if (c != ' ') {
                compact.push_back(c);
            }
        }
        orvanta::TelemetryStore single;
        single.ParseTelemetryText(compact);
        if (single.RecordCount() != 1 || single.Records(1).Values != record.Values) {
            std::abort();
        }
    }
    return 0;
}

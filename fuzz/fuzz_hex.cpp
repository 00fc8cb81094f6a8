// Any bytes through the field readers: never crash, and the byte and
// character forms agree on ASCII text.
#include "decoder/value_conversion.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::int32_t hex = orvanta::HexToLong(text);
    const std::int32_t cut = orvanta::CutDigitsToValue(text);

    bool ascii = true;
    std::u32string wide;
    for (const char c : text) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        wide.push_back(static_cast<unsigned char>(c));
    }
    if (ascii && (orvanta::HexToLong(wide) != hex || orvanta::CutDigitsToValue(wide) != cut)) {
        std::abort();
    }
    // Up to four characters can hold at most four digits: a 16-bit number.
    if (size <= 4 && (cut < -32768 || cut > 32767)) {
        std::abort();
    }
    return 0;
}

#pragma once

// What the batch decoder's output must always be, as its fuzz target checks
// it. Built without coverage instrumentation: these judge the output, and
// their branches would only lead the fuzzer astray (and slow it down).

#include <cstddef>
#include <string_view>

namespace orvanta::fuzz {

// Valid UTF-8: every byte read as part of a character.
bool ValidUtf8(std::string_view text);

// RFC 4180 records ended by LF; every record must have `cells` cells.
bool WellFormedCsv(std::string_view text, std::size_t cells);

// Lines ended by LF, each one JSON object.
bool WellFormedJsonLines(std::string_view text);

// Every record's time is a line time or absent: the last cell of a CSV row
// (empty when absent), or "time" right after "record" in a JSON object.
bool TimesWellFormed(std::string_view text, bool json);

} // namespace orvanta::fuzz

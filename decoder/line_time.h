#pragma once

// The time of a decoded beacon line, written before its text as
// TIME<TAB>TEXT. TIME takes one of two forms:
//
// - UTC, ISO 8601 with tenths of a second: 2026-12-13T10:00:05.2Z, when the
//   time of day is known (live audio, or a recording whose start is known);
// - the offset from the start of the recording: +00:01:23.4, hours at least
//   two digits, more when needed.
//
// Times are cut to the tenth below, never rounded up: a line is never given
// a time before its own.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// The longest TIME that IsLineTime accepts, 2026-12-13T10:00:05.123Z, so that
// a reader need hold no more of a line to know whether it begins with one.
constexpr std::size_t LongestLineTime = 24;

// unixSeconds (since 1970-01-01T00:00:00Z) as "2026-12-13T10:00:05.2Z".
// Clamped to the years 0000 to 9999 that the form can write.
std::string UtcTimeText(double unixSeconds);

// seconds as "+00:01:23.4". Negative clamps to 0, and the hours to nine
// digits (over 100,000 years).
std::string OffsetTimeText(double seconds);

// The UTC start (unix seconds) of a recording named as the SatNOGS network
// names them, satnogs_<observation>_<YYYY-MM-DDTHH-MM-SS>.<ext>, after any
// folder part ('/' or '\\'); nothing for any other name or an invalid date or
// time.
std::optional<double> RecordingStartFromName(std::string_view path);

// Whether text is exactly a TIME: the offset form as OffsetTimeText writes
// it, or the UTC form with whole seconds or one to three decimals (as other
// loggers write it), a valid date and a time of day from 00:00:00 to
// 23:59:59.
bool IsLineTime(std::string_view text);

} // namespace orvanta

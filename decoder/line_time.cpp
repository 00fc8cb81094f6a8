/*
 * Writes and recognises line times in the UTC and offset forms, and reads a start time from a
 * recording's name. The writers clamp their input, cut it to whole tenths and do the rest in
 * integers, so no field can round up to 60. The readers step a Reader through the text piece by
 * piece and accept it only when nothing is left over. ReadDateTime serves both the UTC form and
 * file names, which differ in the time separator.
 */
#include "line_time.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>

namespace orvanta {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr std::int64_t SecondsPerMinute = 60;
constexpr std::int64_t SecondsPerHour = 3600;
constexpr std::int64_t SecondsPerDay = 86400;
constexpr std::int64_t TenthsPerSecond = 10;

// A time a hair below a whole tenth, left by arithmetic on seconds, is still
// that tenth: 0.1 microsecond.
constexpr double TenthTolerance = 1e-6;

// The years a four-digit year can write.
constexpr std::int64_t FirstUtcSecond =
    std::int64_t{sys_days{std::chrono::year{0} / 1 / 1}.time_since_epoch().count()} * SecondsPerDay;
constexpr std::int64_t LastUtcSecond =
    std::int64_t{sys_days{std::chrono::year{9999} / 12 / 31}.time_since_epoch().count()} *
        SecondsPerDay +
    SecondsPerDay - 1;

// Hours of an offset: at least two digits, at most nine.
constexpr std::size_t FewestHourDigits = 2;
// This bound keeps the writer and the recogniser in step: OffsetTimeText clamps to nine hour
// digits and IsOffsetTime refuses more.
constexpr std::size_t MostHourDigits = 9;
constexpr std::int64_t LastOffsetHour = 999'999'999;

// UTC decimals that other loggers write: up to milliseconds.
constexpr std::size_t MostUtcDecimals = 3;

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool IsAlphanumeric(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whole tenths in seconds, cut down.
std::int64_t TenthsOf(double seconds)
{
    // floor, unlike a plain cast, also cuts negative times downwards. With the tolerance
    // 5.1999999999 s gives 52 tenths, while 5.199 s still gives 51.
    return static_cast<std::int64_t>(
        std::floor(seconds * static_cast<double>(TenthsPerSecond) + TenthTolerance));
}

// value with at least width digits, zeros in front.
void AppendNumber(std::string &out, std::int64_t value, std::size_t width)
{
    // The buffer holds any 64-bit number with its sign, so to_chars cannot run out of room. value
    // must not be negative, or the padding zeros would stand before the minus.
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    const auto size = static_cast<std::size_t>(end - digits.data());
    if (size < width) {
        out.append(width - size, '0');
    }
    out.append(digits.data(), size);
}

// Reads text from its start, one expected piece after another.
class Reader
{
  public:
    explicit Reader(std::string_view text) : m_text(text) {}

    [[nodiscard]] bool atEnd() const { return m_pos == m_text.size(); }

    // The position moves only on a match, so a caller can test for an optional piece and carry on
    // from the same place.
    bool literal(std::string_view expected)
    {
        if (m_text.substr(m_pos).starts_with(expected)) {
            m_pos += expected.size();
            return true;
        }
        return false;
    }

    // The characters satisfying accepts from here on: how many were read.
    template <typename Accepts> std::size_t run(Accepts accepts)
    {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && accepts(m_text[m_pos])) {
            ++m_pos;
        }
        return m_pos - start;
    }

    // Exactly count digits (count at most 18): their number.
    std::optional<std::int64_t> number(std::size_t count)
    {
        // substr shortens the piece near the end of the text, which the size comparison below then
        // catches.
        const std::string_view digits = m_text.substr(m_pos, count);
        std::int64_t value = 0;
        // from_chars stops at the first character that is not a digit, so it must be seen to reach
        // the end. It also accepts a leading minus, which the IsDigit test refuses; the zero count
        // is ruled out before digits[0] is read.
        if (digits.size() != count || count == 0 ||
            std::from_chars(digits.data(), digits.data() + count, value).ptr !=
                digits.data() + count ||
            !IsDigit(digits[0])) {
            return std::nullopt;
        }
        m_pos += count;
        return value;
    }

  private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// YYYY-MM-DDTHH?MM?SS with timeSeparator for ?, a valid date and time of
// day: its unix seconds.
std::optional<std::int64_t> ReadDateTime(Reader &in, std::string_view timeSeparator)
{
    // Each piece is read only if the one before it succeeded. The first failure leaves all later
    // values empty, so testing the seconds alone covers the whole chain.
    const auto y = in.number(4);
    const bool dashed = y && in.literal("-");
    const auto mo = dashed ? in.number(2) : std::nullopt;
    const auto d = mo && in.literal("-") ? in.number(2) : std::nullopt;
    const auto h = d && in.literal("T") ? in.number(2) : std::nullopt;
    const auto mi = h && in.literal(timeSeparator) ? in.number(2) : std::nullopt;
    const auto s = mi && in.literal(timeSeparator) ? in.number(2) : std::nullopt;
    // number() yields no negatives, so upper bounds are enough. A leap second written as 60 is
    // refused.
    if (!s || *h >= 24 || *mi >= SecondsPerMinute || *s >= SecondsPerMinute) {
        return std::nullopt;
    }
    const year_month_day date{std::chrono::year{static_cast<int>(*y)},
                              std::chrono::month{static_cast<unsigned>(*mo)},
                              std::chrono::day{static_cast<unsigned>(*d)}};
    // The calendar check refuses dates such as 30 February, or 29 February outside a leap year.
    if (!date.ok()) {
        return std::nullopt;
    }
    return std::int64_t{sys_days{date}.time_since_epoch().count()} * SecondsPerDay +
           *h * SecondsPerHour + *mi * SecondsPerMinute + *s;
}

bool IsUtcTime(std::string_view text)
{
    Reader in(text);
    if (!ReadDateTime(in, ":")) {
        return false;
    }
    // The fraction is optional, but once the point is there it needs one to three digits.
    if (in.literal(".")) {
        const std::size_t decimals = in.run(IsDigit);
        if (decimals == 0 || decimals > MostUtcDecimals) {
            return false;
        }
    }
    return in.literal("Z") && in.atEnd();
}

bool IsOffsetTime(std::string_view text)
{
    Reader in(text);
    if (!in.literal("+")) {
        return false;
    }
    // More than two digits only when needed: no zero in front of them.
    const std::size_t hourDigits = in.run(IsDigit);
    // text[1] is the first hour digit, after the plus. "+00" and "+100" pass, while "+012" is
    // refused because OffsetTimeText would never write it.
    if (hourDigits < FewestHourDigits || hourDigits > MostHourDigits ||
        (hourDigits > FewestHourDigits && text[1] == '0')) {
        return false;
    }
    const auto minutes = in.literal(":") ? in.number(2) : std::nullopt;
    const auto seconds = minutes && in.literal(":") ? in.number(2) : std::nullopt;
    // Exactly one decimal is accepted here, unlike in the UTC form.
    return seconds && *minutes < SecondsPerMinute && *seconds < SecondsPerMinute &&
           in.literal(".") && in.number(1) && in.atEnd();
}

} // namespace

std::string UtcTimeText(double unixSeconds)
{
    // Not a number reads as the epoch rather than as any other time.
    const double seconds = std::isnan(unixSeconds)
                               ? 0.0
                               : std::clamp(unixSeconds, static_cast<double>(FirstUtcSecond),
                                            static_cast<double>(LastUtcSecond + 1));
    // The first clamp keeps infinities and huge values within what the integer conversion can
    // hold. Its upper end is one second past the last so that fractions of the final second
    // survive; this second clamp then stops at 23:59:59.9 of year 9999.
    const std::int64_t tenths = std::clamp(TenthsOf(seconds), FirstUtcSecond * TenthsPerSecond,
                                           (LastUtcSecond + 1) * TenthsPerSecond - 1);
    constexpr std::int64_t TenthsPerDay = SecondsPerDay * TenthsPerSecond;
    // Floor division: days before 1970 are negative.
    std::int64_t day = tenths / TenthsPerDay;
    // Division truncates towards zero, so one tenth before the epoch gives day 0 and remainder -1.
    // The correction makes that day -1 and 863999 tenths, written as 1969-12-31T23:59:59.9Z.
    std::int64_t ofDay = tenths % TenthsPerDay;
    if (ofDay < 0) {
        --day;
        ofDay += TenthsPerDay;
    }
    const year_month_day date{sys_days{days{day}}};
    const std::int64_t second = ofDay / TenthsPerSecond;

    std::string text;
    AppendNumber(text, static_cast<int>(date.year()), 4);
    text += '-';
    AppendNumber(text, static_cast<unsigned>(date.month()), 2);
    text += '-';
    AppendNumber(text, static_cast<unsigned>(date.day()), 2);
    text += 'T';
    AppendNumber(text, second / SecondsPerHour, 2);
    text += ':';
    AppendNumber(text, second % SecondsPerHour / SecondsPerMinute, 2);
    text += ':';
    AppendNumber(text, second % SecondsPerMinute, 2);
    text += '.';
    AppendNumber(text, ofDay % TenthsPerSecond, 1);
    text += 'Z';
    return text;
}

std::string OffsetTimeText(double seconds)
{
    // The first second whose hours would need ten digits. Limiting seconds to it before the
    // conversion keeps infinity out of the integer arithmetic.
    constexpr std::int64_t End = (LastOffsetHour + 1) * SecondsPerHour;
    // Also not a number: the start.
    const std::int64_t tenths =
        seconds > 0.0 ? std::min(TenthsOf(std::min(seconds, static_cast<double>(End))),
                                 End * TenthsPerSecond - 1)
                      : 0;
    // For example 83.45 s is 834 tenths, so second is 83 and the text is +00:01:23.4.
    const std::int64_t second = tenths / TenthsPerSecond;

    std::string text = "+";
    AppendNumber(text, second / SecondsPerHour, FewestHourDigits);
    text += ':';
    AppendNumber(text, second % SecondsPerHour / SecondsPerMinute, 2);
    text += ':';
    AppendNumber(text, second % SecondsPerMinute, 2);
    text += '.';
    AppendNumber(text, tenths % TenthsPerSecond, 1);
    return text;
}

std::optional<double> RecordingStartFromName(std::string_view path)
{
    // Both separators count on every platform, so a path written on another system still yields
    // its file name.
    const std::size_t folderEnd = path.find_last_of("/\\");
    Reader in(folderEnd == std::string_view::npos ? path : path.substr(folderEnd + 1));
    if (!in.literal("satnogs_") || in.run(IsDigit) == 0 || !in.literal("_")) {
        return std::nullopt;
    }
    const auto start = ReadDateTime(in, "-");
    // The extension is a single run of letters and digits reaching the end, so a name ending in
    // ".tar.gz" is refused.
    if (!start || !in.literal(".") || in.run(IsAlphanumeric) == 0 || !in.atEnd()) {
        return std::nullopt;
    }
    return static_cast<double>(*start);
}

bool IsLineTime(std::string_view text)
{
    // The two forms cannot be confused: one begins with a plus, the other with a digit.
    return text.size() <= LongestLineTime && (IsOffsetTime(text) || IsUtcTime(text));
}

} // namespace orvanta

#pragma once

// The 48 telemetry parameters of a beacon frame: where each is read in the
// normalised line, how its number becomes an engineering value, its caption,
// its unit and how the window displays it. Everything that needs a caption, a
// unit or a conversion looks it up here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvanta {

inline constexpr int ParameterCount = 48;

enum class DisplayKind : std::uint8_t
{
    FrameMark,
    Mode,
    OkFail,
    OnOff,
    Satellite,
    TwoDecimals,
    Number,
};

// value = (factor * ((v AND mask) * scale + offset) + bias) / divisor
// The integer part is done on the signed 32-bit field number, the rest in
// double precision, in that order; the neutral defaults (1, 0) leave the
// result bit-identical to the shorter formula each parameter is written as.
struct Conversion
{
    std::int32_t mask = -1;
    std::int32_t scale = 1;
    std::int32_t offset = 0;
    double factor = 1.0;
    double bias = 0.0;
    double divisor = 1.0;

    [[nodiscard]] constexpr double apply(std::int32_t v) const
    {
        const std::int32_t w = (v & mask) * scale + offset;
        return (factor * static_cast<double>(w) + bias) / divisor;
    }

    bool operator==(const Conversion &) const = default;
};

struct FieldSpec
{
    std::string_view caption;
    int start = 0;  // 1-based character position in the normalised line
    int length = 0; // in characters
    Conversion conversion;
    std::string_view unit; // the unit label's caption: empty, a single blank, or a unit
    DisplayKind display = DisplayKind::Number;
};

namespace detail {
inline constexpr Conversion Plain{};
inline constexpr Conversion Tenths{.divisor = 10.0};
inline constexpr Conversion Minus64{.offset = -64};
inline constexpr Conversion Bit8{.mask = 8, .divisor = 8.0};
inline constexpr Conversion Bit4{.mask = 4, .divisor = 4.0};
inline constexpr Conversion Bit2{.mask = 2, .divisor = 2.0};
inline constexpr Conversion Bit1{.mask = 1};
inline constexpr Conversion Low3{.mask = 7};
} // namespace detail

// The factor of parameter 13 is (4.3 * 2.4) / 512 applied to (v AND 0xFFC) / 4;
// dividing the product by 4 instead is exact (a power of two), so the result
// is the same double.
inline constexpr std::array<FieldSpec, ParameterCount> Fields{{
    {"Data Frame Mark", 15, 4, detail::Plain, "", DisplayKind::FrameMark},
    {"Primary Power Supply Volt", 19, 2, detail::Tenths, "V", DisplayKind::Number},
    {"Primary Power Supply Curr", 21, 2, detail::Plain, "mA", DisplayKind::Number},
    {"DC/DC Converter Voltage", 23, 2, {.offset = 256, .divisor = 100.0}, "V", DisplayKind::Number},
    {"DC/DC Converter Current", 25, 2, {.offset = 256}, "mA", DisplayKind::Number},
    {"OBC Power Voltage", 27, 2, {.scale = 2, .divisor = 100.0}, "V", DisplayKind::Number},
    {"OBC Temperature", 29, 2, detail::Minus64, "C", DisplayKind::Number},
    {"RF PA Temperature", 31, 2, {.offset = -59}, "C", DisplayKind::Number},
    {"Receiver AGC Voltage",
     33,
     2,
     {.factor = 1.3, .divisor = 100.0},
     "V",
     DisplayKind::TwoDecimals},
    {"Battery Discharge Switch", 35, 1, {.mask = 8}, " ", DisplayKind::OnOff},
    {"Battery Charge Switch", 35, 1, {.mask = 4}, " ", DisplayKind::OnOff},
    {"Current Operating Mode", 35, 2, {.mask = 0x3C, .divisor = 4.0}, " ", DisplayKind::Mode},
    {"Battery Current",
     36,
     3,
     {.mask = 0x3FF, .factor = 2.4 / 512, .bias = -1.5, .divisor = 0.0025},
     "mA",
     DisplayKind::TwoDecimals},
    {"Battery Output Voltage",
     39,
     3,
     {.mask = 0xFFC, .factor = (4.3 * 2.4) / 512, .divisor = 4.0},
     "V",
     DisplayKind::TwoDecimals},
    {"CRC Check Results", 41, 1, detail::Bit2, "", DisplayKind::OkFail},
    {"Instruction Identifier", 41, 1, detail::Bit1, "", DisplayKind::OkFail},
    {"Autonomous OP Switch", 42, 1, detail::Bit8, "", DisplayKind::OnOff},
    {"Antenna Deployment Switch", 42, 1, detail::Bit4, "", DisplayKind::OnOff},
    {"UHF Deployment Switch", 42, 1, detail::Bit2, "", DisplayKind::OnOff},
    {"VHF Deployment Switch", 42, 1, detail::Bit1, "", DisplayKind::OnOff},
    {"RF Power forward", 43, 2, detail::Plain, "mW", DisplayKind::Number},
    {"RF Power reflected", 45, 2, detail::Tenths, "mW", DisplayKind::Number},
    {"Solar Array Output Current",
     47,
     2,
     {.factor = 2.4 / 256, .divisor = 0.0033},
     "mA",
     DisplayKind::TwoDecimals},
    {"Battery Pack Center Temp", 49, 2, detail::Minus64, "C", DisplayKind::Number},
    {"Battery Pack Edge Temp", 51, 2, detail::Minus64, "C", DisplayKind::Number},
    {"+X Panel Temperature", 53, 2, detail::Minus64, "C", DisplayKind::Number},
    {"+Y Panel Temperature", 55, 2, detail::Minus64, "C", DisplayKind::Number},
    {"-Y Panel Temperature", 57, 2, detail::Minus64, "C", DisplayKind::Number},
    {"+Z Panel Temperature", 59, 2, detail::Minus64, "C", DisplayKind::Number},
    {"Inter Satellite TX Counter", 61, 2, detail::Plain, "", DisplayKind::Number},
    {"Instruction Counter 1", 63, 4, detail::Plain, "", DisplayKind::Number},
    {"Instruction Counter 2", 67, 4, detail::Plain, "", DisplayKind::Number},
    {"Instruction Status", 71, 4, detail::Plain, "", DisplayKind::Number},
    {"TC SW Watchdog Switch", 75, 1, detail::Bit8, "", DisplayKind::OnOff},
    {"TC SW Watchdog Resets", 75, 1, detail::Low3, "", DisplayKind::Number},
    {"ADC SW Watchdog Switch", 76, 1, detail::Bit8, "", DisplayKind::OnOff},
    {"ADC SW Watchdog Resets", 76, 1, detail::Low3, "", DisplayKind::Number},
    {"CPU Watchdog Switch", 77, 1, detail::Bit8, "", DisplayKind::OnOff},
    {"CPU Watchdog Resets", 77, 1, detail::Low3, "", DisplayKind::Number},
    {"CPU ADC Watchdog Switch", 78, 1, detail::Bit8, "", DisplayKind::OnOff},
    {"CPU ADC Watchdog Resets", 78, 1, detail::Low3, " ", DisplayKind::Number},
    {"CPU Reset Counter", 79, 2, detail::Plain, " ", DisplayKind::Number},
    {"Battery Reconnection Count", 81, 1, detail::Plain, " ", DisplayKind::Number},
    {"Power On OP Mode", 82, 1, detail::Plain, " ", DisplayKind::Number},
    {"Satellite Number", 83, 1, detail::Plain, " ", DisplayKind::Satellite},
    {"Software Version", 84, 1, detail::Plain, " ", DisplayKind::Number},
    {"Battery Recon Enable State", 85, 1, detail::Bit8, " ", DisplayKind::OnOff},
    {"Telemetry Data Packets", 85, 2, {.mask = 0x1F, .divisor = 4.0}, " ", DisplayKind::Number},
}};

// The parameter that numbers the satellite.
inline constexpr std::size_t SatelliteIndex = [] {
    std::size_t index = 0;
    while (Fields[index].display != DisplayKind::Satellite) {
        ++index;
    }
    return index;
}();

// One past the last character any field reads (1-based positions, so the
// 0-based end): the cut-number letters stand for digits before it only.
inline constexpr std::size_t FieldsEnd = [] {
    int end = 0;
    for (const FieldSpec &field : Fields) {
        end = field.start + field.length - 1 > end ? field.start + field.length - 1 : end;
    }
    return static_cast<std::size_t>(end);
}();

} // namespace orvanta

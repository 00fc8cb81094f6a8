#pragma once

// What the window shows for a decoded value, by the parameter's display kind.
// A result of nothing means: leave the control's text as it is.

#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// Frame mark "Telemetry" for AAAA; mode texts 1 to 9; "OK"/"FAIL" (zero is
// OK); "ON"/"OFF" (zero is ON); two-decimal or general number texts.
std::optional<std::string> ValueText(int index, double v, std::string_view decimalSeparator = ".");

// "XW-2A (BJ1SB)" to "XW-2F (BJ1SG)" for satellite numbers 1 to 6.
std::optional<std::string_view> SatelliteName(double v);

// The operating-mode text for modes 1 to 9.
std::optional<std::string_view> ModeText(double v);

} // namespace orvanta

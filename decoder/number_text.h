#pragma once

// The two ways the program writes a number. Both are locale-independent: the
// decimal separator is an argument (the window passes the user's, the batch
// decoder "."), never taken from the C locale.

#include <string>
#include <string_view>

namespace orvanta {

// Plain decimal notation rounded to 15 significant digits, no trailing zeros,
// no separator for whole numbers: 4.3, -64, 0.25, 1318.125.
std::string GeneralNumberText(double v, std::string_view decimalSeparator = ".");

// At least one digit before the separator and exactly two after, rounded half
// away from zero from the 15-digit value the general text sees: 5.00, -600.00,
// and 1318.13 for the double just below 1318.125.
std::string TwoDecimalText(double v, std::string_view decimalSeparator = ".");

} // namespace orvanta

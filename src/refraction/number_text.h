// Number and text helpers shared by the dialogs, the order side and the main
// window. Standard library only; texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace kepo {

// Number that marks an absent or unreadable value.
inline constexpr double kNoValue = -999999.0;

// s with every blank (space) removed.
std::string StripBlanks(std::string_view s);

// Reads s with "." as decimal separator; failing that, with the first ","
// turned into "." (or, when s holds a ".", the first "." into ",").
// On failure returns 0 and sets error to non-zero; on success error = 0.
double ParseNumber(std::string_view s, int& error);

// v in fixed-point notation with `decimals` places (halves away from zero)
// and the given decimal separator; never "-0.00".
std::string FormatFixed(double v, int decimals, char decimalSeparator);

// Text to number, times multiplier, rounded to step when 0 < step < 1,
// formatted; "ERROR" when s is no number or multiplier is 0.
std::string NormalizeNumberText(std::string_view s, int decimals, int multiplier, double step,
                                bool plusSign, char decimalSeparator);

// The same formatting for a number; "ERROR" when multiplier is 0.
std::string FormatStepped(int decimals, int multiplier, bool plusSign, double step, double v,
                          char decimalSeparator);

}  // namespace kepo

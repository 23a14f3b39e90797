// Number texts of the exchange files: fixed point with "." as decimal
// separator whatever the locale of the process.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kepo::contour {

// Three decimals, no leading blanks: 7.850, -0.300.
std::string FormatValue(double value);

// A contour sag: total width 10, 6 decimals, leading blanks ("  0.123456").
std::string FormatContourValue(double value);

// A number with "." as decimal separator; blanks around it are allowed, as
// are a sign and an exponent. Empty text, "," separators, trailing garbage,
// infinities and NaN are not numbers.
std::optional<double> ParseNumber(std::string_view text);

// A decimal integer with optional leading blanks and sign.
std::optional<int> ParseInteger(std::string_view text);

}  // namespace kepo::contour

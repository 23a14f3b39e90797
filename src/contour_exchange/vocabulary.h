// The parameter vocabulary shared by the fitting application and the contour
// calculator, and the name-lookup rule both programs use.
#pragma once

#include <array>
#include <string_view>

namespace kepo::contour {

inline constexpr int kParameterCount = 45;

// Names 1..45 in ANPASS.DAT line order (index 0 is parameter 1).
inline constexpr std::array<std::string_view, kParameterCount> kParameterNames = {
    "typ",  "uTyp", "eps",  "eps1", "eps2", "eps3", "eps4", "phi1", "phi2",
    "phi3", "phi4", "r0",   "r0st", "r0fl", "r1fl", "r2fl", "r3fl", "r1st",
    "r2st", "r3st", "cyl",  "dg",   "dg2",  "abf",  "d0",   "d1",   "d2",
    "d3",   "vb",   "bev",  "rb",   "bb",   "err3", "sw1",  "spt",  "r21",
    "r22",  "r23",  "ovdi", "r11",  "r12",  "r13",  "r31",  "r32",  "r33"};

// Result codes of a lookup.
inline constexpr int kFound = 0;
inline constexpr int kNoSuchName = -1;
inline constexpr int kNotANumber = -2;   // calculator only
inline constexpr int kNoValue = -3;      // the value is "?"

// The text that stands for "no value".
inline constexpr std::string_view kNoValueText = "?";

// A row named rowName matches the wanted name when rowName begins with it and
// the character after it is not a lowercase ASCII letter (the end of the
// name counts as such a character). So "eps" matches "eps" and "eps1" but not
// "epsx"; the first matching row of a table wins.
bool NameMatches(std::string_view rowName, std::string_view wanted);

}  // namespace kepo::contour

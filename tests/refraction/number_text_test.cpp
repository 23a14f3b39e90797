/*
 * Checks the number-text helpers through case tables. Parsing takes a comma or a point as the
 * decimal mark and rejects grouping, trailing units, inf and nan. Formatting multiplies the value,
 * rounds it to a step, fixes the number of decimals, writes the chosen separator and can add a
 * plus sign. A failed parse or a zero multiplier yields the text "ERROR".
 */
#include "refraction/number_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kepo {
namespace {

TEST(NumberText, StripBlanks)
{
    // Only blanks are removed; the multibyte word comes back byte for byte.
    EXPECT_EQ(StripBlanks(" R0 fl = 7.8 "), "R0fl=7.8");
    EXPECT_EQ(StripBlanks(""), "");
    EXPECT_EQ(StripBlanks("Größe"), "Größe");
}

TEST(NumberText, ParseNumber)
{
    struct Case { const char* text; double value; bool ok; };
    const Case cases[] = {
        {"7.80", 7.8, true},     {"7,80", 7.8, true},    {"-1,13", -1.13, true},
        {"+2", 2.0, true},       {" 9.6", 9.6, true},    {"-0.5", -0.5, true},
        {".25", 0.25, true},     {"1e2", 100.0, true},   {"12", 12.0, true},
        {"abc", 0.0, false},     {"", 0.0, false},       {"?", 0.0, false},
        {"1,2,3", 0.0, false},   {"1.234,5", 0.0, false}, {"7.8mm", 0.0, false},
        {"inf", 0.0, false},     {"nan", 0.0, false},    {"-", 0.0, false},
    };
    for (const Case& c : cases) {
        // Starting at -1 means a call that never sets the error code cannot pass a case that
        // expects success.
        int error = -1;
        const double v = ParseNumber(c.text, error);
        EXPECT_EQ(error == 0, c.ok) << '"' << c.text << '"';
        // A failed parse must also return 0.0, not a partial value such as 7.8 from "7.8mm".
        EXPECT_DOUBLE_EQ(v, c.value) << '"' << c.text << '"';
    }
}

TEST(NumberText, NormalizeNumberText)
{
    struct Case {
        const char* text;
        int decimals, multiplier;
        double step;
        bool plus;
        char sep;
        const char* expected;
    };
    // Worked case "7.83" with step 0.05: 7.83 / 0.05 = 156.6 rounds to 157, and 157 × 0.05 = 7.85
    // is printed as "7,85".
    const Case cases[] = {
        {"-1,13", 2, 1, 0.25, false, ',', "-1,25"},
        {"1.125", 2, 1, 0.25, false, ',', "1,25"},
        {"-1.125", 2, 1, 0.25, false, ',', "-1,25"},  // halves away from zero
        {"abc", 2, 1, 0.25, false, ',', "ERROR"},
        {"", 2, 1, 0.25, false, ',', "ERROR"},
        {"2", 2, 1, 0.25, true, ',', "+2,00"},
        {"-2", 2, 1, 0.25, true, ',', "-2,00"},
        {"0", 2, 1, 0.25, true, ',', "0,00"},        // no sign on zero
        {"2", 2, 0, 0.25, false, ',', "ERROR"},      // multiplier 0
        {"7,8", 2, 1, 0.05, false, '.', "7.80"},
        {"7.83", 2, 1, 0.05, false, ',', "7,85"},
        {"12.4", 1, 1, 0.1, false, ',', "12,4"},
        {"95.4", 0, 1, 1, false, ',', "95"},         // step 1: no rounding, 0 decimals
        {"0.25", 0, 10, 1, false, ',', "3"},         // multiplier, then half away
        {"0.45", 1, 10, 1, false, '.', "4.5"},
        {"-0.1", 0, 1, 1, false, ',', "0"},          // never "-0"
        {"-0,1", 2, 1, 0.25, false, ',', "0,00"},
        {"1.3", 2, 1, 0.0, false, ',', "1,30"},      // zero step: no rounding
        {"1.3", 2, 1, -0.25, false, ',', "1,00"},    // negative step: 1.25, then + step
        {"1.75", 2, 1, 0.25, true, ',', "+1,75"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormalizeNumberText(c.text, c.decimals, c.multiplier, c.step, c.plus, c.sep),
                  c.expected)
            << '"' << c.text << '"';
    }
}

TEST(NumberText, FormatStepped)
{
    // -4.717 / 0.25 = -18.87 rounds to -19 steps, which gives -4,75.
    EXPECT_EQ(FormatStepped(2, 1, false, 0.25, -4.7170, ','), "-4,75");
    EXPECT_EQ(FormatStepped(2, 1, false, 0.25, 0.125, '.'), "0.25");
    EXPECT_EQ(FormatStepped(0, 1, false, 0.25, 176.2266, ','), "176");
    // A tiny positive value rounds to zero and gets no sign.
    EXPECT_EQ(FormatStepped(2, 1, false, 0.25, 1e-9, ','), "0,00");
    EXPECT_EQ(FormatStepped(2, 1, true, 0.25, 14.1, ','), "+14,00");
    EXPECT_EQ(FormatStepped(2, 0, false, 0.25, 3.0, ','), "ERROR");
    // With step 1 nothing is rounded, so 0.0125 × 100 = 1.25 keeps both decimals.
    EXPECT_EQ(FormatStepped(2, 100, false, 1, 0.0125, ','), "1,25");
}

TEST(NumberText, FormatFixed)
{
    struct Case { double v; int decimals; const char* expected; };
    // Halves go away from zero on both signs, a result of zero loses its minus sign, and a
    // negative decimal count prints no decimals.
    const Case cases[] = {
        {7.8, 3, "7.800"},   {-3.25, 3, "-3.250"}, {1.125, 2, "1.13"},  {-1.125, 2, "-1.13"},
        {0.995, 2, "1.00"},  {9.995, 2, "10.00"},  {-0.001, 2, "0.00"}, {0.0, 0, "0"},
        {2.5, 0, "3"},       {123456.0, 1, "123456.0"}, {1.0, -1, "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.v, c.decimals, '.'), c.expected) << c.v;
    EXPECT_EQ(FormatFixed(-7.25, 2, ','), "-7,25");
}

}  // namespace
}  // namespace kepo

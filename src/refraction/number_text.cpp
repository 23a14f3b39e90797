/*
 * Converts between numeric text and doubles for the refraction fields. ParseNumber accepts a dot
 * or a comma as decimal separator by trying ReadDot twice. FormatFixed rounds the shortest
 * round-trip digits of a value as decimal text, not as a double. NormalizeNumberText and
 * FormatStepped chain parsing, scaling, optional step rounding through RoundToStep and formatting,
 * and return "ERROR" instead of a number on failure.
 */
#include "refraction/number_text.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

#include "refraction/optics.h"

namespace kepo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whole text as a decimal number with "." (surrounding blanks allowed):
// [sign] digits [. digits] [e [sign] digits], at least one mantissa digit.
bool ReadDot(std::string_view s, double& out)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // The sign is read apart from the mantissa; start then marks the first character handed to
    // from_chars, which takes no leading '+'.
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) { ++i; ++digits; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) { ++i; ++digits; }
    }
    // A lone sign or point, e.g. "-" or "+.", has no digit and is rejected; ".5" and "5." pass.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) { ++i; ++expDigits; }
        if (expDigits == 0) return false;
    }
    // Trailing text such as "1.5x" or an inner blank fails the whole read.
    if (i != s.size()) return false;

    // from_chars takes no '+' sign and no exponent '+'; rebuild plainly.
    std::string body;
    body.reserve(s.size() - start);
    for (std::size_t k = start; k < s.size(); ++k)
        if (!(s[k] == '+' && k > start)) body.push_back(s[k]);
    double v = 0.0;
    const auto res = std::from_chars(body.data(), body.data() + body.size(), v,
                                     std::chars_format::general);
    // The whole body must be consumed; an exponent too large for a double gives
    // result_out_of_range and fails.
    if (res.ec != std::errc() || res.ptr != body.data() + body.size()) return false;
    out = negative ? -v : v;
    return true;
}

}  // namespace

std::string StripBlanks(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != ' ') out.push_back(c);
    return out;
}

double ParseNumber(std::string_view s, int& error)
{
    double v = 0.0;
    error = 0;
    // Example: "-0,25" fails with a dot, then its comma becomes "." and it reads -0.25; "1.5"
    // succeeds on the first try.
    if (ReadDot(s, v)) return v;
    std::string t(s);
    // Only the first separator is swapped, so "1.234,5" becomes "1,234,5", fails again and sets
    // error to 1.
    const std::size_t dot = t.find('.');
    if (dot != std::string::npos) {
        t[dot] = ',';
    } else {
        const std::size_t comma = t.find(',');
        if (comma != std::string::npos) t[comma] = '.';
    }
    if (ReadDot(t, v)) return v;
    error = 1;
    return 0.0;
}

std::string FormatFixed(double v, int decimals, char decimalSeparator)
{
    // A negative place count is treated as 0.
    if (decimals < 0) decimals = 0;
    // Shortest round-trip digits of |v|, then decimal rounding half away
    // from zero, so 1.125 shows as 1.13 with two places.
    char buf[512];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed);
    std::string digits(buf, res.ptr);
    std::string intPart = digits;
    std::string frac;
    if (const std::size_t p = digits.find('.'); p != std::string::npos) {
        intPart = digits.substr(0, p);
        frac = digits.substr(p + 1);
    }
    // Rounding looks only at the first dropped digit: 9.996 to two places drops "6", rounds up,
    // and the carry turns "999" into "000" with a new leading "1", giving 10.00.
    if (frac.size() > static_cast<std::size_t>(decimals)) {
        const bool up = frac[static_cast<std::size_t>(decimals)] >= '5';
        frac.resize(static_cast<std::size_t>(decimals));
        if (up) {
            std::string all = intPart + frac;
            int k = static_cast<int>(all.size()) - 1;
            while (k >= 0 && all[static_cast<std::size_t>(k)] == '9') {
                all[static_cast<std::size_t>(k)] = '0';
                --k;
            }
            if (k >= 0) {
                ++all[static_cast<std::size_t>(k)];
            } else {
                // Every digit was 9, so the number gains a digit: 99.99 to one place becomes
                // 100.0.
                all.insert(all.begin(), '1');
            }
            intPart = all.substr(0, all.size() - frac.size());
            frac = all.substr(all.size() - frac.size());
        }
    }
    // Pads a short fraction, so 2 with two places gives 2.00; after the resize above this adds
    // nothing.
    frac.append(static_cast<std::size_t>(decimals) - frac.size(), '0');

    // A value that rounds to all zeros, e.g. -0.001 to two places, loses its minus sign.
    bool nonZero = false;
    for (char c : intPart + frac)
        if (c != '0') nonZero = true;
    std::string out;
    if (v < 0 && nonZero) out.push_back('-');
    out += intPart;
    if (decimals > 0) {
        out.push_back(decimalSeparator);
        out += frac;
    }
    return out;
}

std::string FormatStepped(int decimals, int multiplier, bool plusSign, double step, double v,
                          char decimalSeparator)
{
    if (multiplier == 0) return "ERROR";
    v = multiplier * v;
    // Step rounding applies only for steps below 1: 1.13 with step 0.25 becomes 1.25 before
    // formatting; larger steps leave rounding to the decimal places alone.
    if (step < 1.0) v = RoundToStep(v, step);
    // Scaling can push a huge value to infinity; that gives "ERROR" instead of digits.
    if (!std::isfinite(v)) return "ERROR";
    std::string out = StripBlanks(FormatFixed(v, decimals, decimalSeparator));
    // The plus is tested on the rounded value, so 0.1 with step 0.25 rounds to 0 and gets no sign.
    if (plusSign && v > 0) out.insert(out.begin(), '+');
    return out;
}

std::string NormalizeNumberText(std::string_view s, int decimals, int multiplier, double step,
                                bool plusSign, char decimalSeparator)
{
    int error = 0;
    const double value = ParseNumber(s, error);
    // Unreadable text and a zero multiplier both give "ERROR" before any formatting.
    if (error != 0 || multiplier == 0) return "ERROR";
    return FormatStepped(decimals, multiplier, plusSign, step, value, decimalSeparator);
}

}  // namespace kepo

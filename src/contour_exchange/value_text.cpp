/*
 * Formats doubles as fixed-point text and parses number and integer texts with std::to_chars and
 * std::from_chars, which use '.' as the separator whatever the locale. The parsers accept only the
 * surrounding text handled below, and they refuse any text not consumed in full.
 */
#include "contour_exchange/value_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace kepo::contour {

namespace {

std::string FormatFixed(double value, int decimals)
{
    // 512 bytes hold any finite double in fixed notation with six decimals; if to_chars still
    // fails, the text is "0".
    char buffer[512];
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return "0";
    return std::string(buffer, res.ptr);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string FormatValue(double value) { return FormatFixed(value, 3); }

std::string FormatContourValue(double value)
{
    std::string text = FormatFixed(value, 6);
    // Pads on the left to width 10 but never cuts. Example: -1.5 gives "-1.500000", nine
    // characters, so one space is added.
    if (text.size() < 10)
        text.insert(0, 10 - text.size(), ' ');
    return text;
}

std::optional<double> ParseNumber(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    // from_chars takes no leading '+', so it is removed here, and "+-" is refused.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    if (text.empty() || !(text.front() == '-' || text.front() == '.' ||
                          (text.front() >= '0' && text.front() <= '9')))
        return std::nullopt;  // also keeps "inf" and "nan" out
    double value = 0.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value,
                                     std::chars_format::general);
    // Overflow such as "1e999" sets an error code, and "1,5" stops before the comma, so both fail.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> ParseInteger(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    // Only leading blanks are skipped, so a trailing blank, as in "12 ", makes the parse fail.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    int value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace kepo::contour

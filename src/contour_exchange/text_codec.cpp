/*
 * Converts between Windows-1252 bytes and UTF-8. Bytes below 0x80 pass through, bytes 0x80..0x9F
 * go through the kHigh table, and bytes 0xA0..0xFF equal their code points. The reverse direction
 * decodes with DecodeUtf8 and maps each code point back with ToCp1252. Utf8Left and Utf8Length
 * step through text with the same decoding and count each malformed byte as one character, so
 * Utf8Length of a text equals the byte length of its Utf8ToCp1252 result.
 */
#include "contour_exchange/text_codec.h"

#include <array>

namespace kepo::contour {

namespace {

// Code points of the bytes 0x80..0x9F; the five unassigned bytes map to the
// C1 control of the same value, as Windows does.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes at most three bytes; every code point passed in this file is below 0x10000. Example:
// 0x20AC gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

char ToCp1252(char32_t cp)
{
    // Example: U+00E9 gives byte 0xE9, U+20AC is found at index 0 and gives 0x80, and a code point
    // in neither range, such as U+4E2D, gives '?'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return char(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp)
            return char(0x80 + i);
    return '?';
}

// Length of the UTF-8 sequence at text[pos] and its code point; 0 when the
// bytes there are not a well-formed sequence.
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(text[pos]);
    std::size_t len = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    // Lead bytes 0xC0 and 0xC1 are refused because they could only start overlong two-byte forms,
    // and leads above 0xF4 are refused because they would exceed U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    if (pos + len > text.size())
        return 0;
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong three- and four-byte forms and four-byte values above U+10FFFF are refused here.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return len;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else if (b < 0xA0)
            AppendUtf8(out, kHigh[b - 0x80]);
        else
            AppendUtf8(out, b);
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(text, pos, cp);
        if (len == 0) {
            // A byte that does not start a well-formed sequence is copied unchanged, and decoding
            // resumes at the next byte.
            out += text[pos++];
            continue;
        }
        out += ToCp1252(cp);
        pos += len;
    }
    return out;
}

std::string Utf8Left(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(text, pos, cp);
        // A malformed byte advances by one, so the cut never splits a well-formed sequence.
        pos += len == 0 ? 1 : len;
    }
    return std::string(text.substr(0, pos));
}

std::size_t Utf8Length(std::string_view text)
{
    std::size_t pos = 0;
    std::size_t n = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(text, pos, cp);
        pos += len == 0 ? 1 : len;
        ++n;
    }
    return n;
}

}  // namespace kepo::contour

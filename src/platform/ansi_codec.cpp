// Windows-1252 conversion (own table: no dependency on the ICU codecs).
#include "platform/text_file.h"

namespace kepo {
namespace {

// Code points of the bytes 0x80..0x9F; 0 marks the five unassigned bytes,
// which map to the C1 control of the same value (as Windows does).
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char toByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i) {
        const char16_t mapped = kHigh[i] ? kHigh[i] : char16_t(0x80 + i);
        if (mapped == c)
            return char(0x80 + i);
    }
    return '?';
}

}  // namespace

QByteArray ToAnsi(const QString& text)
{
    QByteArray out;
    out.resize(text.size());
    char* p = out.data();
    for (QChar c : text)
        *p++ = toByte(c.unicode());
    return out;
}

QString FromAnsi(const QByteArray& bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar* p = out.data();
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u <= 0x9F && kHigh[u - 0x80])
            *p++ = QChar(kHigh[u - 0x80]);
        else
            *p++ = QChar(char16_t(u));
    }
    return out;
}

}  // namespace kepo

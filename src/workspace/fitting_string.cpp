/*
 * Encodes a rigid-lens fitting as one '#'-separated line, writes it to the hand-over file, and
 * reads a stored line back into the fitting. BuildFittingString first puts the option arrays of
 * state into stored form: the ZU permutation, the keratoconus copy, the PORLEN folding and the
 * SOLLANTA flag. It then picks value layout A, B or C and appends the shared trailing fields.
 * ParseFittingString undoes each of these steps on copies, so a failed read changes nothing.
 * FormatFixed and the Parse/Read helpers carry numbers in the locale's decimal form both ways.
 */
#include "workspace/fitting_string.h"

#include "localization/texts.h"
#include "platform/locale_info.h"
#include "platform/log.h"
#include "platform/prompter.h"
#include "platform/text_file.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace kepo {

// ---------------------------------------------------------------- environment

Prompter& HandOverEnv::prompterOrDefault() const
{
    // Each HandOverEnv accessor falls back to a platform default when its member is unset, so a
    // default-constructed env uses the current prompter, separator, folder and application log.
    return prompter ? *prompter : CurrentPrompter();
}

QChar HandOverEnv::separatorOrDefault() const
{
    return decimalSeparator.isNull() ? DecimalSeparator() : decimalSeparator;
}

QString HandOverEnv::filePath(const QString& bareName) const
{
    // A relative bareName is resolved under workingDir; with an empty workingDir the name stays
    // relative to the process's current folder.
    return workingDir.isEmpty() ? bareName : QDir(workingDir).filePath(bareName);
}

void HandOverEnv::logEntry(const QString& title, const QString& text) const
{
    if (log)
        log->Add(title, text);
    else
        LogToApplication(title, text);
}

// ---------------------------------------------------------------- numbers

QString FormatFixed(double value, int decimals, int digits, QChar separator)
{
    // NaN and infinities are written as words, because the digit extraction below needs a finite
    // number.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    decimals = std::max(decimals, 0);
    // The mantissa below holds 18 digits, so digits is clamped to 1..18, and a negative decimals
    // counts as none.
    digits = std::clamp(digits, 1, 18);

    // 18 significant digits of |value|: 0.d1d2... x 10^exponent.
    char buf[64];
    // %.17e gives a digit, a point, 17 digits and the exponent; skipping the point leaves 18
    // digits. Adding one to the exponent makes the value read 0.d1d2... x 10^exponent: 1.2345
    // gives "12345..." with exponent 1.
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(value));
    std::string mantissa;
    mantissa += buf[0];
    for (const char* p = buf + 2; *p && *p != 'e'; ++p)
        mantissa += *p;
    int exponent = std::atoi(std::strchr(buf, 'e') + 1) + 1;

    std::string kept;
    if (value != 0.0) {
        // keep counts the significant digits up to the last decimal, capped by digits: 1.2345 with
        // 2 decimals and 5 digits keeps min(5, 1 + 2) = 3, "123". A negative keep means the value
        // is below half the last decimal place, so kept stays empty and the value prints as zero.
        const int keep = std::min(digits, exponent + decimals);
        if (keep >= 0) {
            kept = mantissa.substr(0, std::size_t(keep));
            // Only the first dropped digit decides the rounding. With keep 0 that is the leading
            // digit, so 0.006 at 2 decimals turns the empty kept into "1" with exponent -1,
            // printed as 0,01.
            const bool roundUp = keep < int(mantissa.size()) && mantissa[std::size_t(keep)] >= '5';
            if (roundUp) {
                std::string up = kept;
                int upExponent = exponent;
                int i = int(up.size()) - 1;
                // Trailing nines become zeros. When every digit was 9, a 1 is put in front and the
                // exponent grows: 9.996 at 2 decimals gives "1000" with exponent 2, printed as
                // 10,00.
                while (i >= 0 && up[std::size_t(i)] == '9')
                    up[std::size_t(i--)] = '0';
                if (i >= 0) {
                    ++up[std::size_t(i)];
                } else {
                    up.insert(up.begin(), '1');
                    ++upExponent;
                }
                // Rounded up beyond the largest double the text would not read
                // back (1,79769E+308 -> 1,7977E+308): keep the digits cut then.
                const std::string back = up + "e" + std::to_string(upExponent - int(up.size()));
                if (std::isfinite(std::strtod(back.c_str(), nullptr))) {
                    kept = up;
                    exponent = upExponent;
                }
            }
        }
    }
    // An empty or all-zero kept prints an unsigned zero, so -0.001 at 2 decimals gives 0,00
    // without a minus.
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    QString out;
    if (!zero && value < 0)
        out += QLatin1Char('-');
    if (zero) {
        out += QLatin1Char('0');
        if (decimals > 0)
            out += separator + QString(decimals, QLatin1Char('0'));
        return out;
    }
    // Positions outside kept read as '0', which pads leading zeros after the separator and
    // trailing decimals.
    auto digitAt = [&](int pos) {   // pos 0 = first significant digit
        return pos >= 0 && pos < int(kept.size()) ? QLatin1Char(kept[std::size_t(pos)]) : QLatin1Char('0');
    };
    // Scientific form drops trailing zeros: 1234567 with 5 digits rounds to "12346" with exponent
    // 7 and prints 1,2346E+6.
    if (exponent > digits) {
        // Too many integer digits for the precision: scientific notation.
        out += digitAt(0);
        std::string rest = kept.substr(1);
        while (!rest.empty() && rest.back() == '0')
            rest.pop_back();
        if (!rest.empty())
            out += separator + QString::fromLatin1(rest.c_str());
        out += QStringLiteral("E+") + QString::number(exponent - 1);
        return out;
    }
    // A value below 1 gets a leading 0, and its decimals read from negative positions, so 0.05
    // prints as 0,05.
    if (exponent <= 0)
        out += QLatin1Char('0');
    for (int pos = 0; pos < exponent; ++pos)
        out += digitAt(pos);
    if (decimals > 0) {
        out += separator;
        for (int k = 0; k < decimals; ++k)
            out += digitAt(exponent + k);
    }
    return out;
}

namespace {

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

}  // namespace

std::optional<double> ParseDecimalText(const QString& text, QChar separator)
{
    // Only spaces and tabs are trimmed. The sign, digits and exponent are rebuilt as ASCII with
    // '.', so strtod never sees the locale separator.
    int b = 0, e = int(text.size());
    while (b < e && IsBlank(text[b]))
        ++b;
    while (e > b && IsBlank(text[e - 1]))
        --e;
    std::string ascii;
    int i = b;
    if (i < e && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-'))
            ascii += '-';
        ++i;
    }
    int mantissaDigits = 0;
    // The unicode() < 128 test keeps only ASCII digits, because isDigit also accepts other Unicode
    // digits.
    while (i < e && text[i].isDigit() && text[i].unicode() < 128) {
        ascii += char(text[i++].unicode());
        ++mantissaDigits;
    }
    if (i < e && text[i] == separator) {
        ascii += '.';
        ++i;
        while (i < e && text[i].isDigit() && text[i].unicode() < 128) {
            ascii += char(text[i++].unicode());
            ++mantissaDigits;
        }
    }
    // At least one digit before or after the separator is needed: ",5" reads as 0.5, while "-" or
    // "," alone fails.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < e && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ascii += 'e';
        ++i;
        if (i < e && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ascii += char(text[i++].unicode());
        int expDigits = 0;
        while (i < e && text[i].isDigit() && text[i].unicode() < 128) {
            ascii += char(text[i++].unicode());
            ++expDigits;
        }
        // An 'e' with no digits after it, as in "1,5e", is rejected rather than read as 1.5.
        if (expDigits == 0)
            return std::nullopt;
    }
    // Anything left over, such as digit grouping or a second separator, rejects the whole text.
    if (i != e)
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(ascii.c_str(), &end);   // "C" locale: '.' separator
    // A value that overflows to infinity counts as unreadable, just as trailing text does.
    if (end != ascii.c_str() + ascii.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int> ParseIntegerText(const QString& text)
{
    // trimmed() removes all kinds of whitespace, not only the blanks that ParseDecimalText strips.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-')) {
        negative = t[0] == QLatin1Char('-');
        ++i;
    }
    if (i >= t.size())
        return std::nullopt;
    long long v = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c - u'0');
        // The cap is INT_MAX + 1 so that the magnitude of INT_MIN fits before the sign is applied;
        // a positive INT_MAX + 1 then fails the range check. Stopping early also keeps long digit
        // strings from overflowing v.
        if (v > (long long)std::numeric_limits<int>::max() + 1)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(v);
}

std::optional<double> ReadLocaleNumber(const QString& text, QChar separator)
{
    // Only the first foreign separator is swapped: "12.5" with ',' becomes "12,5" = 12.5, while
    // "1.234,5" becomes "1,234,5" and fails.
    const QChar other = separator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    QString t = text;
    const qsizetype at = t.indexOf(other);
    if (at >= 0)
        t[at] = separator;
    return ParseDecimalText(t, separator);
}

std::optional<double> ReadLocaleNumber(const QString& text)
{
    return ReadLocaleNumber(text, DecimalSeparator());
}

// ---------------------------------------------------------------- writing

namespace {

// The two tables are inverse permutations, so writing and reading restore the radio item: radio 0
// is stored as 2, and 2 reads back as 0.
constexpr int kZuStoredOrder[5] = {2, 3, 4, 0, 1};   // radio item -> stored digit
constexpr int kZuRadioOrder[5] = {3, 4, 0, 1, 2};    // stored digit -> radio item

QString FamilyField(int seite)
{
    // Known families are written as their letter; any other index is written as its number, which
    // the reader accepts for 0..kFamilySollanta.
    if (seite >= 0 && seite < int(kFamilyLetters.size()))
        return QString(QLatin1Char(kFamilyLetters[std::size_t(seite)]));
    return QString::number(seite);
}

}  // namespace

QString BuildFittingString(TFittingState& state, TMultiCurveDesign& design, QChar separator)
{
    TScrolldaten& m = state.m;
    TIndic& indic = state.indic;

    // noxFlat toric: the lens record carries the flat meridian.
    if (state.seite == kFamilyNoxFlat && state.torisch) {
        // The flat-meridian values of m are copied into design, with r0st set 0.04 below r0 and
        // the band radii taken from r1st..r3st, so that layout B writes them; the reader copies
        // them back into m.
        design.r0fl = m.r0;
        design.r0st = m.r0 - 0.04;
        design.eps = m.eps;
        design.eps2 = m.epsper;
        design.dg = m.dg;
        design.r1fl = m.r1;
        design.r2fl = m.r2;
        design.r3fl = m.r3;
        design.d0 = m.d0;
        design.d1 = m.d1;
        design.d2 = m.d2;
        design.bandRadius[0] = design.r1st;
        design.bandRadius[1] = design.r2st;
        design.bandRadius[2] = design.r3st;
    }

    QStringList f;
    // Field 1 is a placeholder that receives the family only after the family-specific steps
    // below.
    f << QStringLiteral("h") << QString();

    if (state.seite == kFamilyPorlen) {
        // PORLEN is always written as toric. Setting fi1 to 0 puts it outside 4..24, so field 19
        // carries bandRadius[3] instead.
        state.torisch = true;
        m.fi1 = 0;   // field 19 then carries band radius 4
    }

    // Stored form of the option arrays.
    switch (state.seite) {
    case kFamilyZu:
        if (indic[1] >= 0 && indic[1] <= 4)
            indic[1] = kZuStoredOrder[indic[1]];
        break;
    case kFamilyKeratoconus:
        // The reader restores indic[1] from this copy in indic[2].
        if (indic[0] == 1)
            indic[2] = indic[1];
        break;
    case kFamilyPorlen:
        // PORLEN folds indic[1] into indic[0], giving 0/1 or 2/3. The reader recovers indic[1] as
        // indic[0] / 2 and indic[0] as indic[0] % 2, so indic {1, 1} is stored as 3.
        if (indic[1] == 0)
            indic[0] = indic[0] != 0 ? 1 : 0;
        else if (indic[1] == 1)
            indic[0] = indic[0] == 1 ? 3 : 2;
        break;
    case kFamilySollanta:
        state.vis[2] = true;   // told apart from VANTO by this flag
        break;
    default:
        break;
    }

    // Layouts A and B each fill fields 2..20, which is 19 entries. Layout C does the same when
    // quadrantRadius holds the 12 radii the reader expects, so the trailing fields always start at
    // 21.
    auto num = [&](double v, int decimals = 2, int digits = 5) {
        return FormatFixed(v, decimals, digits, separator);
    };
    const QString filler = QStringLiteral("f");
    const bool fi1InRange = m.fi1 >= 4 && m.fi1 <= 24;

    if (state.seite == kFamilyPorlen && indic[1] == 1) {
        // Layout C: PORLEN "ZU 4".
        f << num(design.dg) << num(design.r0fl) << num(design.r0st);
        for (double r : design.quadrantRadius)
            f << num(r);
        f << num(design.d0, 1) << num(design.d1, 1) << num(design.d2, 1) << num(design.ovdi, 2, 4);
    } else if (state.torisch) {
        // Layout B.
        f << num(design.dg) << num(design.r0fl) << num(design.r0st) << num(design.r1fl)
          << num(design.r1st) << num(design.r2fl) << num(design.r3fl) << num(design.eps)
          << num(design.eps2) << num(design.eps3) << num(design.eps4) << num(design.d0, 1)
          << num(design.d1, 1) << num(design.d2, 1) << num(design.bandRadius[0])
          << num(design.bandRadius[1]) << num(design.bandRadius[2]);
        // NOX flat writes dpt into field 19, and other toric families write fi1 or bandRadius[3].
        // The reader decides by family alone: PORLEN and NOX flat read a number there, the rest
        // read fi1 with 14 as fallback.
        if (state.seite == kFamilyNoxFlat)
            f << num(m.dpt);
        else if (fi1InRange)
            f << QString::number(m.fi1);
        else
            f << num(design.bandRadius[3]);
        f << num(design.ovdi, 2, 4);
    } else {
        // Layout A.
        f << num(m.dg, 1, 4) << num(m.eps, 1, 4) << num(m.r0) << num(m.r1) << num(m.r2)
          << num(m.r3) << num(m.d0, 1) << num(m.d1, 1) << num(m.d2, 1) << num(m.dpt, 2, 6)
          << num(m.epsper);
        // Fields 13..18 and 20 are fillers. Field 19 holds fi1 or a filler, and the reader reads a
        // filler as 14.
        for (int i = 13; i <= 18; ++i)
            f << filler;
        f << (fi1InRange ? QString::number(m.fi1) : filler);
        f << filler;
    }
    f << num(m.bb) << num(m.rb) << num(m.epshh) << QString::number(m.zukctyp);

    // The answer code packs kcwahl with the output type, -F adding 3 and -I adding 6, so kcwahl 1
    // with -F is written as 4. The reader splits it again by the ranges 3..5 and 6 and up.
    int answer = state.kcwahl;
    if (state.ausgtyp == "-F")
        answer += 3;
    else if (state.ausgtyp == "-I")
        answer += 6;
    f << QString::number(answer) << QString::number(state.aend);
    // The fourth digit gains 5 when indic[4] is set: indic {1, 2, 0, 3} with indic[4] 1 gives
    // "1208". The string only reads back when each entry is one digit and indic[3] stays within
    // 0..4.
    f << QString::number(indic[0]) + QString::number(indic[1]) + QString::number(indic[2])
             + QString::number(indic[3] + (indic[4] != 0 ? 5 : 0));
    QString visGroup;
    for (int i = 0; i < 4; ++i)
        visGroup += state.vis[std::size_t(i)] ? QLatin1Char('1') : QLatin1Char('0');
    f << visGroup << QString::number(state.status);

    f[1] = FamilyField(state.seite);

    QString line;
    // Every field, the last included, ends with '#'; SplitFittingString drops the resulting empty
    // last piece again.
    for (const QString& field : f)
        line += field + QLatin1Char('#');
    return line;
}

bool WriteFittingString(TFittingState& state, TMultiCurveDesign& design, const HandOverEnv& env)
{
    // The option arrays stay in stored form in state and design afterwards, whether or not the
    // write succeeds.
    const QString line = BuildFittingString(state, design, env.separatorOrDefault());
    const QString path = env.filePath(kFittingStringFile);
    QString error;
    if (WriteAnsiText(path, line + QStringLiteral("\r\n"), &error))
        return true;
    env.logEntry(kLogError, kFittingStringFile + QStringLiteral(": ") + error);
    env.prompterOrDefault().error(Misc(kErrWriteFittingText, kErrWriteFittingKey));
    return false;
}

// ---------------------------------------------------------------- reading

QStringList SplitFittingString(const QString& text)
{
    // Only one trailing empty piece is removed; empty fields in the middle, as in "a##b", are
    // kept.
    QStringList fields = text.split(QLatin1Char('#'));
    if (!fields.isEmpty() && fields.back().isEmpty())
        fields.removeLast();
    return fields;
}

namespace {

struct FieldFailure {
    int field;
    QString reason;
};

int RoundAs(double eps)
{
    // Ten times eps is rounded with a 0.1 bias: eps 0.45 gives lround(4.6) = 5, and eps 0.34 gives
    // lround(3.5) = 4.
    return int(std::lround(10.0 * eps + 0.1));
}

}  // namespace

std::optional<FittingStringError> ParseFittingString(const QString& text, TFittingState& stateOut,
                                                     TMultiCurveDesign& designOut, QChar separator)
{
    // All reading goes into copies, which are assigned only after the last field, so any error
    // leaves the caller's state and design untouched.
    TFittingState state = stateOut;
    TMultiCurveDesign design = designOut;
    TScrolldaten& m = state.m;
    TIndic& indic = state.indic;

    const QStringList f = SplitFittingString(text);
    if (f.size() < 29)
        return FittingStringError{-1, QStringLiteral("%1 Felder statt mindestens 29").arg(f.size())};

    // number and integer throw a FieldFailure naming the field, caught once below. integerOr never
    // throws and returns the fallback for a missing or non-integer field.
    auto number = [&](int i) {
        const auto v = ReadLocaleNumber(f[i], separator);
        if (!v)
            throw FieldFailure{i, QStringLiteral("keine Zahl: \"%1\"").arg(f[i])};
        return *v;
    };
    auto integer = [&](int i) {
        const auto v = ParseIntegerText(f[i]);
        if (!v)
            throw FieldFailure{i, QStringLiteral("keine ganze Zahl: \"%1\"").arg(f[i])};
        return *v;
    };
    auto integerOr = [&](int i, int fallback) {
        return i < f.size() ? ParseIntegerText(f[i]).value_or(fallback) : fallback;
    };

    try {
        // Family.
        constexpr int kNotALetter = -99;
        // An empty field, or one whose first character is not ASCII, skips the letter lookup, so
        // the field must then be an integer family index.
        const int fromLetter = f[1].isEmpty() || f[1][0].unicode() >= 128
            ? kNotALetter : FamilyFromLetter(char(f[1][0].unicode()), kNotALetter);
        if (fromLetter != kNotALetter) {
            state.seite = fromLetter;
        } else {
            const int seite = integer(1);
            if (seite < 0 || seite > kFamilySollanta)
                throw FieldFailure{1, QStringLiteral("unbekannte Linsenart: \"%1\"").arg(f[1])};
            state.seite = seite;
        }

        // Nothing more is read for this family; only the soft-lens switch, and the aend rule at
        // the end, apply.
        if (state.seite == kFamilyScleral) {
            // Reserved family: its values are not restored; the soft page opens.
            state.neuewl = false;
            state.seite = kFamilySoft;
            state.weich = true;
        } else {
            // Keratoconus answer.
            int v = integer(25);
            state.ausgtyp = "-N";
            if (v >= 3 && v <= 5) {
                state.ausgtyp = "-F";
                v -= 3;
            }
            // Codes 0..2 stay -N, 3..5 become -F and 6 and up become -I, each reduced back to
            // kcwahl.
            if (v >= 6) {
                state.ausgtyp = "-I";
                v -= 6;
            }
            state.kcwahl = std::uint8_t(v);
            state.aend = integer(26);

            const QString indicGroup = f[27];
            // Only the first four characters count, and each must be 0..9; further characters are
            // ignored.
            if (indicGroup.size() < 4)
                throw FieldFailure{27, QStringLiteral("Indikatoren unvollständig: \"%1\"").arg(indicGroup)};
            for (int i = 0; i < 4; ++i) {
                const QChar c = indicGroup[i];
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    throw FieldFailure{27, QStringLiteral("Indikatoren keine Ziffern: \"%1\"").arg(indicGroup)};
                indic[std::size_t(i)] = c.unicode() - u'0';
            }
            indic[4] = 0;
            if (indic[3] > 4) {
                indic[3] -= 5;
                indic[4] = 1;
            }

            const QString visGroup = f[28];
            // A missing flag reads as false, and 'J' is accepted as well as the written '1'.
            for (int i = 0; i < 4; ++i)
                state.vis[std::size_t(i)] = i < visGroup.size()
                    && (visGroup[i] == QLatin1Char('J') || visGroup[i] == QLatin1Char('1'));

            // Undo the stored form.
            if (state.seite == kFamilyZu && indic[1] >= 0 && indic[1] <= 4)
                indic[1] = kZuRadioOrder[indic[1]];
            if (state.seite == kFamilyKeratoconus && indic[0] == 1) {
                indic[1] = indic[2];
                // When field 0 is "c" rather than "h", a restored keratoconus indic[1] of 0 reads
                // as 2.
                if (text.startsWith(QLatin1Char('c')) && indic[1] == 0)
                    indic[1] = 2;
            }
            // A VANTO record with vis[2] set is read as SOLLANTA, matching the flag the writer
            // sets.
            if (state.seite == kFamilyVanto && state.vis[2]) {
                state.seite = kFamilySollanta;
                indic[0] = 0;
            }
            // torisch is derived rather than stored, and it selects the value layout read below.
            // Families other than NOX flat and soft use indic[0] > 0, PORLEN is always toric, and
            // NOX flat uses indic[2] > 0.
            state.torisch = (state.seite != kFamilyNoxFlat && state.seite != kFamilySoft && indic[0] > 0)
                || state.seite == kFamilyPorlen
                || (state.seite == kFamilyNoxFlat && indic[2] > 0);
            if (state.seite == kFamilyPorlen && indic[0] >= 0 && indic[0] <= 3) {
                indic[1] = indic[0] / 2;
                indic[0] = indic[0] % 2;
            }

            // Value block.
            if (state.seite == kFamilyPorlen && indic[1] == 1) {
                // Layout C also copies the diameter into m, as the toric layout does.
                design.dg = number(2);
                m.dg = design.dg;
                design.r0fl = number(3);
                design.r0st = number(4);
                for (int i = 0; i < 12; ++i)
                    design.quadrantRadius[std::size_t(i)] = number(5 + i);
                design.d0 = number(17);
                design.d1 = number(18);
                design.d2 = number(19);
                design.ovdi = number(20);
            } else if (state.torisch) {
                design.dg = number(2);
                m.dg = design.dg;
                design.r0fl = number(3);
                design.r0st = number(4);
                design.r1fl = number(5);
                design.r1st = number(6);
                design.r2fl = number(7);
                design.r3fl = number(8);
                double* eps[4] = {&design.eps, &design.eps2, &design.eps3, &design.eps4};
                for (int i = 0; i < 4; ++i) {
                    *eps[i] = number(9 + i);
                    // Each eps also gives its rounded design.as entry.
                    design.as[std::size_t(i)] = RoundAs(*eps[i]);
                }
                design.d0 = number(13);
                design.d1 = number(14);
                design.d2 = number(15);
                for (int i = 0; i < 3; ++i)
                    design.bandRadius[std::size_t(i)] = number(16 + i);
                if (state.seite == kFamilyPorlen || state.seite == kFamilyNoxFlat)
                    design.bandRadius[3] = number(19);
                else
                    m.fi1 = integerOr(19, 14);
                design.ovdi = number(20);
                // NOX flat mirrors the copy made before writing: the flat-meridian values go back
                // into m, with dpt taken from field 19.
                if (state.seite == kFamilyNoxFlat) {
                    m.r0 = design.r0fl;
                    m.dpt = design.bandRadius[3];
                    m.r1 = design.r1fl;
                    m.r2 = design.r2fl;
                    m.r3 = design.r3fl;
                    m.d0 = design.d0;
                    m.d1 = design.d1;
                    m.d2 = design.d2;
                    m.eps = design.eps;
                    m.asw = RoundAs(m.eps);
                    m.epsper = design.eps2;
                    design.r1st = design.bandRadius[0];
                    design.r2st = design.bandRadius[1];
                    design.r3st = design.bandRadius[2];
                }
            } else {
                m.dg = number(2);
                m.eps = number(3);
                m.r0 = number(4);
                m.r1 = number(5);
                m.r2 = number(6);
                m.r3 = number(7);
                m.d0 = number(8);
                m.d1 = number(9);
                m.d2 = number(10);
                m.dpt = number(11);
                m.epsper = number(12);
                m.asw = RoundAs(m.eps);
                // Field 19 usually holds a filler in layout A, which then yields fi1 14.
                m.fi1 = integerOr(19, 14);
            }
            m.bb = number(21);
            m.rb = number(22);
            m.epshh = number(23);
            m.zukctyp = integer(24);

            // The status field is optional and defaults to 0.
            state.status = f.size() >= 30 ? integerOr(29, 0) : 0;
        }
    } catch (const FieldFailure& failure) {
        return FittingStringError{failure.field, failure.reason};
    }

    // After a successful read, bildnr overrides aend: 0 gives 19 and a positive value gives 20. A
    // negative bildnr keeps the stored aend, or for the reserved family the incoming one.
    if (state.bildnr == 0)
        state.aend = 19;
    else if (state.bildnr > 0)
        state.aend = 20;

    stateOut = state;
    designOut = design;
    return std::nullopt;
}

void ReportUnreadableFittingString(const QString& text, const FittingStringError& error,
                                   const HandOverEnv& env)
{
    // A count error (field -1) is logged without a field number.
    const QString where = error.field < 0 ? QString() : QStringLiteral("Feld %1, ").arg(error.field);
    env.logEntry(kLogError, QStringLiteral("Gespeicherte Anpasswerte nicht lesbar (") + where
                                + error.reason + QStringLiteral("): ") + text);
    env.prompterOrDefault().error(Misc(kErrStoredFittingText, kErrStoredFittingKey));
}

bool ReadFittingString(TFittingState& state, TMultiCurveDesign& design, const HandOverEnv& env)
{
    const QString text = QString::fromStdString(state.anpstr);
    env.logEntry(QStringLiteral("ADAPTORSTRING-0: "), text);
    if (const auto error = ParseFittingString(text, state, design, env.separatorOrDefault())) {
        ReportUnreadableFittingString(text, *error, env);
        // anpstr "X" and altewerte false make the following start treat the fitting as new.
        state.anpstr = "X";
        state.altewerte = false;
        return false;
    }
    for (int i = 0; i < 4; ++i)
        env.logEntry(QStringLiteral("ADAPTORSTRING-%1: ").arg(i + 1),
                     QString::number(state.indic[std::size_t(i)]));
    return true;
}

QStringList ReadSoftFittingString(const QString& text)
{
    QStringList fields = SplitFittingString(text);
    // Field 6 is only rewritten when present, and the first matching letter wins, because the
    // replaced digit contains no later letter: "AC" gives "0".
    if (fields.size() > 6) {
        QString& profile = fields[6];
        if (profile.contains(QLatin1Char('A')))
            profile = QStringLiteral("0");
        if (profile.contains(QLatin1Char('B')))
            profile = QStringLiteral("1");
        if (profile.contains(QLatin1Char('C')))
            profile = QStringLiteral("2");
    }
    return fields;
}

}  // namespace kepo

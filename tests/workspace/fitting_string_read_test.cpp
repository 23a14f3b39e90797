// Reading fixed fitting strings, malformed strings, the soft form and the
// number texts of the fitting string.
#include "workspace/fitting_string.h"

#include "platform/log.h"
#include "platform/prompter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace kepo {
namespace {

// The two decimal separators the tests pass. The reader accepts either one, as ReadLocaleNumber
// shows.
const QChar kComma = QLatin1Char(',');
const QChar kPoint = QLatin1Char('.');

// ---------------------------------------------------------------- numbers

TEST(FittingStringNumbers, FormatFixed)
{
    // digits caps the significant digits and decimals then pads with zeros. For example, 1234.5678
    // keeps five digits as 1234.6 and is padded to 1234,60. -0.001 loses its sign as 0,00, and
    // values near the double limit switch to exponent form.
    const struct {
        double value;
        int decimals, digits;
        QChar sep;
        const char* text;
    } cases[] = {
        {7.85, 2, 5, kComma, "7,85"},
        {7.85, 2, 5, kPoint, "7.85"},
        {9.6, 1, 4, kComma, "9,6"},
        {9.0, 1, 4, kComma, "9,0"},
        {-2.0, 2, 6, kComma, "-2,00"},
        {0.0, 2, 5, kComma, "0,00"},
        {-0.001, 2, 5, kComma, "0,00"},
        {0.006, 2, 5, kComma, "0,01"},
        {7.125, 2, 5, kComma, "7,13"},      // exact tie: half away from zero
        {-7.125, 2, 5, kComma, "-7,13"},
        {9.25, 1, 4, kComma, "9,3"},
        {2.675, 2, 5, kComma, "2,67"},      // just below the tie in binary
        {9.999, 2, 5, kComma, "10,00"},
        {123.456, 2, 5, kComma, "123,46"},
        {1234.5678, 2, 5, kComma, "1234,60"},   // five significant digits
        {12345.678, 2, 5, kComma, "12346,00"},
        {-12.5, 1, 4, kComma, "-12,5"},
        {0.35, 2, 4, kComma, "0,35"},
        {1.5, 0, 5, kComma, "2"},
        {1.5e300, 2, 5, kComma, "1,5E+300"},
        {9.99996e307, 2, 5, kComma, "1E+308"},
        {1.79769e308, 2, 5, kComma, "1,7976E+308"},     // 1,7977E+308 is beyond the largest double
        {-1.7976931348623157e308, 2, 5, kComma, "-1,7976E+308"},
    };
    // Each case is printed with its value and decimals/digits on failure, because several rows
    // share a value.
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals, c.digits, c.sep).toStdString(), c.text)
            << c.value << " " << c.decimals << "/" << c.digits;
}

TEST(FittingStringNumbers, ReadLocaleNumber)
{
    // Either separator is accepted whatever sep is, and so are surrounding blanks, a plus sign and
    // an exponent. Grouping as in "1.234,5", a second separator, trailing text, a lone sign or
    // exponent, and NAN all give nullopt.
    const struct {
        const char* text;
        QChar sep;
        std::optional<double> value;
    } cases[] = {
        {"7,85", kComma, 7.85},    {"7.85", kComma, 7.85},  {"7.85", kPoint, 7.85},
        {"7,85", kPoint, 7.85},    {"-0,4", kComma, -0.4},  {" +12,5 ", kComma, 12.5},
        {"1e2", kComma, 100.0},    {"2,5E-1", kComma, 0.25}, {"14", kPoint, 14.0},
        {",5", kComma, 0.5},       {"1.234,5", kComma, std::nullopt},
        {"1,2,3", kPoint, std::nullopt}, {"f", kComma, std::nullopt}, {"", kComma, std::nullopt},
        {"7,85x", kComma, std::nullopt}, {"-", kComma, std::nullopt}, {"1e", kComma, std::nullopt},
        {"NAN", kComma, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadLocaleNumber(QString::fromLatin1(c.text), c.sep), c.value)
            << "\"" << c.text << "\" with '" << char(c.sep.unicode()) << "'";
}

// ---------------------------------------------------------------- fixed strings

// A VANTO spherical fitting as the host stores it (German locale).
const char* const kVanto =
    "h#a#9,6#-0,4#7,85#8,60#9,40#10,50#7,8#8,6#9,2#-2,00#0,35#f#f#f#f#f#f#14#f#"
    "0,45#11,75#0,52#0#1#3#0000#1000#10#";

TEST(FittingStringRead, SphericalVanto)
{
    TFittingState s;
    TMultiCurveDesign d;
    // Fields are counted from 0 after splitting on '#': field 0 is the form letter, field 1 the
    // family, and the numbers follow. An empty optional means the string was read.
    ASSERT_FALSE(ParseFittingString(kVanto, s, d, kComma).has_value());
    EXPECT_EQ(s.seite, kFamilyVanto);
    EXPECT_FALSE(s.torisch);
    EXPECT_DOUBLE_EQ(s.m.dg, 9.6);
    EXPECT_DOUBLE_EQ(s.m.eps, -0.4);
    // asw derives from eps: round(-0.4 × 10 + 0.1) = round(-3.9) = -4. The noxFlat cases show the
    // same rule.
    EXPECT_EQ(s.m.asw, -4);
    EXPECT_DOUBLE_EQ(s.m.r0, 7.85);
    EXPECT_DOUBLE_EQ(s.m.r1, 8.6);
    EXPECT_DOUBLE_EQ(s.m.r2, 9.4);
    EXPECT_DOUBLE_EQ(s.m.r3, 10.5);
    EXPECT_DOUBLE_EQ(s.m.d0, 7.8);
    EXPECT_DOUBLE_EQ(s.m.d1, 8.6);
    EXPECT_DOUBLE_EQ(s.m.d2, 9.2);
    EXPECT_DOUBLE_EQ(s.m.dpt, -2.0);
    EXPECT_DOUBLE_EQ(s.m.epsper, 0.35);
    EXPECT_EQ(s.m.fi1, 14);
    EXPECT_DOUBLE_EQ(s.m.bb, 0.45);
    EXPECT_DOUBLE_EQ(s.m.rb, 11.75);
    EXPECT_DOUBLE_EQ(s.m.epshh, 0.52);
    EXPECT_EQ(s.m.zukctyp, 0);
    EXPECT_EQ(s.kcwahl, 1);
    EXPECT_EQ(s.ausgtyp, "-N");
    EXPECT_EQ(s.aend, 19);   // no image
    // The indic digits "0000" of field 27 read as all zero, and the "1000" of field 28 sets only
    // the first vis flag.
    EXPECT_EQ(s.indic, (TIndic{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s.vis, (TVIS{true, false, false, false, false}));
    EXPECT_EQ(s.status, 10);
}

// Field 29 and the other packed fields of kVanto replaced.
QString WithFields(const QString& base, std::initializer_list<std::pair<int, const char*>> changes)
{
    // Pads with empty fields when the index lies past the end, so a change can also lengthen the
    // string. The result gets its closing '#' back.
    QStringList f = SplitFittingString(base);
    for (const auto& [i, text] : changes) {
        while (f.size() <= i)
            f << QString();
        f[i] = QString::fromLatin1(text);
    }
    return f.join(QLatin1Char('#')) + QLatin1Char('#');
}

// A stored value at the top of the double range is written so that the next
// start reads it again, instead of discarding the whole stored fitting.
TEST(FittingStringRead, LargestNumbersReadBackAfterWriting)
{
    // The ratio check allows for the five-digit text: 1.79769e308 is written as 1.7976e308, a
    // relative change of about 5e-5, within the 1e-4 tolerance.
    for (const char* huge : {"1,79769E+308", "-1,7976931348623157E+308"}) {
        TFittingState s;
        TMultiCurveDesign d;
        ASSERT_FALSE(ParseFittingString(WithFields(kVanto, {{4, huge}}), s, d, kComma).has_value()) << huge;
        const QString written = BuildFittingString(s, d, kComma);
        TFittingState again;
        TMultiCurveDesign d2;
        EXPECT_FALSE(ParseFittingString(written, again, d2, kComma).has_value()) << written.toStdString();
        EXPECT_NEAR(again.m.r0 / s.m.r0, 1.0, 1e-4) << huge;
    }
}

// bildnr is set before parsing because aend depends on it: 0 gives 19, 7 gives 20, and -1 gives 3.
TEST(FittingStringRead, OptionFieldsTable)
{
    const struct {
        const char* name;
        QString text;
        int bildnr;
        int seite;
        TIndic indic;
        int kcwahl;
        const char* ausgtyp;
        int aend;
        bool torisch;
    } cases[] = {
        {"Sollanta", WithFields(kVanto, {{27, "2000"}, {28, "0010"}}), 0, kFamilySollanta,
         {0, 0, 0, 0, 0, 0}, 1, "-N", 19, false},
        {"ZU 1 stored as 2", WithFields(kVanto, {{1, "k"}, {27, "0200"}}), 0, kFamilyZu,
         {0, 0, 0, 0, 0, 0}, 1, "-N", 19, false},
        {"ZU stored 0 is ZU 3 Basis", WithFields(kVanto, {{1, "k"}, {27, "0000"}}), 0, kFamilyZu,
         {0, 3, 0, 0, 0, 0}, 1, "-N", 19, false},
        {"ZU 4 Reverse Basis", WithFields(kVanto, {{1, "k"}, {27, "0700"}}), 0, kFamilyZu,
         {0, 7, 0, 0, 0, 0}, 1, "-N", 19, false},
        {"KC -I confirmed", WithFields(kVanto, {{1, "c"}, {25, "8"}}), 0, kFamilyKeratoconus,
         {0, 0, 0, 0, 0, 0}, 2, "-I", 19, false},
        {"KC -F declined", WithFields(kVanto, {{1, "c"}, {25, "4"}}), 0, kFamilyKeratoconus,
         {0, 0, 0, 0, 0, 0}, 1, "-F", 19, false},
        {"optic zone with the Pro type", WithFields(kVanto, {{1, "c"}, {27, "0307"}}), 0,
         kFamilyKeratoconus, {0, 3, 0, 2, 1, 0}, 1, "-N", 19, false},
        {"image number > 0", kVanto, 7, kFamilyVanto, {0, 0, 0, 0, 0, 0}, 1, "-N", 20, false},
        {"negative image number keeps aend", kVanto, -1, kFamilyVanto, {0, 0, 0, 0, 0, 0}, 1, "-N", 3,
         false},
        {"family as a number", WithFields(kVanto, {{1, "1"}}), 0, kFamilyTelk, {0, 0, 0, 0, 0, 0}, 1,
         "-N", 19, false},
        {"noxFlat spherical", WithFields(kVanto, {{1, "o"}, {27, "1102"}}), 0, kFamilyNoxFlat,
         {1, 1, 0, 2, 0, 0}, 1, "-N", 19, false},
    };
    // Worked digits: in "0307" the final 7 gives indic[3] = 2 and indic[4] = 1, and in "1102" the
    // final 2 gives indic[3] = 2 and indic[4] = 0.
    for (const auto& c : cases) {
        TFittingState s;
        s.bildnr = c.bildnr;
        TMultiCurveDesign d;
        ASSERT_FALSE(ParseFittingString(c.text, s, d, kComma).has_value()) << c.name;
        EXPECT_EQ(s.seite, c.seite) << c.name;
        EXPECT_EQ(s.indic, c.indic) << c.name;
        EXPECT_EQ(s.kcwahl, c.kcwahl) << c.name;
        EXPECT_EQ(s.ausgtyp, c.ausgtyp) << c.name;
        EXPECT_EQ(s.aend, c.aend) << c.name;
        EXPECT_EQ(s.torisch, c.torisch) << c.name;
    }
}

TEST(FittingStringRead, VisFlagsAcceptJAndOne)
{
    TFittingState s;
    TMultiCurveDesign d;
    // 'J', 'j' and '1' all count as set. A group of one character fills only the first flag and
    // leaves the others false.
    ASSERT_FALSE(ParseFittingString(WithFields(kVanto, {{1, "b"}, {28, "J0j1"}}), s, d, kComma));
    EXPECT_EQ(s.vis, (TVIS{true, false, false, true, false}));
    ASSERT_FALSE(ParseFittingString(WithFields(kVanto, {{1, "b"}, {28, "1"}}), s, d, kComma));
    EXPECT_EQ(s.vis, (TVIS{true, false, false, false, false}));
}

// A toric keratoconus fitting of the "c" form: a stored design 0 reads as 2.
TEST(FittingStringRead, ToricKeratoconus)
{
    const char* const toric =
        "c#c#9,40#7,20#6,90#8,10#7,60#9,00#10,20#0,45#0,00#0,00#0,00#6,8#7,6#8,4#"
        "0,00#0,00#0,00#14#0,50#0,30#11,25#0,61#1#2#0#1002#0000#20#";
    TFittingState s;
    TMultiCurveDesign d;
    // In this form dg goes into both the design and the lens record, and field 20 ("0,50") becomes
    // ovdi.
    ASSERT_FALSE(ParseFittingString(toric, s, d, kComma).has_value());
    EXPECT_EQ(s.seite, kFamilyKeratoconus);
    EXPECT_TRUE(s.torisch);
    EXPECT_EQ(s.indic, (TIndic{1, 2, 0, 2, 0, 0}));
    EXPECT_DOUBLE_EQ(d.dg, 9.4);
    EXPECT_DOUBLE_EQ(s.m.dg, 9.4);
    EXPECT_DOUBLE_EQ(d.r0fl, 7.2);
    EXPECT_DOUBLE_EQ(d.r0st, 6.9);
    EXPECT_DOUBLE_EQ(d.r1fl, 8.1);
    EXPECT_DOUBLE_EQ(d.r1st, 7.6);
    EXPECT_DOUBLE_EQ(d.r2fl, 9.0);
    EXPECT_DOUBLE_EQ(d.r3fl, 10.2);
    EXPECT_DOUBLE_EQ(d.eps, 0.45);
    EXPECT_EQ(d.as, (std::array<std::int32_t, 4>{5, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(d.d0, 6.8);
    EXPECT_DOUBLE_EQ(d.d2, 8.4);
    EXPECT_EQ(s.m.fi1, 14);
    EXPECT_DOUBLE_EQ(d.ovdi, 0.5);
    EXPECT_EQ(s.m.zukctyp, 1);
    EXPECT_EQ(s.kcwahl, 2);
    EXPECT_EQ(s.status, 20);

    // The same string in the "h" form keeps design 0.
    TFittingState h;
    // Only field 0 changes. The "h" form keeps the stored design 0, where "c" read it as 2.
    ASSERT_FALSE(ParseFittingString(QString::fromLatin1(toric).replace(0, 1, "h"), h, d, kComma));
    EXPECT_EQ(h.indic[1], 0);
}

// PORLEN "ZU 4" toric is stored with digit 3 and read in layout C.
TEST(FittingStringRead, PorlenZu4)
{
    const char* const porlen =
        "h#q#9,60#7,80#7,50#8,1#8,2#8,3#8,4#9,1#9,2#9,3#9,4#10,1#10,2#10,3#10,4#"
        "7,8#8,6#9,2#1,00#0,30#11,25#0,48#0#0#0#3000#1010#10#";
    TFittingState s;
    TMultiCurveDesign d;
    // Quadrant radii run zone by zone from field 5, four per zone: 8,1 to 8,4 are zone 1, so
    // QuadrantRadius(2, 2) is 9,2 and (3, 4) is 10,4. d0, d1, d2 and ovdi follow.
    ASSERT_FALSE(ParseFittingString(porlen, s, d, kComma).has_value());
    EXPECT_EQ(s.seite, kFamilyPorlen);
    EXPECT_TRUE(s.torisch);
    EXPECT_EQ(s.indic[0], 1);
    EXPECT_EQ(s.indic[1], 1);
    EXPECT_DOUBLE_EQ(d.QuadrantRadius(1, 1), 8.1);
    EXPECT_DOUBLE_EQ(d.QuadrantRadius(1, 4), 8.4);
    EXPECT_DOUBLE_EQ(d.QuadrantRadius(2, 2), 9.2);
    EXPECT_DOUBLE_EQ(d.QuadrantRadius(3, 4), 10.4);
    EXPECT_DOUBLE_EQ(d.d0, 7.8);
    EXPECT_DOUBLE_EQ(d.d1, 8.6);
    EXPECT_DOUBLE_EQ(d.d2, 9.2);
    EXPECT_DOUBLE_EQ(d.ovdi, 1.0);
    EXPECT_EQ(s.vis, (TVIS{true, false, true, false, false}));
}

// noxFlat toric (toric periphery "Torus", indic[2] = 1): layout B, and the
// flat meridian goes back into the lens record.
const char* const kNoxFlatToric =
    "h#o#10,60#7,90#7,86#7,30#7,20#8,10#8,50#-0,50#0,00#0,20#0,30#6,0#7,2#8,8#"
    "7,20#8,00#8,40#-2,50#0,50#0,50#11,50#0,55#0#0#0#0112#1000#0#";

TEST(FittingStringRead, NoxFlatToricFillsTheLensRecord)
{
    TFittingState s;
    TMultiCurveDesign d;
    // In layout B the flat meridian fills the lens record: field 3 (7,90) is r0, fields 5, 7 and 8
    // are r1 to r3, field 9 is eps, and fields 13 to 15 are d0 to d2.
    ASSERT_FALSE(ParseFittingString(kNoxFlatToric, s, d, kComma).has_value());
    EXPECT_EQ(s.seite, kFamilyNoxFlat);
    EXPECT_TRUE(s.torisch);
    EXPECT_EQ(s.indic, (TIndic{0, 1, 1, 2, 0, 0}));
    EXPECT_DOUBLE_EQ(d.dg, 10.6);
    EXPECT_DOUBLE_EQ(s.m.dg, 10.6);
    EXPECT_DOUBLE_EQ(d.r0fl, 7.9);
    EXPECT_DOUBLE_EQ(d.r0st, 7.86);
    EXPECT_DOUBLE_EQ(s.m.r0, 7.9);
    EXPECT_DOUBLE_EQ(s.m.r1, 7.3);
    EXPECT_DOUBLE_EQ(s.m.r2, 8.1);
    EXPECT_DOUBLE_EQ(s.m.r3, 8.5);
    EXPECT_DOUBLE_EQ(s.m.d0, 6.0);
    EXPECT_DOUBLE_EQ(s.m.d1, 7.2);
    EXPECT_DOUBLE_EQ(s.m.d2, 8.8);
    EXPECT_DOUBLE_EQ(s.m.eps, -0.5);
    EXPECT_EQ(s.m.asw, -5);          // round(-5 + 0.1)
    EXPECT_DOUBLE_EQ(s.m.epsper, 0.0);
    // Field 19 ("-2,50") is written to both the power and the fourth band radius.
    EXPECT_DOUBLE_EQ(s.m.dpt, -2.5);
    EXPECT_DOUBLE_EQ(d.bandRadius[3], -2.5);
    EXPECT_DOUBLE_EQ(d.r1st, 7.2);
    EXPECT_DOUBLE_EQ(d.r2st, 8.0);
    EXPECT_DOUBLE_EQ(d.r3st, 8.4);
    // Each entry is round(10 × value + 0.1) of fields 9 to 12: -0.5 gives -5, 0 gives 0, 0.2 gives
    // 2 and 0.3 gives 3.
    EXPECT_EQ(d.as, (std::array<std::int32_t, 4>{-5, 0, 2, 3}));
    EXPECT_DOUBLE_EQ(d.ovdi, 0.5);
    EXPECT_EQ(s.m.fi1, 14);          // field 19 is not phi1 here
    EXPECT_EQ(s.aend, 19);
}

// The same string with the toric periphery "Sphäre" (indic[2] = 0) is read
// in layout A: torisch follows indic[2] for noxFlat.
TEST(FittingStringRead, NoxFlatSpherePeripheryReadsLayoutA)
{
    TFittingState s;
    TMultiCurveDesign d;
    // Only the indic group changes. "0102" puts 0 into indic[2], so the same fields are read at
    // layout A positions: field 3 (7,90) becomes eps, field 4 r0 and field 9 d1.
    ASSERT_FALSE(ParseFittingString(WithFields(kNoxFlatToric, {{27, "0102"}}), s, d, kComma).has_value());
    EXPECT_FALSE(s.torisch);
    EXPECT_DOUBLE_EQ(s.m.dg, 10.6);
    EXPECT_DOUBLE_EQ(s.m.eps, 7.9);
    EXPECT_EQ(s.m.asw, 79);
    EXPECT_DOUBLE_EQ(s.m.r0, 7.86);
    EXPECT_DOUBLE_EQ(s.m.r3, 8.1);
    EXPECT_DOUBLE_EQ(s.m.d0, 8.5);
    EXPECT_DOUBLE_EQ(s.m.d1, -0.5);
    EXPECT_DOUBLE_EQ(s.m.dpt, 0.2);
    EXPECT_DOUBLE_EQ(s.m.epsper, 0.3);
    EXPECT_EQ(s.m.fi1, 14);          // "-2,50" is not an integer
}

// PORLEN "AS": layout B with band radius 4 in field 19.
TEST(FittingStringRead, PorlenAs)
{
    const char* const porlen =
        "h#q#9,80#7,80#7,50#0,00#0,00#0,00#0,00#0,40#0,50#0,60#0,70#0,0#0,0#0,0#"
        "9,10#9,20#9,30#9,40#0,00#0,00#0,00#0,00#0#0#0#1000#0000#0#";
    TFittingState s;
    TMultiCurveDesign d;
    // as follows from fields 9 to 12 by the same rule as in noxFlat: 0,40 to 0,70 give 4 to 7.
    // Band radii 1 to 4 come from fields 16 to 19.
    ASSERT_FALSE(ParseFittingString(porlen, s, d, kComma).has_value());
    EXPECT_EQ(s.seite, kFamilyPorlen);
    EXPECT_TRUE(s.torisch);
    EXPECT_EQ(s.indic, (TIndic{1, 0, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(d.eps4, 0.7);
    EXPECT_EQ(d.as, (std::array<std::int32_t, 4>{4, 5, 6, 7}));
    EXPECT_EQ(d.bandRadius, (std::array<double, 4>{9.1, 9.2, 9.3, 9.4}));
    EXPECT_EQ(s.m.fi1, 14);          // untouched
}

// Stored option digits and answer codes read back, by family.
TEST(FittingStringRead, StoredFormsTable)
{
    // Some stored digits map to another design: for ZU the stored 0 reads as 3 and 2 as 0. For
    // keratoconus, "1350" gives design 5 while "0350" gives 3. For family "a", the third vis flag
    // chooses Sollanta over toric VANTO.
    const struct {
        const char* family;
        const char* answer;
        const char* indicGroup;
        const char* visGroup;
        int seite;
        TIndic indic;
        int kcwahl;
        const char* ausgtyp;
        bool torisch;
    } cases[] = {
        {"k", "0", "0000", "0000", kFamilyZu, {0, 3, 0, 0, 0, 0}, 0, "-N", false},
        {"k", "0", "0100", "0000", kFamilyZu, {0, 4, 0, 0, 0, 0}, 0, "-N", false},
        {"k", "0", "0200", "0000", kFamilyZu, {0, 0, 0, 0, 0, 0}, 0, "-N", false},
        {"k", "0", "0300", "0000", kFamilyZu, {0, 1, 0, 0, 0, 0}, 0, "-N", false},
        {"k", "0", "0400", "0000", kFamilyZu, {0, 2, 0, 0, 0, 0}, 0, "-N", false},
        {"k", "0", "0500", "0000", kFamilyZu, {0, 5, 0, 0, 0, 0}, 0, "-N", false},
        {"k", "0", "0800", "0000", kFamilyZu, {0, 8, 0, 0, 0, 0}, 0, "-N", false},
        {"k", "0", "2220", "0000", kFamilyZu, {2, 0, 2, 0, 0, 0}, 0, "-N", true},
        {"c", "1", "0000", "0000", kFamilyKeratoconus, {0, 0, 0, 0, 0, 0}, 1, "-N", false},
        {"c", "2", "0000", "0000", kFamilyKeratoconus, {0, 0, 0, 0, 0, 0}, 2, "-N", false},
        {"c", "3", "0000", "0000", kFamilyKeratoconus, {0, 0, 0, 0, 0, 0}, 0, "-F", false},
        {"c", "5", "0000", "0000", kFamilyKeratoconus, {0, 0, 0, 0, 0, 0}, 2, "-F", false},
        {"c", "6", "0000", "0000", kFamilyKeratoconus, {0, 0, 0, 0, 0, 0}, 0, "-I", false},
        {"c", "9", "0000", "0000", kFamilyKeratoconus, {0, 0, 0, 0, 0, 0}, 3, "-I", false},
        {"c", "0", "1350", "0000", kFamilyKeratoconus, {1, 5, 5, 0, 0, 0}, 0, "-N", true},
        {"c", "0", "0350", "0000", kFamilyKeratoconus, {0, 3, 5, 0, 0, 0}, 0, "-N", false},
        {"c", "0", "1009", "0000", kFamilyKeratoconus, {1, 0, 0, 4, 1, 0}, 0, "-N", true},
        {"q", "0", "0000", "0000", kFamilyPorlen, {0, 0, 0, 0, 0, 0}, 0, "-N", true},
        {"q", "0", "2000", "0000", kFamilyPorlen, {0, 1, 0, 0, 0, 0}, 0, "-N", true},
        {"q", "0", "3000", "0000", kFamilyPorlen, {1, 1, 0, 0, 0, 0}, 0, "-N", true},
        {"q", "0", "5000", "0000", kFamilyPorlen, {5, 0, 0, 0, 0, 0}, 0, "-N", true},
        {"o", "0", "1110", "0000", kFamilyNoxFlat, {1, 1, 1, 0, 0, 0}, 0, "-N", true},
        {"o", "0", "1100", "0000", kFamilyNoxFlat, {1, 1, 0, 0, 0, 0}, 0, "-N", false},
        {"a", "0", "2100", "0010", kFamilySollanta, {0, 1, 0, 0, 0, 0}, 0, "-N", false},
        {"a", "0", "2100", "0000", kFamilyVanto, {2, 1, 0, 0, 0, 0}, 0, "-N", true},
        {"b", "0", "0100", "00J0", kFamilyTelk, {0, 1, 0, 0, 0, 0}, 0, "-N", false},
        {"8", "0", "0000", "0000", kFamilySollanta, {0, 0, 0, 0, 0, 0}, 0, "-N", false},
        {"abc", "0", "0000", "0000", kFamilyVanto, {0, 0, 0, 0, 0, 0}, 0, "-N", false},
    };
    // Every value field a number, so that any layout can be read.
    QString numbers = QStringLiteral("h#x#");
    // Fields 2 to 24 hold the number 1, and fields 25 to 29 the zero codes and groups that each
    // case then replaces.
    for (int i = 2; i <= 24; ++i)
        numbers += QStringLiteral("1#");
    numbers += QStringLiteral("0#0#0000#0000#0#");
    for (const auto& c : cases) {
        // The answer code decides kcwahl and ausgtyp together: for example, 3 gives 0 and "-F", 5
        // gives 2 and "-F", and 9 gives 3 and "-I".
        const QString text = WithFields(numbers, {{1, c.family}, {25, c.answer}, {27, c.indicGroup}, {28, c.visGroup}});
        TFittingState s;
        TMultiCurveDesign d;
        ASSERT_FALSE(ParseFittingString(text, s, d, kComma).has_value()) << text.toStdString();
        EXPECT_EQ(s.seite, c.seite) << text.toStdString();
        EXPECT_EQ(s.indic, c.indic) << text.toStdString();
        EXPECT_EQ(s.kcwahl, c.kcwahl) << text.toStdString();
        EXPECT_EQ(s.ausgtyp, c.ausgtyp) << text.toStdString();
        EXPECT_EQ(s.torisch, c.torisch) << text.toStdString();
    }
}

TEST(FittingStringRead, FieldsReadWithADefault)
{
    const struct {
        const char* name;
        QString text;
        int fi1;
        int status;
    } cases[] = {
        {"phi1 filler", WithFields(kVanto, {{19, "f"}}), 14, 10},
        {"phi1 not a number", WithFields(kVanto, {{19, "x"}}), 14, 10},
        {"phi1 25 as stored by an old host", WithFields(kVanto, {{19, "25"}}), 25, 10},
        {"status not a number", WithFields(kVanto, {{29, "x"}}), 14, 0},
        {"29 fields", SplitFittingString(kVanto).mid(0, 29).join('#') + '#', 14, 0},
        {"no closing #", QString::fromLatin1(kVanto).chopped(1), 14, 10},
        {"fields after the status", QString::fromLatin1(kVanto) + "more#", 14, 10},
    };
    // Bad or missing optional fields fall back to a default instead of failing: fi1 to 14 and
    // status to 0. A missing closing '#' or extra fields after the status are accepted.
    for (const auto& c : cases) {
        TFittingState s;
        TMultiCurveDesign d;
        ASSERT_FALSE(ParseFittingString(c.text, s, d, kComma).has_value()) << c.name;
        EXPECT_EQ(s.m.fi1, c.fi1) << c.name;
        EXPECT_EQ(s.status, c.status) << c.name;
    }
}

TEST(FittingStringRead, WrittenSphericalPhi1OutOfRangeReadsAs14)
{
    TFittingState s;
    TMultiCurveDesign d;
    s.seite = kFamilyVanto;
    s.m.fi1 = 25;
    const QString text = BuildFittingString(s, d, kComma);
    // Writing a spherical fitting puts the filler "f" where the 25 stands, so it reads back as 14.
    // Reading, by contrast, keeps a stored 25, as the table above shows.
    EXPECT_EQ(SplitFittingString(text)[19], "f");
    TFittingState r;
    ASSERT_FALSE(ParseFittingString(text, r, d, kComma).has_value());
    EXPECT_EQ(r.m.fi1, 14);
}

// The reserved family opens the soft page; nothing else is restored.
TEST(FittingStringRead, ReservedFamilySwitchesToTheSoftLens)
{
    TFittingState s;
    s.neuewl = true;
    s.bildnr = 0;
    s.indic = {1, 2, 0, 0, 0, 0};
    s.m.r0 = 7.7;
    TMultiCurveDesign d;
    // Family "s" switches to the soft page before the other fields are checked, so even the answer
    // code "x" passes.
    ASSERT_FALSE(ParseFittingString(WithFields(kVanto, {{1, "s"}, {25, "x"}}), s, d, kComma));
    EXPECT_EQ(s.seite, kFamilySoft);
    EXPECT_TRUE(s.weich);
    EXPECT_FALSE(s.neuewl);
    EXPECT_EQ(s.aend, 19);
    // indic and the lens record keep the values they had before the call.
    EXPECT_EQ(s.indic, (TIndic{1, 2, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(s.m.r0, 7.7);
}

// ---------------------------------------------------------------- malformed

class MalformedFittingStringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        log.SetFileName(dir.filePath("KEPO.LOG"));
        // Errors go to the recording prompter and the log, and numbers are read with the comma.
        env.prompter = &prompter;
        env.log = &log;
        env.decimalSeparator = kComma;
    }
    QTemporaryDir dir;
    RecordingPrompter prompter;
    LogFile log;
    HandOverEnv env;
};

TEST_F(MalformedFittingStringTest, TellsTheFitterAndStartsANewFitting)
{
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"empty", ""},
        {"too few fields", "h#a#9,6#-0,4#7,85#"},
        {"28 fields", SplitFittingString(kVanto).mid(0, 28).join('#') + '#'},
        {"text in a radius", WithFields(kVanto, {{4, "7,8x"}})},
        {"filler in a value", WithFields(kVanto, {{12, "f"}})},
        {"toric filler in field 13", WithFields(kVanto, {{27, "2000"}})},
        {"answer code", WithFields(kVanto, {{25, "ja"}})},
        {"change code", WithFields(kVanto, {{26, ""}})},
        {"zukctyp", WithFields(kVanto, {{24, "0,5"}})},
        {"indic digits", WithFields(kVanto, {{27, "0a00"}})},
        {"indic group short", WithFields(kVanto, {{27, "00"}})},
        {"family letter", WithFields(kVanto, {{1, "z"}})},
        {"family number", WithFields(kVanto, {{1, "12"}})},
        {"PORLEN with the fillers of layout A", WithFields(kVanto, {{1, "q"}})},
    };
    // Each case starts from the same state, so the checks below can show that a failed read leaves
    // it untouched.
    for (const auto& c : cases) {
        TFittingState s;
        s.anpstr = c.text.toStdString();
        s.altewerte = true;
        s.seite = kNoFamily;
        s.m.r0 = 7.77;
        s.indic = {0, 1, 0, 0, 0, 0};
        s.aend = 5;
        TMultiCurveDesign d;
        d.r0fl = 7.66;
        prompter.clear();
        const int logBefore = log.Count();
        // A failed read changes only anpstr, which becomes "X", and altewerte, which becomes
        // false. seite, r0, indic, aend and the design keep their earlier values, so no part of a
        // bad string lands in them.
        EXPECT_FALSE(ReadFittingString(s, d, env)) << c.name;
        ASSERT_EQ(prompter.entries().size(), 1) << c.name;
        EXPECT_EQ(prompter.entries()[0].kind, Prompter::Kind::Error) << c.name;
        EXPECT_EQ(prompter.entries()[0].text, kErrStoredFittingText) << c.name;
        EXPECT_EQ(s.anpstr, "X") << c.name;
        EXPECT_FALSE(s.altewerte) << c.name;
        EXPECT_EQ(s.seite, kNoFamily) << c.name;
        EXPECT_DOUBLE_EQ(s.m.r0, 7.77) << c.name;
        EXPECT_EQ(s.indic, (TIndic{0, 1, 0, 0, 0, 0})) << c.name;
        EXPECT_EQ(s.aend, 5) << c.name;
        EXPECT_DOUBLE_EQ(d.r0fl, 7.66) << c.name;
        // Exactly two new log lines per failure, the second being the error.
        ASSERT_EQ(log.Count(), logBefore + 2) << c.name;   // ADAPTORSTRING-0 and the error
        EXPECT_TRUE(log.Lines().last().contains(">ERROR: >")) << c.name;
    }
}

// A string of the reserved family: ADAPTORSTRING-0 with the string, then
// indic[0] to indic[3] as they stand (nothing of the string is restored).
TEST_F(MalformedFittingStringTest, ReservedFamilyLogsTheAdaptorStrings)
{
    TFittingState s;
    s.anpstr = WithFields(kVanto, {{1, "s"}, {27, "9999"}}).toStdString();
    s.indic = {1, 2, 3, 4, 1, 0};
    s.bildnr = 2;
    TMultiCurveDesign d;
    // A reserved-family string counts as read: no prompt appears, and bildnr 2 gives aend 20 as
    // for ordinary strings.
    ASSERT_TRUE(ReadFittingString(s, d, env));
    EXPECT_TRUE(prompter.entries().isEmpty());
    EXPECT_EQ(s.aend, 20);
    const QStringList lines = log.Lines();
    ASSERT_EQ(lines.size(), 5);
    // The logged 1 to 4 come from s.indic and not from the "9999" group, which shows that the
    // group is not parsed.
    EXPECT_TRUE(lines[0].endsWith(">ADAPTORSTRING-0: >" + QString::fromStdString(s.anpstr)));
    EXPECT_TRUE(lines[1].endsWith(">ADAPTORSTRING-1: >1"));
    EXPECT_TRUE(lines[2].endsWith(">ADAPTORSTRING-2: >2"));
    EXPECT_TRUE(lines[3].endsWith(">ADAPTORSTRING-3: >3"));
    EXPECT_TRUE(lines[4].endsWith(">ADAPTORSTRING-4: >4"));
}

// ---------------------------------------------------------------- soft form

TEST(SoftFittingString, Fields)
{
    // The form-letter field becomes a digit: A is 0, B is 1 and C is 2. With two letters the one
    // earlier in that order wins, so "CA" gives 0 and "BC" gives 1. Missing fields stay missing,
    // and an empty field stays empty.
    const struct {
        const char* text;
        QStringList fields;
    } cases[] = {
        {"w#8#1#8,60#14,20#8,00# B#3#", {"w", "8", "1", "8,60", "14,20", "8,00", "1", "3"}},
        {"w#8#0#8,40#14,00#8,00# A#0#", {"w", "8", "0", "8,40", "14,00", "8,00", "0", "0"}},
        {"w#8#0#8,40#14,00#8,00# C#", {"w", "8", "0", "8,40", "14,00", "8,00", "2"}},
        {"w#8#0#8,40#14,00#8,00#CA#", {"w", "8", "0", "8,40", "14,00", "8,00", "0"}},
        {"w#8#0#8,40#14,00#8,00#BC#", {"w", "8", "0", "8,40", "14,00", "8,00", "1"}},
        {"w#8#0#8,40#14,00#8,00##", {"w", "8", "0", "8,40", "14,00", "8,00", ""}},
        {"w#8#2#", {"w", "8", "2"}},
        {"w#7#1#8,60", {"w", "7", "1", "8,60"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadSoftFittingString(c.text), c.fields) << c.text;
}

}  // namespace
}  // namespace kepo

// Writing a fitting and reading it back gives the same fitting, for every
// family, sub-type and layout, under a decimal comma and a decimal point.
#include "workspace/fitting_string.h"

#include "platform/locale_info.h"
#include "platform/log.h"
#include "platform/prompter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace kepo {
namespace {

// Layout A is always written with torisch false and compared on the lens record `m`. B and C are
// written with torisch true and compared mainly on the design record. Only the two PORLEN ZU 4
// cases use C.
enum class Layout { A, B, C };

// A fitting whose values are already at the written precision.
void BaseFitting(TFittingState& s, TMultiCurveDesign& d)
{
    // With a positive image number reading replaces aend: the file test reads with bildnr 4 and
    // gets 20, not the written 3.
    s.bildnr = -1;   // keeps aend as written
    s.aend = 3;
    s.status = 20;
    s.kcwahl = 0;
    s.ausgtyp = "-N";
    TScrolldaten& m = s.m;
    // Every lens value has no more digits than layout A writes: one decimal for dg, eps and d0 to
    // d2, two for the radii, dpt and epsper. Reading them back therefore lands within tol of the
    // value set.
    m.dg = 9.6;
    m.eps = -0.4;
    // asw is not among the written fields. It is set to eps in tenths because reading derives it
    // that way: the precision test writes eps as -0,3 and reads asw -3.
    m.asw = -4;
    m.r0 = 7.85;
    m.r1 = 8.6;
    m.r2 = 9.4;
    m.r3 = 10.55;
    m.d0 = 7.8;
    m.d1 = 8.6;
    m.d2 = 9.2;
    m.dpt = -2.25;
    m.epsper = 0.35;
    m.bb = 0.45;
    m.rb = 11.75;
    m.epshh = 0.52;
    m.zukctyp = 1;
    m.fi1 = 14;
    // Design values carry two decimals except d0 to d2, which layout B writes with one decimal
    // (7.75 becomes 7,8 in the layout B string test).
    d.dg = 9.65;
    d.r0fl = 7.85;
    d.r0st = 7.45;
    d.r1fl = 8.65;
    d.r1st = 8.25;
    d.r2fl = 9.45;
    d.r3fl = 10.65;
    d.eps = 0.45;
    d.eps2 = -0.3;
    d.eps3 = 0.55;
    d.eps4 = 0.6;
    // as is compared after a layout B round trip but has no field of its own. It holds eps, eps2,
    // eps3 and eps4 in tenths (0.45 gives 5, -0.3 gives -3, 0.55 gives 6), so it matches what
    // reading produces.
    d.as = {5, -3, 6, 6};
    d.d0 = 7.8;
    d.d1 = 8.6;
    d.d2 = 9.2;
    d.bandRadius = {10.1, 10.2, 10.3, 10.4};
    d.ovdi = 0.5;
    // Twelve radii for layout C, from 8.05 up to 11.90 in steps of 0.35, each at two decimals once
    // rounded.
    for (int i = 0; i < 12; ++i)
        d.quadrantRadius[std::size_t(i)] = 8.05 + 0.35 * i;
}

// One round-trip row. The expected fields hold what reading yields, which differs from the setup
// where writing stores a different form or drops a value.
struct RoundTripCase {
    std::string name;
    Layout layout;
    std::function<void(TFittingState&, TMultiCurveDesign&)> setup;
    int expectedSeite;
    TIndic expectedIndic;
    int expectedFi1;   // -1: not written (PORLEN)
};

// The defaults mean "unchanged". No expectedIndic expects the indic set here. An expectedSeite of
// -2 expects seite itself. An expectedFi1 of 14 matches the fi1 that BaseFitting sets.
RoundTripCase Case(std::string name, int seite, Layout layout, TIndic indic,
                   std::function<void(TFittingState&, TMultiCurveDesign&)> more = {},
                   std::optional<TIndic> expectedIndic = std::nullopt, int expectedFi1 = 14,
                   int expectedSeite = -2)
{
    // The lambda captures by value, so each case keeps its own seite, indic and extra step after
    // Case returns. `more` runs last, so it can override anything BaseFitting or the layout set.
    auto setup = [=](TFittingState& s, TMultiCurveDesign& d) {
        BaseFitting(s, d);
        s.seite = seite;
        s.indic = indic;
        s.torisch = layout != Layout::A;
        if (more)
            more(s, d);
    };
    return {std::move(name), layout, setup, expectedSeite == -2 ? seite : expectedSeite,
            expectedIndic.value_or(indic), expectedFi1};
}

std::vector<RoundTripCase> Cases()
{
    // Makes an extra step that sets the first four vis flags and clears the fifth.
    auto vis = [](bool a, bool b, bool c, bool e) {
        return [=](TFittingState& s, TMultiCurveDesign&) { s.vis = {a, b, c, e, false}; };
    };
    // Each family is covered in spherical and toric sub-types. The TELK toric row writes fi1 30
    // and expects 14 back, so an out-of-range phi1 does not survive the trip.
    std::vector<RoundTripCase> cases = {
        Case("VANTO spherical", kFamilyVanto, Layout::A, {0, 0, 0, 0, 0, 0}, vis(true, false, false, false)),
        Case("VANTO MAC", kFamilyVanto, Layout::B, {1, 0, 0, 0, 0, 0}),
        Case("VANTO toric", kFamilyVanto, Layout::B, {2, 1, 0, 0, 0, 0}, vis(false, true, false, true)),
        Case("TELK spherical, Telk F", kFamilyTelk, Layout::A, {0, 1, 0, 0, 0, 0}),
        Case("TELK MAC", kFamilyTelk, Layout::B, {1, 0, 0, 0, 0, 0}),
        Case("TELK toric, phi1 out of range", kFamilyTelk, Layout::B, {2, 1, 0, 0, 0, 0},
             [](TFittingState& s, TMultiCurveDesign&) { s.m.fi1 = 30; }, std::nullopt, 14),
        Case("ZU3-MAC", kFamilyZu, Layout::B, {1, 3, 0, 0, 0, 0}),
        Case("ZU toric, oval 1,0", kFamilyZu, Layout::B, {2, 5, 2, 0, 0, 0}),
        Case("KC spherical, -I", kFamilyKeratoconus, Layout::A, {0, 3, 0, 2, 1, 0},
             [](TFittingState& s, TMultiCurveDesign&) {
                 // fi1 20 is in range for keratoconus and reads back as 20.
                 s.kcwahl = 2;
                 s.ausgtyp = "-I";
                 s.m.fi1 = 20;
             },
             std::nullopt, 20),
        Case("KC spherical, -F declined", kFamilyKeratoconus, Layout::A, {0, 6, 0, 1, 0, 0},
             [](TFittingState& s, TMultiCurveDesign&) {
                 // A small phi1 of 4 also survives the trip here, so the range depends on the
                 // family and not only on size.
                 s.kcwahl = 1;
                 s.ausgtyp = "-F";
                 s.m.fi1 = 4;
             },
             std::nullopt, 4),
        // Toric keratoconus: the type list index travels in indic[2].
        Case("KC toric", kFamilyKeratoconus, Layout::B, {1, 4, 3, 1, 1, 0},
             [](TFittingState& s, TMultiCurveDesign&) {
                 // Writing copies indic[1] into indic[2] for toric keratoconus (3 becomes 4). The
                 // read-back indic therefore differs from the one set here in that slot only.
                 s.kcwahl = 2;
                 s.ausgtyp = "-F";
             },
             TIndic{1, 4, 4, 1, 1, 0}),
        Case("PORLEN AS spherical", kFamilyPorlen, Layout::B, {0, 0, 0, 0, 0, 0}, vis(true, true, true, true),
             std::nullopt, -1),
        Case("PORLEN AS toric", kFamilyPorlen, Layout::B, {1, 0, 0, 0, 0, 0}, vis(true, false, false, false),
             std::nullopt, -1),
        Case("PORLEN ZU 4 spherical", kFamilyPorlen, Layout::C, {0, 1, 0, 0, 0, 0}, vis(false, true, true, false),
             std::nullopt, -1),
        Case("PORLEN ZU 4 toric", kFamilyPorlen, Layout::C, {1, 1, 0, 0, 0, 0}, {}, std::nullopt, -1),
        Case("noxFlat spherical", kFamilyNoxFlat, Layout::A, {1, 1, 0, 2, 0, 0}, vis(true, false, false, false)),
        Case("noxFlat toric", kFamilyNoxFlat, Layout::B, {0, 0, 1, 3, 0, 0},
             [](TFittingState&, TMultiCurveDesign& d) {
                 // These st radii have their own fields in the noxFlat toric string, so the check
                 // compares them with the values set here.
                 d.r1st = 8.35;
                 d.r2st = 9.15;
                 d.r3st = 10.25;
             }),
        Case("Sollanta", kFamilySollanta, Layout::A, {0, 0, 0, 0, 0, 0}, vis(false, false, true, false)),
        // Its page sets vis[2]; writing makes sure of it.
        Case("Sollanta without the flag", kFamilySollanta, Layout::A, {0, 0, 0, 0, 0, 0}),
    };
    // Covers design types 0 to 8. Some of them, such as 0 and 4, are written in a stored form (2
    // and 1), yet each must read back as the type set here.
    for (int type = 0; type < 9; ++type)
        cases.push_back(Case("ZU spherical, design type " + std::to_string(type), kFamilyZu, Layout::A,
                             {0, type, 0, 0, 0, 0}));
    return cases;
}

// Compares the state read back (r, rd) with the state before writing (w, wd). Scalar fields common
// to all layouts come first, then the per-layout fields.
void ExpectSameFitting(const RoundTripCase& c, const TFittingState& w, const TMultiCurveDesign& wd,
                       const TFittingState& r, const TMultiCurveDesign& rd)
{
    // The inputs are already at written precision, so only binary parsing error remains and a very
    // tight tolerance is enough.
    constexpr double tol = 1e-9;
    EXPECT_EQ(r.seite, c.expectedSeite);
    EXPECT_EQ(r.indic, c.expectedIndic);
    // Sollanta always reads vis[2] as set, because writing sets it whatever the input held.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.vis[std::size_t(i)], w.vis[std::size_t(i)] || (i == 2 && c.expectedSeite == kFamilySollanta))
            << "vis[" << i << "]";
    EXPECT_EQ(r.torisch, c.layout != Layout::A);
    EXPECT_EQ(r.kcwahl, w.kcwahl);
    EXPECT_EQ(r.ausgtyp, w.ausgtyp);
    EXPECT_EQ(r.aend, w.aend);
    EXPECT_EQ(r.status, w.status);
    EXPECT_NEAR(r.m.bb, w.m.bb, tol);
    EXPECT_NEAR(r.m.rb, w.m.rb, tol);
    EXPECT_NEAR(r.m.epshh, w.m.epshh, tol);
    EXPECT_EQ(r.m.zukctyp, w.m.zukctyp);
    // PORLEN rows pass -1 because writing forces fi1 to 0 for that family, as the stored-form test
    // checks.
    if (c.expectedFi1 >= 0) {
        EXPECT_EQ(r.m.fi1, c.expectedFi1);
    }

    const TScrolldaten& wm = w.m;
    const TScrolldaten& rm = r.m;
    switch (c.layout) {
    case Layout::A:
        EXPECT_NEAR(rm.dg, wm.dg, tol);
        EXPECT_NEAR(rm.eps, wm.eps, tol);
        EXPECT_EQ(rm.asw, wm.asw);
        EXPECT_NEAR(rm.r0, wm.r0, tol);
        EXPECT_NEAR(rm.r1, wm.r1, tol);
        EXPECT_NEAR(rm.r2, wm.r2, tol);
        EXPECT_NEAR(rm.r3, wm.r3, tol);
        EXPECT_NEAR(rm.d0, wm.d0, tol);
        EXPECT_NEAR(rm.d1, wm.d1, tol);
        EXPECT_NEAR(rm.d2, wm.d2, tol);
        EXPECT_NEAR(rm.dpt, wm.dpt, tol);
        EXPECT_NEAR(rm.epsper, wm.epsper, tol);
        break;
    case Layout::B:
        if (c.expectedSeite == kFamilyNoxFlat) {
            // The lens record carries the flat meridian both ways.
            EXPECT_NEAR(rm.dg, wm.dg, tol);
            EXPECT_NEAR(rm.r0, wm.r0, tol);
            // r0st is not carried for noxFlat. It is derived as r0 minus 0.04: 7.85 gives 7.81,
            // and in the write test 7.9 gives field 4 "7,86".
            EXPECT_NEAR(rd.r0st, wm.r0 - 0.04, tol);
            EXPECT_NEAR(rm.dpt, wm.dpt, tol);
            EXPECT_NEAR(rm.r1, wm.r1, tol);
            EXPECT_NEAR(rm.r2, wm.r2, tol);
            EXPECT_NEAR(rm.r3, wm.r3, tol);
            EXPECT_NEAR(rm.d0, wm.d0, tol);
            EXPECT_NEAR(rm.d1, wm.d1, tol);
            EXPECT_NEAR(rm.d2, wm.d2, tol);
            EXPECT_NEAR(rm.eps, wm.eps, tol);
            EXPECT_EQ(rm.asw, wm.asw);
            EXPECT_NEAR(rm.epsper, wm.epsper, tol);
            EXPECT_NEAR(rd.r1st, wd.r1st, tol);
            EXPECT_NEAR(rd.r2st, wd.r2st, tol);
            EXPECT_NEAR(rd.r3st, wd.r3st, tol);
            break;
        }
        EXPECT_NEAR(rd.dg, wd.dg, tol);
        // The lens record's dg is filled from the design's dg on reading, so both are checked
        // against the written design.
        EXPECT_NEAR(rm.dg, wd.dg, tol);
        EXPECT_NEAR(rd.r0fl, wd.r0fl, tol);
        EXPECT_NEAR(rd.r0st, wd.r0st, tol);
        EXPECT_NEAR(rd.r1fl, wd.r1fl, tol);
        EXPECT_NEAR(rd.r1st, wd.r1st, tol);
        EXPECT_NEAR(rd.r2fl, wd.r2fl, tol);
        EXPECT_NEAR(rd.r3fl, wd.r3fl, tol);
        EXPECT_NEAR(rd.eps, wd.eps, tol);
        EXPECT_NEAR(rd.eps2, wd.eps2, tol);
        EXPECT_NEAR(rd.eps3, wd.eps3, tol);
        EXPECT_NEAR(rd.eps4, wd.eps4, tol);
        EXPECT_EQ(rd.as, wd.as);
        EXPECT_NEAR(rd.d0, wd.d0, tol);
        EXPECT_NEAR(rd.d1, wd.d1, tol);
        EXPECT_NEAR(rd.d2, wd.d2, tol);
        // Field 19 carries fi1 when it is in range (14 in BaseFitting). Band radius 4 therefore
        // only survives for PORLEN, which writes it there and fi1 nowhere.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(rd.bandRadius[std::size_t(i)], wd.bandRadius[std::size_t(i)], tol);
        if (c.expectedSeite == kFamilyPorlen) {
            EXPECT_NEAR(rd.bandRadius[3], wd.bandRadius[3], tol);
        }
        EXPECT_NEAR(rd.ovdi, wd.ovdi, tol);
        break;
    case Layout::C:
        EXPECT_NEAR(rd.dg, wd.dg, tol);
        EXPECT_NEAR(rm.dg, wd.dg, tol);
        EXPECT_NEAR(rd.r0fl, wd.r0fl, tol);
        EXPECT_NEAR(rd.r0st, wd.r0st, tol);
        // All twelve quadrant radii travel in layout C. The index is streamed to tell which one
        // failed.
        for (int i = 0; i < 12; ++i)
            EXPECT_NEAR(rd.quadrantRadius[std::size_t(i)], wd.quadrantRadius[std::size_t(i)], tol) << i;
        EXPECT_NEAR(rd.d0, wd.d0, tol);
        EXPECT_NEAR(rd.d1, wd.d1, tol);
        EXPECT_NEAR(rd.d2, wd.d2, tol);
        EXPECT_NEAR(rd.ovdi, wd.ovdi, tol);
        break;
    }
}

// Every field, the last included, ends with '#', so a complete string has one '#' per field. The
// layout A string, for example, has 30 of them.
int FieldCount(const QString& s)
{
    return int(s.count(QLatin1Char('#')));
}

// Each of the 28 cases is written and read under both separators in all four pairings. A string
// written with a comma must parse when the reader is given a point, and the other way round.
TEST(FittingStringRoundTrip, EveryFamilySubTypeAndLayout)
{
    for (const RoundTripCase& c : Cases()) {
        for (QChar writeSep : {QLatin1Char(','), QLatin1Char('.')}) {
            for (QChar readSep : {QLatin1Char(','), QLatin1Char('.')}) {
                SCOPED_TRACE(c.name + " written with '" + char(writeSep.unicode()) + "' read with '"
                             + char(readSep.unicode()) + "'");
                TFittingState written;
                TMultiCurveDesign writtenDesign;
                c.setup(written, writtenDesign);
                // Copies are taken first because BuildFittingString changes its input, storing
                // indic forms and forcing PORLEN's torisch and fi1.
                const TFittingState before = written;
                const TMultiCurveDesign beforeDesign = writtenDesign;
                const QString text = BuildFittingString(written, writtenDesign, writeSep);
                // 30 fields: field 27 holds the indic group, field 28 the four vis flags as
                // digits, field 29 the status.
                EXPECT_EQ(FieldCount(text), 30) << text.toStdString();
                EXPECT_TRUE(text.startsWith(QStringLiteral("h#"))) << text.toStdString();
                EXPECT_TRUE(text.endsWith(QLatin1Char('#')));

                TFittingState read;
                // Matches BaseFitting so that aend is kept as written and can be compared.
                read.bildnr = -1;
                TMultiCurveDesign readDesign;
                // An engaged result means the parse failed. The test then stops this pairing and
                // prints the text.
                ASSERT_FALSE(ParseFittingString(text, read, readDesign, readSep).has_value())
                    << text.toStdString();
                // The noxFlat toric copy works on the values before writing.
                ExpectSameFitting(c, before, c.expectedSeite == kFamilyNoxFlat ? beforeDesign : writtenDesign,
                                  read, readDesign);
            }
        }
    }
}

// The stored form stays in the state after writing.
TEST(FittingStringRoundTrip, StoredFormStaysInTheState)
{
    // For each row, `indic` and `torisch` go in and `stored` is the indic left in the state after
    // writing. `indicGroup` is the text of field 27.
    const struct {
        int seite;
        TIndic indic;
        bool torisch;
        TIndic stored;
        const char* indicGroup;
    } cases[] = {
        {kFamilyZu, {0, 0, 0, 0, 0, 0}, false, {0, 2, 0, 0, 0, 0}, "0200"},
        {kFamilyZu, {0, 4, 0, 0, 0, 0}, false, {0, 1, 0, 0, 0, 0}, "0100"},
        {kFamilyZu, {0, 7, 0, 0, 0, 0}, false, {0, 7, 0, 0, 0, 0}, "0700"},
        {kFamilyKeratoconus, {1, 5, 2, 0, 0, 0}, true, {1, 5, 5, 0, 0, 0}, "1550"},
        {kFamilyKeratoconus, {0, 5, 2, 0, 0, 0}, false, {0, 5, 2, 0, 0, 0}, "0520"},
        {kFamilyKeratoconus, {0, 2, 0, 2, 1, 0}, false, {0, 2, 0, 2, 1, 0}, "0207"},
        {kFamilyPorlen, {0, 0, 0, 0, 0, 0}, true, {0, 0, 0, 0, 0, 0}, "0000"},
        {kFamilyPorlen, {1, 0, 0, 0, 0, 0}, true, {1, 0, 0, 0, 0, 0}, "1000"},
        {kFamilyPorlen, {0, 1, 0, 0, 0, 0}, true, {2, 1, 0, 0, 0, 0}, "2100"},
        {kFamilyPorlen, {1, 1, 0, 0, 0, 0}, true, {3, 1, 0, 0, 0, 0}, "3100"},
        {kFamilyNoxFlat, {1, 0, 1, 3, 0, 0}, true, {1, 0, 1, 3, 0, 0}, "1013"},
    };
    for (const auto& c : cases) {
        TFittingState s;
        TMultiCurveDesign d;
        BaseFitting(s, d);
        s.seite = c.seite;
        s.indic = c.indic;
        s.torisch = c.torisch;
        // Splitting on '#' gives 31 parts: 30 fields and an empty tail. Index 27 is the indic
        // group.
        const QStringList fields = BuildFittingString(s, d, QLatin1Char(',')).split(QLatin1Char('#'));
        EXPECT_EQ(s.indic, c.stored) << c.indicGroup;
        EXPECT_EQ(fields[27], QString::fromLatin1(c.indicGroup));
        // Writing PORLEN leaves torisch true and fi1 0 in the state, even for the spherical
        // sub-types.
        if (c.seite == kFamilyPorlen) {
            EXPECT_TRUE(s.torisch);
            EXPECT_EQ(s.m.fi1, 0);
        }
    }
}

// Whole strings written under a decimal comma, field by field as the layout
// table gives them (decimals, significant digits, fillers, stored forms).
TEST(FittingStringWrite, EachLayoutFieldByField)
{
    // Byte-exact strings under a decimal comma. Each setup starts from a default state, so unset
    // values appear as zeros or fillers.
    const struct {
        const char* name;
        std::function<void(TFittingState&, TMultiCurveDesign&)> setup;
        const char* expected;
    } cases[] = {
        {"layout A: TELK spherical",
         [](TFittingState& s, TMultiCurveDesign&) {
             s.seite = kFamilyTelk;
             s.indic = {0, 1, 0, 0, 0, 0};
             s.vis = {true, false, true, false, false};
             s.kcwahl = 1;
             s.ausgtyp = "-F";
             s.aend = 3;
             s.status = 10;
             TScrolldaten& m = s.m;
             // In the expected string, r3 1234.567 keeps five significant digits, 1234.6, then is
             // padded to 1234,60. d2 9.25 becomes 9,3 and epsper -0.004 becomes 0,00.
             m.dg = 9.64;            // 1 decimal
             m.eps = -0.36;          // 1 decimal
             m.r0 = 7.856;
             m.r1 = 8.6;
             m.r2 = 123.456;
             m.r3 = 1234.567;        // 5 significant digits
             m.d0 = 7.86;
             m.d1 = 8.64;
             m.d2 = 9.25;            // exact tie
             m.dpt = -1234.567;      // 6 significant digits
             m.epsper = -0.004;      // no "-0"
             m.fi1 = 4;
             m.bb = 0.3;
             m.rb = 12.5;
             m.epshh = -0.123;
             m.zukctyp = 0;
         },
         "h#b#9,6#-0,4#7,86#8,60#123,46#1234,60#7,9#8,6#9,3#-1234,57#0,00#f#f#f#f#f#f#4#f#"
         "0,30#12,50#-0,12#0#4#3#0100#1010#10#"},
        {"layout A: Sollanta, phi1 out of range",
         [](TFittingState& s, TMultiCurveDesign&) {
             s.seite = kFamilySollanta;
             s.m.dg = 9.4;
             s.m.eps = 0.5;
             s.m.r0 = 7.7;
             // fi1 3 is written as the filler "f" in field 19. vis[2] shows as 1 in "0010"
             // although the setup set no vis flag.
             s.m.fi1 = 3;
             s.m.dpt = 0.0;
         },
         "h#a#9,4#0,5#7,70#0,00#0,00#0,00#0,0#0,0#0,0#0,00#0,00#f#f#f#f#f#f#f#f#"
         "0,00#0,00#0,00#0#0#0#0000#0010#0#"},
        {"layout B: ZU toric, phi1 out of range gives band radius 4",
         [](TFittingState& s, TMultiCurveDesign& d) {
             s.seite = kFamilyZu;
             s.torisch = true;
             s.indic = {2, 0, 1, 0, 0, 0};   // design type "ZU 1 " stored as 2
             s.kcwahl = 2;
             s.ausgtyp = "-I";
             // fi1 25 is out of range, so field 19 carries band radius 4 (10,40). In the
             // keratoconus case below, fi1 24 takes that field instead.
             s.m.fi1 = 25;
             s.m.dg = 9.1;                  // not written in layout B
             s.m.bb = 0.3;
             s.m.rb = 12.5;
             s.m.epshh = 0.6;
             d.dg = 9.6;
             d.r0fl = 7.9;
             d.r0st = 7.45;
             d.r1fl = 8.7;
             d.r1st = 8.25;
             d.r2fl = 9.5;
             d.r3fl = 10.8;
             d.eps = 0.5;
             d.eps2 = -0.3;
             d.eps3 = 0.0;
             d.eps4 = 0.123;
             d.d0 = 7.75;                   // exact tie, 1 decimal
             d.d1 = 8.5;
             d.d2 = 9.04;
             d.bandRadius = {10.1, 10.2, 10.3, 10.4};
             // ovdi 123.456 keeps four significant digits, 123.5, and is padded to two decimals as
             // 123,50.
             d.ovdi = 123.456;              // 4 significant digits
         },
         "h#k#9,60#7,90#7,45#8,70#8,25#9,50#10,80#0,50#-0,30#0,00#0,12#7,8#8,5#9,0#"
         "10,10#10,20#10,30#10,40#123,50#0,30#12,50#0,60#0#8#0#2210#0000#0#"},
        {"layout B: keratoconus toric, phi1 in range",
         [](TFittingState& s, TMultiCurveDesign& d) {
             s.seite = kFamilyKeratoconus;
             s.torisch = true;
             s.indic = {1, 5, 2, 1, 1, 0};  // type copied into indic[2]; zone 1 + 5
             s.kcwahl = 2;
             s.ausgtyp = "-N";
             s.m.fi1 = 24;
             s.m.zukctyp = 1;
             d.dg = 9.2;
             d.r0fl = 7.1;
             d.r0st = 6.6;
             // Only band radius 4 is set, and it does not appear: field 19 holds fi1 24 and the
             // fifth indic digit is 1 + 5.
             d.bandRadius = {0.0, 0.0, 0.0, 11.1};
             d.ovdi = 0.5;
         },
         "h#c#9,20#7,10#6,60#0,00#0,00#0,00#0,00#0,00#0,00#0,00#0,00#0,0#0,0#0,0#"
         "0,00#0,00#0,00#24#0,50#0,00#0,00#0,00#1#2#0#1556#0000#0#"},
        {"layout B: PORLEN AS toric, band radius 4 in field 19",
         [](TFittingState& s, TMultiCurveDesign& d) {
             s.seite = kFamilyPorlen;
             s.torisch = false;              // writing sets it
             s.indic = {1, 0, 0, 0, 0, 0};
             // Writing also stores the indic form {1,0}, shown as "1000", and field 19 carries
             // band radius 4, 9,40.
             s.m.fi1 = 14;                  // writing sets 0
             d.dg = 9.8;
             d.r0fl = 7.8;
             d.r0st = 7.5;
             d.eps = 0.4;
             d.eps2 = 0.5;
             d.eps3 = 0.6;
             d.eps4 = 0.7;
             d.bandRadius = {9.1, 9.2, 9.3, 9.4};
         },
         "h#q#9,80#7,80#7,50#0,00#0,00#0,00#0,00#0,40#0,50#0,60#0,70#0,0#0,0#0,0#"
         "9,10#9,20#9,30#9,40#0,00#0,00#0,00#0,00#0#0#0#1000#0000#0#"},
        {"layout B: noxFlat toric, lens record copied, dpt in field 19",
         [](TFittingState& s, TMultiCurveDesign& d) {
             s.seite = kFamilyNoxFlat;
             s.torisch = true;
             s.indic = {0, 1, 1, 2, 0, 0};
             s.vis = {true, false, false, false, false};
             TScrolldaten& m = s.m;
             // dg, r0 and eps in fields 2, 3 and 9 come from this record, not the design. Field 4
             // is r0 minus 0.04, 7,86. r1st to r3st appear both in fields 6 to 8 and in fields 16
             // to 18, and dpt takes field 19.
             m.r0 = 7.9;
             m.eps = -0.5;
             m.epsper = 0.0;
             m.dg = 10.6;
             m.r1 = 7.3;
             m.r2 = 8.1;
             m.r3 = 8.5;
             m.d0 = 6.0;
             m.d1 = 7.2;
             m.d2 = 8.8;
             m.dpt = -2.5;
             m.fi1 = 14;
             m.bb = 0.5;
             m.rb = 11.5;
             m.epshh = 0.55;
             d.r1st = 7.2;
             d.r2st = 8.0;
             d.r3st = 8.4;
             d.eps3 = 0.2;
             d.eps4 = 0.3;
             d.ovdi = 0.5;
             d.r0fl = d.r0st = d.dg = d.eps = 99.0;   // replaced from the lens record
         },
         "h#o#10,60#7,90#7,86#7,30#7,20#8,10#8,50#-0,50#0,00#0,20#0,30#6,0#7,2#8,8#"
         "7,20#8,00#8,40#-2,50#0,50#0,50#11,50#0,55#0#0#0#0112#1000#0#"},
        {"layout C: PORLEN ZU 4 toric",
         [](TFittingState& s, TMultiCurveDesign& d) {
             s.seite = kFamilyPorlen;
             s.indic = {1, 1, 0, 0, 0, 0};
             s.vis = {false, true, false, false, false};
             s.status = 10;
             s.m.bb = 0.3;
             s.m.rb = 11.25;
             s.m.epshh = 0.48;
             d.dg = 9.8;
             d.r0fl = 7.8;
             d.r0st = 7.5;
             // Radius (z, q) is 7 + z + q/10, from 8.1 up to 10.4. The twelve are written zone by
             // zone into fields 5 to 16, followed by d0 to d2 with one decimal.
             for (int z = 1; z <= 3; ++z)
                 for (int q = 1; q <= 4; ++q)
                     d.QuadrantRadius(z, q) = 7.0 + z + q / 10.0;
             d.d0 = 7.8;
             d.d1 = 8.6;
             d.d2 = 9.2;
             d.ovdi = 1.0;
             d.bandRadius = {1.0, 2.0, 3.0, 4.0};   // not written in layout C
         },
         "h#q#9,80#7,80#7,50#8,10#8,20#8,30#8,40#9,10#9,20#9,30#9,40#10,10#10,20#10,30#10,40#"
         "7,8#8,6#9,2#1,00#0,30#11,25#0,48#0#0#0#3100#0100#10#"},
    };
    for (const auto& c : cases) {
        TFittingState s;
        TMultiCurveDesign d;
        // Every case starts with ausgtyp "-N" unless its setup changes it.
        s.ausgtyp = "-N";
        c.setup(s, d);
        EXPECT_EQ(BuildFittingString(s, d, QLatin1Char(',')).toStdString(), c.expected) << c.name;
    }
}

// Values with more digits than the layout allows are rounded when written, and reading gives the
// rounded values, not the ones set.
TEST(FittingStringRoundTrip, RoundsToTheWrittenPrecision)
{
    TFittingState s;
    TMultiCurveDesign d;
    BaseFitting(s, d);
    s.seite = kFamilyVanto;
    s.m.r0 = 7.856;
    s.m.dg = 9.64;
    s.m.eps = -0.35;
    s.m.d0 = 7.86;
    // -12.125 is exact in binary, so it is a true tie, and it is written as -12,13.
    s.m.dpt = -12.125;
    const QString text = BuildFittingString(s, d, QLatin1Char(','));
    const QStringList f = text.split(QLatin1Char('#'));
    EXPECT_EQ(f[2], "9,6");
    EXPECT_EQ(f[3], "-0,3");    // -0.35 lies just above -0.35 in binary
    EXPECT_EQ(f[4], "7,86");
    EXPECT_EQ(f[8], "7,9");
    EXPECT_EQ(f[11], "-12,13");
    TFittingState r;
    TMultiCurveDesign rd;
    // Read with a point, though written with a comma.
    ASSERT_FALSE(ParseFittingString(text, r, rd, QLatin1Char('.')).has_value());
    EXPECT_DOUBLE_EQ(r.m.r0, 7.86);
    EXPECT_DOUBLE_EQ(r.m.dg, 9.6);
    // asw is derived from the eps read back (-0.3), replacing BaseFitting's -4.
    EXPECT_EQ(r.m.asw, -3);
}

// Gives each test a temporary working folder, a log file in it and a prompter that records
// messages instead of showing them.
class FittingStringFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        log.SetFileName(dir.filePath("KEPO.LOG"));
        env.workingDir = dir.path();
        env.prompter = &prompter;
        env.log = &log;
    }
    // A null QChar clears the override so that later tests see the plain locale separator.
    void TearDown() override { SetDecimalSeparatorOverride(QChar()); }

    QTemporaryDir dir;
    RecordingPrompter prompter;
    LogFile log;
    HandOverEnv env;
};

TEST_F(FittingStringFileTest, WritesOneAnsiLineAndReadsItBackUnderAnotherLocale)
{
    // A longer existing file with two lines checks that writing replaces the whole file rather
    // than appending or overwriting in place.
    QFile old(dir.filePath("LDATEN.TXT"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(500, 'x') + "\r\nsecond line\r\n");
    old.close();

    TFittingState s;
    TMultiCurveDesign d;
    BaseFitting(s, d);
    s.seite = kFamilyTelk;
    s.indic = {2, 0, 0, 0, 0, 0};
    s.torisch = true;
    const TFittingState before = s;
    SetDecimalSeparatorOverride(QLatin1Char(','));   // German user locale
    ASSERT_TRUE(WriteFittingString(s, d, env));
    EXPECT_TRUE(prompter.entries().isEmpty());

    QFile f(dir.filePath("LDATEN.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // One ANSI line ending in CRLF, and only one '\n', so nothing of the old content remains.
    ASSERT_TRUE(bytes.endsWith("#\r\n"));
    EXPECT_EQ(bytes.count('\n'), 1);
    EXPECT_TRUE(bytes.startsWith("h#b#9,65#7,85#7,45#")) << bytes.constData();

    TFittingState r;
    r.bildnr = 4;
    // The string as read from the file minus its CRLF becomes the state's anpstr, which
    // ReadFittingString parses.
    r.anpstr = bytes.chopped(2).toStdString();
    TMultiCurveDesign rd;
    // Reading under a decimal point must still accept the comma-written string.
    SetDecimalSeparatorOverride(QLatin1Char('.'));   // English user locale
    ASSERT_TRUE(ReadFittingString(r, rd, env));
    EXPECT_TRUE(prompter.entries().isEmpty());
    EXPECT_EQ(r.seite, kFamilyTelk);
    EXPECT_TRUE(r.torisch);
    EXPECT_DOUBLE_EQ(rd.r0st, 7.45);
    // Unlike the round trips with bildnr -1, a positive image number replaces the written aend 3.
    EXPECT_EQ(r.aend, 20);   // image number > 0
    EXPECT_EQ(r.status, before.status);

    const QStringList lines = log.Lines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].endsWith(">ADAPTORSTRING-0: >" + QString::fromLatin1(bytes.chopped(2))));
    EXPECT_TRUE(lines[1].endsWith(">ADAPTORSTRING-1: >2"));
    EXPECT_TRUE(lines[2].endsWith(">ADAPTORSTRING-2: >0"));
    EXPECT_TRUE(lines[4].endsWith(">ADAPTORSTRING-4: >0"));
}

TEST_F(FittingStringFileTest, UnwritableFolderIsReported)
{
    // A folder that does not exist makes the file impossible to create.
    env.workingDir = dir.filePath("no/such/folder");
    TFittingState s;
    TMultiCurveDesign d;
    BaseFitting(s, d);
    s.seite = kFamilyVanto;
    EXPECT_FALSE(WriteFittingString(s, d, env));
    // The failure is shown exactly once through the prompter and also logged as an error.
    EXPECT_EQ(prompter.texts(), QStringList{kErrWriteFittingText});
    ASSERT_GE(log.Count(), 1);
    EXPECT_TRUE(log.Lines().last().contains("ERROR: "));
}

}  // namespace
}  // namespace kepo

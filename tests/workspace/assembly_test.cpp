// The parameter table and the fitting data list of every lens family.
#include "workspace/assembly.h"

#include "platform/log.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace kepo {
namespace {

using contour::TParameterTable;

// The records hold only doubles and 32-bit integers (no padding): equal
// bytes are equal values.
template <class T>
bool SameBytes(const T& a, const T& b)
{
    // Compares object representations, so a double 0.0 and -0.0 count as different even though
    // they compare equal as values.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Turns the out-parameter of GetText into a return value so that it can go straight into
// EXPECT_EQ. The string starts empty before the call.
std::string Value(const TParameterTable& table, const char* name)
{
    std::string text;
    table.GetText(name, text);
    return text;
}

// A fitting with plausible values in every record.
struct Fitting {
    // The three inputs AssembleLensParameters reads. Each case changes them through its prepare
    // hook before Assemble, and FittingIsUnchangedAfterwards checks that the call leaves them as
    // they were.
    TFittingState state;
    TMultiCurveDesign T;
    TAssemblyControls controls;
    Fitting()
    {
        // Fifteen readings. FittingDataList shows that ra[0] and ra[1] become the steep and flat
        // header radii and that ra[8] becomes the header axis.
        state.ra = {7.70, 7.90, 7.95, 8.10, 7.98, 8.12, 11.8, -1, 12.0, 40, -1, -11, -11, -11, -11};
        TScrolldaten& m = state.m;
        // Four decimals on purpose: VANTO and Sollanta print r0 rounded to hundredths as 7.850,
        // while ZU and noxFlat print 7.846, so one value tells the rules apart.
        m.r0 = 7.8456;
        m.eps = 0.4;
        // A value on the tenths boundary. VANTO's dg row expects 9.6 and ZU's expects 9.650, which
        // shows whether dg was rounded.
        m.dg = 9.65;
        m.d0 = 7.8;
        m.r1 = 8.3;
        m.r2 = 8.9;
        m.r3 = 9.8;
        m.d1 = 8.6;
        m.d2 = 9.2;
        m.bb = 0.5;
        m.rb = 12.0;
        // A positive asw of 4 gives the plain VANTO sub-type text "AS 4". The negative and zero
        // cases override it to reach the oblate texts.
        m.asw = 4;
        T.r0fl = 7.85;
        T.r0st = 7.45;
        T.eps = 0.4;
        T.eps2 = 0.3;
        T.eps3 = 0.2;
        T.eps4 = 0.1;
        T.r1fl = 8.25;
        T.r2fl = 8.65;
        T.r3fl = 9.5;
        T.dg = 9.6;
        T.d0 = 7.6;
        T.d1 = 8.0;
        T.d2 = 8.8;
        T.axis = 12.0;
        // as[0] is the value the toric VANTO and KC cases override to pick their AS texts, such as
        // -3 giving "AS -3obl-TORI".
        T.as = {4, 3, 3, 3};
        // PORLEN AS reads these: the first appears as r2fl 9.100 and the last as r23 9.400.
        T.bandRadius = {9.1, 9.2, 9.3, 9.4};
        // Every radius is distinct. For example, zone 1 quadrant 1 is 7.8 + 0.5 + 0.01 = 8.31, the
        // r1fl that PORLEN ZU 4 toric expects, and zone 3 gives 9.32 and 9.34 for r31 and r33. A
        // swapped index therefore shows up as a different value.
        for (int z = 1; z <= 3; ++z)
            for (int q = 1; q <= 4; ++q)
                T.QuadrantRadius(z, q) = 7.8 + z * 0.5 + q * 0.01;
    }
    // Each call starts from a fresh vocabulary table, so no value carries over between cases. The
    // null log means no SYSTEM lines are written; ThreeSystemLogLines passes a real log to see
    // them.
    TParameterTable Assemble(int family)
    {
        TParameterTable table = TParameterTable::FromVocabulary();
        AssembleLensParameters(family, state, T, controls, table, nullptr);
        return table;
    }
};

// One row of the type-text table: the family, the indic values and torisch flag that select the
// sub-type, an optional hook that runs after them, and the expected typ and uTyp texts.
struct TextCase {
    const char* what;
    int family;
    int sub;          // indic[0]
    int design;       // indic[1]
    bool torisch;
    std::function<void(Fitting&)> prepare;
    const char* typ;
    const char* uTyp;
};

TEST(Assembly, TypeAndSubTypeTexts)
{
    const std::vector<TextCase> cases = {
        {"VANTO AS 4", kFamilyVanto, 0, 0, false, [](Fitting& f) { f.state.m.asw = 4; }, "VANTO", "AS 4"},
        {"VANTO AS -3", kFamilyVanto, 0, 0, false, [](Fitting& f) { f.state.m.asw = -3; }, "VANTO", "AS-3 obl."},
        {"VANTO AS 0", kFamilyVanto, 0, 0, false, [](Fitting& f) { f.state.m.asw = 0; }, "VANTO", "AS0 obl."},
        {"VANTO MAC", kFamilyVanto, 1, 0, true, nullptr, "VANTO-MAC", "AS-MAC"},
        {"VANTO toric", kFamilyVanto, 2, 0, true, [](Fitting& f) { f.T.as[0] = 3; }, "VANTO-RT ", "AS 3-TORI"},
        {"VANTO toric oblate", kFamilyVanto, 2, 1, true,
         [](Fitting& f) {
             // Both the design's as[0] and its eps go negative here. Together with design 1 this
             // yields the oblate toric text.
             f.T.as[0] = -3;
             f.T.eps = -0.3;
         },
         "VANTO-RT ", "AS -3obl-TORI"},
        {"TELK", kFamilyTelk, 0, 0, false, nullptr, "TELK", "TELK"},
        {"TELK MAC", kFamilyTelk, 1, 1, true, nullptr, "TELK-MAC", "TELK-MAC"},
        {"TELK toric", kFamilyTelk, 2, 0, true, nullptr, "TELK-RT", "TELK-TORI"},
        {"ZU 1", kFamilyZu, 0, 0, false, nullptr, "ZU1", "ZU1"},
        {"ZU 2 Basis", kFamilyZu, 0, 1, false, nullptr, "ZU2", "ZU2 Basis"},
        {"ZU 3 Basis", kFamilyZu, 0, 3, false, nullptr, "ZU3", "ZU3 Basis"},
        {"ZU 3 Indiv.", kFamilyZu, 0, 4, false, nullptr, "ZU3INDIV", "ZU3 Indiv"},
        {"ZU 4 Reverse Indiv.", kFamilyZu, 0, 8, false, nullptr, "ZU4REVINDIV", "ZU4-Reverse-Indiv"},
        {"ZU radii not reverse", kFamilyZu, 0, 1, false, [](Fitting& f) { f.state.norev = true; }, "ZU4INDIV",
         "ZU4 Indiv"},
        {"ZU 2 Basis toric", kFamilyZu, 2, 1, true, nullptr, "ZU2-RT", "ZU2 Basis-TORI"},
        {"ZU 3 MAC", kFamilyZu, 1, 3, true, nullptr, "ZU3-MAC", "ZU3-MAC"},
        {"KC 20", kFamilyKeratoconus, 0, 0, false, [](Fitting& f) { f.state.m.asw = 5; }, "KC20", "KC20 AS 5"},
        {"KC 30", kFamilyKeratoconus, 0, 1, false, nullptr, "KC30", "KC30"},
        {"ZU KC F", kFamilyKeratoconus, 0, 3, false, nullptr, "ZUKCF", "ZUKCF"},
        {"ZU KC Pro 2", kFamilyKeratoconus, 0, 5, false,
         [](Fitting& f) {
             // indic[4] is not a TextCase field, so the hook sets it together with ausgtyp. Both
             // are set for each Pro2 row.
             f.state.ausgtyp = "-N";
             f.state.indic[4] = 1;
         },
         "ZUKCN-PRO2", "ZUKCN-Pro2"},
        {"ZU KC Pro 2 toric", kFamilyKeratoconus, 1, 5, true,
         [](Fitting& f) {
             f.state.ausgtyp = "-N";
             f.state.indic[4] = 1;
         },
         "ZUKCN-PRO2-RT", "ZUKCN-Pro2-TORI"},
        {"KC 20 toric", kFamilyKeratoconus, 1, 0, true, [](Fitting& f) { f.T.as[0] = -2; }, "KC20-RT",
         "KC 20-TORI AS-2"},
        {"KC 30 toric", kFamilyKeratoconus, 1, 1, true, nullptr, "KC30-RT", "KC 30-TORI"},
        {"ZU KC I toric", kFamilyKeratoconus, 1, 4, true, nullptr, "ZUKCI-RT", "ZUKCI-tori"},
        {"KC Asph PE", kFamilyKeratoconus, 0, 6, false, nullptr, "KC-ASPH-PE", "KC-Asph-PE"},
        {"ZUKC PE II", kFamilyKeratoconus, 0, 7, false, nullptr, "KC-PE2", "KC-PE2"},
        {"PORLEN AS", kFamilyPorlen, 0, 0, false, nullptr, "PORLEN-AS", "PORLEN-SPH-AS"},
        {"PORLEN AS toric", kFamilyPorlen, 1, 0, true, nullptr, "PORLEN-AS-RT", "PORLEN-TORI-AS"},
        {"PORLEN ZU 4", kFamilyPorlen, 0, 1, false, nullptr, "PORLEN-ZU", "PORLEN-SPH-ZU"},
        {"PORLEN ZU 4 toric", kFamilyPorlen, 1, 1, true, nullptr, "PORLEN-ZU-RT", "PORLEN-TORI-ZU"},
        {"noxFlat", kFamilyNoxFlat, 0, 0, false, nullptr, "noxFlat", "noxFlat"},
        {"noxFlat spherical", kFamilyNoxFlat, 1, 1, false, [](Fitting& f) { f.state.m.eps = 0; }, "noxFlat-Sph",
         "noxFlat-Sph"},
        {"noxFlat toric periphery", kFamilyNoxFlat, 0, 0, false, [](Fitting& f) { f.state.indic[2] = 1; },
         "noxFlat-T", "noxFlat-T"},
        {"noxFlat spherical toric periphery", kFamilyNoxFlat, 0, 0, false,
         [](Fitting& f) {
             // The toric periphery (indic[2] = 1) and a zero eps together give the "-Sph-T"
             // ending. Each one alone gives only "-T" or "-Sph".
             f.state.indic[2] = 1;
             f.state.m.eps = 0;
         },
         "noxFlat-Sph-T", "noxFlat-Sph-T"},
        {"Sollanta", kFamilySollanta, 0, 0, false, nullptr, "Sollanta B", "Sollanta"},
    };
    // Each case uses a fresh Fitting. indic and torisch are set before the hook runs, so a hook
    // may still override them.
    for (const TextCase& c : cases) {
        Fitting f;
        f.state.indic[0] = c.sub;
        f.state.indic[1] = c.design;
        f.state.torisch = c.torisch;
        if (c.prepare)
            c.prepare(f);
        // The table goes through AssembleLensParameters with no log; only the texts are compared.
        const TParameterTable table = f.Assemble(c.family);
        EXPECT_EQ(Value(table, "typ"), c.typ) << c.what;
        EXPECT_EQ(Value(table, "uTyp"), c.uTyp) << c.what;
        // Common values, whatever the family.
        EXPECT_EQ(Value(table, "spt"), "0.333") << c.what;
        // 0.150 applies only to keratoconus designs below 6. KC Asph PE (design 6) and ZUKC PE II
        // (design 7) keep the 0.300 of every other family.
        EXPECT_EQ(Value(table, "vb"), c.family == kFamilyKeratoconus && c.design < 6 ? "0.150" : "0.300") << c.what;
        // "?" is the text of a row the assembly left unset; the soft-lens test filters on it the
        // same way.
        EXPECT_EQ(Value(table, "err3"), "?") << c.what;
    }
}

// A table that the family rules write: every value named, all other "?".
struct ValueCase {
    // One case of the value table. Its fields mirror TextCase, but the expectations are name/text
    // pairs instead of the two type texts.
    const char* what;
    int family;
    int sub;
    int design;
    bool torisch;
    std::function<void(Fitting&)> prepare;
    // Only these pairs are compared. A pair with "?" asserts that the family leaves that row
    // unset.
    std::vector<std::pair<const char*, const char*>> values;
};

TEST(Assembly, ValuesOfTheFamilyRules)
{
    // Worked numbers from the default Fitting: ZU 4 Basis gives d2 = 9.65 - 0.8 = 8.85, ZU MAC
    // gives r0st = 7.85 - 0.35 = 7.50, and noxFlat with a toric periphery gives r0st 7.806 = 7.846
    // - 0.04.
    const std::vector<ValueCase> cases = {
        {"VANTO rounds r0 to hundredths and dg to tenths (halves to even)", kFamilyVanto, 0, 0, false,
         [](Fitting& f) { f.state.m.dg = 9.65; },
         {{"r0", "7.850"}, {"dg", "9.6"}, {"eps", "0.400"}, {"phi1", "14.000"}, {"phi2", "30.000"},
          {"bev", "1"}, {"rb", "11.250"}, {"bb", "0.300"}, {"r0fl", "?"}, {"eps1", "?"}}},
        {"VANTO MAC sets r0st and the asphericity", kFamilyVanto, 1, 0, true, nullptr,
         {{"r0fl", "7.850"}, {"r0st", "7.500"}, {"eps1", "0.500"}, {"dg", "9.600"}, {"r0", "?"}}},
        {"TELK F: e 0.45, zones from dg, r2 without the variant group r0 + 1", kFamilyTelk, 0, 1, false,
         [](Fitting& f) {
             // With the variant group hidden, r2fl comes out as r0 + 1: 7.850 + 1 = 8.850. dg is
             // set to 9.6 so that the zone values derived from it are fixed.
             f.controls.telkVariantVisible = false;
             f.state.m.dg = 9.6;
         },
         {{"eps", "0.450"}, {"r0", "7.850"}, {"r1fl", "8.350"}, {"d0", "8.200"}, {"d1", "8.400"},
          {"r2fl", "8.850"}, {"dg", "9.600"}}},
        {"ZU 4 Basis: radius steps and d2 = dg - 0.8", kFamilyZu, 0, 5, false, nullptr,
         {{"d2", "8.850"}, {"dg", "9.650"}, {"r0", "7.846"}}},
        {"ZU 1 has no d0 and r1", kFamilyZu, 0, 0, false, nullptr,
         {{"d0", "?"}, {"r1fl", "?"}, {"r2fl", "?"}, {"dg", "9.650"}}},
        {"ZU toric oval 1.0", kFamilyZu, 2, 6, true, [](Fitting& f) { f.state.indic[2] = 2; },
         {{"ovdi", "1.000"}, {"r0fl", "7.850"}, {"r0st", "7.450"}}},
        {"ZU MAC: round optic zone, r0st = r0fl - 0.35", kFamilyZu, 1, 3, true,
         [](Fitting& f) { f.state.indic[2] = 3; }, {{"ovdi", "0.000"}, {"r0st", "7.500"}, {"typ", "ZU3-MAC"}}},
        {"KC 30", kFamilyKeratoconus, 0, 1, false, nullptr,
         {{"eps", "0.600"}, {"eps2", "1.520"}, {"phi1", "20.000"}, {"phi3", "27.257"}, {"phi4", "29.642"}}},
        {"KC Asph PE", kFamilyKeratoconus, 0, 6, false, [](Fitting& f) { f.state.m.r0 = 7.0; },
         {{"phi1", "16.602"}, {"r0st", "6.960"}, {"eps1", "0.267"}, {"phi4", "12.000"}, {"rb", "9.750"},
          {"bb", "0.600"}, {"d0", "4.000"}}},
        {"ZUKC PE II", kFamilyKeratoconus, 0, 7, false, [](Fitting& f) { f.state.m.r0 = 7.0; },
         {{"d0", "8.200"}, {"r2fl", "7.900"}, {"r32", "8.800"}, {"r33", "7.500"}}},
        {"PORLEN AS: no bevel, band radii, phi1 from d0", kFamilyPorlen, 0, 0, false, nullptr,
         {{"bev", "0"}, {"r0st", "7.810"}, {"r2fl", "9.100"}, {"r23", "9.400"}, {"eps4", "0.100"},
          {"phi1", "28.952"}, {"phi4", "12.000"}}},
        {"PORLEN ZU 4 toric: quadrant radii", kFamilyPorlen, 1, 1, true, nullptr,
         {{"bev", "1"}, {"r0st", "7.450"}, {"r1fl", "8.310"}, {"r13", "8.340"}, {"r31", "9.320"},
          {"r33", "9.340"}, {"d2", "8.800"}}},
        {"noxFlat: its own bevel, eps and periphery", kFamilyNoxFlat, 0, 0, false,
         [](Fitting& f) { f.state.m.epsper = -0.2; },
         {{"rb", "12.000"}, {"bb", "0.500"}, {"eps", "0.400"}, {"eps2", "-0.200"}, {"r3fl", "?"}, {"r0", "7.846"}}},
        {"noxFlat toric periphery, zone hidden", kFamilyNoxFlat, 0, 0, false,
         [](Fitting& f) { f.state.indic[2] = 1; },
         {{"r0", "?"}, {"r0fl", "7.846"}, {"eps1", "0.400"}, {"r0st", "7.806"}, {"r3fl", "9.800"}, {"ovdi", "?"}}},
        {"noxFlat toric periphery, zone oval 1.5", kFamilyNoxFlat, 0, 0, false,
         [](Fitting& f) {
             // The hidden-zone case just above leaves ovdi at "?". Showing the zone with item 3
             // writes 1.500.
             f.state.indic[2] = 1;
             f.controls.noxFlatZoneVisible = true;
             f.controls.noxFlatZoneItem = 3;
         },
         {{"ovdi", "1.500"}}},
        {"Sollanta", kFamilySollanta, 0, 0, false, nullptr, {{"eps", "0.900"}, {"r0", "7.850"}, {"dg", "9.6"}}},
    };
    // The same set-up order as the text test: indic and torisch first, then the optional hook.
    for (const ValueCase& c : cases) {
        Fitting f;
        f.state.indic[0] = c.sub;
        f.state.indic[1] = c.design;
        f.state.torisch = c.torisch;
        if (c.prepare)
            c.prepare(f);
        const TParameterTable table = f.Assemble(c.family);
        for (const auto& [name, want] : c.values) {
            std::string expected = want;
            // Any expected "9.6" is compared as "9.600", so the VANTO and Sollanta rows check dg
            // at three decimals.
            if (std::string(want) == "9.6")
                expected = "9.600";
            EXPECT_EQ(Value(table, name), expected) << c.what << ": " << name;
        }
    }
}

// Runs every family over sub 0..2 and design 0..8 and checks that the inputs come back unchanged.
// indic[3] is not compared because noxFlat writes it, as the next test shows.
TEST(Assembly, FittingIsUnchangedAfterwards)
{
    const int families[] = {kFamilyVanto, kFamilyTelk, kFamilyZu, kFamilyKeratoconus, kFamilyPorlen,
                            kFamilyNoxFlat, kFamilySollanta, kFamilySoft};
    for (int family : families)
        for (int sub = 0; sub <= 2; ++sub)
            for (int design = 0; design <= 8; ++design) {
                Fitting f;
                // Six indic slots: sub, design, zeros, then indic[4] = 1. Together with ausgtyp
                // "-I", this sets inputs that TextCase leaves at their defaults.
                f.state.indic = {sub, design, 0, 0, 1, 0};
                f.state.torisch = sub > 0;
                f.state.ausgtyp = "-I";
                // The copies are taken before the controls change, so the comparisons below only
                // see what Assemble itself writes.
                const TFittingState before = f.state;
                const TMultiCurveDesign designBefore = f.T;
                // With the zone shown, noxFlat copies the zone item into indic[3]; this is why
                // indic[3] is left out of the checks.
                f.controls.noxFlatZoneVisible = true;
                f.Assemble(family);
                // The two records are compared byte by byte, so even a value rewritten to an equal
                // number with different bits fails.
                EXPECT_TRUE(SameBytes(f.state.m, before.m)) << family << "/" << sub << "/" << design;
                EXPECT_TRUE(SameBytes(f.T, designBefore)) << family << "/" << sub << "/" << design;
                EXPECT_EQ(f.state.indic[0], before.indic[0]);
                EXPECT_EQ(f.state.indic[1], before.indic[1]);
                EXPECT_EQ(f.state.indic[2], before.indic[2]);   // ZU MAC sets it on its copy only
            }
}

TEST(Assembly, NoxFlatTakesTheOpticZoneItemIntoTheFitting)
{
    Fitting f;
    f.controls.noxFlatZoneItem = 2;
    f.controls.noxFlatZoneVisible = true;
    f.Assemble(kFamilyNoxFlat);
    // A visible zone copies the item index, here 2, into indic[3].
    EXPECT_EQ(f.state.indic[3], 2);
    f.controls.noxFlatZoneVisible = false;
    f.Assemble(kFamilyNoxFlat);
    // A hidden zone stores -1, whatever the item.
    EXPECT_EQ(f.state.indic[3], -1);
    f.state.indic[3] = 1;
    // Other families leave indic[3] alone, so the 1 set by hand survives.
    f.Assemble(kFamilyVanto);
    EXPECT_EQ(f.state.indic[3], 1);
}

TEST(Assembly, SoftLensPageHoldsOnlyTheCommonValues)
{
    Fitting f;
    const TParameterTable table = f.Assemble(kFamilySoft);
    std::vector<std::string> set;
    // Collects every row from 1 onward whose value is not "?". The expected list therefore also
    // fixes the order of those rows in the table.
    for (int row = 1; row < table.RowCount(); ++row)
        if (table.Row(row).Value != "?")
            set.push_back(table.Row(row).Name);
    EXPECT_EQ(set, (std::vector<std::string>{"vb", "bev", "rb", "bb", "spt"}));
}

TEST(Assembly, ThreeSystemLogLines)
{
    QTemporaryDir dir;
    LogFile log;
    // The log goes to a temporary folder, so the file holds only what this one assembly writes.
    ASSERT_TRUE(log.SetFileName(dir.filePath("KEPO.LOG")));
    Fitting f;
    f.state.indic[0] = 2;
    f.state.indic[1] = 7;
    TParameterTable table = TParameterTable::FromVocabulary();
    // Called directly rather than through Assemble, so that the log can be passed in.
    AssembleLensParameters(kFamilyZu, f.state, f.T, f.controls, table, &log);
    QFile file(dir.filePath("KEPO.LOG"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    // SEITE carries the family as a number (2 for ZU here), and INDIC-1 and INDIC-2 carry indic[0]
    // and indic[1]. Every line ends in CR LF.
    EXPECT_TRUE(text.contains("SYSTEM: >SEITE: 2\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("SYSTEM: >INDIC-1: 2\r\n"));
    EXPECT_TRUE(text.contains("SYSTEM: >INDIC-2: 7\r\n"));
}

TEST(FittingDataList, HeaderRowsAndTail)
{
    QTemporaryDir dir;
    Fitting f;
    f.state.kommi = "Mueller";
    f.state.auge = "R";
    f.state.zufall = 1;
    f.state.ra[0] = 7.70;
    f.state.ra[1] = 7.90;
    f.state.ra[8] = 12.5;
    TParameterTable table = TParameterTable::FromVocabulary();
    TFittingDataEnv env;
    env.programDir = dir.path();
    env.decimalSeparator = QLatin1Char(',');
    // KEPODATENSETZEN both fills the table and returns the list of name=value lines. The table
    // passed in is the one it writes.
    QStringList list = KEPODATENSETZEN(kFamilyVanto, f.state, f.T, f.controls, table, env);
    ASSERT_GE(list.size(), 10);
    // The nine header lines. r0flHH takes the flatter ra[1] = 7.90 and r0stHH the steeper ra[0] =
    // 7.70, both written with the comma from env and without trailing zeros; AxisHH comes from
    // ra[8].
    EXPECT_EQ(list.mid(0, 9), (QStringList{"Kommission=Mueller", "GebDat=01012999", "AnpDat=01011999",
                                           "AnpZeit=000000", "Auge=R", "r0flHH=7,9", "r0stHH=7,7",
                                           "AxisHH=12,5", "zf=1"}));
    // Row lines follow the header, starting with typ.
    EXPECT_EQ(list[9], "typ=VANTO");
    EXPECT_EQ(list.size(), 9 + 44);   // rows 1 .. 44: r33 is left out
    EXPECT_EQ(list.last(), "r32=?");

    // With the customer file and a fitter; PORLEN adds the lift-off width.
    QFile customer(dir.filePath("kunde.txt"));
    ASSERT_TRUE(customer.open(QIODevice::WriteOnly));
    // Written as Latin-1 bytes with CR LF. Only the first line appears, as an added Kunde= line at
    // the head; the fitter adds Anpasser=, which moves r0flHH from index 5 to 7.
    customer.write("Augenoptik M\xFCller\r\nzweite Zeile\r\n");
    customer.close();
    f.controls.fitter = "Anna";
    // The separator applies to the header radii, so r0flHH is now written with a point.
    env.decimalSeparator = QLatin1Char('.');
    list = KEPODATENSETZEN(kFamilyPorlen, f.state, f.T, f.controls, table, env);
    EXPECT_EQ(list[0], QString::fromUtf8("Kunde=Augenoptik Müller"));
    EXPECT_EQ(list[6], "Anpasser=Anna");
    EXPECT_EQ(list[7], "r0flHH=7.9");
    // Only PORLEN appends the LOB line at the end.
    EXPECT_EQ(list.last(), "LOB=0.8");

    // The text is copied as typed: its comma stays even though env now uses a point.
    f.controls.Editokldpt = "-2,00";
    list = KEPODATENSETZEN(kFamilyNoxFlat, f.state, f.T, f.controls, table, env);
    EXPECT_EQ(list.last(), "DPTFL=-2,00");
}

TEST(FittingDataList, EqualRadiiAreBothTheFirst)
{
    Fitting f;
    f.state.ra[0] = 7.8;
    f.state.ra[1] = 7.8;
    TParameterTable table = TParameterTable::FromVocabulary();
    TFittingDataEnv env;
    env.programDir = QTemporaryDir().path();
    // With both readings equal, neither counts as flatter; both header radii take the same value.
    const QStringList list = KEPODATENSETZEN(kFamilyVanto, f.state, f.T, f.controls, table, env);
    EXPECT_TRUE(list.contains("r0flHH=7,8"));
    EXPECT_TRUE(list.contains("r0stHH=7,8"));
}

TEST(FittingDataList, SoftPageTakesItsFields)
{
    // type selects the soft design; conform and profile are the other two choices that feed typ,
    // d0 and sw1.
    struct Case {
        int type, conform, profile;
        const char* typ;
        const char* d0;
        const char* sw1;
    } cases[] = {
        {0, 2, 0, "T-ARC DT", "8,0", " A"},
        {1, 0, 2, "zMirel sph.", "?", " C"},
        {2, 1, 1, "Pelto PT", "?", "?"},
        {3, 0, 1, "Vastra 54", "?", "?"},
    };
    for (const Case& c : cases) {
        Fitting f;
        f.controls.softType = c.type;
        f.controls.conformType = c.conform;
        f.controls.profile = c.profile;
        // Passed as comma texts and expected back unchanged in r0, dg and d0, so no number
        // conversion takes place on this page.
        f.controls.Editconforad = "8,60";
        f.controls.Editconfodm = "14,2";
        f.controls.Editconfd0 = "8,0";
        TParameterTable table = TParameterTable::FromVocabulary();
        TFittingDataEnv env;
        env.programDir = QTemporaryDir().path();
        const QStringList list = KEPODATENSETZEN(kFamilySoft, f.state, f.T, f.controls, table, env);
        EXPECT_EQ(Value(table, "typ"), c.typ);
        EXPECT_EQ(Value(table, "uTyp"), c.typ);
        EXPECT_EQ(Value(table, "r0"), "8,60");
        EXPECT_EQ(Value(table, "dg"), "14,2");
        // Only type 0 takes d0 from Editconfd0; the other types leave it at "?".
        EXPECT_EQ(Value(table, "d0"), c.d0);
        // sw1 keeps its leading space, the same form as the " B" field of the soft fitting string.
        EXPECT_EQ(Value(table, "sw1"), c.sw1);
        EXPECT_EQ(Value(table, "spt"), "?");   // the soft lens has no common part
        // The edit text also goes into state.wd, so building the list writes back into the
        // fitting.
        EXPECT_EQ(f.state.wd.conforad, "8,60");
        EXPECT_TRUE(list.contains(QString("typ=") + c.typ));
    }
}

}  // namespace
}  // namespace kepo

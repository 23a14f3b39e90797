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

enum class Layout { A, B, C };

// A fitting whose values are already at the written precision.
void BaseFitting(TFittingState& s, TMultiCurveDesign& d)
{
    s.bildnr = -1;   // keeps aend as written
    s.aend = 3;
    s.status = 20;
    s.kcwahl = 0;
    s.ausgtyp = "-N";
    TScrolldaten& m = s.m;
    m.dg = 9.6;
    m.eps = -0.4;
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
    d.as = {5, -3, 6, 6};
    d.d0 = 7.8;
    d.d1 = 8.6;
    d.d2 = 9.2;
    d.bandRadius = {10.1, 10.2, 10.3, 10.4};
    d.ovdi = 0.5;
    for (int i = 0; i < 12; ++i)
        d.quadrantRadius[std::size_t(i)] = 8.05 + 0.35 * i;
}

struct RoundTripCase {
    std::string name;
    Layout layout;
    std::function<void(TFittingState&, TMultiCurveDesign&)> setup;
    int expectedSeite;
    TIndic expectedIndic;
    int expectedFi1;   // -1: not written (PORLEN)
};

RoundTripCase Case(std::string name, int seite, Layout layout, TIndic indic,
                   std::function<void(TFittingState&, TMultiCurveDesign&)> more = {},
                   std::optional<TIndic> expectedIndic = std::nullopt, int expectedFi1 = 14,
                   int expectedSeite = -2)
{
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
    auto vis = [](bool a, bool b, bool c, bool e) {
        return [=](TFittingState& s, TMultiCurveDesign&) { s.vis = {a, b, c, e, false}; };
    };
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
                 s.kcwahl = 2;
                 s.ausgtyp = "-I";
                 s.m.fi1 = 20;
             },
             std::nullopt, 20),
        Case("KC spherical, -F declined", kFamilyKeratoconus, Layout::A, {0, 6, 0, 1, 0, 0},
             [](TFittingState& s, TMultiCurveDesign&) {
                 s.kcwahl = 1;
                 s.ausgtyp = "-F";
                 s.m.fi1 = 4;
             },
             std::nullopt, 4),
        // Toric keratoconus: the type list index travels in indic[2].
        Case("KC toric", kFamilyKeratoconus, Layout::B, {1, 4, 3, 1, 1, 0},
             [](TFittingState& s, TMultiCurveDesign&) {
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
                 d.r1st = 8.35;
                 d.r2st = 9.15;
                 d.r3st = 10.25;
             }),
        Case("Sollanta", kFamilySollanta, Layout::A, {0, 0, 0, 0, 0, 0}, vis(false, false, true, false)),
        // Its page sets vis[2]; writing makes sure of it.
        Case("Sollanta without the flag", kFamilySollanta, Layout::A, {0, 0, 0, 0, 0, 0}),
    };
    for (int type = 0; type < 9; ++type)
        cases.push_back(Case("ZU spherical, design type " + std::to_string(type), kFamilyZu, Layout::A,
                             {0, type, 0, 0, 0, 0}));
    return cases;
}

void ExpectSameFitting(const RoundTripCase& c, const TFittingState& w, const TMultiCurveDesign& wd,
                       const TFittingState& r, const TMultiCurveDesign& rd)
{
    constexpr double tol = 1e-9;
    EXPECT_EQ(r.seite, c.expectedSeite);
    EXPECT_EQ(r.indic, c.expectedIndic);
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
        for (int i = 0; i < 12; ++i)
            EXPECT_NEAR(rd.quadrantRadius[std::size_t(i)], wd.quadrantRadius[std::size_t(i)], tol) << i;
        EXPECT_NEAR(rd.d0, wd.d0, tol);
        EXPECT_NEAR(rd.d1, wd.d1, tol);
        EXPECT_NEAR(rd.d2, wd.d2, tol);
        EXPECT_NEAR(rd.ovdi, wd.ovdi, tol);
        break;
    }
}

int FieldCount(const QString& s)
{
    return int(s.count(QLatin1Char('#')));
}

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
                const TFittingState before = written;
                const TMultiCurveDesign beforeDesign = writtenDesign;
                const QString text = BuildFittingString(written, writtenDesign, writeSep);
                EXPECT_EQ(FieldCount(text), 30) << text.toStdString();
                EXPECT_TRUE(text.startsWith(QStringLiteral("h#"))) << text.toStdString();
                EXPECT_TRUE(text.endsWith(QLatin1Char('#')));

                TFittingState read;
                read.bildnr = -1;
                TMultiCurveDesign readDesign;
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
        const QStringList fields = BuildFittingString(s, d, QLatin1Char(',')).split(QLatin1Char('#'));
        EXPECT_EQ(s.indic, c.stored) << c.indicGroup;
        EXPECT_EQ(fields[27], QString::fromLatin1(c.indicGroup));
        if (c.seite == kFamilyPorlen) {
            EXPECT_TRUE(s.torisch);
            EXPECT_EQ(s.m.fi1, 0);
        }
    }
}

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
    ASSERT_FALSE(ParseFittingString(text, r, rd, QLatin1Char('.')).has_value());
    EXPECT_DOUBLE_EQ(r.m.r0, 7.86);
    EXPECT_DOUBLE_EQ(r.m.dg, 9.6);
    EXPECT_EQ(r.m.asw, -3);
}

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
    void TearDown() override { SetDecimalSeparatorOverride(QChar()); }

    QTemporaryDir dir;
    RecordingPrompter prompter;
    LogFile log;
    HandOverEnv env;
};

TEST_F(FittingStringFileTest, WritesOneAnsiLineAndReadsItBackUnderAnotherLocale)
{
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
    ASSERT_TRUE(bytes.endsWith("#\r\n"));
    EXPECT_EQ(bytes.count('\n'), 1);
    EXPECT_TRUE(bytes.startsWith("h#b#9,65#7,85#7,45#")) << bytes.constData();

    TFittingState r;
    r.bildnr = 4;
    r.anpstr = bytes.chopped(2).toStdString();
    TMultiCurveDesign rd;
    SetDecimalSeparatorOverride(QLatin1Char('.'));   // English user locale
    ASSERT_TRUE(ReadFittingString(r, rd, env));
    EXPECT_TRUE(prompter.entries().isEmpty());
    EXPECT_EQ(r.seite, kFamilyTelk);
    EXPECT_TRUE(r.torisch);
    EXPECT_DOUBLE_EQ(rd.r0st, 7.45);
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
    env.workingDir = dir.filePath("no/such/folder");
    TFittingState s;
    TMultiCurveDesign d;
    BaseFitting(s, d);
    s.seite = kFamilyVanto;
    EXPECT_FALSE(WriteFittingString(s, d, env));
    EXPECT_EQ(prompter.texts(), QStringList{kErrWriteFittingText});
    ASSERT_GE(log.Count(), 1);
    EXPECT_TRUE(log.Lines().last().contains("ERROR: "));
}

}  // namespace
}  // namespace kepo

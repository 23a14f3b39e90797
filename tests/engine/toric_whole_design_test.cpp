// Whole designs on realistic corneas: every mode and family of the toric
// proposal, its peripheries, the PORLEN designs and the noxFlat designs must
// give radii on the 0.05 grid within [4.8, 11.0], the lens toricity minimum,
// and zone diameters that increase inside the total diameter.
#include <string>

#include <gtest/gtest.h>

#include "engine/quadrant.h"
#include "engine/reverse.h"
#include "engine/rigid.h"
#include "engine/toric.h"
#include "toric_test_corneas.h"

namespace kepo {
namespace {

using testing_corneas::ExpectRadius005;
using testing_corneas::kCorneas;
using testing_corneas::NamedCornea;

// Tolerance for floating-point noise only, far below the 0.05 radius grid.
constexpr double kEps = 1e-9;

// Checks that the zone diameters are positive and increasing and lie inside dg. d1 may equal d2 by
// default, because ToricZoneDiameters sets d2 equal to d1; strictD2 requires three distinct zones
// for designs that build their own outer zone.
void ExpectZonesInside(double d0, double d1, double d2, double dg, const std::string& what,
                       bool strictD2 = false)
{
    EXPECT_GT(d0, 0.0) << what;
    EXPECT_LT(d0, d1) << what;
    if (strictD2) EXPECT_LT(d1, d2) << what;
    else EXPECT_LE(d1, d2 + kEps) << what;
    EXPECT_LT(d2, dg) << what;
}

// Each test below runs once for every entry of kCorneas.
class WholeDesign : public ::testing::TestWithParam<NamedCornea> {};

TEST_P(WholeDesign, ToricProposalEveryModeAndFamily)
{
    const NamedCornea& c = GetParam();
    // 7 modes, 4 family inputs and 2 fine settings give 56 proposals per cornea, all with the same
    // preset record.
    for (int mode : {0, 1, 2, 3, 4, 5, 8}) {
        for (int seiteIn : {kNoFamily, kFamilyVanto, kFamilyTelk, kFamilyZu}) {
            for (bool fine : {false, true}) {
                const std::string what = std::string(c.name) + " mode " + std::to_string(mode) +
                                         " seite " + std::to_string(seiteIn) + (fine ? " fine" : "");
                TMultiCurveDesign T;
                T.dg = kDgFromIris;
                // These presets matter only to modes that keep parts of the record, such as mode 8
                // keeping the toricity and the eps of 0.5.
                T.eps = 0.5;
                T.r0fl = 8.0;
                T.r0st = 7.6;
                int seite = seiteIn;
                ProposeToricLens(c.ra, T, mode, fine, seite);

                ExpectRadius005(T.r0fl, what.c_str());
                ExpectRadius005(T.r0st, what.c_str());
                // Only the keep-toricity mode may end at 0.3; every other mode must reach at least
                // 0.35.
                const double minimum = mode == kToricKeepToricity ? 0.3 : 0.35;
                EXPECT_GE(T.r0fl - T.r0st, minimum - kEps) << what;
                // as[0] must always agree with eps, taken as the tenfold value rounded by
                // std::lround.
                EXPECT_EQ(T.as[0], static_cast<int>(std::lround(T.eps * 10.0))) << what;
                EXPECT_GE(T.eps, -0.9 - kEps) << what;
                EXPECT_LE(T.eps, 0.9 + kEps) << what;
                // A proposal with no family must settle on one of the three families; a given
                // family is never replaced.
                if (seiteIn == kNoFamily) {
                    EXPECT_TRUE(seite == kFamilyVanto || seite == kFamilyTelk || seite == kFamilyZu)
                        << what;
                } else {
                    EXPECT_EQ(seite, seiteIn) << what;
                }

                // A nonzero r1fl marks a proposal that has a flat periphery. Proposals without one
                // leave it at 0.
                if (T.r1fl != 0.0) {
                    for (double r : {T.r1fl, T.r2fl, T.r3fl}) ExpectRadius005(r, what.c_str());
                    EXPECT_LT(T.r0fl, T.r1fl) << what;
                    for (int kind : {0, 1, 2, 3}) {
                        // Each kind starts from a copy, so the zone shifts never build on one
                        // another. The zones are checked after subtracting ovdi.
                        TMultiCurveDesign S = T;
                        ToricSteepPeripherals(S, kind);
                        ExpectZonesInside(S.d0 - S.ovdi, S.d1 - S.ovdi, S.d2 - S.ovdi, S.dg, what);
                        EXPECT_GT(S.r1st, S.r0st) << what << " kind " << kind;
                        EXPECT_GT(S.r2st, S.r1st) << what << " kind " << kind;
                        EXPECT_GT(S.r3st, S.r2st) << what << " kind " << kind;
                    }
                    ExpectZonesInside(T.d0, T.d1, T.d2, T.dg, what);
                }
            }
        }
    }
}

TEST_P(WholeDesign, ToricZuAndReverseZu)
{
    const NamedCornea& c = GetParam();
    TMultiCurveDesign T;
    T.dg = kDgFromIris;
    int seite = kFamilyZu;
    // The ZU chain runs in order: a mode-3 proposal for the ZU family, then the ZU periphery
    // taking the lens dg, then steep radii with kind 2, and finally each reverse level on its own
    // copy.
    ProposeToricLens(c.ra, T, 3, false, seite);
    TScrolldaten m;
    // The scroll record takes its central radius from the proposal, and ZuToricDesign derives m's
    // periphery from it.
    m.r0 = T.r0fl;
    ZuToricDesign(m, T, true);
    ToricSteepPeripherals(T, 2);
    ExpectZonesInside(T.d0, T.d1, T.d2, T.dg, c.name, true);
    for (double r : {T.r0fl, T.r0st, T.r1fl, T.r2fl, T.r3fl}) ExpectRadius005(r, c.name);
    EXPECT_GE(T.r0fl - T.r0st, 0.35 - kEps);

    for (int level : {0, 1}) {
        TMultiCurveDesign R = T;
        ZuToricReverseFinish(R, level);
        ExpectZonesInside(R.d0, R.d1, R.d2, R.dg, c.name, true);
        for (double r : {R.r1fl, R.r2fl, R.r3fl}) ExpectRadius005(r, c.name);
    }
}

TEST_P(WholeDesign, ToricKeratoconus)
{
    const NamedCornea& c = GetParam();
    TMultiCurveDesign T;
    T.dg = kDgStandard;
    int seite = kFamilyKeratoconus;
    ProposeToricLens(c.ra, T, 0, false, seite);
    for (int kind : {0, 1, 2, 3}) {
        TMultiCurveDesign K = T;
        // Only a kerazahl above 3 selects type 3; that is the keratoconic cornea with 5. All
        // others use type 2. kind is passed as the third argument.
        KeratoconusToricDesign(c.kerazahl > 3 ? 3 : 2, K, kind);
        ExpectZonesInside(K.d0, K.d1, K.d2, K.dg, c.name, true);
        for (double r : {K.r0fl, K.r0st, K.r1fl, K.r2fl, K.r3fl}) ExpectRadius005(r, c.name);
        EXPECT_LE(K.r0fl, K.r1fl);
        EXPECT_LE(K.r1fl, K.r2fl);
        EXPECT_LE(K.r2fl, K.r3fl);
        EXPECT_GT(K.r1st, K.r0st);
    }
}

TEST_P(WholeDesign, PorlenBothGeometries)
{
    const NamedCornea& c = GetParam();
    for (bool kc : {false, true}) {
        TMultiCurveDesign T;
        TScrolldaten m;
        m.dg = kDgFromIris;
        m.kerazahl = c.kerazahl;
        // Both PORLEN entry points get the mean corneal eccentricity as epshh.
        m.epshh = MeanCornealEccentricity(c.ra);
        ProposePorlenLens(c.ra, T, m, true, kc, kPorlenGeometryAuto);
        ExpectRadius005(T.r0fl, c.name);
        ExpectRadius005(T.r0st, c.name);
        const double d = T.r0fl - T.r0st;
        // The lens toricity is either exactly 0 or between 0.3 and 2.0.
        EXPECT_TRUE(d == 0.0 || (d >= 0.3 - kEps && d <= 2.0 + kEps)) << c.name << " " << d;
        EXPECT_LT(T.d0, T.dg);
        for (int q = 0; q < 4; ++q) {
            EXPECT_GE(T.bandRadius[q], 9.0);
            EXPECT_LE(T.bandRadius[q], 12.5);
        }

        TMultiCurveDesign Z;
        TScrolldaten mz;
        mz.kerazahl = c.kerazahl;
        mz.epshh = m.epshh;
        bool normlage = false;
        // normlage is written by PorlenZu4Design and then passed on to PorlenSagTable.
        PorlenZu4Design(c.ra, Z, mz, normlage, kc, 1, 0);
        ExpectZonesInside(Z.d0, Z.d1, Z.d2, Z.dg, c.name, true);
        EXPECT_GE(Z.r0fl - Z.r0st, 0.35 - kEps);
        for (double r : Z.quadrantRadius) ExpectRadius005(r, c.name);
        const TSagTable s = PorlenSagTable(Z, normlage, 1);
        for (int q = 0; q < 4; ++q)
            for (int z = 1; z < 4; ++z) EXPECT_GT(s[z][q], s[z - 1][q]) << c.name;
    }
}

TEST_P(WholeDesign, NoxFlatSphericalAndToricPeriphery)
{
    const NamedCornea& c = GetParam();
    for (int oz : {0, 1, 2, 3}) {
        TScrolldaten m;
        m.dpt = -2.0;
        m.eps = -1.0;
        m.epshh = MeanCornealEccentricity(c.ra);
        TMultiCurveDesign T;
        // The optic zone variant oz runs from 0 to 3. The zones and sags checked are those written
        // into the scroll record m, and the steep radii and sags those written into T.
        NoxFlatToricPeriphery(c.ra, m, T, oz, false, false, false, true);
        ExpectZonesInside(m.d0, m.d1, m.d2, m.dg, c.name, true);
        for (double r : {m.r0, m.r1, m.r2, m.r3, T.r1st, T.r2st, T.r3st}) ExpectRadius005(r, c.name);
        // r1 below r0 means the second zone is steeper than the central one.
        EXPECT_LT(m.r1, m.r0) << c.name;
        EXPECT_LT(m.schtd0, m.scht);
        EXPECT_LT(m.scht, m.scht2);
        EXPECT_LT(T.sag[2], T.sag[0]);
        EXPECT_LT(T.sag[0], T.sag[1]);
        EXPECT_LE(T.sag[2], m.schtd0 + kEps) << "shorter optic zone, smaller sag";

        TScrolldaten s = m;
        // The copy sets epsper to 0 and reruns the spherical design on the same inputs.
        s.epsper = 0.0;
        NoxFlatDesign(c.ra, s, false, false, false, false);
        for (double r : {s.r0, s.r1, s.r2, s.r3}) ExpectRadius005(r, c.name);
        EXPECT_LT(s.scht, s.scht2);
    }
}

INSTANTIATE_TEST_SUITE_P(Corneas, WholeDesign, ::testing::ValuesIn(kCorneas),
                         [](const ::testing::TestParamInfo<NamedCornea>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kepo

// The single operations of the rigid proposal: diameters, corneal eccentricity
// and its classes, toric indication, TELK, ZU and keratoconus zone rules.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/rigid.h"
#include "engine/surface.h"

namespace kepo {
namespace {

constexpr double kTol = 1e-9;

// Spherical cornea without measured eccentricities: peripheral = central radii.
TRadSatz PlainCornea(double r0, double r1) {
    return {r0, r1, r0, r1, r0, r1, 12.1, -1.0, 0.0, -2.0, -1.0, -11.0, -11.0, -11.0, -11.0};
}

TEST(TotalDiameter, FromIrisThresholds) {
    struct Case { double iris, dg; };
    const Case cases[] = {{10.0, 9.2}, {11.18, 9.2}, {11.19, 9.6}, {12.2, 9.6}, {12.201, 10.0},
                          {12.6, 10.0}, {12.601, 10.4}, {14.0, 10.4}};
    for (const Case& c : cases) EXPECT_EQ(TotalDiameterFromIris(c.iris), c.dg) << c.iris;
    EXPECT_EQ(StandardTotalDiameter(), 9.2);
}

TEST(CornealEccentricity, SubstituteFromPeripheralRadius) {
    EXPECT_NEAR(SubstituteEccentricity(7.8, 8.0), 0.4444097208657797, kTol);   // flatter periphery
    EXPECT_NEAR(SubstituteEccentricity(7.8, 7.6), -0.4618402309153753, kTol);  // steeper: oblate
    EXPECT_EQ(SubstituteEccentricity(7.8, 7.8), 0.0);
}

TEST(CornealEccentricity, Mean) {
    struct Case { double e11, e12, e13, e14, mean; };
    const Case cases[] = {
        {-0.4, -0.2, -0.3, 0.6, -0.075},  // three negative values are all kept
        {-0.4, -0.2, 0.5, 0.6, 0.275},    // two negative values are zeroed
        {-0.4, 0.3, 0.5, 0.6, 0.35},
        {-0.4, -0.2, -0.3, -0.6, -0.375},
        {0.4, 0.5, 0.6, 0.7, 0.55},
        {-9.99, 0.0, 0.0, 0.0, 0.0},      // above -10 counts as measured (and is zeroed)
    };
    for (const Case& c : cases) {
        TRadSatz ra = PlainCornea(7.8, 7.7);
        ra[11] = c.e11; ra[12] = c.e12; ra[13] = c.e13; ra[14] = c.e14;
        EXPECT_NEAR(MeanCornealEccentricity(ra), c.mean, kTol) << c.e11 << " " << c.e14;
    }
    // Without measured values a spherical periphery gives 0 (every substitute is -0).
    EXPECT_EQ(MeanCornealEccentricity(PlainCornea(7.8, 7.7)), 0.0);
    // -10 is "not measured": the substitute from the radii is used instead.
    TRadSatz ra = PlainCornea(7.8, 7.7);
    ra[2] = ra[4] = 8.0;
    ra[11] = -10.0;
    ra[13] = 0.2;
    EXPECT_NEAR(MeanCornealEccentricity(ra), (0.4444097208657797 + 0.2) / 4, kTol);
}

TEST(CornealEccentricity, Classes) {
    struct Case { double e; int coarse, fine; };
    const Case cases[] = {
        {-0.26, 2, 2}, {-0.25, 1, 1}, {0.0, 1, 1}, {0.194, 1, 1}, {0.195, -1, 1},
        {0.198, -1, 1}, {0.199, -1, -1}, {0.4798, -1, -1}, {0.4799, -1, -2}, {0.498, -1, -2},
        {0.499, 0, -2}, {0.6498, 0, -2}, {0.6499, 0, 0}, {0.9, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EccentricityClass(c.e), c.coarse) << c.e;
        EXPECT_EQ(EccentricityClassFine(c.e), c.fine) << c.e;
    }
}

TEST(Toric, Indication) {
    struct Case { double ra0, ra1, index; int result; };
    const Case cases[] = {
        {7.8, 7.8, 38.5, 0}, {7.8, 7.8, 38.6, 1}, {7.8, 7.8, 45.9, 1}, {7.8, 7.8, 46.0, 2},
        {7.8, 7.2, -1.0, 0},   // -1 counts as measured: the radii are not looked at
        {7.8, 7.4, -1.5, 1}, {7.8, 7.2, -1.5, 2}, {7.8, 7.5, -1.5, 0}, {7.4, 7.8, -2.0, 1},
    };
    for (const Case& c : cases) {
        TRadSatz ra = PlainCornea(c.ra0, c.ra1);
        ra[9] = c.index;
        EXPECT_EQ(ToricIndication(ra), c.result) << c.ra0 << "/" << c.ra1 << " index " << c.index;
    }
}

TEST(Telk, EdgeRadius) {
    EXPECT_NEAR(TelkEdgeRadius(0.3, 9.6, 8.6, 8.2, 8.3, 7.8), 8.757299328651364, kTol);
    EXPECT_NEAR(TelkEdgeRadius(0.45, 9.2, 8.2, 7.8, 8.15, 7.65), 8.710967218272742, kTol);
    // Edge below the first zone's end (chord slope not positive): normal slope -100.
    EXPECT_NEAR(TelkEdgeRadius(0.3, 9.6, 8.6, 8.2, 5.0, 7.8), 20.945719879614604, 1e-8);

    // The r2 circle is centred on the axis and passes through the end of the
    // r1 zone and through the edge point, k below the r0 sphere.
    const double eps = 0.3, dg = 9.6, d1 = 8.6, d0 = 8.2, r1 = 8.3, r0 = 7.8, k = 0.069596;
    const double z1 = AsphericSag(d0, eps, r0) + CircleZ(d0 / 2, r1) - CircleZ(d1 / 2, r1);
    const double zE = SphereSag(dg, r0) - k;
    const double y1 = d1 / 2, yE = dg / 2;
    const double za = (zE * zE - z1 * z1 + yE * yE - y1 * y1) / (2 * (zE - z1));
    EXPECT_NEAR(TelkEdgeRadius(eps, dg, d1, d0, r1, r0), std::hypot(za - z1, y1), 1e-9);
    // The edge lift constant switches at eps 0.38.
    EXPECT_NE(TelkEdgeRadius(0.379, dg, d1, d0, r1, r0), TelkEdgeRadius(0.38, dg, d1, d0, r1, r0));
}

TEST(Telk, Design) {
    struct Case { bool fine; double eps, r0, r1, r2; };
    const Case cases[] = {
        {false, 0.3, 7.8, 8.3, 8.757299328651364},
        {true, 0.45, 7.75, 8.25, TelkEdgeRadius(0.45, 9.6, 8.6, 8.2, 8.25, 7.75)},
    };
    for (const Case& c : cases) {
        TScrolldaten m;
        m.dg = 9.6;
        m.r0 = 7.8;
        TelkDesign(m, c.fine);
        EXPECT_NEAR(m.d0, 8.2, kTol);
        EXPECT_NEAR(m.d1, 8.6, kTol);
        EXPECT_NEAR(m.eps, c.eps, kTol);
        EXPECT_NEAR(m.r0, c.r0, kTol);
        EXPECT_NEAR(m.r1, c.r1, kTol);
        EXPECT_NEAR(m.r2, c.r2, kTol);
    }
}

TEST(Zu, ZoneDiametersAndRadiusSteps) {
    struct Case { double dg, d0; };
    const Case cases[] = {{7.5, 6.5}, {7.9, 6.5}, {7.95, 7.0}, {8.5, 7.0}, {8.55, 7.5}, {9.0, 7.5},
                          {9.05, 8.0}, {9.2, 8.0}, {9.5, 8.0}, {9.55, 8.5}, {10.0, 8.5}, {10.05, 9.0},
                          {10.5, 9.0}, {10.55, 9.5}, {11.0, 9.5}};
    for (const Case& c : cases) {
        TScrolldaten m;
        m.dg = c.dg;
        ZuZoneDiameters(m);
        EXPECT_NEAR(m.d0, c.d0, kTol) << c.dg;
        EXPECT_NEAR(m.d1, c.d0 + 0.2, kTol) << c.dg;
        EXPECT_NEAR(m.d2, c.d0 + 0.2, kTol) << c.dg;
    }
    TScrolldaten m;
    m.r0 = 7.65;
    ZuRadiusSteps(m);
    EXPECT_NEAR(m.r1, 8.05, kTol);
    EXPECT_NEAR(m.r2, 8.25, kTol);
    EXPECT_NEAR(m.r3, 8.45, kTol);
}

TEST(Zu, ReverseDesign) {
    struct Case { double dg; int level; double dgOut, d0, d1, d2; bool radiiSet; };
    const Case cases[] = {
        {9.6, 0, 10.2, 7.8, 8.2, 9.2, true},
        {9.6, 1, 9.6, 7.8, 8.2, 8.8, true},    // d1 keeps 1.4 to the edge; d2 capped at dg - 0.8
        // Outer zone 9.2 + Trunc((dg - 10.2) * 5) / 10, a product on a whole
        // number counting as just short of it (the given 10.6 -> 9.3).
        {10.6, 2, 10.6, 7.8, 8.2, 9.3, false}, // Trunc(2 - tiny) = 1
        {10.4, 2, 10.4, 7.8, 8.2, 9.2, false}, // Trunc(1 - tiny) = 0 (was 9.3)
        {11.2, 2, 11.2, 7.8, 8.2, 9.6, false}, // Trunc(5 - tiny) = 4
        {11.6, 2, 11.6, 7.8, 8.2, 9.8, false}, // Trunc(7 - tiny) = 6
        {10.8, 2, 10.8, 7.8, 8.2, 9.4, false}, // Trunc(3 - tiny) = 2
        {10.5, 2, 10.5, 7.8, 8.2, 9.3, false}, // Trunc(1.5) = 1
        {10.7, 2, 10.7, 7.8, 8.2, 9.4, false}, // Trunc(2.5) = 2
        {12.0, 2, 12.0, 7.8, 8.2, 10.0, false},// Trunc(9 - tiny) = 8
        {10.0, 2, 10.0, 7.8, 8.2, 9.2, false}, // Trunc(-1 + tiny) = 0
        {9.0, 2, 9.0, 7.8, 7.9, 8.2, false},   // d1 capped at dg - 1.1
        {8.8, 2, 8.8, 7.6, 7.7, 8.0, false},   // d0 capped at dg - 1.2
    };
    for (const Case& c : cases) {
        TScrolldaten m;
        m.dg = c.dg;
        m.r0 = 7.7;
        m.r1 = 8.1;
        m.r2 = 8.3;
        m.r3 = 8.5;
        ZuReverseDesign(m, c.level);
        SCOPED_TRACE(testing::Message() << "dg " << c.dg << " level " << c.level);
        EXPECT_NEAR(m.dg, c.dgOut, kTol);
        EXPECT_NEAR(m.d0, c.d0, kTol);
        EXPECT_NEAR(m.d1, c.d1, kTol);
        EXPECT_NEAR(m.d2, c.d2, kTol);
        EXPECT_NEAR(m.r0, 7.7, kTol);
        EXPECT_NEAR(m.r1, c.radiiSet ? 7.3 : 8.1, kTol);
        EXPECT_NEAR(m.r2, c.radiiSet ? 7.7 : 8.3, kTol);
        EXPECT_NEAR(m.r3, c.radiiSet ? 8.9 : 8.5, kTol);
        EXPECT_LT(m.d0, m.d1);
        EXPECT_LT(m.d1, m.d2);
        EXPECT_LT(m.d2, m.dg);
    }
    // Diameters reached by stepping dg by 0.1 give the same zones as typed ones.
    struct Stepped { int steps; double d2; };
    const Stepped steppedCases[] = {{2, 9.2}, {4, 9.3}, {6, 9.4}, {10, 9.6}, {14, 9.8}};
    for (const Stepped& c : steppedCases) {
        TScrolldaten stepped;
        stepped.dg = 10.2;
        for (int i = 0; i < c.steps; ++i) stepped.dg += 0.1;
        ZuReverseDesign(stepped, 2);
        SCOPED_TRACE(testing::Message() << "steps " << c.steps);
        EXPECT_NEAR(stepped.d2, c.d2, kTol);
    }
}

TEST(Keratoconus, PeripheralZones) {
    struct Case {
        double r0; int zukctyp; double dg; bool reset; double r3In, d2In;
        double d0, d1, d2, r1, r2, r3;
    };
    const Case cases[] = {
        {6.0, 0, 9.2, true, 0.0, 0.0, 5.8, 6.6, 8.2, 6.85, 7.75, 8.6},
        {6.0, 1, 9.2, true, 0.0, 0.0, 5.8, 6.5, 8.0, 7.05, 8.15, 9.2},
        // 0.333333, not 1/3: 5.5 + 3.45/3 = 6.65 would round to 6.7.
        {5.5, 0, 9.95, true, 0.0, 0.0, 5.5, 6.6, 8.95, 6.55, 7.55, 8.6},
        {9.0, 0, 9.2, true, 0.0, 0.0, 7.0, 7.4, 8.2, 9.0, 9.0, 9.0},   // d0 at most 7.0, r3 >= r0
        {5.0, 0, 9.2, true, 0.0, 0.0, 5.5, 6.4, 8.2, 6.2, 7.4, 8.6},   // d0 at least 5.5
        {5.0, 1, 9.2, true, 0.0, 0.0, 5.2, 6.1, 8.0, 6.4, 7.8, 9.2},   // at least 5.0 only
        {4.8, 1, 9.2, true, 0.0, 0.0, 5.0, 6.0, 8.0, 6.25, 7.75, 9.2},
        {6.5, 0, 9.2, false, 8.9, 0.0, 6.2, 6.9, 8.2, 7.3, 8.1, 8.9},  // r3 kept
        {6.0, 2, 9.2, true, 8.9, 8.4, 5.8, 6.7, 8.4, 6.95, 7.95, 8.9}, // other type: r3, d2 kept
    };
    for (const Case& c : cases) {
        TScrolldaten m;
        m.r0 = c.r0;
        m.zukctyp = c.zukctyp;
        m.dg = c.dg;
        m.r3 = c.r3In;
        m.d2 = c.d2In;
        KeratoconusPeripheral(m, c.reset);
        SCOPED_TRACE(testing::Message() << "r0 " << c.r0 << " type " << c.zukctyp << " dg " << c.dg);
        EXPECT_NEAR(m.d0, c.d0, kTol);
        EXPECT_NEAR(m.d1, c.d1, kTol);
        EXPECT_NEAR(m.d2, c.d2, kTol);
        EXPECT_NEAR(m.r1, c.r1, kTol);
        EXPECT_NEAR(m.r2, c.r2, kTol);
        EXPECT_NEAR(m.r3, c.r3, kTol);
    }
}

}  // namespace
}  // namespace kepo

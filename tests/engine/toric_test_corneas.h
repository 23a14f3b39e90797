// Corneas and checks shared by the toric, quadrant and reverse design tests.
#pragma once

#include <cmath>

#include <gtest/gtest.h>

#include "workspace/model/fitting_data.h"

namespace kepo::testing_corneas {

// Keratometry with no topographer values: central radii r0/r1, peripheral
// radii of the r0 meridian p2/p4 and of the r1 meridian p3/p5.
inline TRadSatz Cornea(double r0, double r1, double p2, double p3, double p4, double p5,
                       double iris, double axis)
{
    TRadSatz ra{};
    ResetRadSatz(ra);
    ra[0] = r0;
    ra[1] = r1;
    ra[2] = p2;
    ra[3] = p3;
    ra[4] = p4;
    ra[5] = p5;
    ra[6] = iris;
    ra[8] = axis;
    return ra;
}

struct NamedCornea {
    const char* name;
    TRadSatz ra;
    int kerazahl;
};

// With-the-rule toric, oblique, keratoconic (stage 5), orthokeratology
// candidate (low toricity, moderately prolate), against-the-rule toric.
inline const NamedCornea kCorneas[] = {
    {"with_the_rule", Cornea(7.90, 7.40, 8.10, 7.60, 8.15, 7.60, 11.8, 5.0), 0},
    {"oblique", Cornea(7.70, 7.20, 7.95, 7.45, 7.90, 7.40, 12.0, 44.0), 0},
    {"keratoconic", Cornea(6.90, 6.20, 7.40, 6.50, 7.60, 6.80, 11.5, 100.0), 5},
    {"orthok_candidate", Cornea(7.85, 7.75, 8.15, 8.00, 8.20, 8.05, 11.7, 170.0), 0},
    {"against_the_rule", Cornea(7.45, 7.95, 7.65, 8.20, 7.60, 8.25, 12.3, 92.0), 0},
};

inline bool OnGrid(double x, double step)
{
    const double k = x / step;
    return std::fabs(k - std::round(k)) < 1e-6;
}

inline void ExpectRadius005(double r, const char* what)
{
    EXPECT_TRUE(OnGrid(r, 0.05)) << what << " = " << r << " is off the 0.05 grid";
    EXPECT_GE(r, 4.8 - 1e-9) << what;
    EXPECT_LE(r, 11.0 + 1e-9) << what;
}

}  // namespace kepo::testing_corneas

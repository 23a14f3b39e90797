// A fitting state, design record and page controls for the stepping tests,
// filled with an ordinary rigid lens.
#pragma once

#include "workspace/stepping.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace kepo::stepping_test {

struct Scene {
    TFittingState st;
    TMultiCurveDesign T;
    TPageControls c;
    TStepScene s{st, T, c};

    Scene()
    {
        st.grfrei = true;
        st.ra = {7.8, 7.6, 8.0, 7.8, 8.05, 7.85, 11.8, -1, 10, -2, -1, -11, -11, -11, -11};
        TScrolldaten& m = st.m;
        m.r0 = 7.8, m.r1 = 8.2, m.r2 = 8.6, m.r3 = 9.0;
        m.dg = 9.6, m.d0 = 7.6, m.d1 = 8.0, m.d2 = 8.8;
        m.asw = 6, m.eps = 0.6;
        m.dpt = -2.0, m.bb = 0.5, m.rb = 12.0, m.epsper = 0.5;
        T.r0fl = 7.8, T.r0st = 7.4;
        T.r1fl = 8.2, T.r2fl = 8.6, T.r3fl = 9.1;
        T.r1st = 7.8, T.r2st = 8.2, T.r3st = 8.7;
        T.dg = 9.6, T.d0 = 7.6, T.d1 = 8.0, T.d2 = 8.8;
        T.as = {6, 6, 6, 6};
        T.eps = T.eps2 = T.eps3 = T.eps4 = 0.6;
        T.bandRadius = {10.25, 9.75, 10.25, 9.75};
        for (int z = 1; z <= 3; ++z)
            for (int q = 1; q <= 4; ++q) T.QuadrantRadius(z, q) = 7.6 + 0.4 * z;
        c.RadiogroupZU = 3;
        c.RadioGroupZUto = 3;
        c.RadGrZUKC = 2;
        c.RadGrTokc = 2;
        c.SoftLensRadioGroup = 0;
        s.decimalSeparator = ',';
    }

    TStepResult Step(const char* control, TStepDir dir) { return StepControl(s, control, dir); }
};

// The value printed as the page prints radii: 2 decimals.
inline std::string Text2(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// True when v is exactly the double its 3-decimal text reads.
inline bool Clean(double v) { return v == std::round(v * 1000.0) / 1000.0; }

}  // namespace kepo::stepping_test

// Rigid lens proposal: see rigid.h.
#include "engine/rigid.h"

#include <algorithm>
#include <cmath>

#include "engine/surface.h"

namespace kepo {

namespace {

double ClampRadius(double r) { return std::clamp(r, kRadiusMin, kRadiusMax); }

// Central radii differing by more than this add one 0.05 step to the base curve.
bool MarkedlyToric(const TRadSatz& ra) { return std::fabs(ra[0] - ra[1]) > 0.35; }

// Trunc((dg - 10.2) * 5) of the reverse design's outer zone. A product a
// hair's breadth from a whole number counts as just short of it: dg stepped by
// 0.1 from 10.2 always lands there (10.2 + 4 * 0.1 gives 1.9999...), and a
// typed 10.6 gives the same 1, outer zone 9.3.
double ReverseOuterZoneSteps(double dg) {
    constexpr double kTiny = 1e-9;
    const double x = (dg - 10.2) * 5.0;
    return std::trunc(x > 0.0 ? x - kTiny : x + kTiny);
}

}  // namespace

double StandardTotalDiameter() { return 9.2; }

double TotalDiameterFromIris(double iris) {
    if (iris < 11.19) return 9.2;
    if (iris < 12.201) return 9.6;
    if (iris < 12.601) return 10.0;
    return 10.4;
}

double ResolveTotalDiameter(double dg, const TRadSatz& ra) {
    // A request between -2.9 and -1 is produced by no caller; it gets the
    // standard diameter like -3 rather than an undefined value.
    double requested = StandardTotalDiameter();
    if (dg < -2.9) requested = StandardTotalDiameter();
    if (dg < -3.9) requested = TotalDiameterFromIris(ra[6]);
    if (dg < -1.0) dg = requested;
    return dg;
}

double SubstituteEccentricity(double central, double peripheral) {
    const double q = central / peripheral;
    const double t = 1.0 - q * q;
    return t > 0.0 ? 2.0 * std::sqrt(t) : -2.0 * std::sqrt(-t);
}

double MeanCornealEccentricity(const TRadSatz& ra) {
    // Half-meridians: measured value and (central, peripheral) radius pair.
    struct HalfMeridian { int measured, central, peripheral; };
    constexpr HalfMeridian kHalf[4] = {{11, 0, 2}, {12, 1, 3}, {13, 0, 4}, {14, 1, 5}};

    double e[4];
    int negatives = 0;
    for (int k = 0; k < 4; ++k) {
        const double measured = ra[kHalf[k].measured];
        e[k] = measured > -10.0 ? measured
                                : SubstituteEccentricity(ra[kHalf[k].central], ra[kHalf[k].peripheral]);
        if (e[k] < 0.0) ++negatives;
    }
    if (negatives <= 2) {
        for (double& v : e) {
            if (v < 0.0) v = 0.0;
        }
    }
    return (e[0] + e[1] + e[2] + e[3]) / 4.0;
}

int EccentricityClass(double e) {
    if (e < -0.25) return kEccStronglyOblate;
    if (e < 0.195) return kEccNearSpherical;
    if (e < 0.499) return kEccModeratelyProlate;
    return kEccStronglyProlate;
}

int EccentricityClassFine(double e) {
    if (e < -0.25) return kEccStronglyOblate;
    if (e < 0.199) return kEccNearSpherical;
    if (e < 0.4799) return kEccModeratelyProlate;
    if (e < 0.6499) return kEccProlateFine;
    return kEccStronglyProlate;
}

void ZuStandardDesign(TScrolldaten& m, double u) {
    m.r0 = u;
    if (m.epshh > 0.56999) m.r0 -= 0.05;
    if (m.epshh > 0.62999) m.r0 -= 0.05;
    m.r1 = m.r0 + 0.4;
    m.r2 = m.r0 + 0.8;
    m.r3 = m.r2;
    ZuZoneDiameters(m);
    m.d2 = m.d1;
}

void ProposeRigidLens(const TRadSatz& ra, TScrolldaten& m, int mode, int& seite, bool fine) {
    // Total diameter; the landing chord is 0.6 mm inside it.
    m.dg = ResolveTotalDiameter(m.dg, ra);
    const double chord = m.dg - 0.6;

    // Corneal eccentricity and its class.
    m.epshh = MeanCornealEccentricity(ra);
    const int cls = fine ? EccentricityClassFine(m.epshh) : EccentricityClass(m.epshh);

    // Corneal sag over the landing chord.
    double eL = m.epshh + 0.1;
    const double rK = WeightedRadius(ra[1], ra[0]) + 0.05;
    if (m.epshh < 0.0) eL = 0.0;
    const double Tc = AsphericSag(chord, eL, rK);

    // Lens eccentricity within [0.4, 0.9].
    const double add = (0.29 < eL && eL < 0.33) ? 0.05 : 0.0;
    if (eL < 0.4) eL = 0.4;
    if (eL > 0.9) eL = 0.9;
    const double eR = RoundTo(eL, kGrid01);

    // Full proposal: the eccentricity found here; strongly oblate: -0.3.
    if (mode == kProposeFull) {
        m.eps = eR;
        if (m.epshh < -0.20001) {
            eL = -0.3;
            m.eps = -0.3;
        }
    }
    if (seite == kFamilyTelk) m.eps = 0.4;

    double u = 0.0;
    if (m.epshh < 0.25 && mode == kProposeFull && seite != kFamilyTelk) {
        // Near-spherical or oblate cornea, free choice or ZU/VANTO page.
        u = RoundTo(rK, kGrid005) + add;
        if (MarkedlyToric(ra)) u += 0.05;
        const double r = m.epshh > 0.0 ? SolveRadiusForSag(rK, chord, eL, Tc) : rK;
        m.r0 = RoundTo(r, kGrid005);
        m.eps = eL;
    } else {
        // All other cases.
        if (mode < kProposeKeepRadius) {
            const double rRef = SolveRadiusForSag(rK, chord, eR, Tc);
            const double r = SolveRadiusForSag(rK, chord, m.eps, Tc);
            m.r0 = RoundTo(r, kGrid005);
            if (MarkedlyToric(ra)) m.r0 += 0.05;
            if ((m.eps - eR) * 0.5 + rRef + 0.01 < m.r0) m.r0 -= 0.05;
        } else {
            m.eps = SolveEccForSag(m.eps, chord, m.r0, Tc);
            if (-0.29 < m.eps && m.eps < 0.0) m.eps = -0.3;
            if (0.0 < m.eps && m.eps < 0.4) m.eps = 0.4;
        }
        // The ZU/TELK candidate u. Modes 1 and 2 compute it the same way as the
        // full proposal, so the family rules below never read an unset value.
        u = SolveRadiusForSag(rK, chord, 0.4, Tc) + 0.05;
        u = RoundTo(u, kGrid005);
        if (MarkedlyToric(ra)) u += 0.05;
        if ((m.eps - 0.4) * 0.5 + m.r0 + 0.01 < u) u -= 0.05;
        if (mode == kProposeFull) m.eps = eL;
    }

    // Oblate lens: base curve from the mean central radius.
    if (m.eps < 0.0 && mode < kProposeKeepRadius) {
        u = RoundTo((ra[0] + ra[1]) / 2.0, kGrid005) + 0.05;
        if (MarkedlyToric(ra)) u += 0.05;
        m.r0 = u;
    }

    // Eccentricity to its AS value; radii to [4.8, 11.0].
    RoundEccentricity(m.eps, m.asw);
    m.r0 = ClampRadius(m.r0);
    u = ClampRadius(u);

    // Family fixed by the page.
    if (seite == kFamilyZu) ZuStandardDesign(m, u);
    if (seite == kFamilyTelk) {
        if (cls > 0) m.r0 = u - 0.05;
        if (m.epshh > 0.56999) m.r0 -= 0.05;
        if (m.epshh > 0.62999) m.r0 -= 0.05;
        m.r0 = std::max(m.r0, kRadiusMin);
        m.asw = 3;
        m.eps = 0.3;
    }

    // Free choice by eccentricity class.
    if (seite == kNoFamily) {
        if (cls >= 1) {
            seite = kFamilyZu;
            ZuStandardDesign(m, u);
        } else if (cls == 0) {
            seite = kFamilyVanto;
        } else if (cls == -1) {
            seite = kFamilyTelk;
            m.r0 = std::max(m.r0, kRadiusMin);
            m.asw = 3;
            m.eps = 0.3;
        } else if (cls == -2) {
            seite = kFamilyTelk;
            m.r0 = std::max(m.r0, kRadiusMin);
            m.asw = 4;
            m.eps = 0.45;
        }
    }
}

int ToricIndication(const TRadSatz& ra) {
    int r = kToricNo;
    if (ra[9] > 38.5) r = kToricPossible;
    if (ra[9] > 45.9) r = kToricIndicated;
    if (ra[9] >= -1.0) return r;
    const double d = std::fabs(ra[0] - ra[1]);
    if (d > 0.399) r = kToricPossible;
    if (d > 0.599) r = kToricIndicated;
    return r;
}

void TelkDesign(TScrolldaten& m, bool fine) {
    m.d0 = m.dg - 1.4;
    m.d1 = m.d0 + 0.4;
    if (fine) {
        m.eps = 0.45;
        m.r0 = m.r0 - 0.05;
    } else {
        m.eps = 0.3;
    }
    m.r1 = m.r0 + 0.5;
    m.r2 = TelkEdgeRadius(m.eps, m.dg, m.d1, m.d0, m.r1, m.r0);
}

double TelkEdgeRadius(double eps, double dg, double d1, double d0, double r1, double r0) {
    // Axial edge lift off the sphere r0.
    const double k = eps < 0.38 ? 0.069596 : 0.07705;
    const TZoneCubic z = ZoneCubic(eps, kZoneOuterAngle, kZoneInnerAngle, r0);
    const double y0 = d0 / 2.0;
    double s0;
    if (y0 < z.P) {
        s0 = r0 - std::sqrt(r0 * r0 - y0 * y0);
    } else {
        const double t = y0 - z.P;
        s0 = z.c0 + z.c1 * t + z.c2 * t * t + z.c3 * t * t * t;
    }
    const double z1 = s0 + CircleZ(y0, r1) - CircleZ(d1 / 2.0, r1);
    const double zE = r0 - CircleZ(dg / 2.0, r0) - k;
    const double slope = (zE - z1) * 2.0 / (dg - d1);
    const double normal = slope > 0.0 ? -1.0 / slope : -100.0;
    const double ym = (dg + d1) / 4.0;
    const double zm = (z1 + zE) / 2.0;
    const double za = zm - normal * ym;
    return std::sqrt((za - z1) * (za - z1) + (d1 / 2.0) * (d1 / 2.0));
}

void ZuZoneDiameters(TScrolldaten& m) {
    if (m.dg < 7.95) m.d0 = 6.5;
    else if (m.dg < 8.55) m.d0 = 7.0;
    else if (m.dg < 9.05) m.d0 = 7.5;
    else if (m.dg < 9.55) m.d0 = 8.0;
    else if (m.dg < 10.05) m.d0 = 8.5;
    else if (m.dg < 10.55) m.d0 = 9.0;
    else m.d0 = 9.5;
    m.d1 = m.d0 + 0.2;
    m.d2 = m.d1;
}

void ZuRadiusSteps(TScrolldaten& m) {
    m.r1 = m.r0 + 0.4;
    m.r2 = m.r0 + 0.6;
    m.r3 = m.r0 + 0.8;
}

void ZuReverseDesign(TScrolldaten& m, int level) {
    if (level <= 1) {
        m.r1 = m.r0 - 0.4;
        m.r2 = m.r0;
        m.r3 = m.r0 + 1.2;
    }
    if (level == 0) m.dg = 10.2;
    m.d0 = 7.8;
    if (m.dg - m.d0 < 1.2) m.d0 = m.dg - 1.2;
    m.d1 = 8.2;
    m.d2 = ReverseOuterZoneSteps(m.dg) / 10.0 + 9.2;
    // Caps only: the zones never come closer to the edge than 1.1 and 0.8.
    if (m.dg - m.d1 < 1.1) m.d1 = m.dg - 1.1;
    if (m.dg - m.d2 < 0.8) m.d2 = m.dg - 0.8;
}

void ProposeKeratoconusLens(bool flattened, const TRadSatz& ra, TScrolldaten& m, int mode) {
    const double chord = m.dg - 0.6;
    double eC = m.epshh + 0.1;
    m.r0 = WeightedRadius(ra[1], ra[0]);
    if (eC < 0.4) eC = 0.4;
    const double Tc = KeratoconusSag(flattened, chord, eC, m.r0);
    if (eC > 0.9) eC = 0.9;
    if (eC < 0.6) eC = 0.6;
    if (mode == 0) {
        m.eps = std::max(RoundTo(eC, kGrid01), 0.6);
        m.asw = static_cast<std::int32_t>(std::trunc(m.eps * 10.0 + 0.1));
    }
    const double r = SolveRadiusForKeratoconusSag(flattened, m.r0, chord, m.eps, Tc);
    m.r0 = ClampRadius(RoundTo(r, kGrid005));
    // The base curve is never steeper than the mean central radius.
    const double k = RoundTo(ClampRadius((ra[0] + ra[1]) * 0.5), kGrid005);
    if (k > m.r0) m.r0 = k;
}

void KeratoconusPeripheral(TScrolldaten& m, bool resetR3) {
    m.d0 = std::trunc((m.r0 * 20.0 + 55.0) / 3.0 + 0.4) / 10.0;
    if (m.d0 > 7.0001) m.d0 = 7.0;
    if (m.zukctyp == 0) {
        if (m.d0 < 5.4999) m.d0 = 5.5;
        if (resetR3) m.r3 = 8.6;
        if (m.r3 < m.r0) m.r3 = m.r0;
        m.d2 = m.dg - 1.0;
    } else if (m.zukctyp == 1) {
        if (m.d0 < 4.9999) m.d0 = 5.0;
        if (resetR3) m.r3 = 9.2;
        if (m.r3 < m.r0) m.r3 = m.r0;
        m.d2 = m.dg - 1.2;
    }
    m.d1 = std::trunc((m.d0 + (m.d2 - m.d0) * 0.333333) * 10.0 + 0.5) / 10.0;
    m.r1 = std::trunc((2.0 * m.r0 + m.r3) * 20.0 / 3.0 + 0.5) / 20.0;
    m.r2 = std::trunc((2.0 * m.r3 + m.r0) * 20.0 / 3.0 + 0.5) / 20.0;
}

}  // namespace kepo

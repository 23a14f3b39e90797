/*
 * Builds and evaluates the lens surface profiles on top of guarded arithmetic that turns an
 * invalid, infinite or zero-divisor step into TArithmeticFault, so a bad input aborts the
 * computation instead of spreading NaN. BuildCentreZone fits the centre zone: a sphere up to P, a
 * cubic beyond it, and an optional flattening from Ystar. SetGrowth can switch that zone to the
 * growth model, and CentreSag and CentreSlope then evaluate whichever model is set. BevelSetup and
 * BevelSag take any surface as sag and slope functions and join it to a bevel sphere through
 * TangentBlendSag. SampleHeights fixes the heights each profile is sampled at.
 */
#include "contour_calculator/numerics_surface.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <numbers>

namespace kepo::contour {

namespace {
// Underflow and inexact are left out, so tiny results and ordinary rounding never count as faults.
constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
}

double FSqrt(double x) {
    // The negated comparison also rejects NaN, because every comparison with NaN is false; -0.0
    // passes.
    if (!(x >= 0.0) || !std::isfinite(x)) throw TArithmeticFault{};
    return std::sqrt(x);
}

double FDiv(double a, double b) {
    // The quotient is checked as well, because finite operands can still overflow, e.g. 1e300 /
    // 1e-300.
    if (b == 0.0 || !std::isfinite(a) || !std::isfinite(b)) throw TArithmeticFault{};
    const double q = a / b;
    if (!std::isfinite(q)) throw TArithmeticFault{};
    return q;
}

double FChk(double x) {
    if (!std::isfinite(x)) throw TArithmeticFault{};
    return x;
}

TFpGuard::TFpGuard() {
    // The whole environment is saved before the flags are cleared, so the destructor also restores
    // flags that were raised before the guard.
    std::fegetenv(&saved_);
    std::feclearexcept(kFaultFlags);
}

TFpGuard::~TFpGuard() { std::fesetenv(&saved_); }

void TFpGuard::Check() const {
    // Flags stay raised until the destructor runs, so a second Check after a fault throws again.
    if (std::fetestexcept(kFaultFlags) != 0) throw TArithmeticFault{};
}

// The tolerance is absolute, not relative, so any two values smaller than 1e-7 in magnitude
// compare equal.
bool Equal(double a, double b) { return std::fabs(a - b) < 1e-7; }

double CircleZ(double y, double r) {
    const double d = FChk(r * r - y * y);
    if (d <= 0.0) return 0.0;  // y^2 >= r^2
    return std::sqrt(d);
}

double SafeTan(double x) {
    // This equals tan x where cos x > 0. At 90° it returns the finite 1e30, which later FChk calls
    // accept.
    const double s = std::sin(x);
    const double c2 = 1.0 - s * s;
    if (c2 <= 0.0) return 1e30;
    return s / std::sqrt(c2);
}

// The lens is changed in place, so this must run once per lens; a second call would scale the
// angles again.
TZoneAngles AnglesInRadians(TCalcLens& lens) {
    const double k = std::numbers::pi / 180.0;
    lens.phi1 = FChk(lens.phi1 * k);
    lens.phi2 = FChk(lens.phi2 * k);
    lens.phi3 = FChk(lens.phi3 * k);
    lens.phi4 = FChk(lens.phi4 * k);
    return TZoneAngles{lens.phi1, lens.phi2, lens.phi3, lens.phi4};
}

// P = R sin phi1 is where the apical sphere ends, and Q = R sin phi2 / sqrt(1 - e² sin² phi2); Q
// faults when |e sin phi2| >= 1. c0 and c1 match the sphere's sag and slope at P, and c2 matches
// its curvature. c3 makes the cubic's slope at Q equal tan phi2. Example: R = 8 and phi1 = 30°
// give P = 4, c0 = 1.072 and c1 = 0.577.
TCentreZone BuildCentreZone(double e, double R, TCentreVariant variant, const TZoneAngles& a,
                            const TSecondAsphere& second, int& code) {
    TCentreZone z;
    z.R = R;
    z.P = FChk(R * std::sin(a.phi1));
    const double s2 = std::sin(a.phi2);
    const double es = FChk(e * s2);
    z.Q = FDiv(R * s2, FSqrt(1.0 - es * es));
    z.c0 = FChk(R * (1.0 - std::cos(a.phi1)));
    z.c1 = SafeTan(a.phi1);
    const double c1q = FChk(1.0 + z.c1 * z.c1);
    z.c2 = FDiv(FChk(c1q * FSqrt(c1q)), 2.0 * R);
    const double qp = z.Q - z.P;
    z.c3 = FDiv(FChk(SafeTan(a.phi2) - z.c1 - 2.0 * z.c2 * qp), FChk(3.0 * qp * qp));

    // Ystar solves c1 + 2c2 t + 3c3 t² = tan phi3 for t = Ystar - P. The root is picked by the
    // sign of 3c3, and the equation becomes linear when c3 is about 0.
    if (variant != TCentreVariant::MultiCurve && second.On) {
        const double a3 = FChk(3.0 * z.c3);
        const double t3 = SafeTan(a.phi3);
        if (Equal(a3, 0.0)) {
            z.Ystar = z.P + FDiv(t3 - z.c1, 2.0 * z.c2);
        } else {
            const double ca = FDiv(z.c2, a3);
            const double root = FSqrt(FChk(FDiv(t3, a3) + ca * ca - FDiv(z.c1, a3)));
            z.Ystar = a3 < 0.0 ? z.P - ca - root : z.P - ca + root;
        }
        // Only the code is set here; the zone is still finished and returned.
        if (z.Ystar < z.P) code = variant == TCentreVariant::Meridian ? -3 : -1;
        const double s4 = std::sin(a.phi4);
        const double e4 = FChk(second.eps2 * s4);
        const double Y4 = FDiv(R * s4, FSqrt(1.0 - e4 * e4));
        const double t = Y4 - z.P;
        // Kf makes the flattened slope at Y4, the phi4 point on the eps2 conic, equal tan phi4. It
        // faults when Y4 equals Ystar.
        z.Kf = FDiv(FChk(3.0 * z.c3 * t * t + 2.0 * z.c2 * t + z.c1 - SafeTan(a.phi4)),
                    2.0 * (Y4 - z.Ystar));
    }
    // These overrides come after the coefficients and Kf are computed, so those still use the
    // original P. For y <= R the sphere branch then applies.
    if (variant == TCentreVariant::MultiCurve && std::fabs(e) < 0.05) z.P = R;
    if (variant == TCentreVariant::Meridian && std::fabs(e) < 0.005) {
        z.P = R;
        z.Q = 2.0 * R;
    }
    return z;
}

void SetGrowth(TCentreZone& zone, double eg, const TCalcLens& lens) {
    zone.k0 = lens.GrowthOffset;
    zone.h0 = lens.IntegrationStep;
    // A makes the growth reach eg at u = Q. It faults when Q equals P, because both square roots
    // are then equal. B adds a linear growth beyond Q; a slope factor of 2 gives B = 0.02.
    zone.A = FDiv(eg, FSqrt(zone.Q - zone.P + zone.k0) - FSqrt(zone.k0));
    zone.B = lens.GrowthSlopeFactor / 100.0;
}

double CalcOblateEquivalentEcc(double e, double R, double phi2) {
    const double s = std::sin(phi2);
    // e enters only squared. e = 0 gives c = 1 and d = 1, so the result is 0. The call faults when
    // |d| < 1 or when phi2 is 0.
    const double c = FSqrt(FChk(1.0 - e * e * s * s));
    const double d = FDiv(R, 2.0 * R - FDiv(R, c));
    return FDiv(std::min(FSqrt(FChk(d * d - 1.0)), 0.999), s);
}

double GrowthSlope(const TCentreZone& z, double u) {
    double g = 0.0;
    // g grows as a square root beyond P and also linearly beyond Q. The slope is u / sqrt(R² - (1
    // ± g²) u²), with + for oblate zones.
    if (u > z.P) g = z.A * (FSqrt(u - z.P + z.k0) - FSqrt(z.k0));
    if (u > z.Q) g += z.B * (u - z.Q);
    FChk(g);
    if (z.GrowthGuard && std::fabs(g) > 1e6) g = 0.0;
    const double g2 = FChk(g * g);
    const double rho = z.Oblate ? FChk(z.R * z.R - (1.0 + g2) * u * u) : FChk(z.R * z.R - (1.0 - g2) * u * u);
    // A non-positive rho gives the steep slope 99999 instead of a fault.
    if (rho > 0.0) return u / std::sqrt(rho);
    return 99999.0;
}

double CentreSag(const TCentreZone& z, double y, double ys, double zs) {
    double sag;
    if (y <= z.P) {
        sag = z.R - FSqrt(z.R * z.R - y * y);
    } else if (!z.Integrated) {
        const double t = y - z.P;
        sag = FChk(z.c0 + z.c1 * t + z.c2 * t * t + z.c3 * t * t * t);
    } else {
        // Integration only covers the growth part: a start before P restarts at P with the
        // sphere's sag there.
        if (ys <= z.P) {
            ys = z.P;
            zs = z.R - FSqrt(z.R * z.R - z.P * z.P);
        }
        const double span = y - ys;
        const double steps = std::trunc(FDiv(span, z.h0));
        if (!(steps >= 0.0 && steps < kMaxIntegrationSteps)) throw TArithmeticFault{};
        // n = trunc(span / h0) + 1 keeps each step at most h0. Example: from P = 2 to y = 2.035
        // with h0 = 0.01, steps = 3, n = 4 and w = 0.00875, using midpoint slopes. y < ys gives
        // negative steps and throws.
        const int n = static_cast<int>(steps) + 1;
        const double w = span / n;
        double u = ys;
        double acc = zs;
        for (int i = 0; i < n; ++i) {
            acc += w * GrowthSlope(z, u + w / 2.0);
            u += w;
        }
        sag = FChk(acc);
    }
    // The flattening applies on top of any of the three models, but only when the caller has set
    // the flag.
    if (z.FlattenSag && y > z.Ystar) sag = FChk(sag - z.Kf * (y - z.Ystar) * (y - z.Ystar));
    return sag;
}

double CentreSagFromP(const TCentreZone& zone, double y) { return CentreSag(zone, y, 0.0, 0.0); }

// This is the derivative of the same piecewise model CentreSag uses. The sphere branch faults at y
// >= R.
double CentreSlope(const TCentreZone& z, double y) {
    double s;
    if (y <= z.P) {
        s = FDiv(y, FSqrt(z.R * z.R - y * y));
    } else if (z.Integrated) {
        s = GrowthSlope(z, y);
    } else {
        const double t = y - z.P;
        s = FChk(z.c1 + 2.0 * z.c2 * t + 3.0 * z.c3 * t * t);
    }
    if (z.FlattenSlope && y > z.Ystar) s = FChk(s - 2.0 * z.Kf * (y - z.Ystar));
    return s;
}

double TangentBlendSag(const TTangentBlend& b, double y) {
    const double s1 = b.s1;
    // Equal end slopes would make the two tangents parallel, so s2 is moved by 0.005 to keep ds
    // non-zero.
    const double s2 = Equal(b.s2, s1) ? b.s2 - 0.005 : b.s2;
    const double ds = s1 - s2;
    // (ym, zm) is where the end tangents cross. It is the control point of a quadratic Bezier
    // curve from (y1, z1) to (y2, z2).
    const double ym = FDiv(FChk(b.z2 - b.z1 + s1 * b.y1 - s2 * b.y2), ds);
    const double zm = FDiv(FChk(s1 * (b.z2 + (b.y1 - b.y2) * s2) - b.z1 * s2), ds);
    const double u = b.y1 + b.y2 - 2.0 * ym;
    double tau;
    if (Equal(u, 0.0)) {
        tau = FDiv(y - b.y1, 2.0 * (ym - b.y1));
    } else {
        // Solves y(tau) = y for tau. The first root is used when it lies in [0, 1], otherwise the
        // second; the second root is not range-checked.
        const double rootD = FSqrt(FChk(ym * ym + y * u - b.y2 * b.y1));
        tau = FDiv(-(ym + rootD - b.y1), u);
        if (tau < 0.0 || tau > 1.0) tau = FDiv(b.y1 + rootD - ym, u);
    }
    return FChk(b.z1 + tau * tau * (b.z2 + b.z1 - 2.0 * zm) + 2.0 * tau * (zm - b.z1));
}

TBevel BevelSetup(double rbev, const TCalcLens& lens, const TSurfaceFn& sag, const TSurfaceFn& slope,
                  int& code) {
    TBevel bv;
    const double half = lens.dg / 2.0;
    // Example: dg = 9.6, bb = 0.6, vb = 0.6 and spt = 0.33333 give yb = 4.2, y1 = 3.8 and y2 =
    // 4.4. spt is the share of vb placed outside yb.
    bv.yb = half - lens.bb;
    bv.Blend.y1 = FChk(bv.yb - (1.0 - lens.spt) * lens.vb);
    bv.Blend.y2 = FChk(bv.yb + lens.spt * lens.vb);
    bv.Blend.z1 = sag(bv.Blend.y1);
    bv.Blend.s1 = slope(bv.Blend.y1);
    const double zb = sag(bv.yb);
    // A bevel radius that is not larger than dg/2 is replaced by dg/2 + 2, and the setup goes on
    // with code -1.
    if (half >= rbev) {
        code = -1;
        rbev = half + 2.0;
    }
    bv.rbev = rbev;
    // zc puts the bevel sphere through the surface point at yb. The blend's far end takes that
    // sphere's sag and slope at y2.
    bv.zc = FChk(zb + FSqrt(FChk(rbev * rbev - bv.yb * bv.yb)));
    const double w2 = FSqrt(FChk(rbev * rbev - bv.Blend.y2 * bv.Blend.y2));
    bv.Blend.z2 = bv.zc - w2;
    bv.Blend.s2 = FDiv(bv.Blend.y2, w2);
    return bv;
}

double BevelSag(const TBevel& bv, double y, const TSurfaceFn& surface) {
    if (y <= bv.Blend.y1) return surface(y);
    if (y < bv.Blend.y2) return TangentBlendSag(bv.Blend, y);
    return bv.zc - FSqrt(FChk(bv.rbev * bv.rbev - y * y));
}

bool SampleHeights(const TCalcLens& lens, int maxSamples, const std::function<void(double)>& sample) {
    const double h = lens.SampleStep;
    const double limit = FChk(lens.dg / 2.0 + h);
    double y = 0.0;
    int n = 0;
    // y is built by repeated addition, so rounding drift is included. Example: dg = 9.599 and h =
    // 0.1 give limit 4.8995 and 49 heights from 0 to 4.8. h <= 0 stops only at maxSamples.
    while (y <= limit && n < maxSamples) {
        sample(y);
        ++n;
        y += h;
    }
    return n >= maxSamples && y <= limit;
}

int SampleCount(const TCalcLens& lens, int maxSamples) {
    int n = 0;
    // Runs the same loop with a counting callback, so the count matches a real sampling pass
    // exactly.
    SampleHeights(lens, maxSamples, [&n](double) { ++n; });
    return n;
}

TEllipseCentre BuildEllipseCentre(double e, double R) {
    const double e2 = FChk(e * e);
    // Example: e = 0.5 and R = 8 give a = 0.75, Ae = 10.667 and Be = 9.238. e = ±1 faults through
    // FDiv.
    const double a = e >= 0.0 ? 1.0 - e2 : 1.0 + FDiv(e2, 1.0 - e2);
    TEllipseCentre el;
    el.Ae = FDiv(R, a);
    el.Be = FChk(FSqrt(a) * el.Ae);
    return el;
}

double EllipseSag(const TEllipseCentre& el, double y) {
    // Heights beyond Be return 99 instead of faulting.
    if (y <= el.Be) return FChk(el.Ae * (1.0 - CircleZ(FDiv(y, el.Be), 1.0)));
    return 99.0;
}

double OrthoKEccentricity(const TCalcLens& lens, const TZoneAngles& angles, double R) {
    const double y = lens.d0 / 2.0;
    const double zs = R - FSqrt(FChk(R * R - y * y));
    // Type 2 adds 0.025; every other type adds 0.013.
    const double target = zs + (lens.OrthoType == 2 ? 0.025 : 0.013);
    const double sin1 = std::sin(angles.phi1);
    const double sin2 = std::sin(angles.phi2);
    double e = -0.1;
    // e steps from -0.1 down by 0.01, about 170 tries, and returns the first e whose growth-model
    // sag at d0/2 reaches the target, or the value just below -1.8. When d0/2 <= P the sag stays
    // spherical, so the target is never reached.
    for (;;) {
        const double e1 = CalcOblateEquivalentEcc(e, R, angles.phi2);
        TCentreZone z;
        z.R = R;
        z.P = FChk(R * sin1);
        if (FChk(sin2 * e1) >= 1.0) {
            z.Q = 3.0 * z.P;
        } else {
            const double es = sin2 * e1;
            z.Q = FDiv(R * sin2, FSqrt(1.0 - es * es));
        }
        // Q is capped at 1.45 P, so the 3 P fallback above also ends up at 1.45 P.
        if (1.45 * z.P < z.Q) z.Q = 1.45 * z.P;
        z.Integrated = true;
        z.Oblate = true;
        SetGrowth(z, std::fabs(e1), lens);
        const double sag = CentreSagFromP(z, y);
        if (sag >= target) return e;
        e = e - 0.01;
        if (e < -1.8) return e;
    }
}

}  // namespace kepo::contour

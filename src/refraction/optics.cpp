/*
 * Computes contact-lens powers and lens types from the refraction data held in TBrefdaten.
 * RefractionCompute is the entry: modes 2 and 3 turn the refraction to minus-cylinder form,
 * transfer it with VertexTransfer and pick a lens with SpectacleLensDecision, and mode 3 then
 * evaluates that choice through TrialLensEvaluation with a virtual measuring lens built from the
 * HH radii. Mode 5 copies the fields into TMlDat, TRDat, TUeDat and TEDat, runs
 * FinalLensFromOverRefraction and copies the result back. Cylinders are combined by
 * CombineSpheroCyl's double-angle vector sum, and results stay in minus-cylinder form.
 */
#include "refraction/optics.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace kepo {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
// Index taken in mode 5 when briml or bribest is 0.
constexpr double kDefaultIndex = 1.439;

// Pascal-style Trunc to a 32-bit integer; saturates instead of overflowing.
std::int32_t TruncInt(double x)
{
    // NaN gives 0; otherwise truncation toward zero, so 89.7 gives 89 and -0.5 gives 0.
    if (std::isnan(x)) return 0;
    const double t = std::trunc(x);
    if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(t);
}

// x = 0 counts as positive.
double WithSignOf(double magnitude, double x) { return x < 0 ? -magnitude : magnitude; }

// Effective power F / (1 - d F) for |F| >= 3 D, d in mm.
double Transfer(double f, double d)
{
    // Example: F = -5 D, d = 12 mm gives -5 / 1.06 = -4.717 D; 0.001 turns mm into metres.
    if (std::fabs(f) >= 3.0) return f / (1.0 - 0.001 * d * f);
    return f;
}

// Axis snapping: an oblique axis within a small crossed-cylinder error of 0
// or 90 degrees is set to that principal meridian.
void SnapAxis(double cyl, double& axis)
{
    // Axes strictly between 45 and 135 are tested against 90, all others against 0.
    const double s = InRangeOpen(45.0, axis, 135.0) ? 90.0 : 0.0;
    // The combined cylinder has magnitude 2·|cyl|·sin of the angle between axis and s, so -1.00 D
    // at 5° leaves 0.174 D and snaps to 0, while at 15° it leaves 0.518 D and stays.
    const SpheroCyl d = CombineSpheroCyl(0.0, cyl, axis, 0.0, -cyl, s);
    if (-d.cyl < 0.37) axis = s;
}

// Lens part with a positive cylinder turned to minus form at axis 90.
void FlipLensCyl(double& ls, double& lc, double& la)
{
    // la becomes 90 rather than la + 90: callers reach a positive lc only with la = 0, because
    // CombineSpheroCyl always returns cyl = -r ≤ 0.
    if (lc > 0) {
        ls = ls + lc;
        lc = -lc;
        la = 90.0;
    }
}

// Mode 5, steps 8.3 to 8.9: over-refraction (U) combined with the lens part.
void ToricCombination(TUeDat& u, TEDat& e, double ls, double lc, double la, double p5,
                      double& sph1, bool& restore)
{
    // Axis taken relative to the lens inclination and wrapped once: axis 10 with inkl 20 gives
    // 170.
    u.axis = u.axis - u.inkl;
    if (u.axis < 0) u.axis = u.axis + 180;

    bool oblique = true;
    // Without a lens cylinder the powers add directly and the over-refraction axis stands.
    if (IsZero(lc)) {
        e.sph = u.sph + ls;
        e.zyl = u.cyl;
        e.a = u.axis;
    } else {
        const SpheroCyl r = CombineSpheroCyl(u.sph, u.cyl, u.axis, ls, lc, la);
        e.sph = r.sph;
        e.zyl = r.cyl;
        e.a = r.axis;
        // sph1 keeps the sphere before the weak-cylinder shift below; with restore set, the final
        // rounding puts it back into e.sph.
        sph1 = e.sph;
        if (e.a > 179.5) e.a = 0.0;
        // A residual cylinder weaker than 0.374 D is dropped; near 90 its half moves into the
        // sphere, e.g. -0.25 at 100 adds -0.125 and sets axis 90.
        if (e.zyl > -0.374) {
            const double c = e.zyl;
            oblique = false;
            e.zyl = 0.0;
            if (InRangeOpen(45.0, e.a, 135.0)) {
                e.sph = e.sph + c / 2.0;
                e.a = 90.0;
                restore = true;
            } else {
                e.a = 0.0;
            }
        }
    }
    // A zero cylinder or an axis of exactly 90 needs no snapping.
    if (IsZero(e.zyl) || IsZero(e.a - 90.0)) oblique = false;
    if (e.a < 1.0) e.a = 0.0;

    if (oblique) SnapAxis(e.zyl, e.a);

    // On a principal meridian the lens is bitoric and dptf, dpts are its two meridian powers; p5
    // always goes into dpts, and at axis 90 the cylinder moves from dpts to dptf.
    if (IsZero(e.a) || IsZero(e.a - 90.0)) {
        e.typ = kTypBT;
        if (IsZero(e.a)) {
            e.dptf = e.sph;
            e.dpts = e.sph + e.zyl + p5;
        } else {
            e.dptf = e.sph + e.zyl;
            e.dpts = p5 + e.sph;
        }
    }
    // A weak cylinder makes the type RT with dptf as the sphere; the oblique test after it runs
    // last and still sets BTX.
    if (e.zyl > -0.374) {
        e.dptf = e.sph;
        e.typ = kTypRT;
    }
    if (!IsZero(e.a) && !IsZero(e.a - 90.0)) {
        e.typ = kTypBTX;
        // An oblique residual is crossed with p5 at axis 0; the result's sphere and sphere plus
        // cylinder are the two meridian powers.
        const SpheroCyl r = CombineSpheroCyl(e.sph, e.zyl, e.a, 0.0, p5, 0.0);
        e.dptf = r.sph;
        e.dpts = r.sph + r.cyl;
    }
}

// Back-surface cylinder (index n against medium `outside`), D.
double SurfaceCyl(double outside, double n, double rf, double rs)
{
    // Radii in mm give dioptres through the factor 1000; equal radii give 0. Example: outside 1.0,
    // n 1.5, rf 7.8, rs 7.4 gives -3.47 D.
    return (outside - n) * (1.0 / rs - 1.0 / rf) * 1000.0;
}

// Example: rNew 7.7, rOld 7.8 gives -0.56 D; equal radii give 0.
double TearLens(double rNew, double rOld) { return -0.336 * (1.0 / rNew - 1.0 / rOld) * 1000.0; }

}  // namespace

std::string_view TypeName(std::int32_t code)
{
    // Codes outside TypeNames give an empty view.
    if (code < 0 || code >= static_cast<std::int32_t>(TypeNames.size())) return {};
    return TypeNames[static_cast<std::size_t>(code)];
}

// Absolute tolerance of 1e-6, used alike for powers, axes and radii.
bool IsZero(double x) { return std::fabs(x) < 0.000001; }
bool InRange(double lo, double x, double hi) { return lo <= x && x <= hi; }
bool InRangeOpen(double lo, double x, double hi) { return lo < x && x < hi; }

double RoundQuarter(double x)
{
    // Nearest quarter, halves away from zero: -1.125 gives -1.25 and 1.1 gives 1.00.
    const double q = std::trunc(std::fabs(x) * 4.0 + 0.5) / 4.0;
    return WithSignOf(q, x);
}

double RoundToStep(double x, double step)
{
    if (step == 0.0) return x;  // no step, no rounding (avoids x/0)
    if (x == 0.0) return 0.0;
    const double ax = std::fabs(x);
    double h = step * std::trunc(ax / step);
    // Example: 1.13 with step 0.25 has h = 1.00, and the rest 0.13 ≥ 0.125 rounds up to 1.25;
    // -1.13 gives -1.25.
    if (ax - h >= step / 2.0) h = h + step;
    return WithSignOf(h, x);
}

void ToMinusCyl(double& sph, double& cyl, double& axis)
{
    // Transposes to minus form without changing the lens: +1.00 / +0.50 × 30 becomes +1.50 / -0.50
    // × 120; an axis in [0, 180) stays there.
    if (cyl > 0) {
        sph = sph + cyl;
        cyl = -cyl;
        axis = axis + 90.0;
        if (axis >= 180.0) axis = axis - 180.0;
    }
}

void ToMinusCyl(double& sph, double& cyl, std::int32_t& axis)
{
    // The same transposition for an integer axis.
    if (cyl > 0) {
        sph = sph + cyl;
        cyl = -cyl;
        axis = axis + 90;
        if (axis >= 180) axis = axis - 180;
    }
}

SpheroCyl CombineSpheroCyl(double s1, double c1, double a1, double s2, double c2, double a2,
                           double guard, bool guardFirst)
{
    // Each cylinder is the vector (c·cos 2a, c·sin 2a); the length r of their sum is the resulting
    // cylinder, reported as -r.
    double x = c1 * std::cos(2.0 * a1 * kDeg) + c2 * std::cos(2.0 * a2 * kDeg);
    const double y = c1 * std::sin(2.0 * a1 * kDeg) + c2 * std::sin(2.0 * a2 * kDeg);
    double r;
    // guard replaces a near-zero x so atan(y/x) has a divisor; guardFirst decides whether r is
    // taken from the replaced x or from the true one.
    if (guardFirst) {
        if (IsZero(x)) x = guard;
        r = std::sqrt(x * x + y * y);
    } else {
        r = std::sqrt(x * x + y * y);
        if (IsZero(x)) x = guard;
    }
    // atan covers only ±90°; the shift for x < 0 and the wrap give the full angle in [0, 2π).
    double phi = std::atan(y / x);
    if (x < 0) phi = phi - std::numbers::pi;
    if (phi < 0) phi = phi + 2.0 * std::numbers::pi;

    SpheroCyl out;
    out.cyl = -r;
    // Half the angle plus 90 is the minus-cylinder axis: a single -1.00 at 30 gives phi 240°, axis
    // 210 - 180 = 30.
    out.axis = phi / 2.0 / kDeg + 90.0;
    if (out.axis >= 180.0) out.axis = out.axis - 180.0;
    // The sphere keeps the spherical equivalent: sph + cyl/2 equals s1 + s2 + (c1 + c2)/2.
    out.sph = s1 + s2 + (c1 + c2 + r) / 2.0;
    return out;
}

// Powers beyond ±3.1 D move 0.25 + 0.25·n toward zero, those between 0.9 and 3.11 D move 0.25; the
// later tests win where ranges overlap and |v| ≤ 0.9 passes. Example: v = -5, n = 1 gives -4.50; v
// = -2 gives -1.75.
double AdjustPower(double v, std::int32_t n)
{
    double r = v;
    if (v < -3.1) r = v + 0.25 + 0.25 * n;
    if (v > 3.1) r = v - 0.25 - 0.25 * n;
    if (v > -3.11 && v < -0.9) r = v + 0.25;
    if (v > 0.9 && v < 3.11) r = v - 0.25;
    return r;
}

void VertexTransfer(TBrefdaten& d)
{
    // Both principal meridians are transferred and the cylinder is their difference, rounded after
    // subtraction: -5.00 / -1.00 at 12 mm gives -4.717 and -5.597, so sph0 = -4.75 and cyl0 =
    // -1.00.
    const double s = Transfer(d.sphue, d.hsaue);
    const double m = Transfer(d.sphue + d.cylue, d.hsaue);
    d.sph0 = RoundToStep(s, 0.25);
    d.cyl0 = RoundToStep(m - s, 0.25);
}

void SpectacleLensDecision(TBrefdaten& d)
{
    const double tear = TearLens(d.r0flHH, d.rrfl);
    // An axis from 60 to 120 inclusive counts as againstRule.
    const bool againstRule = InRange(60.0, d.axisue, 120.0);

    // Radii within 0.09 mm count as a spherical back surface: VP for againstRule with at least
    // 0.75 D of cylinder, otherwise rotationally symmetric.
    if (d.rrfl - d.rrst <= 0.09) {
        d.typbest = (againstRule && std::fabs(d.cyl0) >= 0.75) ? kTypVP : kTypRotSymm;
        d.sphe = AdjustPower(d.sph0 - tear, d.zuf);
        // prise grows with minus power: sphe -5 gives 1.25, sphe -9 gives 1.5.
        if (d.typbest == kTypVP) {
            d.prise = 1.0;
            if (d.sphe < -3.05) d.prise = 1.25;
            if (d.sphe < -8.01) d.prise = 1.5;
        }
    } else {
        // Toric back surface: RT when againstRule or the cylinder exceeds astigHH, otherwise BTC.
        d.typbest = (againstRule || std::fabs(d.cyl0) > d.astigHH) ? kTypRT : kTypBTC;
        d.sphe = AdjustPower(d.sph0 - tear, d.zuf);
        if (d.typbest == kTypBTC) {
            // Back-surface cylinder in air minus against tear film, lens index 1.4289.
            const double h = 1.0 / d.rrst - 1.0 / d.rrfl;
            // The two products reduce to -336·h D, and fste is ffle plus that cylinder.
            d.cyle = (h * -0.4289 * 1000.0) - (h * -0.0929 * 1000.0);
            d.ffle = d.sphe;
            d.fste = d.sphe + d.cyle;
        }
    }
}

void TrialLensEvaluation(TBrefdaten& d)
{
    // The same 0.09 mm threshold as in SpectacleLensDecision.
    const bool backToric = d.rrfl - d.rrst > 0.09;
    const bool trialCyl = d.cylml < -0.1;
    const bool refrCyl = d.cyl0 < -0.1;
    // The type defaults to the trial lens type unless a branch below sets one.
    d.typbest = d.typml;

    // All spherical: powers simply add, with no tear-lens term.
    if (!backToric && !trialCyl && !refrCyl && d.typml == kTypRotSymm) {
        d.sphe = d.sphmel + d.sph0;
        d.typbest = kTypRotSymm;
        d.ffle = d.sphe;
        return;
    }
    // Spherical back surface and spherical trial lens: the tear lens is added, and a refraction
    // cylinder makes VPT with its axis relative to inklml.
    if (!backToric && !trialCyl) {
        const double t = TearLens(d.rrfl, d.rflml);
        d.sphe = d.sphmel + d.sph0 + t;
        d.cyle = 0.0;
        d.typbest = kTypVP;
        if (refrCyl) {
            d.cyle = d.cyl0;
            d.axise = d.axisue - d.inklml;
            if (d.axise < 0) d.axise = d.axise + 180.0;
            d.typbest = kTypVPT;
        }
        d.ffle = d.sphe;
        d.fste = d.sphe + d.cyle;
        return;
    }

    const double t = TearLens(d.rrfl, d.rflml);
    // Back-surface cylinders of the trial and the ordered lens against medium 1.336, and the trial
    // lens's in air; change is what swapping the back surfaces alters.
    const double trialEye = SurfaceCyl(1.336, d.briml, d.rflml, d.rstml);
    const double orderEye = SurfaceCyl(1.336, d.bribest, d.rrfl, d.rrst);
    const double change = trialEye - orderEye;
    const double trialAir = SurfaceCyl(1.0, d.briml, d.rflml, d.rstml);

    double ls, lc, la;
    // BTX trial lens: its front cylinder fstml - fflml at axisml, less the air back cylinder, then
    // the tear sphere and change at axis 0, give the lens part.
    if (d.typml == kTypBTX) {
        const SpheroCyl front = CombineSpheroCyl(d.fflml, d.fstml - d.fflml, d.axisml, 0.0,
                                                 -trialAir, 0.0, kCombineGuard, true);
        const SpheroCyl lens = CombineSpheroCyl(front.sph, front.cyl, front.axis, t, change,
                                                0.0, kCombineGuard, true);
        ls = lens.sph;
        lc = lens.cyl;
        la = lens.axis;
    } else if (d.typml == kTypBT || d.typml == kTypBTC) {
        // BT and BTC: meridian difference less the air back cylinder, plus change, all on axis 0;
        // other types contribute only change.
        lc = (d.fstml - d.fflml - trialAir) + change;
        ls = d.fflml + t;
        la = 0.0;
    } else {
        lc = change;
        ls = d.fflml + t;
        la = 0.0;
    }
    FlipLensCyl(ls, lc, la);

    // Refraction axis relative to the inclination, wrapped once.
    double rho = d.axisue - d.inklml;
    if (rho < 0) rho = rho + 180.0;

    bool oblique = true;
    // The same steps as ToricCombination but with 175.5 and -0.399 as limits, and the
    // half-cylinder shift is never undone.
    if (IsZero(lc)) {
        d.sphe = d.sph0 + ls;
        d.cyle = d.cyl0;
        d.axise = rho;
    } else {
        const SpheroCyl r = CombineSpheroCyl(d.sph0, d.cyl0, rho, ls, lc, la, kCombineGuard, true);
        d.sphe = r.sph;
        d.cyle = r.cyl;
        d.axise = r.axis;
        if (d.axise > 175.5) d.axise = 0.0;
        if (d.cyle > -0.399) {
            const double c = d.cyle;
            oblique = false;
            d.cyle = 0.0;
            if (InRangeOpen(45.0, d.axise, 135.0)) {
                d.sphe = d.sphe + c / 2.0;
                d.axise = 90.0;
            } else {
                d.axise = 0.0;
            }
        }
        if (IsZero(d.cyle) || IsZero(d.axise - 90.0)) oblique = false;
        if (d.axise < 1.0) d.axise = 0.0;
    }

    if (oblique) SnapAxis(d.cyle, d.axise);

    if (IsZero(d.axise) || IsZero(d.axise - 90.0)) {
        d.typbest = kTypBT;
        // BTC when the cylinder lies within 0.19 D of the order lens's back cylinder at axis 90.
        if (InRangeOpen(orderEye - 0.19, d.cyle, orderEye + 0.19) && IsZero(d.axise - 90.0))
            d.typbest = kTypBTC;
        // orderEye goes into fste; at axis 90 the cylinder moves to ffle.
        if (IsZero(d.axise)) {
            d.ffle = d.sphe;
            d.fste = d.sphe + d.cyle + orderEye;
        } else {
            d.ffle = d.sphe + d.cyle;
            d.fste = orderEye + d.sphe;
        }
        // A weak cylinder overrides to RT with ffle as the sphere.
        if (d.cyle > -0.399) {
            d.typbest = kTypRT;
            d.ffle = d.sphe;
        }
    } else {
        d.typbest = kTypBTX;
        // Oblique: crossed with orderEye at axis 0; only axise and the meridian powers take the
        // result, while sphe and cyle keep their values.
        const SpheroCyl r = CombineSpheroCyl(d.sphe, d.cyle, d.axise, 0.0, orderEye, 0.0,
                                             0.00001, false);
        d.axise = r.axis;
        d.ffle = r.sph;
        d.fste = r.sph + r.cyl;
    }
}

void FinalLensFromOverRefraction(TMlDat& m, TRDat& b, TUeDat& u, TEDat& e)
{
    // All outputs start at 0, so a branch that leaves e.a untouched reports axis 0.
    e.dptf = e.dpts = e.dptfr = e.dptsr = e.sph = e.zyl = e.a = 0.0;

    // Bitoric measuring lens whose meridian difference is just the tear-film
    // cylinder of its back surface: spherical power effect, computed as a
    // rotationally symmetric lens. In the spherical branch dpts is the front
    // cylinder, so it is cleared (equal meridians, no front cylinder).
    if (m.asw == kTypBT) {
        const double h = 1.0 / m.rs - 1.0 / m.rf;
        // m.dptf cancels, so delta is -336·h.
        const double delta = (h * 1000.0 + m.dptf - h * 1336.0) - m.dptf;
        const double diff = m.dpts - m.dptf;
        if (delta - 0.125 < diff && diff < delta + 0.125) {
            m.asw = kTypVP;
            m.dpts = 0.0;
            m.rs = m.rf;
        }
    }
    // The type follows asw after the possible change to VP above.
    e.typ = m.asw;

    ToMinusCyl(u.sph, u.cyl, u.axis);

    // Vertex transfer without rounding, and only for a positive distance.
    if (u.hsa > 0) {
        const double s = Transfer(u.sph, u.hsa);
        const double m2 = Transfer(u.sph + u.cyl, u.hsa);
        u.sph = s;
        u.cyl = m2 - s;
    }

    double t = IsZero(m.rf - b.rf) ? 0.0 : TearLens(b.rf, m.rf);

    double sph1 = 0.0;
    bool restore = false;

    if (e.typ != kTypVP && e.typ != kTypVPT) {
        // p1, p2 are the back cylinders of measuring and order lens against 1.336, p3 their
        // difference, and p4, p5 the same cylinders in air.
        const double p1 = SurfaceCyl(1.336, m.bri, m.rf, m.rs);
        const double p2 = SurfaceCyl(1.336, b.bri, b.rf, b.rs);
        const double p3 = p1 - p2;
        const double p4 = SurfaceCyl(1.0, m.bri, m.rf, m.rs);
        const double p5 = SurfaceCyl(1.0, b.bri, b.rf, b.rs);

        double ls, lc, la;
        if (e.typ == kTypBTX) {
            const SpheroCyl front = CombineSpheroCyl(m.dptf, m.dpts - m.dptf, m.du, 0.0, -p4, 0.0);
            const SpheroCyl lens = CombineSpheroCyl(front.sph, front.cyl, front.axis, t, p3, 0.0);
            ls = lens.sph;
            lc = lens.cyl;
            la = lens.axis;
        } else {
            // Only BT adds its front meridian difference less p4; other toric types carry just p3.
            lc = (m.asw == kTypBT ? m.dpts - m.dptf - p4 : 0.0) + p3;
            ls = m.dptf + t;
            la = 0.0;
            FlipLensCyl(ls, lc, la);
        }
        ToricCombination(u, e, ls, lc, la, p5, sph1, restore);
        // An order lens with equal radii ends as VP whatever the combination gave.
        if (IsZero(b.rf - b.rs)) e.typ = kTypVP;
    } else {
        // A front cylinder's axis is moved by the inclination into the frame of the
        // over-refraction.
        if (!IsZero(m.dpts)) {
            m.du = m.du + u.inkl;
            if (m.du >= 180.0) m.du = m.du - 180.0;
        }
        e.sph = m.dptf + u.sph + t;
        e.dptf = e.sph;
        if (IsZero(m.dpts)) {
            e.zyl = u.cyl;
            e.a = u.axis - u.inkl;
            if (e.a < 0) e.a = e.a + 180.0;
        } else {
            // Front cylinder of the measuring lens crossed with the over-refraction.
            double x = m.dpts * std::cos(2.0 * m.du * kDeg) + u.cyl * std::cos(2.0 * u.axis * kDeg);
            const double y =
                m.dpts * std::sin(2.0 * m.du * kDeg) + u.cyl * std::sin(2.0 * u.axis * kDeg);
            if (IsZero(x)) x = 0.00001;
            double r = std::sqrt(x * x + y * y);
            // A crossed cylinder below 0.25 D is dropped and e.a stays 0 from the start.
            if (r < 0.25) {
                r = 0.0;
            } else {
                double phi = std::atan(y / x) / kDeg;
                if (x < 0) phi = phi - 180.0;
                if (phi < 0) phi = phi + 360.0;
                // Back to the lens frame: half the angle plus 90 minus inkl, wrapped once each
                // way.
                e.a = phi / 2.0 + 90.0 - u.inkl;
                if (e.a > 180.0) e.a = e.a - 180.0;
                if (e.a < 0) e.a = e.a + 180.0;
            }
            // The sphere keeps the spherical equivalent of both cylinders, plus both spheres and
            // the tear lens.
            e.sph = (m.dpts + u.cyl + r) / 2.0 + m.dptf + u.sph + t;
            e.dptf = e.sph;
            e.zyl = -r;
        }
        e.typ = IsZero(e.zyl) ? kTypVP : kTypVPT;

        // Front-cylinder measuring lens on a toric lens to order: bitoric.
        if (m.asw == kTypVPT && !IsZero(b.rf - b.rs)) {
            // The result becomes a new over-refraction with an integer axis (half up for positive
            // axes) and no inclination, and the measuring lens turns spherical on b.rf, so its
            // back cylinder is 0 and p3 = -p2.
            e.typ = kTypBT;
            m.rf = m.rs = b.rf;
            u.sph = e.sph;
            u.cyl = e.zyl;
            u.axis = TruncInt(e.a + 0.5);
            u.inkl = 0;
            e.sph = e.zyl = e.a = 0.0;
            const double p2 = SurfaceCyl(1.336, b.bri, b.rf, b.rs);
            const double p5 = SurfaceCyl(1.0, b.bri, b.rf, b.rs);
            const double p3 = -p2;
            // With m.rf just set to b.rf, t is 0 here.
            t = IsZero(m.rf - b.rf) ? 0.0 : TearLens(b.rf, m.rf);
            double lc = p3;
            // The measuring lens's power is already in u.sph; the virtual
            // spherical lens adds only the tear lens.
            double ls = t;
            double la = 0.0;
            FlipLensCyl(ls, lc, la);
            ToricCombination(u, e, ls, lc, la, p5, sph1, restore);
        }
    }

    // Final rounding.
    e.dptfr = RoundQuarter(e.dptf);
    // The second meridian is rounded through the difference: dptf -2.13, dpts -3.40 give dptfr
    // -2.25, c -1.25 and dptsr -3.50.
    const double c = RoundQuarter(e.dpts - e.dptf);
    e.dptsr = e.dptfr + c;
    if (e.typ == kTypBT) {
        const double h = 1.0 / b.rs - 1.0 / b.rf;
        // BT becomes BTC when the rounded difference lies within 0.125 of the rounded -336·h of
        // the order lens's back surface.
        const double k = RoundQuarter((h * 1000.0 + e.dptfr - h * 1336.0) - e.dptfr);
        if (k - 0.125 < c && c < k + 0.125) e.typ = kTypBTC;
    }
    if (restore) e.sph = sph1;
    // For VP, dpts carries the cylinder itself, not a meridian power.
    if (e.typ == kTypVP) {
        e.dptf = e.sph;
        e.dptfr = RoundQuarter(e.sph);
        e.dpts = e.zyl;
        e.dptsr = RoundQuarter(e.zyl);
    }
}

void RefractionCompute(int mode, TBrefdaten& d, bool torisch)
{
    // Other modes leave d untouched.
    if (mode != 2 && mode != 3 && mode != 5) return;

    if (mode == 5) {
        TMlDat m;
        // Mode 5 treats a rotationally symmetric measuring lens as VP, and a zero index takes
        // kDefaultIndex.
        m.asw = d.typml == kTypRotSymm ? kTypVP : d.typml;
        m.bri = d.briml == 0.0 ? kDefaultIndex : d.briml;
        m.rf = d.rflml;
        m.rs = d.rstml;
        m.du = d.axisml;
        m.dptf = d.fflml;
        m.dpts = d.fstml;
        TRDat b;
        b.bri = d.bribest == 0.0 ? kDefaultIndex : d.bribest;
        b.rf = d.rfle;
        // A non-toric order lens uses its front radius for both surfaces.
        b.rs = torisch ? d.rste : d.rfle;
        TUeDat u;
        u.sph = d.sphue;
        u.cyl = d.cylue;
        // Axis, inclination and vertex distance are truncated to integers, so 89.7 becomes 89.
        u.axis = TruncInt(d.axisue);
        u.inkl = TruncInt(d.inklml);
        u.hsa = TruncInt(d.hsaue);
        TEDat e;

        FinalLensFromOverRefraction(m, b, u, e);

        d.sphe = e.sph;
        d.cyle = e.zyl;
        d.axise = e.a;
        // ffle and fste take the quarter-rounded meridian powers.
        d.ffle = e.dptfr;
        d.fste = e.dptsr;
        d.typbest = e.typ;
        return;
    }

    // Modes 2 and 3: spectacle refraction.
    d.astigHH = (1.0 / d.r0stHH - 1.0 / d.r0flHH) * 0.3375 * 1000.0;
    // Changes d's refraction fields in place; a second call finds cylue ≤ 0 and changes nothing.
    ToMinusCyl(d.sphue, d.cylue, d.axisue);
    VertexTransfer(d);
    SpectacleLensDecision(d);
    if (mode == 2) return;

    // Virtual measuring lens equal to the cornea.
    d.typml = d.typbest;
    d.sphmel = d.cylml = d.fflml = d.fstml = 0.0;
    d.briml = 1.336;
    d.rflml = d.r0flHH;
    d.rstml = d.r0stHH;
    d.axisml = d.axisHH;
    TrialLensEvaluation(d);
}

}  // namespace kepo

#include "engine/toric.h"

#include <cmath>

#include "engine/rigid.h"
#include "engine/surface.h"

namespace kepo {

namespace {

// Radius of the sphere through the vertex with sag h at semi-chord y, on the
// 0.001 grid. A zero sag has no finite sphere: the radius is left as it was
// (the caller passes the current value as `keep`).
double SteepZoneRadius(double y, double h, double keep)
{
    if (h == 0.0) return keep;
    return RoundTo((y * y + h * h) / (2.0 * h), kGrid0001);
}

}  // namespace

void ToricZoneDiameters(TMultiCurveDesign& T)
{
    const double dg = T.dg;
    if (dg < 7.55) T.d0 = 6.0;
    else if (dg < 8.05) T.d0 = 6.5;
    else if (dg < 8.55) T.d0 = 7.0;
    else if (dg < 9.05) T.d0 = 7.5;
    else if (dg < 9.55) T.d0 = 8.0;
    else if (dg < 10.05) T.d0 = 8.5;
    else if (dg < 10.55) T.d0 = 9.0;
    else T.d0 = 9.5;
    T.d1 = T.d0 + 0.1;
    T.d2 = T.d1;
}

TFlatMeridianFit FlatMeridianFit(const TRadSatz& ra, double dg)
{
    TFlatMeridianFit f;
    // ra[0] is the flat radius unless ra[1] is strictly flatter.
    const bool flatIsFirst = !(ra[1] > ra[0]);
    f.rF = flatIsFirst ? ra[0] : ra[1];
    f.rS = flatIsFirst ? ra[1] : ra[0];
    f.t = f.rF - f.rS;

    // Half-meridians of the flat meridian: (measured value, peripheral radius).
    const int measured[2] = {flatIsFirst ? 11 : 12, flatIsFirst ? 13 : 14};
    const int peripheral[2] = {flatIsFirst ? 2 : 3, flatIsFirst ? 4 : 5};
    double sum = 0.0;
    for (int k = 0; k < 2; ++k) {
        const double e = ra[measured[k]];
        sum += e > -10.0 ? e : SubstituteEccentricity(f.rF, ra[peripheral[k]]);
    }
    f.eF = sum / 2.0;
    const double eP = f.eF < 0.0 ? 0.0 : f.eF;
    f.Tc = AsphericSag(dg - 0.6, eP, f.rF);
    return f;
}

void ToricSteepRadius(TMultiCurveDesign& T, double t, double rS, double keepToricity)
{
    // 80 % of the corneal toricity in whole 0.05 steps, truncated.
    T.r0st = T.r0fl - static_cast<double>(static_cast<std::int64_t>(t * 16.0 + 0.01)) / 20.0;
    if (T.r0st - rS < 0.2) T.r0st = RoundTo(rS + 0.2, kGrid005);
    if (T.r0fl - T.r0st < 0.35) T.r0st = T.r0fl - 0.35;
    if (keepToricity > 0.0) T.r0st = T.r0fl - keepToricity;

    if (T.r0fl > kRadiusMax) T.r0fl = kRadiusMax;
    if (T.r0st < kRadiusMin) T.r0st = kRadiusMin;
    if (T.r0fl - 0.3 < T.r0st) T.r0st = T.r0fl - 0.3;
    if (T.r0st + 0.3 > T.r0fl) T.r0fl = T.r0st + 0.3;
}

void ProposeToricLens(const TRadSatz& ra, TMultiCurveDesign& T, int mode, bool fine, int& seite)
{
    T.dg = ResolveTotalDiameter(T.dg, ra);

    const double eMean = MeanCornealEccentricity(ra);
    int cls = fine ? EccentricityClassFine(eMean) : EccentricityClass(eMean);
    if (seite == kFamilyZu) cls = 1;

    double keepToricity = -1.0;
    if (mode == kToricKeepToricity) {
        keepToricity = T.r0fl - T.r0st;
        mode = 1;
    }
    if (mode == 3) cls = 1;
    if (mode == 2 || mode == 5) cls = 0;

    const TFlatMeridianFit f = FlatMeridianFit(ra, T.dg);

    if (mode == 0 || mode == 2 || mode == 5) T.eps = RoundTo(f.eF - 0.025, kGrid01);

    if (T.eps > 0.9) T.eps = 0.9;
    if ((T.eps > -0.1 && T.eps < 0.25) || cls > 0) {
        T.eps = 0.4;
        cls = 1;
    }
    if (T.eps >= 0.25 && T.eps < 0.4) T.eps = 0.4;
    if (T.eps < 0.0 && T.eps != -0.3 && mode != 1) T.eps = -0.3;
    if (T.eps > 0.0 && mode == 5) T.eps = -0.3;
    if (T.eps < -0.9) T.eps = -0.9;

    if (mode == 2 || mode == 5) cls = 0;
    if (mode == 2 && T.eps < 0.0) T.eps = 0.4;

    const double landing = T.dg - 0.6;
    double u = SolveRadiusForSag(f.rF, landing, 0.4, f.Tc) + 0.05;
    const double r = SolveRadiusForSag(f.rF, landing, T.eps, f.Tc);
    T.r0fl = RoundTo(r, kGrid005);
    u = RoundTo(u, kGrid005);
    if (cls == 1) T.r0fl = u;

    if (seite == kFamilyTelk) T.r0fl = (fine && cls == -2) ? u - 0.1 : u - 0.05;

    T.as[0] = static_cast<std::int32_t>(RoundTiesEven(T.eps * 10.0));
    ToricSteepRadius(T, f.t, f.rS, keepToricity);

    int k = cls;
    if (mode == 3) k = 1;
    if (mode == 5) k = 0;
    if (mode == 4) k = 2;
    if (mode == 5 || T.as[0] < 0) k = 3;

    if (k > 0) {
        T.r1fl = T.r0fl + 0.4;
        T.r2fl = T.r0fl + 0.8;
        T.r3fl = T.r2fl + 0.5;
        ToricZoneDiameters(T);
    }

    if (seite == kNoFamily) {
        if (k == 1) seite = kFamilyZu;
        else seite = (fine && k < 0) ? kFamilyTelk : kFamilyVanto;
    }
}

void ToricSteepPeripherals(TMultiCurveDesign& T, int kind)
{
    double s = 1.0;
    if (kind == 0) s = 0.0;
    else if (kind == 1) s = 0.5;
    else if (kind == 3) s = 1.5;
    T.ovdi = s;

    const double d0s = T.d0 - s;
    const double d1s = T.d1 - s;
    const double d2s = T.d2 - s;

    // Each zone's steep sag step equals the flat one: the steep zone starts
    // at the steep sag of the previous radius at the shifted boundary.
    double h = SphereSag(T.d0, T.r1fl) + SphereSag(d0s, T.r0st) - SphereSag(T.d0, T.r0fl);
    T.r1st = SteepZoneRadius(d0s / 2.0, h, T.r1st);
    h = SphereSag(T.d1, T.r2fl) + SphereSag(d1s, T.r1st) - SphereSag(T.d1, T.r1fl);
    T.r2st = SteepZoneRadius(d1s / 2.0, h, T.r2st);
    h = SphereSag(T.d2, T.r3fl) + SphereSag(d2s, T.r2st) - SphereSag(T.d2, T.r2fl);
    T.r3st = SteepZoneRadius(d2s / 2.0, h, T.r3st);
}

void KeratoconusToricDesign(int type, TMultiCurveDesign& T, int kind)
{
    if (type < 4) {
        T.d0 = RoundTo(2.0 * T.r0fl / 3.0 + 1.8333333333333333, kGrid01);
        // Type 3 advanced, type 2 standard; other types below 4 keep r3fl and
        // d2 and have no lower bound on d0.
        if (type == 3) {
            T.r3fl = T.r0fl > 9.2 ? T.r0fl : 9.2;
            if (T.d0 < 5.0) T.d0 = 5.0;
            T.d2 = T.dg - 1.2;
        } else if (type == 2) {
            T.r3fl = T.r0fl > 8.6 ? T.r0fl : 8.6;
            if (T.d0 < 5.5) T.d0 = 5.5;
            T.d2 = T.dg - 1.0;
        }
        if (T.d0 > 7.0) T.d0 = 7.0;
        T.r1fl = RoundTo(T.r0fl + (T.r3fl - T.r0fl) / 3.0, kGrid005);
        T.r2fl = RoundTo(T.r0fl + 2.0 * (T.r3fl - T.r0fl) / 3.0, kGrid005);
        T.d1 = RoundTo(T.d0 + (T.d2 - T.d0) / 3.0, kGrid01);
    }
    // Kind 0 replaces all three steep radii; the only radius it could keep in
    // ToricSteepPeripherals is one whose sag step is 0, which has no sphere.
    ToricSteepPeripherals(T, kind);
}

void ZuToricDesign(TScrolldaten& m, TMultiCurveDesign& T, bool takeDg)
{
    ZuRadiusSteps(m);
    if (takeDg) m.dg = T.dg;
    ZuZoneDiameters(m);
    m.d0 = m.d0 - 0.5;
    m.d1 = m.d0 + 0.4;
    m.d2 = m.dg - 0.8;

    T.r1fl = T.r0fl + 0.4;
    T.r2fl = T.r0fl + 0.6;
    T.r3fl = T.r0fl + 0.8;
    T.d0 = m.d0;
    T.d1 = m.d1;
    T.d2 = m.d2;
}

void ZuToricReverseFinish(TMultiCurveDesign& T, int level)
{
    if (level == 0) {
        T.r1fl = T.r0fl - 0.4;
        T.r2fl = T.r0fl;
        T.r3fl = T.r0fl + 1.2;
    } else if (level == 1) {
        T.dg = 10.2;
    }
    T.d0 = 7.8;
    if (T.dg - 7.8 < 1.2) T.d0 = T.dg - 1.2;
    T.d1 = T.d0 + 0.4;
    T.d2 = T.dg - 1.0;
}

double TelkToricEdge(TMultiCurveDesign& T)
{
    T.r2fl = TelkEdgeRadius(T.eps, T.dg, T.d1, T.d0, T.r1fl, T.r0fl);
    return T.r2fl;
}

}  // namespace kepo

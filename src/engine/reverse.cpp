#include "engine/reverse.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/rigid.h"
#include "engine/surface.h"

namespace kepo {

namespace {

double TruncD(double x) { return static_cast<double>(static_cast<std::int64_t>(x)); }

// Peripheral asphericity from a corneal value: within [0.3, 0.9].
double PeripheralStart(double e)
{
    if (e < 0.3) e = 0.3;
    if (e > 0.9) e = 0.9;
    return e;
}

// Sag of the lens centre (r0, eps) at chord d: exact sphere when eps is 0.
double CentralSag(const TScrolldaten& m, double d)
{
    if (m.eps == 0.0) return m.r0 - CircleZ(d / 2.0, m.r0);
    return AsphericSag(d, m.eps, m.r0);
}

// Radius of the circle centred on the axis through (y0, z0) and (y1, z1), on
// the 0.05 grid. Equal sags have no such circle: `keep` is returned.
double ReverseCircleRadius(double y0, double z0, double y1, double z1, double keep)
{
    if (z1 == z0) return keep;
    const double zc = (y1 * y1 - y0 * y0) / (2.0 * (z1 - z0)) + (z1 + z0) / 2.0;
    return RoundTo(std::sqrt((zc - z0) * (zc - z0) + y0 * y0), kGrid005);
}

// Steps 1-11 of the noxFlat design on m. eLand and rF describe the cornea the
// landing sag and the tangent radii are taken from; epsperStart replaces an
// unset peripheral asphericity (below -0.99).
void NoxFlatRadii(const TRadSatz& ra, TScrolldaten& m, bool proposal, bool toEdge, bool keepR0,
                  double eLand, double rF, double epsperStart)
{
    if (proposal) {
        double dg = ra[6] > 10.6 ? ra[6] - 1.0 : 9.6;
        if (dg > 12.0) dg = 12.0;
        m.dg = TruncD(dg * 10.0 + 0.49) / 10.0;
        m.d0 = m.dg - 4.1;
        m.d1 = m.dg - 2.9;
        m.d2 = m.dg - 1.9;
        if (m.d2 < m.d1 + 0.5) m.d2 = m.d1 + 0.5;
        m.bb = 0.5;
        m.rb = 12.0;
        m.epsper = -1.0;
        if (m.dg > 11.01) {
            m.bb = 0.6;
            m.rb = 12.5;
        }
    }
    if (m.dg - 0.05 < m.d2 && !toEdge) m.d2 = m.d1 + 1.0;
    if (toEdge) m.d2 = m.dg;

    if (m.eps < -0.99) m.eps = 0.4;
    if (m.epsper < -0.99) m.epsper = PeripheralStart(epsperStart);

    m.asw = static_cast<std::int32_t>(m.eps >= 0.0 ? m.eps * 10.0 + 0.1 : m.eps * 10.0 - 0.1);
    m.eps = m.asw / 10.0;
    m.epsper = TruncD(m.epsper * 10.0 + 0.49) / 10.0;

    if (!keepR0) {
        double r0 = ra[10] > 4.0 ? ra[10] : rF;
        // 0.2 mm flatter per dioptre of wanted change beyond 0.75.
        r0 = r0 - (m.dpt - 0.75) * 0.2;
        m.r0 = RoundTo(r0, kGrid005);
    }

    const double S2 = AsphericSag(m.d1, eLand, rF) + 0.005;
    const double S0 = CentralSag(m, m.d0);
    m.r1 = ReverseCircleRadius(m.d0 / 2.0, S0, m.d1 / 2.0, S2, m.r1);

    const double y = m.epsper > 0.2 ? m.d1 / 2.0 : (m.d1 + m.d2) / 4.0;
    m.r2 = RoundTo(TangentRadius(y, eLand, rF), kGrid005);

    double r3 = 11.0;
    if (m.epsper < 0.2) r3 = TangentRadius(((m.dg - 0.6) * 3.0 + m.d2) / 8.0, eLand, rF);
    m.r3 = RoundTo(r3, kGrid005);
}

// Sags of one meridian: at the optic zone edge, at the end of the reverse
// zone and at dg - 1.0. h shortens the zone semi-chords (steep meridian of an
// oval optic zone); the evaluation height (dg - 1)/2 is common to both.
struct TMeridianSags {
    double opticEdge = 0.0;
    double reverseEnd = 0.0;
    double edge = 0.0;
};

TMeridianSags MeridianSags(const TScrolldaten& m, double r1, double r2, double r3, double epsper,
                           double h)
{
    TMeridianSags s;
    const double y0 = m.d0 / 2.0 - h;
    const double y1 = m.d1 / 2.0 - h;
    const double y2 = m.d2 / 2.0 - h;
    const double yE = (m.dg - 1.0) / 2.0;
    s.opticEdge = CentralSag(m, 2.0 * y0);
    s.reverseEnd = CircleZ(y0, r1) + s.opticEdge - CircleZ(y1, r1);
    if (epsper < 0.1) {
        const double z = CircleZ(y1, r2) + s.reverseEnd - CircleZ(y2, r2);
        s.edge = CircleZ(y2, r3) + z - CircleZ(yE, r3);
    } else {
        s.edge = EllipticalPeripherySag(epsper, r2, y1, s.reverseEnd, yE);
    }
    return s;
}

}  // namespace

double TangentRadius(double y, double e, double R)
{
    const double s1 = AsphericSag(2.0 * y + 0.1, e, R);
    const double s2 = AsphericSag(2.0 * y - 0.1, e, R);
    const double k = (s1 - s2) * 10.0;
    const double sinTheta = k / std::sqrt(k * k + 1.0);
    if (sinTheta == 0.0) return R;
    return y / sinTheta;
}

double EllipticalPeripherySag(double ep, double r2, double y1, double z1, double y)
{
    const double oneMinus = 1.0 - ep * ep;
    const double radicand = r2 * r2 - y1 * y1 * ep * ep;
    // No ellipse for ep >= 1 or a radius too small for y1: the alignment zone
    // is then the sphere of radius r2 (the ellipse of asphericity 0).
    if (oneMinus <= 0.0 || radicand < 0.0) {
        const double zc = z1 + CircleZ(y1, r2);
        return zc - CircleZ(y, r2);
    }
    const double A = std::sqrt(radicand) / oneMinus;
    const double B = std::sqrt(oneMinus) * A;
    const double zc = z1 + A * CircleZ(y1 / B, 1.0);
    return zc - A * CircleZ(y / B, 1.0);
}

void MeridianEccentricities(const TRadSatz& ra, double& eFlat, double& eSteep)
{
    auto half = [&ra](int measured, int central, int peripheral) {
        const double e = ra[measured];
        return e > -10.0 ? e : SubstituteEccentricity(ra[central], ra[peripheral]);
    };
    auto meridian = [](double x, double y) {
        if (x * y >= 0.0) return (x + y) / 2.0;
        return x >= 0.0 ? x / 2.0 : y / 2.0;
    };
    const double a = half(11, 0, 2);
    const double c = half(12, 1, 3);
    const double e = half(13, 0, 4);
    const double f = half(14, 1, 5);
    double first = meridian(a, e);
    double second = meridian(c, f);
    if (ra[0] < ra[1]) std::swap(first, second);
    eFlat = first;
    eSteep = second;
}

void NoxFlatDesign(const TRadSatz& ra, TScrolldaten& m, bool proposal, bool displayOnly,
                   bool toEdge, bool keepR0)
{
    if (!displayOnly) {
        const double rF = ra[0] > ra[1] ? ra[0] : ra[1];
        NoxFlatRadii(ra, m, proposal, toEdge, keepR0, m.epshh, rF, m.epshh + 0.1);
    }
    const TMeridianSags s = MeridianSags(m, m.r1, m.r2, m.r3, m.epsper, 0.0);
    m.schtd0 = s.opticEdge;
    m.scht = s.reverseEnd;
    m.scht2 = s.edge;
}

void NoxFlatToricPeriphery(const TRadSatz& ra, TScrolldaten& m, TMultiCurveDesign& T, int oz,
                           bool displayOnly, bool toEdge, bool keepR0, bool proposal)
{
    // Optic zone kinds as for the toric steep periphery: any kind beyond the
    // four radio items counts as oval 1.0.
    double ovdi = 1.0;
    if (oz == 0) ovdi = 0.0;
    else if (oz == 1) ovdi = 0.5;
    else if (oz == 3) ovdi = 1.5;
    T.ovdi = ovdi;
    const double h = ovdi / 2.0;

    if (!displayOnly) {
        double eF = 0.0;
        double eS = 0.0;
        MeridianEccentricities(ra, eF, eS);
        const double rF = ra[0] > ra[1] ? ra[0] : ra[1];

        // A proposal starts both peripheral asphericities afresh: epsper from
        // eF + 0.1 (NoxFlatRadii), the steep one from eS + 0.1.
        if (proposal) T.eps3 = -1.0;
        NoxFlatRadii(ra, m, proposal, toEdge, keepR0, eF, rF, eF + 0.1);

        if (T.eps3 < -0.99) T.eps3 = PeripheralStart(eS + 0.1);
        T.eps3 = TruncD(T.eps3 * 10.0 + 0.49) / 10.0;

        const double S0 = CentralSag(m, m.d0 - ovdi);
        const double S2 = AsphericSag(m.d1 - ovdi, eS, rF) + 0.005;
        T.r1st = ReverseCircleRadius(m.d0 / 2.0 - h, S0, m.d1 / 2.0 - h, S2, T.r1st);

        const double y = T.eps3 > 0.2 ? m.d1 / 2.0 : (m.d1 + m.d2) / 4.0;
        T.r2st = RoundTo(TangentRadius(y - h, eS, rF), kGrid005);

        double r3 = 11.0;
        if (T.eps3 < 0.2) r3 = TangentRadius((m.d2 - ovdi + (m.dg - 0.6) * 3.0) / 8.0, eS, rF);
        T.r3st = RoundTo(r3, kGrid005);
    }

    const TMeridianSags flat = MeridianSags(m, m.r1, m.r2, m.r3, m.epsper, 0.0);
    m.schtd0 = flat.opticEdge;
    m.scht = flat.reverseEnd;
    m.scht2 = flat.edge;

    const TMeridianSags steep = MeridianSags(m, T.r1st, T.r2st, T.r3st, T.eps3, h);
    T.sag[2] = steep.opticEdge;
    T.sag[0] = steep.reverseEnd;
    T.sag[1] = steep.edge;
}

}  // namespace kepo

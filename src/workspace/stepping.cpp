// Parameter stepping and coupling rules. One table row per spin button: the
// value it steps, its grid and the routine of its shape. Rows of one shape
// share one routine; the conditions are written with the offsets of the
// rules exactly as they compare (a - 0.08 > b is not b + 0.08 < a in doubles).
#include "workspace/stepping.h"

#include "engine/quadrant.h"
#include "engine/reverse.h"
#include "engine/rigid.h"
#include "engine/toric.h"
#include "refraction/number_text.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace kepo {

double StepValue(double v, double delta)
{
    const double x = v + delta;
    const double k = std::round(x * 1000.0);
    return std::fabs(x * 1000.0 - k) < 1e-6 ? k / 1000.0 : x;
}

namespace {

using S = TStepScene;

bool IsOneOf(int v, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), v) != set.end();
}

void Shift(double& v, double delta) { v = StepValue(v, delta); }
// Snaps a derived value such as r0fl - 2.5 the same way, with no step.
double Clean(double v) { return StepValue(v, 0.0); }

// 24.5 degrees: the PORLEN optic zone keeps d0 / r0st / 2 at most its sine.
constexpr double kPorlenZoneAngle = 0.4276056667386107;

// Lowers d0 by 0.1 until d0 / r0st / 2 no longer exceeds sin(24.5°), about 0.4147, or d0 reaches
// 0. With r0st 7.5, d0 may stay up to about 6.22.
void ShrinkPorlenOpticZone(TMultiCurveDesign& T)
{
    while (T.d0 > 0.0 && std::sin(kPorlenZoneAngle) < T.d0 / T.r0st / 2) Shift(T.d0, -0.1);
}

// The noxFlat design recomputed from the page's choices: toric periphery
// (optic zone indic[3]) when indic[2] = 1; the alignment zone runs to the
// edge for an aspheric periphery ("Peripher:" item 0). keepR0: radii fitted
// to the current r0 instead of r0 from the keratometry and the power.
void NoxFlatRecompute(S& s, bool keepR0)
{
    TFittingState& st = s.st;
    const bool toEdge = st.indic[1] == 0;
    if (st.indic[2] == 1)
        NoxFlatToricPeriphery(st.ra, st.m, s.T, st.indic[3], false, toEdge, keepR0, false);
    else
        NoxFlatDesign(st.ra, st.m, false, false, toEdge, keepR0);
}

// Keratoconus toric "ZU KC Pro": the zones follow a central radius step.
void KcProRecompute(S& s)
{
    // Only the keratoconus toric group's item 5 recomputes, with variant 2 for ausgtyp "-N" and 3
    // for "-F". Any other ausgtyp leaves the design record as it is.
    if (s.st.seite != kFamilyKeratoconus || s.c.RadGrTokc != 5) return;
    if (s.st.ausgtyp == "-N") KeratoconusToricDesign(2, s.T, s.st.indic[3]);
    else if (s.st.ausgtyp == "-F") KeratoconusToricDesign(3, s.T, s.st.indic[3]);
}

// ZU 4 design on the lens record and the design record.
void Zu4Design(S& s) { ZuToricDesign(s.st.m, s.T, s.st.torisch); }

// ---------------------------------------------------------------- the rows

struct TRow;
using TCond = bool (*)(const S&, double v);
using TAfter = void (*)(S&, const TRow&, bool up);
using THandler = bool (*)(S&, const TRow&, bool up);

// A double of the lens record or the design record.
struct TField {
    double TScrolldaten::*lens = nullptr;
    double TMultiCurveDesign::*design = nullptr;
    int band = -1;   // lift-off band radius, quadrant 0..3

    // Rows built by Custom leave all three parts empty, so valid() false sends SteppedValue to its
    // handler-based lookup.
    bool valid() const { return lens || design || band >= 0; }
    // The scene's records are references: a const scene still reaches them.
    double& Ref(const S& s) const
    {
        // The lens member is tried first, then the design member, then the band radius. The band
        // index must be 0..3, as Band(q) sets it.
        if (lens) return s.st.m.*lens;
        if (design) return s.T.*design;
        return s.T.bandRadius[std::size_t(band)];
    }
};
constexpr TField L(double TScrolldaten::*f) { return {f, nullptr, -1}; }
constexpr TField D(double TMultiCurveDesign::*f) { return {nullptr, f, -1}; }
constexpr TField Band(int q) { return {nullptr, nullptr, q}; }

// One spin button. The handler decides whether the value moves, and refresh false keeps
// StepControl from asking for a page refresh even after a change.
struct TRow {
    std::string_view name;
    int family;
    int innerPage;      // -1: every sub-type page
    double grid;
    THandler handler;
    TField field{};     // the stepped value of a plain row
    TCond up = nullptr;
    TCond down = nullptr;
    TAfter after = nullptr;
    int p = 0;          // routine parameter: radius, zone, quadrant, AS field, soft field
    int q = 0;          // second parameter: variant, quadrant
    double d = 0.0;     // offset parameter
    bool refresh = true;
};

// The common shape: "if <condition> then value +/-= step", then the
// companions and flags of the row.
bool PlainStep(S& s, const TRow& r, bool up)
{
    // Returns false without touching the value when the direction has no condition or the
    // condition fails. The after step runs only once the value has moved.
    double& v = r.field.Ref(s);
    const TCond cond = up ? r.up : r.down;
    if (!cond || !cond(s, v)) return false;
    Shift(v, up ? r.grid : -r.grid);
    if (r.after) r.after(s, r, up);
    return true;
}

// --- central radius r0

void SetVis1(S& s, const TRow&, bool) { s.st.vis[1] = true; }
void SetSollantaTag(S& s, const TRow&, bool) { s.st.SollantaSetTag = true; }

// TELK (q = 1, d 0.045), ZU and noxFlat (d 0.096) r0 with their companions.
bool CentralRadiusMulti(S& s, const TRow& r, bool up)
{
    // Both directions move r0 by a fixed 0.05. Up needs r0 below 11 and one of these: r1 more than
    // d above r0, a ZU item in {0,2,3,5,7,8}, or the noxFlat page. For TELK (d 0.045), r1 7.80
    // lets r0 7.75 step, since 7.755 > 7.75. Down needs r0 > 4.81 off noxFlat, or r0 more than
    // 0.07 above r1.
    TScrolldaten& m = s.st.m;
    const int seite = s.st.seite;
    const int item = s.c.RadiogroupZU;
    if (up) {
        if (!(m.r0 < 11)) return false;
        if (!(m.r1 - r.d > m.r0 || IsOneOf(item, {0, 2, 3, 5, 7, 8}) || seite == kFamilyNoxFlat)) return false;
    } else if (!((seite != kFamilyNoxFlat && m.r0 > 4.81) || m.r0 > m.r1 + 0.07)) {
        return false;
    }
    const double delta = up ? 0.05 : -0.05;
    Shift(m.r0, delta);
    // TELK (q 1) carries r1 along. ZU items 0..2 off the noxFlat page carry r1..r3, so the whole
    // curve shifts; everything else moves r0 alone.
    if (r.q == 1) {
        Shift(m.r1, delta);
    } else if (item < 3 && seite != kFamilyNoxFlat) {
        Shift(m.r1, delta);
        Shift(m.r2, delta);
        Shift(m.r3, delta);
    }
    return true;
}

bool CentralRadiusKc(S& s, const TRow&, bool up)
{
    TScrolldaten& m = s.st.m;
    // Up limits depend on the ZU KC item: 0, 6 and 7 below 9.99, 1 below 7.79, 5 below 7.59, and
    // 2..4 while r0 stays 0.3 under r3. Any other item never steps up. Pro "-I" also keeps r0 0.09
    // under r1. Afterwards item 4 recomputes the peripheral radii with false, and every other case
    // except Pro "-I" recomputes them with true.
    const int kc = s.c.RadGrZUKC;
    const bool proI = kc == 5 && s.st.ausgtyp == "-I";
    if (up) {
        const bool ok = (IsOneOf(kc, {0, 6, 7}) && m.r0 < 9.99) || (kc == 1 && m.r0 < 7.79) ||
                        (kc == 5 && m.r0 < 7.59) || (kc >= 2 && kc <= 4 && m.r3 - 0.3 > m.r0);
        if (!ok || (proI && m.r0 >= m.r1 - 0.09)) return false;
        Shift(m.r0, 0.05);
    } else {
        if (!(m.r0 > 4.81)) return false;
        Shift(m.r0, -0.05);
    }
    if (kc == 4) KeratoconusPeripheral(m, false);
    else if (!proI) KeratoconusPeripheral(m, true);
    return true;
}

// --- flat and steep central radius of the design record

bool FlatRadius(S& s, const TRow&, bool up)
{
    TFittingState& st = s.st;
    TMultiCurveDesign& T = s.T;
    const int seite = st.seite;
    const int kcT = s.c.RadGrTokc;
    const bool porlenSpherical = seite == kFamilyPorlen && st.indic[0] == 0;
    const bool porlenZu4 = seite == kFamilyPorlen && st.indic[1] == 1;
    // Up: the keratoconus group item 5 stops at r0fl 7.6, every page stops at 10.18, and the steep
    // radius is pulled to r0fl - 2.5 once the difference passes 2.4. For example, r0fl 10.0 →
    // 10.05 with r0st 7.6 gives a difference of 2.45, so r0st becomes 7.55. Spherical PORLEN moves
    // r0st along by 0.05.
    if (up) {
        if (seite == kFamilyKeratoconus && kcT == 5 && T.r0fl > 7.6) return false;
        const bool allowed =
            T.r1fl - 0.08 > T.r0fl || (seite == kFamilyZu && IsOneOf(s.c.RadioGroupZUto, {0, 2, 3, 5, 7, 8})) ||
            IsOneOf(seite, {kFamilyNoxFlat, kFamilyTelk, kFamilyVanto}) ||
            (seite == kFamilyKeratoconus &&
             (kcT == 0 || kcT == 1 || ((kcT == 2 || kcT == 3) && T.r3fl - 0.31 > T.r0fl))) ||
            seite == kFamilyPorlen;
        if (!allowed || !(T.r0fl < 10.18)) return false;
        Shift(T.r0fl, 0.05);
        if (T.r0fl - T.r0st > 2.4) T.r0st = Clean(T.r0fl - 2.5);
        if (porlenSpherical) Shift(T.r0st, 0.05);
    } else {
        // b is the least flat-steep difference going down: 0.3, 0.2 for PORLEN ZU 4, or 0 for
        // spherical PORLEN, where r0st then follows r0fl exactly. For example, with b 0.3, r0fl
        // 7.5 → 7.45 and r0st 7.2 are 0.25 apart, so r0st is set to 7.15.
        double b = porlenZu4 ? 0.2 : 0.3;
        if (porlenSpherical) b = 0.0;
        if (T.r0fl <= 4.8 + b + 0.01) return false;
        Shift(T.r0fl, -0.05);
        if (T.r0fl - T.r0st < b + 0.01) T.r0st = Clean(T.r0fl - b);
        if (porlenZu4) ShrinkPorlenOpticZone(T);
    }
    KcProRecompute(s);
    if (seite != kFamilyKeratoconus) st.vis[3] = true;
    return true;
}

bool SteepRadius(S& s, const TRow&, bool up)
{
    TFittingState& st = s.st;
    TMultiCurveDesign& T = s.T;
    const bool porlen = st.seite == kFamilyPorlen;
    const bool porlenZu4 = porlen && st.indic[1] == 1;
    // Up keeps r0st at least 0.31 below r0fl, or 0.21 for PORLEN ZU 4. PORLEN ZU 4 also keeps r0st
    // under the smaller zone-1 radius of the steep quadrants, 0.03 below it, or up to 0.97 above
    // it while reverse is allowed (vis[2]). Down needs r0st over 4.81 and a flat-steep difference
    // below 2.49.
    if (up) {
        bool allowed = false;
        if (porlenZu4) {
            // Zone-1 radii of the steep meridian's quadrants (page quadrants
            // 1 and 3 when normlage, else 0 and 2; the record counts from 1).
            const int qa = st.normlage ? 2 : 1;
            const int qb = qa + 2;
            const double e =
                std::min(T.QuadrantRadius(1, qa), T.QuadrantRadius(1, qb)) + (st.vis[2] ? 0.97 : -0.03);
            allowed = T.r0st < T.r0fl - 0.21 && T.r0st < e;
        } else {
            allowed = T.r0st < T.r0fl - 0.31;
        }
        if (!allowed) return false;
        Shift(T.r0st, 0.05);
        if (porlenZu4) st.vis[3] = true;
    } else {
        if (!(T.r0st > 4.81 && T.r0fl - T.r0st < 2.49)) return false;
        Shift(T.r0st, -0.05);
        if (porlen) ShrinkPorlenOpticZone(T);
    }
    KcProRecompute(s);
    return true;
}

// --- total diameter

void ShiftZones(double& d0, double& d1, double& d2, double delta)
{
    Shift(d0, delta);
    Shift(d1, delta);
    Shift(d2, delta);
}

bool TotalDiameter(S& s, const TRow&, bool up)
{
    TFittingState& st = s.st;
    TScrolldaten& m = st.m;
    TMultiCurveDesign& T = s.T;
    const int seite = st.seite;
    const bool zuPage = seite == kFamilyZu;
    const int item = s.c.RadiogroupZU;
    bool stepped = false;
    // Lens dg and design dg step independently, each below 12, and the click counts if either
    // moved. Design dg on a page with the keratoconus toric item 1 moves only when toric, and
    // stops above 9.19 on the keratoconus page. A design dg under 9.6 carries d0..d2 along except
    // on PORLEN.
    if (up) {
        const int kcT = s.c.RadGrTokc;
        if (m.dg < 12) {
            Shift(m.dg, 0.1);
            stepped = true;
        }
        if (T.dg < 12 && (st.torisch || kcT != 1) && !(kcT == 1 && T.dg > 9.19 && seite == kFamilyKeratoconus)) {
            Shift(T.dg, 0.1);
            stepped = true;
        }
        if (!stepped) return false;
        if (T.dg < 9.6 && seite != kFamilyPorlen) ShiftZones(T.d0, T.d1, T.d2, 0.1);
        if (zuPage && item < 3) ZuZoneDiameters(m);
        st.aend = 3;
        if (zuPage || seite == kFamilyTelk) st.vis[1] = true;
        if (zuPage && item == 8) ZuReverseDesign(m, 2);
        if (zuPage && s.c.RadioGroupZUto == 8) ZuToricReverseFinish(T, 2);
        return true;
    }
    // The floor is 8.01, or 8.61 for ZU item 8. Zones then move in by 0.1 when too close to the
    // new edge. For example, dg 9.6 → 9.5 with lens d0 8.5 leaves 1.0 < 1.09, so d0, d1 and d2 all
    // shrink. A lens d2 equal to dg within 0.001 is left alone.
    const double b = item == 8 ? 8.61 : 8.01;
    if (m.dg > b) {
        Shift(m.dg, -0.1);
        stepped = true;
    }
    if (T.dg > b) {
        Shift(T.dg, -0.1);
        stepped = true;
    }
    if (!stepped) return false;
    if (zuPage && item < 3) ZuZoneDiameters(m);
    if (m.dg - m.d0 < 1.09 || m.dg - m.d1 < 0.4 || (0.001 < m.dg - m.d2 && m.dg - m.d2 < 0.11))
        ShiftZones(m.d0, m.d1, m.d2, -0.1);
    if (T.dg - T.d0 < 1.09 || T.dg - T.d1 < 0.799 || T.dg - T.d2 < 0.79) ShiftZones(T.d0, T.d1, T.d2, -0.1);
    st.aend = 3;
    if (zuPage) st.vis[1] = true;
    if (zuPage && item == 8) ZuReverseDesign(m, 2);
    return true;
}

bool TotalDiameterKc(S& s, const TRow&, bool up)
{
    TScrolldaten& m = s.st.m;
    const int kc = s.c.RadGrZUKC;
    if (up) {
        // Up stops at 12, at 9.19 for item 1, and above 10.7 for items 2 and 3. Down stops at
        // 8.01, and items above 1 keep dg more than 1.6 above d0. The peripheral radii follow only
        // for items above 1.
        if ((m.dg >= 9.19 && (kc == 1 || m.dg >= 12)) || ((kc == 2 || kc == 3) && m.dg > 10.7)) return false;
        Shift(m.dg, 0.1);
    } else {
        if (m.dg <= 8.01 || (kc > 1 && m.d0 + 1.6 >= m.dg)) return false;
        Shift(m.dg, -0.1);
    }
    if (kc > 1) KeratoconusPeripheral(m, true);
    s.st.aend = 3;
    return true;
}

// --- AS values

void SetAsw(TScrolldaten& m, int a)
{
    m.asw = a;
    m.eps = a / 10.0;
}

// VANTO spherical and noxFlat central AS: -6 .. -3, 4 .. 9.
bool AsLens(S& s, const TRow&, bool up)
{
    // The AS value skips -2..3. Up from -3 lands on 4, because a becomes 3 and then 4, and down
    // from 4 lands on -3. Up stops at 9 and down at -6.
    int a = s.st.m.asw;
    if (up) {
        if (a == -3) a = 3;
        if (a > 8) return false;
        a += 1;
    } else {
        if (a == 4) a = -2;
        if (!(a > 4 || (-5 <= a && a <= -2))) return false;
        a -= 1;
    }
    SetAsw(s.st.m, a);
    s.st.vis[0] = true;
    return true;
}

bool AsKc(S& s, const TRow&, bool up)
{
    // The limits test eps, that is asw / 10. For example, with item 0 and eps 0.7, a down click
    // gives asw 6 and eps 0.6; the next one is refused because 0.6 is not above 0.61. Item 6 may
    // go below zero, further when indic[4] is set.
    TScrolldaten& m = s.st.m;
    const int kc = s.c.RadGrZUKC;
    if (up) {
        if (!(m.eps < (kc == 5 ? 1.49 : 0.89))) return false;
        SetAsw(m, m.asw + 1);
    } else {
        bool ok = false;
        if (kc <= 3) ok = m.eps > 0.61;
        else if (kc == 6) ok = m.eps > (s.st.indic[4] != 0 ? -0.87 : -1.42);
        else ok = m.eps > 1.0;
        if (!ok) return false;
        SetAsw(m, m.asw - 1);
    }
    if (kc == 0) s.st.vis[0] = true;
    return true;
}

// Toric and quadrant AS steps on the design's integer AS value p (0..3 for
// the 0, 90, 180, 270 degree fields). The PORLEN buttons are quadrant buttons.
bool AsDesign(S& s, const TRow& r, bool up)
{
    TFittingState& st = s.st;
    TMultiCurveDesign& T = s.T;
    const bool quadrant = r.family == kFamilyPorlen;
    const int k = r.p;
    int a = T.as[std::size_t(k)];
    // Upward, non-quadrant values skip from -3 to 4. PORLEN quadrant values run -4, -3, 0, 3, 4,
    // and so on, because a result of 1 jumps to 3. Up stops at 9, or at 15 for a quadrant; a
    // negative toric value may step up only while below -3.
    if (up) {
        if (!quadrant && a == -3) a = 3;
        const bool ok = (a < 9 && !(st.torisch && a < 0)) || (st.torisch && a < -3) || (quadrant && a < 15);
        if (!ok) return false;
        a = a == -3 ? 0 : a + 1;
        if (!quadrant && a == 0) a = 3;
        if (a == 1) a = 3;
    } else {
        // Downward, VANTO stops at -6 and keratoconus at 6. PORLEN stops at 0, or at -9 while
        // negative AS is allowed (vis[0]). Quadrant values go 3 → 0 → -3, and non-quadrant values
        // go 4 → -3.
        if (!quadrant && a == 4) a = -2;
        bool ok = false;
        if (r.family == kFamilyVanto) ok = a > 4 || (-5 <= a && a <= -1);
        else if (r.family == kFamilyKeratoconus) ok = a > 6;
        else ok = a > 0 || (st.vis[0] && a >= -8);
        if (!ok) return false;
        a = a == 3 ? 0 : a - 1;
        if (a == 0 && !quadrant) a = -3;
        if (a == -1) a = -3;
    }
    // Quadrants 1..3 also set eps2..eps4, and eps always follows quadrant 0, whichever quadrant
    // stepped.
    T.as[std::size_t(k)] = a;
    if (k == 1) T.eps2 = a / 10.0;
    if (k == 2) T.eps3 = a / 10.0;
    if (k == 3) T.eps4 = a / 10.0;
    T.eps = T.as[0] / 10.0;
    st.vis[3] = true;
    return true;
}

// --- peripheral radii

template <int Limit100>
bool Below(const S&, double v) { return v < Limit100 / 100.0; }
// Limits are integer hundredths, so Above<481> passes values over 4.81 and Below<1100> passes
// values under 11.00.
template <int Limit100>
bool Above(const S&, double v) { return v > Limit100 / 100.0; }

// ZU spherical (lens record); "ZU type" is indic[1], "ZU list item" the
// spherical list.
bool ZuR1Up(const S& s, double v)
{
    // Types below 7 keep r1 under 10.98 and 0.056 under r2, with type 2 ignoring r2. Types 7 and
    // up may rise to 0.98 above r2.
    const int t = s.st.indic[1];
    if (t < 7) return v < 10.98 && (s.st.m.r2 - 0.056 > v || t == 2);
    return s.st.m.r2 + 0.98 > v;
}
bool ZuR1Down(const S& s, double v)
{
    // r1 stays 0.056 above r0, but type 8 may fall to 0.98 below r0.
    return v > s.st.m.r0 + 0.056 || (s.st.indic[1] == 8 && v > s.st.m.r0 - 0.98);
}
bool ZuR2Up(const S& s, double v)
{
    return v < 10.99 && (s.st.m.r3 - 0.056 > v || (s.c.RadiogroupZU == 8 && v < s.st.m.r3 + 0.98));
}
bool ZuR2Down(const S& s, double v)
{
    // Items 7 and 8 let r2 fall to 0.98 below r1; other items keep r2 0.056 above it.
    if (s.c.RadiogroupZU > 6) return v > s.st.m.r1 - 0.98;
    return v > s.st.m.r1 + 0.056;
}
void ZuR2Companion(S& s, const TRow&, bool up)
{
    // Items 0..2 carry r3 with r2, so the outer step stays the same.
    if (s.c.RadiogroupZU < 3) Shift(s.st.m.r3, up ? 0.05 : -0.05);
}
bool ZuR3Down(const S& s, double v) { return v > s.st.m.r2 + 0.056; }

// ZU toric (design flat radii).
bool ZuToR1Up(const S& s, double v)
{
    const int t = s.st.indic[1];
    // Type 8 may rise to 1 above r2fl, and type 4 may rise freely up to 10.99.
    return s.T.r2fl - 0.08 > v || (t == 8 && s.T.r2fl + 1 > v) || (t == 4 && v < 10.99);
}
bool ZuToR1Down(const S& s, double v)
{
    const int t = s.st.indic[1];
    if (v > s.T.r0fl + 0.08) return true;
    if (t == 8 && v > s.T.r0fl - 0.98) return true;
    // These types have no lower limit of their own; the radius stays a radius.
    return IsOneOf(t, {0, 2, 3, 5, 7}) && v > 4.81;
}
bool ZuToR2Up(const S& s, double v)
{
    const int t = s.st.indic[1];
    return s.T.r3fl - 0.08 > v || (t == 1 && v < 10.99) || (t == 8 && v < s.T.r3fl + 0.98);
}
bool ZuToR2Down(const S& s, double v)
{
    return v > s.T.r1fl + 0.09 || (s.st.indic[1] == 8 && v > s.T.r1fl - 0.98);
}
bool ZuToR3Down(const S& s, double v)
{
    return v > s.T.r2fl + 0.09 || (s.st.indic[1] == 8 && v > s.T.r2fl - 0.98);
}

// Keratoconus and noxFlat peripheral radii: r0..r3 of one meridian.
struct TRadii {
    // SteepRadii mixes the lens r0 with the design's steep r1..r3, so steep rules measure r1st
    // against the lens central radius.
    double* r[4];
};
TRadii LensRadii(const S& s) { return {{&s.st.m.r0, &s.st.m.r1, &s.st.m.r2, &s.st.m.r3}}; }
TRadii FlatRadii(const S& s) { return {{&s.T.r0fl, &s.T.r1fl, &s.T.r2fl, &s.T.r3fl}}; }
TRadii SteepRadii(const S& s) { return {{&s.st.m.r0, &s.T.r1st, &s.T.r2st, &s.T.r3st}}; }

bool StepIf(bool ok, double& v, bool up)
{
    if (ok) Shift(v, up ? 0.05 : -0.05);
    return ok;
}

// n 1..3, where any other value takes the r3 branch. Each radius keeps its gap from the
// neighbours, and r3 is capped at 10.99. For example, r1 7.90 with r2 7.95 cannot step up, since
// 7.90 < 7.899 fails.
bool KeratoconusRule(TRadii x, int n, bool up)
{
    double& v = *x.r[n];
    switch (n) {
    case 1: return StepIf(up ? v < *x.r[2] - 0.051 : v > *x.r[0] + 0.056, v, up);
    case 2: return StepIf(up ? *x.r[3] - 0.056 > v : v > *x.r[1] + 0.053, v, up);
    default: return StepIf(up ? v < 10.99 : v > *x.r[2] + 0.053, v, up);
    }
}

// In noxFlat, r1 rises only while staying 0.07 below both r0 and r2, and falls to 5.01 at the
// least. r3 is capped at 12.49.
bool NoxFlatRule(TRadii y, int n, bool up)
{
    double& v = *y.r[n];
    switch (n) {
    case 1: return StepIf(up ? (*y.r[0] - 0.07 > v && v < *y.r[2] - 0.07) : v > 5.01, v, up);
    case 2: return StepIf(up ? *y.r[3] - 0.02 > v : v > *y.r[1] + 0.08, v, up);
    default: return StepIf(up ? v < 12.49 : v > *y.r[2] + 0.08, v, up);
    }
}

// p = radius 1..3; q = 0 keratoconus spherical (m), 1 keratoconus toric
// (design flat), 2 noxFlat (m), 3 noxFlat steep (design steep). Every button
// but the keratoconus spherical one first applies the keratoconus rule to the
// design's flat radius; the noxFlat buttons then apply their own rule.
bool PeripheralRadius(S& s, const TRow& r, bool up)
{
    // Up on r3 of the lens record bypasses the shared rules: 10.99 for keratoconus spherical,
    // 12.49 for noxFlat. noxFlat also skips the flat keratoconus rule there.
    const int n = r.p;
    if (r.q == 0) {
        if (n == 3 && up) return StepIf(s.st.m.r3 < 10.99, s.st.m.r3, up);
        return KeratoconusRule(LensRadii(s), n, up);
    }
    if (r.q == 2 && n == 3 && up) return StepIf(s.st.m.r3 < 12.49, s.st.m.r3, up);
    bool changed = KeratoconusRule(FlatRadii(s), n, up);
    if (r.q == 1) return changed;
    // NoxFlatRule is evaluated before "|| changed", so it always runs even after the keratoconus
    // rule moved a radius. Either rule moving counts as a change.
    changed = NoxFlatRule(r.q == 2 ? LensRadii(s) : SteepRadii(s), n, up) || changed;
    return changed;
}

// --- zone diameters

struct TZones {
    // The zones are references into the scene's records, so companion steps write straight through
    // them.
    double &dg, &d0, &d1, &d2;
};
template <bool Design>
TZones Zones(const S& s)
{
    if constexpr (Design) return {s.T.dg, s.T.d0, s.T.d1, s.T.d2};
    else return {s.st.m.dg, s.st.m.d0, s.st.m.d1, s.st.m.d2};
}

// ZU (spherical on m, toric on the design).
template <bool Design>
bool ZuD0Up(const S& s, double v)
{
    const TZones z = Zones<Design>(s);
    // d0 stays 0.15 under d1, but type 0 may rise up to 0.25 under dg.
    return z.d1 - 0.15 > v || (s.st.indic[1] == 0 && v < z.dg - 0.25);
}
template <bool Design>
bool ZuD1Up(const S& s, double v)
{
    const TZones z = Zones<Design>(s);
    // d1 may reach d2 exactly, within 0.0001, while staying 0.81 under dg.
    return z.dg - 0.81 > v && (z.d2 - 0.15 > v || std::fabs(z.d2 - v) < 0.0001);
}
template <bool Design>
bool ZuD1Down(const S& s, double v) { return v > Zones<Design>(s).d0 + 0.15; }
template <bool Design>
void ZuD1Companion(S& s, const TRow&, bool up)
{
    // Up moves d2 along when RadiogroupZU is below 5 and d2 is more than 0.3 under dg. Down moves
    // it when the page's group is below 5, which is the toric group for the design.
    TZones z = Zones<Design>(s);
    if (up) {
        if (s.c.RadiogroupZU < 5 && z.dg - 0.3 > z.d2) Shift(z.d2, 0.1);
    } else if ((Design ? s.c.RadioGroupZUto : s.c.RadiogroupZU) < 5) {
        Shift(z.d2, -0.1);
    }
}
template <bool Design>
bool ZuD2Up(const S& s, double v) { return Zones<Design>(s).dg - 0.85 > v; }
template <bool Design>
bool ZuD2Down(const S& s, double v) { return v > Zones<Design>(s).d1 + 0.15; }

// Keratoconus and noxFlat (m; keratoconus toric on the design).
bool LensD0Up(const S& s, double v) { return s.st.m.d1 - 0.19 > v; }
bool KcToD0Up(const S& s, double v) { return v < s.T.d1 - 0.19; }
// The spherical sub-type (indic[1] 0) caps d0 at 0.84 of both central radii; r0fl 7.8 with r0st
// 7.5 gives about 6.3. ZU 4 keeps d0 0.19 under d1, and any other type never steps up.
bool PorlenD0Up(const S& s, double v)
{
    const TMultiCurveDesign& T = s.T;
    if (s.st.indic[1] == 0) return v < 0.84 * T.r0fl && v < 0.84 * T.r0st;
    return s.st.indic[1] == 1 && v < T.d1 - 0.19;
}
template <bool Design>
bool KcD1Up(const S& s, double v) { return v < Zones<Design>(s).d2 - 0.19; }
template <bool Design>
bool KcD1Down(const S& s, double v) { return v > Zones<Design>(s).d0 + 0.19; }
template <bool Design>
bool KcD2Up(const S& s, double v) { return Zones<Design>(s).dg - 0.79 > v; }
template <bool Design>
bool KcD2Down(const S& s, double v) { return v > Zones<Design>(s).d1 + 0.19; }

// PORLEN "ZU 4" zone diameters.
bool PorlenD1Up(const S& s, double v) { return s.T.d2 - 0.15 > v; }
bool PorlenD1Down(const S& s, double v) { return v > s.T.d0 + 0.15; }
bool PorlenD2Up(const S& s, double v) { return v < s.T.dg - 0.75; }
bool PorlenD2Down(const S& s, double v) { return v > s.T.d1 + 0.15; }

// --- PORLEN quadrant values

bool BandWidth(S& s, const TRow&, bool up)
{
    // The band width is half of dg - d1, so a click moves d1 by 0.2. For example, dg 10.0 with d1
    // 8.0 gives w 1.0, and up sets d1 to 7.8. Up stops near 2.0 and down near 0.
    TMultiCurveDesign& T = s.T;
    const double w = (T.dg - T.d1) / 2;
    if (up ? !(w < 1.97) : !(w > 0.09)) return false;
    T.d1 = Clean(T.dg - 2 * (up ? w + 0.1 : w - 0.1));
    return true;
}

// ZU 4 radius of zone p (1..3), page quadrant q (0..3).
bool QuadrantRadius(S& s, const TRow& r, bool up)
{
    TFittingState& st = s.st;
    TMultiCurveDesign& T = s.T;
    // q is the page quadrant 0..3, while the record counts from 1. Up stays 0.025 under the next
    // zone's radius, or under 11.0 for zone 3. Down stays 0.025 over the previous zone, and zone 1
    // over its meridian's central radius. Reverse (vis[2]) widens both bounds by 1.
    const int z = r.p;
    const int q = r.q + 1;
    double& v = T.QuadrantRadius(z, q);
    if (up) {
        double outer = z < 3 ? T.QuadrantRadius(z + 1, q) : 11.0;
        if (st.vis[2]) outer += 1;
        return StepIf(v < outer - 0.025, v, up);
    }
    double inner = 0.0;
    if (z > 1) {
        inner = T.QuadrantRadius(z - 1, q);
    } else {
        // Odd page quadrants lie on the steep meridian when normlage is set, and even ones when it
        // is not.
        const bool steepMeridian = (r.q % 2 == 1) == st.normlage;
        inner = steepMeridian ? T.r0st : T.r0fl;
    }
    if (st.vis[2]) inner -= 1;
    return StepIf(v > inner + 0.025, v, up);
}

// --- noxFlat

void NoxFlatPowerRecompute(S& s, const TRow&, bool) { NoxFlatRecompute(s, false); }

// --- soft lens: the field texts

std::string* SoftDesignField(S& s, int field)
{
    TWeidat& wd = s.st.wd;
    // A negative group counts as type 0. Only type 0 has an optic zone design field, and a null
    // result means only the page text is written.
    switch (std::max(0, s.c.SoftLensRadioGroup)) {
    case 0: return field == 0 ? &wd.conforad : field == 1 ? &wd.confodm : &wd.confod0;
    case 1: return field == 0 ? &wd.visrad : field == 1 ? &wd.visdm : nullptr;
    case 2: return field == 0 ? &wd.conrad : field == 1 ? &wd.consdm : nullptr;
    case 3: return field == 0 ? &wd.extrad : field == 1 ? &wd.extdm : nullptr;
    default: return nullptr;
    }
}

std::string& SoftField(const S& s, int field)
{
    // Any field other than 0 or 1 is the optic zone. The control texts are reached through the
    // scene's control record, so a const scene still yields a writable string.
    return field == 0 ? s.c.Editconforad : field == 1 ? s.c.Editconfodm : s.c.Editconfd0;
}

void PutSoft(S& s, int field, const std::string& text, const std::string& value)
{
    SoftField(s, field) = text;
    if (std::string* wd = SoftDesignField(s, field)) *wd = value;
}

std::optional<double> SoftNumber(const std::string& text)
{
    // Blanks are stripped before parsing, and any parse error gives no number.
    int error = 0;
    const double v = ParseNumber(StripBlanks(text), error);
    if (error != 0) return std::nullopt;
    return v;
}

constexpr const char* kSoftFieldNames[] = {"Editconforad", "Editconfodm", "Editconfd0"};

// The number in soft field f; an unreadable text is reported and stops the step.
std::optional<double> SoftFieldNumber(S& s, int f)
{
    const std::optional<double> v = SoftNumber(SoftField(s, f));
    if (!v) {
        // The control name and its text stay in the scene for StepControl to hand on to the
        // warning.
        s.badField = kSoftFieldNames[f];
        s.badText = SoftField(s, f);
    }
    return v;
}

// Values within a thousandth count as equal, so a field reading 8.30 matches 8.3.
bool Near(std::optional<double> v, double x) { return v && std::fabs(*v - x) < 0.001; }

constexpr std::string_view kPeltoLetters[] = {"ES", "S", "N", "F", "EF"};

// The prefix is removed only at the start of the text. EF is tested before F, so "EF" gives 4. ES
// is tested last and overrides, so "ES" gives 0 although it also contains S. No letter gives -1.
int PeltoLetterIndex(const S& s)
{
    std::string_view text = s.c.Editconforad;
    if (text.substr(0, s.peltoPrefix.size()) == s.peltoPrefix) text.remove_prefix(s.peltoPrefix.size());
    auto has = [&](std::string_view x) { return text.find(x) != std::string_view::npos; };
    int idx = -1;
    if (has("EF")) idx = 4;
    else if (has("F")) idx = 3;
    else if (has("N")) idx = 2;
    else if (has("S")) idx = 1;
    if (has("ES")) idx = 0;
    return idx;
}

// p = 0 base curve, 1 total diameter, 2 optic zone. aend := 2 after every
// click; no refresh (it would propose the soft lens again).
bool SoftStep(S& s, const TRow& r, bool up)
{
    // aend is set before any check, and every path returns true. A soft click therefore always
    // counts as changed, while the rows' refresh false suppresses the page refresh.
    const int t = std::max(0, s.c.SoftLensRadioGroup);
    const int f = r.p;
    s.st.aend = 2;
    const char sep = s.decimalSeparator;
    // Vastra 54 toggles between 8.3 / 13.6 and 8.6 / 14.2. Up from rad 8.3, or from dm 13.6,
    // writes the larger pair; any other value leaves both fields alone.
    if (t == 3 && f < 2) {   // "Vastra 54": two sizes
        const auto rad = SoftNumber(s.c.Editconforad);
        const auto dm = SoftNumber(s.c.Editconfodm);
        const bool from = f == 0 ? Near(rad, up ? 8.3 : 8.6) : Near(dm, up ? 13.6 : 14.2);
        if (!from) return true;
        const double newRad = up ? 8.6 : 8.3;
        const double newDm = up ? 14.2 : 13.6;
        PutSoft(s, 0, FormatFixed(newRad, 1, sep), FormatFixed(newRad, 1, sep));
        PutSoft(s, 1, FormatFixed(newDm, 1, sep), FormatFixed(newDm, 1, sep));
        return true;
    }
    // Pelto steps through ES, S, N, F, EF, clamped at both ends, so "S" up gives "N". The page
    // text keeps the prefix, while the design field gets the letter alone.
    if (t == 2 && f == 0) {   // "Pelto": fit letters
        const int idx = PeltoLetterIndex(s);
        if (idx < 0) return true;
        const int next = std::clamp(idx + (up ? 1 : -1), 0, 4);
        const std::string letter(kPeltoLetters[next]);
        PutSoft(s, 0, s.peltoPrefix + letter, letter);
        return true;
    }
    if (f == 2 && t != 0) return true;   // the optic zone is a T-ARC field
    const auto value = SoftFieldNumber(s, f);
    if (!value) return true;
    double v = *value;
    double limit = 0.0;
    // Base curve 7.4..9.6. Diameter up to 15.5 and down to 12.5 for types 0 and 1, or 13.3
    // otherwise, with type 0 also staying 0.5 above d0. Optic zone down to 10 and up to the
    // smaller of dm - 0.5 and 14.5.
    if (f == 0) {
        limit = up ? 9.6 : 7.4;
    } else if (f == 1) {
        limit = up ? 15.5 : (t <= 1 ? 12.5 : 13.3);
        if (!up && t == 0) {
            const auto d0 = SoftFieldNumber(s, 2);
            if (!d0) return true;
            limit = std::max(limit, *d0 + 0.5);
        }
    } else {
        limit = 10;
        if (up) {
            const auto dm = SoftFieldNumber(s, 1);
            if (!dm) return true;
            limit = std::min(*dm - 0.5, 14.5);
        }
    }
    // A step needs more than 0.05 of room to the limit. Base curve 9.5 goes up to 9.6, but at 9.6
    // the test 9.55 > 9.6 fails. Results are written with one decimal and the session's separator.
    if (up ? !(limit - 0.05 > v) : !(limit + 0.05 < v)) return true;
    v += up ? 0.1 : -0.1;
    const std::string text = FormatFixed(v, 1, sep);
    PutSoft(s, f, text, text);
    return true;
}

// ---------------------------------------------------------------- the table

constexpr int kAny = -1;

// Shorthands for the rows of one shape.
TRow Plain(std::string_view name, int family, int page, double grid, TField f, TCond up, TCond down,
           TAfter after = nullptr)
{
    // p, q and d stay 0 and refresh stays true, as Custom rows only set them afterwards.
    TRow r{name, family, page, grid, PlainStep, f, up, down, after};
    return r;
}
TRow Custom(std::string_view name, int family, int page, double grid, THandler h, int p = 0, int q = 0,
            double d = 0.0)
{
    TRow r{name, family, page, grid, h};
    r.p = p;
    r.q = q;
    r.d = d;
    return r;
}

// A spin button of a shared rule: name, family page, sub-type page.
struct TPlace {
    std::string_view name;
    int family;
    int page;
};

// FindRow returns the first row with a name, and StepControl then checks that row's family, so a
// second row with the same name would never be reached.
std::vector<TRow> BuildRows()
{
    using M = TScrolldaten;
    using T = TMultiCurveDesign;
    std::vector<TRow> rows;
    auto add = [&](TRow r) { rows.push_back(r); };
    constexpr int V = kFamilyVanto, TE = kFamilyTelk, Z = kFamilyZu, K = kFamilyKeratoconus, P = kFamilyPorlen,
                  N = kFamilyNoxFlat, SO = kFamilySoft, E = kFamilySollanta;

    // Central radius r0.
    add(Plain("Spinbuttonr0", V, 0, 0.05, L(&M::r0), Below<1100>, Above<481>, SetVis1));
    // TELK: q 1 moves r1 with r0, and d 0.045 is the least r1 - r0 gap for stepping up.
    add(Custom("SpinButtona3r0", TE, 0, 0.05, CentralRadiusMulti, 0, 1, 0.045));
    add(Custom("SpinButtonr0p1", Z, 0, 0.05, CentralRadiusMulti, 0, 0, 0.096));
    add(Custom("SpinButtoklr0", N, kAny, 0.05, CentralRadiusMulti, 0, 0, 0.096));
    add(Custom("SpinButtr0kc", K, 0, 0.05, CentralRadiusKc));
    // On its 0.1 grid the Sollanta radius stays within 7.0..8.5, and every change sets
    // SollantaSetTag.
    add(Plain("SpinButtonER0", E, kAny, 0.1, L(&M::r0), Below<850>, Above<701>, SetSollantaTag));

    // Flat and steep central radius of the design record.
    for (auto [name, family, page] : {TPlace{"SpinButtrflmac", V, 1}, {"SpinButtrfl", V, 2},
                                      {"SpinButttelkrflmac", TE, 1}, {"SpinButttelkrfl", TE, 2},
                                      {"SpinButtrflzuMac", Z, 1}, {"SpinButtrflzu", Z, 2},
                                      {"SpinButtkctorfl", K, 1}, {"SpinButtr0lt", P, 0}, {"SpinButtrflt", P, 1}})
        add(Custom(name, family, page, 0.05, FlatRadius));
    for (auto [name, family, page] : {TPlace{"SpinButtrst", V, 2}, {"SpinButttelkrst", TE, 2},
                                      {"SpinButtrstzu", Z, 2}, {"SpinButtkctorst", K, 1}, {"SpinButtrstt", P, 1}})
        add(Custom(name, family, page, 0.05, SteepRadius));

    // Total diameter: one rule for every rigid page, its own on the
    // keratoconus spherical page.
    for (auto [name, family, page] :
         {TPlace{"SpinButtdg", V, 0}, {"SpinButtdgtmac", V, 1}, {"SpinButtdgt", V, 2}, {"SpinButta3dg", TE, 0},
          {"SpinButta3dgMac", TE, 1}, {"SpinButta3dgtoric", TE, 2}, {"SpinButtdgp1", Z, 0},
          {"SpinButtdgzutoMac", Z, 1}, {"SpinButtdgzuto", Z, 2}, {"SpinButtkctodgt", K, 1}, {"SpinButtdglt", P, 0},
          {"SpinButtdgt2", P, 1}, {"SpinButtokldg", N, kAny}, {"SpinButtSollantadg", E, kAny}})
        add(Custom(name, family, page, 0.1, TotalDiameter));
    // The keratoconus spherical page has its own diameter rule, which also recomputes the
    // peripheral radii.
    add(Custom("SpinButtdgkc", K, 0, 0.1, TotalDiameterKc));

    // AS values.
    add(Custom("SpinButtoneps", V, 0, 1, AsLens));
    add(Custom("SpinButtoklas", N, kAny, 1, AsLens));
    add(Custom("SpinButtepskc", K, 0, 1, AsKc));
    add(Custom("SpinButtefl", V, 2, 1, AsDesign, 0));
    add(Custom("SpinButtonKcToAs", K, 1, 1, AsDesign, 0));
    // PORLEN AS of the 0, 90, 180, 270 degree quadrants, both sub-types.
    for (int k = 0; k < 4; ++k) {
        static const std::string_view kAs[2][4] = {
            {"SpinButtAS0Sph", "SpinButtAS90Sph", "SpinButtAS180Sph", "SpinButtAS270Sph"},
            {"SpinButtAS0To", "SpinButtAS90To", "SpinButtAS180To", "SpinButtAS270To"}};
        for (int page = 0; page < 2; ++page) add(Custom(kAs[page][k], P, page, 1, AsDesign, k));
    }
    // Periphery asphericity steps by 0.1, up while below 0.85 and down while above 0.35.
    add(Plain("SpinButtoklasper", N, kAny, 0.1, L(&M::epsper), Below<85>, Above<35>));
    add(Plain("SpinButtoklasperst", N, kAny, 0.1, D(&T::eps3), Below<85>, Above<35>));

    // Peripheral radii: ZU spherical and toric.
    add(Plain("SpinButtr1", Z, 0, 0.05, L(&M::r1), ZuR1Up, ZuR1Down));
    add(Plain("SpinButtonr2", Z, 0, 0.05, L(&M::r2), ZuR2Up, ZuR2Down, ZuR2Companion));
    add(Plain("SpinButtonr3", Z, 0, 0.05, L(&M::r3), Below<1099>, ZuR3Down));
    add(Plain("SpinButtzutoir1", Z, 2, 0.05, D(&T::r1fl), ZuToR1Up, ZuToR1Down));
    add(Plain("SpinButtzutoir2", Z, 2, 0.05, D(&T::r2fl), ZuToR2Up, ZuToR2Down));
    add(Plain("SpinButtzutoir3", Z, 2, 0.05, D(&T::r3fl), Below<1099>, ZuToR3Down));
    // Keratoconus and noxFlat peripheral radii.
    for (int n = 1; n <= 3; ++n) {
        static const std::string_view kKc[] = {"SpinButtr1kc", "SpinButtr2kc", "SpinButtr3kc"};
        static const std::string_view kKcTo[] = {"SpinButttokcir1", "SpinButttokcir2", "SpinButttokcir3"};
        static const std::string_view kNox[] = {"SpinButtoklr1", "SpinButtoklr2", "SpinButtoklr3"};
        static const std::string_view kNoxSt[] = {"SpinButtOklr1st", "SpinButtOklr2st", "SpinButtOklr3st"};
        add(Custom(kKc[n - 1], K, 0, 0.05, PeripheralRadius, n, 0));
        add(Custom(kKcTo[n - 1], K, 1, 0.05, PeripheralRadius, n, 1));
        add(Custom(kNox[n - 1], N, kAny, 0.05, PeripheralRadius, n, 2));
        add(Custom(kNoxSt[n - 1], N, kAny, 0.05, PeripheralRadius, n, 3));
    }

    // Zone diameters: ZU.
    add(Plain("SpinButtd0", Z, 0, 0.1, L(&M::d0), ZuD0Up<false>, Above<601>));
    add(Plain("SpinButtd1", Z, 0, 0.1, L(&M::d1), ZuD1Up<false>, ZuD1Down<false>, ZuD1Companion<false>));
    add(Plain("SpinButtd2", Z, 0, 0.1, L(&M::d2), ZuD2Up<false>, ZuD2Down<false>));
    add(Plain("SpinButtzutoid0", Z, 2, 0.1, D(&T::d0), ZuD0Up<true>, Above<601>));
    add(Plain("SpinButtzutoid1", Z, 2, 0.1, D(&T::d1), ZuD1Up<true>, ZuD1Down<true>, ZuD1Companion<true>));
    add(Plain("SpinButtzutoid2", Z, 2, 0.1, D(&T::d2), ZuD2Up<true>, ZuD2Down<true>));
    // Keratoconus, noxFlat and PORLEN optic zone; keratoconus and noxFlat d1, d2.
    add(Plain("SpinButtd0kc", K, 0, 0.1, L(&M::d0), LensD0Up, Above<451>));
    add(Plain("SpinButtokld0", N, kAny, 0.1, L(&M::d0), LensD0Up, Above<609>));
    add(Plain("SpinButttokcid0", K, 1, 0.1, D(&T::d0), KcToD0Up, Above<451>));
    add(Plain("SpinButtd0lt", P, 0, 0.1, D(&T::d0), PorlenD0Up, Above<309>));
    add(Plain("SpinButtd0t", P, 1, 0.1, D(&T::d0), PorlenD0Up, Above<309>));
    add(Plain("SpinButtd1kc", K, 0, 0.1, L(&M::d1), KcD1Up<false>, KcD1Down<false>));
    add(Plain("SpinButtd2kc", K, 0, 0.1, L(&M::d2), KcD2Up<false>, KcD2Down<false>));
    add(Plain("SpinButtokld1", N, kAny, 0.1, L(&M::d1), KcD1Up<false>, KcD1Down<false>));
    add(Plain("SpinButtokld2", N, kAny, 0.1, L(&M::d2), KcD2Up<false>, KcD2Down<false>));
    add(Plain("SpinButttokcid1", K, 1, 0.1, D(&T::d1), KcD1Up<true>, KcD1Down<true>));
    add(Plain("SpinButttokcid2", K, 1, 0.1, D(&T::d2), KcD2Up<true>, KcD2Down<true>));
    // PORLEN "ZU 4" zone diameters, both sub-types.
    for (int page = 0; page < 2; ++page) {
        add(Plain(page ? "SpinButtqkd1To" : "SpinButtqkd1", P, page, 0.1, D(&T::d1), PorlenD1Up, PorlenD1Down));
        add(Plain(page ? "SpinButtqkd2To" : "SpinButtqkd2", P, page, 0.1, D(&T::d2), PorlenD2Up, PorlenD2Down));
    }

    // PORLEN lift-off band radii and width, ZU 4 quadrant radii, both sub-types.
    for (int page = 0; page < 2; ++page) {
        static const std::string_view kBand[2][4] = {
            {"SpinButtBand0Sph", "SpinButtBand90Sph", "SpinButtBand180Sph", "SpinButtBand270Sph"},
            {"SpinButtBand0To", "SpinButtBand90To", "SpinButtBand180To", "SpinButtBand270To"}};
        // Lift-off band radii step by 0.25, up while below 12.97 and down while above 7.04.
        for (int q = 0; q < 4; ++q) add(Plain(kBand[page][q], P, page, 0.25, Band(q), Below<1297>, Above<704>));
        add(Custom(page ? "SpinButtBandWidthTo" : "SpinButtBandWidthSph", P, page, 0.1, BandWidth));
        static const std::string_view kQuad[2][12] = {
            {"SpinButtqkr10", "SpinButtqkr11", "SpinButtqkr12", "SpinButtqkr13", "SpinButtqkr20", "SpinButtqkr21",
             "SpinButtqkr22", "SpinButtqkr23", "SpinButtqkr30", "SpinButtqkr31", "SpinButtqkr32", "SpinButtqkr33"},
            {"SpinButtqkrTo10", "SpinButtqkrTo11", "SpinButtqkrTo12", "SpinButtqkrTo13", "SpinButtqkrTo20",
             "SpinButtqkrTo21", "SpinButtqkrTo22", "SpinButtqkrTo23", "SpinButtqkrTo30", "SpinButtqkrTo31",
             "SpinButtqkrTo32", "SpinButtqkrTo33"}};
        for (int z = 1; z <= 3; ++z)
            for (int q = 0; q < 4; ++q)
                add(Custom(kQuad[page][(z - 1) * 4 + q], P, page, 0.05, QuadrantRadius, z, q));
    }

    // noxFlat power and bevel.
    add(Plain("SpinButtokldpt", N, kAny, 0.25, L(&M::dpt), Below<-26>, Above<-449>, NoxFlatPowerRecompute));
    add(Plain("SpinButtonokbb", N, kAny, 0.1, L(&M::bb), Below<78>, Above<32>));
    add(Plain("SpinButtOKrb", N, kAny, 0.25, L(&M::rb), Below<1248>, Above<1101>));

    // Soft lens fields.
    for (auto [name, field] : {std::pair{"SpinButtconfrad", 0}, {"SpinButtconfdm", 1}, {"SpinButtconfd0", 2}}) {
        // Soft rows never refresh the page; the soft lens is not proposed again.
        TRow r = Custom(name, SO, kAny, 0.1, SoftStep, field);
        r.refresh = false;
        add(r);
    }
    return rows;
}

const std::vector<TRow>& Rows()
{
    // Built once on first use; later calls share the same vector.
    static const std::vector<TRow> rows = BuildRows();
    return rows;
}

const TRow* FindRow(std::string_view name)
{
    for (const TRow& r : Rows())
        if (r.name == name) return &r;
    return nullptr;
}

// ------------------------------------------------- adjust buttons, choices

using TClick = bool (*)(S&);

struct TClickRow {
    std::string_view name;
    int family;
    TClick fn;
};

// Rebuilds the VANTO lens record through ProposeRigidLens in the given mode, and always counts as
// a change.
bool Vanto(S& s, int mode)
{
    int family = kFamilyVanto;
    ProposeRigidLens(s.st.ra, s.st.m, mode, family, false);
    return true;
}

// Types above 6 get the reverse finish, and types 5 and 6 the ZU 4 design on top. vis[1] is
// cleared afterwards.
bool ZuRadiiToDiameter(S& s, bool toric)
{
    TFittingState& st = s.st;
    const int t = st.indic[1];
    if (toric) {
        ProposeToricLens(st.ra, s.T, 0, false, st.seite);
        if (t > 6) ZuToricReverseFinish(s.T, 0);
    } else {
        ProposeRigidLens(st.ra, st.m, kProposeFull, st.seite, false);
        if (t > 6) ZuReverseDesign(st.m, 1);
    }
    if (t == 5 || t == 6) Zu4Design(s);
    st.vis[1] = false;
    return true;
}

bool PorlenRadiiAdjust(S& s)
{
    TFittingState& st = s.st;
    PorlenZu4Design(st.ra, s.T, st.m, st.normlage, st.vis[1], st.indic[0], 3);
    st.vis[3] = false;
    return true;
}

// Bitbutas6 and BitBtnr0anp do nothing while grfrei is false. The AS 6 button sets asw 6 and eps
// 0.6 before proposing with kProposeKeepEcc.
const TClickRow kClicks[] = {
    {"Bitbutas6", kFamilyVanto,
     [](S& s) {
         if (!s.st.grfrei) return false;
         s.st.vis[0] = s.st.vis[1] = false;
         SetAsw(s.st.m, 6);
         return Vanto(s, kProposeKeepEcc);
     }},
    {"bitbutepsan", kFamilyVanto,
     [](S& s) {
         s.st.vis[0] = false;
         return Vanto(s, kProposeKeepEcc);
     }},
    {"BitBtnr0anp", kFamilyVanto,
     [](S& s) {
         if (!s.st.grfrei) return false;
         s.st.vis[1] = false;
         return Vanto(s, kProposeKeepRadius);
     }},
    {"BitBtnrtoanp", kFamilyVanto,
     [](S& s) {
         s.st.vis[3] = false;
         ProposeToricLens(s.st.ra, s.T, kToricKeepToricity, false, s.st.seite);
         return true;
     }},
    {"BitBtnrandgsph", kFamilyZu, [](S& s) { return ZuRadiiToDiameter(s, false); }},
    {"BitBtnrandgto", kFamilyZu, [](S& s) { return ZuRadiiToDiameter(s, true); }},
    {"BitBtnr0kc", kFamilyKeratoconus,
     [](S& s) {
         ProposeKeratoconusLens(false, s.st.ra, s.st.m, 1);
         s.st.vis[0] = false;
         return true;
     }},
    {"Buttoklranas", kFamilyNoxFlat, [](S& s) { return NoxFlatRecompute(s, false), true; }},
    {"Buttoklrand", kFamilyNoxFlat, [](S& s) { return NoxFlatRecompute(s, false), true; }},
    {"Buttoklranr", kFamilyNoxFlat, [](S& s) { return NoxFlatRecompute(s, true), true; }},
    {"BitBtnqkranp", kFamilyPorlen, PorlenRadiiAdjust},
    {"BitBtnqkranpTorisch", kFamilyPorlen, PorlenRadiiAdjust},
};

// A radio group or check box: item count (2 for a check box) and the rule.
// The rule returns whether the page is refreshed.
using TChoice = bool (*)(S&, int item, bool& changed);

struct TChoiceRow {
    std::string_view name;
    int family;
    int items;
    TChoice fn;
};

void PorlenAsDesign(S& s, bool allowNegative, int geometry)
{
    ProposePorlenLens(s.st.ra, s.T, s.st.m, allowNegative, s.st.vis[1], geometry);
}

// The check box state is stored even without grfrei, but the design is proposed again only with
// grfrei, using geometry indic[0] + 1.
bool NegativeAs(S& s, int item, bool& changed)
{
    s.st.vis[0] = item != 0;
    s.c.CheckBoxNegAS = item != 0;
    changed = true;
    if (!s.st.grfrei) return false;
    PorlenAsDesign(s, s.st.vis[0], s.st.indic[0] + 1);
    return true;
}

// Without grfrei nothing is stored. The ZU 4 type (indic[1] 1) gets the ZU 4 design. Other types
// get the AS design, and a flat-steep difference of 0.01 or more then sets indic[0] to 1.
bool KcFitting(S& s, int item, bool& changed)
{
    TFittingState& st = s.st;
    if (!st.grfrei) return false;
    st.vis[1] = item != 0;
    s.c.CheckBoxKC = item != 0;
    if (st.indic[1] == 1) {
        PorlenZu4Design(st.ra, s.T, st.m, st.normlage, st.vis[1], st.indic[0], 0);
    } else {
        PorlenAsDesign(s, st.vis[0], 0);
        if (std::fabs(s.T.r0fl - s.T.r0st) >= 0.01) st.indic[0] = 1;
    }
    changed = true;
    return true;
}

// Only the flag changes, with no refresh; QuadrantRadius and SteepRadius read vis[2] on later
// clicks.
bool ReverseAllowed(S& s, int item, bool& changed)
{
    s.st.vis[2] = item != 0;
    s.c.CheckBoxReverse = item != 0;
    changed = true;
    return false;
}

// Both pro type groups write indic[4], which AsKc reads for the item 6 lower limit.
template <int TPageControls::*Group>
bool ProType(S& s, int item, bool& changed)
{
    s.st.indic[4] = item;
    s.c.*Group = item;
    changed = true;
    return false;
}

// Optic zone groups of ZU (indic[2]) and keratoconus (indic[3]).
template <int Indic, int TPageControls::*Group>
bool OpticZone(S& s, int item, bool& changed)
{
    if (!s.st.grfrei) return false;
    s.st.indic[Indic] = item;
    s.c.*Group = item;
    changed = true;
    return true;
}

bool NoxCentral(S& s, int item, bool& changed)
{
    TFittingState& st = s.st;
    if (!st.grfrei) return false;
    // Item 1 gives a central eps of 0, and any other item gives -1.
    st.m.eps = item == 1 ? 0.0 : -1.0;
    s.c.RadioGroupOKLZentral = item;
    NoxFlatRecompute(s, false);
    st.indic[0] = item;
    st.vis[0] = false;
    changed = true;
    return true;
}

double PeripheryAsphericity(int item) { return item == 1 ? 0.0 : -1.0; }

bool NoxPeriphery(S& s, int item, bool& changed)
{
    TFittingState& st = s.st;
    if (!st.grfrei) return false;
    st.m.epsper = s.T.eps3 = PeripheryAsphericity(item);
    s.c.RadioGroupOKLPeripher = item;
    // indic[1] is set before the recompute, so item 0 makes the alignment zone run to the edge.
    st.indic[1] = item;
    NoxFlatRecompute(s, false);
    changed = true;
    return true;
}

bool NoxToricPeriphery(S& s, int item, bool& changed)
{
    TFittingState& st = s.st;
    if (!st.grfrei) return false;
    st.indic[2] = item;
    s.c.RadioGroupOKLToricPer = item;
    // Item 1 turns the toric periphery on, resets its optic zone to item 0, and copies the
    // periphery asphericity into eps3.
    st.torisch = item == 1;
    st.m.epsper = PeripheryAsphericity(s.c.RadioGroupOKLPeripher);
    if (item == 1) {
        st.indic[3] = 0;
        s.T.eps3 = st.m.epsper;
    }
    NoxFlatRecompute(s, false);
    changed = true;
    return true;
}

bool NoxOpticZone(S& s, int item, bool& changed)
{
    TFittingState& st = s.st;
    if (!st.grfrei) return false;
    st.indic[3] = item;
    s.c.RadioGroupOKLOZ = item;
    // Recomputes with the toric periphery directly, whatever indic[2] holds.
    NoxFlatToricPeriphery(st.ra, st.m, s.T, item, false, st.indic[1] == 0, false, false);
    changed = true;
    return true;
}

bool SoftProfile(S& s, int item, bool& changed)
{
    // No refresh; SelectItem flags reloadProfilePicture for this rule.
    s.st.aend = 2;
    s.c.RadioGroupCSProfil = item;
    changed = true;
    return false;
}

// Sph and To controls of one PORLEN option share one rule.
const TChoiceRow kChoices[] = {
    {"RadioGroupOZ", kFamilyZu, 4, OpticZone<2, &TPageControls::RadioGroupOZ>},
    {"RadioGroupozker", kFamilyKeratoconus, 4, OpticZone<3, &TPageControls::RadioGroupozker>},
    {"RadioGroupOKLZentral", kFamilyNoxFlat, 2, NoxCentral},
    {"RadioGroupOKLPeripher", kFamilyNoxFlat, 2, NoxPeriphery},
    {"RadioGroupOKLToricPer", kFamilyNoxFlat, 2, NoxToricPeriphery},
    {"RadioGroupOKLOZ", kFamilyNoxFlat, 4, NoxOpticZone},
    {"CheckBoxNegASSph", kFamilyPorlen, 2, NegativeAs},
    {"CheckBoxNegASTo", kFamilyPorlen, 2, NegativeAs},
    {"CheckBoxKCSph", kFamilyPorlen, 2, KcFitting},
    {"CheckBoxKCTo", kFamilyPorlen, 2, KcFitting},
    {"CheckBoxReverseSph", kFamilyPorlen, 2, ReverseAllowed},
    {"CheckBoxReverseTo", kFamilyPorlen, 2, ReverseAllowed},
    {"RadioGroupProTyp", kFamilyKeratoconus, 2, ProType<&TPageControls::RadioGroupProTyp>},
    {"RadioGroupProTypTo", kFamilyKeratoconus, 2, ProType<&TPageControls::RadioGroupProTypTo>},
    {"RadioGroupCSProfil", kFamilySoft, 3, SoftProfile},
};

}  // namespace

TStepResult StepControl(TStepScene& s, std::string_view control, TStepDir dir)
{
    TStepResult result;
    // An unknown name, or a row of another family, returns known false and leaves the scene
    // untouched.
    const TRow* r = FindRow(control);
    if (!r || r->family != s.st.seite) return result;
    result.known = true;
    // Cleared first so a reported bad field belongs to this click alone.
    s.badField.clear();
    s.badText.clear();
    result.changed = r->handler(s, *r, dir == TStepDir::Up);
    result.refresh = result.changed && r->refresh;
    result.badField = s.badField;
    result.badText = s.badText;
    return result;
}

TStepResult ClickControl(TStepScene& s, std::string_view control)
{
    TStepResult result;
    for (const TClickRow& c : kClicks) {
        if (c.name != control) continue;
        // A name found under another family returns at once as unknown.
        if (c.family != s.st.seite) return result;
        result.known = true;
        result.changed = c.fn(s);
        result.refresh = result.changed;
        return result;
    }
    return result;
}

TStepResult SelectItem(TStepScene& s, std::string_view control, int item)
{
    TStepResult result;
    for (const TChoiceRow& c : kChoices) {
        if (c.name != control) continue;
        if (c.family != s.st.seite) return result;
        result.known = true;
        // Check boxes have 2 items: 0 cleared and 1 set.
        if (item < 0 || item >= c.items) {
            result.badItem = true;
            return result;
        }
        bool changed = false;
        // The rule's return value is the refresh request, and changed comes back through the out
        // parameter. ReverseAllowed, for example, reports a change without asking for a refresh.
        result.refresh = c.fn(s, item, changed);
        result.changed = changed;
        result.reloadProfilePicture = c.fn == SoftProfile;
        return result;
    }
    return result;
}

namespace {

// Handler tests come first, then field members. The fallback makes a 0.05 grid or the lens r0 a
// radius; for example, the Sollanta r0 on a 0.1 grid still counts as a radius. Everything else is
// a diameter.
TValueKind KindOf(const TRow& r)
{
    using M = TScrolldaten;
    if (r.handler == AsLens || r.handler == AsKc || r.handler == AsDesign) return TValueKind::AsStep;
    if (r.handler == SoftStep)
        return r.p == 0 ? TValueKind::SoftBaseCurve : r.p == 1 ? TValueKind::SoftDiameter : TValueKind::SoftOpticZone;
    if (r.handler == BandWidth) return TValueKind::BandWidth;
    if (r.field.band >= 0) return TValueKind::BandRadius;
    if (r.field.lens == &M::dpt) return TValueKind::Power;
    if (r.field.lens == &M::rb) return TValueKind::BevelRadius;
    if (r.field.lens == &M::bb) return TValueKind::BevelWidth;
    if (r.field.lens == &M::epsper || r.field.design == &TMultiCurveDesign::eps3) return TValueKind::Asphericity;
    if (r.grid == 0.05 || r.field.lens == &M::r0) return TValueKind::Radius;
    return TValueKind::Diameter;
}

}  // namespace

const std::vector<TSpinInfo>& SpinButtons()
{
    static const std::vector<TSpinInfo> infos = [] {
        std::vector<TSpinInfo> v;
        for (const TRow& r : Rows())
            v.push_back({r.name, r.family, r.innerPage, r.grid, KindOf(r), r.handler == PlainStep && !r.after});
        return v;
    }();
    return infos;
}

// The soft and Sollanta families have no inner page control and report 0.
int InnerPageOf(const TPageControls& c, int family)
{
    switch (family) {
    case kFamilyVanto: return c.VantoPageControl;
    case kFamilyTelk: return c.TelkPageControl;
    case kFamilyZu: return c.ZuPageControl;
    case kFamilyKeratoconus: return c.KeraPageControl;
    case kFamilyPorlen: return c.PorlenPageControl;
    case kFamilyNoxFlat: return c.NoxFlatPageControl;
    default: return 0;
    }
}

std::vector<std::string_view> AdjustButtons()
{
    std::vector<std::string_view> v;
    for (const TClickRow& c : kClicks) v.push_back(c.name);
    return v;
}

std::vector<std::string_view> ChoiceControls()
{
    std::vector<std::string_view> v;
    for (const TChoiceRow& c : kChoices) v.push_back(c.name);
    return v;
}

std::optional<double> SteppedValue(const TStepScene& s, std::string_view control)
{
    const TRow* r = FindRow(control);
    if (!r) return std::nullopt;
    // Plain rows read their field, and custom rows are looked up by handler below.
    if (r->field.valid()) return r->field.Ref(s);
    if (r->handler == CentralRadiusMulti || r->handler == CentralRadiusKc) return s.st.m.r0;
    if (r->handler == FlatRadius) return s.T.r0fl;
    if (r->handler == SteepRadius) return s.T.r0st;
    if (r->handler == TotalDiameter)   // the spherical pages show the lens record's dg
        return r->innerPage <= 0 && r->family != kFamilyPorlen ? s.st.m.dg : s.T.dg;
    if (r->handler == TotalDiameterKc) return s.st.m.dg;
    if (r->handler == AsLens || r->handler == AsKc) return double(s.st.m.asw);
    if (r->handler == AsDesign) return double(s.T.as[std::size_t(r->p)]);
    if (r->handler == BandWidth) return Clean((s.T.dg - s.T.d1) / 2);
    if (r->handler == QuadrantRadius) return s.T.QuadrantRadius(r->p, r->q + 1);
    if (r->handler == PeripheralRadius) {
        const TRadii x = r->q == 0 || r->q == 2 ? LensRadii(s) : r->q == 1 ? FlatRadii(s) : SteepRadii(s);
        return *x.r[r->p];
    }
    if (r->handler == SoftStep) {
        // The Pelto base curve holds fit letters, so it has no number.
        if (r->p == 0 && std::max(0, s.c.SoftLensRadioGroup) == 2) return std::nullopt;   // fit letter
        // Other soft texts are parsed, and an unreadable text gives no value.
        return SoftNumber(SoftField(s, r->p));
    }
    return std::nullopt;
}

}  // namespace kepo

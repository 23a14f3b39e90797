// Lens order data assembly: the family rules of the parameter table and the
// fitting data list.
#include "workspace/assembly.h"

#include "engine/rigid.h"
#include "engine/toric.h"
#include "platform/log.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <numbers>

namespace kepo {

// Multiplies by ten, rounds with RoundTiesEven and divides back. For example, 8.234 becomes 82.34,
// then 82, then 8.2. RoundHundredth does the same with a factor of 100.
double RoundTenth(double x) { return RoundTiesEven(x * 10.0) / 10.0; }
double RoundHundredth(double x) { return RoundTiesEven(x * 100.0) / 100.0; }

// Maps the ZU radio item to a design index: items 0 to 4 give 2, 3, 4, 0 and 1, and any other item
// passes through unchanged. For example, item 3 selects design 0. FillZu branches on the result.
int ZuDesignIndex(int radioItem)
{
    switch (radioItem) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 4;
    case 3: return 0;
    case 4: return 1;
    default: return radioItem;
    }
}

namespace {

// The ZU design codes followed by the KC design codes (C[0..14]).
std::string DesignCode(int index)
{
    // Indices inside the ZU code table return a ZU code. The indices after it are shifted down by
    // the ZU table's size into the KC table, so index ZU-size returns KC code 0. Anything past
    // both tables, or negative, gives an empty string.
    if (index >= 0 && index < int(kZuDesignCodes.size()))
        return std::string(kZuDesignCodes[std::size_t(index)]);
    const int kc = index - int(kZuDesignCodes.size());
    if (kc >= 0 && kc < int(kKcDesignCodes.size()))
        return std::string(kKcDesignCodes[std::size_t(kc)]);
    return {};
}

// One combined name table serves both families. An index outside it yields an empty name, which
// then goes into uTyp unchanged.
std::string DesignName(int index)
{
    return index >= 0 && index < int(kZuKcDesignNames.size()) ? std::string(kZuKcDesignNames[std::size_t(index)])
                                                              : std::string();
}

// Items 1 to 3 step the oval difference by 0.5 mm up to 1.5. Item 0, negatives and anything larger
// give 0.0, which is also the result FillZu's MAC branch forces by zeroing indic[2].
double OvalDifference(int item)
{
    switch (item) {
    case 1: return 0.5;
    case 2: return 1.0;
    case 3: return 1.5;
    default: return 0.0;
    }
}

// arcsin(t) in degrees, computed as arctan(t / sqrt(1 - t^2)).
double ArcSinDegrees(double t) { return std::atan(t / std::sqrt(1.0 - t * t)) * 180.0 / std::numbers::pi; }

// Setting values by name; a name the table does not carry is skipped.
class Rows {
public:
    // Keeps a reference only, so the table must outlive the Rows object. Every fill function
    // writes through one Rows instance created in FillLensParameters.
    explicit Rows(contour::TParameterTable& table) : m_table(table) {}
    void text(const char* name, const std::string& value) { m_table.SetText(name, value); }
    void number(const char* name, double value) { m_table.SetNumber(name, value); }

private:
    contour::TParameterTable& m_table;
};

// The spherical sub-type takes rounded r0 and dg from the scroll data and returns early. The other
// sub-types write the toric design T instead. For MAC, r0st and eps are derived before they are
// written: r0fl 7.80 gives r0st 7.45 and eps 0.5.
void FillVanto(Rows& p, TScrolldaten& m, TIndic& indic, TMultiCurveDesign& T)
{
    if (indic[0] == kSubSpherical) {
        p.number("phi1", 14);
        p.number("phi2", 30);
        p.number("eps", m.eps);
        p.number("r0", RoundHundredth(m.r0));
        p.number("dg", RoundTenth(m.dg));
        p.text("typ", "VANTO");
        // A positive asw gives "AS " with a space. Zero or a negative asw gives "AS" directly
        // followed by the value and " obl.".
        p.text("uTyp", m.asw > 0 ? "AS " + std::to_string(m.asw) : "AS" + std::to_string(m.asw) + " obl.");
        return;
    }
    p.number("dg", T.dg);
    p.number("r0fl", T.r0fl);
    if (indic[0] == kSubMac) {
        T.r0st = T.r0fl - 0.35;
        T.eps = 0.5;
    }
    p.number("r0st", T.r0st);
    p.number("eps1", T.eps);
    p.number("phi1", 14);
    p.number("phi2", 30);
    if (indic[0] == kSubMac) {
        p.text("uTyp", "AS-MAC");
        p.text("typ", "VANTO-MAC");
    } else {
        const std::string as = std::to_string(T.as[0]);
        // An eps below zero chooses the "obl-TORI" suffix. This branch is never reached for MAC,
        // whose eps was just set to 0.5.
        p.text("uTyp", T.eps < 0 ? "AS " + as + "obl-TORI" : "AS " + as + "-TORI");
        p.text("typ", "VANTO-RT ");
    }
}

// Writes fixed phi values, then an eps chosen by indic[1]: 0.3 for item 0, 0.45 otherwise. The
// spherical branch derives the peripheral zones from r0 and dg before the edge radius, because
// TelkEdgeRadius takes d1, d0, r1 and r0 as inputs.
void FillTelk(Rows& p, TScrolldaten& m, bool variantVisible, const TIndic& indic, TMultiCurveDesign& T)
{
    p.number("phi1", 14);
    p.number("phi2", 30);
    const double e = indic[1] == 0 ? 0.3 : 0.45;
    if (indic[0] == kSubSpherical) {
        p.number("dg", RoundTenth(m.dg));
        p.number("eps", e);
        p.number("r0", RoundHundredth(m.r0));
        // Example with r0 7.80 and dg 9.6: r1 becomes 8.30, d0 becomes 8.2 and d1 becomes 8.4.
        // Without the visible variant, r2 becomes 8.80.
        m.r1 = m.r0 + 0.5;
        p.number("r1fl", RoundHundredth(m.r1));
        m.d0 = m.dg - 1.4;
        m.d1 = m.dg - 1.2;
        p.number("d0", RoundTenth(m.d0));
        p.number("d1", RoundTenth(m.d1));
        m.r2 = variantVisible ? TelkEdgeRadius(m.eps, m.dg, m.d1, m.d0, m.r1, m.r0) : m.r0 + 1.0;
        p.number("r2fl", RoundHundredth(m.r2));
        p.text("typ", "TELK");
        p.text("uTyp", "TELK");
        return;
    }
    // In the toric branch, eps, r1fl, d0 and d1 are stored into T rounded, not just the written
    // values. This happens before TelkToricEdge and ToricSteepPeripherals, which both receive the
    // whole of T.
    p.number("dg", RoundTenth(T.dg));
    T.eps = e;
    p.number("eps", e);
    p.number("r0fl", RoundHundredth(T.r0fl));
    p.number("r0st", RoundHundredth(T.r0st));
    T.r1fl = RoundHundredth(T.r0fl + 0.5);
    T.d0 = RoundTenth(T.dg - 1.4);
    T.d1 = RoundTenth(T.dg - 1.2);
    T.r2fl = variantVisible ? TelkToricEdge(T) : T.r0fl + 1.0;
    p.number("r1fl", T.r1fl);
    p.number("r2fl", T.r2fl);
    p.number("d0", T.d0);
    p.number("d1", T.d1);
    // r1st and r2st are read from T only after ToricSteepPeripherals has run on it, with oval item
    // 0.
    ToricSteepPeripherals(T, 0);
    p.number("r1st", T.r1st);
    p.number("r2st", T.r2st);
    if (indic[0] == kSubMac) {
        p.text("typ", "TELK-MAC");
        p.text("uTyp", "TELK-MAC");
    } else {
        p.text("typ", "TELK-RT");
        p.text("uTyp", "TELK-TORI");
    }
}

// d chooses the geometry. named swaps in design 6 only for the name and code texts when norev is
// set, so the written radii still follow d.
void FillZu(Rows& p, TScrolldaten& m, bool norev, bool torisch, TIndic& indic, TMultiCurveDesign& T)
{
    const int d = ZuDesignIndex(indic[1]);
    const int named = norev ? 6 : d;
    if (!torisch) {
        p.text("uTyp", DesignName(named));
        p.text("typ", DesignCode(named));
        p.number("r0", m.r0);
        // The helper calls run before any zone values are written, so the table gets the values as
        // they stand after ZuRadiusSteps or ZuReverseDesign.
        if (d == 5)
            ZuRadiusSteps(m);
        if (d == 7)
            ZuReverseDesign(m, 1);
        // Design 2 writes no d0 or r1fl. Designs 0, 1 and 5 upward add r2fl and d1. Designs above
        // 4 add r3fl and d2. For design 5, d2 is dg − 0.8, so dg 9.8 gives 9.0.
        if (d != 2) {
            p.number("d0", m.d0);
            p.number("r1fl", m.r1);
        }
        p.number("dg", m.dg);
        if (d == 0 || d == 1 || d >= 5) {
            p.number("r2fl", m.r2);
            p.number("d1", m.d1);
        }
        if (d > 4) {
            p.number("r3fl", m.r3);
            p.number("d2", d == 5 ? m.dg - 0.8 : m.d2);
        }
        return;
    }
    // Both toric sub-types write their own type texts. Any sub-type other than kSubToric takes the
    // MAC path: r0st is r0fl − 0.35, and the oval item is zeroed so ovdi is 0.0. indic here is the
    // copy made by FillLensParameters, so the caller's state keeps its item.
    if (indic[0] == kSubToric) {
        p.text("uTyp", DesignName(named) + "-TORI");
        p.text("typ", DesignCode(named) + "-RT");
    } else {
        p.text("uTyp", "ZU3-MAC");
        p.text("typ", DesignCode(named) + "-MAC");
        T.r0st = T.r0fl - 0.35;
        indic[2] = 0;
    }
    p.number("dg", T.dg);
    p.number("r0fl", T.r0fl);
    p.number("r0st", T.r0st);
    T.ovdi = OvalDifference(indic[2]);
    p.number("ovdi", T.ovdi);
    // Captures T by reference, so it sees the flat radii each case set before calling it. r1st and
    // d0 are always written. The second and third flags add the r2st/d1 and r3st/d2 pairs.
    auto steep = [&](bool second, bool third) {
        ToricSteepPeripherals(T, indic[2]);
        p.number("r1st", T.r1st);
        if (second) p.number("r2st", T.r2st);
        if (third) p.number("r3st", T.r3st);
        p.number("d0", T.d0);
        if (second) p.number("d1", T.d1);
        if (third) p.number("d2", T.d2);
    };
    switch (d) {
    // Radii step from r0fl by 0.4 and 0.8, so 7.60 gives 8.00 and 8.40. These are stored in T
    // before ToricZoneDiameters and the steep computation run on it.
    case 0:
        T.r1fl = T.r0fl + 0.4;
        T.r2fl = T.r0fl + 0.8;
        p.number("r1fl", T.r1fl);
        p.number("r2fl", T.r2fl);
        ToricZoneDiameters(T);
        steep(true, false);
        break;
    case 1:
        p.number("r1fl", T.r1fl);
        p.number("r2fl", T.r2fl);
        steep(true, false);
        break;
    // Design 2 writes nothing beyond dg, r0fl, r0st and ovdi.
    case 2:
        break;
    case 3:
        // r0fl + 0.4 is written to the table but not stored in T.r1fl. ToricZoneDiameters and
        // steep therefore see T's existing r1fl.
        p.number("r1fl", T.r0fl + 0.4);
        ToricZoneDiameters(T);
        steep(false, false);
        break;
    case 4:
        p.number("r1fl", T.r1fl);
        steep(false, false);
        break;
    // The default case covers designs 5, 6 and 7 and any other index. Only 5 resets the flat
    // radii, in steps of 0.4, 0.6 and 0.8; only 7 finishes through ZuToricReverseFinish.
    default:
        if (d == 5) {
            T.r1fl = T.r0fl + 0.4;
            T.r2fl = T.r0fl + 0.6;
            T.r3fl = T.r0fl + 0.8;
        }
        if (d == 7)
            ZuToricReverseFinish(T, 0);
        p.number("r1fl", T.r1fl);
        p.number("r2fl", T.r2fl);
        p.number("r3fl", T.r3fl);
        steep(true, true);
        break;
    }
}

void FillKeratoconus(Rows& p, const TScrolldaten& m, const std::string& ausgtyp, bool torisch, const TIndic& indic,
                     TMultiCurveDesign& T)
{
    // Replaces the common vb of 0.3. Cases 6 and 7 below set it back to 0.3.
    p.number("vb", 0.15);
    const int k = indic[1];
    // Strips a leading '-' only when ausgtyp has exactly two characters, so "-F" becomes "F" and
    // longer or shorter strings stay whole. pro is one-based, so indic[4] = 0 gives "1".
    const std::string s = ausgtyp.size() == 2 && ausgtyp[0] == '-' ? ausgtyp.substr(1) : ausgtyp;
    const std::string pro = std::to_string(indic[4] + 1);
    if (!torisch) {
        p.number("dg", m.dg);
        switch (k) {
        case 0:
        case 1:
            // k 0 and 1 take name and code 9 + k from the combined tables. The 0 name also carries
            // the asw value.
            p.text("uTyp", k == 0 ? DesignName(9) + " AS " + std::to_string(m.asw) : DesignName(10));
            p.text("typ", DesignCode(9 + k));
            p.number("phi1", 20);
            p.number("phi2", 30);
            p.number("eps", m.eps);
            p.number("r0", m.r0);
            // eps is written a second time, with 0.6 after m.eps, together with the extra phi3,
            // phi4 and eps2 values.
            if (k == 1) {
                p.number("phi3", 27.257);
                p.number("phi4", 29.642);
                p.number("eps2", 1.52);
                p.number("eps", 0.6);
            }
            break;
        case 2:
        case 3:
        case 4:
            p.text("uTyp", DesignName(9 + k));
            p.text("typ", DesignCode(9 + k));
            p.number("r0", m.r0);
            p.number("d0", m.d0);
            p.number("r1fl", m.r1);
            p.number("r2fl", m.r2);
            p.number("d1", m.d1);
            p.number("r3fl", m.r3);
            p.number("d2", m.d2);
            break;
        case 5:
            p.text("uTyp", "ZUKC" + s + "-Pro" + pro);
            p.text("typ", "ZUKC" + s + "-PRO" + pro);
            p.number("r0", m.r0);
            p.number("r1fl", m.r1);
            p.number("d0", m.d0);
            p.number("phi1", 14);
            p.number("phi2", 30);
            p.number("r2fl", m.r2);
            p.number("d1", m.d1);
            p.number("r3fl", m.r3);
            p.number("d2", m.d2);
            break;
        case 6:
            p.text("uTyp", "KC-Asph-PE");
            p.text("typ", "KC-ASPH-PE");
            p.number("vb", 0.3);
            // phi1 = arcsin(2 / r0) in degrees. For r0 8.0 this is arcsin 0.25 ≈ 14.48°.
            p.number("phi1", ArcSinDegrees(2.0 / m.r0));
            p.number("phi2", 30);
            p.number("dg", m.dg);
            p.number("r0fl", m.r0);
            p.number("r0st", m.r0 - 0.04);
            // eps1 and eps3 are two thirds of eps, so eps 0.6 gives 0.4 for both. eps2 gets the
            // full value and eps4 gets 0.
            p.number("eps1", 2.0 * m.eps / 3.0);
            p.number("eps2", m.eps);
            p.number("eps3", 2.0 * m.eps / 3.0);
            p.number("eps4", 0);
            p.number("phi3", 0);
            p.number("phi4", T.axis);
            p.number("d0", 4.0);
            p.number("rb", 9.75);
            p.number("bb", 0.6);
            break;
        case 7:
            p.text("uTyp", "KC-PE2");
            p.text("typ", "KC-PE2");
            p.number("vb", 0.3);
            p.number("dg", m.dg);
            // All zone diameters hang off m.d2, so d2 10.0 gives d0 9.0 and d1 9.5. r2fl and r22
            // lie halfway between r0 and 8.8, so r0 7.0 gives 7.9.
            p.number("d0", m.d2 - 1.0);
            p.number("d1", m.d2 - 0.5);
            p.number("d2", m.d2);
            p.number("r0fl", m.r0);
            p.number("r0st", m.r0 - 0.04);
            p.number("r1fl", m.r0 + 0.2);
            p.number("r11", m.r0 + 1.0);
            p.number("r12", m.r0 + 0.2);
            p.number("r13", m.r0);
            p.number("r2fl", (m.r0 + 8.8) / 2.0);
            p.number("r21", m.r0 + 1.8);
            p.number("r22", (m.r0 + 8.8) / 2.0);
            p.number("r23", m.r0);
            p.number("r3fl", 8.8);
            p.number("r31", m.r0 + 2.5);
            p.number("r32", 8.8);
            p.number("r33", m.r0 + 0.5);
            p.number("phi4", T.axis);
            break;
        default:
            break;
        }
        return;
    }
    // The toric keratoconus branch reads its oval item from indic[3], whereas FillZu reads
    // indic[2].
    p.number("dg", T.dg);
    p.number("r0fl", T.r0fl);
    p.number("r0st", T.r0st);
    T.ovdi = OvalDifference(indic[3]);
    p.number("ovdi", T.ovdi);
    // k 0 and 1 return before KeratoconusToricDesign runs. For k 1, eps1 is written again as 0.6
    // after T.eps.
    if (k == 0 || k == 1) {
        p.number("eps1", T.eps);
        p.number("phi1", 14);
        p.number("phi2", 30);
        if (k == 0) {
            p.text("uTyp", "KC 20-TORI AS" + std::to_string(T.as[0]));
            p.text("typ", "KC20-RT");
        } else {
            p.text("uTyp", "KC 30-TORI");
            p.text("typ", "KC30-RT");
            p.number("phi3", 27.257);
            p.number("phi4", 29.642);
            p.number("eps2", 1.52);
            p.number("eps1", 0.6);
        }
        return;
    }
    p.number("vb", 0.15);
    // The values written next are read from T after KeratoconusToricDesign(k, T, indic[3]) has
    // run.
    KeratoconusToricDesign(k, T, indic[3]);
    p.number("r1fl", T.r1fl);
    p.number("r2fl", T.r2fl);
    p.number("r1st", T.r1st);
    p.number("r2st", T.r2st);
    p.number("d0", T.d0);
    p.number("d1", T.d1);
    p.number("r3fl", T.r3fl);
    p.number("r3st", T.r3st);
    p.number("d2", T.d2);
    // The type tables are indexed by k − 2, so k 3 writes "ZUKCF-RT". Toric k 6, 7 or any other
    // value gets no typ or uTyp from this branch.
    if (k >= 2 && k <= 4) {
        static const char* const kTyp[] = {"ZUKCN-RT", "ZUKCF-RT", "ZUKCI-RT"};
        static const char* const kUTyp[] = {"ZUKCN-tori", "ZUKCF-tori", "ZUKCI-tori"};
        p.text("typ", kTyp[k - 2]);
        p.text("uTyp", kUTyp[k - 2]);
    } else if (k == 5) {
        p.text("uTyp", "ZUKC" + s + "-Pro" + pro + "-TORI");
        p.text("typ", "ZUKC" + s + "-PRO" + pro + "-RT");
        p.number("phi1", 14);
        p.number("phi2", 30);
    }
}

// Uses fixed type texts and eps 0.9. Only r0 and dg come from the scroll data, rounded; indic and
// T are not consulted.
void FillSollanta(Rows& p, const TScrolldaten& m)
{
    p.text("typ", "Sollanta B");
    p.text("uTyp", "Sollanta");
    p.number("phi1", 14);
    p.number("phi2", 30);
    p.number("eps", 0.9);
    p.number("r0", RoundHundredth(m.r0));
    p.number("dg", RoundTenth(m.dg));
}

// A nonzero indic[0] selects toric and a nonzero indic[1] selects the zone design. The non-toric
// r0st is r0fl − 0.04, so 8.00 gives 7.96.
void FillPorlen(Rows& p, const TIndic& indic, const TMultiCurveDesign& T)
{
    const bool toric = indic[0] != 0;
    const bool zu4 = indic[1] != 0;
    p.number("dg", T.dg);
    p.number("d0", T.d0);
    p.number("d1", T.d1);
    p.number("r0fl", T.r0fl);
    if (!zu4) {
        p.text("typ", toric ? "PORLEN-AS-RT" : "PORLEN-AS");
        p.text("uTyp", toric ? "PORLEN-TORI-AS" : "PORLEN-SPH-AS");
    } else {
        p.text("typ", toric ? "PORLEN-ZU-RT" : "PORLEN-ZU");
        p.text("uTyp", toric ? "PORLEN-TORI-ZU" : "PORLEN-SPH-ZU");
    }
    p.number("r0st", toric ? T.r0st : T.r0fl - 0.04);
    if (!zu4) {
        // phi1 = arcsin(d0 / (2·r0fl)) in degrees. With d0 8.0 and r0fl 8.0 this is arcsin 0.5 =
        // 30°.
        p.number("phi1", ArcSinDegrees(T.d0 / (2.0 * T.r0fl)));
        p.number("phi2", 30);
        p.number("eps1", T.eps);
        p.number("eps2", T.eps2);
        p.number("eps3", T.eps3);
        p.number("eps4", T.eps4);
        p.number("r2fl", T.bandRadius[0]);
        p.number("r21", T.bandRadius[1]);
        p.number("r22", T.bandRadius[2]);
        p.number("r23", T.bandRadius[3]);
        // Overrides the common bev value of "1" for the aspheric variant only.
        p.text("bev", "0");
    } else {
        p.number("d2", T.d2);
        static const char* const kZone[3][4] = {{"r1fl", "r11", "r12", "r13"},
                                                {"r2fl", "r21", "r22", "r23"},
                                                {"r3fl", "r31", "r32", "r33"}};
        // Writes twelve radii, zone by zone and quadrant by quadrant. Zone 2, quadrant 3 goes to
        // "r22".
        for (int zone = 1; zone <= 3; ++zone)
            for (int quadrant = 1; quadrant <= 4; ++quadrant)
                p.number(kZone[zone - 1][quadrant - 1], T.QuadrantRadius(zone, quadrant));
    }
    p.number("phi4", T.axis);
}

void FillNoxFlat(Rows& p, const TScrolldaten& m, const TIndic& indic, const TMultiCurveDesign& T)
{
    // A nonzero indic[2] renames the central values to r0fl and eps1 and adds the steep-side
    // values at the end.
    const bool toricPeriphery = indic[2] != 0;
    p.number("dg", m.dg);
    p.number(toricPeriphery ? "r0fl" : "r0", m.r0);
    p.number("d0", m.d0);
    p.number("r1fl", m.r1);
    p.number("r2fl", m.r2);
    p.number("d1", m.d1);
    // The central eps is written only when it is nonzero and indic[0] is 0.
    if (m.eps != 0.0 && indic[0] == 0) {
        p.number(toricPeriphery ? "eps1" : "eps", m.eps);
        p.number("phi1", 14);
        p.number("phi2", 30);
    }
    // A nonzero peripheral eps replaces the third zone. eps2 (and eps3 on the toric side) is
    // written instead of r3fl/d2 (and r3st).
    if (m.epsper != 0.0) {
        p.number("eps2", m.epsper);
    } else {
        p.number("r3fl", m.r3);
        p.number("d2", m.d2);
    }
    if (!toricPeriphery) {
        const char* type = m.eps == 0.0 ? "noxFlat-Sph" : "noxFlat";
        p.text("uTyp", type);
        p.text("typ", type);
        return;
    }
    const char* type = m.eps == 0.0 ? "noxFlat-Sph-T" : "noxFlat-T";
    p.text("uTyp", type);
    p.text("typ", type);
    p.number("r0st", m.r0 - 0.04);
    p.number("r1st", T.r1st);
    p.number("r2st", T.r2st);
    if (m.epsper == 0.0)
        p.number("r3st", T.r3st);
    else
        p.number("eps3", T.eps3);
    // A negative indic[3] skips ovdi. AssembleLensParameters sets it to −1 when the zone control
    // is hidden.
    if (indic[3] >= 0)
        p.number("ovdi", OvalDifference(indic[3]));
}

}  // namespace

// m, indic and T are taken by value, so the changes the fill functions make stay in these copies
// and never reach the caller. Examples are MAC's r0st and the zeroed oval item.
void FillLensParameters(int family, TScrolldaten m, bool telkVariantVisible, const std::string& ausgtyp,
                        bool norev, bool torisch, TIndic indic, TMultiCurveDesign T,
                        contour::TParameterTable& table)
{
    // The table is reset first, then the common values are written, and the family part comes
    // last. So family values such as vb and bev overwrite the defaults.
    table.ResetValues();
    Rows p(table);
    p.text("bev", "1");
    p.number("vb", 0.3);
    if (family == kFamilyNoxFlat) {
        p.number("rb", m.rb);
        p.number("bb", m.bb);
    } else {
        p.number("rb", 11.25);
        p.number("bb", 0.3);
    }
    p.number("spt", 0.333333);
    switch (family) {
    case kFamilyVanto: FillVanto(p, m, indic, T); break;
    case kFamilyTelk: FillTelk(p, m, telkVariantVisible, indic, T); break;
    case kFamilyZu: FillZu(p, m, norev, torisch, indic, T); break;
    case kFamilyKeratoconus: FillKeratoconus(p, m, ausgtyp, torisch, indic, T); break;
    case kFamilyPorlen: FillPorlen(p, indic, T); break;
    case kFamilyNoxFlat: FillNoxFlat(p, m, indic, T); break;
    case kFamilySollanta: FillSollanta(p, m); break;
    default: break;   // the soft lens has no family part
    }
}

void AssembleLensParameters(int family, TFittingState& state, const TMultiCurveDesign& design,
                            const TAssemblyControls& controls, contour::TParameterTable& table, LogFile* log)
{
    // This write goes into the caller's state, not a copy, so it persists after the table is
    // filled.
    if (family == kFamilyNoxFlat)
        state.indic[3] = controls.noxFlatZoneVisible ? controls.noxFlatZoneItem : -1;
    if (log != nullptr) {
        log->Add(kLogSystem, QStringLiteral("SEITE: %1").arg(family));
        log->Add(kLogSystem, QStringLiteral("INDIC-1: %1").arg(state.indic[0]));
        log->Add(kLogSystem, QStringLiteral("INDIC-2: %1").arg(state.indic[1]));
    }
    FillLensParameters(family, state.m, controls.telkVariantVisible, state.ausgtyp, state.norev, state.torisch,
                       state.indic, design, table);
}

QString GeneralNumberText(double value, QChar separator)
{
    // 'g' with 15 significant digits, then the decimal point is swapped for the separator. So 7.85
    // with ',' becomes "7,85".
    QString text = QString::number(value, 'g', 15);
    if (separator != u'.')
        text.replace(u'.', separator);
    return text;
}

namespace {

// present is true when the file exists and reads successfully, even if it is empty. An empty file
// therefore still yields a "Kunde=" line with no value.
QString FirstLineOf(const QString& path, bool& present)
{
    QStringList lines;
    present = QFileInfo::exists(path) && ReadAnsiLines(path, lines);
    return present && !lines.isEmpty() ? lines.first() : QString();
}

}  // namespace

// Builds "Name=value" lines in this order: customer, order data, optional fitter, central radii
// and axis, then the parameter table rows, then family extras. The soft family fills the table
// here; every other family goes through AssembleLensParameters.
QStringList KEPODATENSETZEN(int family, TFittingState& state, const TMultiCurveDesign& design,
                            const TAssemblyControls& controls, contour::TParameterTable& table,
                            const TFittingDataEnv& env)
{
    QStringList list;
    const QChar sep = env.decimalSeparator;
    // An empty program directory falls back to the current directory.
    const QDir programDir(env.programDir.isEmpty() ? QStringLiteral(".") : env.programDir);
    bool customer = false;
    const QString customerLine = FirstLineOf(programDir.filePath(kCustomerFile), customer);
    if (customer)
        list << QStringLiteral("Kunde=") + customerLine;
    list << QStringLiteral("Kommission=") + QString::fromStdString(state.kommi)
         << QStringLiteral("GebDat=") + QString::fromStdString(state.gebdat)
         << QStringLiteral("AnpDat=") + QString::fromStdString(state.anpdat)
         << QStringLiteral("AnpZeit=") + QString::fromStdString(state.anpzeit)
         << QStringLiteral("Auge=") + QString::fromStdString(state.auge);
    if (!controls.fitter.isEmpty())
        list << QStringLiteral("Anpasser=") + controls.fitter;
    // The larger of the two central radii is reported as flat, so ra 7.6 and 7.9 give flat 7.9 and
    // steep 7.6. Equal radii take element 0 for both.
    const double flat = state.ra[0] >= state.ra[1] ? state.ra[0] : state.ra[1];
    const double steep = state.ra[0] >= state.ra[1] ? state.ra[1] : state.ra[0];
    list << QStringLiteral("r0flHH=") + GeneralNumberText(flat, sep)
         << QStringLiteral("r0stHH=") + GeneralNumberText(steep, sep)
         << QStringLiteral("AxisHH=") + GeneralNumberText(state.ra[8], sep)
         << QStringLiteral("zf=") + QString::number(state.zufall);

    if (family == kFamilySoft) {
        table.ResetValues();
        // Five conform types per soft type, so soft type 1 with conform type 2 gives name 7. An
        // index outside the table leaves typ and uTyp as the reset left them.
        const int index = 5 * controls.softType + controls.conformType;
        if (index >= 0 && index < int(kSoftDesignNames.size())) {
            table.SetText("typ", kSoftDesignNames[std::size_t(index)]);
            table.SetText("uTyp", kSoftDesignNames[std::size_t(index)]);
        }
        // The editor texts are stored into state.wd as well as written into the table as text,
        // without numeric parsing.
        state.wd.conforad = controls.Editconforad.toStdString();
        table.SetText("r0", state.wd.conforad);
        state.wd.confodm = controls.Editconfodm.toStdString();
        table.SetText("dg", state.wd.confodm);
        const bool profileKnown = controls.profile >= 0 && controls.profile < int(kSoftProfileLetters.size());
        const std::string letter =
            profileKnown ? std::string(kSoftProfileLetters[std::size_t(controls.profile)]) : std::string();
        // d0 applies only to soft type 0. The profile letter applies to types 0 and 1 and is empty
        // for an unknown profile.
        if (controls.softType == 0) {
            state.wd.confod0 = controls.Editconfd0.toStdString();
            table.SetText("d0", state.wd.confod0);
        }
        if (controls.softType == 0 || controls.softType == 1) {
            state.wd.confotyp = letter;
            table.SetText("sw1", letter);
        }
    } else {
        AssembleLensParameters(family, state, design, controls, table, env.log);
    }

    // Skips row 0 and the last row, so a table of 47 rows lists rows 1 to 45. Every row in range
    // is written, including those whose value is empty.
    for (int row = 1; row <= table.RowCount() - 2; ++row) {
        const contour::TParameterRow& r = table.Row(row);
        list << QString::fromStdString(r.Name) + u'=' + QString::fromStdString(r.Value);
    }
    // Half the difference between total diameter and d1, so dg 10.0 and d1 8.6 give 0.7.
    if (family == kFamilyPorlen)
        list << QStringLiteral("LOB=") + GeneralNumberText((design.dg - design.d1) / 2.0, sep);
    // The editor text is appended as it stands, without separator conversion.
    if (family == kFamilyNoxFlat)
        list << QStringLiteral("DPTFL=") + controls.Editokldpt;
    return list;
}

}  // namespace kepo

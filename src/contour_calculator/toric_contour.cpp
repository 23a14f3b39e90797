/*
 * Computes a toric lens's contour as a set of meridians. ToricContour picks one of four profile
 * builders: quadrant eccentricities, toric aspheric, quadrant radii or toric multi-curve. Each
 * builder fills sampled profile columns in TToricRun::table and returns the meridian count, 100
 * for the four-quadrant builds and 25 for the two-profile ones. WriteMeridians then blends each
 * column into the next with a sin² weight. TToricRun shares the lens, the toric data, the code and
 * the guard by reference, so a failure code set in any step blocks the later Bevel and Fill calls
 * that test it.
 */
#include "contour_calculator/toric_contour.h"

#include <cmath>
#include <numbers>

#include "contour_calculator/contour_numerics.h"

namespace kepo::contour {

namespace {

constexpr double kPi = std::numbers::pi;

// One meridian profile: an aspheric profile (centre zone + zone-2 sphere) or a
// multi-curve profile (centre + spherical zones 1-3).
struct TMeridianProfile {
    enum TKind { Aspheric, MultiCurve };
    enum TCentre { Sphere, Zone, Ellipse };
    TKind Kind = Aspheric;
    TCentre Centre = Zone;
    double R = 0.0;
    TCentreZone CZ;
    TEllipseCentre EllipseC;
    // Aspheric profile
    bool HasZoneTwo = true;
    // ZoneTwoOffset is set so that the sphere of squared radius ZoneTwoRadiusSq meets the centre
    // zone at ZoneTwoStart.
    double ZoneTwoStart = 0.0;  // d1/2
    double ZoneTwoOffset = 0.0;
    double ZoneTwoRadiusSq = 0.0;
    // Multi-curve profile
    double Shift = 0.0;
    // b0..b2 are the shifted zone boundaries, compared directly with y.
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    double r1 = 0.0, r2 = 0.0, r3 = 0.0;
    double o1 = 0.0, o2 = 0.0, o3 = 0.0;
    bool HasBevel = false;
    TBevel Bevel;
};

// Sphere falls through to the circle of radius R.
double ProfileCentreFromP(const TMeridianProfile& p, double y) {
    switch (p.Centre) {
    case TMeridianProfile::Zone: return CentreSagFromP(p.CZ, y);
    case TMeridianProfile::Ellipse: return EllipseSag(p.EllipseC, y);
    case TMeridianProfile::Sphere: break;
    }
    return p.R - CircleZ(y, p.R);
}

double SphereSlope(double y, double r) { return FDiv(y, FSqrt(FChk(r * r - y * y))); }

// Sag of the surface without bevel; an aspheric centre integrates from (ys, zs).
double ProfileSag(const TMeridianProfile& p, double y, double ys, double zs) {
    if (p.Kind == TMeridianProfile::Aspheric) {
        if (!p.HasZoneTwo || y <= p.ZoneTwoStart) return CentreSag(p.CZ, y, ys, zs);
        // The zone-two sag is ZoneTwoOffset − sqrt(r2² − y²), continuing the centre zone from
        // ZoneTwoStart onwards.
        return FChk(p.ZoneTwoOffset - FSqrt(FChk(p.ZoneTwoRadiusSq - y * y)));
    }
    // Multi-curve profiles ignore ys and zs; only aspheric centres integrate from the previous
    // sample.
    if (y <= p.b0) return ProfileCentreFromP(p, y);
    if (y <= p.b1) return p.o1 - CircleZ(y, p.r1);
    if (y <= p.b2) return p.o2 - CircleZ(y, p.r2);
    return p.o3 - CircleZ(y, p.r3);
}

double ProfileSlope(const TMeridianProfile& p, double y) {
    if (p.Kind == TMeridianProfile::Aspheric) {
        if (!p.HasZoneTwo || y <= p.ZoneTwoStart) return CentreSlope(p.CZ, y);
        return FDiv(y, FSqrt(FChk(p.ZoneTwoRadiusSq - y * y)));
    }
    // The centre of a multi-curve profile gets the slope of sphere R even when its centre is a
    // zone or an ellipse.
    if (y <= p.b0) return SphereSlope(y, p.R);
    if (y <= p.b1) return SphereSlope(y, p.r1);
    if (y <= p.b2) return SphereSlope(y, p.r2);
    return SphereSlope(y, p.r3);
}

// Zone offsets of a multi-curve profile from the lens's zone diameters.
void SetZoneOffsets(TMeridianProfile& p, const TCalcLens& lens) {
    // For example d0 7.0 with Shift 0.4 gives b0 = 3.1. The offsets then chain so that each sphere
    // meets the previous zone at its boundary.
    p.b0 = lens.d0 / 2.0 - p.Shift;
    p.b1 = lens.d1 / 2.0 - p.Shift;
    p.b2 = lens.d2 / 2.0 - p.Shift;
    const double zD = ProfileCentreFromP(p, p.b0);
    p.o1 = FChk(zD + CircleZ(p.b0, p.r1));
    p.o2 = FChk(p.o1 - CircleZ(p.b1, p.r1) + CircleZ(p.b1, p.r2));
    p.o3 = FChk(p.o2 - CircleZ(p.b2, p.r2) + CircleZ(p.b2, p.r3));
}

// Besides filling table, the builders write back into the lens (d0..d2, d1, bev,
// IntegrationThreshold is set by the caller) and into the toric data (radii, eccentricities,
// r0st).
struct TToricRun {
    TCalcLens& lens;
    TCalcToric& toric;
    TZoneAngles angles;
    int& code;
    TFpGuard& guard;
    bool negativeEcc = false;
    // One sampled profile per column k; the two-profile builds use only columns 0 and 1.
    std::array<std::vector<double>, 4> table;

    void Bevel(TMeridianProfile& p) {
        if (!lens.bev) return;
        p.HasBevel = true;
        // The bevel setup samples the profile without chaining (ys = zs = 0), independently of
        // Fill's running state.
        p.Bevel = BevelSetup(
            lens.rb, lens, [&](double y) { return ProfileSag(p, y, 0.0, 0.0); },
            [&](double y) { return ProfileSlope(p, y); }, code);
        guard.Check();
    }

    void Fill(int k, const TMeridianProfile& p) {
        std::vector<double>& col = table[k];
        col.clear();
        double ys = 0.0;
        double zs = 0.0;
        const bool chained = p.Kind == TMeridianProfile::Aspheric;
        const TSurfaceFn surface = [&](double y) {
            const double z = ProfileSag(p, y, chained ? ys : 0.0, chained ? zs : 0.0);
            ys = y;
            zs = z;
            return z;
        };
        const bool cut = SampleHeights(lens, kMaxProfileSamples, [&](double y) {
            const double z = p.HasBevel ? BevelSag(p.Bevel, y, surface) : surface(y);
            col.push_back(z);
            // A sag below −0.001 or above the steep radius r0st gives -12 when any quadrant
            // eccentricity was negative, otherwise -13. Sampling continues after such a sample,
            // and its messages are set in ToricContour.
            if (z < -0.001 || z > toric.r0st) code = negativeEcc ? -12 : -13;
            guard.Check();
        });
        // The profile table ends before the edge: the meridians would be cut short.
        if (cut && code == 0) code = -2;
    }

    TSecondAsphere Second() const { return TSecondAsphere{lens.SecondAsphere, lens.eps2}; }

    // Meridian centre zone: growth guard on; the flattening only on the cubic of an aspheric profile.
    TCentreZone MeridianZone(double e, double R, bool asphericProfile) {
        TCentreZone z = BuildCentreZone(e, R, TCentreVariant::Meridian, angles, Second(), code);
        z.GrowthGuard = true;
        // Flattening applies only to the sag of an aspheric profile with a second asphere, never
        // to the slope; the growth guard is always on.
        z.FlattenSag = asphericProfile && lens.SecondAsphere;
        z.FlattenSlope = false;
        return z;
    }

    void QuadrantRadii(std::array<double, 4>& R) {
        // Radii closer than 0.05 mm count as equal, and r0st is overwritten in the toric data. For
        // example r0fl 7.80 with r0st 7.77 sets r0st to 7.80; an r0st above r0fl also gives a
        // negative difference and is set equal.
        if (toric.r0fl - toric.r0st < 0.05) toric.r0st = toric.r0fl;
        // Quadrants alternate flat, steep, flat, steep.
        R = {toric.r0fl, toric.r0st, toric.r0fl, toric.r0st};
    }

    int QuadrantEccentricity() {
        std::array<double, 4> R;
        QuadrantRadii(R);
        const std::array<int, 4> sets = QuadrantDataSets(angles.phi4);
        const std::array<double, 4> ecc = {toric.eps1, toric.eps2, toric.eps3, toric.eps4};
        const std::array<double, 4> zoneTwo = {toric.r2fl, toric.r21, toric.r22, toric.r23};
        // negativeEcc is decided over all four quadrants before any Fill, so whether a range
        // failure reports -12 or -13 never depends on quadrant order.
        for (int k = 0; k < 4; ++k)
            if (ecc[sets[k]] < 0.0) negativeEcc = true;
        for (int k = 0; k < 4; ++k) {
            const double e = ecc[sets[k]];
            const double r2 = zoneTwo[sets[k]];
            TMeridianProfile p;
            p.Kind = TMeridianProfile::Aspheric;
            p.R = R[k];
            p.CZ = MeridianZone(std::fabs(e), R[k], true);
            p.CZ.Oblate = e < 0.0;
            // ToricContour sets IntegrationThreshold to 0 beforehand, so only a negative
            // eccentricity is integrated here.
            p.CZ.Integrated = e < lens.IntegrationThreshold;
            if (p.CZ.Integrated) {
                p.CZ.FlattenSag = false;
                SetGrowth(p.CZ, std::fabs(e), lens);
            }
            guard.Check();
            if (code == 0) {
                const double h1 = lens.d1 / 2.0;
                p.ZoneTwoStart = h1;
                p.ZoneTwoRadiusSq = FChk(r2 * r2);
                // The offset makes the zone-2 sphere of radius r2 meet the centre zone at h1 =
                // d1/2.
                p.ZoneTwoOffset = FChk(CentreSagFromP(p.CZ, h1) + FSqrt(FChk(r2 * r2 - h1 * h1)));
                guard.Check();
                Bevel(p);
            }
            if (code == 0) Fill(k, p);
        }
        return 100;
    }

    int ToricAspheric() {
        const bool oblate = toric.eps1 < 0.0;
        // A negative eps1 marks both meridians oblate; the toric data keeps the absolute value
        // from here on.
        toric.eps1 = std::fabs(toric.eps1);
        const std::array<double, 2> R = {toric.r0fl, toric.r0st};
        // Setting d1 to 15 is written into the lens and places the start of zone two outside it.
        lens.d1 = 15.0;
        for (int k = 0; k < 2; ++k) {
            // With Eps3Present, k = 0 gives −eps1 (integrated) and k = 1 gives 0; without it, both
            // meridians use eps1.
            double e = toric.Eps3Present ? (k - 1) * toric.eps1 : toric.eps1;
            const bool integrated = e < 0.0 || oblate;
            TMeridianProfile p;
            p.Kind = TMeridianProfile::Aspheric;
            p.R = R[k];
            // No second zone within the lens (d1 = 15): the centre model runs to the edge.
            p.HasZoneTwo = false;
            p.ZoneTwoStart = lens.d1 / 2.0;
            p.ZoneTwoOffset = 17.0;
            p.CZ = MeridianZone(std::fabs(e), R[k], true);
            // Only an oblate lens swaps in the equivalent eccentricity at phi2 and rebuilds the
            // zone.
            if (integrated && oblate) {
                e = CalcOblateEquivalentEcc(e, R[k], angles.phi2);
                p.CZ = MeridianZone(std::fabs(e), R[k], true);
            }
            p.CZ.Integrated = integrated;
            p.CZ.Oblate = oblate;
            if (integrated) {
                p.CZ.FlattenSag = false;
                SetGrowth(p.CZ, e, lens);
            }
            guard.Check();
            if (code == 0) Bevel(p);
            if (code == 0) Fill(k, p);
        }
        return 25;
    }

    int QuadrantRadiiProfiles() {
        std::array<double, 4> R;
        QuadrantRadii(R);
        const std::array<int, 4> sets = QuadrantDataSets(angles.phi4);
        const std::array<std::array<double, 3>, 4> radii = {{{toric.r1fl, toric.r2fl, toric.r3fl},
                                                             {toric.r11, toric.r21, toric.r31},
                                                             {toric.r12, toric.r22, toric.r32},
                                                             {toric.r13, toric.r23, toric.r33}}};
        // Quadrant-radius profiles get no bevel; bev stays cleared in the lens after the run.
        lens.bev = false;
        for (int k = 0; k < 4; ++k) {
            TMeridianProfile p;
            p.Kind = TMeridianProfile::MultiCurve;
            p.Centre = TMeridianProfile::Sphere;
            p.R = R[k];
            p.r1 = radii[sets[k]][0];
            p.r2 = radii[sets[k]][1];
            p.r3 = radii[sets[k]][2];
            SetZoneOffsets(p, lens);
            guard.Check();
            if (code == 0) Fill(k, p);
        }
        return 100;
    }

    int ToricMultiCurve() {
        // Unused zones collapse as in the rotationally symmetric layout, for the flat and steep
        // radii alike.
        switch (toric.NumCurves) {
        case 1:
            lens.d0 = lens.d1 = lens.d2 = lens.dg;
            toric.r1fl = toric.r2fl = toric.r3fl = toric.r0fl;
            toric.r1st = toric.r2st = toric.r3st = toric.r0st;
            break;
        case 2:
            toric.r2fl = toric.r3fl = toric.r1fl;
            toric.r2st = toric.r3st = toric.r1st;
            lens.d1 = lens.d2 = lens.dg;
            break;
        case 3:
            toric.r3fl = toric.r2fl;
            toric.r3st = toric.r2st;
            lens.d2 = lens.dg;
            break;
        default: break;
        }
        const bool orthoK = lens.OrthoType == 1 || lens.OrthoType == 2;
        if (orthoK) {
            // For ortho-K each meridian gets its own eccentricity from its centre radius,
            // overwriting eps1 and eps2. eps1 is what the result reports.
            toric.eps1 = OrthoKEccentricity(lens, angles, toric.r0fl);
            toric.eps2 = OrthoKEccentricity(lens, angles, toric.r0st);
        }
        // Without ortho-K both meridians use eps1.
        const std::array<double, 2> ecc = {toric.eps1, orthoK ? toric.eps2 : toric.eps1};
        // A steep third radius shorter than dg/2 gives -1; the offsets are still computed, but no
        // bevel or samples are made.
        if (2.0 * toric.r3st < lens.dg) code = -1;
        for (int k = 0; k < 2; ++k) {
            TMeridianProfile p;
            p.Kind = TMeridianProfile::MultiCurve;
            if (k == 0) {
                p.R = toric.r0fl;
                p.r1 = toric.r1fl;
                p.r2 = toric.r2fl;
                p.r3 = toric.r3fl;
                p.Shift = 0.0;
            } else {
                p.R = toric.r0st;
                p.r1 = toric.r1st;
                p.r2 = toric.r2st;
                p.r3 = toric.r3st;
                p.Shift = toric.ovdi / 2.0;
            }
            if (lens.AsphCentreSphPeriphery) {
                const double e = ecc[k];
                if (angles.phi1 <= 0.01) {
                    p.Centre = TMeridianProfile::Ellipse;
                    p.EllipseC = BuildEllipseCentre(toric.eps1, p.R);
                } else {
                    p.Centre = TMeridianProfile::Zone;
                    // Below 0.04 the zone, built from the equivalent eccentricity at phi2, is
                    // marked both oblate and integrated, and only then gets growth and the ortho-K
                    // Q cap.
                    const bool integrated = e < 0.04;
                    p.CZ = MeridianZone(std::fabs(e), p.R, false);
                    const double e1 = CalcOblateEquivalentEcc(e, p.R, angles.phi2);
                    p.CZ = MeridianZone(std::fabs(e1), p.R, false);
                    p.CZ.Oblate = integrated;
                    p.CZ.Integrated = integrated;
                    if (integrated) {
                        if (orthoK && 1.45 * p.CZ.P < p.CZ.Q) p.CZ.Q = 1.45 * p.CZ.P;
                        SetGrowth(p.CZ, e1, lens);
                    }
                }
            } else {
                p.Centre = TMeridianProfile::Sphere;
            }
            SetZoneOffsets(p, lens);
            guard.Check();
            if (code == 0) Bevel(p);
            if (code == 0) Fill(k, p);
        }
        return 25;
    }
};

}  // namespace

// Tests run in order and each later match overrides an earlier one; the last test uses a 1e-5
// tolerance. Tracing a few angles: phi = π/3 gives {1,0,3,2}, phi = 2π/3 gives {3,2,1,0}, and phi
// = π/4 exactly gives {0,3,2,1}.
std::array<int, 4> QuadrantDataSets(double phi) {
    constexpr double tol = 1e-5;
    std::array<int, 4> sets = {0, 3, 2, 1};
    if ((kPi / 2 < phi && phi < 3 * kPi / 4) || (3 * kPi / 2 < phi && phi < 7 * kPi / 4)) sets = {3, 2, 1, 0};
    if ((kPi / 4 < phi && phi <= kPi / 2 + tol) || (5 * kPi / 4 < phi && phi <= 3 * kPi / 2 + tol))
        sets = {1, 0, 3, 2};
    if (phi <= kPi / 4 + tol || phi >= 7 * kPi / 4 - tol || (3 * kPi / 4 - tol <= phi && phi <= 5 * kPi / 4 + tol))
        sets = {0, 3, 2, 1};
    return sets;
}

void WriteMeridians(const std::array<std::vector<double>, 4>& profiles, int count, std::vector<double>& out) {
    // Meridians step by 3.6° and beta restarts every 25, so inside a group beta runs from 0° to
    // 86.4°. f = sin²β is 0 at the group start, 0.5 at 45° and about 0.996 at 86.4°. Each group of
    // 25 therefore moves from profile g almost to profile g+1.
    const double step = 2.0 * kPi / 100.0;
    double beta = 0.0;
    for (int m = 0; m < count; ++m) {
        const int g = m / 25;
        if (m % 25 == 0) beta = 0.0;
        const std::vector<double>& za = profiles[g];
        const std::vector<double>& zb = profiles[(g + 1) % 4];
        const double f = (1.0 - std::cos(2.0 * beta)) / 2.0;
        // zb is read at za's indices, so each column must be at least as long as the one before
        // it.
        for (std::size_t j = 0; j < za.size(); ++j) out.push_back(za[j] + f * (zb[j] - za[j]));
        beta += step;
    }
}

// The incoming code is discarded, and each builder starts at 0.
TContourResult ToricContour(TCalcLens& lens, TCalcToric& toric, int code, const std::string& message) {
    TContourResult r;
    r.Message = message;
    try {
        TFpGuard guard;
        code = 0;
        TToricRun run{lens, toric, AnglesInRadians(lens), code, guard, false, {}};
        // This threshold is written into the lens, so no eccentricity of 0 or more is integrated
        // during a toric run.
        lens.IntegrationThreshold = 0.0;
        int count;
        // Either NumCurves of 0 or the Quadrant flag leads to an eccentricity build, quadrant if
        // Quadrant is set. Otherwise QuadrantRadii selects the radius quadrants, and the
        // multi-curve build handles the rest.
        if (toric.NumCurves == 0 || toric.Quadrant) {
            count = toric.Quadrant ? run.QuadrantEccentricity() : run.ToricAspheric();
        } else if (toric.QuadrantRadii) {
            count = run.QuadrantRadiiProfiles();
        } else {
            count = run.ToricMultiCurve();
        }
        // Sags and meridian counts are filled only for a code of 0; any failure leaves them empty.
        if (code == 0) {
            WriteMeridians(run.table, count, r.Sags);
            r.Meridians = count;
            r.SamplesPerMeridian = static_cast<int>(run.table[0].size());
        }
    } catch (...) {  // arithmetic fault (or any other): the stage ends as a failure
        r.Fault = true;
        r.Sags.clear();
        r.Meridians = 0;
        r.SamplesPerMeridian = 0;
        // A negative code set before the fault, such as -12, is kept together with its message.
        if (code >= 0) code = kCodeContourFailure;
    }
    if (code == -12) {
        r.Message = "Negativer AS-Wert zu gro\xc3\x9f f\xc3\xbcr Radius bzw. dg oder ";
    } else if (code == -13) {
        r.Message = "d0 zu gro\xc3\x9f f\xc3\xbcr Radius";
    } else if (code < 0) {
        r.Message = "Probleme beim Rechnen ";
    } else {
        r.Message = "  ";
    }
    r.Code = code;
    // For ortho-K the result reports toric.eps1, which ToricMultiCurve may have recomputed.
    if (lens.OrthoType == 1 || lens.OrthoType == 2) {
        r.HasOrthoKEps = true;
        r.OrthoKEps = toric.eps1;
    }
    return r;
}

}  // namespace kepo::contour

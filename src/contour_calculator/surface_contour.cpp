// Rotationally symmetric contours: the aspheric and the multi-curve computation.
#include <cmath>
#include <cstdio>

#include "contour_calculator/contour_numerics.h"
#include "contour_calculator/numerics_surface.h"
#include "contour_calculator/surface_multicurve.h"

namespace kepo::contour {

namespace {

// Message of every failed aspheric or multi-curve result; a complete contour gets blank text
// instead.
const char* const kProblem = "Probleme beim Rechnen";

// For ortho-K types 1 and 2 the result carries eps as it stands after the computation, which may
// have been recomputed or made positive, for the closure stage to write back.
void NoteOrthoK(const TCalcLens& lens, TContourResult& r) {
    if (lens.OrthoType == 1 || lens.OrthoType == 2) {
        r.HasOrthoKEps = true;
        r.OrthoKEps = lens.eps;
    }
}

}  // namespace

// The incoming code goes into BuildCentreZone and gates the bevel and the sampling. The incoming
// message is always replaced at the end by the problem text or blanks.
TContourResult AsphericContour(TCalcLens& lens, int code, const std::string& message) {
    TContourResult r;
    r.Message = message;
    r.Meridians = 1;
    try {
        TFpGuard guard;
        const TZoneAngles angles = AnglesInRadians(lens);
        // A negative eps marks an oblate centre. From here on the lens keeps only its magnitude,
        // so a second call would see a prolate value.
        const bool oblate = lens.eps < 0.0;
        lens.eps = std::fabs(lens.eps);
        const TSecondAsphere second{lens.SecondAsphere, lens.eps2};
        TCentreZone zone = BuildCentreZone(lens.eps, lens.r0, TCentreVariant::Aspheric, angles, second, code);
        zone.FlattenSag = lens.SecondAsphere;
        zone.FlattenSlope = lens.SecondAsphere;
        // The growth model is used for oblate centres and for eccentricities below
        // IntegrationThreshold. Together with a second asphere it is refused with -3, which skips
        // both bevel and sampling.
        zone.Integrated = oblate || lens.eps < lens.IntegrationThreshold;
        if (zone.Integrated && lens.SecondAsphere) code = -3;
        if (zone.Integrated) {
            // An oblate centre integrates with the equivalent eccentricity taken at angle phi2; a
            // prolate one integrates with eps itself.
            const double eg = oblate ? CalcOblateEquivalentEcc(lens.eps, lens.r0, angles.phi2) : lens.eps;
            zone.Oblate = oblate;
            SetGrowth(zone, eg, lens);
        }
        guard.Check();

        TBevel bevel;
        if (code == 0 && lens.bev) {
            bevel = BevelSetup(
                lens.rb, lens, [&](double y) { return CentreSagFromP(zone, y); },
                [&](double y) { return CentreSlope(zone, y); }, code);
            guard.Check();
        }
        if (code == 0) {
            // The growth model integrates each sample from the previous one.
            double ys = 0.0;
            double zs = 0.0;
            const TSurfaceFn surface = [&](double y) {
                const double z = CentreSag(zone, y, ys, zs);
                ys = y;
                zs = z;
                return z;
            };
            const bool cut = SampleHeights(lens, kMaxSamples, [&](double y) {
                r.Sags.push_back(lens.bev ? BevelSag(bevel, y, surface) : surface(y));
                guard.Check();
            });
            // A sampling that stops before the lens edge yields -2, kept with the partial sags.
            if (cut) code = -2;
        }
    } catch (...) {  // arithmetic fault (or any other): the stage ends as a failure
        r.Fault = true;
        // A negative code set before the fault is kept; only a code of 0 or more becomes
        // kCodeContourFailure.
        if (code >= 0) code = kCodeContourFailure;
    }
    r.Message = code < 0 ? kProblem : "  ";
    r.Code = code;
    r.SamplesPerMeridian = static_cast<int>(r.Sags.size());
    NoteOrthoK(lens, r);
    return r;
}

// The incoming code is discarded and restarts at 0, so only this computation's own checks decide
// the outcome.
TContourResult MultiCurveContour(TCalcLens& lens, int code, const std::string& message) {
    TContourResult r;
    r.Message = message;
    r.Meridians = 1;
    try {
        TFpGuard guard;
        const TZoneAngles angles = AnglesInRadians(lens);
        code = 0;
        // For ortho-K the centre eccentricity is recomputed from the lens geometry before the
        // surface is built. It stays in lens.eps and is reported by NoteOrthoK.
        if (lens.OrthoType == 1 || lens.OrthoType == 2) lens.eps = OrthoKEccentricity(lens, angles, lens.r0);

        TMultiCurveSurface s = BuildMultiCurveSurface(lens, angles, code);
        guard.Check();

        // A third-zone radius shorter than the lens's half diameter cannot reach the edge. For
        // example r3fl 4.5 with dg 9.6 gives 9.0 < 9.6, so the result is -3.
        if (2.0 * lens.r3fl < lens.dg) code = -3;
        TBevel bevel;
        if (code == 0 && lens.bev) {
            // The bevel uses rb unless r3fl is larger, in which case it uses r3fl + 1. For example
            // r3fl 8.5 with rb 8.0 gives 9.5.
            const double rbev = lens.r3fl > lens.rb ? lens.r3fl + 1.0 : lens.rb;
            bevel = BevelSetup(
                rbev, lens, [&](double y) { return MultiCurveSag(s, y); },
                [&](double y) { return MultiCurveSlope(s, y); }, code);
            guard.Check();
        }
        if (code == 0) {
            const TSurfaceFn surface = [&](double y) { return MultiCurveSag(s, y); };
            const bool cut = SampleHeights(lens, kMaxSamples, [&](double y) {
                r.Sags.push_back(lens.bev ? BevelSag(bevel, y, surface) : surface(y));
                guard.Check();
            });
            if (cut) code = -2;
        }
        r.Message = code != 0 ? kProblem : " ";

        // Optic-zone edge: the normal at d0/2 against the first peripheral radius.
        // Defined on the cubic centre only; an ellipse centre builds none. Only
        // a complete contour gets the note: it never turns a failure into 0.
        if (code == 0 && s.Centre == TMultiCurveSurface::Cubic && lens.eps > 0.0) {
            const TCentreZone& z = s.Zone;
            const double y0 = lens.d0 / 2.0;
            double slope;
            // Past the cubic's start P the slope comes from the cubic's derivative in t = y0 − P.
            // Inside P it is the circle slope y0 / sqrt(R² − y0²).
            if (y0 > z.P) {
                const double t = y0 - z.P;
                slope = FChk(z.c1 + 2.0 * z.c2 * t + 3.0 * z.c3 * t * t);
            } else {
                slope = FDiv(y0, FSqrt(z.R * z.R - y0 * y0));
            }
            // rs = y0·sqrt(1 + slope²)/slope is the distance along the normal from the edge point
            // to the axis. For example y0 3.0 with slope 0.4 gives 3·1.077/0.4 ≈ 8.08. When rs
            // exceeds r1fl − 0.01, the note replaces the message while the code stays 0.
            const double rs = FDiv(FChk(y0 * FSqrt(FChk(slope * slope + 1.0))), slope);
            guard.Check();
            if (rs > lens.r1fl - 0.01) {
                char buf[64];
                std::snprintf(buf, sizeof buf, " Achtung am Rand der ROZ: rs = %5.2f", rs);
                r.Message = std::string(buf).substr(0, 50);
                r.EdgeNote = true;
            }
        }
    } catch (...) {  // arithmetic fault (or any other): the stage ends as a failure
        r.Fault = true;
        r.EdgeNote = false;
        if (code >= 0) code = kCodeContourFailure;
        r.Message = kProblem;
    }
    r.Code = code;
    r.SamplesPerMeridian = static_cast<int>(r.Sags.size());
    NoteOrthoK(lens, r);
    return r;
}

// Toric data takes precedence over AsphericCentre; every other lens takes the multi-curve path.
TContourResult ContourStage(TCalcLens& lens, TCalcToric& toric, int code, const std::string& message) {
    if (toric.Toric) return ToricContour(lens, toric, code, message);
    if (lens.AsphericCentre) return AsphericContour(lens, code, message);
    return MultiCurveContour(lens, code, message);
}

}  // namespace kepo::contour

// Surface models of the contour calculator: centre zone (sphere + cubic or
// growth model), tangent blend, bevel, sampling, orthokeratology search.
// Internal to the calculator; the entry points are in contour_numerics.h.
#pragma once

#include <cfenv>
#include <functional>
#include <vector>

#include "contour_calculator/calc_lens.h"

namespace kepo::contour {

// Arithmetic fault (invalid operation, division by zero, overflow). Thrown by
// the guarded operations below and caught by the contour entry points.
struct TArithmeticFault {};

// Sampling limits: samples of a rotationally symmetric profile, samples of one
// meridian profile of a toric or quadrant lens.
inline constexpr int kMaxSamples = 2001;
inline constexpr int kMaxProfileSamples = 651;
// Longest growth-model integration: the widest height the sampling reaches
// (2001 samples of 0.1 mm) in steps of 0.01 mm, plus one. A longer span is
// an arithmetic fault, so no integration outruns the sampling.
inline constexpr double kMaxIntegrationSteps = 20011.0;
// Result code of a contour computation that could not compute (an arithmetic
// fault with no more specific code set).
inline constexpr int kCodeContourFailure = -3;

// Guarded arithmetic: throw TArithmeticFault where the operation would fault.
double FSqrt(double x);             // x < 0 or not finite
double FDiv(double a, double b);    // b == 0 or a non-finite quotient
double FChk(double x);              // x not finite; returns x

// Floating-point status backstop: clears the fault flags on construction,
// Check() throws when one was raised since, the destructor restores the
// previous environment.
class TFpGuard {
public:
    TFpGuard();
    ~TFpGuard();
    TFpGuard(const TFpGuard&) = delete;
    TFpGuard& operator=(const TFpGuard&) = delete;
    void Check() const;

private:
    std::fenv_t saved_;
};

// Equality of two Reals within 1e-7.
bool Equal(double a, double b);

// sqrt(r^2 - y^2); 0 when y^2 >= r^2.
double CircleZ(double y, double r);
// sin x / sqrt(1 - sin^2 x); 1e30 when 1 - sin^2 x <= 0.
double SafeTan(double x);

// Zone angles in radians.
struct TZoneAngles {
    double phi1 = 0.0;
    double phi2 = 0.0;
    double phi3 = 0.0;
    double phi4 = 0.0;
};
TZoneAngles AnglesInRadians(TCalcLens& lens);  // converts the lens's angles in place

enum class TCentreVariant { Aspheric, MultiCurve, Meridian };

struct TCentreZone {
    double R = 0.0;
    double P = 0.0;
    double Q = 0.0;
    double c0 = 0.0, c1 = 0.0, c2 = 0.0, c3 = 0.0;
    double Ystar = 100.0;
    double Kf = 0.0;
    bool Integrated = false;
    bool Oblate = false;
    double A = 0.0;
    double B = 0.0;
    // Growth constants (integration step h0, growth offset k0).
    double h0 = 0.01;
    double k0 = 0.01;
    bool FlattenSag = false;     // subtract the second asphere's flattening from the sag
    bool FlattenSlope = false;   // ... and from the slope
    bool GrowthGuard = false;    // meridian profiles: g = 0 when |g| > 1e6
};

// The second asphere as BuildCentreZone needs it.
struct TSecondAsphere {
    bool On = false;
    double eps2 = 0.0;
};

// Centre zone for the magnitude e and apical radius R. Sets `code` to -1
// (aspheric) or -3 (meridian) when the flattening would start inside the
// apical sphere. The Flatten flags are left to the caller.
TCentreZone BuildCentreZone(double e, double R, TCentreVariant variant, const TZoneAngles& angles,
                            const TSecondAsphere& second, int& code);
// Growth coefficients: A = eg / (sqrt(Q - P + k0) - sqrt(k0)), B = slope factor / 100.
void SetGrowth(TCentreZone& zone, double eg, const TCalcLens& lens);

double CalcOblateEquivalentEcc(double e, double R, double phi2);
double GrowthSlope(const TCentreZone& zone, double u);
// Sag at y; the growth model integrates from (ys, zs), or from P when ys <= P.
double CentreSag(const TCentreZone& zone, double y, double ys, double zs);
double CentreSagFromP(const TCentreZone& zone, double y);
double CentreSlope(const TCentreZone& zone, double y);

struct TTangentBlend {
    double y1 = 0.0, z1 = 0.0, s1 = 0.0;
    double y2 = 0.0, z2 = 0.0, s2 = 0.0;
};
double TangentBlendSag(const TTangentBlend& blend, double y);

struct TBevel {
    TTangentBlend Blend;
    double yb = 0.0;
    double rbev = 0.0;
    double zc = 0.0;
};

using TSurfaceFn = std::function<double(double)>;

// Bevel setup for the surface (sag, slope); rbev is the bevel radius to use.
// Sets code -1 when dg/2 >= rbev.
TBevel BevelSetup(double rbev, const TCalcLens& lens, const TSurfaceFn& sag, const TSurfaceFn& slope,
                  int& code);
// Sag with bevel: surface up to y1, blend, bevel sphere from y2 on.
double BevelSag(const TBevel& bevel, double y, const TSurfaceFn& surface);

// Heights 0, h, 2h ... (h added repeatedly) while y <= dg/2 + h, at most
// maxSamples; sample(y) takes each sample. Returns true when the limit of
// maxSamples stopped the sampling before the end.
bool SampleHeights(const TCalcLens& lens, int maxSamples, const std::function<void(double)>& sample);
// Number of samples SampleHeights takes, at most maxSamples.
int SampleCount(const TCalcLens& lens, int maxSamples);

// Ellipse centre: a = 1 - e^2 (e >= 0) or 1 + e^2 / (1 - e^2) (e < 0).
struct TEllipseCentre {
    double Ae = 0.0;
    double Be = 0.0;
};
TEllipseCentre BuildEllipseCentre(double e, double R);
double EllipseSag(const TEllipseCentre& ellipse, double y);

// Least oblate centre that is deeper than the sphere R at d0/2 by 0.013
// (type 1) or 0.025 (type 2). Angles of `lens` already in radians (passed).
double OrthoKEccentricity(const TCalcLens& lens, const TZoneAngles& angles, double R);

}  // namespace kepo::contour

// Tear layer under a rigid lens: the cornea from the keratometry set, the
// lens back surface from the contour calculator's meridians, the lens resting
// centred where it first touches within its total diameter, and the axial
// tear-layer thickness on a polar grid over the lens.
//
// Angles are degrees, counter-clockwise from the horizontal (0 = right);
// heights (semi-chords) and sags in mm. Standard C++ only; results by code.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "contour_exchange/parameter_table.h"
#include "workspace/model/fitting_data.h"

namespace kepo::tear {

// Sample step of the contour (mm), the same as LINSKONT.KON's.
inline constexpr double kSampleStep = 0.1;

// Result codes.
inline constexpr int kTearOk = 0;
inline constexpr int kTearNoCornea = -1;        // no central radii (element 0 or 1 not > 0)
inline constexpr int kTearBadCornea = -2;       // radii or eccentricities unusable
inline constexpr int kTearBadContour = -3;      // contour values: too few, not finite, wrong count
inline constexpr int kTearContourFailed = -4;   // the calculator ended with a negative code or a fault
inline constexpr int kTearBadLens = -5;         // no usable total diameter or base radius
inline constexpr int kTearCorneaTooSmall = -6;  // the cornea model does not reach the lens edge

// Cornea from the keratometry set: four half-meridians, k = 0..3 at
// FlatAxis + k*90; 0 and 2 carry the flat central radius, 1 and 3 the steep
// one. Half-meridian k takes the peripheral radius and the delivered
// eccentricity that the set pairs with its central radius (elements 2/11 and
// 4/13 for element 0, 3/12 and 5/14 for element 1).
struct TCornea {
    double FlatAxis = 0.0;
    double FlatRadius = 0.0;
    double SteepRadius = 0.0;
    std::array<double, 4> Radius{};
    std::array<double, 4> Ecc{};
};

int BuildCornea(const TRadSatz& ra, TCornea& cornea);

// Sag of half-meridian k at height y: the apical sphere up to the zone
// start P, the aspheric model of the engine beyond.
double CorneaSag(const TCornea& cornea, int k, double y);

// Four half-meridian profiles sampled at common heights; profile k lies at
// Angle0 + Direction*k*90. Between neighbours a, b at angle beta from a the
// sag is z_a cos^2 beta + z_b sin^2 beta (the calculator's own blend).
struct TBlendedSurface {
    double Angle0 = 0.0;
    int Direction = 1;   // +1 counter-clockwise, -1 clockwise
    std::array<std::vector<double>, 4> Z;
};

// Sag of sample j at angle theta.
double BlendedSag(const TBlendedSurface& surface, std::size_t j, double thetaDeg);

// How the calculator lays out the contour of a lens.
struct TLensLayout {
    double Diameter = 0.0;   // total diameter dg
    int Meridians = 1;       // 1 symmetric, 25 toric (flat quarter), 100 quadrant
    int Samples = 0;         // per meridian
    double Angle0 = 0.0;     // where meridian 0 lies
    int Direction = 1;       // meridian m at Angle0 + Direction*m*3.6
};

// Samples per meridian for a total diameter (heights 0, 0.1, ... up to
// (dg - 0.001)/2 + 0.1), as the calculator takes them.
int SamplesForDiameter(double dg);

// Layout of the lens in a parameter table (the 45 keys of ANPASS.DAT); the
// flat meridian of a toric lens lies on the cornea's flat axis, the profiles
// of a quadrant lens on the half-meridians of their data sets.
int LensLayoutFromTable(const contour::TParameterTable& table, double corneaFlatAxis, TLensLayout& layout);

// Lens back surface: the profiles of a contour laid out as given.
struct TLens {
    TLensLayout Layout;
    TBlendedSurface Surface;
};

// From contour values (LINSKONT.KON); their count must be Meridians*Samples.
int LensFromSags(const std::vector<double>& sags, const TLensLayout& layout, TLens& lens);

// Computes the contour in process with the calculator kernel.
int LensFromTable(const contour::TParameterTable& table, double corneaFlatAxis, TLens& lens);

struct TTearLayerOptions {
    int Angles = 360;   // angular steps of the polar grid
};

// Axial tear-layer thickness (mm) on the polar grid: Radii (the contour
// heights inside the lens, the lens edge last) x Angles (i*360/Angles).
struct TTearLayer {
    std::vector<double> Radii;
    int Angles = 0;
    std::vector<double> Thickness;   // [i * Radii.size() + j]
    double Diameter = 0.0;
    double FlatAxis = 0.0;
    double CentralClearance = 0.0;
    double Minimum = 0.0;
    double MinimumRadius = 0.0;      // where the lens touches
    double MinimumAngle = 0.0;
    double Maximum = 0.0;
    double EdgeLiftFlat = 0.0;       // at the lens edge, mean of both half-meridians
    double EdgeLiftSteep = 0.0;

    double Cell(int i, std::size_t j) const { return Thickness[std::size_t(i) * Radii.size() + j]; }
    // Bilinear in height and angle; height clamped to the lens.
    double At(double r, double thetaDeg) const;
};

int ComputeTearLayer(const TCornea& cornea, const TLens& lens, TTearLayer& layer,
                     const TTearLayerOptions& options = {});

}  // namespace kepo::tear

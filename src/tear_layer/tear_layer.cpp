/*
 * Computes the tear-film thickness between a contact lens back surface and a cornea on a polar
 * grid. BuildCornea turns a radius set into four profiles (radius and eccentricity), one per 90
 * degrees. LensLayoutFromTable and LensFromTable run contour pipeline stages, and LensFromSags
 * folds the sampled meridians into four lens profiles. At any angle each surface is blended
 * between neighbouring profiles with cos² weights. ComputeTearLayer takes lens minus cornea over
 * radius and angle; the largest difference is where the lens rests, and thickness is measured from
 * there. TTearLayer::At interpolates the resulting grid.
 */
#include "tear_layer/tear_layer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "contour_calculator/pipeline.h"
#include "contour_calculator/toric_contour.h"
#include "engine/surface.h"

namespace kepo::tear {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
// Toric contours have 25 meridians 3.6 degrees apart, covering 0 to 86.4 degrees. Quadrant
// contours have 100, covering 0 to 356.4, so meridians 0, 25, 50 and 75 lie at 0, 90, 180 and 270
// degrees.
constexpr int kToricMeridians = 25;
constexpr int kQuadrantMeridians = 100;
constexpr double kMeridianStepDeg = 3.6;
constexpr int kMaxToricSamples = 651;
constexpr int kMaxSamples = 2001;

bool Finite(double x) { return std::isfinite(x); }

// Delivered eccentricity when measured, else from the peripheral radius at
// the 30-degree point (the factor 2 is 1 / sin 30).
bool HalfMeridianEcc(double central, double peripheral, double delivered, double& ecc)
{
    // A finite delivered value above -10 is used as it stands; anything else means the
    // eccentricity is derived from the radii.
    if (Finite(delivered) && delivered > -10.0) {
        ecc = delivered;
    } else {
        if (!Finite(peripheral) || peripheral <= 0.0)
            return false;
        // Example: central 7.8 and peripheral 8.0 give t = 1 − 0.975² = 0.049375 and ecc ≈ 2 ×
        // 0.2222 = 0.444. A peripheral radius below the central one makes t negative, and the
        // result keeps that sign.
        const double t = 1.0 - (central / peripheral) * (central / peripheral);
        ecc = t > 0.0 ? 2.0 * std::sqrt(t) : -2.0 * std::sqrt(-t);
    }
    // The zone model needs |e| * sin 30 < 1.
    return Finite(ecc) && std::fabs(ecc) < 2.0;
}

// Profile index and the weight of the first profile at an angle.
struct TBlendAt {
    int k = 0;
    double w = 1.0;
};

TBlendAt BlendAt(double angle0, int direction, double thetaDeg)
{
    // phi is the angle from profile 0, counted in the given direction. Example: angle0 10,
    // direction 1 and theta 40 give phi 30, k 0 and w = cos² 30° = 0.75, so 75% of profile 0 and
    // 25% of profile 1.
    double phi = std::fmod(direction * (thetaDeg - angle0), 360.0);
    if (phi < 0.0)
        phi += 360.0;
    int k = int(phi / 90.0);
    // A tiny negative remainder plus 360 can round to exactly 360, which would give k = 4.
    if (k > 3)
        k = 3;
    const double c = std::cos((phi - 90.0 * k) * kDegToRad);
    return {k, c * c};
}

double Blend(const std::array<std::vector<double>, 4>& z, const TBlendAt& b, std::size_t j)
{
    // (k + 1) % 4 blends profile 3 back into profile 0.
    return z[std::size_t(b.k)][j] * b.w + z[std::size_t((b.k + 1) % 4)][j] * (1.0 - b.w);
}

}  // namespace

int BuildCornea(const TRadSatz& ra, TCornea& cornea)
{
    if (!Finite(ra[0]) || !Finite(ra[1]) || ra[0] <= 0.0 || ra[1] <= 0.0)
        return kTearNoCornea;
    if (ra[0] < 3.0 || ra[0] > 20.0 || ra[1] < 3.0 || ra[1] > 20.0)
        return kTearBadCornea;
    // (central, peripheral, delivered eccentricity) going round from element 0's meridian.
    constexpr std::array<std::array<int, 3>, 4> kSets = {{{0, 2, 11}, {1, 3, 12}, {0, 4, 13}, {1, 5, 14}}};
    // Profile 0 starts at the flatter (larger) of the two central radii.
    const int start = ra[0] >= ra[1] ? 0 : 1;
    TCornea c;
    // The flat axis defaults to 0 when it is not finite.
    c.FlatAxis = Finite(ra[8]) ? ra[8] : 0.0;
    c.FlatRadius = std::max(ra[0], ra[1]);
    c.SteepRadius = std::min(ra[0], ra[1]);
    for (int k = 0; k < 4; ++k) {
        const auto& set = kSets[std::size_t((start + k) % 4)];
        c.Radius[std::size_t(k)] = ra[std::size_t(set[0])];
        if (!HalfMeridianEcc(ra[std::size_t(set[0])], ra[std::size_t(set[1])], ra[std::size_t(set[2])],
                             c.Ecc[std::size_t(k)]))
            return kTearBadCornea;
    }
    // The output is written only when all four profiles succeeded.
    cornea = c;
    return kTearOk;
}

double CorneaSag(const TCornea& cornea, int k, double y)
{
    const double R = cornea.Radius[std::size_t(k)];
    const double e = cornea.Ecc[std::size_t(k)];
    // The engine's sag holds the value at P for chords inside P (it is made
    // for landing chords); the surface is the apical sphere there.
    const double P = ZoneCubic(e, kZoneOuterAngle, kZoneInnerAngle, R).P;
    // Up to P the apical sphere is used; beyond it AsphericSag is given 2y.
    if (y <= P)
        return R - CircleZ(y, R);
    return AsphericSag(2.0 * y, e, R);
}

double BlendedSag(const TBlendedSurface& surface, std::size_t j, double thetaDeg)
{
    return Blend(surface.Z, BlendAt(surface.Angle0, surface.Direction, thetaDeg), j);
}

int SamplesForDiameter(double dg)
{
    // Radii 0, step, 2·step and so on are counted up to about half the diameter plus one step, so
    // the samples reach the lens edge and ComputeTearLayer can interpolate it; at most 2001
    // samples.
    const double limit = (dg - 0.001) / 2.0 + kSampleStep;
    int n = 0;
    for (double y = 0.0; y <= limit && n < kMaxSamples; y += kSampleStep)
        ++n;
    return n;
}

int LensLayoutFromTable(const contour::TParameterTable& table, double corneaFlatAxis, TLensLayout& layout)
{
    try {
        double dg = 0.0;
        // dg must be readable and lie between 4 and 16.
        if (table.GetNumber("dg", dg) != contour::kFound || !Finite(dg) || dg < 4.0 || dg > 16.0)
            return kTearBadLens;
        contour::TCalcRun run;
        run.Values = table;
        // Only the reading stage runs, to learn whether the lens is toric or quadrant; any
        // exception counts as a bad lens.
        contour::RunReadingStage(run);
        TLensLayout l;
        l.Diameter = dg;
        l.Samples = SamplesForDiameter(dg);
        l.Angle0 = corneaFlatAxis;
        l.Direction = 1;
        if (run.Toric.Toric) {
            l.Samples = std::min(l.Samples, kMaxToricSamples);
            if (run.Toric.Quadrant || run.Toric.QuadrantRadii) {
                // Profile k takes the data set of quadrant s_k at axis + s_k*90;
                // the meridians run from one profile to the next clockwise.
                const std::array<int, 4> sets = contour::QuadrantDataSets(run.Lens.phi4 * kDegToRad);
                l.Meridians = kQuadrantMeridians;
                l.Angle0 = corneaFlatAxis + 90.0 * sets[0];
                l.Direction = -1;
            } else {
                l.Meridians = kToricMeridians;
            }
        }
        layout = l;
        return kTearOk;
    } catch (...) {
        return kTearBadLens;
    }
}

int LensFromSags(const std::vector<double>& sags, const TLensLayout& layout, TLens& lens)
{
    // sags holds the meridians one after another, n values each, so the size must be exactly n ×
    // Meridians.
    const std::size_t n = std::size_t(layout.Samples);
    if (layout.Samples < 2 || layout.Meridians < 1 || sags.size() != n * std::size_t(layout.Meridians))
        return kTearBadContour;
    if (!std::all_of(sags.begin(), sags.end(), Finite))
        return kTearBadContour;
    auto meridian = [&](int m) {
        return std::vector<double>(sags.begin() + std::ptrdiff_t(n * std::size_t(m)),
                                   sags.begin() + std::ptrdiff_t(n * std::size_t(m + 1)));
    };
    TLens l;
    l.Layout = layout;
    l.Surface.Angle0 = layout.Angle0;
    l.Surface.Direction = layout.Direction;
    auto& z = l.Surface.Z;
    switch (layout.Meridians) {
    case 1:
        // A single meridian is rotationally symmetric, so all four profiles are the same.
        z = {sags, sags, sags, sags};
        break;
    case kToricMeridians: {
        // The flat quarter ends at 86.4 degrees; the steep profile follows
        // from the last meridian z = z_flat + sin^2(b) (z_steep - z_flat).
        const std::vector<double> flat = meridian(0);
        std::vector<double> steep = meridian(kToricMeridians - 1);
        // s² = sin² 86.4° ≈ 0.99606, so the difference at the last meridian is scaled up by about
        // 0.4% to reach the full steep profile at 90 degrees.
        const double s = std::sin((kToricMeridians - 1) * kMeridianStepDeg * kDegToRad);
        for (std::size_t j = 0; j < n; ++j)
            steep[j] = flat[j] + (steep[j] - flat[j]) / (s * s);
        z = {flat, steep, flat, steep};
        break;
    }
    case kQuadrantMeridians:
        for (int k = 0; k < 4; ++k)
            z[std::size_t(k)] = meridian(k * kToricMeridians);
        break;
    default:
        return kTearBadContour;
    }
    lens = std::move(l);
    return kTearOk;
}

int LensFromTable(const contour::TParameterTable& table, double corneaFlatAxis, TLens& lens)
{
    TLensLayout layout;
    // The layout is checked first, so an unusable diameter fails with kTearBadLens before any
    // contour is computed.
    if (const int code = LensLayoutFromTable(table, corneaFlatAxis, layout); code != kTearOk)
        return code;
    try {
        contour::TCalcRun run;
        run.Values = table;
        run.Code = 0;
        contour::SetMessage(run, " ");
        contour::RunReadingStage(run);
        // The feasibility stage runs only for non-toric lenses. A negative run.Code means failure
        // and is checked both before and after the contour stage.
        if (run.Code >= 0 && !run.Toric.Toric)
            contour::RunFeasibilityStage(run);
        if (run.Code < 0 || !contour::RunContourStage(run) || run.Code < 0 || run.Contour.empty())
            return kTearContourFailed;
        return LensFromSags(run.Contour, layout, lens);
    } catch (...) {
        return kTearContourFailed;
    }
}

int ComputeTearLayer(const TCornea& cornea, const TLens& lens, TTearLayer& layer, const TTearLayerOptions& options)
{
    const TLensLayout& layout = lens.Layout;
    const double edge = layout.Diameter / 2.0;
    const std::size_t samples = lens.Surface.Z[0].size();
    // At least 4 angles and 2 samples are needed.
    if (!(edge > 0.0) || samples < 2 || options.Angles < 4)
        return kTearBadLens;
    // The contour must reach the lens edge; otherwise the edge would be extrapolated.
    if ((double(samples) - 1.0) * kSampleStep < edge - 1e-6)
        return kTearBadContour;

    TTearLayer t;
    t.Diameter = layout.Diameter;
    t.FlatAxis = cornea.FlatAxis;
    t.Angles = options.Angles;
    // Grid radii are whole steps below the edge plus the edge itself, so the last interval can be
    // shorter than a step.
    for (std::size_t j = 0; double(j) * kSampleStep < edge - 1e-6; ++j)
        t.Radii.push_back(double(j) * kSampleStep);
    t.Radii.push_back(edge);
    const std::size_t nr = t.Radii.size();
    const std::size_t last = nr - 1;

    // Both surfaces on the grid heights; the lens edge interpolated.
    TBlendedSurface lensAt{lens.Surface.Angle0, lens.Surface.Direction, {}};
    TBlendedSurface corneaAt{cornea.FlatAxis, 1, {}};
    for (int k = 0; k < 4; ++k) {
        const std::vector<double>& src = lens.Surface.Z[std::size_t(k)];
        if (src.size() != samples)
            return kTearBadContour;
        std::vector<double>& zl = lensAt.Z[std::size_t(k)];
        zl.assign(src.begin(), src.begin() + std::ptrdiff_t(last));
        // The edge value is interpolated between samples j0 and j0 + 1; j0 is capped at samples −
        // 2 so j0 + 1 stays in range. Example: an edge 40% of the way past sample j0 gives f =
        // 0.4.
        const std::size_t j0 = std::min(std::size_t(edge / kSampleStep), samples - 2);
        const double f = (edge - double(j0) * kSampleStep) / kSampleStep;
        zl.push_back(src[j0] + f * (src[j0 + 1] - src[j0]));

        std::vector<double>& zc = corneaAt.Z[std::size_t(k)];
        zc.resize(nr);
        for (std::size_t j = 0; j < nr; ++j) {
            zc[j] = CorneaSag(cornea, k, t.Radii[j]);
            // A sag above the radius means the chord runs past the cornea's equator, so the cornea
            // is too small for this lens.
            if (!Finite(zc[j]) || zc[j] > cornea.Radius[std::size_t(k)])
                return kTearCorneaTooSmall;
        }
    }

    // Lens minus cornea; the lens rests where that is largest.
    std::vector<double> diff(std::size_t(t.Angles) * nr);
    double rest = -1e300;
    std::size_t restAt = 0;
    for (int i = 0; i < t.Angles; ++i) {
        const double theta = 360.0 * i / t.Angles;
        const TBlendAt bl = BlendAt(lensAt.Angle0, lensAt.Direction, theta);
        const TBlendAt bc = BlendAt(corneaAt.Angle0, corneaAt.Direction, theta);
        double* row = diff.data() + std::size_t(i) * nr;
        for (std::size_t j = 0; j < nr; ++j) {
            row[j] = Blend(lensAt.Z, bl, j) - Blend(corneaAt.Z, bc, j);
            // Within 1e-12 the first maximum is kept, so ties go to the lowest angle index, then
            // the lowest radius.
            if (row[j] > rest + 1e-12) {
                rest = row[j];
                restAt = std::size_t(i) * nr + j;
            }
        }
    }
    t.Thickness.resize(diff.size());
    t.Maximum = 0.0;
    for (std::size_t n = 0; n < diff.size(); ++n) {
        // Thickness is rest minus the difference, so it is zero where the lens rests and positive
        // elsewhere; Minimum is therefore 0.
        t.Thickness[n] = rest - diff[n];
        t.Maximum = std::max(t.Maximum, t.Thickness[n]);
    }
    t.Minimum = 0.0;
    // restAt / nr is the angle index and restAt % nr the radius index. Contact at the centre
    // reports angle 0, since every angle meets there.
    t.MinimumRadius = t.Radii[restAt % nr];
    t.MinimumAngle = t.MinimumRadius > 0.0 ? 360.0 * double(restAt / nr) / t.Angles : 0.0;
    // Index 0 is angle 0 at radius 0.
    t.CentralClearance = t.Thickness[0];

    // Evaluates the blends at the exact angle rather than at grid angles.
    auto thicknessAt = [&](double theta, std::size_t j) {
        return rest - (BlendedSag(lensAt, j, theta) - BlendedSag(corneaAt, j, theta));
    };
    // Edge lift is the mean of the two opposite edge points on the cornea's flat meridian, and
    // likewise on the steep one 90 degrees away.
    t.EdgeLiftFlat = (thicknessAt(cornea.FlatAxis, last) + thicknessAt(cornea.FlatAxis + 180.0, last)) / 2.0;
    t.EdgeLiftSteep =
        (thicknessAt(cornea.FlatAxis + 90.0, last) + thicknessAt(cornea.FlatAxis + 270.0, last)) / 2.0;
    layer = std::move(t);
    return kTearOk;
}

double TTearLayer::At(double r, double thetaDeg) const
{
    const std::size_t nr = Radii.size();
    if (nr < 2 || Angles < 1)
        return 0.0;
    // r is clamped to the edge, and j is capped so j + 1 exists. fr uses the actual radii because
    // the last interval can be shorter than a step.
    r = std::clamp(r, 0.0, Radii.back());
    std::size_t j = std::min(std::size_t(r / kSampleStep), nr - 2);
    const double fr = (r - Radii[j]) / (Radii[j + 1] - Radii[j]);
    double a = std::fmod(thetaDeg, 360.0);
    if (a < 0.0)
        a += 360.0;
    // Example: Angles 360 and theta 725.5 give a = 5.5, so i0 = 5, i1 = 6 and fa = 0.5. Past the
    // last grid angle, i1 wraps to 0.
    a = a * Angles / 360.0;
    const int i0 = std::min(int(a), Angles - 1);
    const int i1 = (i0 + 1) % Angles;
    const double fa = a - i0;
    const double v0 = Cell(i0, j) + fr * (Cell(i0, j + 1) - Cell(i0, j));
    const double v1 = Cell(i1, j) + fr * (Cell(i1, j + 1) - Cell(i1, j));
    return v0 + fa * (v1 - v0);
}

}  // namespace kepo::tear

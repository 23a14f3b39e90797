// Rigid lens proposal: VANTO, TELK, ZU (with its reverse variant), the
// keratoconus base curve and zones, and the toric indication. Sag matching
// over the landing chord (total diameter - 0.6) with the surface model of
// engine/surface.h. No operation reports an error; radii leave the proposals
// clamped to [kRadiusMin, kRadiusMax].
#pragma once

#include "workspace/model/fitting_data.h"

namespace kepo {

// Modes of ProposeRigidLens.
inline constexpr int kProposeFull = 0;      // radius, eccentricity, family if free
inline constexpr int kProposeKeepEcc = 1;   // keep m.eps, solve the radius
inline constexpr int kProposeKeepRadius = 2;// keep m.r0, solve the eccentricity

// Eccentricity classes.
inline constexpr int kEccStronglyOblate = 2;
inline constexpr int kEccNearSpherical = 1;
inline constexpr int kEccModeratelyProlate = -1;
inline constexpr int kEccProlateFine = -2;  // fine scale only
inline constexpr int kEccStronglyProlate = 0;

// Toric indication results.
inline constexpr int kToricNo = 0;
inline constexpr int kToricPossible = 1;
inline constexpr int kToricIndicated = 2;

double StandardTotalDiameter();                  // 9.2
double TotalDiameterFromIris(double iris);       // 9.2, 9.6, 10.0 or 10.4

// Resolves a total-diameter request (-3 standard, -4 from the iris ra[6]);
// any dg of -1 or more is returned unchanged. Used by ProposeRigidLens and
// the toric proposal.
double ResolveTotalDiameter(double dg, const TRadSatz& ra);

// Eccentricity of one half-meridian from its central and peripheral (30°)
// radius when no measured value is delivered: +-2*sqrt(|1 - (c/p)^2|).
double SubstituteEccentricity(double central, double peripheral);

double MeanCornealEccentricity(const TRadSatz& ra);
int EccentricityClass(double e);       // 2, 1, -1 or 0
int EccentricityClassFine(double e);   // 2, 1, -1, -2 or 0

// Fills m from ra; sets seite when it is -1 (free choice).
void ProposeRigidLens(const TRadSatz& ra, TScrolldaten& m, int mode, int& seite, bool fine);

// The ZU standard design on candidate radius u, as the proposal applies it.
void ZuStandardDesign(TScrolldaten& m, double u);

int ToricIndication(const TRadSatz& ra);   // 0 no, 1 possible, 2 indicated

void TelkDesign(TScrolldaten& m, bool fine);
double TelkEdgeRadius(double eps, double dg, double d1, double d0, double r1, double r0);

void ZuZoneDiameters(TScrolldaten& m);     // d0, d1 = d2 = d0 + 0.2
void ZuRadiusSteps(TScrolldaten& m);       // r1, r2, r3 from r0
void ZuReverseDesign(TScrolldaten& m, int level);   // level 0, 1 or 2

void ProposeKeratoconusLens(bool flattened, const TRadSatz& ra, TScrolldaten& m, int mode);
void KeratoconusPeripheral(TScrolldaten& m, bool resetR3);

}  // namespace kepo

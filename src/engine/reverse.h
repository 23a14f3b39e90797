// Reverse-geometry (orthokeratology) lens noxFlat: a base curve flatter than
// the cornea by the wanted change, a steeper reverse curve, an alignment curve
// following the cornea (spherical or elliptical) and an edge curve; with a
// spherical or a separately fitted steep (toric) periphery. Also the sag
// depths at the zone boundaries that the page shows. Reports nothing, never
// throws.
#pragma once

#include "engine/multicurve_design.h"
#include "workspace/model/fitting_data.h"

namespace kepo {

// Radius of the sphere centred on the axis that meets the surface (R, e) at
// height y with the same normal; R where the surface is flat there.
double TangentRadius(double y, double e, double R);

// Sag at height y of the elliptical alignment zone of asphericity ep that
// passes through (y1, z1) with sagittal radius r2 there.
double EllipticalPeripherySag(double ep, double r2, double y1, double z1, double y);

// Corneal asphericity of the flat and the steep meridian.
void MeridianEccentricities(const TRadSatz& ra, double& eFlat, double& eSteep);

// noxFlat radii, diameters and sag depths of m (display only: sags only).
void NoxFlatDesign(const TRadSatz& ra, TScrolldaten& m, bool proposal, bool displayOnly,
                   bool toEdge, bool keepR0);

// noxFlat with a separately fitted steep meridian: flat meridian in m, steep
// radii, steep peripheral asphericity (eps3), ovdi and sags 1..3 in T.
void NoxFlatToricPeriphery(const TRadSatz& ra, TScrolldaten& m, TMultiCurveDesign& T, int oz,
                           bool displayOnly, bool toEdge, bool keepR0, bool proposal);

}  // namespace kepo

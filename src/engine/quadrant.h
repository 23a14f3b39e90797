// The quadrant-specific PORLEN lens: geometry "AS" (one asphericity per
// half-meridian, spherical lift-off band per quadrant) and geometry "ZU 4"
// (three spherical peripheral zones per quadrant), its sag table, and the
// steppers of the design record. Quadrant q (1..4) is the half-meridian at
// `axis` + (q - 1) * 90 degrees. No operation throws.
#pragma once

#include <array>

#include "engine/multicurve_design.h"
#include "workspace/model/fitting_data.h"

namespace kepo {

// PORLEN geometry requests of ProposePorlenLens.
inline constexpr int kPorlenGeometryAuto = 0;
inline constexpr int kPorlenGeometrySpherical = 1;  // spherical base
inline constexpr int kPorlenGeometryToric = 2;      // toric base

// Asphericity of one half-meridian from its peripheral radius rp and central
// radius rc, on the 0.1 grid; T supplies the total diameter.
double QuadrantEccentricity(double rp, double rc, const TMultiCurveDesign& T);

// PORLEN "AS" lens: base radii, quadrant asphericities and AS values, band
// radii, optic zone. geometry 0 chooses 1 or 2 from the toricity.
void ProposePorlenLens(const TRadSatz& ra, TMultiCurveDesign& T, TScrolldaten& m,
                       bool allowNegative, bool kc, int geometry);

// PORLEN "ZU 4" lens. baseMode 0 proposal radius, 1 toric base radii, 2 keep;
// diameterMode 0 derives dg, above 2 also keeps the base radii.
void PorlenZu4Design(const TRadSatz& ra, TMultiCurveDesign& T, TScrolldaten& m, bool& normlage,
                     bool kc, int baseMode, int diameterMode);

// Sag table: [zone 0..3][quadrant 0..3] (quadrant 0 = the 0-degree column of
// the page, i.e. design quadrant 1). See quadrant.cpp for the definition.
using TSagTable = std::array<std::array<double, 4>, 4>;
TSagTable PorlenSagTable(const TMultiCurveDesign& T, bool normlage, int geometry);

// Steppers of the design record; each returns whether it changed anything.
// quadrant is 1..4; other values change nothing.
bool StepBandRadiusDown(TMultiCurveDesign& T, int quadrant);
bool StepBandRadiusUp(TMultiCurveDesign& T, int quadrant);
bool StepBandWidthUp(TMultiCurveDesign& T);
bool StepBandWidthDown(TMultiCurveDesign& T);
bool StepAsphericityDown(TMultiCurveDesign& T, bool kc);
bool StepAsphericityUp(TMultiCurveDesign& T);

}  // namespace kepo

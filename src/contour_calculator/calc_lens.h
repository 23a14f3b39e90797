// Lens description of the contour calculator, built by the reading stage of
// the pipeline from ANPASS.DAT and handed to the contour computations.
// Plain records, standard C++ only.
#pragma once

#include <string>

namespace kepo::contour {

// Rotationally symmetric lens description (also the common part of a toric or
// quadrant lens). Parameter fields carry the vocabulary names; angles arrive in
// degrees and are converted to radians in place by the contour computations.
struct TCalcLens {
    // Type
    std::string TypeText;      // first 25 characters of `uTyp`
    int OrthoType = 0;         // orthokeratology type 0, 1 or 2
    bool OrthoK = false;       // orthokeratology flag (set for type 1 and 2)

    double spt = 0.33333;      // part of the bevel blend lying outside yb

    // Aspheric centre and second meridian
    bool AsphericCentre = false;   // `eps` present (cleared again for an aspheric centre with spherical periphery)
    double eps = 0.0;
    bool Eps1Present = false;      // second meridian eccentricity present (toric by `eps1`)
    double eps1 = 0.0;
    double phi1 = 0.0;             // inner zone angle
    double phi2 = 0.0;             // outer zone angle

    // Second asphere
    bool SecondAsphere = false;
    bool Eps2Present = false;      // `eps2` was a valid number (conic second zone without second asphere)
    double eps2 = 0.0;
    double phi3 = 0.0;             // start of the second asphere
    double phi4 = 0.0;             // its end (axis angle of a quadrant lens)
    bool OblateCentre = false;

    // Base radii
    double r0 = 0.0;
    double r0fl = 0.0;
    double r0st = 0.0;
    double CutRadius = 0.0;        // initially `r0`
    double r0Work = 0.0;           // working copy of `r0`

    // Bevel
    bool bev = false;
    double rb = 0.0;
    double bb = 0.0;
    double vb = 0.0;

    // Peripheral curves
    int NumCurves = 0;             // 0..4
    double r1fl = 0.0;
    double d0 = 0.0;
    double r2fl = 0.0;
    double d1 = 0.0;
    double r3fl = 0.0;
    double d2 = 0.0;
    bool AsphCentreSphPeriphery = false;  // aspheric centre with spherical periphery

    // Total diameter: stored as the read value - 0.001
    double dg = 0.0;
    double EdgeHeightLimit = 0.0;  // stored dg / 2 - 0.03

    // Computation constants, set on every read
    double SampleStep = 0.1;            // h
    double IntegrationStep = 0.01;      // h0
    double GrowthOffset = 0.01;         // k0
    double IntegrationThreshold = 0.05;
    int GrowthSlopeFactor = 2;          // used as GrowthSlopeFactor / 100
    double ScaleRadius = 1.0;
    double ScaleDiameter = 1.0;
    double ScaleThird = 1.0;
};

// Toric and quadrant-specific part of the description.
struct TCalcToric {
    bool Toric = false;            // final toric flag: by `eps1`, by radii or quadrant
    bool ToricByRadii = false;     // `r0st` present
    bool Quadrant = false;         // `eps4` given
    bool QuadrantRadii = false;    // `r11` given
    bool Eps3Present = false;

    double eps1 = 0.0;
    double eps2 = 0.0;
    double eps3 = 0.0;
    double eps4 = 0.0;

    double r0fl = 0.0;
    double r0st = 0.0;
    double r1fl = 0.0, r2fl = 0.0, r3fl = 0.0;
    double r1st = 0.0, r2st = 0.0, r3st = 0.0;

    // Quadrant radii: r<zone><quadrant>
    double r11 = 0.0, r12 = 0.0, r13 = 0.0;
    double r21 = 0.0, r22 = 0.0, r23 = 0.0;
    double r31 = 0.0, r32 = 0.0, r33 = 0.0;

    double ovdi = 0.0;             // inward shift of the steep meridian's zone boundaries (x2)
    int NumCurves = 0;             // toric number of curves
};

// Contract with the contour computations: for an orthokeratology lens the
// eccentricity found is left in TCalcLens::eps (rotationally symmetric lens)
// or TCalcToric::eps1 (flat meridian of a toric lens); the closure stage of
// the pipeline writes it back into the value list.

}  // namespace kepo::contour

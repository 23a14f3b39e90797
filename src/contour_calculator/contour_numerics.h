// Contour stage of the calculator: the back-surface profile of a rotationally
// symmetric lens (aspheric or multi-curve) and the meridians of a toric or
// quadrant-specific lens.
//
// The computations change the lens description as they go (angles to radians,
// zone layout, |eps|, the orthokeratology eccentricity, ...). For an
// orthokeratology lens the eccentricity found is left in TCalcLens::eps or, for a
// toric lens, in TCalcToric::eps1 (flat meridian) and reported in the result.
//
// Standard C++ only; no exception leaves these functions.
#pragma once

#include <string>
#include <vector>

#include "contour_calculator/calc_lens.h"

namespace kepo::contour {

struct TContourResult {
    // Result code after the computation (0 success, negative failure). An
    // arithmetic fault keeps a negative code set before it and otherwise ends
    // with -3 (kCodeContourFailure): a code of 0 always comes with the whole
    // contour.
    int Code = 0;
    // Message text after the computation ("Probleme beim Rechnen", the toric
    // texts, the optic-zone edge note, or blanks). UTF-8; the -12 text holds
    // non-ASCII letters and is exactly 50 characters long (cut by characters).
    // After an arithmetic fault it is the failure text of the code.
    std::string Message;
    // The contour list: sags in emission order, one LINSKONT.KON line each.
    // Rotationally symmetric: one profile at 0, 0.1, 0.2 ... mm.
    // Toric / quadrant: Meridians blocks of SamplesPerMeridian sags.
    // After a failure it holds what was sampled before (normally nothing).
    std::vector<double> Sags;
    int SamplesPerMeridian = 0;  // samples of one profile / meridian
    int Meridians = 0;           // 1 (symmetric), 25 (toric) or 100 (quadrant); 0 when nothing written
    // Arithmetic fault (invalid operation, division by zero, overflow, an
    // integration longer than the sampling): the contour stage ended as an
    // exception -> "SURFACE FAILED" and a failure code (see Code).
    bool Fault = false;
    // Orthokeratology lens: the eccentricity the closure writes back
    // (eps, or the flat meridian's eps1 of a toric lens), as left in the lens.
    bool HasOrthoKEps = false;
    double OrthoKEps = 0.0;
    // Multi-curve computation: the optic-zone edge note was given.
    bool EdgeNote = false;
};

// Aspheric back surface without peripheral curves (lens.AsphericCentre still
// set after reading). `code` is the result code on entry, `message` the message
// text on entry (kept when the computation faults).
TContourResult AsphericContour(TCalcLens& lens, int code, const std::string& message);

// Every other rotationally symmetric lens (spherical centre, or aspheric centre
// with spherical periphery, up to three peripheral curves).
TContourResult MultiCurveContour(TCalcLens& lens, int code, const std::string& message);

// Toric and quadrant-specific lenses (final toric flag set).
TContourResult ToricContour(TCalcLens& lens, TCalcToric& toric, int code, const std::string& message);

// The dispatch of the contour stage: toric.Toric -> ToricContour,
// lens.AsphericCentre -> AsphericContour, otherwise MultiCurveContour.
TContourResult ContourStage(TCalcLens& lens, TCalcToric& toric, int code, const std::string& message);

}  // namespace kepo::contour

// One run of the contour calculator: read ANPASS.DAT, build the lens
// description, check it, compute the contour, write LINSKONT.KON,
// LINSKONT.OK and Kontfeedback.TXT, log every stage to CLCALCULATE.LOG.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contour_calculator/calc_lens.h"
#include "contour_exchange/parameter_table.h"

namespace kepo::contour {

// Result codes of the pipeline's own stages.
inline constexpr int kCodeReadError = -5;
inline constexpr int kCodeRangeError = -3;

// Longest message text (err3); longer texts are cut.
inline constexpr std::size_t kMessageLength = 50;

inline constexpr std::string_view kReadErrorPrefix = "FELD-LESE-ERR: ";
inline constexpr std::string_view kRangeErrorPrefix = "Bereichs-Err: ";

// State of one run.
struct TCalcRun {
    TParameterTable Values = TParameterTable::FromVocabulary();  // name and value lists
    int Code = 0;
    std::string Message = " ";   // UTF-8, at most kMessageLength characters
    TCalcLens Lens;
    TCalcToric Toric;
    std::vector<double> Contour;
    // Every number the reading stage took, by parameter name, in reading order.
    std::vector<std::pair<std::string, double>> Taken;
};

// Message text helpers: the text is cut at kMessageLength characters.
void SetMessage(TCalcRun& run, std::string_view text);
void AppendMessage(TCalcRun& run, std::string_view text);

// Reading stage: fills Lens and Toric from Values; names that cannot be read
// go into the message text and set the code to -5.
void RunReadingStage(TCalcRun& run);

// Feasibility stage (lenses that are not toric): range labels into the
// message text, code -3.
void RunFeasibilityStage(TCalcRun& run);

// Longest length of a lens, mm: no radius, diameter, zone or bevel value can
// exceed it. It is the widest lens whose meridian profiles fit the sampling
// (651 samples of 0.1 mm: semi-chord 65 mm); real lenses stay below 20 mm.
inline constexpr double kMaxLensLength = 130.0;

// Value check (every lens, after the feasibility stage): a number the
// reading stage took that no lens can have - a radius or total diameter not
// above 0, a zone diameter, bevel width or zone shift below 0, any of these
// above kMaxLensLength, the bevel share `spt` of a lens with bevel outside
// 0..1 - is named in the message text ("Bereichs-Err: ") with code -3, so no
// numerics run on it.
void RunValueCheck(TCalcRun& run);

// Contour stage: dispatch to the toric, aspheric or multi-curve computation.
// False when the computation ended in an arithmetic fault (a failure code
// then). A code of 0 or more stands only with the whole contour: a contour
// with fewer values than its sampling needs ends with -3.
bool RunContourStage(TCalcRun& run);

// Closure stage: err3 from the message text; the orthokeratology
// eccentricity back into eps or eps1.
void RunClosureStage(TCalcRun& run);

struct TCalcOptions {
    std::filesystem::path ProgramDir;   // where CLCALCULATE.LOG goes
    std::filesystem::path WorkDir;      // where the exchange files are
    std::function<std::time_t()> Clock; // log time stamps; empty = now
};

// The whole run. Always returns 0, the process exit code.
int RunCalculator(const TCalcOptions& options);

}  // namespace kepo::contour

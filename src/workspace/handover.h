// Hand-over from the host program: "KERARAD.DAT" in the working folder is read
// once when the main window is shown; its lines are kept as "KERAMEM.MEM".
#pragma once

#include "engine/multicurve_design.h"
#include "workspace/fitting_string.h"
#include "workspace/model/fitting_data.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kepo {

inline const QString kHandOverFile = QStringLiteral("KERARAD.DAT");
inline const QString kHandOverCopyFile = QStringLiteral("KERAMEM.MEM");

inline const QString kErrRadiusKey = QStringLiteral("_ERR_Radius");
inline const QString kErrRadiusText = QStringLiteral("Fehler bei den Radien!");
// The hand-over file cannot be read.
inline const QString kErrHandOverFileKey = QStringLiteral("_ERR_HandOverFile");
inline const QString kErrHandOverFileText =
    QStringLiteral("Die Übergabedatei KERARAD.DAT kann nicht gelesen werden.");
// The copy "KERAMEM.MEM" cannot be written.
inline const QString kErrHandOverCopyKey = QStringLiteral("_ERR_HandOverCopy");
inline const QString kErrHandOverCopyText =
    QStringLiteral("Die Datei KERAMEM.MEM konnte nicht geschrieben werden.");

// Keratoconus stage code 0..10 of a stage text (first and third character).
int KeratoconusStageCode(const QString& text);

// Commission line (UTF-8 bytes) -> Windows-1252 -> "ä" "ae", "ö" "oe",
// "ü" "ue", "ß" "ss", "¤" dropped; everything else kept. A line that is not
// valid UTF-8 is taken as Windows-1252.
QString ConvertCommissionText(const QByteArray& utf8Line);

// Lines of a file's bytes, split at CR LF, LF or CR (a final line break adds
// no line); the bytes of each line unchanged.
QList<QByteArray> SplitByteLines(const QByteArray& bytes);

// Reads "KERARAD.DAT" into ra, sprache, bildnr, kerastr, m.kerazahl, auge,
// anpstr, kommi, gebdat, anpdat, anpzeit and saves its lines (each + CR LF)
// as "KERAMEM.MEM".
// An invalid radius or iris-diameter number (or a missing radius line) shows
// "Fehler bei den Radien!" once; the import goes on with 0 for that value.
// False (the fitter told, the failure logged) when the file cannot be read
// or the copy cannot be written; the import stops there.
bool ImportHandOver(TFittingState& state, const HandOverEnv& env = {});

// What the main window does after the hand-over step.
enum class HandOverOutcome {
    Unreadable,      // the hand-over could not be read or copied: the rest of the show step is skipped
    NewFitting,      // no usable stored fitting: show the lens-kind page, lock the navigation
    StoredFitting,   // altewerte set (weich and aend 18 for a soft string): start the fitting
};

// The hand-over part of showing the main window: ImportHandOver; the axis
// ra[8] normalised and copied into design.axis; normlage from the design;
// konturok, design.ovdi, torisch, kcwahl and indic[0..3] reset; then the
// stored string: anything not starting with 'c', 'h' or 'w' becomes "X", and
// a rigid string that cannot be read is logged ("ADAPTORSTRING-0: " and the
// error), reported (key "_ERR_StoredFitting") and replaced by "X". Loading the parameter-list template and the
// pages stay with the window.
HandOverOutcome RunHandOverShowStep(TFittingState& state, TMultiCurveDesign& design,
                                    const HandOverEnv& env = {});

}  // namespace kepo

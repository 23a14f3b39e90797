// The contour-run action of "<< FLUO >>" and the keratoconus "eps-Wert"
// button on the fitting session: assemble the lens, write ANPASS.DAT, run the
// calculator in the working folder, read its feedback, write LDATEN.TXT. The
// window adds the busy cursor and closes itself when told; the `kepo`
// command runs the same steps. QtCore only.
#pragma once

#include "workspace/assembly.h"
#include "workspace/contour_link.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kepo {

class TFittingSession;

// What the assembly reads from the session's controls and last page view.
TAssemblyControls AssemblyControlsOf(const TFittingSession& session);

// The fitting data list of the current family (KEPODATENSETZEN) on the
// session; the table is the contour link's.
QStringList FittingDataList(TFittingSession& session, ContourLink& link, const QString& programDir);

struct TContourActionOptions {
    QString applicationDir;        // the calculator lies here
    bool fromEpsButton = false;    // keratoconus "eps-Wert": show the p-value, stay open
    int timeoutMs = kCalculatorTimeLimitMs;
};

struct TContourActionResult {
    ContourRunResult run;
    ContourRunMessage message;     // what the fitter was told (empty key: nothing)
    bool fittingStringWritten = false;
    bool closeWindow = false;      // a usable contour from "<< FLUO >>" and LDATEN.TXT written
    std::optional<QString> pValue; // "eps-Wert": text for the p-value field
};

// Runs the action; every message goes through the session's prompter and
// failures are logged. konturok is set once a run has completed with a
// usable contour and LDATEN.TXT is written.
TContourActionResult RunContourAction(TFittingSession& session, ContourLink& link,
                                      const TContourActionOptions& options);

}  // namespace kepo

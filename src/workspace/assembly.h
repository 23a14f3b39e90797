// Lens order data assembly: the current fitting as the 45-key parameter table
// (for the contour calculator and the order side) and as the fitting data
// list of KEY=VALUE lines (for the calculation dialogs). The family rules work
// on copies of the lens record, the indicators and the design record, so the
// fitting keeps its values. QtCore only.
#pragma once

#include "contour_exchange/parameter_table.h"
#include "engine/multicurve_design.h"
#include "workspace/model/fitting_data.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <string>

namespace kepo {

class LogFile;

// Round(x * 10) / 10 and Round(x * 100) / 100, halves to even.
double RoundTenth(double x);
double RoundHundredth(double x);

// The design-table index of a ZU design type item (radio order): 0->2, 1->3,
// 2->4, 3->0, 4->1, 5..8 unchanged.
int ZuDesignIndex(int radioItem);

// The family rules: resets the table to "?", writes the common values and the
// values of `family`. Every argument is a copy; engine operations that the
// rules call change only these copies.
void FillLensParameters(int family, TScrolldaten m, bool telkVariantVisible, const std::string& ausgtyp,
                        bool norev, bool torisch, TIndic indic, TMultiCurveDesign T,
                        contour::TParameterTable& table);

// What the assembly reads from the window's controls.
struct TAssemblyControls {
    bool telkVariantVisible = true;     // "VARIANTE:" of the TELK page shown
    bool noxFlatZoneVisible = false;    // noxFlat "Optikzone : " shown
    int noxFlatZoneItem = 0;            // its item
    // Soft page.
    int softType = 0;                   // "TYP: " item (T-ARC, zMirel, Pelto, Vastra 54)
    int conformType = 0;                // "Conform-Typ:" item
    int profile = 1;                    // "CSProfil:" item
    QString Editconforad;
    QString Editconfodm;
    QString Editconfd0;
    QString Editokldpt;                 // noxFlat "F'v :" as shown
    QString fitter;                     // chosen in the fitter selection, empty none
};

// The parameter table of the current fitting: on the noxFlat page indic[3]
// takes the optic-zone item (-1 when that group is hidden; the one change to
// the fitting), the lines "SEITE: ", "INDIC-1: ", "INDIC-2: " go to the log
// (when given), then FillLensParameters with the fitting's values.
void AssembleLensParameters(int family, TFittingState& state, const TMultiCurveDesign& design,
                            const TAssemblyControls& controls, contour::TParameterTable& table,
                            LogFile* log);

// Number in the shortest general form with the locale's separator ("7.9" ->
// "7,9" for ',').
QString GeneralNumberText(double value, QChar separator);

// Where KEPODATENSETZEN finds "kunde.txt" and how it writes the header
// numbers.
struct TFittingDataEnv {
    QString programDir;     // "kunde.txt" lies here; empty: the current folder
    QChar decimalSeparator = QLatin1Char(',');
    LogFile* log = nullptr;
};

inline const QString kCustomerFile = QStringLiteral("kunde.txt");

// The fitting data list (lines of ListBoxbest): customer header, keratometry,
// then the table rows 1 .. row count - 2 as name=value, then "LOB=" (PORLEN)
// or "DPTFL=" (noxFlat). The soft page fills the table from its fields
// (and takes them into state.wd); every other family assembles it.
QStringList KEPODATENSETZEN(int family, TFittingState& state, const TMultiCurveDesign& design,
                            const TAssemblyControls& controls, contour::TParameterTable& table,
                            const TFittingDataEnv& env);

}  // namespace kepo

// The fitting string: the '#'-separated one-line encoding of a fitting that
// the host stores and hands back in a later "KERARAD.DAT".
//
// Rigid form (written to "LDATEN.TXT", read from `anpstr`):
//   0 "h" (or "c")  1 family letter  2..24 value block (layout A, B or C)
//   25 keratoconus answer code  26 aend  27 indic digits  28 vis flags
//   29 status (optional)
// Soft form (read only): "w#8#" type, base curve, diameter, optic zone,
// profile letter, status.
#pragma once

#include "engine/multicurve_design.h"
#include "workspace/model/fitting_data.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

namespace kepo {

class Prompter;
class LogFile;

// Where the exchange files lie and whom to tell. Null members take the
// program's defaults: the current folder, CurrentPrompter(), the application
// log, the user locale's decimal separator.
struct HandOverEnv {
    QString workingDir;        // empty: bare names relative to the current folder
    Prompter* prompter = nullptr;
    LogFile* log = nullptr;
    QChar decimalSeparator;    // null: DecimalSeparator() of the platform layer

    Prompter& prompterOrDefault() const;
    QChar separatorOrDefault() const;
    QString filePath(const QString& bareName) const;
    void logEntry(const QString& title, const QString& text) const;
};

inline const QString kFittingStringFile = QStringLiteral("LDATEN.TXT");

// Message shown when a stored fitting string cannot be used.
inline const QString kErrStoredFittingKey = QStringLiteral("_ERR_StoredFitting");
inline const QString kErrStoredFittingText = QStringLiteral(
    "Die gespeicherten Anpasswerte aus der Kundendatei konnten nicht gelesen werden.\n"
    "Die Anpassung beginnt neu.");
// Message shown when "LDATEN.TXT" cannot be written.
inline const QString kErrWriteFittingKey = QStringLiteral("_ERR_WriteFittingString");
inline const QString kErrWriteFittingText = QStringLiteral(
    "Die Anpasswerte konnten nicht in die Datei LDATEN.TXT geschrieben werden.");

// Fixed-point text of value with `decimals` decimals, rounded to at most
// `digits` significant digits (half away from zero on the decimal digits),
// with `separator` as decimal separator and no digit grouping.
QString FormatFixed(double value, int decimals, int digits, QChar separator);

// Decimal number with the given separator: blanks around it, a sign and an
// exponent are accepted, digit grouping is not.
std::optional<double> ParseDecimalText(const QString& text, QChar separator);
// Integer: blanks around it and a sign are accepted.
std::optional<int> ParseIntegerText(const QString& text);

// Number in the user's locale format: the first '.' (when the separator is
// ',') or ',' (otherwise) becomes the separator, then the text must be a
// decimal number (blanks around it, sign and exponent allowed).
std::optional<double> ReadLocaleNumber(const QString& text, QChar separator);
// The same with the platform's decimal separator.
std::optional<double> ReadLocaleNumber(const QString& text);

// Steps 1 to 7 of writing: puts the option arrays into stored form (these
// changes stay in state and design) and returns the string with its trailing
// '#'.
QString BuildFittingString(TFittingState& state, TMultiCurveDesign& design, QChar separator);

// Builds the string and writes it as one line + CR LF (Windows-1252) to
// "LDATEN.TXT", replaced atomically. False (the fitter told, the failure
// logged) when the file cannot be written.
bool WriteFittingString(TFittingState& state, TMultiCurveDesign& design,
                        const HandOverEnv& env = {});

// Outcome of reading a stored rigid fitting string.
struct FittingStringError {
    int field = -1;         // index of the offending field, -1 for the count
    QString reason;         // for the log
};

// Reads text into copies of state and design; on success assigns them.
// No message, no log. Returns the error when the string cannot be used
// (state and design then unchanged).
std::optional<FittingStringError> ParseFittingString(const QString& text, TFittingState& state,
                                                     TMultiCurveDesign& design, QChar separator);

// Tells the fitter that the stored values cannot be used and logs why.
void ReportUnreadableFittingString(const QString& text, const FittingStringError& error,
                                   const HandOverEnv& env);

// Reads state.anpstr (rigid form) into the fitting: seite, kcwahl, ausgtyp,
// aend, indic, vis, torisch, status, m, design; a string of the reserved
// family switches to the soft lens. Logs "ADAPTORSTRING-0: " .. "-4: ".
// A string that cannot be read leaves the fitting as it was, tells the
// fitter (key "_ERR_StoredFitting"), logs it and turns the fitting into a
// new one (anpstr "X", altewerte false); returns false then, and the
// fitting start goes on as for a new fitting (neu stays true).
bool ReadFittingString(TFittingState& state, TMultiCurveDesign& design,
                       const HandOverEnv& env = {});

// Splits the soft form at '#'; field 6 becomes "0", "1" or "2" when it
// contains "A", "B" or "C" (tested in this order).
QStringList ReadSoftFittingString(const QString& text);

// Fields of a fitting string: the pieces between the '#'; text after the last
// '#' counts as a field when it is not empty.
QStringList SplitFittingString(const QString& text);

}  // namespace kepo

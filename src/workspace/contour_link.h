// Application side of the contour exchange: the parameter table filled from
// SYSDATOK.DEF, ANPASS.DAT for the calculator, the completion flag, starting
// the calculator next to the application and reading its feedback.
// QtCore only; no file dialog, no message box.
#pragma once

#include <QString>

#include <vector>

#include "contour_exchange/parameter_table.h"

namespace kepo {

// Result codes of get and set by name.
inline constexpr int kContourFound = contour::kFound;           // 0
inline constexpr int kContourNoSuchName = contour::kNoSuchName; // -1
inline constexpr int kContourNoValue = contour::kNoValue;       // -3

class ContourLink {
public:
    ContourLink();

    // Loads SYSDATOK.DEF (line k into row k, header row 0), then every value
    // becomes "?". False with a readable reason when the file cannot be read;
    // the table is then unchanged.
    bool sysdatholen(const QString& file = QStringLiteral("SYSDATOK.DEF"), QString* error = nullptr);
    // Empty when the loaded names are the 45 of the vocabulary in order, else
    // what is wrong (the calculator relies on that order).
    QString vocabularyProblem() const;

    // Writes ANPASS.DAT: line k is the value of parameter row k.
    bool datenspeichern(const QString& file = QStringLiteral("ANPASS.DAT"), QString* error = nullptr);

    // Value by name: kContourFound, kContourNoValue ("?") or kContourNoSuchName
    // (value "?").
    int getValue(const QString& name, QString& value) const;
    QString value(const QString& name) const;
    // kContourFound, or kContourNoSuchName when nothing was changed.
    int setValue(const QString& name, const QString& text);
    // Three decimals with "." whatever the locale.
    int setNumber(const QString& name, double value);
    // Every value "?".
    void reset();

    // Rows for the parameter-list view (row 0 the header).
    const contour::TParameterTable& table() const { return m_table; }
    // The table for the assembly, which fills it by the family rules.
    contour::TParameterTable& mutableTable() { return m_table; }

    // LINSKONT.KON with the sags, then "OK" into LINSKONT.OK.
    bool kontursave(const std::vector<double>& sags, const QString& folder = QStringLiteral("."),
                    QString* error = nullptr);
    // "CANCEL" into LINSKONT.OK; called when the main window closes and no
    // contour run has completed since the start.
    bool konturabbr(const QString& folder = QStringLiteral("."), QString* error = nullptr);

private:
    contour::TParameterTable m_table;
};

// The calculator program next to the application: Curvato.exe on Windows,
// curvato elsewhere.
QString CalculatorPath(const QString& applicationDir);

// The calculator ends a run within this time; a run still going is ended.
inline constexpr int kCalculatorTimeLimitMs = 60000;

// Starts the calculator with RunAndWait in workingDir (empty: the current
// folder) and waits at most timeoutMs. False when it could not be started or
// did not end in time (exitCode then holds the lookup or system code, or
// kRunTimedOut).
bool StartCalculator(const QString& applicationDir, int& exitCode, const QString& workingDir = QString(),
                     int timeoutMs = kCalculatorTimeLimitMs);

inline const QString kFeedbackFileName = QStringLiteral("Kontfeedback.txt");

struct ContourFeedback {
    int code = 0;
    QString err3;
};
// The feedback file in folder: "Kontfeedback.txt" when it exists, else the
// first file whose name is that one in any case (the calculator writes
// "Kontfeedback.TXT"); empty when there is none.
QString FindFeedbackFile(const QString& folder);
// Reads the feedback file of folder. Both lines must be there and line 1
// must be an integer.
bool ReadContourFeedback(const QString& folder, ContourFeedback& feedback, QString* error = nullptr);
// Removes every spelling of the feedback file and LINSKONT.OK from folder, so
// that nothing of an earlier run can pass for the next one. False with the
// reason when a file stays.
bool RemovePreviousRunFiles(const QString& folder, QString* error = nullptr);

// The text for the p-value field: err3 without a leading "p".
QString PValueText(const QString& err3);

// True when the calculator has something to tell: a negative result code, or
// a text in err3 (anything but "?"; with pValueWanted a text starting with
// "p" is the p-value, not a message).
bool FeedbackReportsError(const ContourFeedback& feedback, bool pValueWanted = false);


// Steps of one contour run around the calculator, after the lens has been
// assembled into the table: err3 := "?", write ANPASS.DAT into the working
// folder, and unless the soft-lens page is shown, remove the feedback and
// "OK" of an earlier run, start the calculator in the working folder and
// read its feedback from there.
struct ContourRunResult {
    enum class Stage {
        DataNotWritten,      // ANPASS.DAT could not be written, or files of an earlier run stay
        SoftLensPage,        // ANPASS.DAT written, nothing else to do
        NotStarted,          // the calculator could not be started (exitCode: the reason)
        TimedOut,            // the calculator did not end in time and was ended
        FeedbackUnreadable,  // the feedback file is missing or malformed
        Completed,           // feedback read (it may still report an error)
    };
    Stage stage = Stage::DataNotWritten;
    int exitCode = 0;
    ContourFeedback feedback;
    bool contourSaved = false;   // Completed: LINSKONT.OK holds "OK" (the contour file is complete)
    QString error;   // readable reason for DataNotWritten and FeedbackUnreadable
};
struct ContourRunOptions {
    QString workingDir;          // empty: the current folder
    bool softLensPage = false;
    int timeoutMs = kCalculatorTimeLimitMs;
};
ContourRunResult RunContour(ContourLink& link, const QString& applicationDir, const ContourRunOptions& options);
// In the current folder with the standard time limit.
ContourRunResult RunContour(ContourLink& link, const QString& applicationDir, bool softLensPage);

// True when a completed run gave no usable contour: a negative result code,
// or no "OK" (the contour file could not be written).
bool ContourRunFailed(const ContourRunResult& result);

// What the fitter is told after a run: the text of key in the current
// language with its %1.. filled in (empty key: nothing to tell). A text of
// the calculator beside a usable contour is a note, not an error.
struct ContourRunMessage {
    QString key;
    QString text;
    bool error = false;    // true: shown as an error, else as a note
    ContourRunMessage arg(const QString& value) const { return {key, text.arg(value), error}; }
};
ContourRunMessage DescribeContourRun(const ContourRunResult& result, const QString& calculatorPath,
                                     bool pValueWanted = false);

// Message keys of the contour run.
inline const QString kErrContourDataKey = QStringLiteral("_ERR_ContourData");
inline const QString kErrContourDataText = QStringLiteral(
    "Die Daten für die Konturberechnung konnten nicht geschrieben werden:\n%1");
inline const QString kErrContourNotStartedKey = QStringLiteral("_ERR_ContourNotStarted");
inline const QString kErrContourNotStartedText = QStringLiteral(
    "Das Konturprogramm %1 konnte nicht gestartet werden (Code %2).");
inline const QString kErrContourTimeoutKey = QStringLiteral("_ERR_ContourTimeout");
inline const QString kErrContourTimeoutText = QStringLiteral(
    "Das Konturprogramm hat nach %1 Sekunden nicht geendet und wurde beendet.");
inline const QString kErrContourFeedbackKey = QStringLiteral("_ERR_ContourFeedback");
inline const QString kErrContourFeedbackText = QStringLiteral(
    "Die Rückmeldung des Konturprogramms (Kontfeedback.TXT) fehlt oder ist nicht lesbar:\n%1");
inline const QString kErrContourFailedKey = QStringLiteral("_ERR_ContourFailed");
inline const QString kErrContourFailedText = QStringLiteral(
    "Die Kontur konnte nicht berechnet werden (Code %1).\n%2\nBitte ändern Sie die Linse.");
inline const QString kErrContourNotSavedKey = QStringLiteral("_ERR_ContourNotSaved");
inline const QString kErrContourNotSavedText = QStringLiteral(
    "Das Konturprogramm konnte die Kontur nicht speichern (LINSKONT.KON).\nBitte prüfen Sie den Arbeitsordner.");
inline const QString kTextContourNoteKey = QStringLiteral("_TEXT_ContourNote");
inline const QString kTextContourNoteText = QStringLiteral("Das Konturprogramm meldet:\n%1");

}  // namespace kepo

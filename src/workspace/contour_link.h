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

// Starts the calculator with RunAndWait in the current working folder and
// waits without time limit. False when it could not be started (exitCode
// then holds the lookup or system code).
bool StartCalculator(const QString& applicationDir, int& exitCode);

struct ContourFeedback {
    int code = 0;
    QString err3;
};
// Reads "Kontfeedback.txt" from folder (the calculator writes
// "Kontfeedback.TXT"; on case-sensitive file systems any spelling of the name
// is accepted). Both lines must be there and line 1 must be an integer.
bool ReadContourFeedback(const QString& folder, ContourFeedback& feedback, QString* error = nullptr);

// The text for the p-value field: err3 without a leading "p".
QString PValueText(const QString& err3);

// Steps of one contour run around the calculator, after the lens has been
// assembled into the table: err3 := "?", write ANPASS.DAT, and unless the
// soft-lens page is shown, start the calculator and read its feedback.
struct ContourRunResult {
    enum class Stage { DataNotWritten, SoftLensPage, NotStarted, FeedbackUnreadable, Completed };
    Stage stage = Stage::DataNotWritten;
    int exitCode = 0;
    ContourFeedback feedback;
    QString error;   // readable reason for DataNotWritten and FeedbackUnreadable
};
ContourRunResult RunContour(ContourLink& link, const QString& applicationDir, bool softLensPage);

}  // namespace kepo

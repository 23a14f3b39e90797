// The calculation buttons of the main window and the refraction dialogs:
// each button fills the fitting data list and shows its dialog modally with
// that list and the settings file. The dialogs are created once, with the
// main window, and reused.
#pragma once

#include <QObject>
#include <QStringList>

namespace kepo {

class TBRefForm;
class TBRefWLSphForm;
class TFormLT;
class TRefractionForm;
class TUeberClForm;
class TURefForm;

class TRefractionDialogs : public QObject {
    Q_OBJECT
public:
    explicit TRefractionDialogs(TFormLT& window);

    TBRefForm* BRefForm = nullptr;            // "ACL Berechnung"
    TUeberClForm* UeberClForm = nullptr;      // "Endgültige Berechnung"
    TURefForm* URefForm = nullptr;            // over-refraction on the stored trial lens
    TBRefWLSphForm* BRefWLSphForm = nullptr;  // "CL Berechnung" of the soft page

    // The session hooks of the calculation buttons.
    void OpenRigidCalculation();
    void OpenSoftCalculation();
    void OpenFinalCalculation();
    // Over-refraction over the stored trial lens; `lines` already holds the
    // stored lens (r0flML, r0stML, r0ML, nML), newData the fitter's answer.
    void OpenOverRefraction(const QStringList& lines, bool newData);

private:
    QStringList FittingDataList();
    // Language, settings file, value list and the main-window context.
    void Prepare(TRefractionForm& dialog, const QStringList& lines);

    TFormLT& m_window;
};

// Creates the dialogs as children of the window and connects the session's
// calculation hooks to them.
TRefractionDialogs* ConnectRefractionDialogs(TFormLT& window);

}  // namespace kepo

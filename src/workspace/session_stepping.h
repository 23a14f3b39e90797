// The stepping rules on the fitting session: a spin button, adjust button,
// radio group or check box of a family page by its control name, followed by
// the page refresh where the rule asks for it. The window, the `kepo` command
// and the tests call these; the window only forwards the click.
#pragma once

#include "workspace/stepping.h"

#include <QString>

namespace kepo {

class TFittingSession;

struct TSessionStep {
    bool known = false;       // the control has a rule on the current page
    bool changed = false;     // a value, flag or control value changed
    bool refreshed = false;   // RefreshPage ran (the window applies View())
    QString profilePicture;   // "CSProfil:" picture to show again, empty none
    bool badItem = false;     // the radio group has no such item
    QString badField;         // a field whose text is no number (the fitter was told)
};

// Message when a soft field holds no number; %1 is its text.
inline const QString kErrSoftValueKey = QStringLiteral("_ERR_SoftValue");
inline const QString kErrSoftValueText = QStringLiteral("Der Wert \"%1\" ist keine gültige Zahl.");

TSessionStep StepControl(TFittingSession& session, const QString& control, TStepDir dir);
TSessionStep ClickControl(TFittingSession& session, const QString& control);
// Radio group item, or check box state (1 set, 0 cleared). "SoftLensRadioGroup"
// is the soft type choice of the session's workflow.
TSessionStep SelectItem(TFittingSession& session, const QString& control, int item);

// True when control names a radio group or check box SelectItem knows.
bool IsChoiceControl(const QString& control);

}  // namespace kepo

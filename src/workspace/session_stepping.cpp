// The stepping rules bound to TFittingSession.
#include "workspace/session_stepping.h"

#include "localization/texts.h"
#include "platform/prompter.h"
#include "workspace/fitting_session.h"

#include <QDir>

namespace kepo {

namespace {

inline const QString kSoftTypeGroup = QStringLiteral("SoftLensRadioGroup");

// Builds a scene over the session's state, design and control records. It adds the decimal
// separator as a Latin-1 byte and the Pelto prefix text from Misc, which PeltoLetterIndex strips
// before reading fit letters.
TStepScene SceneOf(TFittingSession& session)
{
    TStepScene s{session.State(), session.Design(), session.Controls()};
    s.decimalSeparator = session.Settings().decimalSeparator.toLatin1();
    s.peltoPrefix = Misc(QStringLiteral("Typ"), QStringLiteral("EXtx25")).toStdString();
    return s;
}

// Copies the rule's known and changed flags. RefreshPage runs only when the rule asks for it, and
// refreshed tells the window to apply View() afterwards.
TSessionStep Finish(TFittingSession& session, const TStepResult& r)
{
    TSessionStep out;
    out.known = r.known;
    out.changed = r.changed;
    if (r.refresh) {
        session.RefreshPage();
        out.refreshed = true;
    }
    return out;
}

}  // namespace

TSessionStep StepControl(TFittingSession& session, const QString& control, TStepDir dir)
{
    TStepScene s = SceneOf(session);
    const TStepResult r = StepControl(s, control.toStdString(), dir);
    TSessionStep out = Finish(session, r);
    // A non-empty bad field means a soft field held no number; the step stopped there, and the
    // fitter is warned with the field's text in place of %1.
    if (!r.badField.empty()) {
        out.badField = QString::fromStdString(r.badField);
        session.Prompt().warn(Misc(kErrSoftValueText, kErrSoftValueKey).arg(QString::fromStdString(r.badText)));
    }
    return out;
}

TSessionStep ClickControl(TFittingSession& session, const QString& control)
{
    TStepScene s = SceneOf(session);
    return Finish(session, ClickControl(s, control.toStdString()));
}

TSessionStep SelectItem(TFittingSession& session, const QString& control, int item)
{
    // The soft type group bypasses the rule table. Outside the soft family it reports an unknown
    // control. Items 0..3 are valid, so 4 or -1 set badItem. For a valid item,
    // SoftLensRadioGroupClick runs and refreshed is set without a RefreshPage call here.
    if (control == kSoftTypeGroup) {
        TSessionStep out;
        if (session.State().seite != kFamilySoft) return out;
        out.known = true;
        out.badItem = item < 0 || item > 3;
        if (out.badItem) return out;
        out.changed = true;
        session.SoftLensRadioGroupClick(item);
        out.refreshed = true;
        return out;
    }
    TStepScene s = SceneOf(session);
    const TStepResult r = SelectItem(s, control.toStdString(), item);
    TSessionStep out = Finish(session, r);
    out.badItem = r.badItem;
    // The profile picture is T-ARC_<item>.bmp in the template folder; item 2, for example, gives
    // T-ARC_2.bmp.
    if (r.reloadProfilePicture)
        out.profilePicture =
            QDir(session.Settings().templatePath).filePath(QStringLiteral("T-ARC_%1.bmp").arg(item));
    return out;
}

bool IsChoiceControl(const QString& control)
{
    if (control == kSoftTypeGroup) return true;
    const std::string name = control.toStdString();
    for (std::string_view c : ChoiceControls())
        if (c == name) return true;
    return false;
}

}  // namespace kepo

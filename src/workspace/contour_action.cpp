// The contour-run action on the fitting session.
#include "workspace/contour_action.h"

#include "platform/log.h"
#include "platform/prompter.h"
#include "workspace/fitting_session.h"
#include "workspace/fitting_string.h"

namespace kepo {

// Builds the assembly's view of the window from the session. Whether the TELK variant group and
// the noxFlat zone group are visible comes from the last page view. The item indexes and the
// soft-page texts come from the stored controls.
TAssemblyControls AssemblyControlsOf(const TFittingSession& session)
{
    const TPageControls& c = session.Controls();
    const TPageView& view = session.View();
    TAssemblyControls a;
    a.telkVariantVisible = !view.hidden(QStringLiteral("RadioGroupTelkNF"));
    a.noxFlatZoneVisible = !view.hidden(QStringLiteral("RadioGroupOKLOZ"));
    a.noxFlatZoneItem = c.RadioGroupOKLOZ;
    a.softType = c.SoftLensRadioGroup;
    a.conformType = c.RadioGroupConform;
    a.profile = c.RadioGroupCSProfil;
    a.Editconforad = QString::fromStdString(c.Editconforad);
    a.Editconfodm = QString::fromStdString(c.Editconfodm);
    a.Editconfd0 = QString::fromStdString(c.Editconfd0);
    // The noxFlat F'v text is taken from the page view when that control has text. Otherwise it is
    // formatted from state.m.dpt with two decimals and the session's separator, so the assembly
    // always gets a value.
    const TControlView* dpt = view.find(QStringLiteral("Editokldpt"));
    a.Editokldpt = dpt != nullptr && dpt->text
                       ? *dpt->text
                       : FormatFixed(session.State().m.dpt, 2, 3, session.Settings().decimalSeparator);
    return a;
}

// The family is state.seite, so the list follows the page now selected. The contour link's table
// is filled in place and keeps those values after the call.
QStringList FittingDataList(TFittingSession& session, ContourLink& link, const QString& programDir)
{
    TFittingDataEnv env;
    env.programDir = programDir;
    env.decimalSeparator = session.Settings().decimalSeparator;
    env.log = &session.Log();
    return KEPODATENSETZEN(session.State().seite, session.State(), session.Design(), AssemblyControlsOf(session),
                           link.mutableTable(), env);
}

TContourActionResult RunContourAction(TFittingSession& session, ContourLink& link,
                                      const TContourActionOptions& options)
{
    TContourActionResult result;
    TFittingState& state = session.State();
    // The lens must be assembled first, because RunContour writes this table as ANPASS.DAT. The
    // assembly may also set indic[3] on the noxFlat page.
    AssembleLensParameters(state.seite, state, session.Design(), AssemblyControlsOf(session), link.mutableTable(),
                           &session.Log());

    ContourRunOptions run;
    run.workingDir = session.Settings().workingDir;
    // On the soft page the run stops after ANPASS.DAT with stage SoftLensPage and an empty
    // message. The early return below then leaves konturok as it was.
    run.softLensPage = state.seite == kFamilySoft;
    run.timeoutMs = options.timeoutMs;
    result.run = RunContour(link, options.applicationDir, run);
    result.message = DescribeContourRun(result.run, CalculatorPath(options.applicationDir), options.fromEpsButton);

    // Every stage but Completed ends here. Something is logged and shown only when
    // DescribeContourRun produced a key.
    if (result.run.stage != ContourRunResult::Stage::Completed) {
        if (!result.message.key.isEmpty()) {
            session.Log().Add(kLogError, result.message.text);
            session.Prompt().error(result.message.text);
        }
        return result;
    }

    const ContourFeedback& feedback = result.run.feedback;
    session.Log().Add(kLogSystem, QStringLiteral("KONTUR: %1 %2").arg(feedback.code).arg(feedback.err3));
    // A completed run still fails on a negative code or a missing "OK" flag.
    if (ContourRunFailed(result.run)) {
        // No contour: the fitter changes the lens; nothing is handed back.
        session.Log().Add(kLogError, result.message.text);
        session.Prompt().error(result.message.text);
        return result;
    }

    HandOverEnv env;
    env.workingDir = session.Settings().workingDir;
    env.prompter = &session.Prompt();
    env.log = &session.Log();
    env.decimalSeparator = session.Settings().decimalSeparator;
    // LDATEN.TXT is written only for a usable contour. konturok is set only after that write
    // succeeds.
    result.fittingStringWritten = WriteFittingString(state, session.Design(), env);
    if (!result.fittingStringWritten)
        return result;   // reported by the writer; the window stays open
    state.konturok = true;

    if (options.fromEpsButton) {
        // A computed p-value in the feedback reaches the field; otherwise the
        // table's err3 ("?").
        const QString err3 = feedback.err3.startsWith(u'p') ? feedback.err3 : link.value(QStringLiteral("err3"));
        result.pValue = PValueText(err3);
    }
    // The contour is there; a text of the calculator beside it (such as the
    // note on the optic-zone edge) is shown before the lens is handed back.
    if (!result.message.key.isEmpty())
        session.Prompt().warn(result.message.text);
    // The eps-Wert button keeps the window open to show the p-value; "<< FLUO >>" closes it.
    result.closeWindow = !options.fromEpsButton;
    return result;
}

}  // namespace kepo

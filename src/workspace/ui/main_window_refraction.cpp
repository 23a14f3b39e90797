/*
 * Builds the refraction dialogs as children of the main window and fills them from the current
 * fitting. The constructor creates the four forms once, and each Open method reuses the same form
 * object. ConnectRefractionDialogs puts three of the Open methods into the session hooks, so
 * session code can open a dialog without knowing the forms. Each Open method collects the lines of
 * ListBoxbest, passes them through Prepare to load the window's state into the form, and then
 * shows the form modally with exec.
 */
#include "workspace/ui/refraction_dialogs.h"

#include "localization/texts.h"
#include "platform/app_paths.h"
#include "platform/prompter.h"
#include "refraction/refraction_dialog.h"
#include "refraction/ui/bref_form.h"
#include "refraction/ui/bref_wlsph_form.h"
#include "refraction/ui/overrefraction_forms.h"
#include "workspace/fitting_session.h"
#include "workspace/ui/main_window.h"

#include <QLineEdit>
#include <QListWidget>

namespace kepo {

// The window becomes the QObject parent, so Qt deletes this object with the window. The forms are
// children of the window as well, so they live until the window is destroyed.
TRefractionDialogs::TRefractionDialogs(TFormLT& window) : QObject(&window), m_window(window)
{
    BRefForm = new TBRefForm(&window);
    UeberClForm = new TUeberClForm(&window);
    URefForm = new TURefForm(&window);
    BRefWLSphForm = new TBRefWLSphForm(&window);
}

QStringList TRefractionDialogs::FittingDataList()
{
    // When the session hook is set, it refills ListBoxbest first, so the copied lines match the
    // current fitting. When the hook is unset, the list is read as it stands.
    if (const auto& fill = m_window.Session().Hooks().FillFittingDataList) fill();
    QStringList lines;
    for (int i = 0; i < m_window.ListBoxbest->count(); ++i) lines << m_window.ListBoxbest->item(i)->text();
    return lines;
}

void TRefractionDialogs::Prepare(TRefractionForm& dialog, const QStringList& lines)
{
    const TFittingState& state = m_window.State();
    // The language code is read once and used twice: to translate the dialog and to build the
    // transformer passed along with the ini name.
    const QString language = QString::fromStdString(state.CurrentLanguage);
    m_window.ApplyLanguage(language, &dialog);
    dialog.SetValueList(lines);
    dialog.SetIniName(m_window.IniName(), CCTransformer(language));
    dialog.SetTorisch(state.torisch);
    dialog.SetFeature(QString::fromStdString(state.FEATURE));
}

void TRefractionDialogs::OpenRigidCalculation()
{
    const QStringList lines = FittingDataList();
    // A stored trial lens of this fitting is offered here once the
    // fitting-record store exists.
    Prepare(*BRefForm, lines);
    // SetAcl gets true for every language code except PLK.
    BRefForm->SetAcl(QString::fromStdString(m_window.State().CurrentLanguage) != u"PLK");
    BRefForm->exec();
}

void TRefractionDialogs::OpenSoftCalculation()
{
    QStringList lines = FittingDataList();
    const TFittingState& state = m_window.State();
    if (state.weich) {
        // When the soft radio group is at item 2, the text of Editconforad is appended as an
        // RTEXT= line. If that field is not found, the line ends with an empty string.
        if (m_window.Session().Controls().SoftLensRadioGroup == 2) {   // Pelto
            const auto* baseCurve = m_window.findChild<QLineEdit*>(QStringLiteral("Editconforad"));
            lines << QStringLiteral("RTEXT=") + (baseCurve ? baseCurve->text() : QString());
        }
        Prepare(*BRefWLSphForm, lines);
        BRefWLSphForm->exec();
        return;
    }
    // The flat Nox family skips the dialogs and opens the order view with the ini name, false, and
    // the lines plus an extra dptfl1 entry.
    if (state.seite == kFamilyNoxFlat) {
        lines << QStringLiteral("dptfl1=0,75");
        OpenOrderView({m_window.IniName(), false, lines});
        return;
    }
    // A rigid fitting on the soft page: the final lens needs the stored
    // trial lens, which the fitting-record store will provide.
    CurrentPrompter().inform(Misc(QStringLiteral("Für den vorliegenden Fall wurde noch keine ACL angewendet !\r\n"
                                                 "Berechnung nur über eine ACL möglich"),
                                  QStringLiteral("_ERR_ACLNotExist")));
}

void TRefractionDialogs::OpenFinalCalculation()
{
    QStringList lines;
    // Unlike the other Open methods, this one does not run the fill hook, so it shows ListBoxbest
    // as it was last filled.
    for (int i = 0; i < m_window.ListBoxbest->count(); ++i) lines << m_window.ListBoxbest->item(i)->text();
    Prepare(*UeberClForm, lines);
    UeberClForm->exec();
}

void TRefractionDialogs::OpenOverRefraction(const QStringList& lines, bool newData)
{
    Prepare(*URefForm, lines);
    // The newData flag is set after Prepare, so Prepare's loading cannot overwrite it.
    URefForm->SetNewData(newData);
    URefForm->exec();
}

TRefractionDialogs* ConnectRefractionDialogs(TFormLT& window)
{
    // The lambdas capture this raw pointer, so a hook is only valid while the window that owns the
    // object still exists.
    auto* dialogs = new TRefractionDialogs(window);
    TSessionHooks& hooks = window.Session().Hooks();
    hooks.OpenRigidCalculation = [dialogs] { dialogs->OpenRigidCalculation(); };
    hooks.OpenSoftCalculation = [dialogs] { dialogs->OpenSoftCalculation(); };
    hooks.OpenFinalCalculation = [dialogs] { dialogs->OpenFinalCalculation(); };
    return dialogs;
}

}  // namespace kepo

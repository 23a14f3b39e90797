// TFittingSession: the one fitting in progress and its workflow, without a
// window. It owns the fitting state, the multi-curve design record and the
// control values the rules read; its operations are the handlers of the
// family pages (start, lens kind, proposal, page change, sub-type, design
// type and geometry switches, advice, calculation buttons), and RefreshPage
// computes what every page shows. The main window, the `kepo` command and the
// tests drive the same object. QtCore only.
#pragma once

#include "engine/multicurve_design.h"
#include "workspace/model/fitting_data.h"
#include "workspace/model/page_controls.h"
#include "workspace/page_view.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>

namespace kepo {

class LogFile;
class Prompter;

// Settings the session reads besides the fitting state.
struct TSessionSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QString workingDir;            // hand-over and fitting-string files; empty = current folder
    QString templatePath;          // pictures of the soft page ("T-ARC_" + index + ".bmp")
    bool hideFirstZuKcTypes = false;   // Spanish: first ZU and KC design types hidden
};

// What later work fills in. Empty functions do nothing; the session calls
// each at its place in the workflow.
struct TSessionHooks {
    // Fills the fitting data list (`ListBoxbest`) from the current fitting.
    std::function<void()> FillFittingDataList;
    // Trial-lens calculation of the rigid pages (fitting-record look-up,
    // spectacle-refraction dialog).
    std::function<void()> OpenRigidCalculation;
    // Calculation of the soft and noxFlat pages (soft-lens refraction,
    // order view, over-refraction with the stored trial lens).
    std::function<void()> OpenSoftCalculation;
    // Final calculation (over-lens dialog).
    std::function<void()> OpenFinalCalculation;
    // "<< FLUO >>": contour run, fitting string, close.
    std::function<void()> FluoSimulation;
    // The family page control is hidden while an advice box is open.
    std::function<void(bool visible)> FamilyPagesVisible;
    // The family page `seite` is shown again after a calculation dialog.
    std::function<void()> ShowFamilyPage;
};

class TFittingSession {
public:
    TFittingSession(Prompter& prompter, LogFile& log, TSessionSettings settings = {});
    virtual ~TFittingSession() = default;

    TFittingSession(const TFittingSession&) = delete;
    TFittingSession& operator=(const TFittingSession&) = delete;

    // --- State, readable and writable by the window, stepping and assembly.
    TFittingState& State() { return FState; }
    const TFittingState& State() const { return FState; }
    TMultiCurveDesign& Design() { return FDesign; }
    const TMultiCurveDesign& Design() const { return FDesign; }
    TPageControls& Controls() { return FControls; }
    const TPageControls& Controls() const { return FControls; }
    TSessionSettings& Settings() { return FSettings; }
    const TSessionSettings& Settings() const { return FSettings; }
    TSessionHooks& Hooks() { return FHooks; }
    Prompter& Prompt() { return FPrompter; }
    LogFile& Log() { return FLog; }
    // The view of the last refresh.
    const TPageView& View() const { return FView; }

    // --- Workflow.
    // Resumes stored values or proposes; the end of the show step and the
    // lens-kind buttons call it.
    void StartFitting();
    // "Weiche Linse" (soft true) / "Formstabile Linse".
    void ButtonhartClick(bool soft);
    // "MORVA Vorschlag".
    void MorvaOfferBTNClick() { ProposeLens(); }
    void ProposeLens();
    // A family page entered; fromNavBar: the navigation bar chose `page`.
    void PageContChange(int page, bool fromNavBar);
    // Navigation-bar family button by tag 0..7.
    void NavFamilyClick(int tag);

    // Sub-type switches (t = 0 spherical, 1 MAC / toric, 2 toric).
    void SwitchVantoSubType(int t, bool recompute);
    void SwitchTelkSubType(int t, bool recompute);
    void SwitchZuSubType(int t, bool recompute);
    void SwitchKeraSubType(int t, bool recompute);
    void SwitchPorlenSubType(int t, bool recompute);
    void SwitchPorlenGeometry(int g, bool recompute);
    // User clicks on the "TYP:" and "GEOMETRIE:" groups: act only when the
    // group's user-click tag is set, and clear it.
    void VANTORadioGroupClick(int item);
    void TELKRadioGroupClick(int item);
    void ZURadioGroupClick(int item);
    void KERARadioGroupClick(int item);
    void PORLENRadioGroupClick(int item);
    void PorlenGeometryClick(int item);
    // "VARIANTE:" of the TELK page.
    void TelkVariantClick(int item);

    void ChangeZuDesignType(int n, bool refresh);
    // The ZU type lists clicked (spherical or toric list).
    void RadiogroupZUClick(int item);
    void RadioGroupZUtoClick(int item);
    // page 0 spherical / 1 toric.
    void ChangeKeraType(int page, int n, bool refresh);
    void RadGrZUKCClick(int item) { ChangeKeraType(0, item, true); }
    void RadGrTokcClick(int item) { ChangeKeraType(1, item, true); }

    void CheckLensKindAdvice(int t, double x);
    void SollantaBaseCurve(bool refresh);
    // Soft type chosen on the soft page ("TYP: ").
    void SoftLensRadioGroupClick(int item);

    // Calculation buttons.
    void LensCalculateBTNClick();
    void CalculateBTNClick();
    void FluoSimulationBTNClick();

    // --- Page display.
    // Writes the current fitting into the controls of family `page` and
    // returns what every page shows (also kept as View()).
    const TPageView& RefreshPage(int page);
    const TPageView& RefreshPage() { return RefreshPage(FState.seite); }

    // The hand-over as the fitter sees it: eye, commission, keratometry.
    QString HandOverSummary() const;

    // Number texts in the page formats (locale separator).
    QString Radius(double v) const;        // 2 decimals
    QString Diameter(double v) const;      // 1 decimal
    QString Sag(double v) const;           // 3 decimals

protected:
    // Calls a hook when it is set.
    template <class F, class... A>
    static void Call(const F& f, A&&... a)
    {
        if (f) f(std::forward<A>(a)...);
    }

private:
    void RunProposal();
    void ReadSoftStoredValues();
    void RefreshVanto(TPageView& v);
    void RefreshTelk(TPageView& v);
    void RefreshZu(TPageView& v);
    void RefreshKera(TPageView& v);
    void RefreshSollanta(TPageView& v);
    void RefreshPorlen(TPageView& v);
    void RefreshNoxFlat(TPageView& v);
    void RefreshSoft(TPageView& v);
    void PutSoftFieldsIntoView();
    void SetTypeList(int family);
    void PorlenLiftOff(TPageView& v, int sub);

    Prompter& FPrompter;
    LogFile& FLog;
    TSessionSettings FSettings;
    TSessionHooks FHooks;
    TFittingState FState;
    TMultiCurveDesign FDesign;
    TPageControls FControls;
    TPageView FView;
};

}  // namespace kepo

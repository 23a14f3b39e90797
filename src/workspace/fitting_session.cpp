// TFittingSession: workflow of the family pages and the page display rules.
#include "workspace/fitting_session.h"

#include "engine/quadrant.h"
#include "engine/reverse.h"
#include "engine/rigid.h"
#include "engine/soft.h"
#include "engine/surface.h"
#include "engine/toric.h"
#include "localization/texts.h"
#include "platform/log.h"
#include "platform/prompter.h"
#include "workspace/fitting_string.h"
#include "workspace/shell_logic.h"

#include <cmath>

namespace kepo {

// Navigation tags 0..7 follow the page order Vanto, TELK, ZU, keratoconus, Sollanta, PORLEN,
// noxFlat, soft. FamilyOfNavTag is the inverse, and both give -1 outside that set.
int NavTagOfFamily(int family)
{
    switch (family) {
    case kFamilyVanto: return 0;
    case kFamilyTelk: return 1;
    case kFamilyZu: return 2;
    case kFamilyKeratoconus: return 3;
    case kFamilySollanta: return 4;
    case kFamilyPorlen: return 5;
    case kFamilyNoxFlat: return 6;
    case kFamilySoft: return 7;
    default: return -1;
    }
}

int FamilyOfNavTag(int tag)
{
    constexpr int kFamilies[8] = {kFamilyVanto, kFamilyTelk, kFamilyZu, kFamilyKeratoconus,
                                  kFamilySollanta, kFamilyPorlen, kFamilyNoxFlat, kFamilySoft};
    return tag >= 0 && tag < 8 ? kFamilies[tag] : -1;
}

// Sub 0 gives "Sph"; every other value gives "To".
QString PorlenSuffix(int sub) { return sub == 0 ? QStringLiteral("Sph") : QStringLiteral("To"); }

QString PorlenQuadrantName(const QString& stem, int quadrant, int sub)
{
    static const char* const kAngles[4] = {"0", "90", "180", "270"};
    // quadrant & 3 keeps the index in 0..3, so quadrant 4 wraps to "0". For example, stem "r",
    // quadrant 1, sub 1 gives "r90To".
    return stem + QLatin1String(kAngles[quadrant & 3]) + PorlenSuffix(sub);
}

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Trunc of the original (towards zero), safe against a representation just
// below a whole number.
int TruncI(double x) { return int(std::trunc(x + (x >= 0 ? 1e-9 : -1e-9))); }

// Scope in which handlers do nothing (grfrei false), restored on exit.
class TLockHandlers {
public:
    // Saves the flag and clears it. The destructor puts back the saved value, so a nested lock
    // leaves the outer lock's state intact.
    explicit TLockHandlers(bool& grfrei) : m_grfrei(grfrei), m_old(grfrei) { m_grfrei = false; }
    ~TLockHandlers() { m_grfrei = m_old; }
private:
    bool& m_grfrei;
    bool m_old;
};

void Text(TPageView& v, const QString& name, const QString& text) { v[name].text = text; }
void Item(TPageView& v, const QString& name, int item) { v[name].itemIndex = item; }

}  // namespace

TFittingSession::TFittingSession(Prompter& prompter, LogFile& log, TSessionSettings settings)
    : FPrompter(prompter), FLog(log), FSettings(std::move(settings))
{
}

// Radii use two decimals, diameters one and sags three, all with the session's decimal separator.
QString TFittingSession::Radius(double v) const { return FormatFixed(v, 2, 5, FSettings.decimalSeparator); }
QString TFittingSession::Diameter(double v) const { return FormatFixed(v, 1, 5, FSettings.decimalSeparator); }
QString TFittingSession::Sag(double v) const { return FormatFixed(v, 3, 5, FSettings.decimalSeparator); }

// ---------------------------------------------------------------------------
// Start and lens kind.

void TFittingSession::StartFitting()
{
    TFittingState& s = FState;
    s.neu = true;
    s.memozahl = 35;
    s.kcwahl = 0;
    // Stored values are read only for rigid lenses when altewerte is set. A successful read clears
    // neu, so the stored lens is shown instead of a new proposal.
    if (!s.weich && s.altewerte) {
        HandOverEnv env;
        env.workingDir = FSettings.workingDir;
        env.prompter = &FPrompter;
        env.log = &FLog;
        env.decimalSeparator = FSettings.decimalSeparator;
        if (ReadFittingString(s, FDesign, env)) s.neu = false;
    }
    if (!s.weich) {
        if (s.neu) {
            ProposeLens();
        } else {
            // Rebuilds the current family's lens before the stored values are shown.
            // PageContChange returns at once while grfrei is false.
            PageContChange(s.seite, false);   // does nothing before the first refresh
            RefreshPage(s.seite);
        }
        return;
    }
    // Soft lens.
    if (s.aend != 18) s.aend = 17;
    s.seite = kFamilySoft;
    const QString stored = Q(s.anpstr);
    // neuewl is recomputed only when altewerte is set; otherwise it keeps its earlier value.
    if (s.altewerte) s.neuewl = stored.size() > 2 && stored[2] == QLatin1Char('8');
    {
        // The lock sets grfrei false, so setting the soft type group here sets off no handler.
        TLockHandlers lock(s.grfrei);
        int type = 0;
        // The soft type is read from the fifth character of anpstr when that is a digit. A value
        // outside 0..3 falls back to 0.
        if (s.neuewl && stored.size() > 4 && stored[4].isDigit()) type = stored[4].digitValue();
        FControls.SoftLensRadioGroup = type >= 0 && type <= 3 ? type : 0;
    }
    RefreshPage(kFamilySoft);
    // Stored soft values are read after the refresh, so the view fields they write are the last
    // ones set.
    if (s.neuewl) ReadSoftStoredValues();
}

void TFittingSession::ReadSoftStoredValues()
{
    // Fields 3 to 5 fill the three soft edit texts and field 6 the profile. A missing field leaves
    // its control as it was.
    const QStringList f = ReadSoftFittingString(Q(FState.anpstr));
    if (f.size() > 3) FControls.Editconforad = f[3].toStdString();
    if (f.size() > 4) FControls.Editconfodm = f[4].toStdString();
    if (f.size() > 5) FControls.Editconfd0 = f[5].toStdString();
    bool ok = false;
    // A missing or non-numeric profile, or one outside 0..2, gives profile 1.
    const int profile = f.size() > 6 ? f[6].trimmed().toInt(&ok) : 1;
    FControls.RadioGroupCSProfil = ok && profile >= 0 && profile <= 2 ? profile : 1;
    if (f.size() > 7) {
        const int status = f[7].trimmed().toInt(&ok);
        // A status field that is not an integer gives status 0. With no field 7, status is
        // unchanged.
        FState.status = ok ? status : 0;
    }
    PutSoftFieldsIntoView();
}

void TFittingSession::PutSoftFieldsIntoView()
{
    Text(FView, "Editconforad", Q(FControls.Editconforad));
    Text(FView, "Editconfodm", Q(FControls.Editconfodm));
    Text(FView, "Editconfd0", Q(FControls.Editconfd0));
    Item(FView, "RadioGroupCSProfil", FControls.RadioGroupCSProfil);
    // The profile picture is built from the template folder. For example, profile 2 gives
    // templatePath + "T-ARC_2.bmp".
    FView.softProfilePicture =
        FSettings.templatePath + "T-ARC_" + QString::number(FControls.RadioGroupCSProfil) + ".bmp";
}

void TFittingSession::ButtonhartClick(bool soft)
{
    FState.weich = soft;
    // For a soft lens the view switches to the soft page first. PageContChange then runs for the
    // soft page and again for the current seite, and StartFitting decides what to show.
    if (soft) {
        FView.page = kFamilySoft;
        PageContChange(kFamilySoft, false);
    }
    PageContChange(FState.seite, false);
    StartFitting();
}

void TFittingSession::NavFamilyClick(int tag)
{
    const int family = FamilyOfNavTag(tag);
    // Unknown tags are ignored. fromNavBar true makes the chosen family the new seite.
    if (family < 0) return;
    PageContChange(family, true);
}

// ---------------------------------------------------------------------------
// Proposal.

void TFittingSession::ProposeLens()
{
    TFittingState& s = FState;
    TScrolldaten& m = s.m;
    TMultiCurveDesign& T = FDesign;
    // Without keratometry nothing changes, and grfrei keeps its value.
    if (s.ra[0] == 0.0) return;   // no keratometry, no proposal
    // 1
    s.grfrei = false;
    s.aend = 0;
    s.torisch = false;
    s.kcwahl = 0;
    m.dg = kDgFromIris;
    T.dg = kDgFromIris;
    // 2
    if (m.kerazahl > 0) {
        const QString text = Misc("Keratokonus Stadium", "EXtx30") + " " + Q(s.kerastr) + "\n" +
                             Misc("KC-Anpassung betätigen", "EXtx4");
        if (FPrompter.ask(text, Misc("Bestätigen:", "_t_err_Confirm"))) {
            m.dg = kDgStandard;
            T.dg = kDgStandard;
            s.kcwahl = 2;
        } else {
            s.kcwahl = 1;
            Call(FHooks.FamilyPagesVisible, true);
        }
    }
    RunProposal();
    // 14
    s.grfrei = true;
    RefreshPage(s.seite);
}

void TFittingSession::RunProposal()
{
    TFittingState& s = FState;
    TScrolldaten& m = s.m;
    TMultiCurveDesign& T = FDesign;
    const TRadSatz& ra = s.ra;
    // 3, 4
    s.seite = kNoFamily;
    s.vis[0] = false;
    s.vis[1] = false;
    ProposeRigidLens(ra, m, kProposeFull, s.seite, true);
    // 5
    s.indic[1] = 0;
    if (s.seite == kFamilyTelk) {
        ProposeRigidLens(ra, m, kProposeFull, s.seite, true);
        const int c = EccentricityClassFine(m.epshh);
        // For TELK, the prolate-fine eccentricity class selects the fine design and sets indic[1]
        // to 1.
        TelkDesign(m, c == kEccProlateFine);
        if (c == kEccProlateFine) s.indic[1] = 1;
    }
    // 6
    s.indic[0] = ToricIndication(ra);
    // A strongly oblate cornea overrides the toric indication: indic[0] becomes 0 and the ZU
    // reverse design is applied.
    if (EccentricityClass(m.epshh) == kEccStronglyOblate) {
        s.indic[0] = 0;
        ZuReverseDesign(m, 0);
    }
    // 7
    if (s.indic[0] == kSubToric) {
        // seite is cleared again so ProposeToricLens chooses the family for the toric lens.
        s.seite = kNoFamily;
        ProposeToricLens(ra, T, 0, true, s.seite);
        s.torisch = true;
        s.indic[1] = 3;
    }
    // 8
    if (s.indic[0] == kSubMac) {
        if (s.seite == kFamilyVanto) T.eps = 0.5;
        ProposeToricLens(ra, T, 1, false, s.seite);
        s.torisch = true;
    }
    // 9
    if (s.kcwahl == 2) s.seite = kFamilyKeratoconus;
    // 10
    if (s.seite == kFamilyKeratoconus) {
        const int t = ToricIndication(ra);
        s.torisch = t == kToricIndicated;
        s.indic[0] = s.torisch ? 1 : 0;
        m.zukctyp = KeratoconusDerivationFlag(m.kerazahl);
        ProposeKeratoconusLens(false, ra, m, 0);
        KeratoconusPeripheral(m, true);
        // The derivation flag maps onto the keratoconus type list by adding 2; flag 1 selects item
        // 3.
        s.indic[1] = m.zukctyp + 2;
        s.vis[0] = false;
        if (s.torisch) {
            T.dg = kDgStandard;
            ProposeToricLens(ra, T, 0, false, s.seite);
            s.indic[2] = KeratoconusToricDesignNumber(m.kerazahl);
            KeratoconusToricDesign(s.indic[2], T, 0);
            s.indic[3] = 0;
        }
    }
    // 11
    if (s.seite == kFamilyZu) {
        s.indic[1] = 3;
        // A spherical ZU lens with r0 greater than r1 starts on design type item 7.
        if (s.indic[0] == 0 && m.r0 > m.r1) s.indic[1] = 7;
    }
    // 12
    if (s.seite == kFamilyVanto && T.eps < 0) s.indic[1] = 1;
    // 13
    if (s.seite == kFamilyVanto && s.TelkFirst) {
        FLog.Add(kLogSystem, kLogTelkFirst);
        s.seite = kFamilyTelk;
        s.indic[0] = ToricIndication(ra);
        m.dg = kDgFromIris;
        T.dg = kDgFromIris;
        int family = kFamilyTelk;
        ProposeRigidLens(ra, m, kProposeFull, family, false);
        TelkDesign(m, false);
        if (s.indic[0] > 0) {
            s.torisch = true;
            ProposeToricLens(ra, T, 0, false, family);
        }
    }
}

// ---------------------------------------------------------------------------
// Family pages.

void TFittingSession::PageContChange(int page, bool fromNavBar)
{
    TFittingState& s = FState;
    // Does nothing while grfrei is false, including the calls made while a proposal or a stored
    // fitting is being set up.
    if (!s.grfrei) return;
    TScrolldaten& m = s.m;
    TMultiCurveDesign& T = FDesign;
    const TRadSatz& ra = s.ra;
    const int previous = s.seite;
    // Only navigation changes seite. Other callers recompute the current page.
    if (fromNavBar) s.seite = page;
    s.torisch = false;
    s.vis[0] = false;
    // Without keratometry only the page is refreshed. The soft page is the exception because it
    // needs no radii.
    if (ra[0] == 0.0 && s.seite != kFamilySoft) {
        RefreshPage(s.seite);
        return;
    }
    switch (s.seite) {
    case kFamilyVanto:
        m.dg = kDgFromIris;
        T.dg = kDgFromIris;
        s.indic[1] = 0;
        s.indic[0] = ToricIndication(ra);
        s.torisch = s.indic[0] > 0;
        ProposeRigidLens(ra, m, kProposeFull, s.seite, false);
        if (s.indic[0] == kSubToric) {
            ProposeToricLens(ra, T, 0, false, s.seite);
            s.indic[1] = T.eps < 0 ? 1 : 0;
        } else if (s.indic[0] == kSubMac) {
            T.eps = 0.5;
            ProposeToricLens(ra, T, 1, false, s.seite);
        }
        s.vis[1] = false;
        s.vis[2] = false;
        break;
    case kFamilyTelk: {
        s.indic[0] = ToricIndication(ra);
        m.dg = kDgFromIris;
        T.dg = kDgFromIris;
        ProposeRigidLens(ra, m, kProposeFull, s.seite, true);
        FControls.RadioGroupTelkNF = 0;
        s.indic[1] = 0;
        if (EccentricityClassFine(m.epshh) == kEccProlateFine) {
            FControls.RadioGroupTelkNF = 1;
            s.indic[1] = 1;
        }
        TelkDesign(m, false);
        if (s.indic[0] > 0) {
            s.torisch = true;
            ProposeToricLens(ra, T, 0, true, s.seite);
        }
        break;
    }
    case kFamilyZu:
        s.indic[0] = 0;
        s.vis[1] = false;
        m.dg = kDgFromIris;
        T.dg = kDgFromIris;
        ProposeRigidLens(ra, m, kProposeFull, s.seite, false);
        s.indic[0] = ToricIndication(ra);
        if (EccentricityClass(m.epshh) == kEccStronglyOblate) {
            s.indic[0] = 0;
            ZuReverseDesign(m, 0);
        }
        s.indic[1] = 3;
        if (s.indic[0] > 0) {
            s.torisch = true;
            ProposeToricLens(ra, T, 0, false, s.seite);
            s.indic[2] = 0;
        }
        if (!s.torisch && m.r1 < m.r0) s.indic[1] = 7;
        break;
    case kFamilyKeratoconus:
        s.indic[0] = 0;
        // The keratoconus page uses a fixed total diameter of 9.2 and marks the fitting as a
        // confirmed keratoconus choice (kcwahl 2).
        m.dg = 9.2;
        s.kcwahl = 2;
        m.zukctyp = KeratoconusDerivationFlag(m.kerazahl);
        ProposeKeratoconusLens(false, ra, m, 0);
        KeratoconusPeripheral(m, true);
        s.indic[1] = m.zukctyp + 2;
        if (ToricIndication(ra) == kToricIndicated) {
            s.indic[0] = 1;
            s.torisch = true;
            T.dg = kDgStandard;
            ProposeToricLens(ra, T, 0, false, s.seite);
            s.indic[2] = KeratoconusToricDesignNumber(m.kerazahl);
            KeratoconusToricDesign(s.indic[2], T, 0);
            s.indic[3] = 0;
        }
        break;
    case kFamilySollanta:
        m.dg = kDgFromIris;
        T.dg = kDgFromIris;
        ProposeRigidLens(ra, m, kProposeFull, s.seite, false);
        if (!s.vis[2]) SollantaBaseCurve(true);
        break;
    case kFamilyPorlen:
        T.QuadrantRadius(1, 1) = -2.0;
        s.indic[0] = 0;
        s.indic[1] = 0;
        // Coming from the keratoconus page sets vis[1]. That flag goes into the proposal and picks
        // bb 0.6 and rb 9.75 instead of 0.35 and 11.25.
        s.vis[1] = previous == kFamilyKeratoconus;
        s.vis[2] = false;
        s.vis[3] = false;
        ProposePorlenLens(ra, T, m, false, s.vis[1], 0);
        // indic[0] becomes 1 when the flat and steep base radii differ by 0.01 or more.
        if (std::fabs(T.r0fl - T.r0st) >= 0.01) s.indic[0] = 1;
        if (s.vis[1]) {
            m.bb = 0.6;
            m.rb = 9.75;
        } else {
            m.bb = 0.35;
            m.rb = 11.25;
        }
        // The first zone diameter lies 1.6 below the total. For example, dg 10.0 gives d1 8.4.
        T.d1 = T.dg - 1.6;
        break;
    case kFamilyNoxFlat:
        // A dpt of 0 counts as unset and becomes -2.0 before the noxFlat design.
        if (m.dpt == 0.0) m.dpt = -2.0;
        s.indic[0] = 0;
        s.indic[1] = 0;
        s.indic[2] = 0;
        s.torisch = false;
        m.eps = -1.0;
        NoxFlatDesign(ra, m, true, false, true, false);
        break;
    case kFamilySoft:
        FControls.SoftLensRadioGroup = 0;
        break;
    default:
        break;
    }
    RefreshPage(s.seite);
}

// ---------------------------------------------------------------------------
// Sub-type switches.

void TFittingSession::SetTypeList(int family)
{
    const TIndic& indic = FState.indic;
    if (family == kFamilyZu) {
        // indic[1] goes into the type list of the current sub-type: the toric list for kSubToric,
        // the spherical list otherwise.
        if (indic[0] == kSubToric) FControls.RadioGroupZUto = indic[1];
        else FControls.RadiogroupZU = indic[1];
    } else if (family == kFamilyKeratoconus) {
        if (indic[0] == 1) FControls.RadGrTokc = indic[1];
        else FControls.RadGrZUKC = indic[1];
    }
}

void TFittingSession::SwitchVantoSubType(int t, bool recompute)
{
    TFittingState& s = FState;
    s.indic[0] = t;
    // indic[0] is stored even without keratometry. Controls, proposal and refresh follow only with
    // it.
    if (s.ra[0] == 0.0) return;
    FControls.VantoPageControl = t;
    FControls.VANTORadioGroup = t;
    // With recompute false only the indicator and the page controls change. There is no proposal,
    // no advice and no refresh.
    if (!recompute) return;
    TMultiCurveDesign& T = FDesign;
    if (t == 0) {
        s.m.dg = kDgFromIris;
        ProposeRigidLens(s.ra, s.m, kProposeFull, s.seite, false);
        s.vis[2] = false;
    } else if (t == kSubMac) {
        T.dg = kDgFromIris;
        T.eps = 0.5;
        ProposeToricLens(s.ra, T, 1, false, s.seite);
    } else {
        T.dg = kDgFromIris;
        ProposeToricLens(s.ra, T, 0, false, s.seite);
        s.indic[1] = T.eps < 0 ? 1 : 0;
    }
    // The lens-kind advice is judged from ra[9].
    CheckLensKindAdvice(t, s.ra[9]);
    RefreshPage(s.seite);
}

void TFittingSession::SwitchTelkSubType(int t, bool recompute)
{
    TFittingState& s = FState;
    s.indic[0] = t;
    if (s.ra[0] == 0.0) return;
    FControls.TelkPageControl = t;
    FControls.TELKRadioGroup = t;
    if (!recompute) return;
    // c is taken before any proposal and used in the toric branch. The spherical branch classifies
    // again after ProposeRigidLens.
    const int c = EccentricityClassFine(s.m.epshh);
    if (t == 0) {
        s.torisch = false;
        s.m.dg = kDgFromIris;
        ProposeRigidLens(s.ra, s.m, kProposeFull, s.seite, true);
        const int cls = EccentricityClassFine(s.m.epshh);
        TelkDesign(s.m, cls == kEccProlateFine);
        if (cls == kEccProlateFine) s.indic[1] = 1;
        CheckLensKindAdvice(t, s.ra[9]);
    } else {
        s.torisch = true;
        FDesign.dg = kDgFromIris;
        ProposeToricLens(s.ra, FDesign, 0, true, s.seite);
        if (c == kEccProlateFine) s.indic[1] = 1;
        CheckLensKindAdvice(t, s.ra[9]);
        s.vis[1] = false;
    }
    RefreshPage(s.seite);
}

void TFittingSession::SwitchZuSubType(int t, bool recompute)
{
    TFittingState& s = FState;
    s.indic[0] = t;
    if (s.ra[0] == 0.0) return;
    SetTypeList(kFamilyZu);
    FControls.ZuPageControl = t;
    FControls.ZURadioGroup = t;
    if (!recompute) return;
    if (t == 0) {
        s.m.dg = kDgFromIris;
        ProposeRigidLens(s.ra, s.m, kProposeFull, s.seite, false);
        if (s.m.r1 < s.m.r0) s.indic[1] = 7;
        s.vis[0] = false;
        CheckLensKindAdvice(t, s.ra[9]);
        // A spherical ZU lens reapplies the design type chosen in RadiogroupZU, without a refresh
        // of its own.
        ChangeZuDesignType(FControls.RadiogroupZU, false);
    } else {
        s.torisch = true;
        FDesign.dg = kDgFromIris;
        ProposeToricLens(s.ra, FDesign, 0, false, s.seite);
        s.indic[2] = 0;
        CheckLensKindAdvice(t, s.ra[9]);
        if (t == kSubToric) ChangeZuDesignType(FControls.RadioGroupZUto, false);
    }
    RefreshPage(s.seite);
}

void TFittingSession::SwitchKeraSubType(int t, bool recompute)
{
    TFittingState& s = FState;
    s.indic[0] = t;
    if (s.ra[0] == 0.0) return;
    SetTypeList(kFamilyKeratoconus);
    FControls.KeraPageControl = t;
    FControls.KERARadioGroup = t;
    if (!recompute) return;
    TScrolldaten& m = s.m;
    if (t == 0) {
        s.torisch = false;
        m.dg = kDgStandard;
        ProposeRigidLens(s.ra, m, kProposeFull, s.seite, false);
        m.zukctyp = KeratoconusDerivationFlag(m.kerazahl);
        ProposeKeratoconusLens(false, s.ra, m, 1);
        KeratoconusPeripheral(m, true);
        s.indic[1] = m.zukctyp + 2;
        s.vis[0] = false;
    } else {
        s.torisch = true;
        FDesign.dg = kDgStandard;
        ProposeToricLens(s.ra, FDesign, 0, false, s.seite);
        s.indic[1] = KeratoconusToricDesignNumber(m.kerazahl);
        KeratoconusToricDesign(s.indic[1], FDesign, 0);
        s.indic[3] = 0;
    }
    // Called again after indic[1] was recomputed, so the type list shows the new keratoconus type.
    SetTypeList(kFamilyKeratoconus);
    RefreshPage(s.seite);
}

void TFittingSession::SwitchPorlenSubType(int t, bool recompute)
{
    TFittingState& s = FState;
    s.indic[0] = t;
    if (s.ra[0] == 0.0) return;
    FControls.PorlenPageControl = t;
    FControls.PORLENRadioGroup = t;
    // torisch follows t == 1 even when nothing is recomputed.
    s.torisch = t == 1;
    if (!recompute) return;
    s.indic[0] = t;
    s.indic[1] = 0;
    // A PORLEN sub-type change always starts again at geometry 0.
    SwitchPorlenGeometry(0, true);
}

void TFittingSession::SwitchPorlenGeometry(int g, bool recompute)
{
    TFittingState& s = FState;
    // Out-of-range geometries become 0.
    if (g > 1 || g < 0) g = 0;
    if (s.indic[0] == 0) FControls.RadioGroupGeoSph = g;
    else FControls.RadioGroupGeoTo = g;
    if (!recompute) return;
    // Geometry 0 reruns the PORLEN proposal with sub index indic[0] + 1. Geometry 1 applies the
    // ZU4 design with normlage.
    if (g == 0) ProposePorlenLens(s.ra, FDesign, s.m, s.vis[0], s.vis[1], s.indic[0] + 1);
    else PorlenZu4Design(s.ra, FDesign, s.m, s.normlage, s.vis[1], s.indic[0], 0);
    RefreshPage(s.seite);
}

namespace {
// A user click on a "TYP:" or "GEOMETRIE:" group acts once per arming.
bool TakeTag(bool& tag)
{
    // Returns whether the tag was armed and disarms it, so a second click before the tag is armed
    // again is ignored.
    const bool armed = tag;
    tag = false;
    return armed;
}
}  // namespace

void TFittingSession::VANTORadioGroupClick(int item)
{
    // grfrei is checked first, so a click while handlers are locked does not use up the armed tag.
    if (!FState.grfrei || !TakeTag(FState.VantoSetTag)) return;
    SwitchVantoSubType(item, true);
}

void TFittingSession::TELKRadioGroupClick(int item)
{
    if (!FState.grfrei || !TakeTag(FState.TelkSetTag)) return;
    SwitchTelkSubType(item, true);
}

void TFittingSession::ZURadioGroupClick(int item)
{
    if (!FState.grfrei || !TakeTag(FState.ZUSetTag)) return;
    SwitchZuSubType(item, true);
}

void TFittingSession::KERARadioGroupClick(int item)
{
    if (!FState.grfrei || !TakeTag(FState.KeraSetTag)) return;
    SwitchKeraSubType(item, true);
}

void TFittingSession::PORLENRadioGroupClick(int item)
{
    if (!FState.grfrei || !TakeTag(FState.PorlenSetTag)) return;
    SwitchPorlenSubType(item, true);
}

void TFittingSession::PorlenGeometryClick(int item)
{
    if (!FState.grfrei || !TakeTag(FState.PorlenGeoSetTag)) return;
    // The geometry indicator is clamped to 0..1 before the switch, the same way
    // SwitchPorlenGeometry clamps g.
    FState.indic[1] = item > 1 || item < 0 ? 0 : item;
    SwitchPorlenGeometry(item, true);
}

void TFittingSession::TelkVariantClick(int item)
{
    TFittingState& s = FState;
    if (!s.grfrei || s.ra[0] == 0.0) return;
    // Item 1 is the fine variant. The rigid proposal keeps the eccentricity (kProposeKeepEcc), and
    // the toric lens is recomputed only when indic[0] is above 0.
    const bool fine = item == 1;
    s.indic[1] = item;
    FControls.RadioGroupTelkNF = item;
    ProposeRigidLens(s.ra, s.m, kProposeKeepEcc, s.seite, fine);
    TelkDesign(s.m, fine);
    if (s.indic[0] > 0) ProposeToricLens(s.ra, FDesign, 1, fine, s.seite);
    RefreshPage(s.seite);
}

// ---------------------------------------------------------------------------
// ZU design types.

void TFittingSession::RadiogroupZUClick(int item)
{
    if (!FState.grfrei) return;
    ChangeZuDesignType(item, true);
}

void TFittingSession::RadioGroupZUtoClick(int item)
{
    if (!FState.grfrei) return;
    ChangeZuDesignType(item, true);
}

void TFittingSession::ChangeZuDesignType(int n, bool refresh)
{
    TFittingState& s = FState;
    // Accepts design types 0..8 only, and only with keratometry.
    if (n < 0 || n > 8 || s.ra[0] == 0.0) return;
    TScrolldaten& m = s.m;
    TMultiCurveDesign& T = FDesign;
    const int o = s.indic[1];
    // 1
    s.indic[1] = n;
    if (s.indic[0] == kSubToric) FControls.RadioGroupZUto = n;
    else FControls.RadiogroupZU = n;
    // Leaving the reverse types 7 or 8 for a type from 0 to 6 restores the total diameter from the
    // iris value ra[6].
    if (o > 6 && n < 7) {
        m.dg = TotalDiameterFromIris(s.ra[6]);
        T.dg = m.dg;
    }
    // 2
    const bool basis = n == 0 || n == 2 || n == 3 || n == 5;
    // Types 0, 2, 3 and 5, and any change other than one step up, propose the lens again. For
    // example, 3 to 4 keeps the lens and only sets zones, while 0 to 4 proposes again.
    if (basis || n != o + 1) {
        m.dg = TotalDiameterFromIris(s.ra[6]);
        T.dg = m.dg;
        if (s.torisch) ProposeToricLens(s.ra, T, 3, false, s.seite);
        else ProposeRigidLens(s.ra, m, kProposeFull, s.seite, false);
    }
    // 3
    s.vis[0] = false;
    // 4
    switch (n) {
    case 0:
        // Type 0 sets r1 just 0.001 above r0.
        m.r1 = m.r0 + 0.001;
        T.r1fl = T.r0fl + 0.001;
        break;
    case 1:
    case 2:
        m.r1 = m.r0 + 0.8;
        if (s.torisch) m.dg = T.dg;
        ZuZoneDiameters(m);
        m.d1 = m.d0;
        m.d2 = m.d0;
        T.r1fl = T.r0fl + 0.4;
        T.d0 = m.d0;
        T.d1 = m.d1;
        T.d2 = m.d2;
        break;
    case 3:
    case 4:
        m.r1 = m.r0 + 0.4;
        m.r2 = m.r0 + 0.8;
        if (s.torisch) m.dg = T.dg;
        ZuZoneDiameters(m);
        m.d1 = m.d0 + 0.2;
        m.d2 = m.d1;
        m.r3 = 15.0;
        T.r1fl = T.r0fl + 0.4;
        T.r2fl = T.r0fl + 0.8;
        T.d0 = m.d0;
        T.d1 = m.d1;
        T.d2 = m.d2;
        break;
    case 5:
    case 6:
        ZuToricDesign(m, T, s.torisch);
        break;
    // Type 8 reached from 7 finishes the existing reverse design. From any other type it falls
    // through to a full reverse proposal with dg 10.2.
    case 8:
        if (o == 7) {
            if (s.torisch) ZuToricReverseFinish(T, 2);
            else ZuReverseDesign(m, 1);
            break;
        }
        [[fallthrough]];
    case 7:
        if (s.torisch) {
            T.dg = 10.2;
            ProposeToricLens(s.ra, T, 3, false, s.seite);
            ZuToricReverseFinish(T, 0);
        } else {
            m.dg = 10.2;
            ProposeRigidLens(s.ra, m, kProposeFull, s.seite, false);
            ZuReverseDesign(m, 0);
        }
        break;
    default:
        break;
    }
    // 5
    if (refresh) RefreshPage(s.seite);
}

// ---------------------------------------------------------------------------
// Keratoconus types.

void TFittingSession::ChangeKeraType(int page, int n, bool refresh)
{
    TFittingState& s = FState;
    // Page 0 works on the spherical list RadGrZUKC, any other page on the toric list RadGrTokc.
    // Types 0..7 are accepted.
    if (!s.grfrei || n < 0 || n > 7 || s.ra[0] == 0.0) return;
    TScrolldaten& m = s.m;
    TMultiCurveDesign& T = FDesign;
    const int o = s.indic[1];
    const bool fromZuKc = o >= 2 && o <= 4;

    // The "ZU KC Pro" type is made only up to a base curve of 7.6 mm.
    const double base = page == 0 ? m.r0 : T.r0fl;
    // Type 5 with a base curve above 7.61 is refused: the fitter is told, the previous radio item
    // is restored and the lens stays unchanged.
    if (n == 5 && base > 7.61) {
        FPrompter.inform(Misc("Ausgewählte Basiskurve liegt außerhalb des Lieferbereichs.", "_TEXT_BaseCurve_1") +
                         "\nr0 max. " + FormatFixed(7.6, 2, 5, FSettings.decimalSeparator) + " mm !\n" +
                         Misc("Bitte mit unserer Anpassberatung Rücksprache halten.", "_TEXT_BaseCurve_2"));
        if (page == 0) FControls.RadGrZUKC = o;
        else FControls.RadGrTokc = o;
        if (refresh) RefreshPage(s.seite);
        return;
    }

    if (page == 0) {
        // 1
        s.vis[0] = false;
        s.vis[3] = false;
        // 3
        s.indic[1] = n;
        if (n == 4) s.vis[3] = true;
        // 4
        const bool keep = (n == 4 && (o == 2 || o == 3)) || (n == 5 && fromZuKc);
        if (!keep) {
            m.dg = kDgStandard;
            int family = kFamilyKeratoconus;
            ProposeRigidLens(s.ra, m, kProposeFull, family, false);
            if (n == 5 && m.r0 > 7.61) m.r0 = 7.6;
        }
        // 5
        if (n == 1) {
            if (m.dg > 9.21) m.dg = 9.2;
            ProposeKeratoconusLens(true, s.ra, m, 0);
        } else if (n == 0) {
            ProposeKeratoconusLens(false, s.ra, m, 0);
        }
        // 6
        if (n == 6) {
            m.zukctyp = 1;
            ProposeKeratoconusLens(false, s.ra, m, 0);
            m.eps = 1.0;
            m.asw = 10;
        }
        // 7
        if (n == 7) {
            m.zukctyp = 2;
            ProposeKeratoconusLens(false, s.ra, m, 0);
            KeratoconusPeripheral(m, true);
            // For example, d2 9.0 gives d0 8.0 and d1 8.5, and r0 8.0 gives r1 8.2, r2 8.4 and r3
            // 8.8.
            m.d0 = m.d2 - 1.0;
            m.d1 = m.d2 - 0.5;
            if (m.r0 > 8.8) m.r0 = 8.8;
            m.r1 = m.r0 + 0.2;
            m.r2 = (m.r0 + 8.8) / 2.0;
            m.r3 = 8.8;
        }
        // 8
        if (n == 2 || n == 3 || (n == 4 && !(o == 2 || o == 3))) {
            // Type 2 uses derivation flag 0 and type 3 uses flag 1. Type 4 takes the flag derived
            // from kerazahl.
            m.zukctyp = n == 4 ? KeratoconusDerivationFlag(m.kerazahl) : n - 2;
            ProposeKeratoconusLens(false, s.ra, m, 0);
            KeratoconusPeripheral(m, true);
            // The total diameter stays at least 1.6 above d0. For example, d0 7.8 raises dg to
            // 9.4.
            if (m.d0 + 1.6 > m.dg) m.dg = m.d0 + 1.6;
        }
        // 9
        if (n == 4) s.ausgtyp = m.zukctyp == 1 ? "-F" : "-N";
        // 10
        if (n == 5) {
            if (!fromZuKc) {
                m.zukctyp = KeratoconusDerivationFlag(m.kerazahl);
                ProposeKeratoconusLens(false, s.ra, m, 0);
                m.eps = 0.0;
                m.asw = 0;
                KeratoconusPeripheral(m, true);
            }
            m.fi1 = 14;
            s.indic[4] = 0;
            // The order suffix for type 5 follows the previous type: 2 gives "-N", 3 gives "-F", 4
            // gives "-I". Otherwise it follows zukctyp.
            if (o == 2) s.ausgtyp = "-N";
            else if (o == 3) s.ausgtyp = "-F";
            else if (o == 4) s.ausgtyp = "-I";
            else s.ausgtyp = m.zukctyp == 1 ? "-F" : "-N";
            // 11
            if (o == 4) s.vis[3] = true;
        }
        // 12
        FControls.RadGrZUKC = n;
    } else {
        s.indic[1] = n;
        s.ausgtyp.clear();
        const bool fromOutside = !fromZuKc;
        // The toric lens is proposed again for types below 4, or when indic[2] is 4 and the
        // previous type was not a ZU KC type.
        if (n < 4 || (s.indic[2] == 4 && fromOutside)) {
            T.dg = kDgStandard;
            ProposeToricLens(s.ra, T, 0, false, s.seite);
        }
        if (n == 1 && T.dg > 9.21) T.dg = 9.2;
        if (n == 0) {
            // The first asphericity stays at least 6, and eps is a tenth of it. For example, 4 is
            // raised to 6, giving eps 0.6.
            if (T.as[0] < 6) T.as[0] = 6;
            T.eps = T.as[0] / 10.0;
        }
        if (n < 2) {
            // Keeps r0fl − r0st between 0.3 and 1.0. For example, r0fl 7.8 with r0st 7.6 moves
            // r0st to 7.5.
            if (T.r0fl - T.r0st < 0.299) T.r0st = T.r0fl - 0.3;
            if (T.r0fl - T.r0st > 1.01) T.r0st = T.r0fl - 1.0;
        }
        if (n >= 2 && n <= 4) {
            int number = n;
            if (n == 4) number = fromOutside ? 2 : o;
            KeratoconusToricDesign(number, T, s.indic[3]);
        }
        if (n == 4) {
            s.vis[3] = true;
            s.ausgtyp = o == 3 ? "-F" : "-N";
        }
        if (n == 5) {
            T.as[0] = 0;
            T.eps = 0.0;
            KeratoconusToricDesign(fromZuKc ? o : KeratoconusToricDesignNumber(m.kerazahl), T, s.indic[3]);
            m.fi1 = 14;
            if (o == 2) s.ausgtyp = "-N";
            else if (o == 3) s.ausgtyp = "-F";
            else if (o == 4) s.ausgtyp = "-I";
            else s.ausgtyp = m.kerazahl >= 4 ? "-F" : "-N";
        }
        s.indic[4] = 0;
        // Types other than 4 and 5 take their suffix from r3fl: 9.0 or more gives "-F", less gives
        // "-N".
        if (n != 4 && n != 5) s.ausgtyp = T.r3fl >= 9.0 ? "-F" : "-N";
        // Type 5 reached from 4 or 5 overrides the suffix with "-I" and sets vis[3].
        if (n == 5 && (o == 4 || o == 5) ) {
            s.ausgtyp = "-I";
            s.vis[3] = true;
        }
        FControls.RadGrTokc = n;
    }
    if (refresh) RefreshPage(s.seite);
}

// ---------------------------------------------------------------------------
// Advice, Sollanta, soft type.

void TFittingSession::CheckLensKindAdvice(int t, double x)
{
    // A value of 0.1 or less gives no advice and leaves the family pages alone. Later checks
    // overwrite earlier ones: t 0 with x 50 ends with "Torische-Linse empfohlen".
    if (x <= 0.1) return;
    Call(FHooks.FamilyPagesVisible, false);
    QString advice;
    if (t == 0 && x > 38.9) advice = Misc("Sphärische Linse sinnvoll?", "EXtx23");
    if (t == 1 && x < 38.9) advice = Misc("MAC-Linse nicht empfohlen", "EXtx17");
    if (t == 2 && x < 45.9) advice = Misc("Torische-Linse nicht empfohlen", "EXtx18");
    if (t <= 1 && x > 45.9) advice = Misc("Torische-Linse empfohlen", "EXtx19");
    if (!advice.isEmpty()) FPrompter.inform(advice);
    Call(FHooks.FamilyPagesVisible, true);
}

void TFittingSession::SollantaBaseCurve(bool refresh)
{
    TFittingState& s = FState;
    s.vis[3] = false;
    // Averages ra[0] and ra[1] in hundredths, keeps the tenths as c, and lets the last digit
    // decide. For example, 7.84 and 7.78 give k 781 and d 1, so r0 is 7.80. With k 787 and d 7, r0
    // is 7.90 when epshh is at least 0.25, else 7.80.
    const int k = TruncI(100.0 * (s.ra[0] + s.ra[1]) / 2.0);
    const int d = k % 10;
    const double c = (k / 10) * 10 / 100.0;
    if (d <= 2) s.m.r0 = c;
    else if (d >= 8) s.m.r0 = c + 0.1;
    else s.m.r0 = s.m.epshh >= 0.25 ? c + 0.1 : c;
    if (refresh) RefreshPage(s.seite);
}

void TFittingSession::SoftLensRadioGroupClick(int item)
{
    if (!FState.grfrei) return;
    FControls.SoftLensRadioGroup = item;
    // A new soft type resets the profile to 1 and sets aend to 2.
    FControls.RadioGroupCSProfil = 1;
    FState.aend = 2;
    RefreshPage(FState.seite);
}

// ---------------------------------------------------------------------------
// Calculation buttons.

void TFittingSession::LensCalculateBTNClick()
{
    const int page = FState.seite;
    // A Sollanta has no ACL calculation. The fitter is told and nothing opens.
    if (page == kFamilySollanta) {
        FPrompter.inform(Misc("Eine Sollanta ist nicht als ACL bestellbar!", "_ERR_ESS"), "...");
        return;
    }
    if (page == kFamilyNoxFlat || page == kFamilySoft) Call(FHooks.OpenSoftCalculation);
    else Call(FHooks.OpenRigidCalculation);
    Call(FHooks.ShowFamilyPage);
}

void TFittingSession::CalculateBTNClick()
{
    // The fitting data list is filled before the final calculation opens.
    Call(FHooks.FillFittingDataList);
    Call(FHooks.OpenFinalCalculation);
    Call(FHooks.ShowFamilyPage);
}

void TFittingSession::FluoSimulationBTNClick()
{
    Call(FHooks.FluoSimulation);
}

// ---------------------------------------------------------------------------
// Hand-over summary.

QString TFittingSession::HandOverSummary() const
{
    const TFittingState& s = FState;
    if (s.ra[0] == 0.0) return {};
    // R or r gives right, L or l gives left, and any other value gives "-".
    const QString eye = s.auge == "R" || s.auge == "r"   ? Misc("rechts", "_Label_EyeRight")
                        : s.auge == "L" || s.auge == "l" ? Misc("links", "_Label_EyeLeft")
                                                         : QStringLiteral("-");
    // The flat K is the larger radius and the steep K the smaller one.
    const double flat = std::max(s.ra[0], s.ra[1]);
    const double steep = std::min(s.ra[0], s.ra[1]);
    QString text = Misc("Auge", "_Label_Eye") + ": " + eye;
    if (!s.kommi.empty()) text += "   " + Misc("Kommission", "_Label_Commission") + ": " + Q(s.kommi);
    text += "\nK: " + Radius(flat) + " / " + Radius(steep) + " mm  " +
            Misc("Achse", "_Label_Axis") + " " + FormatFixed(s.ra[8], 0, 5, FSettings.decimalSeparator) + "°";
    if (s.m.kerazahl > 0) text += "   KC " + Q(s.kerastr);
    return text;
}

}  // namespace kepo

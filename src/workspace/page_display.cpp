// TFittingSession::RefreshPage: the display rules of the family pages. It
// writes the current fitting into the control values and composes the view;
// apart from the PORLEN lift-off bands and the noxFlat sag depths it changes
// no geometry.
#include "workspace/fitting_session.h"

#include "engine/quadrant.h"
#include "engine/reverse.h"
#include "engine/soft.h"
#include "engine/surface.h"
#include "localization/texts.h"
#include "workspace/fitting_string.h"

#include <cmath>

namespace kepo {

namespace {

// Converts the std::string control values and captions into the QString the view stores.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Nudges the value 1e-9 away from zero before truncating, so a result such as 10 × 0.7 that lands
// just below 7 through rounding still yields 7 and not 6; negative values are nudged the other
// way.
int TruncI(double x) { return int(std::trunc(x + (x >= 0 ? 1e-9 : -1e-9))); }

// Each helper sets one property (visibility, text or item index) of the view entry with the given
// control name.
void Show(TPageView& v, const QString& name, bool on) { v[name].visible = on; }
void Text(TPageView& v, const QString& name, const QString& text) { v[name].text = text; }
void Item(TPageView& v, const QString& name, int item) { v[name].itemIndex = item; }
QString Int(int v) { return QString::number(v); }

}  // namespace

// Builds a new TPageView on each call, so a control property that no step below sets is absent
// from the result. The finished view replaces FView, and the returned reference points at that
// member, so the next refresh overwrites what it shows.
const TPageView& TFittingSession::RefreshPage(int page)
{
    TFittingState& s = FState;
    TPageView v;
    // Prologue.
    s.grfrei = false;
    s.weich = false;
    // The fluo control is disabled only on the soft page.
    v.fluoEnabled = page != kFamilySoft;
    s.FEATURE.clear();
    // These are the defaults: the ACL caption, with visibility following ACLCalculate. The noxFlat
    // and soft refreshes override both with the CL caption and an always visible button.
    v.lensCalculateCaption = Q(FControls.ACLButton);
    v.lensCalculateVisible = s.ACLCalculate;
    v.fluoVisible = true;
    v.offerVisible = true;
    // The top sheet is set only for family numbers 0..kFamilySoft; the Sollanta refresh then
    // replaces it with kTopSheetSollanta.
    if (page >= 0 && page <= kFamilySoft) {
        v.topSheet = page;
        v.topSheetSet = true;
    }
    v.navPressedTag = NavTagOfFamily(page);

    // An unknown page number runs no family refresh but still gets the prologue defaults and the
    // shared items below.
    switch (page) {
    case kFamilyVanto: RefreshVanto(v); break;
    case kFamilyTelk: RefreshTelk(v); break;
    case kFamilyZu: RefreshZu(v); break;
    case kFamilyKeratoconus: RefreshKera(v); break;
    case kFamilySollanta: RefreshSollanta(v); break;
    case kFamilyPorlen: RefreshPorlen(v); break;
    case kFamilyNoxFlat: RefreshNoxFlat(v); break;
    case kFamilySoft: RefreshSoft(v); break;
    default: break;
    }

    // Inner pages and sub-type groups as the switches left them.
    const TPageControls& c = FControls;
    // These are written for every page, whichever family was refreshed, so the view always carries
    // all inner pages and sub-type groups.
    Item(v, "VantoPageControl", c.VantoPageControl);
    Item(v, "VANTORadioGroup", c.VANTORadioGroup);
    Item(v, "TelkPageControl", c.TelkPageControl);
    Item(v, "TELKRadioGroup", c.TELKRadioGroup);
    Item(v, "RadioGroupTelkNF", c.RadioGroupTelkNF);
    Item(v, "ZuPageControl", c.ZuPageControl);
    Item(v, "ZURadioGroup", c.ZURadioGroup);
    Item(v, "KeraPageControl", c.KeraPageControl);
    Item(v, "KERARadioGroup", c.KERARadioGroup);
    Item(v, "PorlenPageControl", c.PorlenPageControl);
    Item(v, "PORLENRadioGroup", c.PORLENRadioGroup);
    Item(v, "SoftLensRadioGroup", c.SoftLensRadioGroup);

    // Epilogue.
    if (page >= 0) v.page = page;
    // FEATURE is read only after the family refresh, so an " OBLONG" set there appears in the
    // panel.
    const QString feature = Q(s.FEATURE);
    const int tag = NavTagOfFamily(page);
    switch (page) {
    case kFamilyVanto:
    case kFamilyTelk:
    case kFamilyPorlen:
    case kFamilySoft:
    case kFamilySollanta:
        // The caption is indexed by the navigation tag, so this relies on NavTagOfFamily giving
        // 0..7 for each of these five families.
        v.infoPanel = Q(c.NavButtonCaptions[size_t(tag)]) + " " + feature;
        break;
    case kFamilyZu:
        // indic[0] picks the caption. 0 uses the spherical list item clamped to 0..8; for example,
        // RadiogroupZU 3 gives "ZU 3 Basis" plus the feature. 1 uses the fixed MAC caption without
        // the feature. Any other value uses the toric list item.
        if (s.indic[0] == 0) v.infoPanel = Q(c.ZuTypeCaptions[size_t(std::clamp(c.RadiogroupZU, 0, 8))]) + feature;
        else if (s.indic[0] == 1) v.infoPanel = Q(c.ZuMacCaption);
        else v.infoPanel = Q(c.ZuTypeCaptions[size_t(std::clamp(c.RadioGroupZUto, 0, 8))]) + feature;
        break;
    case kFamilyKeratoconus: {
        // The toric list is used when indic[0] is 1, the spherical list otherwise, clamped to
        // 0..7; the default item 2 gives "ZU KC N".
        const int type = s.indic[0] == 1 ? c.RadGrTokc : c.RadGrZUKC;
        v.infoPanel = Q(c.KcTypeCaptions[size_t(std::clamp(type, 0, 7))]) + feature;
        break;
    }
    case kFamilyNoxFlat:
        // noxFlat shows its family caption only, without FEATURE.
        v.infoPanel = Q(c.NavButtonCaptions[size_t(tag)]);
        break;
    default:
        break;
    }
    s.grfrei = true;
    FView = std::move(v);
    return FView;
}

void TFittingSession::RefreshVanto(TPageView& v)
{
    TFittingState& s = FState;
    const TScrolldaten& m = s.m;
    const TMultiCurveDesign& T = FDesign;
    SwitchVantoSubType(s.indic[0], false);
    // All adjust buttons and radius-difference warnings are hidden first, so each case below shows
    // only those of its own sub-type.
    Show(v, "bitbutepsan", false);
    Show(v, "BitBtnr0anp", false);
    Show(v, "Bitbutas6", false);
    Show(v, "BitBtnrtoanp", false);
    Show(v, "LblVantoRDiffMax", false);
    Show(v, "LblVantoRDiffMin", false);
    // indic[0] 0 shows the values of s.m and clears torisch. 1 shows the MAC fields of FDesign.
    // Any other value shows the toric fields. Both 1 and other values set torisch.
    switch (s.indic[0]) {
    case 0:
        Text(v, "Editeps", Int(m.asw));
        Text(v, "MEditr0", Radius(m.r0));
        Text(v, "editdg", Diameter(m.dg));
        s.torisch = false;
        // A negative asw is reported as oblong in the information panel.
        if (m.asw < 0) s.FEATURE = " OBLONG";
        Show(v, "bitbutepsan", s.vis[0]);
        Show(v, "BitBtnr0anp", s.vis[1]);
        // Shown only for a positive asw other than 6: asw 4 shows it, while 6, 0 or -2 hide it.
        Show(v, "Bitbutas6", m.asw > 0 && m.asw != 6);
        break;
    case 1:
        Text(v, "editrflmac", Radius(T.r0fl));
        Text(v, "editdgtmac", Diameter(T.dg));
        s.torisch = true;
        break;
    default: {
        Text(v, "Editrfl", Radius(T.r0fl));
        Text(v, "Editrst", Radius(T.r0st));
        Text(v, "Editdgt", Diameter(T.dg));
        Text(v, "editepsto", Int(T.as[0]));
        s.torisch = true;
        if (T.as[0] < 0) s.FEATURE = " OBLONG";
        // d is the flat minus the steep central radius. The warnings appear above 2.499 or at 0.31
        // and below; for example, 7.80 and 7.40 give about 0.40, and neither warning shows.
        const double d = T.r0fl - T.r0st;
        Show(v, "BitBtnrtoanp", s.vis[3]);
        Show(v, "LblVantoRDiffMax", d > 2.499);
        Show(v, "LblVantoRDiffMin", d <= 0.31);
        break;
    }
    }
}

void TFittingSession::RefreshTelk(TPageView& v)
{
    TFittingState& s = FState;
    TMultiCurveDesign& T = FDesign;
    SwitchTelkSubType(s.indic[0], false);
    // "VARIANTE:" shows the variant the proposal or the fitter chose.
    if (s.indic[1] == 0 || s.indic[1] == 1) FControls.RadioGroupTelkNF = s.indic[1];
    Show(v, "LblTelkRDiffMax", false);
    Show(v, "LblTelkRDiffMin", false);
    switch (s.indic[0]) {
    case 0:
        Text(v, "Edita3r0", Radius(s.m.r0));
        Text(v, "Edita3dg", Diameter(s.m.dg));
        s.torisch = false;
        break;
    case 1:
        // This writes the design on every refresh of the MAC sub-type: the steep radius is forced
        // 0.35 below the flat one, so r0fl 7.90 gives r0st 7.55.
        T.r0st = T.r0fl - 0.35;
        Text(v, "Edittelkrflmac", Radius(T.r0fl));
        Text(v, "Edita3dgMac", Diameter(T.dg));
        s.torisch = true;
        break;
    default: {
        Text(v, "Edittelkrfl", Radius(T.r0fl));
        Text(v, "Edittelkrst", Radius(T.r0st));
        Text(v, "Edita3dgtoric", Diameter(T.dg));
        s.torisch = true;
        const double d = T.r0fl - T.r0st;
        Show(v, "LblTelkRDiffMax", d > 2.499);
        Show(v, "LblTelkRDiffMin", d <= 0.31);
        break;
    }
    }
}

void TFittingSession::RefreshZu(TPageView& v)
{
    TFittingState& s = FState;
    const TScrolldaten& m = s.m;
    const TMultiCurveDesign& T = FDesign;
    SwitchZuSubType(s.indic[0], false);
    // The first three items are hidden in both lists, but the item indices written next are not
    // changed.
    if (FSettings.hideFirstZuKcTypes) {
        v["RadiogroupZU"].hiddenItems = QList<int>{0, 1, 2};
        v["RadioGroupZUto"].hiddenItems = QList<int>{0, 1, 2};
    }
    Item(v, "RadiogroupZU", FControls.RadiogroupZU);
    Item(v, "RadioGroupZUto", FControls.RadioGroupZUto);
    // indic[1] decides which extra zones show. Types 2, 4, 6 and 8 show the first zone, 4, 6 and 8
    // the second, and 6 and 8 the third. Type 4 therefore shows r1/d0 and r2/d1 but not r3/d2, and
    // odd types show none.
    const int type = s.indic[1];
    const bool zone1 = type == 2 || type == 4 || type == 6 || type == 8;
    const bool zone2 = type == 4 || type == 6 || type == 8;
    const bool zone3 = type == 6 || type == 8;
    // Each pair covers the spherical field and its toric twin.
    for (auto [r, d] : {std::pair{"Editr1", "Editd0"}, std::pair{"Editzutoir1", "Editzutoid0"}}) {
        Show(v, r, zone1);
        Show(v, d, zone1);
    }
    for (auto [r, d] : {std::pair{"Editr2", "Editd1"}, std::pair{"Editzutoir2", "Editzutoid1"}}) {
        Show(v, r, zone2);
        Show(v, d, zone2);
    }
    for (auto [r, d] : {std::pair{"Editr3", "Editd2"}, std::pair{"Editzutoir3", "Editzutoid2"}}) {
        Show(v, r, zone3);
        Show(v, d, zone3);
    }
    const int toricType = FControls.RadioGroupZUto;
    // The optic-zone group follows the toric list item, not indic[1]. When the group is hidden its
    // value is reset to 0, so it holds no stale zone.
    const bool ozShown = toricType == 2 || toricType == 4 || toricType == 6 || toricType == 8;
    Show(v, "RadioGroupOZ", ozShown);
    FControls.RadioGroupOZ = ozShown ? s.indic[2] : 0;
    Item(v, "RadioGroupOZ", FControls.RadioGroupOZ);
    Show(v, "BitBtnrandgsph", s.vis[1]);
    Show(v, "BitBtnrandgto", s.vis[1]);
    // torisch is true for any sub-type above 0, MAC or toric.
    s.torisch = s.indic[0] > 0;
    const bool steepShown = s.indic[0] == kSubToric;
    Show(v, "RadioGroupZUto", steepShown);
    Show(v, "Editrstzu", steepShown);

    // All field texts are written whatever their visibility, so hidden fields also hold the
    // current values.
    Text(v, "Editr0p1", Radius(m.r0));
    Text(v, "Editr1", Radius(m.r1));
    Text(v, "Editr2", Radius(m.r2));
    Text(v, "Editr3", Radius(m.r3));
    Text(v, "Editdgp1", Diameter(m.dg));
    Text(v, "Editd0", Diameter(m.d0));
    Text(v, "Editd1", Diameter(m.d1));
    Text(v, "Editd2", Diameter(m.d2));
    Text(v, "Editrflzu", Radius(T.r0fl));
    Text(v, "EditrflzuMac", Radius(T.r0fl));
    Text(v, "Editrstzu", Radius(T.r0st));
    Text(v, "Editzutoir1", Radius(T.r1fl));
    Text(v, "Editzutoir2", Radius(T.r2fl));
    Text(v, "Editzutoir3", Radius(T.r3fl));
    Text(v, "Editzutoid0", Diameter(T.d0));
    Text(v, "Editzutoid1", Diameter(T.d1));
    Text(v, "Editzutoid2", Diameter(T.d2));
    Text(v, "Editdgzuto", Diameter(T.dg));
    Text(v, "EditdgzutoMac", Diameter(T.dg));

    const bool dgSpin = type != 7;
    // The diameter spin buttons are hidden only for type 7.
    for (const char* spin : {"SpinButtdgp1", "SpinButtdgzuto", "SpinButtdgzutoMac"}) Show(v, spin, dgSpin);

    const double d = T.r0fl - T.r0st;
    // Both warnings require the steep field to be shown, and both use strict limits. d = 0.31
    // shows no minimum warning here, although the VANTO and TELK pages would show one.
    Show(v, "LblZuRDiffMax", steepShown && d > 2.49);
    Show(v, "LblZuRDiffMin", steepShown && d < 0.31);

    // For type 8, each following radius must be at least the previous one minus 0.03. For example,
    // 7.80, 7.78, 7.90, 8.10 passes, while r1 7.70 after r0 7.80 fails.
    const bool sphNoRev = type == 8 && m.r1 >= m.r0 - 0.03 && m.r2 >= m.r1 - 0.03 && m.r3 >= m.r2 - 0.03;
    const bool toNoRev =
        type == 8 && T.r1fl >= T.r0fl - 0.03 && T.r2fl >= T.r1fl - 0.03 && T.r3fl >= T.r2fl - 0.03;
    Show(v, "LblZuNoRev", sphNoRev);
    Show(v, "LblZuToNoRev", toNoRev);
    // norev takes the spherical result when indic[0] is 0 and the toric result otherwise.
    s.norev = s.indic[0] == 0 ? sphNoRev : toNoRev;
}

void TFittingSession::RefreshKera(TPageView& v)
{
    TFittingState& s = FState;
    const TScrolldaten& m = s.m;
    const TMultiCurveDesign& T = FDesign;
    SwitchKeraSubType(s.indic[0], false);
    if (FSettings.hideFirstZuKcTypes) {
        v["RadGrZUKC"].hiddenItems = QList<int>{0, 1};
        v["RadGrTokc"].hiddenItems = QList<int>{0, 1};
    }
    Item(v, "RadGrZUKC", FControls.RadGrZUKC);
    Item(v, "RadGrTokc", FControls.RadGrTokc);
    // Editpf is forced grey and disabled here and is also hidden further down.
    v["Editpf"].color = TViewColor::Grey;
    v["Editpf"].enabled = false;
    s.torisch = s.indic[0] == 1;
    const int sphType = FControls.RadGrZUKC;
    const int toType = FControls.RadGrTokc;
    const int type = s.indic[0] == 1 ? toType : sphType;

    // Shown for toric type 4, or for type 5 when ausgtyp contains 'I'; when hidden, the group is
    // reset to 0.
    const bool ozShown = toType == 4 || (toType == 5 && Q(s.ausgtyp).contains('I'));
    Show(v, "RadioGroupozker", ozShown);
    FControls.RadioGroupozker = ozShown ? s.indic[3] : 0;
    Item(v, "RadioGroupozker", FControls.RadioGroupozker);

    // The DM group is always reset to item 0 and hidden.
    FControls.RadioGroupDM = 0;
    Item(v, "RadioGroupDM", 0);
    Show(v, "RadioGroupDM", false);
    // Both Pro-Typ groups share indic[4]; each shows only when its own list is on item 5.
    FControls.RadioGroupProTyp = FControls.RadioGroupProTypTo = s.indic[4];
    Item(v, "RadioGroupProTyp", s.indic[4]);
    Item(v, "RadioGroupProTypTo", s.indic[4]);
    Show(v, "RadioGroupProTyp", sphType == 5);
    Show(v, "RadioGroupProTypTo", toType == 5);
    for (const char* hidden : {"BitBtnepswert", "Editpf", "PanelPhi1", "CheckBoxOblong"}) Show(v, hidden, false);

    // Derivation labels.
    QString derivation;
    // altewerte is consumed once: while it is set, both derivation labels stay empty for this
    // refresh, and clearing it lets the next refresh fill them. "-N" or "-I" selects the N text,
    // with its last character overwritten by 'I' for "-I"; any other ausgtyp selects the F text.
    if (s.altewerte) {
        s.altewerte = false;
    } else if (s.ausgtyp == "-N" || s.ausgtyp == "-I") {
        derivation = Misc("Ausgehend von ZUKC-N", "EXtx8");
        if (s.ausgtyp == "-I" && !derivation.isEmpty()) derivation[derivation.size() - 1] = QLatin1Char('I');
    } else {
        derivation = Misc("Ausgehend von ZUKC-F", "EXtx9");
    }
    Text(v, "LblKcDerivation", derivation);
    Text(v, "LblKcToDerivation", derivation);

    // Spherical types 0 and 6 show the AS field. The range text is "6 - 9" only for type 0, so
    // type 6 gets "10 - 15 (Superior)".
    const bool asShown = sphType == 0 || sphType == 6;
    Show(v, "Editepskc", asShown);
    Text(v, "Editepskc", Int(m.asw));
    // The maximum-diameter warnings need type 1 and a diameter above 9.19, so 9.20 warns and 9.19
    // does not.
    Show(v, "LblKcMaxDg", sphType == 1 && m.dg > 9.19);
    Show(v, "LblKcToMaxDg", toType == 1 && T.dg > 9.19);
    Show(v, "LblKcPEBevel", s.indic[1] == 6);
    Text(v, "LblKcASRange", sphType == 0 ? QStringLiteral("6 - 9") : QStringLiteral("10 - 15 (Superior)"));
    Show(v, "LblKcASRange", asShown);
    Show(v, "BitBtnr0kc", s.vis[0]);

    // Types 4 and 5 show the zone panels; their field panels and bevel labels also need vis[3].
    const bool sphZones = sphType == 4 || sphType == 5;
    const bool toZones = toType == 4 || toType == 5;
    Show(v, "PanelKcZones", sphZones);
    Show(v, "PanelKcToZones", toZones);
    Show(v, "PanelKcZoneFields", sphZones && s.vis[3]);
    Show(v, "PanelKcToZoneFields", toZones && s.vis[3]);
    Show(v, "LblKcBevel", sphZones && s.vis[3]);
    Show(v, "LblKcToBevel", toZones && s.vis[3]);
    (void)type;

    Text(v, "Editr0kc", Radius(m.r0));
    Text(v, "Editdgkc", Diameter(m.dg));
    Text(v, "Editr1kc", Radius(m.r1));
    Text(v, "Editr2kc", Radius(m.r2));
    Text(v, "Editr3kc", Radius(m.r3));
    Text(v, "Editd0kc", Diameter(m.d0));
    Text(v, "Editd1kc", Diameter(m.d1));
    Text(v, "Editd2kc", Diameter(m.d2));
    Text(v, "Editphi1", FormatFixed(m.fi1, 1, 5, FSettings.decimalSeparator));
    Text(v, "Editkctorfl", Radius(T.r0fl));
    Text(v, "Editkctorst", Radius(T.r0st));
    Text(v, "Editkctodgt", Diameter(T.dg));
    Text(v, "Editkctoas", Int(T.as[0]));
    Text(v, "Edittokcir1", Radius(T.r1fl));
    Text(v, "Edittokcir2", Radius(T.r2fl));
    Text(v, "Edittokcir3", Radius(T.r3fl));
    Text(v, "Edittokcid0", Diameter(T.d0));
    Text(v, "Edittokcid1", Diameter(T.d1));
    Text(v, "Edittokcid2", Diameter(T.d2));
    // The toric AS field shows only for toric type 0.
    Show(v, "Editkctoas", toType == 0);

    // Unlike ZU, these warnings do not depend on the sub-type, and the minimum is inclusive (0.31
    // and below).
    const double d = T.r0fl - T.r0st;
    Show(v, "LblKcToRDiffMax", d > 2.49);
    Show(v, "LblKcToRDiffMin", d <= 0.31);
}

void TFittingSession::RefreshSollanta(TPageView& v)
{
    TFittingState& s = FState;
    // Sollanta always resets indic[1] to 0.
    s.indic[1] = 0;
    // The base curve is recomputed only when neither flag is set. vis[2] is then set, so this runs
    // at most once until vis[2] is cleared elsewhere, and SollantaSetTag skips only a single
    // refresh.
    if (!s.SollantaSetTag && !s.vis[2]) SollantaBaseCurve(false);
    s.SollantaSetTag = false;
    v.topSheet = kTopSheetSollanta;
    v.topSheetSet = true;
    s.vis[2] = true;
    Text(v, "EEditr0", FormatFixed(s.m.r0, 1, 5, FSettings.decimalSeparator));
    Text(v, "Eeditdg", FormatFixed(s.m.dg, 1, 5, FSettings.decimalSeparator));
    v["CheckBoxSollantaTypB"].checked = FControls.CheckBoxSollantaTypB;
}

void TFittingSession::PorlenLiftOff(TPageView& v, int sub)
{
    TMultiCurveDesign& T = FDesign;
    const TFittingState& s = FState;
    // Quadrant frame.
    const double a = T.axis;
    // a + 0.99 taken to the nearest whole degree: the frame of axis 100 starts
    // at 11 degrees and that of axis 350 at -9.
    const int t = int(std::lround(a + 0.99));
    int l = 0;
    bool h = true;
    // The axis range picks the quarter, l is t minus that quarter's base angle, and h is true for
    // the quarters around 0 and 180. For example, axis 30 gives t 31, l 31 and h true.
    if (a >= 0 && a <= 45.0001) {
        l = t;
        h = true;
    } else if (a > 45.0001 && a < 134.9999) {
        l = t - 90;
        h = false;
    } else if (a >= 134.9999 && a <= 225.0001) {
        l = t - 180;
        h = true;
    } else if (a > 225.0001 && a < 314.9999) {
        l = t - 270;
        h = false;
    } else {
        l = t - 360;
        h = true;
    }
    // Lift-off per quadrant; a negative lift widens the band once.
    const double w = (T.dg - T.d1) / 2.0;
    for (int q = 0; q < 4; ++q) {
        const bool horizontal = q == 0 || q == 2;
        // Quadrants 0 and 2 take the flat radius when h is true and the steep radius when it is
        // false; the odd quadrants take the other. AS values are passed divided by 10.
        const double radius = horizontal == h ? T.r0fl : T.r0st;
        double lift = AxialEdgeLift(w, T.bandRadius[size_t(q)], T.dg, T.as[size_t(q)] / 10.0, radius);
        // The band radius is raised by 0.25 and the lift recomputed once. The result is stored
        // even if still negative, and the raised radius stays in the design for later refreshes.
        if (lift < 0) {
            T.bandRadius[size_t(q)] += 0.25;
            lift = AxialEdgeLift(w, T.bandRadius[size_t(q)], T.dg, T.as[size_t(q)] / 10.0, radius);
        }
        T.lift[size_t(q)] = lift;
    }
    // Angle labels and their colours, the same on both sub-type pages.
    const int angles[4] = {l < 1 ? l + 360 : l, l + 90, l + 180, l + 270};
    for (int page = 0; page < 2; ++page) {
        for (int q = 0; q < 4; ++q) {
            const QString name = PorlenQuadrantName("LblAngle", q, page);
            Text(v, name, Int(angles[q]) + "°");
            // With normlage, quadrants 0 and 2 are coloured flat; otherwise 1 and 3 are. The
            // flat-meridian label takes the first or second angle to match.
            const bool flat = (q == 0 || q == 2) == s.normlage;
            v[name].color = flat ? TViewColor::Flat : TViewColor::Steep;
        }
        Text(v, "LblFlatMeridian" + PorlenSuffix(page), Int(s.normlage ? angles[0] : angles[1]) + "°");
        for (int q = 0; q < 4; ++q) {
            Text(v, PorlenQuadrantName("EditBand", q, page), Radius(T.bandRadius[size_t(q)]));
            const double lift = T.lift[size_t(q)];
            // A lift of 2.0 or more shows ">2", the separator and "0!" instead of the value.
            Text(v, PorlenQuadrantName("EditLift", q, page),
                 lift >= 2.0 ? QStringLiteral(">2") + FSettings.decimalSeparator + QStringLiteral("0!") : Sag(lift));
        }
        Text(v, "EditBandWidth" + PorlenSuffix(page), Diameter(w));
    }
    (void)sub;
}

void TFittingSession::RefreshPorlen(TPageView& v)
{
    TFittingState& s = FState;
    TMultiCurveDesign& T = FDesign;
    SwitchPorlenSubType(s.indic[0], false);
    SwitchPorlenGeometry(s.indic[1], false);
    // sub is 0 only for indic[0] 0. geometry is 1 only for indic[1] 1, and any other value counts
    // as 0.
    const int sub = s.indic[0] == 0 ? 0 : 1;
    const int geometry = s.indic[1] == 1 ? 1 : 0;
    Item(v, "RadioGroupGeoSph", FControls.RadioGroupGeoSph);
    Item(v, "RadioGroupGeoTo", FControls.RadioGroupGeoTo);
    // vis[0..2] drive both the control values and both page copies of each check box, so the
    // copies always agree.
    FControls.CheckBoxNegAS = s.vis[0];
    FControls.CheckBoxKC = s.vis[1];
    FControls.CheckBoxReverse = s.vis[2];
    for (int page = 0; page < 2; ++page) {
        const QString sx = PorlenSuffix(page);
        v["CheckBoxNegAS" + sx].checked = s.vis[0];
        v["CheckBoxKC" + sx].checked = s.vis[1];
        v["CheckBoxReverse" + sx].checked = s.vis[2];
        Show(v, "PanelSag" + sx, true);
        // Geometry 1 shows the ZU 4 panel; geometry 0 shows the AS, lift and optic-zone sag
        // panels.
        Show(v, "PanelZu4" + sx, geometry == 1);
        Show(v, "PanelAS" + sx, geometry == 0);
        Show(v, "PanelLift" + sx, geometry == 0);
    }
    Show(v, "BitBtnqkranp", s.vis[3]);
    Show(v, "BitBtnqkranpTorisch", s.vis[3]);
    Show(v, "PanelHxd0", geometry == 0);

    Text(v, "Editrflt", Radius(T.r0fl));
    Text(v, "Editr0lt", Radius(T.r0fl));
    Text(v, "Editrstt", Radius(T.r0st));
    Text(v, "Editdglt", Diameter(T.dg));
    Text(v, "Editdgt2", Diameter(T.dg));
    Text(v, "Editd0lt", Diameter(T.d0));
    Text(v, "Editd0t", Diameter(T.d0));
    for (int page = 0; page < 2; ++page)
        for (int q = 0; q < 4; ++q) Text(v, PorlenQuadrantName("EditAS", q, page), Int(T.as[size_t(q)]));
    const QString axis = FormatFixed(T.axis, 1, 5, FSettings.decimalSeparator);
    Text(v, "editneuwinkel", axis);
    Text(v, "editneuwinkelTo", axis);

    // This runs before the sag tables are computed, so they use any band radius raised there.
    PorlenLiftOff(v, sub);

    // Minimum and maximum difference of the central radii.
    const double d = T.r0fl - T.r0st;
    // The minimum text is rdmin2 when indic[1] is above 0 and rdmin3 otherwise. The threshold is
    // 0.21 only for sub-type 0 with geometry 0; a difference of 0.25 therefore warns on every
    // other combination.
    Text(v, "LabelPorlenRDiffMin", Q(s.indic[1] > 0 ? s.rdmin2 : s.rdmin3));
    const double minimum = sub == 0 && geometry == 0 ? 0.21 : 0.31;
    Show(v, "LabelPorlenRDiffMin", d < minimum);
    Show(v, "LabelPorlenRDiffMax", d > 1.99);

    // ZU 4 fields.
    for (int page = 0; page < 2; ++page) {
        // The spherical page has no suffix and the toric page has "To". The names count quadrants
        // from 0, but QuadrantRadius takes them from 1, so "EditqkrTo21" shows QuadrantRadius(2,
        // 2).
        const QString sx = page == 0 ? QString() : QStringLiteral("To");
        Text(v, "Editqkd1" + sx, Diameter(T.d1));
        Text(v, "Editqkd2" + sx, Diameter(T.d2));
        for (int z = 1; z <= 3; ++z)
            for (int q = 0; q < 4; ++q)
                Text(v, "Editqkr" + sx + Int(z) + Int(q), Radius(T.QuadrantRadius(z, q + 1)));
    }
    // Sag table, and the optic-zone sags of the AS geometry.
    const TSagTable sags = PorlenSagTable(T, s.normlage, geometry);
    for (int page = 0; page < 2; ++page)
        for (int z = 0; z < 4; ++z)
            for (int q = 0; q < 4; ++q)
                Text(v, "EditSag" + Int(z) + Int(q) + PorlenSuffix(page), Sag(sags[size_t(z)][size_t(q)]));
    // A second table with normlage true supplies the optic-zone sags from row 0, columns 0 and 1.
    const TSagTable flat = PorlenSagTable(T, true, geometry);
    Text(v, "Edithxd0fl", Sag(flat[0][0]));
    Text(v, "Edithxd0st", Sag(flat[0][1]));
}

void TFittingSession::RefreshNoxFlat(TPageView& v)
{
    TFittingState& s = FState;
    TScrolldaten& m = s.m;
    TMultiCurveDesign& T = FDesign;
    // indic[0] is forced to 0, so the central-zone group always shows item 0 and Editoklas is
    // always visible.
    s.indic[0] = 0;
    v.lensCalculateVisible = true;
    v.lensCalculateCaption = Q(FControls.CLButton);
    FControls.RadioGroupOKLZentral = s.indic[0];
    FControls.RadioGroupOKLPeripher = s.indic[1];
    FControls.RadioGroupOKLToricPer = s.indic[2];
    FControls.RadioGroupOKLOZ = s.indic[3];
    Item(v, "RadioGroupOKLZentral", s.indic[0]);
    Item(v, "RadioGroupOKLPeripher", s.indic[1]);
    Item(v, "RadioGroupOKLToricPer", s.indic[2]);
    Item(v, "RadioGroupOKLOZ", s.indic[3]);
    Show(v, "Buttoklranas", s.vis[0]);
    const bool asphericPeriphery = s.indic[1] == 0;
    const bool toricPeriphery = s.indic[2] == 1;
    // With an aspheric periphery, the fitting's d2 is set to the total diameter before the sags
    // are computed.
    if (asphericPeriphery) m.d2 = m.dg;
    Show(v, "Editoklas", s.indic[0] == 0);
    Show(v, "editoklasper", asphericPeriphery);
    Show(v, "PanelOklSteep", toricPeriphery);
    Show(v, "RadioGroupOKLOZ", toricPeriphery);
    // Sag depths for display.
    if (toricPeriphery) NoxFlatToricPeriphery(s.ra, m, T, s.indic[3], true, asphericPeriphery, true, false);
    else NoxFlatDesign(s.ra, m, false, true, asphericPeriphery, true);

    Text(v, "Editoklr0", Radius(m.r0));
    Text(v, "Editokldg", Diameter(m.dg));
    Text(v, "Editoklr1", Radius(m.r1));
    Text(v, "Editoklr2", Radius(m.r2));
    Text(v, "Editoklr3", Radius(m.r3));
    Text(v, "EditOklr1st", Radius(T.r1st));
    Text(v, "EditOklr2st", Radius(T.r2st));
    Text(v, "EditOklr3st", Radius(T.r3st));
    Text(v, "Editokld0", Diameter(m.d0));
    Text(v, "Editokld1", Diameter(m.d1));
    Text(v, "Editokld2", Diameter(m.d2));
    Text(v, "Editschtd0", Sag(m.schtd0));
    Text(v, "Editscht", Sag(m.scht));
    Text(v, "Editscht2", Sag(m.scht2));
    Text(v, "Editschtd0st", Sag(T.sag[2]));
    Text(v, "Editschtst", Sag(T.sag[0]));
    Text(v, "Editscht2st", Sag(T.sag[1]));
    Text(v, "Editokldpt", Radius(m.dpt));
    Text(v, "Editoklas", Int(m.asw));
    // Shown as TruncI(10 × eps + 0.1): 0.45 gives 4.6, shown as 4, and 0.6 gives 6.1, shown as 6.
    Text(v, "editoklasper", Int(TruncI(10.0 * m.epsper + 0.1)));
    Text(v, "editoklasperst", Int(TruncI(10.0 * T.eps3 + 0.1)));
    Text(v, "Editokbb", FormatFixed(m.bb, 2, 4, FSettings.decimalSeparator));
    Text(v, "Editokrb", FormatFixed(m.rb, 2, 4, FSettings.decimalSeparator));
    // The r3 and d2 fields show only for a spherical periphery (indic[1] 1); with an aspheric
    // periphery, d2 already equals dg.
    const bool sphericalPeriphery = s.indic[1] == 1;
    Show(v, "Editoklr3", sphericalPeriphery);
    Show(v, "Editokld2", sphericalPeriphery);
    Show(v, "EditOklr3st", sphericalPeriphery);
}

void TFittingSession::RefreshSoft(TPageView& v)
{
    TFittingState& s = FState;
    v.lensCalculateVisible = true;
    v.lensCalculateCaption = Q(FControls.CLButton);
    s.weich = true;
    // An unset soft type (-1) is treated as item 0, "T-ARC".
    const int t = FControls.SoftLensRadioGroup < 0 ? 0 : FControls.SoftLensRadioGroup;
    Show(v, "Editconfd0", t == 0);
    Show(v, "RadioGroupCSProfil", t <= 1);
    Show(v, "ImageCSProfil", t <= 1);
    // The Conform group is reset to item 0 on every soft refresh.
    FControls.RadioGroupConform = 0;
    Item(v, "RadioGroupConform", 0);
    ProposeSoftLens(s.ra, s.wd, FSettings.decimalSeparator.toLatin1());
    const TWeidat& wd = s.wd;
    // The fields come from s.wd after ProposeSoftLens. Item 0 also sets the optic zone; items 1
    // and above leave Editconfd0 at its earlier value while it is hidden. Item 2 prefixes the
    // localized "Typ" text, and items 3 and up use the ext values.
    switch (t) {
    case 0:
        FControls.Editconfodm = wd.confodm;
        FControls.Editconforad = wd.conforad;
        FControls.Editconfd0 = wd.confod0;
        break;
    case 1:
        FControls.Editconfodm = wd.visdm;
        FControls.Editconforad = wd.visrad;
        break;
    case 2:
        FControls.Editconfodm = wd.consdm;
        FControls.Editconforad = (Misc("Typ", "EXtx25") + Q(wd.conrad)).toStdString();
        break;
    default:
        FControls.Editconfodm = wd.extdm;
        FControls.Editconforad = wd.extrad;
        break;
    }
    // aend 1 becomes 17 and 2 becomes 16; other values stay as they are.
    if (s.aend == 1) s.aend = 17;
    else if (s.aend == 2) s.aend = 16;
    Text(v, "Editconforad", Q(FControls.Editconforad));
    Text(v, "Editconfodm", Q(FControls.Editconfodm));
    Text(v, "Editconfd0", Q(FControls.Editconfd0));
    Item(v, "RadioGroupCSProfil", FControls.RadioGroupCSProfil);
    // The path is built for every soft type, even when the image is hidden; profile 1 gives
    // templatePath followed by "T-ARC_1.bmp".
    v.softProfilePicture =
        FSettings.templatePath + "T-ARC_" + QString::number(FControls.RadioGroupCSProfil) + ".bmp";
}

}  // namespace kepo

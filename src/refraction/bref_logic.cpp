/*
 * Computes a trial or final contact lens from a spectacle refraction and keeps the form's state in
 * the control model F, where controls are addressed by name. FormActivate resets the form and
 * refills it from the FValues entries. Each edit goes through SPHEditChange, which hides the order
 * panel and sets FIsChanged. FieldExit validates and range-checks the value, then runs Calculate
 * once sphere, cylinder, HSA and axis are all filled. Calculate fills brefdaten, computes the lens
 * and decides which prism, TRIVOLA and DUPAX options appear; the checkbox handlers keep those
 * options consistent with each other. OrderBtnClick writes the result back as entries and hands
 * over.
 */
#include "refraction/bref_logic.h"

#include "localization/texts.h"
#include "platform/ini_file.h"
#include "platform/prompter.h"

#include <cmath>

namespace kepo {
namespace {

// This prism type is offered beside ClassicType; any type other than Classic adds "-Lenti" to the
// ordered UTYP.
const QString kVPLenti = QStringLiteral("VP-Lenti");

// Each row gives the edit being checked, the German fallback and text key used to name the value
// in CheckRange's message, and the lower and upper bounds passed to CheckRange.
struct TRange {
    const char* edit;
    const char* german;
    const char* key;
    double lo;
    double hi;
};

// FieldExit checks a row only when the exiting control has exactly that name and is filled, so
// PRS, ADD and TRL are checked only when they are filled.
constexpr TRange kRanges[] = {
    {"SPHEdit", "sph", "_Label_SPH", -25, 25},
    {"CYLEdit", "cyl", "_Label_CYL", -14, 0},
    {"AXISEdit", "Achse", "_Label_AXIS", 0, 180},
    {"HSAEdit", "HSA", "_Label_HSA", 1, 20},
    {"PRS", "Prisma", "_Label_PRS", 0.7, 2.5},
    {"ADD", "Addition", "_Label_ADD", 0.75, 4},
    {"TRL", "TRL", "_Label_TRL", -2.5, 1.5},
};

// These controls are shown only while TRIVOLA is checked, and hidden again whenever a prism or
// DUPAX choice rules TRIVOLA out.
const QStringList kMultifocalControls{"FZDLabel", "FZDBox", "ADDLabel", "ADDBox", "PROFLabel", "PROFBox"};
const QStringList kPrismControls{"PRSBox", "PRSLabel", "PRSTypBox", "PRSTyp"};

}  // namespace

// This text is both put into PRSTypBox and compared with its selection, so both sides always come
// from this one function.
QString TBRefLogic::ClassicType()
{
    return Misc(QStringLiteral("\"Classic\""), QStringLiteral("_Label_classic"));
}

TBRefLogic::TBRefLogic()
{
    F.caption = Misc(QStringLiteral("Berechnung einer Anpasscontactlinse über die Brillenrefraktion"),
                     QStringLiteral("_AppRefracCaption"));
    // The same height is set again in FormActivate, so each activation starts from this size.
    F.height = 674;
    for (const char* p : {"DataPanel", "RefPanel", "MultiPanel", "OrderPanel", "STKPanel"})
        F.Add(QLatin1String(p), TControlKind::Panel);
    // A height of 0 collapses the multifocal panel; FormActivate collapses it again each time.
    F.C("MultiPanel").height = 0;
    F.Add("RFLabel", TControlKind::Label).text =
        Misc(QStringLiteral("Eingestellte Rückflächendaten :"), QStringLiteral("_LABEL_SoftRFData"));
    F.Add("REFTitle", TControlKind::Label).text = Misc(QStringLiteral("Brillenrefraktion"), QStringLiteral("_Label_BRef"));
    F.Add("MultiTitle", TControlKind::Label).text =
        Misc(QStringLiteral("Zusatzangaben für multifokale Contactlinsen"), QStringLiteral("_Label_Multifocal"));
    F.Add("OrderTitle", TControlKind::Label).text =
        Misc(QStringLiteral("Ergänzende Bestellwerte"), QStringLiteral("_Label_Order"));

    const QString sph = Misc(QStringLiteral("sph"), QStringLiteral("_Label_SPH"));
    const QString cyl = Misc(QStringLiteral("cyl"), QStringLiteral("_Label_CYL"));
    const QString hsa = Misc(QStringLiteral("HSA"), QStringLiteral("_Label_HSA"));
    F.Edit("SPHEdit", 3, sph);
    F.Edit("CYLEdit", 3, cyl);
    F.Edit("AXISEdit", 1, Misc(QStringLiteral("Achse"), QStringLiteral("_Label_AXIS")));
    F.Edit("HSAEdit", 4, hsa);
    // These read-only edits hold the vertex-transferred values and stay hidden until ShowBtnClick
    // fills them.
    for (const auto& [name, label] : {std::pair{"SPH0Edit", sph}, {"CYL0Edit", cyl}, {"HSA0Edit", hsa}}) {
        TControlState& e = F.Edit(QLatin1String(name), 0, label);
        e.readOnly = true;
        e.visible = false;
    }
    F.Add("ShowBtn", TControlKind::Button).text =
        Misc(QStringLiteral("HSA0-Werte anzeigen"), QStringLiteral("_Label_ShowHSA"));

    F.Edit("LTypEdit", 0, Misc(QStringLiteral("ACL-Typ"), QStringLiteral("_Label_ACLTyp"))).readOnly = true;
    F.Edit("DPTFLEdit", 0, Misc(QStringLiteral("F´v fl"), QStringLiteral("_Label_dptfl"))).readOnly = true;
    F.Edit("DPTSTEdit", 0, Misc(QStringLiteral("F´v st"), QStringLiteral("_Label_dptst"))).readOnly = true;
    F.Edit("AGEdit", 0, Misc(QStringLiteral("Ag"), QStringLiteral("_Label_ag"))).readOnly = true;
    F.C("OrderPanel").visible = false;

    F.Combo("MATBox");
    F.Add("MATLabel", TControlKind::Label).text = Misc(QStringLiteral("Material"), QStringLiteral("_Label_Material"));
    F.Check("PRSCheckBox", Misc(QStringLiteral("Prismatische ACL fertigen"), QStringLiteral("_Label_PRSSelect")));
    F.Check("TVLCheckBox", Misc(QStringLiteral("TRIVOLA"), QStringLiteral("_Label_TVLSelect")));
    F.Check("DPXCheckBox", Misc(QStringLiteral("DUPAX"), QStringLiteral("_Label_DPXSelect")));
    const QString prism = Misc(QStringLiteral("Prisma"), QStringLiteral("_Label_PRS"));
    F.Combo("PRSBox");
    F.Add("PRSLabel", TControlKind::Label).text = prism;
    F.Combo("PRSTypBox", {kVPLenti, ClassicType()});
    F.Add("PRSTyp", TControlKind::Label).text = Misc(QStringLiteral("Prismentyp"), QStringLiteral("_Label_PrsTyp"));
    F.Combo("FZDBox", {"XL", "L", "M", "S", "XS"});
    F.Add("FZDLabel", TControlKind::Label).text = Misc(QStringLiteral("FZD"), QStringLiteral("_Label_FZD"));
    const QString addition = Misc(QStringLiteral("Addition"), QStringLiteral("_Label_ADD"));
    F.Combo("ADDBox", {"A", "B"});
    F.Add("ADDLabel", TControlKind::Label).text = addition;
    F.Combo("PROFBox", {"Normal", "PC-Profil"});
    F.Add("PROFLabel", TControlKind::Label).text = Misc(QStringLiteral("Profil"), QStringLiteral("_Label_Profile"));
    F.Edit("ADD", 5, addition).visible = false;
    F.Edit("TRL", 4, Misc(QStringLiteral("TRL"), QStringLiteral("_Label_TRL"))).visible = false;
    F.Edit("PRS", 4, prism).visible = false;
    F.C("STKPanel").visible = false;
    // The trial-lens options appear with a trial-lens result.
    F.ShowAll(kMultifocalControls, false);
    F.ShowAll({"TVLCheckBox", "DPXCheckBox", "PRSCheckBox"}, false);
    F.Combo("STKTBox", {"A ", "B"}).itemIndex = 0;
    F.Combo("STKHBox", {"0,2", "0,3", "0,4", "0,5", "0,6", "0,7", "0,8", "0,9", "1,0"});
    F.Add("STKTLabel", TControlKind::Label).text = Misc(QStringLiteral("Stutzkante"), QStringLiteral("_Label_STK"));
    F.Add("STKHLabel", TControlKind::Label).text = Misc(QStringLiteral("STK Höhe"), QStringLiteral("_Label_STKH"));

    F.Add("CloseBtn", TControlKind::Button).text = Misc(QStringLiteral("Zurück"), QStringLiteral("_Btn_Back"));
    F.Add("OrderBtn", TControlKind::Button);
    F.Add("ClearBtn", TControlKind::Button).text =
        Misc(QStringLiteral("Eingabefelder\r\nzurücksetzen"), QStringLiteral("_Btn_Clear"));
    // The form starts as the trial-lens variant; this call sets the caption and the order button
    // text for that variant.
    SetAcl(true);
}

// The material choice is shown only for a final lens. A trial-lens order writes a fixed material
// in OrderBtnClick.
void TBRefLogic::SetAcl(bool acl)
{
    FAcl = acl;
    if (acl) {
        F.caption = Misc(QStringLiteral("Berechnung einer Anpasscontactlinse über die Brillenrefraktion"),
                         QStringLiteral("_AppRefracCaption"));
        F.C("OrderBtn").text = Misc(QStringLiteral("Anpasslinse\r\nbestellen"), QStringLiteral("_Btn_Order"));
    } else {
        F.caption = Misc(QStringLiteral("Berechnung einer  endgültigen Contactlinse über die Brillenrefraktion"),
                         QStringLiteral("_AppRefracCaption1"));
        F.C("OrderBtn").text = Misc(QStringLiteral("Endgültige Linse\r\nbestellen"), QStringLiteral("_Btn_Order1"));
    }
    F.Show("MATBox", !acl);
    F.Show("MATLabel", !acl);
}

// The material names are the key names of the MATERIALS section.
void TBRefLogic::FillListControls(const IniFile& ini)
{
    F.SetItems("MATBox", ini.ReadSection(QStringLiteral("MATERIALS")));
}

void TBRefLogic::FormActivate()
{
    F.C("MultiPanel").height = 0;
    F.height = 674;
    F.ShowAll({"SPH0Edit", "CYL0Edit", "HSA0Edit", "ADD", "TRL", "PRS", "PRSBox", "PRSLabel", "PRSTypBox",
               "PRSTyp", "PRSCheckBox"},
              false);
    F.Select("MATBox", -1);

    // ParseCommonEntries must run before the prism list is set, because the list depends on
    // fOrigDG. For example, 9.2 offers "1,2" and 9.5 offers "1,4".
    ParseCommonEntries(false);
    F.SetItems("PRSBox", {"0,0", fOrigDG < 9.39 ? "1,2" : "1,4"});
    // Prefill of the refraction; an absent or unreadable value leaves the edit empty.
    struct Prefill {
        const char* key;
        const char* edit;
        int decimals;
        double step;
    };
    // For each refraction key found in FValues, the value is normalized with its own decimals and
    // step and written to its edit.
    for (const Prefill& p : {Prefill{"BR_SPH", "SPHEdit", 2, 0.25}, Prefill{"BR_CYL", "CYLEdit", 2, 0.25},
                             Prefill{"BR_HSA", "HSAEdit", 0, 1.0}, Prefill{"BR_ACHSE", "AXISEdit", 0, 1.0}}) {
        for (const std::string& e : FValues) {
            QString key, value;
            if (!SplitEntry(e, key, value) || key != QLatin1String(p.key)) continue;
            const QString n = NormalizeText(value.trimmed(), p.decimals, 1, p.step, false);
            // A value that normalizes to "ERROR" leaves the edit empty instead of showing the
            // marker. SPHEditChange then marks the form as changed, so the FieldExit below
            // recomputes.
            F.SetText(QLatin1String(p.edit), n == u"ERROR" ? QString() : n);
            SPHEditChange(QLatin1String(p.edit));
        }
    }
    SetGUI();
    // The Ag and F´v st edits are visible only for an RT lens type.
    F.Show("AGEdit", FCLUtyp == u"RT");
    F.Show("DPTSTEdit", FCLUtyp == u"RT");
    // With an empty sender there is no validation. The lens is computed only if all four
    // refraction edits were prefilled; otherwise only FIsChanged is cleared.
    FieldExit(QString());
    // Resetting FRA lets the residual-astigmatism question be asked again in this activation.
    // Clearing FIsChanged keeps the prefill from counting as an edit.
    FRA = false;
    FIsChanged = false;
    F.SetFocus("SPHEdit");
}

void TBRefLogic::FormClose()
{
    ResetInputFields();
    DestroyDataFields();
}

void TBRefLogic::SPHEditChange(const QString& sender)
{
    // ShowBtnClick's transfer uses only sphere, cylinder and HSA, so a change of the axis keeps
    // the HSA0 values on screen.
    if (sender != u"AXISEdit") F.ShowAll({"SPH0Edit", "CYL0Edit", "HSA0Edit"}, false);
    // Until Calculate succeeds again, no order can be placed from a result that no longer matches
    // the input.
    F.Hide("OrderPanel");
    F.Enable("OrderBtn", false);
    FIsChanged = true;
}

void TBRefLogic::FieldExit(const QString& sender)
{
    if (!sender.isEmpty()) {
        if (const TControlState* c = F.Find(sender); c != nullptr && !c->readOnly) {
            // A value that fails normalization stops here: no range check and no calculation
            // follow.
            if (NormalizeField(sender, true) == TExitResult::Error) return;
        }
        for (const TRange& r : kRanges) {
            if (sender != QLatin1String(r.edit) || !Filled(sender)) continue;
            const auto v = Number(sender);
            // A value that cannot be read as a number skips the range check. An out-of-range value
            // stops before Calculate.
            if (v && !CheckRange(Misc(QLatin1String(r.german), QLatin1String(r.key)), r.lo, r.hi, *v, sender))
                return;
        }
    }
    // The lens can be computed only when all four edits are filled; otherwise the pending change
    // flag is dropped.
    if (!Filled("SPHEdit") || !Filled("CYLEdit") || !Filled("HSAEdit") || !Filled("AXISEdit")) {
        FIsChanged = false;
        return;
    }
    Calculate();
}

void TBRefLogic::Calculate()
{
    TBrefdaten& b = brefdaten;
    ReadCornea();
    const auto sph = Number("SPHEdit"), cyl = Number("CYLEdit"), axis = Number("AXISEdit"),
               hsa = Number("HSAEdit");
    if (!sph || !cyl || !axis || !hsa) return;
    b.sphue = *sph;
    b.cylue = *cyl;
    b.axisue = *axis;
    b.hsaue = *hsa;
    // A negative r0 counts as absent, and the separate flat and steep radii are used instead. If
    // the flat radius is also negative, nothing is computed.
    b.rrfl = b.rrst = ListNumberOf("r0");
    if (b.rrfl < 0) {
        b.rrfl = ListNumberOf("r0fl");
        b.rrst = ListNumberOf("r0st");
    }
    if (b.rrfl < 0) return;

    if (FAcl) {
        F.Hide("DPTSTEdit");
        F.C("LTypEdit").label = Misc(QStringLiteral("ACL-Typ"), QStringLiteral("_Label_ACLTyp"));
        // Adding 0.1 before truncating rounds values just below an integer up: 2.92 becomes 3,
        // while 2.5 becomes 2.
        b.zuf = static_cast<std::int32_t>(std::trunc(ListNumberOf("zf") + 0.1));
        // The lens is recomputed only after an edit, so exiting a field without a change keeps the
        // earlier result in brefdaten.
        if (FIsChanged) RefractionCompute(2, b, FTorisch);

        F.Show("PRSCheckBox", !FIsToric);
        F.SetChecked("PRSCheckBox", false);
        F.ShowAll(kPrismControls, false);
        // The prism list and type are reset on every calculation. PORLEN lenses get only "1,2",
        // whatever the diameter.
        QStringList prs{fOrigDG < 9.39 ? "1,2" : "1,4"};
        if (FCltyp.contains(u"PORLEN")) prs = {"1,2"};
        F.SetItems("PRSBox", prs, 0);
        F.Select("PRSTypBox", 0);

        // The question is asked once per activation, because FRA is set. It is asked only for a
        // rotationally symmetric or VP result with cylinder at most -0.5 and axis 60 to 120; cyl
        // -0.75 at axis 90 qualifies. Answering yes switches the type to VP and checks prism.
        if (b.cylue <= -0.5 && b.axisue >= 60 && b.axisue <= 120 && !FRA &&
            (b.typbest == kTypRotSymm || b.typbest == kTypVP)) {
            FRA = true;
            const bool yes = CurrentPrompter().ask(
                Misc(QStringLiteral("Restastigmatismus ist möglich !...\r\nSoll Prisma berücksichtigt werden ?"),
                     QStringLiteral("_CONFIRM_RestAstig")),
                QString(), Prompter::Kind::Information);
            if (yes) {
                F.SetChecked("PRSCheckBox", true);
                b.typbest = kTypVP;
                F.Select("PRSTypBox", 0);
            } else {
                b.typbest = kTypRotSymm;
            }
        }
        // This brings the prism controls into line with the checkbox and type just set.
        PRSCheckBoxClick();

        F.SetText("DPTFLEdit", FormatValue(2, 1, false, 0.25, b.sphe));
        // DUPAX is enabled only when the flat power, rounded to 0.25, is at most 14.
        F.Enable("DPXCheckBox", RoundToStep(b.sphe, 0.25) <= 14);
        // For a BTC lens with FIsMac set, the type shown comes from the "typ" data field instead
        // of the type name.
        if (b.typbest == kTypBTC && FIsMac) {
            F.SetText("LTypEdit", GetDataFieldValue("typ"));
        } else {
            F.SetText("LTypEdit", QString::fromLatin1(TypeName(b.typbest).data()));
        }
        if (b.typbest == kTypBTC && !FIsMac) {
            F.SetText("DPTSTEdit", FormatValue(2, 1, false, 0.25, b.fste));
            F.Show("DPTSTEdit");
        }
        if (TypeName(b.typbest) == "VP") F.Hide("PRSCheckBox");

        F.Hide("TVLCheckBox");
        F.SetChecked("TVLCheckBox", false);
        HideMultifocalControls();
        for (const char* box : {"FZDBox", "ADDBox", "PROFBox"}) F.Select(QLatin1String(box), -1);

        const QString ltyp = F.Text("LTypEdit");
        // TRIVOLA and DUPAX are offered only when the lens is not reverse and not BTX, and when
        // FCltyp contains none of POR, PRO or KC30 and there is no feature.
        const bool offer = !FIsReverse && ltyp != u"BTX" && !FCltyp.contains(u"POR") &&
                           !FCltyp.contains(u"PRO") && !FCltyp.contains(u"KC30") && FFeature.isEmpty();
        F.Show("TVLCheckBox", offer);
        F.Show("DPXCheckBox", offer);
    } else {
        F.C("LTypEdit").label = Misc(QStringLiteral("Linsen-Typ"), QStringLiteral("_Label_LensTyp"));
        // A final lens without a chosen material is computed with the
        // default rigid-lens index (0 would read as an index of 0).
        if (b.bribest <= 0) b.bribest = 1.439;
        // A final lens is always recomputed here, whether or not FIsChanged is set.
        RefractionCompute(3, b, FTorisch);
        F.SetText("DPTFLEdit", FormatValue(2, 1, false, 0.25, b.sphe));
        F.SetText("LTypEdit", QString::fromLatin1(TypeName(b.typbest).data()));
    }
    // This point is reached only with a complete, computed result, so the order becomes possible
    // only here.
    F.Show("OrderPanel");
    F.Enable("OrderBtn");
    FIsChanged = false;
}

void TBRefLogic::HideMultifocalControls() { F.ShowAll(kMultifocalControls, false); }

// The button toggles: a second click hides the transferred values again.
void TBRefLogic::ShowBtnClick()
{
    if (F.Visible("SPH0Edit")) {
        F.ShowAll({"SPH0Edit", "CYL0Edit", "HSA0Edit"}, false);
        return;
    }
    // Each FieldExit can itself run Calculate once all four edits are filled.
    for (const char* e : {"SPHEdit", "CYLEdit", "HSAEdit"}) FieldExit(QLatin1String(e));
    const auto sph = Number("SPHEdit"), hsa = Number("HSAEdit");
    if (!sph || !hsa) {
        CurrentPrompter().inform(Misc(QStringLiteral("Eingaben fehlen"), QStringLiteral("TEXT_Input")));
        return;
    }
    const auto cyl = Number("CYLEdit");
    brefdaten.sphue = *sph;
    // A missing cylinder counts as 0 for the transfer, but CYL0 is shown only when a cylinder was
    // entered.
    brefdaten.cylue = cyl.value_or(0.0);
    brefdaten.hsaue = *hsa;
    VertexTransfer(brefdaten);
    F.SetText("SPH0Edit", FormatValue(2, 1, false, 0.25, brefdaten.sph0));
    F.SetText("HSA0Edit", FormatValue(1, 1, false, 0.1, 0.0));
    F.ShowAll({"SPH0Edit", "HSA0Edit"}, true);
    if (cyl) {
        F.SetText("CYL0Edit", FormatValue(2, 1, false, 0.25, brefdaten.cyl0));
        F.Show("CYL0Edit");
    }
}

// Prism controls are visible when prism is checked or the type is VP; the type box is hidden for
// PORLEN. Checking prism unchecks DUPAX, and for BTX, BT, BTC or RT it also drops TRIVOLA.
void TBRefLogic::PRSCheckBoxClick()
{
    const bool checked = F.Checked("PRSCheckBox");
    const bool vp = TypeName(brefdaten.typbest) == "VP";
    const bool porlen = FCltyp.contains(u"PORLEN");
    F.ShowAll({"PRSBox", "PRSLabel"}, checked || vp);
    F.ShowAll({"PRSTypBox", "PRSTyp"}, (checked || vp) && !porlen);
    if (checked) {
        F.SetChecked("DPXCheckBox", false);
        const QString ltyp = F.Text("LTypEdit");
        if (ltyp == u"BTX" || ltyp == u"BT" || ltyp == u"BTC" || ltyp == u"RT") {
            F.SetChecked("TVLCheckBox", false);
            HideMultifocalControls();
        }
    }
    const bool tvl = F.Checked("TVLCheckBox");
    // TRIVOLA with prism cannot keep the Classic type, so VP-Lenti is selected and its list
    // applied.
    if (tvl && checked && F.Text("PRSTypBox") == ClassicType()) {
        F.SelectText("PRSTypBox", kVPLenti);
        PRSTypBoxSelect();
    }
    // Without TRIVOLA, a diameter below 9.4 offers only Classic with "1,2". A diameter from 9.4 up
    // offers both types, with "1,4" first. With TRIVOLA and a diameter below 9.4, prism is hidden.
    if (!tvl && !porlen) {
        if (fOrigDG < 9.4) {
            F.SetItems("PRSTypBox", {ClassicType()}, 0);
            F.SetItems("PRSBox", {"1,2"}, 0);
        } else {
            F.SetItems("PRSTypBox", {kVPLenti, ClassicType()}, 0);
            F.SetItems("PRSBox", {"1,4", "1,2"}, 0);
        }
    } else if (tvl) {
        if (fOrigDG < 9.4) {
            F.ShowAll(kPrismControls, false);
            F.SetItems("PRSBox", {});
        } else {
            F.SetItems("PRSTypBox", {kVPLenti}, 0);
            F.SetItems("PRSBox", {"1,4"}, 0);
        }
    }
}

// VP-Lenti offers "0,0" and "1,4", Classic offers "0,0" and "1,2", and the second entry is
// selected in both cases. Classic also clears TRIVOLA.
void TBRefLogic::PRSTypBoxSelect()
{
    if (F.Text("PRSTypBox") != ClassicType()) {
        F.SetItems("PRSBox", {"0,0", "1,4"}, 1);
        return;
    }
    F.SetItems("PRSBox", {"0,0", "1,2"}, 1);
    if (F.Visible("TVLCheckBox") && F.Checked("TVLCheckBox")) {
        F.SetChecked("TVLCheckBox", false);
        HideMultifocalControls();
    }
}

void TBRefLogic::TVLCheckBoxClick()
{
    const bool checked = F.Checked("TVLCheckBox");
    if (checked) F.SetChecked("DPXCheckBox", false);
    // For a non-toric lens with diameter 9.4 or more, TRIVOLA brings prism with it.
    if (!FTorisch && fOrigDG >= 9.4 && checked) F.SetChecked("PRSCheckBox", true);
    F.ShowAll(kMultifocalControls, checked);
    // If prism is still checked, a toric lens loses prism and DUPAX. A diameter up to 9.39 loses
    // prism and the checkbox is disabled. A larger diameter is limited to VP-Lenti.
    if (checked && F.Visible("PRSCheckBox") && F.Checked("PRSCheckBox")) {
        if (FIsToric) {
            F.SetChecked("PRSCheckBox", false);
            F.ShowAll(kPrismControls, false);
            F.SetChecked("DPXCheckBox", false);
        } else if (fOrigDG <= 9.39) {
            F.SetChecked("PRSCheckBox", false);
            F.Enable("PRSCheckBox", false);
            F.ShowAll(kPrismControls, false);
        } else {
            F.SetItems("PRSTypBox", {kVPLenti}, 0);
            PRSTypBoxSelect();
        }
    }
    // Unchecking TRIVOLA restores the default prism choices for the diameter and enables the prism
    // checkbox again.
    if (!checked) {
        F.SetChecked("PRSCheckBox", false);
        F.C("PRSTyp").text = QStringLiteral("Prismentyp");
        F.SetItems("PRSTypBox", {});
        if (fOrigDG > 9.39) F.SetItems("PRSTypBox", {kVPLenti, ClassicType()}, 0);
        F.SetItems("PRSBox", {fOrigDG < 9.39 ? "1,2" : "1,4"}, 0);
        F.Enable("PRSCheckBox");
    }
    if (checked && fOrigDG < 9.39) F.Enable("PRSCheckBox", false);
}

void TBRefLogic::DPXCheckBoxClick()
{
    if (!F.Checked("DPXCheckBox")) {
        F.ShowAll({"ADD", "TRL", "PRS", "STKPanel"}, false);
        return;
    }
    F.ShowAll({"ADD", "TRL", "PRS"}, true);
    // The default prism follows the flat power: above -3 gives 1.0, between -3 and -8 gives 1.2,
    // and below -8 gives 1.5. Exactly -3 or -8 leaves PRS unchanged.
    if (const auto f = Number("DPTFLEdit")) {
        if (*f > -3) F.SetText("PRS", FormatValue(1, 1, false, 0.1, 1.0));
        else if (*f < -3 && *f > -8) F.SetText("PRS", FormatValue(1, 1, false, 0.1, 1.2));
        else if (*f < -8) F.SetText("PRS", FormatValue(1, 1, false, 0.1, 1.5));
    }
    // The STK height index follows the diameter: below 9.4 gives "0,3", below 10 gives "0,4", and
    // otherwise "0,5".
    F.Select("STKHBox", fOrigDG < 9.4 ? 1 : fOrigDG < 10 ? 2 : 3);
    double a = ListNumberOf("AXISHH");
    // The stored axis is snapped. Values above 155 or below 25 become 0, and 65 to 115 become 90;
    // so 160 becomes 0, 100 becomes 90, and 40 stays. For a toric lens, a value that stays other
    // than 0 or 90 brings up the message.
    if (a > 155 || a < 25) {
        ReplaceListValue(FValues, "AXISHH", "0");
        a = 0;
    }
    if (a >= 65 && a <= 115) {
        ReplaceListValue(FValues, "AXISHH", "90");
        a = 90;
    }
    if (a != 0 && a != 90 && FTorisch)
        CurrentPrompter().inform(Misc(QStringLiteral("Erwartete Stabilisation für DUPAX nicht sinnvoll.\r\n"
                                                     "Bitte Rücksprache mit Anpassberatung!"),
                                      QStringLiteral("_ERR_DUPAXNotDoAble")));
    Beep();
    // DUPAX excludes prism and TRIVOLA, so both are cleared and hidden.
    F.ShowAll(kPrismControls, false);
    F.SetChecked("TVLCheckBox", false);
    F.SetChecked("PRSCheckBox", false);
    F.SetFocus("ADD");
    F.Show("STKPanel");
}

void TBRefLogic::MATBoxSelect()
{
    // MaterialIndex receives the current index as its fallback.
    brefdaten.bribest = MaterialIndex(F.Text("MATBox"), brefdaten.bribest);
    FIsChanged = true;
}

void TBRefLogic::ResetInputFields()
{
    for (const char* e : {"SPHEdit", "CYLEdit", "AXISEdit", "HSAEdit", "SPH0Edit", "CYL0Edit", "ADD", "TRL", "PRS",
                          "DPTFLEdit", "DPTSTEdit", "AGEdit"})
        F.SetText(QLatin1String(e), QString());
    F.Select("PRSBox", -1);
    F.SetChecked("DPXCheckBox", false);
    F.Hide("DPXCheckBox");
}

// The DUPAX edits and the multifocal boxes are checked with RequireValue first; any failure stops
// before anything is written.
void TBRefLogic::OrderBtnClick()
{
    if (!RequireValue("PRS", QStringLiteral("Prisma")) || !RequireValue("ADD", QStringLiteral("Addition")) ||
        !RequireValue("TRL", QStringLiteral("TRL")))
        return;
    for (const auto& [box, caption] : {std::pair{"FZDBox", "FZD"}, {"ADDBox", "Addition"}, {"PROFBox", "Profil"},
                                       {"MATBox", "Material"}}) {
        if (!RequireValue(QLatin1String(box), QLatin1String(caption))) return;
    }
    // DUPAX values are stored only for the controls that are visible; without DUPAX, every DUPAX
    // entry is removed.
    if (F.Checked("DPXCheckBox")) {
        for (const char* k : {"PRS", "ADD", "TRL"})
            if (F.Visible(QLatin1String(k))) Put(QLatin1String(k), F.Text(QLatin1String(k)));
        if (F.Visible("STKPanel")) {
            Put("STKH", F.Text("STKHBox"));
            Put("STKT", F.Text("STKTBox"));
        }
    } else {
        RemoveAll({"PRS", "ADD", "TRL", "MTYP", "STKT", "STKH"});
    }
    RemoveAll({"MAT", "ACL"});
    // A trial lens is written with a fixed material and index; a final lens writes only its ACL
    // kind.
    if (FAcl) {
        Put("ACL", "ACL");
        Put("MAT", "ACL-Material");
        Put("nML", "1.443");
    } else {
        Put("ACL", "ECL");
    }
    PutLensResult("PRSBox", false);

    // DUPAX replaces any TVL prefix because it starts again from FCltyp. With FCltyp "abc" and
    // TRIVOLA checked, the type is "TVL-ABC".
    QString t = FCltyp.toUpper();
    if (F.Checked("TVLCheckBox")) t = "TVL-" + t;
    if (F.Checked("DPXCheckBox")) t = "DUPAX-" + FCltyp.toUpper();
    const QString c = F.Text("LTypEdit").toUpper();
    QString u;
    if (!c.isEmpty()) {
        // Each suffix cuts the type at its first occurrence, so only the part before the earliest
        // listed suffix remains.
        for (const char* cut : {"-RT", "-BT", "-VP", "-VPT", "-BTC", "-BTX", "-MAC"}) {
            const qsizetype p = t.indexOf(QLatin1String(cut));
            if (p >= 0) t.truncate(p);
        }
        if (c == u"VP" || c == u"VPT" || c == u"BT" || c == u"BTC" || c == u"BTX") u = "-" + c;
        else if (c.contains(u"MAC")) u = QStringLiteral("-MAC");
        else if (c == u"RT" && !FIsMac) u = QStringLiteral("-RT");
        // With FIsMac set, UTYP is "-MAC" whatever the lens type.
        if (FIsMac) u = QStringLiteral("-MAC");
    }
    RemoveAll({"TYP", "UTYP"});
    const qsizetype dash = t.indexOf(u'-');
    // The variant goes before the first dash. With variant "X", "TVL-ABC" becomes "TVLX-ABC";
    // without a dash it is appended.
    if (dash >= 0) t.insert(dash, FVariante);
    else t += FVariante;
    // A checked, visible prism with a value adds "-VP"; any prism type other than Classic then
    // adds "-Lenti".
    if (!u.contains(u"VP") && F.Visible("PRSCheckBox") && F.Checked("PRSCheckBox") &&
        !F.Text("PRSBox").trimmed().isEmpty())
        u += QStringLiteral("-VP");
    if (u.contains(u"VP") && F.Visible("PRSTypBox") && F.Text("PRSTypBox") != ClassicType())
        u += QStringLiteral("-Lenti");
    Put("TYP", t);
    Put("UTYP", u);

    // FormActivate prefills from these same keys, so reopening the form shows the refraction that
    // was ordered.
    RemoveAll({"BR_SPH", "BR_CYL", "BR_ACHSE", "BR_HSA"});
    Put("BR_SPH", F.Text("SPHEdit"));
    Put("BR_CYL", F.Text("CYLEdit"));
    Put("BR_HSA", F.Text("HSAEdit"));
    if (F.Visible("AXISEdit")) Put("BR_ACHSE", F.Text("AXISEdit"));
    // With TRIVOLA, ADD becomes the chosen box letter plus "-PC" for the PC profile, as in "B-PC",
    // and NWZ holds the FZD size.
    if (F.Checked("TVLCheckBox")) {
        RemoveAll({"ADD", "NWZ"});
        QString add = F.Text("ADDBox");
        if (F.Text("PROFBox").contains(u"PC")) add += QStringLiteral("-PC");
        Put("ADD", add);
        Put("NWZ", F.Text("FZDBox"));
    }
    HandOver(FAcl);
    if (F.Visible("SPHEdit")) F.SetFocus("SPHEdit");
}

}  // namespace kepo

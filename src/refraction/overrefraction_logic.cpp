/*
 * Form logic for two dialogs that compute a final contact lens with RefractionCompute mode 5. One
 * dialog works from a worn lens entered by hand plus an over-refraction; the other works from the
 * over-refraction and the lens values already in the record. Each constructor builds its controls
 * in the form model F, FillListControls loads the combo lists from the settings file, and
 * FormActivate resets the dialog and reads the common entries. Field exits validate input; once
 * every needed entry is filled, Calculate copies the entries into brefdaten, runs the computation
 * and writes the rounded results back. OrderBtnClick checks the result fields, replaces the ACL
 * entry with ECL and hands the data over.
 */
#include "refraction/overrefraction_logic.h"

#include "localization/texts.h"
#include "platform/ini_file.h"
#include "platform/prompter.h"

#include <cmath>

namespace kepo {
namespace {

// Turns the construction-type name of a code into a QString for display.
QString TypeText(std::int32_t code) { return QString::fromLatin1(TypeName(code).data()); }

}  // namespace

// ---- TUeberClForm ------------------------------------------------------------------

TUeberClLogic::TUeberClLogic()
{
    F.caption = Misc(QStringLiteral("Endgültige Linse über eine getragene Linse berechnen"),
                     QStringLiteral("_AppCalcCaption"));
    F.height = 583;
    for (const char* p : {"UsePanel", "RefPanel", "DataPanel"}) F.Add(QLatin1String(p), TControlKind::Panel);
    F.Add("CloseBtn", TControlKind::Button).text = Misc(QStringLiteral("Zurück"), QStringLiteral("_Btn_Back"));
    F.Add("OrderBtn", TControlKind::Button).text =
        Misc(QStringLiteral("Endgültige Linse\r\nbestellen"), QStringLiteral("_Btn_Order1"));
    F.Add("AdditionalBtn", TControlKind::Button).text =
        Misc(QStringLiteral("Zusatzangaben für\r\nMehrstärkenlinsen"), QStringLiteral("_Btn_Additional"));
    F.Add("UseTitle", TControlKind::Label).text = Misc(QStringLiteral("Getragene Linse"), QStringLiteral("_Label_UsedLens"));
    F.Add("UREFTitle", TControlKind::Label).text = Misc(QStringLiteral("Überrefraktion"), QStringLiteral("_Label_URef"));
    F.Add("RFLabel", TControlKind::Label).text =
        Misc(QStringLiteral("Simulierte Rückfläche :"), QStringLiteral("_LABEL_SimRF"));
    F.Combo("TYPBox");
    F.Add("TYPLabel", TControlKind::Label).text = Misc(QStringLiteral("Typ"), QStringLiteral("EXtx25"));

    const QString sph = Misc(QStringLiteral("sph"), QStringLiteral("_Label_SPH"));
    const QString cyl = Misc(QStringLiteral("cyl"), QStringLiteral("_Label_CYL"));
    F.Edit("RFLEdit", 2, Misc(QStringLiteral("R0 fl"), QStringLiteral("_Label_R0Fl")));
    F.Edit("RSTEdit", 2, Misc(QStringLiteral("R0 st"), QStringLiteral("_Label_R0ST")));
    F.Edit("FFLEdit", 3, Misc(QStringLiteral("F´v fl"), QStringLiteral("_Label_dptfl")));
    F.Edit("FSTEdit", 3, Misc(QStringLiteral("F´v st"), QStringLiteral("_Label_dptst")));
    F.Edit("AEdit", 1, Misc(QStringLiteral("Achse"), QStringLiteral("_Label_axis")));
    F.Edit("SPH1Edit", 3, sph);
    F.Edit("CYL1Edit", 3, cyl);
    const QString choose = Misc(QStringLiteral("Material auswählen!"), QStringLiteral("_Label_SelectMaterial"));
    F.Combo("MATBox").placeholder = choose;

    F.Edit("SPHEdit", 3, sph);
    F.Edit("CYLEdit", 3, cyl);
    // Axis, vertex distance and inclination stay hidden until FieldExit sees a non-zero cylinder.
    F.Edit("AXISEdit", 1, Misc(QStringLiteral("Achse"), QStringLiteral("_Label_AXIS"))).visible = false;
    F.Edit("HSAEdit", 4, Misc(QStringLiteral("HSA"), QStringLiteral("_Label_HSA"))).visible = false;
    F.Edit("INKLEdit", 1, Misc(QStringLiteral("Inkl."), QStringLiteral("_Label_Inklination"))).visible = false;
    // Material of the lens to order; Calculate does nothing until an item is chosen here.
    TControlState& mate = F.Combo("MATBoxE");
    mate.placeholder = choose;
    mate.visible = false;

    // Result fields are read-only and are written only by Calculate.
    F.Edit("TypEEdit", 0, Misc(QStringLiteral("Linsentyp"), QStringLiteral("_Label_UTyp"))).readOnly = true;
    F.Edit("DPTFLEdit", 3).readOnly = true;
    F.Edit("DPTSTEdit", 3).readOnly = true;
    // AGEdit is shown by Calculate only for a BTX or VPT result.
    TControlState& ag = F.Edit("AGEdit", 1);
    ag.readOnly = true;
    ag.visible = false;
    F.Edit("PRS1Edit", 4, Misc(QStringLiteral("Prisma"), QStringLiteral("_Label_PRS")));
    // The dialog starts with the meridian-power labels.
    ResultLabels(false);
}

// A VPT result is shown as axis, sphere and cylinder, so these three result fields are relabelled.
// Otherwise they show Ag and the two meridian powers.
void TUeberClLogic::ResultLabels(bool axisSphCyl)
{
    if (axisSphCyl) {
        F.C("AGEdit").label = Misc(QStringLiteral("Achse"), QStringLiteral("_Label_AXIS"));
        F.C("DPTFLEdit").label = Misc(QStringLiteral("sph"), QStringLiteral("_Label_SPH"));
        F.C("DPTSTEdit").label = Misc(QStringLiteral("cyl"), QStringLiteral("_Label_CYL"));
    } else {
        F.C("AGEdit").label = Misc(QStringLiteral("Ag"), QStringLiteral("_Label_ag"));
        F.C("DPTFLEdit").label = Misc(QStringLiteral("F´v fl"), QStringLiteral("_Label_dptfl"));
        F.C("DPTSTEdit").label = Misc(QStringLiteral("F´v st"), QStringLiteral("_Label_dptst"));
    }
}

void TUeberClLogic::FillListControls(const IniFile& ini)
{
    // Both material combos share the MATERIALS list: one for the worn lens, one for the lens to
    // order.
    const QStringList materials = ini.ReadSection(QStringLiteral("MATERIALS"));
    F.SetItems("MATBox", materials);
    F.SetItems("MATBoxE", materials);
    F.SetItems("TYPBox", ini.ReadSection(QStringLiteral("USEDLENSES")));
}

double TUeberClLogic::GetFieldValue(const QString& fieldName) const
{
    // Gives kNoValue for a field the form lacks or whose text does not read as a number.
    if (!F.Has(fieldName)) return kNoValue;
    return ReadNumber(F.Text(fieldName)).value_or(kNoValue);
}

void TUeberClLogic::FormActivate()
{
    F.height = 583;
    // Selects the first worn-lens type and shows its fields before the common entries are read.
    F.Select("TYPBox", 0);
    TYPBoxChange();
    ParseCommonEntries(false);
    // The original radii come from the entries, and a later entry overwrites an earlier one. R0
    // and R0FL both set the flat radius, but an R0FL of "?" is ignored. For example, R0 = 7.80
    // followed by R0FL = ? leaves the flat radius at 7.80. Radii that are absent stay kNoValue.
    fOrigRFL = fOrigRST = kNoValue;
    for (const std::string& e : FValues) {
        QString key, value;
        if (!SplitEntry(e, key, value)) continue;
        const double v = ReadNumber(value).value_or(kNoValue);
        if (key == u"R0ST") fOrigRST = v;
        else if (key == u"R0") fOrigRFL = v;
        else if (key == u"R0FL" && value.trimmed() != u"?") fOrigRFL = v;
    }
    SetGUI();
}

void TUeberClLogic::TYPBoxChange()
{
    // All type-dependent entries are hidden first, so only the selected type's fields end up
    // visible.
    F.ShowAll({"RFLEdit", "RSTEdit", "FFLEdit", "FSTEdit", "AEdit", "SPH1Edit", "CYL1Edit", "MATBox", "MATBoxE"},
              false);
    const QString type = F.Text("TYPBox");
    // The USEDLENSES setting for the type text is a comma-terminated list of stems. Each stem with
    // "EDIT" appended names a control to show; a stem without a matching control is skipped.
    const auto stems = CommaTerminatedList(SettingsValue(QStringLiteral("USEDLENSES"), type).toStdString());
    for (const std::string& s : stems) {
        const QString name = QString::fromStdString(s) + QStringLiteral("EDIT");
        if (TControlState* c = F.Find(name)) c->visible = true;
    }
    // The worn-lens material is asked for only when the type text contains "RT".
    F.Show("MATBox", type.contains(u"RT"));
}

void TUeberClLogic::MATBoxSelect()
{
    // Sets the worn-lens index from the selected material, passing the current index along as
    // well.
    brefdaten.briml = MaterialIndex(F.Text("MATBox"), brefdaten.briml);
}

void TUeberClLogic::MATBoxESelect()
{
    brefdaten.bribest = MaterialIndex(F.Text("MATBoxE"), brefdaten.bribest);
    F.SetFocus("TypEEdit");
}

void TUeberClLogic::FieldExit(const QString& sender)
{
    // A field that fails normalisation stops here, so no calculation runs on it.
    if (NormalizeField(sender, true) == TExitResult::Error) return;
    if (sender == u"CYLEdit" && Filled("CYLEdit")) {
        // A zero cylinder hides axis, vertex distance and inclination. Complete then no longer
        // requires them, and Calculate reads them as zero.
        const bool withCyl = Number("CYLEdit").value_or(0.0) != 0.0;
        F.ShowAll({"AXISEdit", "HSAEdit", "INKLEdit"}, withCyl);
        if (withCyl) F.SetFocus("AXISEdit");
        // The material box of the lens to order appears once the cylinder is filled.
        F.Show("MATBoxE");
    }
    if (Complete()) Calculate();
}

bool TUeberClLogic::Complete() const
{
    // The worn-lens type index decides which entries are required. Index 0 needs flat radius and
    // flat power; 1 adds the steep radius, 2 the steep power and 3 the axis. Above 3, flat radius,
    // both power fields and axis are needed, but no steep radius. For example, index 2 needs RFL,
    // RST, FFL and FST.
    const int i = F.C("TYPBox").itemIndex;
    const auto has = [this](const char* n) { return Filled(QLatin1String(n)); };
    if (i > 3) {
        if (!has("RFLEdit") || !has("FFLEdit") || !has("FSTEdit") || !has("AEdit")) return false;
    } else {
        if (!has("RFLEdit") || !has("FFLEdit")) return false;
        if (i > 0 && !has("RSTEdit")) return false;
        if (i > 1 && !has("FSTEdit")) return false;
        if (i > 2 && !has("AEdit")) return false;
    }
    if (!has("SPHEdit") || !has("CYLEdit")) return false;
    // Axis, vertex distance and inclination count only while they are visible, that is, after a
    // non-zero cylinder.
    for (const char* n : {"AXISEdit", "HSAEdit", "INKLEdit"})
        if (F.Visible(QLatin1String(n)) && !has(n)) return false;
    return true;
}

void TUeberClLogic::Calculate()
{
    if (F.C("MATBoxE").itemIndex < 0) return;
    TBrefdaten& b = brefdaten;
    // With no type selected (index -1), the worn lens is treated as type 0.
    const int i = std::max(0, F.C("TYPBox").itemIndex);
    const auto num = [this](const char* n) { return Number(QLatin1String(n)).value_or(0.0); };
    b.typml = i;
    b.rflml = num("RFLEdit");
    // Without the toric flag, the steep back radius equals the flat one, so the back surface is
    // spherical.
    b.rstml = FTorisch ? num("RSTEdit") : b.rflml;
    // Radii of the lens to order are the originals read in FormActivate, not the entries of this
    // dialog.
    b.rfle = fOrigRFL;
    b.rste = fOrigRST;
    // The worn lens's powers and axis come only from the entries its type
    // asks for; the others are zero, not left over from an earlier lens.
    b.fflml = i < 4 ? num("FFLEdit") : 0.0;
    b.fstml = (i == 2 || i == 3) ? num("FSTEdit") : 0.0;
    b.axisml = (i == 3 || i == 4) ? num("AEdit") : 0.0;
    if (i == 4) {
        // Worn BTX lens: sphere and cylinder at its axis, read by the
        // calculation as the two meridian powers along and across that axis.
        b.sphmel = num("FFLEdit");
        b.cylml = num("FSTEdit");
        b.fflml = b.sphmel;
        // For example, FFL -3.00 and FST -1.50 give meridian powers -3.00 and -4.50.
        b.fstml = b.sphmel + b.cylml;
    }
    b.sphue = num("SPHEdit");
    b.cylue = num("CYLEdit");
    // Hidden or empty entries give zero, so an over-refraction without cylinder has no axis,
    // vertex distance or inclination.
    b.axisue = Filled("AXISEdit") && F.Visible("AXISEdit") ? num("AXISEdit") : 0.0;
    b.hsaue = Filled("HSAEdit") && F.Visible("HSAEdit") ? num("HSAEdit") : 0.0;
    b.inklml = Filled("INKLEdit") && F.Visible("INKLEdit") ? num("INKLEdit") : 0.0;

    RefractionCompute(5, b, FTorisch);
    F.SetText("TypEEdit", TypeText(b.typbest));
    ResultLabels(b.typbest == kTypVPT);
    // Meridian powers are shown rounded to 0.25 D with two decimals.
    F.SetText("DPTFLEdit", FormatValue(2, 1, false, 0.25, b.ffle));
    F.SetText("DPTSTEdit", FormatValue(2, 1, false, 0.25, b.fste));
    // AGEdit is hidden unless the result is BTX or VPT. BTX shows the axis with two decimals; VPT
    // shows it in whole degrees and puts ffle and cyle into the two power fields, matching the
    // sphere and cylinder labels.
    F.Hide("AGEdit");
    if (b.typbest == kTypBTX) {
        F.SetText("AGEdit", FormatValue(2, 1, false, 0.25, b.axise));
        F.Show("AGEdit");
    } else if (b.typbest == kTypVPT) {
        F.SetText("AGEdit", FormatValue(0, 1, false, 0.25, b.axise));
        F.Show("AGEdit");
        F.SetText("DPTFLEdit", FormatValue(2, 1, false, 0.25, b.ffle));
        F.SetText("DPTSTEdit", FormatValue(2, 1, false, 0.25, b.cyle));
    }
    // The prism field is always hidden after a calculation.
    F.Hide("PRS1Edit");
}

void TUeberClLogic::OrderBtnClick()
{
    // Each result field must hold a value; the first missing one stops the order.
    if (!RequireValue("DPTFLEdit", Misc(QStringLiteral("F´v fl"), QStringLiteral("_Label_Dptfl"))) ||
        !RequireValue("DPTSTEdit", Misc(QStringLiteral("F´v st"), QStringLiteral("_Label_Dptst"))) ||
        !RequireValue("AGEdit", Misc(QStringLiteral("Ag"), QStringLiteral("_Label_AG"))) ||
        !RequireValue("PRS1Edit", Misc(QStringLiteral("Prisma"), QStringLiteral("_Label_Prs"))))
        return;
    // The ACL entry is replaced by one valued ECL before the lens result is written and the data
    // handed over.
    Remove("ACL");
    Put("ACL", "ECL");
    PutLensResult("PRS1Edit", true);
    HandOver(false);
}

// ---- TURefForm -----------------------------------------------------------------------

TURefLogic::TURefLogic()
{
    F.caption = Misc(QStringLiteral("Berechnung einer endgültigen Linse über die Überrefraktion"),
                     QStringLiteral("_AppUebRefCaption"));
    F.height = 513;
    for (const char* p : {"TopPanel", "DataPanel", "RefPanel", "MultiPanel", "OrderPanel"})
        F.Add(QLatin1String(p), TControlKind::Panel);
    // The multifocal panel starts collapsed at height 0; AdditionalBtnClick opens it.
    F.C("MultiPanel").height = 0;
    F.C("OrderPanel").visible = false;
    F.Add("CloseBtn", TControlKind::Button).text = QStringLiteral("Zurück");
    F.Add("OrderBtn", TControlKind::Button).text = QStringLiteral("Endgültige Linse\r\nbestellen");
    // Ordering stays disabled until Calculate has run.
    F.C("OrderBtn").enabled = false;
    F.Add("AdditionalBtn", TControlKind::Button).text = QStringLiteral("Zusatzangaben für\r\nMehrstärkenlinsen");
    F.Add("SelectPanel", TControlKind::Label);
    F.Add("ValueList", TControlKind::ListBox);
    F.Add("UREFTitle", TControlKind::Label).text = QStringLiteral("Überrefraktion");
    F.Add("MultiTitle", TControlKind::Label).text = QStringLiteral("Zusatzangaben für multifokale Contactlinsen");
    F.Add("OrderTitle", TControlKind::Label).text = QStringLiteral("Ergänzende Bestellwerte");
    F.Edit("SPHEdit", 3, QStringLiteral("sph"));
    F.Edit("CYLEdit", 3, QStringLiteral("cyl"));
    F.Edit("AXISEdit", 1, QStringLiteral("Achse"));
    F.Edit("HSAEdit", 4, QStringLiteral("HSA"));
    F.Edit("INKLEdit", 1, QStringLiteral("Inkl."));
    F.Combo("MATBox");
    F.Add("MATLabel", TControlKind::Label).text = QStringLiteral("Material");
    F.Combo("UTypBox");
    F.Add("UTYPLabel", TControlKind::Label).text = QStringLiteral("Linsentyp");
    F.Edit("ADD", 5, QStringLiteral("Addition")).visible = false;
    F.Edit("TRL", 4, QStringLiteral("TRL")).visible = false;
    F.Edit("PRS", 4, QStringLiteral("Prisma")).visible = false;
    F.Add("STKGroup", TControlKind::Panel).text = QStringLiteral("Stutzkante");
    F.Add("STK_A_Btn", TControlKind::RadioButton).text = QStringLiteral("Typ A (BASIS)");
    F.Add("STK_B_Btn", TControlKind::RadioButton).text = QStringLiteral("Typ B");
    F.Add("STK_None_Btn", TControlKind::RadioButton).text = QStringLiteral("Ohne");
    F.C("STK_None_Btn").checked = true;
    F.Edit("ASEdit", 1, QStringLiteral("AS"));
    F.Edit("R0FLEdit", 2, QStringLiteral("R0 fl")).readOnly = true;
    F.Edit("R0STEdit", 2, QStringLiteral("R0 st")).readOnly = true;
    F.Edit("DPTFLEdit", 3, QStringLiteral("F´v fl")).readOnly = true;
    F.Edit("DGEdit", 4, QStringLiteral("TØ")).readOnly = true;
    F.Edit("DPTSTEdit", 3, QStringLiteral("F´v st")).readOnly = true;
    F.Edit("AGEdit", 1, QStringLiteral("Ag")).readOnly = true;
    F.Edit("PRS1Edit", 4, QStringLiteral("Prisma"));
    // The dialog starts with the calculation based on the ACL.
    SetNewData(false);
}

void TURefLogic::SetNewData(bool on)
{
    // FNewData decides in Calculate whether the radii of the lens to order come from the new RF
    // entries or from the worn lens. The select panel warns when new data are used.
    FNewData = on;
    TControlState& p = F.C("SelectPanel");
    p.alert = on;
    p.text = on ? Misc(QStringLiteral("ACHTUNG !!! Berechnung auf Grundlage der neu eingestellten RF-Daten"),
                       QStringLiteral("_LABEL_BaseNew"))
                : Misc(QStringLiteral("HINWEIS : Berechnung auf Grundlage der ACL"), QStringLiteral("_LABEL_BaseACL"));
}

void TURefLogic::FillListControls(const IniFile& ini)
{
    F.SetItems("UTypBox", ini.ReadSection(QStringLiteral("MULTIFOCAL")));
    F.SetItems("MATBox", ini.ReadSection(QStringLiteral("MATERIALS")), 0);
}

void TURefLogic::ApplyMaterial()
{
    // Sets the index of the lens to order from the selected material, passing the current index
    // along as well.
    brefdaten.bribest = MaterialIndex(F.Text("MATBox"), brefdaten.bribest);
}

void TURefLogic::FormActivate()
{
    F.C("MultiPanel").height = 0;
    F.height = 513;
    F.ShowAll({"ADD", "TRL", "PRS"}, false);
    // Each activation starts with edge type A, although the constructor checks "none".
    F.SetChecked("STK_A_Btn", true);
    F.SetChecked("STK_B_Btn", false);
    F.SetChecked("STK_None_Btn", false);
    // No multifocal type is selected, so ADD, TRL and PRS stay hidden until UTypBoxChange.
    F.Select("UTypBox", -1);
    F.Hide("OrderPanel");
    F.Enable("OrderBtn", false);
    ParseCommonEntries(true);
    SetGUI();
    // Axis and steep power are shown only for a worn lens of type RT; Calculate writes them only
    // while they are visible.
    F.Show("AGEdit", FCLUtyp == u"RT");
    F.Show("DPTSTEdit", FCLUtyp == u"RT");
    F.C("ValueList").items = ValueListText();
    ApplyMaterial();
}

void TURefLogic::FormClose() { DestroyDataFields(); }

void TURefLogic::AdditionalBtnClick()
{
    // Toggles the multifocal panel. The form grows by the panel's 112, so 513 becomes 625 and
    // back.
    const bool open = F.C("MultiPanel").height == 0;
    F.C("MultiPanel").height = open ? 112 : 0;
    F.height = open ? 625 : 513;
}

void TURefLogic::UTypBoxChange()
{
    F.ShowAll({"ADD", "TRL", "PRS"}, false);
    // The MULTIFOCAL setting lists control names as they stand, with no suffix added; names
    // without a control are skipped.
    const auto parts = CommaTerminatedList(SettingsValue(QStringLiteral("MULTIFOCAL"), F.Text("UTypBox")).toStdString());
    for (const std::string& p : parts)
        if (TControlState* c = F.Find(QString::fromStdString(p))) c->visible = true;
}

void TURefLogic::InputChange()
{
    // Any input change invalidates the shown result: ordering is disabled and the order panel
    // hidden until the next Calculate.
    F.Enable("OrderBtn", false);
    F.Hide("OrderPanel");
}

void TURefLogic::FieldExit(const QString& sender)
{
    struct Range {
        const char* edit;
        const char* caption;
        double lo, hi;
    };
    // Allowed range of each edit. A range is checked only when the field was normalised, and a
    // value outside it stops before any calculation. For example, an HSA of 25 lies outside 1..20.
    static constexpr Range kRanges[] = {
        {"SPHEdit", "sph", -25, 25},      {"CYLEdit", "cyl", -14, 0},       {"AXISEdit", "Achse", 0, 180},
        {"HSAEdit", "HSA", 1, 20},        {"INKLEdit", "Inkl.", 0, 180},    {"PRS", "Prisma", 0.1, 2},
        {"PRS1Edit", "Prisma", 0.1, 2},   {"ADD", "Addition", 0.25, 8},     {"TRL", "TRL", -1.5, 1.5},
        {"ASEdit", "AS", -4, 9},          {"R0FLEdit", "R0 fl", 6.5, 12},   {"R0STEdit", "R0 st", 6.5, 12},
        {"DPTFLEdit", "F´v fl", -25, 25}, {"DPTSTEdit", "F´v st", -25, 25}, {"DGEdit", "TØ", 7, 12.2},
        {"AGEdit", "Ag", 0, 180},
    };
    if (NormalizeField(sender, false) == TExitResult::Normalised) {
        for (const Range& r : kRanges) {
            if (sender != QLatin1String(r.edit)) continue;
            if (!CheckRange(QString::fromUtf8(r.caption), r.lo, r.hi, Number(sender).value_or(0.0), sender))
                return;
        }
    }
    // All five refraction entries must read as numbers before Calculate, which relies on this.
    for (const char* n : {"SPHEdit", "CYLEdit", "HSAEdit", "AXISEdit", "INKLEdit"}) {
        // An entry left as "ERROR" counts as missing.
        if (!Number(QLatin1String(n))) return;
    }
    // A material must be chosen; its index is applied just before the calculation.
    if (!Filled("MATBox")) return;
    ApplyMaterial();
    Calculate();
}

void TURefLogic::Calculate()
{
    TBrefdaten& b = brefdaten;
    ReadCornea();
    // These reads dereference without checking; FieldExit calls Calculate only after all five read
    // as numbers.
    b.sphue = *Number("SPHEdit");
    b.cylue = *Number("CYLEdit");
    b.axisue = *Number("AXISEdit");
    b.hsaue = *Number("HSAEdit");
    b.inklml = *Number("INKLEdit");
    // The worn lens is taken as rotationally symmetric. Its flat power, radii and index come from
    // the list entries Dptfl, r0flML, r0stML and nML.
    b.typml = kTypRotSymm;
    b.fflml = ListNumberOf("Dptfl");
    b.fstml = 0.0;
    b.axisml = 0.0;
    b.rflml = ListNumberOf("r0flML");
    b.rstml = ListNumberOf("r0stML");
    b.briml = ListNumberOf("nML");
    double r1, r2;
    // With new RF data, a single r0 gives both radii; a negative r0 switches to the separate r0fl
    // and r0st.
    if (FNewData) {
        r1 = r2 = ListNumberOf("r0");
        if (r1 < 0) {
            r1 = ListNumberOf("r0fl");
            r2 = ListNumberOf("r0st");
        }
    } else {
        // Otherwise the lens to order keeps the worn lens's radii and index, replacing the index
        // ApplyMaterial set just before.
        r1 = b.rflml;
        r2 = b.rstml;
        b.bribest = b.briml;
    }
    // Both radius pairs of the lens to order get the same values.
    b.rrfl = b.rfle = r1;
    b.rrst = b.rste = r2;
    RefractionCompute(5, b, FTorisch);
    // The flat power field shows the sphere result sphe.
    F.SetText("DPTFLEdit", FormatValue(2, 1, false, 0.25, b.sphe));
    // The order panel shows the radii and diameter of the lens to order.
    F.SetText("R0FLEdit", FormatValue(2, 1, false, 0.05, r1));
    F.SetText("R0STEdit", FormatValue(2, 1, false, 0.05, r2));
    // The diameter is written only for a positive list value, in steps of 0.1.
    if (const double dg = ListNumberOf("dg"); dg > 0) F.SetText("DGEdit", FormatValue(1, 1, false, 0.1, dg));
    // AS is filled only when empty, so a user entry is kept. It is eps, or else eps1, times 10 in
    // whole steps; for example, eps 0.4 gives 4.
    if (!Filled("ASEdit")) {
        double eps = ListNumberOf("eps");
        if (eps == kNoValue) eps = ListNumberOf("eps1");
        if (eps != kNoValue) F.SetText("ASEdit", FormatValue(0, 1, false, 1.0, eps * 10.0));
    }
    if (F.Visible("DPTSTEdit")) F.SetText("DPTSTEdit", FormatValue(2, 1, false, 0.25, b.fste));
    if (F.Visible("AGEdit")) F.SetText("AGEdit", FormatValue(0, 1, false, 1.0, b.axise));
    F.Show("OrderPanel");
    F.Enable("OrderBtn");
}

void TURefLogic::OrderBtnClick()
{
    // Every listed order field must hold a value, checked in this order, followed by the material;
    // the first missing one stops the order.
    for (const auto& [edit, caption] :
         {std::pair{"ASEdit", "AS"}, {"R0FLEdit", "R0 fl"}, {"R0STEdit", "R0 st"}, {"DPTFLEdit", "F´v fl"},
          {"DPTSTEdit", "F´v st"}, {"DGEdit", "TØ"}, {"AGEdit", "Ag"}, {"PRS", "Prisma"}, {"ADD", "Addition"},
          {"TRL", "TRL"}}) {
        if (!RequireValue(QLatin1String(edit), QString::fromUtf8(caption))) return;
    }
    if (!RequireValue("MATBox", QStringLiteral("Material"))) return;
    // With the multifocal panel open, the visible extras, the multifocal type and the edge type
    // are stored; STK is written only for A or B. A collapsed panel removes all five keys.
    if (F.C("MultiPanel").height > 0) {
        for (const char* k : {"PRS", "ADD", "TRL"})
            if (F.Visible(QLatin1String(k))) Put(QLatin1String(k), F.Text(QLatin1String(k)));
        Put("MTYP", F.Text("UTypBox"));
        if (F.Checked("STK_A_Btn")) Put("STK", "A");
        else if (F.Checked("STK_B_Btn")) Put("STK", "B");
    } else {
        RemoveAll({"PRS", "ADD", "TRL", "MTYP", "STK"});
    }
    // The ACL entry is replaced by ECL before the lens result is written.
    Remove("ACL");
    Put("ACL", "ECL");
    PutLensResult("PRS1Edit", true);
    // The value list is refreshed to show the new entries before the handover.
    F.C("ValueList").items = ValueListText();
    HandOver(false);
}

}  // namespace kepo

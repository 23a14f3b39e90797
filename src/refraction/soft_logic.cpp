/*
 * Turns a spectacle refraction into a final soft lens and drives the dialog that orders it. Free
 * functions compute the lens: vertex transfer of each meridian, a fixed empirical correction, an
 * axis tolerance looked up by cylinder and visus, and snapping of toric lenses to the allowed
 * cylinder and axis steps. TBRefWLSphLogic builds the form and reads the value list in
 * FormActivate, then fills type and material lists by lens family. TYPBoxSelect shows the fields
 * the chosen type needs, and FieldExit recalculates once the required inputs are filled.
 * OrderBtnClick writes the result into the value list and hands it to the order view.
 */
#include "refraction/soft_logic.h"

#include "localization/texts.h"
#include "platform/ini_file.h"
#include "platform/prompter.h"

#include <cmath>

namespace kepo {
namespace {

// The two material lists differ only in their last entry.
const QStringList kTarcMaterials{"Benz-G3X-UV", "Benz-G5X-UV", "Benz-G4X", "LM-67-UV", "SiH"};
const QStringList kPeltoMaterials{"Benz-G3X-UV", "Benz-G5X-UV", "Benz-G4X", "LM-67-UV", "BG-62"};

}  // namespace

// Moves power p to the cornea over vertex distance hsaMm in millimetres. Powers within ±0.1 are
// returned unchanged, which also keeps 1/p finite. Example: p = -5, hsa 12 gives 1/(-0.2 - 0.012)
// ≈ -4.72.
double SoftVertexPower(double p, double hsaMm)
{
    if (std::fabs(p) <= 0.1) return p;
    return 1.0 / (1.0 / p - hsaMm / 1000.0);
}

// Rows are tried from the most negative cylinder upwards, and the first row whose bound is at or
// above d wins. Example: d = -2.0, V = 1.0 fails the bounds up to -2.75, matches -1.75, column 0,
// giving 7. A cylinder above -1.25 (e.g. -1.0) gives the fallback, 14 for column 0.
int AxisTolerance(double d, double v)
{
    // Rows by cylinder, columns: 0.99 <= V <= 1.01, V < 0.99, V > 1.01.
    static constexpr struct {
        double upTo;
        int tol[3];
    } kRows[] = {
        {-5.75, {2, 3, 1}}, {-4.75, {2, 3, 2}}, {-3.75, {3, 4, 3}}, {-2.75, {5, 6, 4}},
        {-1.75, {7, 9, 6}}, {-1.25, {10, 11, 9}},
    };
    const int column = v < 0.99 ? 1 : v > 1.01 ? 2 : 0;
    for (const auto& row : kRows)
        if (d <= row.upTo) return row.tol[column];
    return column == 1 ? 18 : column == 2 ? 12 : 14;
}

// The sphere meridian uses s and the other meridian uses s + c. Both get the same vertex transfer
// and exponential correction, the second an extra 0.0625. The cylinder is their difference.
TSoftLensResult ComputeSoftLens(double s, double c, double a, double visus, double hsaMm)
{
    double f1 = SoftVertexPower(s, hsaMm);
    double f2 = SoftVertexPower(s + c, hsaMm);
    f1 = f1 + 0.295 * std::exp(0.077 * f1);
    f2 = f2 + 0.295 * std::exp(0.077 * f2) + 0.0625;
    TSoftLensResult r;
    r.sph = f1;
    r.cyl = f2 - f1;
    r.axis = a;
    r.tolerance = AxisTolerance(r.cyl, visus);
    return r;
}

// A cylinder of -1.00 or weaker becomes -0.65 with the axis in 30° steps; above 135° it goes to 0.
// Example: a = 50 gives 60. Stronger cylinders become -1.25 with 10° steps near 0/180 and near 90
// only. Axes inside 25–65 or 115–165 are refused, so a = 50 is refused and a = 80 stays 80.
TToricAxis SnapToricAxis(double c, double a, bool fullForm)
{
    TToricAxis r;
    r.axis = int(a);
    if (c >= -1.0) {
        r.cyl = -0.65;
        r.axis = a <= 15 ? 0 : a <= 45 ? 30 : a <= 75 ? 60 : a <= 105 ? 90 : a <= 135 ? 120 : 0;
        return r;
    }
    r.cyl = -1.25;
    // Only the full form rejects a cylinder beyond -1.75, and the entered axis is then returned
    // unsnapped.
    if (fullForm && c < -1.75) {
        r.outcome = TToricAxis::Outcome::CylinderOutOfRange;
        r.axis = int(a);
        return r;
    }
    if ((a > 25 && a < 65) || (a > 115 && a < 165)) {
        r.outcome = TToricAxis::Outcome::AxisRefused;
        return r;
    }
    r.axis = a < 5 ? 0 : a < 15 ? 10 : a <= 25 ? 20 : a < 75 ? 70 : a < 85 ? 80 : a < 95 ? 90 : a < 105 ? 100
           : a <= 115 ? 110 : a < 175 ? 170 : 0;
    return r;
}

// The HSA0 edits start hidden and read-only; they show the refraction at zero vertex distance only
// on request.
TBRefWLSphLogic::TBRefWLSphLogic()
{
    F.caption = Misc(QStringLiteral("Berechnung einer endgültigen Weichlinse über die Brillenrefraktion"),
                     QStringLiteral("_AppWLForm"));
    F.height = 460;
    for (const char* p : {"DataPanel", "BRefPanel", "OrderPanel", "BottomPanel"})
        F.Add(QLatin1String(p), TControlKind::Panel);
    F.Add("InfoLabel", TControlKind::Label).text =
        Misc(QStringLiteral("Eingestellte Rückflächendaten :"), QStringLiteral("_LABEL_SoftRFData"));
    F.Add("BREFLabel", TControlKind::Label).text = Misc(QStringLiteral("Brillenrefraktion"), QStringLiteral("_Label_BRef"));
    F.Add("OrderTitle", TControlKind::Label).text = Misc(QStringLiteral("Ergänzende Bestellwerte"), QStringLiteral("_Label_Order"));
    const QString sph = Misc(QStringLiteral("sph"), QStringLiteral("_Label_SPH"));
    const QString cyl = Misc(QStringLiteral("cyl"), QStringLiteral("_Label_Cyl"));
    const QString axis = Misc(QStringLiteral("Achse"), QStringLiteral("_Label_AXIS"));
    const QString hsa = Misc(QStringLiteral("HSA"), QStringLiteral("_Label_HSA"));
    F.Edit("SPHEdit", 3, sph);
    F.Edit("CYLEdit", 3, cyl);
    F.Edit("AEdit", 1, axis);
    F.Edit("HSAEdit", 1, hsa);
    F.Edit("VISUSEdit", 4, Misc(QStringLiteral("Visus"), QStringLiteral("_Label_VISUS")));
    for (const auto& [name, label] : {std::pair{"SPH0Edit", sph}, {"CYL0Edit", cyl}, {"HSA0Edit", hsa}}) {
        TControlState& e = F.Edit(QLatin1String(name), 0, label);
        e.readOnly = true;
        e.visible = false;
    }
    F.Add("ShowBtn", TControlKind::Button).text = Misc(QStringLiteral("HSA0-Werte anzeigen"), QStringLiteral("_Label_ShowHSA"));

    TControlState& typ = F.Combo("TYPBox");
    typ.editable = true;
    typ.placeholder = Misc(QStringLiteral("Bitte wählen..."), QStringLiteral("_TYPBox_Text"));
    F.Add("TYPLabel", TControlKind::Label).text = Misc(QStringLiteral("CL-Typ"), QStringLiteral("_Label_Typ"));
    F.Combo("MATBox");
    F.Add("MATLabel", TControlKind::Label).text = Misc(QStringLiteral("Material"), QStringLiteral("_Label_Material"));
    F.Edit("R0Edit", 0, Misc(QStringLiteral("R0"), QStringLiteral("LABEL_R0"))).readOnly = true;
    F.Edit("DGEdit", 0, Misc(QStringLiteral("TØ"), QStringLiteral("_Label_dg"))).readOnly = true;
    F.Edit("D0Edit", 0, Misc(QStringLiteral("D0"), QStringLiteral("_Label_D0"))).readOnly = true;
    F.Edit("CSPEdit", 0, Misc(QStringLiteral("CSP"), QStringLiteral("_Label_CSP"))).readOnly = true;
    F.Edit("FVEdit", 0, sph);
    F.Edit("ICYLEdit", 0, cyl);
    F.Edit("IAEdit", 0, axis).readOnly = true;
    F.Edit("TOLERANZEdit", 0, Misc(QStringLiteral("Toleranz"), QStringLiteral("_Label_Toleranz"))).readOnly = true;
    F.Edit("INKLEdit", 0, Misc(QStringLiteral("Inkl."), QStringLiteral("_Label_Inklination"))).readOnly = true;
    F.Add("INKLSpinBtn", TControlKind::SpinButton);
    F.Combo("NWZ");
    F.Add("NWZLabel", TControlKind::Label).text = Misc(QStringLiteral("NWZ."), QStringLiteral("_Label_nwz"));
    F.Combo("ADD");
    F.Add("ADDLabel", TControlKind::Label).text = Misc(QStringLiteral("Addition"), QStringLiteral("_Label_ADD"));
    F.Add("CloseBtn", TControlKind::Button).text = Misc(QStringLiteral("Zurück"), QStringLiteral("_Btn_Back"));
    F.Add("OrderBtn", TControlKind::Button).text =
        Misc(QStringLiteral("Endgültige Linse\r\nbestellen"), QStringLiteral("_Btn_Order1"));
}

// Maps internal type codes to their display names by exact match; any unknown code is returned
// unchanged.
QString TBRefWLSphLogic::DesignDisplayName(const QString& cltyp)
{
    static const QList<QPair<QString, QString>> kNames{
        {"T-ARCSPH.", "T-ARC"},         {"T-ARCPT", "T-ARC-PT"},         {"T-ARCDT", "T-ARC-DT"},
        {"T-ARCRUVO", "T-ARC-RUVO"},    {"T-ARCRUVODT", "T-ARC-RUVO-DT"}, {"ZMIRELSPH.", "zMirel"},
        {"ZMIRELPT", "zMirel-PT"},      {"ZMIRELDT", "zMirel-DT"},        {"ZMIRELRUVO", "zMirel-RUVO"},
        {"ZMIRELRUVODT", "zMirel-RUVO-DT"}, {"PELTOSPH.", "Pelto"},       {"PELTOPT", "Pelto-PT"},
        {"PELTODT", "Pelto-DT"},
    };
    for (const auto& [code, shown] : kNames)
        if (code == cltyp) return shown;
    return cltyp;
}

// A TEXT field keyed TYP shows the display name of FCltyp instead of the raw list value. A TEXT
// field keyed RTEXT drops its first three characters, matching how FormActivate fills R0Edit.
QString TBRefWLSphLogic::GetDataFieldValue(const QString& field) const
{
    bool found = false;
    std::vector<std::string> fields;
    for (const QString& l : FFieldList) fields.push_back(l.toStdString());
    const auto el = CommaTerminatedList(FieldDefinition(fields, field.toStdString(), found));
    const bool text = found && el.size() > 1 && QString::fromStdString(el[1]).compare(u"TEXT", Qt::CaseInsensitive) == 0;
    const QString key = found && !el.empty() ? QString::fromStdString(el[0]).toUpper() : QString();
    if (text && key == u"TYP") return DesignDisplayName(FCltyp);
    const QString value = TRefractionDialogLogic::GetDataFieldValue(field);
    if (text && key == u"RTEXT") return value.mid(3);
    return value;
}

// Unlike the base rule, the REV label is not left-aligned here.
bool TBRefWLSphLogic::LeftAlignedValue(const QString& upperLabelName) const
{
    return upperLabelName == u"_FIELDTYP" || upperLabelName == u"_FIELDMAT" || upperLabelName == u"_FIELDMAT1";
}

// The full soft-material list is kept in FSoftMaterials so ParseFamily can restore it for a family
// without its own list.
void TBRefWLSphLogic::FillListControls(const IniFile& ini)
{
    FSoftMaterials = ini.ReadSection(QStringLiteral("SOFTMATERIALS"));
    F.SetItems("MATBox", FSoftMaterials);
    F.SetItems("NWZ", ini.ReadSection(QStringLiteral("NWZ")));
    F.SetItems("ADD", ini.ReadSection(QStringLiteral("ADDITION")));
}

// Resets the form to its collapsed state with the order panel hidden. The DG, R0, D0, RTEXT and
// SW1 entries are copied into the read-only edits; a value of "?" leaves the edit unchanged. The
// family lists and header fields follow.
void TBRefWLSphLogic::FormActivate()
{
    F.height = 460;
    TControlState& order = F.C("OrderPanel");
    order.height = 0;
    order.visible = false;
    order.enabled = false;
    F.Enable("OrderBtn", false);
    F.ShowAll({"SPH0Edit", "CYL0Edit", "HSA0Edit"}, false);
    F.Enable("MATBox");
    F.Select("MATBox", 0);

    for (const std::string& e : FValues) {
        QString key, value;
        if (!SplitEntry(e, key, value)) continue;
        if (key == u"DG") {
            if (value.trimmed() != u"?") F.SetText("DGEdit", value);
            fOrigDG = ReadNumber(value).value_or(0.0);
        } else if (key == u"R0") {
            if (value.trimmed() != u"?") F.SetText("R0Edit", value);
        } else if (key == u"D0") {
            if (value.trimmed() != u"?") F.SetText("D0Edit", value);
        } else if (key == u"RTEXT") {
            F.SetText("R0Edit", value.mid(3));
        } else if (key == u"SW1") {
            F.SetText("CSPEdit", value);
        }
    }

    F.C("TYPBox").text.clear();
    F.C("TYPBox").itemIndex = -1;
    F.SetText("INKLEdit", QStringLiteral("0"));
    F.ShowAll({"INKLEdit", "TOLERANZEdit", "INKLSpinBtn", "AEdit", "ICYLEdit", "IAEdit", "D0Edit", "NWZ",
               "NWZLabel", "ADD", "ADDLabel", "CSPEdit", "R0Edit", "DGEdit", "FVEdit", "MATBox", "MATLabel"},
              false);
    // ParseCommonEntries overwrites fOrigDG with its own parse of DG, so the value read above (0
    // when unreadable) is saved and restored around it.
    const double dg = fOrigDG;
    ParseCommonEntries(true);
    fOrigDG = dg;
    ParseFamily();
    SetGUI();
    F.SetFocus("SPHEdit");
}

// A type matching none of the family tests leaves the TYPBox items unchanged. In every case the
// type choice is then cleared, so the user must pick again.
void TBRefWLSphLogic::ParseFamily()
{
    if (FCltyp.contains(u"T-ARC")) {
        F.SetItems("TYPBox", {"T-ARC", "T-ARC-DT", "T-ARC-PT", "T-ARC-RUVO", "T-ARC-RUVO-DT"});
        F.SetItems("MATBox", kTarcMaterials);
    } else if (FCltyp.contains(u"ZMIREL")) {
        F.SetItems("TYPBox", {"zMIREL", "zMIREL-DT", "zMIREL-PT", "zMIREL-RUVO", "zMIREL-RUVO-DT"});
        F.SetItems("MATBox", kTarcMaterials);
    } else if (FCltyp.contains(u"PELTO")) {
        F.SetItems("TYPBox", {"PELTO", "PELTO-DT"});
        F.SetItems("MATBox", kPeltoMaterials);
    } else if (FCltyp.contains(u"VASTRA")) {
        F.SetItems("TYPBox", {FCltyp});
        F.SetItems("MATBox", FSoftMaterials);
    }
    F.C("TYPBox").text.clear();
    F.C("TYPBox").itemIndex = -1;
}

void TBRefWLSphLogic::FormClose() { DestroyDataFields(); }

void TBRefWLSphLogic::ReportRefusedAxis(double a)
{
    Beep();
    CurrentPrompter().error(FormatMessage(
        Misc(QStringLiteral("Wert der Achse [%f] nicht für die Bestellung verfügbar!..."),
             QStringLiteral("_ERR_AxixNotPossible")),
        {a}));
    if (F.Visible("AEdit")) F.SetFocus("AEdit");
}

void TBRefWLSphLogic::ReportCylinderRange()
{
    Beep();
    CurrentPrompter().error(FormatMessage(
        Misc(QStringLiteral("Datenfeld (%s) ausserhalb des zulässigen Bereichs !...\r\n(von %f bis %f)"),
             QStringLiteral("_ERR_OutOfRange")),
        {QStringLiteral("CYL"), -1.75, -1.0}));
    F.SetFocus("CYLEdit");
}

// Each selection re-shows the material, radius, diameter and power fields and resets the material
// to its first item. Toric types (DT, PT, Toric) add the inner cylinder, axis and inclination
// controls. RUVO types add NWZ and addition.
void TBRefWLSphLogic::TYPBoxSelect()
{
    const QString t = F.Text("TYPBox");
    F.ShowAll({"MATBox", "MATLabel", "R0Edit", "DGEdit", "FVEdit"}, true);
    F.Select("MATBox", 0);
    if (t == u"PELTO-DT") F.SetItems("MATBox", {"Benz-G3X-UV", "Benz-G5X-UV", "Benz-G4X", "BG-62"});
    else if (t == u"PELTO") F.SetItems("MATBox", kPeltoMaterials);
    if (FCltyp.contains(u"T-ARC")) F.ShowAll({"D0Edit", "CSPEdit"}, true);
    if (FCltyp.contains(u"ZMIREL")) F.Show("CSPEdit");

    const bool toric = t.contains(u"DT") || t.contains(u"PT") || t.contains(u"Toric");
    const bool multifocal = t.contains(u"RUVO");
    const bool vastraToric = t.contains(u"Toric");
    F.ShowAll({"ICYLEdit", "IAEdit", "INKLEdit", "INKLSpinBtn"}, toric);
    F.Show("TOLERANZEdit", toric && !vastraToric);
    F.ShowAll({"NWZ", "NWZLabel", "ADD", "ADDLabel"}, multifocal);

    double d = fOrigDG;
    // A DT type with an original diameter below 13.5 is raised to 13.5, with a notice, before
    // DGEdit is formatted to 0.1.
    if (t.contains(u"DT") && fOrigDG < 13.5) {
        d = 13.5;
        CurrentPrompter().inform(
            Misc(QStringLiteral("Berechneter Gesamtdurchmesser liegt außerhalb des zulässigen Lieferbereichs"),
                 QStringLiteral("_TEXT_Diameter_1")) +
            QStringLiteral("\n\r") +
            Misc(QStringLiteral("Bitte mit unserer Anpassberatung Rücksprache halten"), QStringLiteral("_TEXT_Diameter_2")));
    }
    F.SetText("DGEdit", FormatValue(1, 1, false, 0.1, d));

    // For the family matched by VASTRA the material controls are hidden. Its Toric variant fixes
    // the diameter at 14.2 and snaps the current cylinder and axis.
    if (!t.contains(u"VASTRA")) return;
    F.ShowAll({"MATBox", "MATLabel"}, false);
    if (!vastraToric) return;
    F.SetText("DGEdit", FormatValue(1, 1, false, 0.1, 14.2));
    const auto c = Number("ICYLEdit"), a = Number("IAEdit");
    if (!c || !a) return;
    const TToricAxis snap = SnapToricAxis(*c, *a, true);
    switch (snap.outcome) {
    case TToricAxis::Outcome::Ok:
        F.SetText("ICYLEdit", FormatValue(2, 1, false, 0.05, snap.cyl));
        F.SetText("IAEdit", FormatValue(0, 1, false, 1.0, snap.axis));
        break;
    case TToricAxis::Outcome::CylinderOutOfRange:
        ReportCylinderRange();
        F.SetText("ICYLEdit", FormatValue(2, 1, false, 0.05, -1.25));
        break;
    case TToricAxis::Outcome::AxisRefused:
        ReportRefusedAxis(*a);
        break;
    }
}

// The sphere is rounded in 0.5 steps above 6 D in magnitude and in 0.25 steps otherwise, then
// clamped to -12…6 with a message. For "-Toric" types the cylinder is forced to -0.65 or -1.25 by
// the same classes as SnapToricAxis; the refusal is checked against the axis as entered. The
// tolerance is always 0.
bool TBRefWLSphLogic::ComputeVastra54Lens(double s, double c, double a, double aEntered, TSoftLensResult& r)
{
    const double h = *Number("HSAEdit");
    double f1 = SoftVertexPower(s, h);
    const double f2 = SoftVertexPower(s + c, h);
    double cyl = f2 - f1;
    const double step = std::fabs(f1) > 6 ? 0.5 : 0.25;
    f1 = ReadNumber(FormatValue(2, 1, false, step, f1)).value_or(f1);
    if (f1 > 6 || f1 < -12) {
        f1 = f1 > 6 ? 6 : -12;
        Beep();
        CurrentPrompter().error(FormatMessage(
            Misc(QStringLiteral("Datenfeld (%s) ausserhalb des zulässigen Bereichs !...\r\n(von %f bis %f)"),
                 QStringLiteral("_ERR_OutOfRange")),
            {QStringLiteral("SPH"), -12.0, 6.0}));
    }
    if (F.Text("TYPBox").contains(u"-Toric")) {
        if (cyl >= -1) {
            cyl = -0.65;
        } else if (cyl >= -1.75) {
            cyl = -1.25;
            if (SnapToricAxis(cyl, aEntered, true).outcome == TToricAxis::Outcome::AxisRefused)
                ReportRefusedAxis(aEntered);
        } else {
            cyl = -1.25;
            ReportCylinderRange();
        }
    }
    r.sph = f1;
    r.cyl = cyl;
    r.axis = a;
    r.tolerance = 0;
    return true;
}

// Hidden or empty CYL and axis count as 0; SPH and HSA must parse. On the first failure the user
// gets the conversion message with focus on that edit, and false is returned.
bool TBRefWLSphLogic::Calculate()
{
    // Sphere, cylinder, axis and vertex distance must be numbers; the first
    // that is not ends the handling with the conversion message.
    QList<double> v;
    for (const char* n : {"SPHEdit", "CYLEdit", "AEdit", "HSAEdit"}) {
        const QString name = QLatin1String(n);
        if ((name == u"CYLEdit" || name == u"AEdit") && (!F.Visible(name) || !Filled(name))) {
            v << 0.0;
            continue;
        }
        const auto x = Number(name);
        if (!x) {
            CurrentPrompter().error(FormatMessage(
                Misc(QStringLiteral("'%s' ist kein gültiger Gleitkommawert."), QStringLiteral("_ERR_NoNumber")),
                {F.Text(name)}));
            F.SetFocus(name);
            return false;
        }
        v << *x;
    }
    double s = v[0], c = v[1], a = v[2];
    const double aEntered = a;
    const double visus = Number("VISUSEdit").value_or(0.0);
    // A plus cylinder is transposed to minus form. Example: s = -2, c = +1, a = 100 becomes s =
    // -1, c = -1, a = 190 - 180 = 10.
    if (c > 0) {
        s += c;
        c = -c;
        a += 90;
        if (a >= 180) a -= 180;
    }
    TSoftLensResult r;
    const bool vastra = FCltyp == u"VASTRA54";
    if (vastra) ComputeVastra54Lens(s, c, a, aEntered, r);
    else r = ComputeSoftLens(s, c, a, visus, v[3]);
    F.SetText("FVEdit", FormatValue(2, 1, false, 0.25, r.sph));
    F.SetText("ICYLEdit", FormatValue(2, 1, false, vastra ? 0.05 : 0.25, r.cyl));
    F.SetText("IAEdit", FormatValue(0, 1, false, 1.0, r.axis));
    F.SetText("TOLERANZEdit", QStringLiteral("±%1°").arg(r.tolerance));
    F.SetText("INKLEdit", QStringLiteral("0"));
    return true;
}

// Completeness needs SPH, HSA, VISUS and, when visible, CYL. Only then are the order panel and
// button enabled and the result recalculated. A failed calculation returns before the sender is
// normalised.
void TBRefWLSphLogic::FieldExit(const QString& sender)
{
    const bool complete = Filled("SPHEdit") && Filled("HSAEdit") && Filled("VISUSEdit") &&
                          (!F.Visible("CYLEdit") || Filled("CYLEdit"));
    TControlState& order = F.C("OrderPanel");
    if (complete) {
        F.height = 460;
        order.height = 150;
        order.visible = order.enabled = true;
        F.Enable("OrderBtn");
        if (!Calculate()) return;
    } else {
        order.visible = order.enabled = false;
        F.Enable("OrderBtn", false);
    }
    NormalizeField(sender, false);
    // A CYL that is empty or formats as zero hides the axis edit. Focus moves to the axis only
    // when it has just appeared.
    if (sender == u"CYLEdit") {
        const QString t = F.Text("CYLEdit");
        const bool axis = !t.isEmpty() && t != FormatValue(2, 1, false, 0.25, 0.0);
        const bool wasVisible = F.Visible("AEdit");
        F.Show("AEdit", axis);
        if (axis && !wasVisible) F.SetFocus("AEdit");
    }
}

void TBRefWLSphLogic::SPHEditChange() { F.ShowAll({"SPH0Edit", "CYL0Edit", "HSA0Edit"}, false); }

// Toggles the zero-distance values. Before computing, each input is run through FieldExit so it is
// normalised. Missing inputs only give a notice.
void TBRefWLSphLogic::ShowBtnClick()
{
    if (F.Visible("SPH0Edit")) {
        F.ShowAll({"SPH0Edit", "CYL0Edit", "HSA0Edit"}, false);
        return;
    }
    for (const char* e : {"SPHEdit", "CYLEdit", "HSAEdit"}) {
        if (QLatin1String(e) == u"CYLEdit" && !F.Visible("CYLEdit")) continue;
        FieldExit(QLatin1String(e));
    }
    const auto sph = Number("SPHEdit"), hsa = Number("HSAEdit");
    const bool cylVisible = F.Visible("CYLEdit");
    const auto cyl = Number("CYLEdit");
    if (!sph || !hsa || (cylVisible && !cyl)) {
        CurrentPrompter().inform(Misc(QStringLiteral("Eingaben fehlen"), QStringLiteral("_TEXT_Input")));
        return;
    }
    brefdaten.sphue = *sph;
    brefdaten.hsaue = *hsa;
    brefdaten.cylue = cylVisible ? *cyl : 0.0;
    VertexTransfer(brefdaten);
    F.SetText("SPH0Edit", FormatValue(2, 1, false, 0.25, brefdaten.sph0));
    F.SetText("CYL0Edit", FormatValue(2, 1, false, 0.25, brefdaten.cyl0));
    F.SetText("HSA0Edit", QStringLiteral("0"));
    F.ShowAll({"SPH0Edit", "CYL0Edit", "HSA0Edit"}, true);
    F.SetFocus("SPHEdit");
}

// The inclination wraps within 0…179, and the shown axis is the entered axis turned back by it.
// Example: axis 10, inclination 20 gives -10 + 180 = 170. Inclination 100 gives 10 + 180 - 100 =
// 90.
void TBRefWLSphLogic::Rotate(int delta)
{
    int i = int(Number("INKLEdit").value_or(0.0)) + delta;
    if (i > 179) i = 0;
    if (i < 0) i = 179;
    const double axis = Number("AEdit").value_or(0.0);
    double a;
    if (i > 90) {
        a = axis + 180 - i;
        if (a > 180) a -= 180;
    } else {
        a = axis - i;
        if (a < 0) a += 180;
    }
    F.SetText("IAEdit", FormatValue(0, 1, false, 1.0, a));
    F.SetText("INKLEdit", QString::number(i));
}

void TBRefWLSphLogic::INKLSpinBtnUpClick() { Rotate(1); }
void TBRefWLSphLogic::INKLSpinBtnDownClick() { Rotate(-1); }

void TBRefWLSphLogic::OrderBtnClick()
{
    // RequireValue passes hidden controls, so NWZ and ADD block only for types that show them.
    if (!RequireValue("NWZ", Misc(QStringLiteral("NWZ."), QStringLiteral("_Label_nwz"))) ||
        !RequireValue("ADD", Misc(QStringLiteral("Addition"), QStringLiteral("_Label_add"))) ||
        !RequireValue("MATBox", Misc(QStringLiteral("Material"), QStringLiteral("_Label_Material"))))
        return;
    const QString typText = F.Text("TYPBox");
    // Toric types are snapped once more without the cylinder range check. A refused axis stops the
    // order before anything is written.
    if (typText.contains(u"-Toric")) {
        const auto c = Number("ICYLEdit"), a = Number("IAEdit");
        if (c && a) {
            const TToricAxis snap = SnapToricAxis(*c, *a, false);
            if (snap.outcome == TToricAxis::Outcome::AxisRefused) {
                ReportRefusedAxis(*a);
                return;
            }
            F.SetText("IAEdit", FormatValue(0, 1, false, 1.0, snap.axis));
        }
    }
    QString type = typText;
    // The ordered type name is split by cylinder: below -1.001 it is the MC variant, otherwise LC.
    if (typText.contains(u"VASTRA54-Toric")) {
        if (const auto c = Number("ICYLEdit"))
            type = *c < -1.001 ? QStringLiteral("Vastra54-Toric-MC") : QStringLiteral("Vastra54-Toric-LC");
    }
    // Every key written below is removed first, so repeated orders leave no duplicate entries.
    RemoveAll({"TYP", "ACL", "SPH", "CYL", "R0", "DG", "D0", "A", "MAT", "NWZ", "ADD", "CSP"});
    Put("TYP", type);
    Put("CSP", F.Text("CSPEdit"));
    Put("ACL", "ECL");
    Put("SPH", F.Text("FVEdit"));
    Put("CYL", F.Text("ICYLEdit"));
    Put("R0", F.Text("R0Edit"));
    Put("DG", F.Text("DGEdit"));
    Put("D0", F.Text("D0Edit"));
    Put("A", F.Text("IAEdit"));
    Put("MAT", FCltyp.contains(u"VASTRA") ? QStringLiteral(" ") : F.Text("MATBox"));
    Put("NWZ", F.Text("NWZ"));
    Put("ADD", F.Text("ADD"));
    // The dialog asks to close only when the order view reports the order as placed.
    if (HandOver(false)) F.closeRequested = true;
}

}  // namespace kepo

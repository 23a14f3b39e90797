/*
 * Holds the logic of the order-values dialog and its helpers. These map catalogue TYP and UTYP
 * values to type and subtype codes, filter and format a fitting's NAME=value lines, build a TOrder
 * from them and write it to the order database. FormActivate reads eye, TYP and UTYP from FValues
 * into FSeite, FCltyp and FCLUtyp and sets the return buttons; ShowDataFields then fills the
 * visible fields. ListBtnClick edits the value list through Remove and Put, stores the fitting
 * record, and reduces the lines to the Orderview keys. It then builds FAuftrag with
 * BuildOrderRecord and inserts it through dbimport; only success sets FPlaced and asks the form to
 * close. FormClose undoes the control changes made on activation.
 */
#include "records/order_view_logic.h"

#include "localization/texts.h"
#include "platform/ini_file.h"
#include "platform/locale_info.h"
#include "platform/log.h"
#include "platform/prompter.h"
#include "records/kepo_dm.h"
#include "records/order_database.h"

#include <QDateTime>
#include <QLocale>

namespace kepo {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string Std(const QString& s) { return s.toStdString(); }

// Both the searched key and each line pass through the same NormalizedKey, so LastListValue and
// FormActivate compare them in one form.
QString BlankFreeUpper(const QString& s) { return Q(NormalizedKey(Std(s))); }

// Sub-type from a TYP value, first match; nullopt leaves the code unchanged.
// ("PT" is tested before "VPT", so a TYP value never yields "VPT"; the UTYP
// value that follows it in the order decides then.)
std::optional<QString> SubtypeOfTyp(const QString& v)
{
    // All tests are case-sensitive substring tests, and the first hit wins. Plain "BT" needs both
    // BTX and BTC absent, so "ZU2-BTX" falls through to the next line.
    if (v.contains(u"BT") && !v.contains(u"BTX") && !v.contains(u"BTC")) return QStringLiteral("BT");
    if (v.contains(u"BTX")) return QStringLiteral("BTX");
    if (v.contains(u"BTC")) return QStringLiteral("BTC");
    if (v.contains(u"RT")) return QStringLiteral("RT");
    // "RUVO-DT" is tested before plain RUVO, so a value holding both RUVO and DT never yields
    // "RUVO".
    if (v.contains(u"DT")) return v.contains(u"RUVO") ? QStringLiteral("RUVO-DT") : QStringLiteral("DT");
    if (v.contains(u"RUVO")) return QStringLiteral("RUVO");
    if (v.contains(u"PT")) return QStringLiteral("PT");
    // The lowercase "enti" test means "VP-Lenti" yields VP-LENTI.
    if (v.contains(u"VP") && !v.contains(u"VPT") && v.contains(u"enti")) return QStringLiteral("VP-LENTI");
    if (v.contains(u"VPT")) return QStringLiteral("VPT");
    if (v.contains(u"VP")) return QStringLiteral("VP");
    return std::nullopt;
}

// A TYP family found by TypRule. subtype says whether SubtypeOfTyp runs for it. keepDupax says
// whether DUPAX or TVL values fall back to the raw value in ConvertCatalogueTyp.
struct TTypRule {
    QString type;
    bool subtype = false;
    bool keepDupax = false;
};

std::optional<TTypRule> TypRule(const QString& v, const QString& feature)
{
    auto rule = [](const QString& t, bool sub, bool dupax) { return TTypRule{t, sub, dupax}; };
    // The first family that matches wins. VANTO alone gets the caller's feature appended to its
    // code.
    if (v.contains(u"VANTO")) return rule(QStringLiteral("VANTO") + feature, true, true);
    if (v.contains(u"TELK")) return rule(QStringLiteral("TELK"), true, true);
    for (int n = 1; n <= 4; ++n)
        if (v.contains(QStringLiteral("ZU%1").arg(n))) return rule(QStringLiteral("ZU %1").arg(n), true, true);
    // For each stem, PRO1 and PRO2 are tried before the bare stem. The bare stem also needs no
    // "PRO" anywhere, so "ZUKCF-PRO3" matches none of the ZUKC rules. "ZUKCI-PRO2" gives
    // "ZUKC-I-PRO2".
    for (const char* f : {"F", "I", "N"}) {
        const QString stem = QStringLiteral("ZUKC") + QLatin1String(f);
        for (int n = 1; n <= 2; ++n)
            if (v.contains(stem + QStringLiteral("-PRO%1").arg(n)))
                return rule(QStringLiteral("ZUKC-%1-PRO%2").arg(QLatin1String(f)).arg(n), true, true);
        if (v.contains(stem) && !v.contains(u"PRO")) return rule(QStringLiteral("ZUKC-") + QLatin1String(f), true, true);
    }
    for (const char* t : {"PORLEN-AS", "PORLEN-ZU"})
        if (v.contains(QLatin1String(t))) return rule(QLatin1String(t), true, false);
    if (v.contains(u"noxFlat")) return rule(QStringLiteral("noxFlat"), false, false);
    for (const char* t : {"KC20", "KC30"})
        if (v.contains(QLatin1String(t))) return rule(QLatin1String(t), true, true);
    for (const char* t : {"T-ARC", "PELTO", "zMIREL"})
        if (v.contains(QLatin1String(t))) return rule(QLatin1String(t), true, false);
    // nullopt makes ConvertCatalogueTyp keep the raw TYP value as the type.
    return std::nullopt;
}

QString Element(const std::vector<std::string>& el, std::size_t i)
{
    // An index past the end gives an empty string, so short definitions do not fail.
    return i < el.size() ? Q(el[i]) : QString();
}

int ElementInt(const std::vector<std::string>& el, std::size_t i, int fallback)
{
    bool ok = false;
    const int v = Element(el, i).toInt(&ok);
    // Both an empty element and a non-numeric element give the fallback.
    return ok ? v : fallback;
}

// Name and value of a line: trimmed text before the first "=", the rest
// without leading blanks. False for a line without "=".
bool SplitLine(const QString& line, QString& name, QString& value)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) return false;
    name = line.left(eq).trimmed();
    value = line.mid(eq + 1);
    qsizetype i = 0;
    while (i < value.size() && value[i] == u' ') ++i;
    value = value.mid(i);
    return true;
}

bool ContainsAny(const QString& s, std::initializer_list<const char*> parts)
{
    // The parts are matched case-sensitively as substrings.
    for (const char* p : parts)
        if (s.contains(QLatin1String(p))) return true;
    return false;
}

}  // namespace

// ---- catalogue codes ----------------------------------------------------------

void ConvertCatalogueTyp(const QString& value, const QString& feature, TCatalogueCodes& codes)
{
    // The subtype is cleared first so that a TYP without subtype does not keep the one from an
    // earlier line.
    codes.subtype.clear();
    const auto rule = TypRule(value, feature);
    if (!rule) {
        codes.type = value;
        return;
    }
    codes.type = rule->type;
    if (rule->subtype)
        if (const auto sub = SubtypeOfTyp(value)) codes.subtype = *sub;
    const QString upper = value.toUpper();
    // The DUPAX/TVL test ignores case. It replaces the type but keeps the subtype, so
    // "ZU2-BT-DUPAX" gives type "ZU2-BT-DUPAX" with subtype "BT".
    if (rule->keepDupax && (upper.contains(u"DUPAX") || upper.contains(u"TVL"))) codes.type = value;
}

void ConvertCatalogueUtyp(const QString& value, TCatalogueCodes& codes)
{
    codes.subtype.clear();
    const QString& v = value;
    // Every test runs, and later hits overwrite earlier ones. "BTX" first sets BT, then BTX; "VPT"
    // first sets VP, then VPT.
    if (v.contains(u"MAC")) codes.subtype = QStringLiteral("MAC");
    if (v.contains(u"RT")) codes.subtype = QStringLiteral("RT");
    if (v.contains(u"BT")) codes.subtype = QStringLiteral("BT");
    if (v.contains(u"BTX")) codes.subtype = QStringLiteral("BTX");
    if (v.contains(u"BTC")) codes.subtype = QStringLiteral("BTC");
    if (v.contains(u"VP")) codes.subtype = v.toUpper().contains(u"LENTI") ? QStringLiteral("VP-LENTI") : QStringLiteral("VP");
    if (v.contains(u"VPT")) codes.subtype = QStringLiteral("VPT");
    // A single blank, not an empty string, marks these families.
    if (v.contains(u"noxFlat") || v.contains(u"KC20") || v.contains(u"KC30")) codes.subtype = QStringLiteral(" ");
    const QString upper = v.toUpper();
    // The delivery type changes only on a BASIS or INDIV hit, so otherwise the caller's seeded
    // value stays. INDIV wins when both appear.
    if (upper.contains(u"BASIS")) codes.deliveryType = QStringLiteral("BASIS");
    if (upper.contains(u"INDIV")) codes.deliveryType = QStringLiteral("INDIV");
}

// ---- value-list helpers ---------------------------------------------------------

std::optional<QStringList> OrderClearing(const QStringList& lines, const QString& orderviewEntry)
{
    const auto keys = CommaTerminatedList(Std(orderviewEntry));
    // A blank Orderview entry, or one without keys, gives nullopt, which ListBtnClick reports as a
    // missing order composition.
    if (orderviewEntry.trimmed().isEmpty() || keys.empty()) return std::nullopt;
    QStringList out;
    for (const std::string& k : keys) {
        const QString key = Q(k);
        // The output follows the key order, then the line order. Lines matching no key are
        // dropped, and a key listed twice copies its lines twice. A line without "=" is matched by
        // its whole trimmed text.
        for (const QString& line : lines) {
            const qsizetype eq = line.indexOf(u'=');
            const QString name = (eq < 0 ? line : line.left(eq)).trimmed();
            if (name.compare(key, Qt::CaseInsensitive) == 0) out << line;
        }
    }
    return out;
}

const QStringList& OrderHiddenKeys()
{
    // BuildOrderRecord tests these names case-sensitively, which is why several keys appear in two
    // spellings, such as "Kunde" and "kunde".
    static const QStringList keys{"Kunde", "Kommission", "GebDat", "AnpDat", "AnpZeit", "r0flHH", "r0stHH", "zf",
                                  "r1st", "r2st", "r3st", "BR_ACHSE", "vb", "spt", "nML", "BR_SPH", "BR_CYL",
                                  "BR_HSA", "bev", "phi1", "phi2", "phi4", "phi3", "anpDat", "anpZeit", "kommission",
                                  "kunde", "key", "status", "sph", "r0fl", "dptfl1", "sw1", "nml"};
    return keys;
}

QString LastListValue(const QStringList& lines, const QString& key)
{
    const QString prefix = BlankFreeUpper(key) + u'=';
    // The search runs from the end so that the entry Put last wins. A missing key and an empty
    // value both give an empty string.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (!BlankFreeUpper(lines[i]).startsWith(prefix)) continue;
        return lines[i].mid(lines[i].indexOf(u'=') + 1).trimmed();
    }
    return {};
}

QString FormatOrderValue(const QString& name, const QString& value, const QStringList& fieldList)
{
    std::vector<std::string> fields;
    for (const QString& l : fieldList) fields.push_back(Std(l));
    bool found = false;
    const std::string definition = FieldDefinition(fields, Std(name), found);
    // A name without a field definition, or with type TEXT in element 1, keeps its value
    // unchanged, spaces included.
    if (!found) return value;
    const auto el = CommaTerminatedList(definition);
    if (Element(el, 1).compare(u"TEXT", Qt::CaseInsensitive) == 0) return value;
    QString text = value;
    text.remove(u' ');
    // OVDI with a zero value is shown as "-" instead of a number.
    if (name.compare(u"OVDI", Qt::CaseInsensitive) == 0 && text == u"0.000") return QStringLiteral("-");
    int error = 0;
    double step = 1.0;
    // The step comes from element 7 when the definition has one. An unparseable step falls back to
    // 1.0.
    if (el.size() > 7) {
        step = ParseNumber(el[7], error);
        if (error != 0) step = 1.0;
    }
    // Elements 6, 9 and 8 feed NormalizeText, with 0 and 1 as fallbacks when elements 6 and 9 are
    // missing or not numbers.
    return NormalizeText(text, ElementInt(el, 6, 0), ElementInt(el, 9, 1), step, Element(el, 8) == u"1");
}

TOrder BuildOrderRecord(const QStringList& lines, const TOrderRecordSource& source, TCatalogueCodes& codes)
{
    TOrder order;
    order.Client.ClientID = source.clientName;
    order.Client.responseMail = source.responsemail;
    TOrderAddress address;
    address.name = source.clientName;
    address.street = source.street;
    address.zip = source.zip;
    address.city = source.city;
    address.isocountrycode = source.isocountrycode;
    address.phone = source.phone;
    address.fax = source.fax;
    address.email = source.responsemail;
    order.Address << address;

    TOrderItem item;
    // Three slots are held back for CLTYPE, CLGEOM and FITTER, so the writes after the loop always
    // stay within kFeatureSlots.
    constexpr int kWalkSlots = TOrderItem::kFeatureSlots - 3;
    int slot = 0;
    // The delivery type is not reset, because ConvertCatalogueUtyp may keep the value the caller
    // seeded.
    codes.type.clear();
    codes.subtype.clear();
    codes.suffix.clear();
    for (const QString& line : lines) {
        if (line.isEmpty()) continue;
        QString name, value;
        if (!SplitLine(line, name, value)) continue;
        // Unknown values ("?") and hidden keys are skipped without using a slot.
        if (value == u"?" || OrderHiddenKeys().contains(name)) continue;
        // Once the walk slots are full, every further line is logged and dropped, TYP and UTYP
        // lines included.
        if (slot >= kWalkSlots) {
            LogToApplication(QStringLiteral("ERROR: "), QStringLiteral("Order item full, dropped: ") + name);
            continue;
        }
        // TYP and UTYP each use up a slot but write nothing into it. Both clear the subtype, so
        // whichever of the two comes later in the lines decides it.
        if (name.compare(u"TYP", Qt::CaseInsensitive) == 0) {
            ConvertCatalogueTyp(value, source.feature, codes);
            ++slot;
            continue;
        }
        if (name.compare(u"UTYP", Qt::CaseInsensitive) == 0) {
            ConvertCatalogueUtyp(value, codes);
            ++slot;
            continue;
        }
        // The exact name REV appends "-REVERSE" to CLTYPE at the end, for example "ZU 2-REVERSE".
        // REV is still stored as a feature of its own.
        if (name == u"REV") codes.suffix = QStringLiteral("-REVERSE");
        TOrderFeature& f = item.features[slot++];
        // Without a templateId callback the TemplateID stays empty, and OrderItemColumns later
        // leaves such features out.
        f.TemplateID = source.templateId ? source.templateId(name) : QString();
        f.DATField = name;
        f.selectedValue = FormatOrderValue(name, value, source.fieldList);
    }
    item.features[slot++] = {QStringLiteral("CLTYPE"), codes.type + codes.suffix, QString()};
    item.features[slot++] = {QStringLiteral("CLGEOM"), codes.subtype, QString()};
    item.features[slot++] = {QStringLiteral("FITTER"), source.fitter, QString()};
    order.Items << item;
    return order;
}

QList<QPair<QString, QString>> OrderItemColumns(const TOrder& order)
{
    QList<QPair<QString, QString>> columns;
    // Only the first item is read. Pairs whose trimmed column or value is empty are dropped.
    if (order.Items.isEmpty()) return columns;
    for (const TOrderFeature& f : order.Items.first().features) {
        const QString column = f.TemplateID.trimmed();
        const QString value = f.selectedValue.trimmed();
        if (!column.isEmpty() && !value.isEmpty()) columns << qMakePair(column, value);
    }
    return columns;
}

bool StoreFittingRecord(TKepoDM1& store, const QStringList& lines, bool acl)
{
    const int status = FittingRecordStatus(acl);
    // A record that Search finds is edited; otherwise a new one is appended. A return of 0 means
    // success, and any failure shows an error and returns false.
    if (!store.Search(lines).isEmpty()) {
        if (store.Edit(lines, status) == 0) return true;
        CurrentPrompter().error(Misc(QStringLiteral("FEHLER >>> Konnte Daten in der Datenbank nicht ändern !..."),
                                     QStringLiteral("_ERR_KepoDBEdit")));
        return false;
    }
    if (store.Append(lines, status) == 0) return true;
    CurrentPrompter().error(Misc(QStringLiteral("FEHLER >>> Konnte Daten nicht in die Datenbank einfügen !..."),
                                 QStringLiteral("_ERR_KepoDBAppend")));
    return false;
}

// ---- the dialog ------------------------------------------------------------------

TOrderViewLogic::TOrderViewLogic()
{
    F.height = 420;
    for (const char* p : {"DataPanel", "SelectPanel"}) F.Add(QLatin1String(p), TControlKind::Panel);
    F.Add("OrderVLabel", TControlKind::Label).text = Misc(QStringLiteral("Bestellwerte :"), QStringLiteral("_Label_OrderV"));
    F.Add("WithButton", TControlKind::RadioButton).text = Misc(QStringLiteral("Mit Rückgabe"), QStringLiteral("_Btn_With"));
    F.Add("WithOutButton", TControlKind::RadioButton).text =
        Misc(QStringLiteral("Ohne Rückgabe"), QStringLiteral("_Btn_Without"));
    F.Check("ACLBox", Misc(QStringLiteral("ACL"), QStringLiteral("_Btn_Acl1")));
    F.Edit("RGPComEdit", 0, Misc(QStringLiteral("Kommission/Referenz:"), QStringLiteral("_Label_ComRef")));
    F.Combo("FitterBox");
    F.Add("FitterLabel", TControlKind::Label).text = Misc(QStringLiteral("Anpasser :"), QStringLiteral("_Label_Fitter"));
    F.Add("CloseBtn", TControlKind::Button).text = Misc(QStringLiteral("Zurück"), QStringLiteral("_Btn_Back"));
    F.Add("ListBtn", TControlKind::Button);
    // The hidden list box holds the same keys that BuildOrderRecord skips.
    F.Add("HiddenKeys", TControlKind::ListBox).items = OrderHiddenKeys();
    F.C("HiddenKeys").visible = false;
    // The dialog starts in the final-lens layout.
    SetAcl(false);
}

void TOrderViewLogic::SetAcl(bool acl)
{
    // FAcl is kept for the status that StoreFittingRecord later writes.
    FAcl = acl;
    if (acl) {
        F.Hide("SelectPanel");
        F.C("ListBtn").text = Misc(QStringLiteral("Anpasslinse auf\n\rBestellliste setzen"), QStringLiteral("_Btn_AddToList"));
        F.caption = Misc(QStringLiteral("Bestelldaten der Anpasscontactlinse"), QStringLiteral("_AppValueCaption"));
    } else {
        F.Show("SelectPanel");
        // The height is set again each time the panel is shown.
        F.C("SelectPanel").height = 80;
        F.C("ListBtn").text =
            Misc(QStringLiteral("Endgültige Linse auf\n\rBestellliste setzen"), QStringLiteral("_Btn_AddToList1"));
        F.caption = Misc(QStringLiteral("Bestelldaten der endgültigen Contactlinse"), QStringLiteral("_AppValue1Caption"));
    }
}

bool TOrderViewLogic::LeftAlignedValue(const QString& upperLabelName) const
{
    // The comparison is exact, so the caller must pass the upper-cased label name.
    return upperLabelName == u"_FIELDTYP" || upperLabelName == u"_FIELDMAT" || upperLabelName == u"_FIELDMAT1" ||
           upperLabelName == u"_FIELDREV";
}

void TOrderViewLogic::FormActivate()
{
    // Each activation starts with no placed order and no inserted row.
    FPlaced = false;
    FInsertedId = -1;
    // 1
    FMyDeliveryType = FContext.indivDelivery ? QStringLiteral("INDIV") : QStringLiteral("BASIS");
    // 2, 3
    F.SetChecked("WithButton", true);
    F.SetChecked("WithOutButton", false);
    FCltyp.clear();
    FCLUtyp.clear();
    FVariante.clear();
    FSeite = -1;
    // Later entries overwrite earlier ones. An AUGE value other than OD or OS leaves FSeite at -1.
    for (const std::string& e : FValues) {
        const QString entry = BlankFreeUpper(Q(e));
        if (entry.startsWith(u"AUGE=")) {
            const QString eye = entry.mid(5);
            FSeite = eye == u"OD" ? 0 : eye == u"OS" ? 1 : -1;
        } else if (entry.startsWith(u"TYP=")) {
            FCltyp = entry.mid(4);
            // INDIV is cut out of the TYP code and kept as the variant, so "ZU2INDIV" gives type
            // "ZU2" with variant "INDIV".
            if (FCltyp.contains(u"INDIV")) {
                FCltyp.remove(QStringLiteral("INDIV"));
                FVariante = QStringLiteral("INDIV");
            }
            // With-return is preselected only for these families; all other types start without
            // return.
            const bool withReturn = ContainsAny(FCltyp, {"T-ARC", "MIREL", "PELTO"});
            F.SetChecked("WithButton", withReturn);
            F.SetChecked("WithOutButton", !withReturn);
        } else if (entry.startsWith(u"UTYP=")) {
            FCLUtyp = entry.mid(5);
        }
    }
    // 4
    F.Show("ACLBox", FContext.aclCalculate);
    F.Enable("ACLBox", true);
    F.Show("WithButton", true);
    // VASTRA hides the with-return choice, forces without-return and relabels the ACL box.
    if (FCltyp.contains(u"VASTRA")) {
        F.C("ACLBox").text = Misc(QStringLiteral("Anpassblister"), QStringLiteral("_Btn_Acl2"));
        F.Hide("WithButton");
        F.SetChecked("WithButton", false);
        F.SetChecked("WithOutButton", true);
    } else {
        F.C("ACLBox").text = Misc(QStringLiteral("ACL"), QStringLiteral("_Btn_Acl1"));
    }
    // This runs after the VASTRA branch, so for NOXFLAT the ACL box is disabled and with-return is
    // set again.
    if (FCltyp == u"NOXFLAT") {
        F.Enable("ACLBox", false);
        F.SetChecked("WithButton", true);
        F.SetChecked("WithOutButton", false);
    }
    F.SetChecked("ACLBox", false);
    F.Show("WithOutButton", true);
    // 5
    ShowDataFields();
}

void TOrderViewLogic::ShowDataFields()
{
    // A UTYP that is unknown or that repeats the TYP is treated as absent.
    if (FCLUtyp == u"?" || FCLUtyp == FCltyp) FCLUtyp.clear();
    // All data captions and values are hidden first, so fields from an earlier type do not stay
    // visible.
    for (const TControlState& c : F.Controls())
        if (c.kind == TControlKind::DataCaption || c.kind == TControlKind::DataValue) F.Hide(c.name);
    const QString entry = SettingsValue(QStringLiteral("CLTYPES"), OrderKey());
    // Without a CLTYPES entry the fitter box is left as it was.
    if (entry.isEmpty()) return;
    for (const std::string& n : CommaTerminatedList(Std(entry))) {
        const QString name = Q(n);
        if (!FieldPresentOf(name)) continue;
        if (TControlState* l = F.Find(QStringLiteral("_Label") + name)) l->visible = true;
        if (TControlState* v = F.Find(QStringLiteral("_Field") + name)) {
            v->visible = true;
            v->text = GetDataFieldValue(name);
        }
    }
    QStringList fitters;
    if (FContext.database != nullptr && FContext.database->IsConnected()) fitters = FContext.database->FitterNames();
    // The first fitter is selected when there is any; otherwise nothing is selected.
    F.SetItems("FitterBox", fitters, fitters.isEmpty() ? -1 : 0);
}

void TOrderViewLogic::FormShow() { F.SetText("RGPComEdit", FContext.commission); }

void TOrderViewLogic::FormClose()
{
    // This restores what FormActivate may have disabled or hidden for VASTRA and NOXFLAT.
    F.Enable("ACLBox", true);
    F.Show("WithButton", true);
    DestroyDataFields();
    F.SetItems("FitterBox", {}, -1);
}

void TOrderViewLogic::ACLBoxClick()
{
    const bool checked = F.Checked("ACLBox");
    const bool vastra = FCltyp.contains(u"VASTRA");
    // Choosing ACL hides both return buttons. For VASTRA the with-return button stays hidden
    // either way.
    F.Show("WithOutButton", !checked);
    F.Show("WithButton", !checked && !vastra);
    if (checked && !vastra)
        CurrentPrompter().inform(Misc(QStringLiteral("Anpasslinsen für weiche Linsen sind nur mit einer vereinbarten "
                                                     "Abnahmemenge möglich!"),
                                      QStringLiteral("_CONFIRM_AclSoftLenses")));
}

std::optional<QStringList> TOrderViewLogic::OrderClearing(const QStringList& lines) const
{
    return kepo::OrderClearing(lines, SettingsValue(QStringLiteral("Orderview"), OrderKey()));
}

void TOrderViewLogic::ListBtnClick()
{
    const auto text = [](const char* german, const char* key) {
        return Misc(QString::fromUtf8(german), QLatin1String(key));
    };
    const bool checked = F.Checked("ACLBox");
    const bool without = F.Checked("WithOutButton");
    // 1, 2
    Remove("RGA");
    if (FCltyp.contains(u"VASTRA")) {
        Remove("ACL");
        Put("ACL", checked ? text("Blister", "_LABEL_ACLVastra") : QStringLiteral("-"));
        Put("RGA", checked ? QStringLiteral("-") : text("o.R.", "_LABEL_OhneR"));
    } else if (ContainsAny(FCltyp, {"T-ARC", "MIREL", "PELTO", "RUVO"})) {
        Remove("ACL");
        if (checked) {
            Put("ACL", text("ACL", "_LABEL_ACL"));
            Put("RGA", text("o.R.", "_LABEL_OhneR"));
        } else {
            Put("ACL", QStringLiteral("ECL"));
            Put("RGA", without ? text("o.R.", "_LABEL_OhneR") : text("m.R.", "_LABEL_MitR"));
        }
    } else if (checked || without) {
        Put("RGA", text("o.R.", "_LABEL_OhneR"));
    } else if (F.Checked("WithButton")) {
        Put("RGA", text("m.R.", "_LABEL_MitR"));
    }
    // The list is read again after each group of Put calls, because LastListValue works only on
    // the snapshot it is given.
    QStringList lines = ValueListText();
    // 3
    if (LastListValue(lines, "R0") == u"?") {
        const QString flat = LastListValue(lines, "R0Fl");
        Remove("R0");
        Put("R0", flat);
    }
    // 4
    lines = ValueListText();
    if (const QString dptfl1 = LastListValue(lines, "dptfl1"); !dptfl1.isEmpty()) {
        Remove("dptfl");
        Put("dptfl", dptfl1);
    }
    // 5
    lines = ValueListText();
    // The fitting record is stored only with an open store that has a database name. It is stored
    // from the lines before eps is added, and its result does not stop the order.
    if (FContext.store != nullptr && FContext.store->DBStatus() == 0 && !FContext.store->DataBaseName().isEmpty())
        StoreFittingRecord(*FContext.store, lines, FAcl);
    // 6
    if (FContext.torisch && !FCltyp.contains(u"PORLEN"))
        if (const QString eps1 = LastListValue(lines, "eps1"); !eps1.isEmpty()) Put("eps", eps1);
    // 7
    const auto cleared = OrderClearing(ValueListText());
    // The fitting record is already stored at this point, but nothing reaches the order database
    // and the dialog stays open.
    if (!cleared) {
        CurrentPrompter().error(FormatMessage(
            Misc(QStringLiteral("Für den Linsentyp %s ist keine Bestellzusammenstellung hinterlegt (Abschnitt Orderview "
                                "der Einstellungsdatei).\r\nDie Linse wurde nicht auf die Bestellliste gesetzt."),
                 QStringLiteral("_ERR_NoOrderview")),
            {OrderKey()}));
        return;
    }
    SetValueList(*cleared);
    // 8
    TOrderRecordSource source;
    source.fieldList = FFieldList;
    if (!FIniName.isEmpty()) {
        // The shared_ptr keeps the INI file alive for as long as the lambda is held in source.
        auto ini = std::make_shared<IniFile>(FIniName);
        source.templateId = [ini](const QString& key) {
            return ini->ReadString(QStringLiteral("TEMPLATEID"), key, QString());
        };
    }
    source.feature = FContext.feature;
    source.fitter = F.Text("FitterBox");
    if (FContext.database != nullptr) {
        const TClientData& c = FContext.database->Client();
        source.clientName = c.clientName;
        source.street = c.street;
        source.zip = c.zip;
        source.city = c.city;
        source.isocountrycode = c.isoCountryCode;
        source.phone = c.phone;
        source.fax = c.fax;
        source.responsemail = c.responsemail;
    }
    TCatalogueCodes codes;
    // The delivery type is seeded before the build, and a UTYP with BASIS or INDIV may change it.
    // The result is kept for dbimport.
    codes.deliveryType = FMyDeliveryType;
    FAuftrag = BuildOrderRecord(*cleared, source, codes);
    FMyDeliveryType = codes.deliveryType;
    // A failed insert leaves FPlaced false and the dialog open.
    if (!dbimport()) return;
    // 9
    FPlaced = true;
    F.closeRequested = true;
}

bool TOrderViewLogic::dbimport()
{
    TOrderDatabase* db = FContext.database;
    if (db == nullptr || !db->IsConnected()) {
        // Any database error text is appended to the message on a new line.
        const QString error = db ? db->LastError() : QString();
        CurrentPrompter().error(Misc(QStringLiteral("Die Bestelldatenbank ist nicht erreichbar."),
                                     QStringLiteral("_ERR_OrderDBNotOpen")) +
                                (error.isEmpty() ? QString() : QStringLiteral("\r\n") + error));
        return false;
    }
    // The order timestamp uses the system locale's short format.
    const QString now = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    FInsertedId = db->InsertOrderItem(FContext.userName, now, FAuftrag.Client.ClientID, F.Text("RGPComEdit"),
                                      FMyDeliveryType);
    if (FInsertedId < 0 || !db->SetOrderItemColumns(FInsertedId, OrderItemColumns(FAuftrag))) {
        // No half-filled row stays on the list.
        const QString error = db->LastError();
        // A row that was inserted but whose columns failed is deleted, and FInsertedId goes back
        // to -1.
        if (FInsertedId >= 0) db->DeleteOrderItem(FInsertedId);
        FInsertedId = -1;
        LogToApplication(QStringLiteral("ERROR: "), error);
        CurrentPrompter().error(error);
        return false;
    }
    return true;
}

}  // namespace kepo

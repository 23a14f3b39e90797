/*
 * Holds the shared machinery behind the refraction dialogs: it keeps the value list as std::string
 * lines and reads it with the TYP/UTYP rule, parses the lens-type markers, and builds and fills
 * the header data fields from the settings file. It also normalises edits by their Tag, runs range
 * and required-value checks, and hands the finished value list to the order view. The usual order
 * is SetIniName (list controls, field definitions, header controls), then SetValueList, then
 * ParseCommonEntries and SetGUI. Entry events go through FieldEnter and NormalizeField, and an
 * order ends in PutLensResult or Put calls followed by HandOver.
 */
#include "refraction/refraction_dialog.h"

#include "localization/texts.h"
#include "platform/ini_file.h"
#include "platform/locale_info.h"
#include "platform/log.h"
#include "platform/prompter.h"
#include "platform/system_info.h"
#include "refraction/number_text.h"

#include <QFileInfo>

namespace kepo {
namespace {

// Only ',' or '.' is ever passed on as the separator; any other locale separator falls back to
// '.'.
char Separator() { return DecimalSeparator().toLatin1() == ',' ? ',' : '.'; }

std::string Std(const QString& s) { return s.toStdString(); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// A function-local static, so the handler exists on first use. An empty std::function converts to
// false, which OpenOrderView uses to detect that none has been installed.
TOrderViewHandler& Handler()
{
    static TOrderViewHandler handler;
    return handler;
}

// Element i of a comma-terminated definition, or the default.
QString Element(const std::vector<std::string>& elements, std::size_t i, const QString& fallback = {})
{
    return i < elements.size() ? Q(elements[i]) : fallback;
}

// A missing element and a non-integer text both give the fallback, so malformed definitions still
// yield a usable position.
int ElementInt(const std::vector<std::string>& elements, std::size_t i, int fallback)
{
    bool ok = false;
    const int v = Element(elements, i).toInt(&ok);
    return ok ? v : fallback;
}

// Uses ParseNumber directly rather than ReadNumber; any nonzero error code gives the fallback.
double ElementNumber(const std::vector<std::string>& elements, std::size_t i, double fallback)
{
    if (i >= elements.size()) return fallback;
    int error = 0;
    const double v = ParseNumber(elements[i], error);
    return error != 0 ? fallback : v;
}

}  // namespace

// For example, tag 3 normalises a power to two decimals in steps of 0.25, and only tag 5 forces a
// plus sign. Any other tag, including 0, has no rule, and NormalizeField then skips the control.
std::optional<TTagRule> RefractionTagRule(int tag)
{
    switch (tag) {
    case 1: return TTagRule{0, 1.0, false};
    case 2: return TTagRule{2, 0.05, false};
    case 3: return TTagRule{2, 0.25, false};
    case 4: return TTagRule{1, 0.1, false};
    case 5: return TTagRule{2, 0.25, true};
    default: return std::nullopt;
    }
}

QString NormalizeText(const QString& text, int decimals, int multiplier, double step, bool plusSign)
{
    return Q(NormalizeNumberText(Std(text), decimals, multiplier, step, plusSign, Separator()));
}

QString FormatValue(int decimals, int multiplier, bool plusSign, double step, double v)
{
    return Q(FormatStepped(decimals, multiplier, plusSign, step, v, Separator()));
}

std::optional<double> ReadNumber(const QString& text)
{
    int error = 0;
    const double v = ParseNumber(Std(text), error);
    if (error != 0) return std::nullopt;
    return v;
}

// Walks the pattern once and consumes args left to right. "%%" gives one '%'. A placeholder other
// than s, f or d, or one beyond the last argument, is copied literally, as is a trailing '%'.
// Example: "(von %f bis %f)" with -1.75 and -1.0 under a comma separator gives "(von -1,75 bis
// -1,00)".
QString FormatMessage(const QString& pattern, const QVariantList& args)
{
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c != u'%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        const QChar k = pattern[i + 1];
        if (k == u'%') {
            out += u'%';
        } else if ((k == u's' || k == u'f' || k == u'd') && next < args.size()) {
            const QVariant& a = args[next++];
            if (k == u's') out += a.toString();
            else if (k == u'd') out += QString::number(a.toLongLong());
            else out += Q(FormatFixed(a.toDouble(), 2, Separator()));
        } else {
            out += c;
            continue;
        }
        // Skips the character after '%' that was just consumed.
        ++i;
    }
    return out;
}

// Without a handler the request is only logged, and the false result keeps the calling dialog
// open.
bool OpenOrderView(const TOrderRequest& request)
{
    if (Handler()) return Handler()(request);
    LogToApplication(QStringLiteral("SYSTEM: "),
                     QStringLiteral("Order view not available: %1 value-list lines (%2)")
                         .arg(request.valueList.size())
                         .arg(request.acl ? QStringLiteral("ACL") : QStringLiteral("ECL")));
    return false;
}

void SetOrderViewHandler(TOrderViewHandler handler) { Handler() = std::move(handler); }

// ---- value list --------------------------------------------------------------

void TRefractionDialogLogic::SetValueList(const QStringList& lines)
{
    FValues.clear();
    for (const QString& l : lines) FValues.push_back(Std(l));
}

QStringList TRefractionDialogLogic::ValueListText() const
{
    QStringList out;
    for (const std::string& l : FValues) out << Q(l);
    return out;
}

QString TRefractionDialogLogic::ListTextOf(const QString& key) const
{
    return Q(ListText(FValues, Std(key), Std(FCltyp), Std(FCLUtyp)));
}

double TRefractionDialogLogic::ListNumberOf(const QString& key) const
{
    return ListNumber(FValues, Std(key));
}

bool TRefractionDialogLogic::FieldPresentOf(const QString& name) const
{
    std::vector<std::string> fields;
    for (const QString& l : FFieldList) fields.push_back(Std(l));
    return FieldPresent(FValues, fields, Std(name));
}

void TRefractionDialogLogic::Put(const QString& key, const QString& value)
{
    PutListValue(FValues, Std(key), Std(value));
}

void TRefractionDialogLogic::Remove(const QString& key) { RemoveListValue(FValues, Std(key)); }

void TRefractionDialogLogic::RemoveAll(const QStringList& keys)
{
    for (const QString& k : keys) Remove(k);
}

// The key is normalised (upper case, no blanks); the value is kept exactly as written, and
// everything after the first '=' belongs to it.
bool TRefractionDialogLogic::SplitEntry(const std::string& entry, QString& key, QString& value)
{
    const std::size_t eq = entry.find('=');
    if (eq == std::string::npos) return false;
    key = Q(NormalizedKey(entry.substr(0, eq)));
    value = Q(entry.substr(eq + 1));
    return true;
}

// Any of the listed markers sets FIsToric. REVINDIV, REV and INDIV are cut from the type and
// recorded as the variant or as an appended REV=Reverse entry. What remains of the type becomes
// FCltyp, which SetGUI uses as the CLTYPES key.
void TRefractionDialogLogic::ParseTyp(const QString& value)
{
    FOriginalTyp = value;
    QString t = Q(NormalizedKey(Std(value)));
    FIsToric = false;
    for (const char* m : {"-RT", " RT", " MAC", "-MAC", " P A", "P-ZU", "P-M5"})
        if (t.contains(QLatin1String(m))) FIsToric = true;
    if (t.contains(u"REVINDIV")) {
        t.remove(QStringLiteral("REVINDIV"));
        FVariante = QStringLiteral("INDIV");
        FValues.push_back("REV=Reverse");
    }
    if (t.contains(u"REV")) {
        t.remove(QStringLiteral("REV"));
        FValues.push_back("REV=Reverse");
    }
    if (t.contains(u"INDIV")) {
        t.remove(QStringLiteral("INDIV"));
        FVariante = QStringLiteral("INDIV");
    }
    FCltyp = t;
}

// All parsed state is reset first, so a second call reflects only the current value list.
void TRefractionDialogLogic::ParseCommonEntries(bool readUtyp)
{
    FCltyp.clear();
    FCLUtyp.clear();
    FVariante.clear();
    FOriginalTyp.clear();
    FSeite = -1;
    // A copy is iterated because ParseTyp may push into FValues, which could invalidate iterators
    // over the live vector.
    const ValueList entries = FValues;   // TYP may append REV=Reverse
    bool typSeen = false;
    for (const std::string& e : entries) {
        QString key, value;
        if (!SplitEntry(e, key, value)) continue;
        if (key == u"AUGE") {
            const QString eye = Q(NormalizedKey(Std(value)));
            FSeite = eye == u"OD" ? 0 : eye == u"OS" ? 1 : -1;
        } else if (key == u"TYP" && !typSeen) {
            typSeen = true;
            ParseTyp(value);
        } else if (key == u"UTYP" && readUtyp) {
            FCLUtyp = Q(NormalizedKey(Std(value)));
        } else if (key == u"DG") {
            int error = 0;
            // An unreadable DG still assigns whatever ParseNumber returned; the error code is not
            // checked.
            fOrigDG = ParseNumber(Std(value), error);
        }
    }
    // Reverse comes either from a UTYP containing "OBL." or from REV anywhere in the original type
    // text.
    FIsReverse = FCLUtyp.contains(u"OBL.") || FOriginalTyp.toUpper().contains(u"REV");
}

// ---- settings file -------------------------------------------------------------

QString TRefractionDialogLogic::SettingsValue(const QString& section, const QString& key) const
{
    // With no settings file set, every settings read yields empty, so SetGUI shows no data fields.
    if (FIniName.isEmpty()) return {};
    IniFile ini(FIniName);
    return ini.ReadString(section, key, QString());
}

QStringList TRefractionDialogLogic::SettingsKeys(const QString& section) const
{
    if (FIniName.isEmpty()) return {};
    IniFile ini(FIniName);
    return ini.ReadSection(section);
}

bool TRefractionDialogLogic::LeftAlignedValue(const QString& upperLabelName) const
{
    return upperLabelName == u"_FIELDTYP" || upperLabelName == u"_FIELDMAT" ||
           upperLabelName == u"_FIELDMAT1" || upperLabelName == u"_FIELDREV";
}

// A missing file changes nothing, including FIniName. The list controls are filled before the
// field definitions are read.
void TRefractionDialogLogic::SetIniName(const QString& path)
{
    if (!QFileInfo::exists(path)) return;
    IniFile ini(path);
    FillListControls(ini);
    FFieldList = ini.ReadSectionValues(QStringLiteral("DATAFIELDS-") + FLanguageCode);
    FIniName = path;
    // Definition elements used here: 2 caption, 3 left, 4 top, 5 horizontal offset of the value
    // from its caption. Lines without a name before '=' are skipped.
    for (const QString& line : FFieldList) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        const QString name = line.left(eq).trimmed();
        const auto el = CommaTerminatedList(Std(line.mid(eq + 1)));
        const int left = ElementInt(el, 3, 0);
        const int top = ElementInt(el, 4, 0);
        const int offset = ElementInt(el, 5, 0);
        // Controls already on the form are kept, so calling SetIniName again adds no duplicates
        // and keeps the first caption and position.
        if (!F.Has(QStringLiteral("_Label") + name)) {
            TControlState& c = F.Add(QStringLiteral("_Label") + name, TControlKind::DataCaption);
            c.text = Element(el, 2);
            c.x = left;
            c.y = top;
            c.visible = false;
        }
        if (!F.Has(QStringLiteral("_Field") + name)) {
            const QString valueName = QStringLiteral("_Field") + name;
            TControlState& v = F.Add(valueName, TControlKind::DataValue);
            v.text = QStringLiteral("-");
            v.x = left + offset;
            v.y = top;
            v.bold = true;
            v.leftAligned = LeftAlignedValue(valueName.toUpper());
        }
    }
}

void TRefractionDialogLogic::DestroyDataFields()
{
    // Names are collected first and removed afterwards, so the control list is not modified while
    // it is being iterated.
    QStringList names;
    for (const TControlState& c : F.Controls())
        if (c.kind == TControlKind::DataCaption || c.kind == TControlKind::DataValue) names << c.name;
    for (const QString& n : names) F.Remove(n);
}

// Definition elements: 0 value-list key, 1 "TEXT" for verbatim text, 6 decimals, 7 step, 8 "1" for
// plus sign, 9 multiplier. Unknown fields show "-". Numeric values lose their blanks before
// normalisation.
QString TRefractionDialogLogic::GetDataFieldValue(const QString& field) const
{
    std::vector<std::string> fields;
    for (const QString& l : FFieldList) fields.push_back(Std(l));
    bool found = false;
    const std::string definition = FieldDefinition(fields, Std(field), found);
    if (!found) return QStringLiteral("-");
    const auto el = CommaTerminatedList(definition);
    QString text = ListTextOf(Element(el, 0));
    if (Element(el, 1).compare(u"TEXT", Qt::CaseInsensitive) == 0) return text;
    text.remove(u' ');
    // A zero OVDI is shown as "-" rather than as a number.
    if (field.compare(u"OVDI", Qt::CaseInsensitive) == 0 && text == u"0.000") return QStringLiteral("-");
    return NormalizeText(text, ElementInt(el, 6, 0), ElementInt(el, 9, 1), ElementNumber(el, 7, 1.0),
                         Element(el, 8) == u"1");
}

// Every data field is hidden first. Only the fields listed under CLTYPES for the blank-free
// FCltyp+FVariante key, and present in the value list, are shown again with their values.
void TRefractionDialogLogic::SetGUI()
{
    for (TControlState c : F.Controls()) {
        if (c.kind == TControlKind::DataCaption || c.kind == TControlKind::DataValue)
            F.Hide(c.name);
    }
    // FIsMac is rebuilt from scratch on each call, and only for dialogs that track it.
    if (TracksMac()) FIsMac = false;
    const QString key = QString(FCltyp + FVariante).remove(u' ');
    const auto names = CommaTerminatedList(Std(SettingsValue(QStringLiteral("CLTYPES"), key)));
    for (const std::string& n : names) {
        const QString name = Q(n);
        if (!FieldPresentOf(name)) continue;
        if (TControlState* l = F.Find(QStringLiteral("_Label") + name)) l->visible = true;
        TControlState* v = F.Find(QStringLiteral("_Field") + name);
        if (v == nullptr) continue;
        v->visible = true;
        v->text = GetDataFieldValue(name);
        if (TracksMac() && name.compare(u"TYP", Qt::CaseInsensitive) == 0 &&
            v->text.toUpper().contains(u"MAC"))
            FIsMac = true;
        DataFieldShown();
    }
}

// ---- entry handling --------------------------------------------------------------

void TRefractionDialogLogic::FieldEnter(const QString& name)
{
    if (TControlState* c = F.Find(name)) c->highlighted = true;
}

// The highlight is cleared even when the field is then skipped.
TRefractionDialogLogic::TExitResult TRefractionDialogLogic::NormalizeField(const QString& name,
                                                                           bool clearOnError)
{
    TControlState* c = F.Find(name);
    if (c == nullptr) return TExitResult::Skipped;
    c->highlighted = false;
    const auto rule = RefractionTagRule(c->tag);
    if (c->kind != TControlKind::Edit || c->text.isEmpty() || !rule) return TExitResult::Skipped;
    // The multiplier is fixed at 1 here; only header data fields use element 9's multiplier.
    const QString n = NormalizeText(c->text, rule->decimals, 1, rule->step, rule->plusSign);
    if (n != u"ERROR") {
        c->text = n;
        return TExitResult::Normalised;
    }
    if (clearOnError) {
        Beep();
        c->text.clear();
        F.SetFocus(name);
    } else {
        c->text = n;
    }
    return TExitResult::Error;
}

// Both bounds are inclusive, so v == lo and v == hi pass.
bool TRefractionDialogLogic::CheckRange(const QString& caption, double lo, double hi, double v,
                                        const QString& field)
{
    if (lo <= v && v <= hi) return true;
    const QString pattern = Misc(QStringLiteral("Datenfeld (%s) ausserhalb des zulässigen Bereichs !...\r\n(von %f bis %f)"),
                                 QStringLiteral("_ERR_OutOfRange"));
    CurrentPrompter().error(FormatMessage(pattern, {caption, lo, hi}));
    F.SetFocus(field);
    return false;
}

bool TRefractionDialogLogic::RequireValue(const QString& name, const QString& caption)
{
    const TControlState* c = F.Find(name);
    // Missing, hidden and filled controls all pass, so a check against a control the layout hides
    // never blocks.
    if (c == nullptr || !c->visible || !F.Text(name).isEmpty()) return true;
    const QString pattern = Misc(QStringLiteral("Datenwert (%s) fehlt !..."), QStringLiteral("_ERR_NoValueSet"));
    CurrentPrompter().error(FormatMessage(pattern, {caption}));
    F.SetFocus(name);
    return false;
}

// A settings value of exactly "1" means "keep the current index". Any other unreadable text gives
// 1.0.
double TRefractionDialogLogic::MaterialIndex(const QString& material, double current) const
{
    const QString v = FIniName.isEmpty() ? QStringLiteral("1")
                                         : IniFile(FIniName).ReadString(QStringLiteral("MATERIALS"), material,
                                                                        QStringLiteral("1"));
    if (v == u"1") return current;
    return ReadNumber(v).value_or(1.0);
}

std::optional<double> TRefractionDialogLogic::Number(const QString& name) const
{
    return ReadNumber(F.Text(name));
}

// Counts each beep on the form model before sounding it, so the count can be read back from the
// model.
void TRefractionDialogLogic::Beep()
{
    ++F.beeps;
    kepo::Beep();
}

void TRefractionDialogLogic::ReadCornea()
{
    brefdaten.r0flHH = ListNumberOf("r0flHH");
    brefdaten.r0stHH = ListNumberOf("r0stHH");
    brefdaten.axisHH = ListNumberOf("AxisHH");
}

// Old entries are removed first, so a hidden edit leaves no stale DPTFL, DPTST or AG behind. PRS1
// and MAT are written only when their controls are visible and filled.
void TRefractionDialogLogic::PutLensResult(const QString& prismControl, bool removeMaterial)
{
    RemoveAll({"DPTFL", "DPTST", "AG", "PRS1"});
    if (removeMaterial) Remove("MAT");
    for (const auto& [key, edit] : {std::pair{"DPTFL", "DPTFLEdit"}, {"DPTST", "DPTSTEdit"}, {"AG", "AGEdit"}})
        if (F.Visible(QLatin1String(edit))) Put(QLatin1String(key), F.Text(QLatin1String(edit)));
    if (F.Visible(prismControl) && Filled(prismControl)) Put("PRS1", F.Text(prismControl));
    if (F.Visible("MATBox") && Filled("MATBox")) Put("MAT", F.Text("MATBox"));
}

// The request carries the value list as it stands now, so every Put must be done before this call.
bool TRefractionDialogLogic::HandOver(bool acl)
{
    TOrderRequest request;
    request.iniName = FIniName;
    request.acl = acl;
    request.valueList = ValueListText();
    return OpenOrderView(request);
}

}  // namespace kepo

// Order input line builder: one imported order item as a line of hot keys
// and values for the maker's order entry.
#include "order_exchange/partner_order.h"

#include "platform/text_file.h"
#include "refraction/number_text.h"

#include <QFileInfo>

#include <cmath>
#include <map>

namespace kepo {
namespace {

// Marker that Lookup returns when a name has no usable hot key; callers compare against it, not
// against an empty string.
const QString kNone = QStringLiteral("//");

bool Read(const QString& text, double& x)
{
    // Read is true only when ParseNumber reports no error; x is assigned either way.
    int error = 0;
    x = ParseNumber(text.trimmed().toStdString(), error);
    return error == 0;
}

QString Fixed(double x, int decimals)
{
    return QString::fromStdString(FormatFixed(x, decimals, '.'));
}

QString WithoutBlanks(QString s)
{
    return s.remove(u' ');
}

// Value token: hot key h, value v (lower case), decimals n, plus flag, multiplier m.
QString ValueToken(const QString& h, QString v, int n, bool plus = false, int m = 1)
{
    double x = 0;
    const bool readable = Read(v, x);
    if (readable) {
        // With m 10, a value above 2 is taken as already scaled: "0.5" becomes 5 and prints "5"
        // with n 0, while "4" stays 4.
        if (x > 2 && m == 10) m = 1;
        x *= m;
        v = Fixed(x, n);
        // The plus sign is added only to readable positive values with plus set.
        if (x > 0 && plus) v.prepend(u'+');
    }
    QString token = h + WithoutBlanks(v) + u' ';
    // A hot key ending in + followed by a signed value would give "++", so the first + is removed:
    // h "+" and v "1.5" with plus and n 2 give "+1.50 ".
    if (token.contains(QLatin1String("++"))) token.remove(token.indexOf(u'+'), 1);
    // A negative value under the bare "+" key is written without the key: v "-1.5" with n 2 gives
    // "-1.50 ".
    if (readable && x < 0 && h == u"+") token = v + u' ';
    return token;
}

QString SphereToken(QString v)
{
    double x = 0;
    // Unreadable text is kept as given. A value without a leading minus gets +, so "1.5" becomes
    // "+1.50 " and "-2" becomes "-2.00 ".
    if (Read(v, x)) v = Fixed(x, 2);
    return (v.startsWith(u'-') ? v : u'+' + v) + u' ';
}

QString SideToken(const QString& v)
{
    // Side values not listed give an empty token and add nothing to the line.
    if (v == u"links" || v == u"l" || v == u"os") return QStringLiteral("la ");
    if (v == u"rechts" || v == u"r" || v == u"od") return QStringLiteral("ra ");
    return QString();
}

QString ExchangeToken(const QString& v)
{
    if (v == u"falsch" || v == u"o.r.") return QStringLiteral("or ");
    if (v == u"wahr" || v == u"m.r.") return QStringLiteral("mr ");
    return QString();
}

QString DeliveryDateToken(const QString& date)
{
    // Shorter text gives a lone blank. Otherwise the pairs at offsets 6, 4 and 2 are taken in that
    // order: "abcdefgh" gives "ghefcd ".
    if (date.size() < 8) return QStringLiteral(" ");
    return date.mid(6, 2) + date.mid(4, 2) + date.mid(2, 2) + u' ';
}

QString BevelValue(const QString& v)
{
    const qsizetype slash = v.indexOf(u'/');
    QString before = slash >= 0 ? v.left(slash) : QString();
    const QString after = slash >= 0 ? v.mid(slash + 1) : v;
    // Without a slash the whole value is the bb part and br falls back to 11.25. So "0.3" gives "
    // bb0.3 br11.25", and "0.5/10" gives " bb10 br0.5".
    if (before.isEmpty()) before = QStringLiteral("11.25");
    return QStringLiteral(" bb") + after + QStringLiteral(" br") + before;
}

QString EdgeLiftValue(const QString& v)
{
    if (v.isEmpty()) return QStringLiteral(" stkt stkb");
    // The last character goes to stkt and up to three characters before it go to stkb: "1234"
    // gives " stkt4 stkb123".
    return QStringLiteral(" stkt") + v.right(1) + QStringLiteral(" stkb") + v.left(v.size() - 1).left(3);
}

// Named token slots of one line.
struct Slots {
    // The map is ordered by key, but output order comes only from the key list passed to join.
    std::map<QString, QString> s;
    // operator[] creates an empty slot on first use, while get never inserts.
    QString& operator[](const QString& k) { return s[k]; }
    QString get(const QString& k) const
    {
        const auto it = s.find(k);
        return it == s.end() ? QString() : it->second;
    }
    // Cleared slots print as nothing in a later join.
    void clear(std::initializer_list<const char*> keys)
    {
        for (const char* k : keys)
            s[QString::fromLatin1(k)].clear();
    }
    QString join(std::initializer_list<const char*> keys) const
    {
        QString out;
        for (const char* k : keys)
            out += get(QString::fromLatin1(k));
        return out;
    }
};

double ReadOr(const QString& token, int skip, bool& ok)
{
    double x = 0;
    // ok is sticky: once false it stays false, and an empty or unreadable token makes it false.
    // skip drops the hot key, so "dg9.6 " with skip 2 reads 9.6.
    ok = ok && !token.trimmed().isEmpty() && Read(token.trimmed().mid(skip), x);
    return x;
}

// ZU 3 geometry as the standard grid has it (the Spectaris branch).
bool StandardGeometry(const Slots& t)
{
    // A missing or unreadable V, U, R or Q, or an unreadable W or O, returns true, which makes the
    // caller drop V, U, R and Q. The skips assume three-character keys for V and U and two for R
    // and Q.
    for (const char* k : {"V", "U", "R", "Q"}) {
        double x = 0;
        const QString v = t.get(QString::fromLatin1(k)).trimmed();
        if (v.isEmpty() || !Read(v.mid(QString::fromLatin1(k) == u"V" || QString::fromLatin1(k) == u"U" ? 3 : 2), x))
            return true;
    }
    bool ok = true;
    const double w = ReadOr(t.get("W"), 1, ok), v = ReadOr(t.get("V"), 3, ok), u = ReadOr(t.get("U"), 3, ok);
    const double r = ReadOr(t.get("R"), 2, ok), q = ReadOr(t.get("Q"), 2, ok), o = ReadOr(t.get("O"), 2, ok);
    if (!ok) return true;
    // O picks R's expected value by thresholds; below 7.49 the zone is 0.
    const double zone = o >= 10.59 ? 9.5 : o >= 10.09 ? 9.0 : o >= 9.59 ? 8.5 : o >= 9.09 ? 8.0 : o >= 8.59 ? 7.5
                      : o >= 7.99 ? 7.0 : o >= 7.49 ? 6.5 : 0.0;
    auto near = [](double a, double b) { return std::fabs(a - b) <= 0.01 + 1e-9; };
    // Example: W 7.80, V 8.20, U 8.60, R 8.50, Q 8.60 and O 9.6 (zone 8.5) all agree within 0.01,
    // so the geometry counts as standard.
    return near(v, w + 0.4) && near(u, v + 0.4) && near(q, r + 0.1) && near(r, zone);
}

}  // namespace

// ---------------------------------------------------------------------------
// Hot-key file.

void TPartnerOrder::SetHotKeyFile(const QString& fileName)
{
    // A missing file changes nothing and keeps earlier hot keys and FHotKeyFile; if none was ever
    // set, InputLine reports the missing table.
    if (!QFileInfo(fileName).isFile()) return;
    QStringList lines;
    ReadAnsiLines(fileName, lines);   // an unreadable file ends the reading with what was read
    QList<THotkey> keys;
    for (const QString& raw : lines) {
        // Lines are lower-cased first, so table and key comparisons elsewhere see lower-case text;
        // lines with fewer than three commas are skipped.
        const QString line = raw.toLower().trimmed();
        if (line.count(u',') < 3) continue;
        const QStringList f = line.split(u',');
        // Only the first three comma fields are used. Entries with an empty ID or table, or the
        // table "#", are dropped.
        THotkey k{f[0].trimmed(), f[1].trimmed(), f[2].trimmed()};
        if (k.ID.isEmpty() || k.Tabelle.isEmpty() || k.Tabelle == u"#") continue;
        keys.append(k);
    }
    // The list is replaced as a whole, and only then is the file name recorded.
    FHotkeys = keys;
    FHotKeyFile = fileName;
}

void TPartnerOrder::SetNumb(int index)
{
    // Any index outside Orders gives -1, and so does any index when Orders is empty; InputLine
    // answers -1 with INDEX-FEHLER.
    FNumb = index < 0 || index > Orders.size() - 1 ? -1 : index;
}

QString TPartnerOrder::Lookup(const QString& name, const QString& table) const
{
    // Names match case-insensitively and tables exactly. The first matching entry wins, and xxx or
    // def count as no key.
    for (const THotkey& k : FHotkeys)
        if (k.Tabelle == table && k.ID.compare(name, Qt::CaseInsensitive) == 0)
            return k.HotKey == u"xxx" || k.HotKey == u"def" ? kNone : k.HotKey;
    return kNone;
}

QString TPartnerOrder::LensTypeHotKey(const QString& type) const
{
    for (const THotkey& k : FHotkeys)
        if (k.Tabelle == u"linsentyp" && k.ID == type) return k.HotKey;
    return QString();
}

QString TPartnerOrder::MaterialToken(const QString& v)
{
    // Facl is set from the value even when no hot key is found.
    Facl = v.contains(QLatin1String("acl"));
    for (const THotkey& k : FHotkeys)
        if (k.Tabelle.toUpper() == u"MATERIAL" && k.ID == v) return k.HotKey;
    // A miss sets FInputErr to the material message, replacing what it held, and the token is
    // empty.
    FInputErr = QStringLiteral("Kein Hotkey für: Material ");
    return QString();
}

QString TPartnerOrder::ColourToken(const QString& v) const
{
    for (const THotkey& k : FHotkeys)
        if (k.Tabelle == u"materialfarbe" && k.ID == v) return k.HotKey;
    return QString();
}

QString TPartnerOrder::MaterialColour(const QString& material, const QString& colour, bool prolens) const
{
    // The colour is left out for acl in ProlensLine, or when a defaultfarbe entry pairs this
    // material with this colour. The material is always followed by a blank, even when empty.
    bool leaveOut = prolens && material == u"acl";
    for (const THotkey& k : FHotkeys)
        if (k.Tabelle.toUpper() == u"DEFAULTFARBE" && k.ID == material && k.HotKey == colour) leaveOut = true;
    return material + u' ' + (leaveOut ? QString() : colour + u' ');
}

QString TPartnerOrder::TypeTokens(const QString& typeText)
{
    QString t = typeText.toLower().trimmed();
    // Only the first "acl" is removed before the flags are read from the remaining text.
    if (const qsizetype at = t.indexOf(QLatin1String("acl")); at >= 0) t.remove(at, 3);
    t = t.trimmed();
    if (t.endsWith(u'-')) t.chop(1);
    FMulti = t.contains(QLatin1String("multi"));
    FBifocal = t.contains(QLatin1String("bifo"));
    FDupax = t.contains(QLatin1String("dupax"));
    FMac = t.contains(QLatin1String("mac"));
    FClassic = t.contains(QLatin1String("classic"));
    FLenti = t.contains(QLatin1String("lenti"));
    FSollanta = t.contains(QLatin1String("sollanta"));
    FVP = false;

    // subtype writes the key's hot key plus a blank, or nothing for def, and reports whether the
    // key was found; on a miss it leaves token unchanged.
    auto subtype = [this](const QString& key, QString& token) {
        for (const THotkey& k : FHotkeys)
            if (k.Tabelle == u"linsenuntertyp" && k.ID == key) {
                token = k.HotKey + u' ';
                if (token == u"def ") token.clear();
                return true;
            }
        return false;
    };
    QString sub, type;
    auto typeOf = [this](const QString& rest) {
        const QString h = LensTypeHotKey(rest.trimmed());
        return h.isEmpty() ? QString() : h + u' ';
    };
    // designRest cuts the design name, extra characters after it and a leading dash from t; extra
    // 1 drops the dash in "t-arc-".
    auto designRest = [&t](const QString& design, int extra) {
        QString rest = t;
        const qsizetype at = rest.indexOf(design);
        rest.remove(at, design.size() + extra);
        rest = rest.trimmed();
        if (rest.startsWith(u'-')) rest.remove(0, 1);
        return rest;
    };
    if (t.contains(QLatin1String("zmirel")) || t.contains(QLatin1String("z mirel"))) {
        if (FCSP.isEmpty()) FInputErr += QStringLiteral("/ CSP fehlt");
        // FCSP comes from the slot loop, which runs before TypeTokens. An unknown key leaves sub
        // as the raw key text without a blank.
        const QString key = QStringLiteral("zmirel-") + FCSP;
        sub = key;
        subtype(key, sub);
        type = typeOf(designRest(t.contains(QLatin1String("zmirel")) ? QStringLiteral("zmirel") : QStringLiteral("z mirel"), 0));
    } else if (t.contains(QLatin1String("t-arc"))) {
        if (FCSP.isEmpty()) FInputErr += QStringLiteral("/ CSP fehlt");
        const QString key = QStringLiteral("t-arc-") + FCSP;
        sub = key;
        subtype(key, sub);
        type = typeOf(designRest(QStringLiteral("t-arc"), 1));
    } else if (t.contains(u'-')) {
        // The first linsentyp entry whose ID ends t after a dash gives the type, and t loses that
        // suffix: with an entry ID "xyz", "abc-xyz" leaves the subtype text "abc".
        for (const THotkey& k : FHotkeys) {
            if (k.Tabelle != u"linsentyp" || !t.endsWith(u'-' + k.ID)) continue;
            const QString up = k.ID.toUpper();
            // VP types set FVP and add no type token.
            FVP = up.contains(QLatin1String("VP")) && !up.contains(QLatin1String("VPT"));
            type = FVP ? QString() : k.HotKey + u' ';
            t = t.left(t.size() - k.ID.size() - 1);
            break;
        }
        sub = t;
        // The subtype is looked up with blanks first, then without; on a miss sub stays the raw
        // text.
        if (!subtype(t, sub)) subtype(WithoutBlanks(t), sub);
    } else {
        QString key = WithoutBlanks(t);
        if (key.contains(QLatin1String("zmirel")) || key.contains(QLatin1String("t-arc"))) key += u'-' + FCSP;
        // Without a dash, an unknown subtype is an error and contributes nothing.
        if (!subtype(key, sub)) {
            FInputErr += QStringLiteral("/ Unbekannter Untertyp=") + t;
            sub.clear();
        }
    }
    // Subtype tokens precede the type token.
    return sub + type;
}

// ---------------------------------------------------------------------------

QString TPartnerOrder::InputLine()
{
    // An unselected or out-of-range item, or a missing hot-key table, returns marker text in place
    // of a line.
    if (FNumb == -1 || FNumb >= Orders.size()) return QStringLiteral("INDEX-FEHLER");
    if (FHotKeyFile.isEmpty()) return QStringLiteral("KEINE HOT-KEY-Tabelle");
    // All per-item state is reset because one TPartnerOrder builds the lines of every item in
    // turn.
    FInputErr.clear();
    FBemerkung.clear();
    Facl = false;
    FOptions.clear();
    FCSP.clear();
    FCylinder = 0;
    FVP = FMulti = FBifocal = FDupax = FMac = FClassic = FLenti = FSollanta = false;
    TOrderItemTag& item = Orders[FNumb];
    // IsSpectaris is checked before IsSaentis, and everything else is built by ProlensLine.
    if (IsSpectaris) return SpectarisLine(item);
    if (IsSaentis) return SaentisLine(item);
    return ProlensLine(item);
}

QString TPartnerOrder::SaentisLine(const TOrderItemTag& item)
{
    QString line;
    // Only fv and s slots add to the line here, each as a sphere token; mat sets Facl and may set
    // FInputErr.
    for (const TConfigurationTag& slot : item.ID) {
        if (slot.TemplateID.isEmpty()) continue;
        const QString name = slot.TemplateID.toLower();
        const QString v = slot.selectedValue.toLower();
        if (name == u"mat") MaterialToken(v);
        else if (name == u"farbe") ColourToken(v);
        else if (name == u"bemerkungen") FBemerkung = slot.selectedValue;
        else if (name == u"fv" || name == u"s") line += SphereToken(v);
    }
    return line;
}

QString TPartnerOrder::SpectarisLine(TOrderItemTag& item)
{
    QString line, material, colour, protype;
    Slots t;
    // Slots are handled in file order, so Facl at the time an option is met depends on usage or
    // material slots that came earlier.
    for (const TConfigurationTag& slot : item.ID) {
        if (slot.TemplateID.isEmpty()) continue;
        const QString name = slot.TemplateID.toLower();
        const QString v = slot.selectedValue.toLower();
        if (name == u"mat" || name == u"material") material = MaterialToken(v);
        else if (name == u"color") colour = ColourToken(v);
        else if (name == u"side" || name == u"eyeside") line += SideToken(v);
        else if (name == u"exchange") line += ExchangeToken(v);
        else if (name == u"variante") {
            const QString h = Lookup(v, QStringLiteral("ausfuehrung"));
            if (h != kNone) line += h + u' ';
        } else if (name == u"sphere") line += SphereToken(v);
        else if (name == u"usage") Facl = slot.selectedValue.toUpper() == u"ACL";
        else if (name == u"corneoskleralprofils") FCSP = v;
        else if (name == u"notice") FBemerkung = slot.selectedValue;
        else if (name == u"protype") protype = slot.selectedValue;
        else if (name == u"fitter" || name == u"axisrptradiusflat" || name == u"nml") continue;
        else {
            // Names without an optikdaten key are tried as options. If neither table has them,
            // they are listed in FInputErr as "/ name=value".
            const QString h = Lookup(name, QStringLiteral("optikdaten"));
            if (h == kNone) {
                const QString o = Lookup(name, QStringLiteral("optionen"));
                if (o != kNone) FOptions.append({Facl ? o + u'a' : o, v});
                else FInputErr += QStringLiteral("/ ") + name + u'=' + v;
                continue;
            }
            static const std::map<QString, std::pair<const char*, int>> fixed = {
                {"radiusbasecurve", {"W", 2}}, {"radiusbasecurve2", {"X", 2}}, {"radius1flat", {"V", 2}},
                {"radius2flat", {"U", 2}},     {"radius3flat", {"S", 2}},      {"backopticdiameter", {"R", 1}},
                {"backopticdiameter1", {"Q", 1}}, {"backopticdiameter2", {"P", 1}}, {"diameter", {"O", 1}},
                {"axiscylinder", {"M", 0}},    {"prism", {"K", 1}}};
            double x = 0;
            // Geometry values go into lettered slots that are joined later in a fixed order; the
            // remaining values go straight onto the line in slot order.
            if (const auto it = fixed.find(name); it != fixed.end()) t[QString::fromLatin1(it->second.first)] = ValueToken(h, v, it->second.second);
            else if (name == u"excentricity") t["Y"] = ValueToken(h, v, 0, false, 10);
            else if (name == u"excentricity90") t["L"] = ValueToken(h, v, 0, false, 10);
            else if (name == u"cylinder") {
                t["N"] = ValueToken(h, v, 2);
                // FCylinder keeps the parsed cylinder, which later decides whether N and M are
                // dropped.
                if (Read(v, x)) FCylinder = x;
            } else if (name == u"dioptresteap") line += ValueToken(h, v, 2, true);
            else if (name == u"excentricity180" || name == u"excentricity270") line += ValueToken(h, v, 0, false, 10);
            else if (name == u"radius2steap" || name == u"radius2180" || name == u"radius2270") line += ValueToken(h, v, 2);
            else if (name == u"edgelift") line += ValueToken(h, v, 1);
            else if (name.contains(QLatin1String("excentricity")) && Read(v, x))
                line += h + Fixed(std::fabs(x) < 1 ? x * 10 : x, 0) + u' ';
            else line += h + v + u' ';
        }
    }
    // 1. Type tokens from the article name with the protype value.
    item.articleName += protype;
    // The protype text is appended to the stored article name before the type tokens are read from
    // it.
    QString types = TypeTokens(item.articleName);
    for (const char* porlen : {"porlen-as", "porlen-zu"}) {
        const QString h = LensTypeHotKey(QString::fromLatin1(porlen));
        // "atl " is added once when a porlen-as or porlen-zu type key is among the types and the
        // line has no atl yet.
        if (!h.isEmpty() && types.contains(h) && !line.contains(QLatin1String("atl"))) {
            types += QStringLiteral("atl ");
            break;
        }
    }
    // Type tokens go first on the line.
    line = types + line;
    // 2. Individual VANTO lenses.
    const QString article = item.articleName.toUpper();
    if (article.contains(QLatin1String("VANTO"))) {
        const QString y = t.get("Y"), o = t.get("O");
        // Unless the eccentricity and the diameter are both among the listed tokens, " i " is
        // added once.
        const bool standard = (y == u"e4 " || y == u"e5 " || y == u"e6 ") &&
                              (o == u"dg9.2 " || o == u"dg9.6 " || o == u"dg10.0 ");
        if (!standard && !line.contains(QLatin1String(" i "))) line += QStringLiteral(" i ");
    }
    // 3. Values the type fixes.
    if (types.contains(QLatin1String("telk"))) t.clear({"V", "U", "R", "Q", "Y"});
    if (types.contains(QLatin1String("mac"))) t.clear({"X", "Y"});
    for (const char* k : {"zukcf", "zukcn", "pro1f", "pro2f", "pro1n", "pro2n"})
        if (types.contains(QLatin1String(k))) t.clear({"V", "U", "S", "R", "Q", "P"});
    const QString nox = LensTypeHotKey(QStringLiteral("noxflat"));
    if (!nox.isEmpty() && types.startsWith(nox)) {
        // For the noxflat type, the L token moves to Y without its first character, and L is
        // emptied.
        t["Y"] = t.get("L").mid(1);
        t["L"].clear();
    }
    if (types.startsWith(QLatin1String("zu3"))) {
        // zu3 types keep V, U, R and Q only when the geometry is not standard, and that case also
        // adds " i ".
        if (StandardGeometry(t)) t.clear({"V", "U", "R", "Q"});
        else line += QStringLiteral(" i ");
    }
    // 4. Cylinder, material.
    if (std::fabs(FCylinder) < 0.1) t.clear({"N", "M"});
    if (article.contains(QLatin1String("NOXFLAT"))) material = QStringLiteral("xo2");
    // When acl is set but the material is not acl, the first "or " is removed and " aclw" is added
    // to the material.
    if (Facl && !material.toUpper().contains(QLatin1String("ACL"))) {
        if (const qsizetype at = line.indexOf(QLatin1String("or ")); at >= 0) line.remove(at, 3);
        material += QStringLiteral(" aclw");
    }
    // 5. Material, colour and the geometry.
    line += MaterialColour(material, colour, false);
    // Geometry letters print in this order, whatever the order of the file.
    line += t.join({"W", "X", "V", "U", "S", "R", "Q", "P", "O", "Y", "L", "N", "M"});
    // 6. Commission and prism.
    const QString k = t.get("K");
    // Without a reference only the prism is added. A non-VP type adds the prism, then the
    // reference in angle brackets. VP with acl puts the reference first, then its prism keys, then
    // the prism without its first character. Any other VP adds "o" before the prism.
    if (item.referenceName.isEmpty()) line += k;
    else if (!FVP) line += k + QStringLiteral(" <") + item.referenceName + u'<';
    else if (Facl)
        line += u'<' + item.referenceName + (FLenti ? QStringLiteral("< ovpa ovpe") : QStringLiteral("< prsia prsa")) + k.mid(1);
    else line += u'<' + item.referenceName + QStringLiteral("< o") + k;
    // 7. Options.
    line += u' ';
    QString bevel;
    for (const auto& [oname, value] : FOptions) {
        // The SGR option with value PUNKTGRAVUR, joined with or without a blank, becomes PUNKT.
        if ((oname + value).toUpper() == u"SGR PUNKTGRAVUR" || (oname + u' ' + value).toUpper() == u"SGR PUNKTGRAVUR")
            line += QStringLiteral("PUNKT");
        else if (oname.toUpper() == u"BB" || oname.toUpper() == u"BR")
            bevel += (bevel.isEmpty() ? QStringLiteral("bev ") : QString()) + oname + value + u' ';
        else line += oname + value + u' ';
    }
    // The bevel group is left out when it holds exactly this value pair.
    if (!bevel.isEmpty() && !bevel.contains(QLatin1String("bev br11.250 bb0.300"))) line += bevel;
    return line;
}

QString TPartnerOrder::ProlensLine(const TOrderItemTag& item)
{
    QString line, material, colour, typeText, position, marking, commission;
    Slots t;
    bool negative = false;
    // engraving holds the FOptions index of the engraving entry, or -1 when there is none.
    int engraving = -1;
    for (const TConfigurationTag& slot : item.ID) {
        if (slot.TemplateID.isEmpty()) continue;
        const QString name = slot.TemplateID.toLower();
        const QString v = slot.selectedValue.toLower();
        if (name == u"material" || name == u"mat") material = MaterialToken(v);
        else if (name == u"farbe") colour = ColourToken(v);
        else if (name == u"rl") line += SideToken(v);
        else if (name == u"rueckgabe") line += QStringLiteral("or ");
        else if (name == u"fv" || name == u"dpt1" || name == u"sph") line += SphereToken(v);
        else if (name == u"typ") typeText = v;
        else if (name == u"bestellposition") position = v;
        else if (name == u"bemerkungen1") FBemerkung = slot.selectedValue;
        else if (name == u"markierung") marking = v;
        else if (name == u"kommission") commission = v;
        else if (QStringList{"menge", "artikel", "prioritaet", "bearbeiter", "fv2", "bemerkungen5", "aenderungsdatum"}.contains(name))
            continue;
        else {
            const QString h = Lookup(name, QStringLiteral("optikdaten"));
            if (h == kNone) {
                const QString o = Lookup(name, QStringLiteral("optionen"));
                // Unknown names are reported; bev and stk values are rewritten into their
                // sub-tokens before being stored.
                if (o == kNone) FInputErr += QStringLiteral("/ ") + name + u'=' + v;
                else if (o == u"md") FOptions.append({o, v});
                else if (o == u"bev") FOptions.append({o, BevelValue(v)});
                else if (o == u"stk stkta stkb" || o == u"stk") FOptions.append({o, EdgeLiftValue(v)});
                else if (name == u"gravur" || o == u"gravur") {
                    const QString up = v.toUpper();
                    // The engraving text becomes " punkt", " strich" or " triangel", taken from
                    // the first word found in that order, and is empty otherwise; it is stored
                    // under an empty option name.
                    QString e = up.contains(QLatin1String("PUNKT"))    ? QStringLiteral(" punkt")
                              : up.contains(QLatin1String("STRICH"))   ? QStringLiteral(" strich")
                              : up.contains(QLatin1String("TRIANG"))   ? QStringLiteral(" triangel")
                                                                        : QString();
                    engraving = int(FOptions.size());   // "a" for a trial lens follows with the type
                    FOptions.append({QString(), e});
                } else FOptions.append({o, v});
                continue;
            }
            static const std::map<QString, std::pair<const char*, int>> fixed = {
                {"r0", {"W", 2}}, {"r0fl", {"W", 2}}, {"r0x", {"X", 2}}, {"r0st", {"X", 2}},
                {"durchmessertotal", {"O", 1}}, {"dg", {"O", 1}}, {"xwert", {"Y", 2}}, {"xx", {"L", 2}},
                {"doz", {"J", 1}}, {"achse", {"M", 0}}, {"a", {"M", 0}}, {"ag", {"F", 0}},
                {"prismain270", {"K", 1}}, {"prisma", {"K", 1}}, {"segmenthoehe", {"w", 1}}, {"nth", {"w", 1}},
                {"durchmoptischezonevfdov", {"v", 1}}, {"markierungsachse", {"t", 0}}, {"aflm", {"t", 0}},
                {"mittendicke", {"G", 2}}, {"segmentdurchmesser", {"u", 2}}, {"nwz", {"u", 2}}, {"lob", {"m", 1}},
                {"r20", {"e", 2}}, {"r1", {"e", 2}}, {"r21", {"d", 2}}, {"r2", {"d", 2}}, {"radius1steap", {"d", 2}},
                {"r22", {"c", 2}}, {"r3", {"c", 2}}, {"radius2steap", {"c", 2}}, {"r23", {"b", 2}},
                {"radius3steap", {"b", 2}}, {"d0", {"R", 1}}, {"d1", {"Q", 1}}, {"d2", {"P", 1}},
                {"radius1flat", {"V", 2}}, {"radius2flat", {"U", 2}}, {"radius3flat", {"S", 2}},
                {"radius1180", {"T1", 2}}, {"radius2180", {"T2", 2}}, {"radius3180", {"T3", 2}},
                {"radius1270", {"T4", 2}}, {"radius2270", {"T5", 2}}, {"radius3270", {"T6", 2}}};
            double x = 0;
            // Several slot names share a letter, so a later slot overwrites an earlier one with
            // the same letter.
            if (const auto it = fixed.find(name); it != fixed.end()) t[QString::fromLatin1(it->second.first)] = ValueToken(h, v, it->second.second);
            else if (name == u"fv1" || name == u"dpt2") t["DS"] = QStringLiteral("ds") + ValueToken(h, v, 2, true);
            else if (name == u"zyls1" || name == u"dpt2_cyl" || name == u"cyl") {
                t["N"] = ValueToken(h, v, 2);
                if (Read(v, x)) FCylinder = x;
            } else if (name == u"addnaehe" || name == u"add") {
                QString e = ValueToken(h, v, 2);
                // profil1 and profil2 values replace the number with the letter a or b.
                if (v.contains(QLatin1String("profil1"))) e = h + QStringLiteral("a ");
                else if (v.contains(QLatin1String("profil2"))) e = h + QStringLiteral("b ");
                t["E"] = e;
            } else if (name == u"eps" || name == u"eps1") {
                t["l"] = ValueToken(h, v, 0);
                // A minus in the eps token marks the lens for " i " later.
                if (name == u"eps" && t["l"].contains(u'-')) negative = true;
            } else if (name == u"eps2") t["h"] = ValueToken(h, v, 0);
            else if (name == u"eps3") t["g"] = ValueToken(h, v, 0);
            else if (name == u"eps4") t["f"] = ValueToken(h, v, 0);
            else if (name == u"csp") FCSP = v;
        }
    }
    // 1. Type.
    if (typeText.contains(QLatin1String("ind"))) line += t.get("J");
    QString types = TypeTokens(typeText);
    QString mdr;
    // mdr is taken out of the types and printed after the delivery date instead.
    if (types.contains(QLatin1String("mdr"))) {
        types.remove(QLatin1String("mdr"));
        mdr = QStringLiteral(" mdr");
    }
    line = types + line;
    if (types.contains(QLatin1String("mv"))) t["E"].clear();
    // When office is on the line and an addition is present, office is removed and the addition
    // token gets an "o" suffix.
    if (line.contains(QLatin1String("office")) && !t.get("E").isEmpty()) {
        line.remove(QLatin1String("office"));
        t["E"] = t.get("E").trimmed() + QStringLiteral("o ");
    }
    // 2. Cylinder, material and colour.
    if (std::fabs(FCylinder) < 0.1) t.clear({"N", "M"});
    line += MaterialColour(material, colour, true);
    // 3. Powers and prism by type.
    const bool vpt = types.contains(QLatin1String("vpt")) || types.contains(QLatin1String(" pt"));
    // With a commission, the type decides whether cylinder, axis and prism are printed. For multi
    // mac, K is cleared after that, so step 8 sees no prism.
    if (!commission.isEmpty()) {
        if (vpt || FMulti || FSollanta) line += t.join({"N", "M", "K"});
        else if (types.contains(QLatin1String(" dt"))) line += t.join({"N", "M"});
        if (FMulti && FMac) t["K"].clear();
        line += t.join({"DS", "F"});
    } else if (types.contains(QLatin1String(" btx"))) line += t.join({"DS", "F", "K"});
    else if (types.contains(QLatin1String(" bt"))) line += t.join({"DS", "K"});
    else if (types.contains(QLatin1String(" vt")) || types.contains(QLatin1String("bifovt"))) line += t.join({"N", "M", "K"});
    else if (FBifocal || FMulti || FDupax) line += t.get("K");
    else line += t.join({"N", "M"});
    // 4. Geometry.
    line += t.join({"W", "X", "V", "U", "S", "R", "Q", "P", "O", "Y", "L", "E", "u", "w", "t"});
    line += t.join({"m", "e", "d", "c", "b", "l", "h", "g", "f"});
    line += t.join({"T1", "T2", "T3", "T4", "T5", "T6"});
    // 5. Oblate lens.
    if (negative && !line.contains(QLatin1String(" i "))) line += QStringLiteral(" i ");
    // 6. Commission.
    if (!commission.isEmpty()) line += u'<' + commission + QStringLiteral("< ");
    else {
        QString r = item.referenceName.trimmed().toLower();
        if (!position.isEmpty()) {
            // With a position, the reference gets five characters of the file name starting 11
            // back from its end for positions over two characters, else 10 back. So a 20-character
            // name with position "3" takes characters 10 to 14.
            const int from = int(FFilename.size()) - (position.size() > 2 ? 11 : 10);
            r += u'-' + FFilename.mid(std::max(0, from), 5) + u'-' + position;
        }
        // apcl references get the ml prefix. Others are cut one character after their first blank,
        // so "ab cd" becomes "ab c".
        if (r.contains(QLatin1String("apcl"))) line += QStringLiteral("ml <") + r + QStringLiteral("< ");
        else {
            if (const qsizetype blank = r.indexOf(u' '); blank >= 0) r = r.left(blank + 2);
            line += u'<' + r + QStringLiteral("< ");
        }
    }
    // 7. With return only where the lens is not a trial lens.
    if (line.contains(QLatin1String(" ml ")) && line.contains(QLatin1String(" or "))) line.replace(QLatin1String(" or "), QLatin1String(" "));
    // 8. Prism.
    const QString k = t.get("K");
    bool flatTop = false;
    for (const char* s : {" vt", "bifovt", " bt", " btx", "bifort"})
        flatTop = flatTop || types.contains(QLatin1String(s));
    // A separate prism is written only for types that did not get one above; the token's first
    // character is replaced by ovpe or op ope.
    if (!flatTop && !k.isEmpty() && k != u"p0.0 " && !FMulti && !FBifocal && !FDupax && !FSollanta && !vpt)
        line += (FLenti ? QStringLiteral("ovpe") : QStringLiteral("op ope")) + k.mid(1);
    // A zero prism is still printed once when it is not yet on the line.
    if (k == u"p0.0 " && !line.contains(QLatin1String("p0.0 "))) line += k;
    if (types.contains(QLatin1String("bifort"))) line += k;
    // 9. Delivery date, design, thickness, marking, options.
    line += DeliveryDateToken(item.deliveryDate) + mdr + t.get("G") + t.get("v");
    if (!marking.isEmpty()) line += QStringLiteral(" sma ") + marking;
    // The engraving gets "a" when its text is not empty and the material or the types contain acl.
    if (engraving >= 0 && !FOptions[engraving].second.isEmpty() &&
        (material.contains(QLatin1String("acl"), Qt::CaseInsensitive) || types.contains(QLatin1String("acl"), Qt::CaseInsensitive)))
        FOptions[engraving].second += u'a';
    // Options print last, in the order they were met.
    for (const auto& [oname, value] : FOptions)
        line += oname + value + u' ';
    return line;
}

}  // namespace kepo

// Partner order import: three partner formats recognised by their root element.
#include "order_exchange/partner_order.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include "platform/text_file.h"

namespace kepo {
namespace {

// The %1 placeholders take the file name (missing file) and the root element's tag name (unknown
// format).
const QString kErrNoFile = QStringLiteral("The XML-Order file [%1] does not exist !...");
const QString kErrParse = QStringLiteral("Parsing error in XML script !...");
const QString kErrFormat = QStringLiteral("Unknown XML-Order format [%1] !...");

// Position elements of the Prolens format (compared without regard to case).
const QSet<QString>& ProlensPositionNames()
{
    // Built once on first use. Entries are stored lower-cased so that a lookup with name.toLower()
    // ignores case; entries that differ only in case, such as "MAT" and "mat", collapse into one.
    static const QSet<QString> names = [] {
        const char* const list[] = {
            "BestellPosition", "LinsenPosition", "Artikel", "Menge", "Termin", "Referenz", "Material", "Typ", "Farbe",
            "DatumZeit", "Markierung", "RL", "Bemerkungen1", "Bemerkungen2", "Bemerkungen3", "Bemerkungen4",
            "Bemerkungen5", "R0", "R0x", "R02", "R03", "n.E.", "n.E.1", "EXZ180", "EXZ270", "xWert", "Xx", "X2", "X3",
            "DurchmesserTotal", "DOZ", "RadiusAnpasslinse", "Fv", "Fv1", "Fv2", "Add.SphScheitelabstand", "sphs1",
            "AddZylScheitelabstand", "zyls1", "Achse", "AddNaehe", "SegmentDurchmesser", "SegmentHoehe", "Prismain270",
            "Markierungsachse", "Mittendicke", "DickeUebergang", "DurchmOptischeZoneVFDOV", "Gravurtext", "Prioritaet",
            "Rueckgabe", "Stutzkante", "Ventilationsbohrung", "Erstellt", "Erfassungsdatum", "Bearbeiter", "AG", "r0fl",
            "r0st", "dpt1", "dpt2", "dg", "mat", "Kommission", "eps1", "eps2", "eps3", "eps4", "lob", "r20", "r21", "r22",
            "r23", "d01", "dpt2_cyl", "Prisma", "eps", "Bevel", "CSP", "nwz", "add", "NTH", "STK", "R1", "R2", "R3", "d0",
            "d1", "d2", "OZ", "sph", "cyl", "a", "Gravur", "Prismentyp", "MTR", "AFLM", "MD", "MAT", "BC", "S", "DT",
            "ABFL", "FARBE_", "BEMERKUNGEN", "N.E.", "PROFIL", "NAHPROFIL", "FERNZONE", "PRISMA", "EPS", "DV0",
            "RAD. FL", "CYL", "A", "ADD", "NWZ", "DG", "D0", "N.E. FL", "N.E. ST", "Radius1Flat", "Radius2Flat",
            "Radius3Flat", "Radius1Steap", "Radius2Steap", "Radius3Steap", "Radius1180", "Radius2180", "Radius3180",
            "Radius1270", "Radius2270", "Radius3270", "Aenderungsdatum"};
        QSet<QString> set;
        for (const char* n : list)
            set.insert(QString::fromLatin1(n).toLower());
        return set;
    }();
    return names;
}

// The element's text when it holds text only, else empty.
QString TextOnly(const QDomElement& e)
{
    // Any child that is not text or CDATA, such as an element or a comment, makes the result
    // empty, so container elements yield no value. An element with no children gives empty text.
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling())
        if (!n.isText() && !n.isCDATASection()) return QString();
    return e.text();
}

// An absent attribute leaves the target unchanged, so earlier or default values survive. A present
// but empty attribute overwrites the target with an empty string.
void Take(const QDomElement& e, const char* attribute, QString& into)
{
    if (e.hasAttribute(QLatin1String(attribute))) into = e.attribute(QLatin1String(attribute));
}

// The file's text: as its declaration or byte-order mark says; without
// either, UTF-8 when it is valid UTF-8, else the ANSI code page (the
// component's own order documents are written so).
QString FileText(const QByteArray& bytes)
{
    static const QRegularExpression declared(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    // A byte-order mark takes precedence over the declared encoding.
    const auto bom = QStringConverter::encodingForData(bytes);
    if (bom) return QStringDecoder(*bom).decode(bytes);
    // Only the first 200 bytes are searched. They are read as Latin-1, so an ASCII declaration is
    // found whatever encoding the rest of the file uses.
    const QString head = QString::fromLatin1(bytes.left(200));
    if (const auto m = declared.match(head); m.hasMatch()) {
        const QString name = m.captured(1).toLower();
        if (name == u"utf-8" || name == u"utf8") return QString::fromUtf8(bytes);
        // Any declared name other than utf-8 or utf8, for example "UTF-16" or "ISO-8859-1", is
        // decoded with FromAnsi.
        return FromAnsi(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // With neither a byte-order mark nor a declaration, a single invalid UTF-8 sequence sends the
    // whole file to the ANSI code page.
    return utf8.hasError() ? FromAnsi(bytes) : text;
}

TOrderItemTag NewItem()
{
    TOrderItemTag item;
    // Items created by an import start out active.
    item.active = true;
    return item;
}

}  // namespace

void TPartnerOrder::ResetAll()
{
    // Base records are cleared first, then the parser counters and flags. IsSaentis and IsMiller
    // are left here; SetFileName clears them before each parse.
    TXMLOrder::ResetAll();
    LineCounter = RowCounter = PosCounter = 0;
    IsProLens = IsSpectaris = IsPosition = false;
}

void TPartnerOrder::SetFileName(const QString& fileName)
{
    // A missing path, or one that is not a file, sets the error and leaves the records and
    // FFilename untouched.
    if (!QFileInfo(fileName).isFile()) {
        SetError(kErrNoFile.arg(fileName));
        return;
    }
    QDomDocument doc;
    QFile file(fileName);
    // The bytes are decoded by FileText before parsing, so setContent receives text and the
    // encoding is chosen by FileText.
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(FileText(file.readAll()))) {
        SetError(kErrParse);
        return;
    }
    // The counters are reset for each file but the records are not, so an import adds to what the
    // component already holds.
    LineCounter = RowCounter = PosCounter = 0;
    // IsSaentis is cleared too: a Saentis import must not steer the input
    // line of a later import of another format.
    IsProLens = IsSpectaris = IsSaentis = IsPosition = false;
    IsMiller = false;
    // Depth first from the document; only elements are handled (text and
    // CDATA nodes have no children, other kinds are skipped whole).
    QList<QDomElement> stack;
    // Siblings are pushed last to first so that takeLast pops them in document order. This gives a
    // pre-order walk in which each element is handled before its children: <A><B/><C/></A> is
    // handled as A, B, C.
    for (QDomNode n = doc.lastChild(); !n.isNull(); n = n.previousSibling())
        if (n.isElement()) stack.append(n.toElement());
    while (!stack.isEmpty()) {
        const QDomElement e = stack.takeLast();
        HandleElement(e);
        for (QDomNode n = e.lastChild(); !n.isNull(); n = n.previousSibling())
            if (n.isElement()) stack.append(n.toElement());
    }
    // The format flags are set only by the root element. With an unknown root the error is set,
    // yet FFilename is still assigned below.
    if (!IsProLens && !IsSpectaris && !IsSaentis)
        SetError(kErrFormat.arg(doc.documentElement().tagName()));
    if (IsProLens) PostProcessProlens();
    FFilename = fileName;
}

void TPartnerOrder::HandleElement(const QDomElement& e)
{
    // LineCounter counts the elements handled, so a value of 1 means the root.
    ++LineCounter;
    const QString name = e.tagName();
    const QString upper = name.toUpper();
    if (LineCounter == 1) {
        // The root's name is compared without regard to case, so "root" and "Root" both select
        // Prolens.
        if (upper == u"ROOT") {
            SetXMLFormat(TXMLOrderType::otProlens);
            IsProLens = true;
        } else if (upper == u"ORDER") {
            SetXMLFormat(TXMLOrderType::otSpectaris);
            IsSpectaris = true;
        } else if (upper == u"DATAPACKET") {
            SetXMLFormat(TXMLOrderType::otSaentis);
            IsSaentis = true;
        }
    }
    if (IsProLens) {
        if (upper == u"POSITION") IsPosition = true;
        // Order and client are fetched, possibly changed and written back for every element. The
        // header fields match exact-case names anywhere in the document.
        TOrderTag order = Order();
        TClientTag client = Client();
        if (name == u"Bestellnummer") order.clientOrderID = e.text();
        else if (name == u"Kundennummer") client.ClientID = e.text();
        else if (name == u"Besteller") client.ClientName = e.text();
        else if (name == u"SachbearbeiterEmail") client.responseMail = e.text();
        SetOrder(order);
        SetClient(client);
        // resize(1) keeps or creates exactly one item. The whole Prolens file fills that single
        // item, and any items beyond the first are dropped.
        Orders.resize(1);
        TOrderItemTag& item = Orders[0];
        // Position fields count only after a POSITION element has been seen. The name set is
        // checked without regard to case, but the branches below match exact case.
        if (!IsPosition || !ProlensPositionNames().contains(name.toLower())) return;
        const QString text = TextOnly(e);
        if (name == u"Termin") item.deliveryDate = text;
        else if (name == u"Referenz") item.referenceName = text;
        else if (name == u"Erstellt") {
            order.generationInfo = text;
            SetOrder(order);
        } else if (name == u"Erfassungsdatum") {
            order.generationDate = text;
            SetOrder(order);
        } else if (!text.isEmpty() && text != u"_" && RowCounter < kMaxFeatures) {
            TConfigurationTag& slot = item.ID[RowCounter++];
            slot.TemplateID = name;
            slot.DATField = name;
            // The first reference whose PROField equals the element name supplies the template and
            // DAT field. Without a match, the element name is used for both.
            for (const TConfigurationTag& ref : References())
                if (ref.PROField == name) {
                    slot.TemplateID = ref.TemplateID;
                    slot.DATField = ref.DATField;
                    break;
                }
            // The value is trimmed here, while the "_" test above used the untrimmed text.
            slot.selectedValue = text.trimmed();
            slot.PROField = name;
        }
        return;
    }
    if (IsSpectaris) {
        // Spectaris data comes from attributes; a missing attribute keeps the earlier value.
        if (upper == u"ORDER") {
            TOrderTag o = Order();
            Take(e, "catalogID", o.catalogID);
            Take(e, "catalogName", o.catalogName);
            Take(e, "clientOrderID", o.clientOrderID);
            Take(e, "supplierID", o.supplierID);
            Take(e, "supplierName", o.supplierName);
            Take(e, "generationDate", o.generationDate);
            Take(e, "generationInfo", o.generationInfo);
            SetOrder(o);
        } else if (upper == u"CLIENT") {
            TClientTag c = Client();
            Take(e, "clientID", c.ClientID);
            Take(e, "clientName", c.ClientName);
            Take(e, "responseMail", c.responseMail);
            SetClient(c);
        } else if (upper == u"ADDRESS") {
            TAdressTag a = Address();
            Take(e, "id", a.ID);
            Take(e, "addressType", a.addressType);
            Take(e, "clientType", a.clientType);
            Take(e, "name", a.name);
            Take(e, "name2", a.name2);
            Take(e, "street", a.street);
            Take(e, "zip", a.zip);
            Take(e, "city", a.city);
            Take(e, "isoCountryCode", a.isocountrycode);
            Take(e, "phone", a.phone);
            Take(e, "fax", a.fax);
            Take(e, "email", a.email);
            SetAddress(a);
        } else if (upper == u"ORDERITEM") {
            TOrderItemTag item = NewItem();
            Take(e, "articleID", item.articleID);
            Take(e, "articleName", item.articleName);
            Take(e, "adressID", item.adressID);
            Take(e, "clientOrderItemID", item.clientOrderItemID);
            Take(e, "referenceID", item.referenceID);
            Take(e, "referenceName", item.referenceName);
            Take(e, "deliveryDate", item.deliveryDate);
            Orders.append(item);
            // A new item restarts the slot count, so later FEATURE elements fill that item.
            PosCounter = 0;
            ++RowCounter;
        } else if (upper == u"FEATURE" && RowCounter > 0 && !Orders.isEmpty() && PosCounter < kMaxFeatures) {
            TConfigurationTag& slot = Orders.last().ID[PosCounter++];
            Take(e, "templateID", slot.TemplateID);
            Take(e, "selectedValue", slot.selectedValue);
        }
        return;
    }
    if (IsSaentis) {
        // After a ROW element, RDA_PA "PK" starts an item and "PD" adds a feature to it; elements
        // without RDA_PA, or with any other value, are ignored.
        if (upper == u"ROW") IsPosition = true;
        if (!IsPosition || !e.hasAttribute(QStringLiteral("RDA_PA"))) return;
        const QString kind = e.attribute(QStringLiteral("RDA_PA"));
        if (kind == u"PK") {
            TOrderItemTag item = NewItem();
            item.articleName = e.attribute(QStringLiteral("RDA_Text"));
            item.articleID = e.attribute(QStringLiteral("RDA_Titel"));
            Orders.append(item);
            PosCounter = 0;
            ++RowCounter;
        } else if (kind == u"PD" && RowCounter > 0 && !Orders.isEmpty() && PosCounter < kMaxFeatures) {
            TConfigurationTag& slot = Orders.last().ID[PosCounter++];
            // Template and value are upper-cased.
            slot.TemplateID = e.attribute(QStringLiteral("RDA_Text")).toUpper();
            slot.selectedValue = e.attribute(QStringLiteral("RDA_SL_Text2")).toUpper();
        }
    }
}

void TPartnerOrder::PostProcessProlens()
{
    // Runs once after a Prolens parse and normalizes values in the single item.
    if (Orders.isEmpty()) return;
    TOrderItemTag& item = Orders[0];
    QString side, fv1, fv2;
    int used = 0;
    for (int i = 0; i < kMaxFeatures; ++i) {
        TConfigurationTag& s = item.ID[i];
        if (s.TemplateID.isEmpty()) continue;
        // Slots are filled in sequence during parsing, so used ends one past the last filled slot
        // and appended slots go after it.
        used = i + 1;
        const QString up = s.selectedValue.toUpper();
        if (s.PROField == u"RL") {
            // "Rechts" becomes "R" and "Links" becomes "L". side keeps the value for Markierung
            // slots that come after it; a Markierung placed before RL sees an empty side.
            if (up == u"RECHTS") s.selectedValue = QStringLiteral("R");
            else if (up == u"LINKS") s.selectedValue = QStringLiteral("L");
            side = s.selectedValue.toUpper();
        } else if (s.PROField == u"Markierung") {
            // On a right lens, a Markierung of "Punkt" is cleared.
            if (side == u"RECHTS" || (side == u"R" && up == u"PUNKT")) s.selectedValue.clear();
        } else if (s.PROField == u"Rueckgabe") {
            // Any Rueckgabe other than "MIT" becomes "0".
            s.selectedValue = up == u"MIT" ? QStringLiteral("1") : QStringLiteral("0");
        } else if (s.PROField == u"Prioritaet") {
            // Only "EXPRESS" is mapped; other priorities keep their text.
            if (up == u"EXPRESS") s.selectedValue = QStringLiteral("3");
        } else if (s.PROField == u"Fv1") {
            fv1 = s.selectedValue;
        } else if (s.PROField == u"Fv2") {
            fv2 = s.selectedValue;
        }
    }
    // Overwrites the first filled slot whose PROField matches without regard to case. Otherwise it
    // appends a new slot with the field upper-cased, or drops the value when all slots are used.
    auto put = [&](const QString& field, const QString& templateId, const QString& value) {
        for (int i = 0; i < kMaxFeatures; ++i)
            if (!item.ID[i].TemplateID.isEmpty() && item.ID[i].PROField.compare(field, Qt::CaseInsensitive) == 0) {
                item.ID[i].selectedValue = value.trimmed();
                return;
            }
        if (used >= kMaxFeatures) return;
        TConfigurationTag& s = item.ID[used++];
        s.PROField = field.toUpper();
        s.TemplateID = templateId;
        s.selectedValue = value.trimmed();
    };
    // Fv1 "8.5" and Fv2 "7.9" put "8.5" into the Fv slot (or a new FV/dptfl slot), then "7.9"
    // replaces the Fv1 slot's value. Both values were captured in the loop above, so this order
    // loses nothing.
    if (!fv1.isEmpty()) put(QStringLiteral("Fv"), QStringLiteral("dptfl"), fv1);
    if (!fv2.isEmpty()) put(QStringLiteral("Fv1"), QString(), fv2);
}

}  // namespace kepo

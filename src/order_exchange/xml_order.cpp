/*
 * Keeps one order in memory (header, customer, one address and a list of items whose features sit
 * in fixed slots) and turns it into an XML order document. SetReferenceTable loads mappings from
 * source field names to template IDs. The line-based AddToOrder consults them while it builds each
 * feature, so the table should be loaded before items are added from lines. CreateXMLFile checks
 * the header, the customer, the address and that every item has a feature, then writes the text
 * that DocumentText builds. Every failure goes through SetError, which stores the text and calls
 * OnError when the text is non-empty.
 */
#include "order_exchange/xml_order.h"

#include "platform/text_file.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include <algorithm>

namespace kepo {
namespace {

const QString kErrNoDirectory = QStringLiteral("Directory [%1] does not exist !...");
const QString kErrNoOrder = QStringLiteral("Variable \"Order\" not inizializized !...");
const QString kErrNoClient = QStringLiteral("Variable \"Client\" not initializized !...");
const QString kErrNoAddress = QStringLiteral("Variable \"Address\" not initializized !...");
const QString kErrPosition = QStringLiteral("Exception while creating XML-position [%1] !...");
const QString kErrScript = QStringLiteral("Exception while creating XML-Scipt !...");
const QString kErrEmptyRow = QStringLiteral("Row in Datalist empty !...");
const QString kErrDataLine = QStringLiteral("Exception while reading data list line [%1] !...");
const QString kErrRefTable = QStringLiteral("Exception while reading reference table in line [%1] !...");

// Writes the attributes in list order. The list holds pointers to members of the caller's objects,
// which outlive this call, so the strings themselves are not copied into it.
void WriteAttributes(QXmlStreamWriter& w, std::initializer_list<std::pair<const char*, const QString*>> attrs)
{
    for (const auto& [name, value] : attrs)
        w.writeAttribute(QString::fromLatin1(name), *value);
}

}  // namespace

TXMLOrder::TXMLOrder() = default;

void TXMLOrder::SetError(const QString& text)
{
    // An empty text clears the stored error without raising OnError; CreateXMLFile relies on this
    // to reset the error at its start.
    FError = text;
    if (!text.isEmpty() && OnError)
        OnError(this);
}

void TXMLOrder::SetReferenceTable(const QString& fileName)
{
    // The stored name is cleared first, so it names a file only after every line has been parsed.
    // An unreadable file or a short line leaves it empty.
    FRefTable.clear();
    if (!QFileInfo::exists(fileName))
        return;
    FReferences.clear();
    QStringList lines;
    if (!ReadAnsiLines(fileName, lines)) {
        SetError(kErrRefTable.arg(0));
        return;
    }
    for (const QString& line : lines) {
        // A line holding '#' anywhere is skipped as a comment, as is a blank line.
        if (line.contains(u'#') || line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(u';');
        // A line with fewer than four semicolon fields stops loading; entries kept before it stay
        // in FReferences, and the message carries the count of entries kept so far.
        if (fields.size() < 4) {
            SetError(kErrRefTable.arg(FReferences.size()));
            return;
        }
        TConfigurationTag entry;
        entry.Field = fields[0].trimmed();
        entry.TemplateID = fields[1].trimmed();
        entry.DATField = fields[2].trimmed();
        entry.PROField = fields[3].trimmed();
        // Rows whose template column is "-" are parsed but not kept, so in AddToOrder that source
        // name falls back to its own name as template ID.
        if (entry.TemplateID != u"-")
            FReferences.append(entry);
    }
    FRefTable = fileName;
}

int TXMLOrder::AddToOrder(const TOrderItemTag& item)
{
    Orders.append(item);
    return kXmlOk;
}

int TXMLOrder::AddToOrder(const QStringList& lines)
{
    // The item is appended before parsing, so an early return leaves it in Orders holding the
    // features read up to the failing line.
    Orders.append(TOrderItemTag());
    TOrderItemTag& item = Orders.last();
    int slot = 0;
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            SetError(kErrEmptyRow);
            return kXmlNoSeparator;
        }
        // Only kMaxFeatures slots exist, so line number kMaxFeatures + 1 fails with kXmlException.
        if (slot >= kMaxFeatures) {
            SetError(kErrDataLine.arg(line));
            return kXmlException;
        }
        const QString name = line.left(eq).trimmed();
        QString templateId = name;
        // The reference lookup ignores case and the first match wins. Without a match the source
        // name itself becomes the template ID: "Sph=+1,25" with no table gives templateID "Sph"
        // and selectedValue "+1,25". The split is at the first '=', so a value may itself contain
        // '='.
        for (const TConfigurationTag& ref : FReferences)
            if (ref.Field.compare(name, Qt::CaseInsensitive) == 0) {
                templateId = ref.TemplateID;
                break;
            }
        TConfigurationTag& feature = item.ID[slot++];
        feature.TemplateID = templateId;
        feature.selectedValue = line.mid(eq + 1).trimmed();
        feature.Field = name;
    }
    return kXmlOk;
}

int TXMLOrder::DeleteOrders()
{
    Orders.clear();
    return kXmlOk;
}

void TXMLOrder::ResetAll()
{
    // Restores the same default format as the member initializer.
    FFormat = TXMLOrderType::otSpectaris;
    FError.clear();
    FOrder = TOrderTag();
    FClient = TClientTag();
    Orders.clear();
}

void TXMLOrder::ResetRecord(TOrderItemTag& item)
{
    item = TOrderItemTag();
}

QString TXMLOrder::DocumentText() const
{
    QString body;
    QXmlStreamWriter w(&body);
    // Without auto-formatting the whole element tree comes out on one line. The declaration and
    // the line breaks are added by hand at the end.
    w.setAutoFormatting(false);
    w.writeStartElement(QStringLiteral("ORDER"));
    WriteAttributes(w, {{"catalogID", &FOrder.catalogID},
                        {"catalogName", &FOrder.catalogName},
                        {"clientOrderID", &FOrder.clientOrderID},
                        {"supplierID", &FOrder.supplierID},
                        {"supplierName", &FOrder.supplierName},
                        {"generationDate", &FOrder.generationDate},
                        {"generationInfo", &FOrder.generationInfo}});
    w.writeStartElement(QStringLiteral("CLIENT"));
    WriteAttributes(w, {{"clientID", &FClient.ClientID},
                        {"clientName", &FClient.ClientName},
                        {"responseMail", &FClient.responseMail}});
    w.writeStartElement(QStringLiteral("ADDRESSES"));
    // ADDRESS is an empty element, so its attributes must be written right after it, before
    // ADDRESSES is closed.
    w.writeEmptyElement(QStringLiteral("ADDRESS"));
    WriteAttributes(w, {{"id", &FAddress.ID},
                        {"addressType", &FAddress.addressType},
                        {"clientType", &FAddress.clientType},
                        {"name", &FAddress.name},
                        {"name2", &FAddress.name2},
                        {"street", &FAddress.street},
                        {"zip", &FAddress.zip},
                        {"city", &FAddress.city},
                        {"isoCountryCode", &FAddress.isocountrycode},
                        {"phone", &FAddress.phone},
                        {"fax", &FAddress.fax},
                        {"email", &FAddress.email}});
    w.writeEndElement();   // ADDRESSES
    w.writeEndElement();   // CLIENT
    w.writeStartElement(QStringLiteral("ORDERITEMS"));
    // Every item is written as active and every configuration with quantity 1, whatever
    // TOrderItemTag::active holds.
    const QString one = QStringLiteral("1");
    for (const TOrderItemTag& item : Orders) {
        w.writeStartElement(QStringLiteral("ORDERITEM"));
        WriteAttributes(w, {{"active", &one},
                            {"articleID", &item.articleID},
                            {"articleName", &item.articleName},
                            {"adressID", &item.adressID},
                            {"clientOrderItemID", &item.clientOrderItemID},
                            {"referenceID", &item.referenceID},
                            {"referenceName", &item.referenceName},
                            {"deliveryDate", &item.deliveryDate}});
        w.writeStartElement(QStringLiteral("CONFIGURATION"));
        w.writeAttribute(QStringLiteral("quantity"), one);
        for (const TConfigurationTag& f : item.ID) {
            // All kMaxFeatures slots are walked. An empty TemplateID marks an unused slot, so gaps
            // left by ResetRecord or by partial filling produce no Feature element.
            if (f.TemplateID.isEmpty())
                continue;
            w.writeEmptyElement(QStringLiteral("Feature"));
            w.writeAttribute(QStringLiteral("templateID"), f.TemplateID);
            w.writeAttribute(QStringLiteral("selectedValue"), f.selectedValue);
        }
        w.writeEndElement();   // CONFIGURATION
        w.writeEndElement();   // ORDERITEM
    }
    w.writeEndElement();   // ORDERITEMS
    w.writeEndElement();   // ORDER
    // The writer never wrote a start document, so the XML declaration and the comment are
    // prepended here with CR LF breaks.
    return QStringLiteral("<?xml version=\"1.0\"?>\r\n<!-- Bestelldatei  -->\r\n") + body +
           QStringLiteral("\r\n");
}

int TXMLOrder::CreateXMLFile(const QString& fileName)
{
    // Clearing the error first means that afterwards Error() holds only this call's failure, if
    // any.
    SetError(QString());
    const QString dir = QFileInfo(fileName).absolutePath();
    // The target folder must already exist; it is not created here.
    if (!QFileInfo(dir).isDir()) {
        SetError(kErrNoDirectory.arg(QDir::toNativeSeparators(dir)));
        return kXmlNoDirectory;
    }
    // Only the key identifiers are checked: catalogID, ClientID and the address ID must be
    // non-empty, and all other fields may be empty.
    if (FOrder.catalogID.isEmpty()) {
        SetError(kErrNoOrder);
        return kXmlNoOrder;
    }
    if (FClient.ClientID.isEmpty()) {
        SetError(kErrNoClient);
        return kXmlNoClient;
    }
    if (FAddress.ID.isEmpty()) {
        SetError(kErrNoAddress);
        return kXmlNoAddress;
    }
    // An item with no filled slot fails the whole call before anything is written. The index in
    // the message is zero-based.
    for (qsizetype i = 0; i < Orders.size(); ++i) {
        const auto& features = Orders[i].ID;
        if (std::none_of(features.begin(), features.end(),
                         [](const TConfigurationTag& f) { return !f.TemplateID.isEmpty(); })) {
            SetError(kErrPosition.arg(i));
            return kXmlItemWithoutFeature;
        }
    }
    // The document text is built only after every check has passed.
    if (!WriteAnsiText(fileName, DocumentText())) {
        SetError(kErrScript);
        return kXmlException;
    }
    return kXmlOk;
}

QString OrderDocumentName(const QDateTime& when)
{
    // "HH" gives the hour on a 24-hour clock.
    return QStringLiteral("B") + when.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss")) +
           QStringLiteral(".XML");
}

QString OrderDocumentPath(const QString& programFolder, const QString& exportSetting,
                          const QDateTime& when)
{
    QString folder = exportSetting;
    // Only one leading backslash is removed, then every backslash becomes '/'. A setting such as
    // "\EXPORT\XML" therefore lands under programFolder/EXPORT/XML. cleanPath collapses the
    // doubled slash that an empty setting would leave.
    if (folder.startsWith(u'\\'))
        folder.remove(0, 1);
    folder.replace(u'\\', u'/');
    return QDir::cleanPath(programFolder + u'/' + folder + u'/' + OrderDocumentName(when));
}

}  // namespace kepo

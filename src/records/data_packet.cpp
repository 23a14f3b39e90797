// XML data packets on Qt's XML stream classes.
#include "records/data_packet.h"

#include <QBuffer>
#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace kepo {

namespace {

// Lower-case name of the row change-state attribute; ReadRowAttributes compares an unknown
// attribute's lower-cased name with it and skips a match instead of failing.
const QString kRowState = QStringLiteral("rowstate");

// Case-insensitive; "string" and "string.uni" both give String, so a packet read and written again
// always says "string". On false the type is left as it was and ReadDataPacket rejects the FIELD
// element.
bool ParseFieldType(const QString& text, TFieldType& type)
{
    const QString t = text.toLower();
    if (t == "string" || t == "string.uni") type = TFieldType::String;
    else if (t == "i2") type = TFieldType::Int16;
    else if (t == "r8") type = TFieldType::Double;
    else if (t == "boolean") type = TFieldType::Boolean;
    else return false;
    return true;
}

// Characters XML 1.0 cannot carry are dropped from string values.
QString XmlSafe(const QString& s)
{
    // Only control characters below U+0020 other than tab, newline and carriage return count, so
    // "A\x01B" becomes "AB".
    auto bad = [](QChar c) { return c.unicode() < 0x20 && c != '\t' && c != '\n' && c != '\r'; };
    // With nothing to drop, the input is returned unchanged without building a new string.
    if (std::none_of(s.begin(), s.end(), bad)) return s;
    QString out;
    for (QChar c : s)
        if (!bad(c)) out += c;
    return out;
}

// One attribute per stored pair, named after the field at its index; operator[] does not check the
// index, so it must be below fields.size(). Empty fields are not in the row and so write no
// attribute.
void WriteRowAttributes(QXmlStreamWriter& xml, const TFieldSet& fields, const TPacketRow& row)
{
    for (const auto& [index, value] : row)
        xml.writeAttribute(fields[index].name, value);
}

}  // namespace

// Each name is indexed in lower case; if two names differ only in case, insert keeps the later
// index.
TFieldSet::TFieldSet(QList<TDataPacketField> fields) : m_fields(std::move(fields))
{
    for (int i = 0; i < m_fields.size(); ++i)
        m_byName.insert(m_fields[i].name.toLower(), i);
}

int TFieldSet::indexOf(const QString& name) const
{
    // Looks the name up in lower case, so "KEY" finds a field named "key".
    return m_byName.value(name.toLower(), -1);
}

QString FieldTypeName(TFieldType type)
{
    switch (type) {
    case TFieldType::String: return QStringLiteral("string");
    case TFieldType::Int16: return QStringLiteral("i2");
    case TFieldType::Double: return QStringLiteral("r8");
    case TFieldType::Boolean: return QStringLiteral("boolean");
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

// An empty text gives an empty canonical value and true for every type. Traced examples: Int16 "
// 007 " gives "7" while "40000" fails the range check; Boolean "-1" gives "TRUE"; a String only
// loses control characters.
bool CanonicalValue(TFieldType type, const QString& text, QString& canonical)
{
    canonical.clear();
    if (text.isEmpty()) return true;
    bool ok = false;
    switch (type) {
    case TFieldType::String:
        canonical = XmlSafe(text);
        return true;
    case TFieldType::Int16: {
        const int v = text.trimmed().toInt(&ok);
        if (!ok || v < -32768 || v > 32767) return false;
        canonical = QString::number(v);
        return true;
    }
    case TFieldType::Double: {
        const double v = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v)) return false;
        // Shortest text that reads back to the same double, e.g. "1.50" becomes "1.5"; NaN and
        // infinities were refused above.
        canonical = QString::number(v, 'g', QLocale::FloatingPointShortest);
        return true;
    }
    case TFieldType::Boolean: {
        const QString t = text.trimmed().toUpper();
        if (t == "TRUE" || t == "1" || t == "-1") canonical = QStringLiteral("TRUE");
        else if (t == "FALSE" || t == "0") canonical = QStringLiteral("FALSE");
        else return false;
        return true;
    }
    }
    return false;
}

bool ReadRowAttributes(QXmlStreamReader& xml, const TFieldSet& fields, TPacketRow& row,
                       QList<std::pair<QString, QString>>* extra, QString& error)
{
    row.clear();
    const QXmlStreamAttributes attributes = xml.attributes();
    row.reserve(attributes.size());
    for (const QXmlStreamAttribute& a : attributes) {
        const QString name = a.name().toString();
        // Names starting with "_" go to extra when the caller passes it and are dropped otherwise;
        // they are checked before the field lookup, so such a name is never read as a field.
        if (name.startsWith('_')) {
            if (extra) extra->append({name, a.value().toString()});
            continue;
        }
        const int index = fields.indexOf(name);
        if (index < 0) {
            if (name.toLower() == kRowState) continue;
            error = QStringLiteral("unknown field \"%1\" in line %2").arg(name).arg(xml.lineNumber());
            return false;
        }
        QString value;
        if (!CanonicalValue(fields[index].type, a.value().toString(), value)) {
            error = QStringLiteral("bad value \"%1\" of field \"%2\" in line %3")
                        .arg(a.value().toString(), name)
                        .arg(xml.lineNumber());
            return false;
        }
        // The cast keeps the index exact only below 256, and ReadDataPacket refuses sets above 255
        // fields. Empty canonical values are not stored, so an attribute holding "" reads like an
        // absent one.
        if (!value.isEmpty()) row.emplace_back(std::uint8_t(index), std::move(value));
    }
    // Attribute order in the XML is arbitrary; sorting by field index gives the order that
    // SetField and FieldOf search with lower_bound.
    std::sort(row.begin(), row.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    return true;
}

bool ReadDataPacket(const QByteArray& bytes, TDataPacket& packet, QString& error)
{
    // packet is reset first; on false it may still hold the definitions and rows read before the
    // error.
    packet = {};
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("DATAPACKET")) {
        error = xml.hasError() ? xml.errorString() : QStringLiteral("no DATAPACKET element");
        return false;
    }
    bool haveFields = false;
    // Walks the children of DATAPACKET; readNextStartElement returns false at the parent's end tag
    // or on an error.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("METADATA")) {
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("FIELDS")) {
                    xml.skipCurrentElement();
                    continue;
                }
                QList<TDataPacketField> fields;
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("FIELD")) {
                        TDataPacketField f;
                        f.name = xml.attributes().value("attrname").toString();
                        // A FIELD without attrname or with an unknown fieldtype fails the whole
                        // read rather than being skipped.
                        if (f.name.isEmpty() || !ParseFieldType(xml.attributes().value("fieldtype").toString(), f.type)) {
                            error = QStringLiteral("unknown field definition in line %1").arg(xml.lineNumber());
                            return false;
                        }
                        // WIDTH is read only for strings; a missing or non-numeric value gives
                        // width 0.
                        if (f.type == TFieldType::String) f.width = xml.attributes().value("WIDTH").toInt();
                        fields.append(f);
                    }
                    // Called after every child, FIELD or not, so the reader stands on the child's
                    // end tag and the next readNextStartElement reaches the following sibling.
                    xml.skipCurrentElement();
                }
                // Field indexes are stored as std::uint8_t in TPacketRow, so at most 255
                // definitions are accepted.
                if (fields.size() > 255) {
                    error = QStringLiteral("too many fields");
                    return false;
                }
                // A later FIELDS element replaces the definitions of an earlier one.
                packet.fields = TFieldSet(fields);
                haveFields = true;
            }
        } else if (xml.name() == QLatin1String("ROWDATA")) {
            // Row attributes are resolved against packet.fields, so the definitions must come
            // first.
            if (!haveFields) {
                error = QStringLiteral("ROWDATA before the field definitions");
                return false;
            }
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("ROW")) {
                    TPacketRow row;
                    if (!ReadRowAttributes(xml, packet.fields, row, nullptr, error)) return false;
                    packet.rows.push_back(std::move(row));
                }
                xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError()) {
        error = QStringLiteral("%1 (line %2)").arg(xml.errorString()).arg(xml.lineNumber());
        return false;
    }
    // The document must end after the packet (nothing but trailing whitespace).
    while (!xml.atEnd()) {
        // Comments and processing instructions after the root element pass; only another element
        // or non-blank text fails.
        xml.readNext();
        if (xml.isStartElement() || (xml.isCharacters() && !xml.isWhitespace())) {
            error = QStringLiteral("text after the data packet");
            return false;
        }
    }
    // A premature-end error at this point is accepted; any other reader error fails the read.
    if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        error = xml.errorString();
        return false;
    }
    // A packet with no FIELDS element fails even when it is otherwise complete.
    if (!haveFields) {
        error = QStringLiteral("no field definitions");
        return false;
    }
    return true;
}

// Writes the XML declaration with standalone="yes", the field definitions in set order, an empty
// PARAMS element and one empty ROW element per row, the layout ReadDataPacket reads back.
QByteArray DataPacketBytes(const TDataPacket& packet)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement("DATAPACKET");
    xml.writeAttribute("Version", "2.0");
    xml.writeStartElement("METADATA");
    xml.writeStartElement("FIELDS");
    for (const TDataPacketField& f : packet.fields.fields()) {
        xml.writeEmptyElement("FIELD");
        xml.writeAttribute("attrname", f.name);
        xml.writeAttribute("fieldtype", FieldTypeName(f.type));
        // WIDTH only for strings, matching what ReadDataPacket reads.
        if (f.type == TFieldType::String) xml.writeAttribute("WIDTH", QString::number(f.width));
    }
    xml.writeEndElement();   // FIELDS
    xml.writeEmptyElement("PARAMS");
    xml.writeEndElement();   // METADATA
    xml.writeStartElement("ROWDATA");
    for (const TPacketRow& row : packet.rows) {
        xml.writeEmptyElement("ROW");
        WriteRowAttributes(xml, packet.fields, row);
    }
    xml.writeEndElement();   // ROWDATA
    xml.writeEndElement();   // DATAPACKET
    xml.writeEndDocument();
    return bytes;
}

// QSaveFile writes to a temporary file and replaces fileName only on commit, which is why a failed
// write leaves the old file as it was.
bool WriteDataPacket(const QString& fileName, const TDataPacket& packet, QString& error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    const QByteArray bytes = DataPacketBytes(packet);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        // Drops the unfinished temporary file.
        file.cancelWriting();
        return false;
    }
    return true;
}

// Writes no XML declaration and no line break, so the result fits on one journal line; extra
// attributes come before the fields.
QByteArray RowElement(const QString& elementName, const TFieldSet& fields, const TPacketRow& row,
                      const QList<std::pair<QString, QString>>& extra)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.writeEmptyElement(elementName);
    for (const auto& [name, value] : extra)
        xml.writeAttribute(name, value);
    WriteRowAttributes(xml, fields, row);
    // The writer closes an empty element's tag only when something follows it; writing empty text
    // makes it emit "/>" so the buffer holds a complete element.
    xml.writeCharacters(QString());   // closes the empty element
    return bytes;
}

}  // namespace kepo

// XML data packets: the file format of the fitting-record store ("KEPODB.XML").
//
//   <?xml version="1.0" encoding="UTF-8" standalone="yes"?>
//   <DATAPACKET Version="2.0">
//     <METADATA><FIELDS>
//       <FIELD attrname="key" fieldtype="string" WIDTH="300"/> ...
//     </FIELDS><PARAMS/></METADATA>
//     <ROWDATA><ROW key="..." status="10" .../> ...</ROWDATA>
//   </DATAPACKET>
//
// A row holds one attribute per non-empty field; an absent attribute is an
// empty field. Values are kept as the text the file holds: integers in
// decimal, doubles with "." in the shortest exact form, booleans "TRUE" or
// "FALSE". Unknown elements and attributes of the packet (PARAMS, a row's
// change state) are skipped on reading.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace kepo {

enum class TFieldType { String, Int16, Double, Boolean };

struct TDataPacketField {
    QString name;
    TFieldType type = TFieldType::String;
    int width = 0;   // strings only
    bool operator==(const TDataPacketField&) const = default;
};

// The "fieldtype" text of a type ("string", "i2", "r8", "boolean").
QString FieldTypeName(TFieldType type);

// One record: the non-empty fields as (field index, value text), in field order.
using TPacketRow = std::vector<std::pair<std::uint8_t, QString>>;

// Field definitions with a name index (names compared ignoring case).
class TFieldSet {
public:
    TFieldSet() = default;
    explicit TFieldSet(QList<TDataPacketField> fields);
    const QList<TDataPacketField>& fields() const { return m_fields; }
    int size() const { return int(m_fields.size()); }
    const TDataPacketField& operator[](int i) const { return m_fields[i]; }
    int indexOf(const QString& name) const;   // -1 when unknown
    bool operator==(const TFieldSet& o) const { return m_fields == o.m_fields; }

private:
    QList<TDataPacketField> m_fields;
    QHash<QString, int> m_byName;   // lower-case name -> index
};

struct TDataPacket {
    TFieldSet fields;
    std::vector<TPacketRow> rows;
};

// Value text -> canonical file form for a field type; false when the text is
// no value of that type (an empty text is "no value" and valid).
bool CanonicalValue(TFieldType type, const QString& text, QString& canonical);

// Reads a whole packet. False with an error text on anything that is not a
// complete, well-formed packet (truncated, not XML, bad value, unknown field).
bool ReadDataPacket(const QByteArray& bytes, TDataPacket& packet, QString& error);
// Writes the packet atomically; false with an error text on failure (the old
// file is then unchanged).
bool WriteDataPacket(const QString& fileName, const TDataPacket& packet, QString& error);
QByteArray DataPacketBytes(const TDataPacket& packet);

// One row as a single-line element (name "ROW" or another), used by the
// store's journal; extra attributes are written before the fields.
QByteArray RowElement(const QString& elementName, const TFieldSet& fields, const TPacketRow& row,
                      const QList<std::pair<QString, QString>>& extra = {});
// Reads the attributes of the reader's current start element into a row
// (field names compared ignoring case; names starting with "_" are left to
// the caller through `extra`). False with an error text on an unknown field
// or a bad value.
bool ReadRowAttributes(QXmlStreamReader& xml, const TFieldSet& fields, TPacketRow& row,
                       QList<std::pair<QString, QString>>* extra, QString& error);

}  // namespace kepo

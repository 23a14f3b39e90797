// Page layout written here (all integers little endian, pages of 4096 bytes):
//   0  header page: "Standard Jet DB", version byte 0x01 (Jet 4) at 0x14, the
//      128 bytes from 0x18 scrambled with the fixed RC4 key of the format
//      (code page 1252, no database key, so no page is encrypted)
//   1  usage maps: two rows per table (pages owned, pages with free space)
//   2  table definition of the catalogue MSysObjects, 3 its rows
//   4, 5 / 6, 7 / ...  table definition and data page of each table
// A row: column count, fixed columns, variable columns, end-of-data offset,
// the offsets of the variable columns last to first, their count, and the
// null mask (one bit per column; a yes/no value is its bit).
#include "jet_writer.h"

#include <QFile>
#include <QSaveFile>

#include <QDateTime>

#include <array>
#include <cstring>
#include <cstdint>
#include <vector>

namespace kepo::test {
namespace {

// Every page buffer is this size, so page i of the written file starts at byte 4096 × i.
constexpr int kPage = 4096;
// A usage map has one bit per page, so its 64 bytes cover pages 0 to 511. UsageMap needs its page
// number below 512.
constexpr int kMapBytes = 64;   // bitmap bytes of a usage map (512 pages)

// Column type codes, written into each column entry. The writer branches on kBool, kDate, kLong
// and kText, and treats any other fixed type as 16 bits wide.
enum : uint8_t { kBool = 0x01, kInt = 0x03, kLong = 0x04, kDate = 0x08, kText = 0x0A, kOle = 0x0B };

using Page = std::array<uint8_t, kPage>;

// Writes low byte first and keeps only the low 16 bits of v, so 0xFFFF and -1 give the same two
// bytes.
void Put16(uint8_t* p, int v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
// Little endian: byte i takes bits 8i to 8i+7, so 0x12345678 becomes 78 56 34 12.
void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// RC4. A key schedule permutes 256 bytes with the key repeated over them, then each data byte is
// XORed in place with the next keystream byte. A second run with the same key restores the data.
void Rc4(const uint8_t* key, int keyLength, uint8_t* data, int length)
{
    uint8_t s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = uint8_t(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % keyLength]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[n] ^= s[(s[i] + s[j]) & 0xFF];
    }
}

// Writes UTF-16 code units low byte first, two bytes per QChar, with no compression. "Ab" becomes
// 41 00 62 00.
QByteArray Ucs2(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// One column as the writer lays it out. fixedOffset and varIndex stay zero until Layout fills them
// in.
struct Column {
    QString name;
    uint8_t type;
    int size;           // bytes of a fixed column, maximum bytes of a text
    // Fixed columns live in the fixed area of a row at fixedOffset. The others live in the
    // variable area, in varIndex order.
    bool fixed;
    int fixedOffset = 0;
    int varIndex = 0;
};

// Each entry of rows holds one QVariant per column, in column order.
struct Table {
    QString name;
    bool system = false;
    QList<Column> columns;
    QList<QVariantList> rows;
};

// Assigns positions in column order. Fixed columns are packed one after another, and yes/no
// columns take no bytes because their value is the null-mask bit. Variable columns are numbered 0,
// 1 and so on. For the catalogue this gives Id 0, ParentId 4, Type 8 and Flags 10, with Name and
// LvProp as variables 0 and 1.
QList<Column> Layout(const QList<Column>& in)
{
    QList<Column> columns = in;
    int fixedOffset = 0, varIndex = 0;
    for (Column& c : columns) {
        if (c.fixed) {
            c.fixedOffset = fixedOffset;
            fixedOffset += c.type == kBool ? 0 : c.size;
        } else {
            c.varIndex = varIndex++;
        }
    }
    return columns;
}

// Fills a table definition page in three parts. First comes a header holding the row count, the
// column counts and the two usage-map row references. Then come 25-byte column entries, then each
// UCS-2 name behind a 16-bit length, ending with 0xFFFF. It returns false only when the names
// overflow the page.
bool WriteDefinition(Page& p, const Table& t, uint32_t usageRow, uint32_t freeRow)
{
    // Pages come from the file vector, so each one is cleared before any field is set.
    p.fill(0);
    p[0] = 0x02;
    p[1] = 0x01;
    const int n = int(t.columns.size());
    int vars = 0;
    for (const Column& c : t.columns)
        vars += c.fixed ? 0 : 1;
    // This count has to match the rows that WriteJetDatabase later puts on the table's data page.
    Put32(&p[16], uint32_t(t.rows.size()));
    p[40] = t.system ? 0x53 : 0x4E;
    Put16(&p[41], n);
    Put16(&p[43], vars);
    Put16(&p[45], n);
    Put32(&p[55], usageRow);
    Put32(&p[59], freeRow);
    // Column entries follow the header at byte 63, so n columns end at 63 + 25n.
    int pos = 63;
    for (int i = 0; i < n; ++i) {
        const Column& c = t.columns[i];
        uint8_t* e = &p[pos];
        e[0] = c.type;
        Put16(e + 5, i);
        Put16(e + 7, c.fixed ? 0 : c.varIndex);
        Put16(e + 9, i);
        if (c.type == kText) Put16(e + 11, 0x409);
        // Bit 0x01 marks a fixed column. Bit 0x02 is set on every column.
        e[15] = uint8_t((c.fixed ? 0x01 : 0x00) | 0x02);
        Put16(e + 21, c.fixed ? c.fixedOffset : 0);
        Put16(e + 23, c.type == kBool ? 0 : c.size);
        pos += 25;
    }
    for (const Column& c : t.columns) {
        const QByteArray name = Ucs2(c.name);
        // Leaves room for the length prefix and the closing 0xFFFF. The column entries written
        // above get no such check.
        if (pos + 2 + name.size() + 2 > kPage) return false;
        Put16(&p[pos], int(name.size()));
        std::copy(name.begin(), name.end(), &p[pos + 2]);
        pos += 2 + int(name.size());
    }
    Put16(&p[pos], 0xFFFF);   // no usage maps of single variable columns
    pos += 2;
    // Length of the definition counted from byte 8. A definition ending at 300 stores 292.
    Put32(&p[8], uint32_t(pos - 8));
    Put16(&p[2], kPage - pos - 8);
    return true;
}

// Builds one row: the column count, the fixed area and the UCS-2 variable data. If the table has
// variable columns, it then adds the end-of-data offset, the variable offsets last to first and
// their count. The null mask comes last. Example with a long ID, a yes/no and the text "ab": 2 + 4
// + 4 = 10 bytes, then the tail 0A 00 06 00 01 00, then one mask byte.
QByteArray RowBytes(const Table& t, const QVariantList& values)
{
    const int n = int(t.columns.size());
    QByteArray row(2, '\0');
    Put16(reinterpret_cast<uint8_t*>(row.data()), n);
    // One bit per column, rounded up: 16 columns need 2 bytes and 17 need 3.
    QByteArray mask((n + 7) / 8, '\0');
    auto set = [&mask](int column) { mask[column / 8] = char(uint8_t(mask[column / 8]) | (1 << (column % 8))); };
    int fixedBytes = 0;
    // The fixed area is sized by the highest fixedOffset + size rather than by a sum.
    for (const Column& c : t.columns)
        if (c.fixed && c.type != kBool) fixedBytes = std::max(fixedBytes, c.fixedOffset + c.size);
    QByteArray fixed(fixedBytes, '\0');
    QByteArray var;
    QList<int> varOffsets;
    for (int i = 0; i < n; ++i) {
        const Column& c = t.columns[i];
        // A row shorter than the column list leaves the remaining columns null.
        const QVariant v = i < values.size() ? values[i] : QVariant();
        if (c.type == kBool) {
            // A yes/no value is only its mask bit. True sets the bit; false and null both leave it
            // clear.
            if (v.toBool()) set(i);
            continue;
        }
        if (c.fixed) {
            // A null fixed value keeps zero bytes and a clear mask bit.
            if (v.isNull()) continue;
            set(i);
            uint8_t* at = reinterpret_cast<uint8_t*>(fixed.data()) + c.fixedOffset;
            if (c.type == kDate) {
                // days since 30 Dec 1899, the time of day as the fraction
                const QDateTime when = v.toDateTime();
                // Example: 1 Jan 1900 12:00 gives 2 days plus 43200000 / 86400000, which is 2.5. A
                // QDate converts to midnight, so its fraction is 0.
                const double days = double(QDate(1899, 12, 30).daysTo(when.date())) + when.time().msecsSinceStartOfDay() / 86400000.0;
                uint64_t bits = 0;
                // The double's bit pattern is copied rather than converted. It is then written low
                // half first, so all eight bytes come out little endian.
                std::memcpy(&bits, &days, 8);
                Put32(at, uint32_t(bits));
                Put32(at + 4, uint32_t(bits >> 32));
            } else if (c.type == kLong) Put32(at, uint32_t(v.toLongLong()));
            else Put16(at, v.toInt());
            continue;
        }
        // Offsets count from the row start, past the 2-byte column count and the fixed area. A
        // null variable column still gets an offset, equal to the next one, so its length is zero.
        varOffsets << 2 + fixedBytes + int(var.size());
        if (v.isNull()) continue;
        set(i);
        var += Ucs2(v.toString());
    }
    row += fixed;
    row += var;
    const int eod = int(row.size());
    // Room for eod, one offset per variable column, and the count.
    QByteArray tail(2 + 2 * varOffsets.size() + 2, '\0');
    uint8_t* p = reinterpret_cast<uint8_t*>(tail.data());
    Put16(p, eod);
    for (int k = int(varOffsets.size()) - 1, at = 2; k >= 0; --k, at += 2)
        Put16(p + at, varOffsets[k]);
    Put16(p + 2 + 2 * varOffsets.size(), int(varOffsets.size()));
    // A table with no variable columns gets no tail at all, not even the end-of-data offset.
    if (!varOffsets.isEmpty()) row += tail;
    row += mask;
    return row;
}

// Rows of a data page, the first at the end of the page.
bool WriteRows(Page& p, uint8_t type, uint32_t owner, const QList<QByteArray>& rows)
{
    p.fill(0);
    p[0] = type;
    p[1] = 0x01;
    Put32(&p[4], owner);
    Put16(&p[12], int(rows.size()));
    // Rows fill the page downward from its end, in list order, and row i's offset goes into the
    // table at byte 14 + 2i. The check keeps the lowest row above that table. Example: 8 usage
    // maps of 69 bytes end at 4096 − 552 = 3544.
    int end = kPage;
    for (int i = 0; i < rows.size(); ++i) {
        end -= int(rows[i].size());
        if (end < 14 + 2 * int(rows.size())) return false;
        std::copy(rows[i].begin(), rows[i].end(), &p[end]);
        Put16(&p[14 + 2 * i], end);
    }
    // Stores the bytes left between the offset table and the lowest row.
    Put16(&p[2], end - 14 - 2 * int(rows.size()));
    return true;
}

// Five zero bytes, then a bitmap with only this page's bit set. Page 3 sets bit 3 of the first
// bitmap byte; page 9 sets bit 1 of the second.
QByteArray UsageMap(uint32_t page)
{
    QByteArray map(5 + kMapBytes, '\0');
    map[5 + int(page / 8)] = char(1 << (page % 8));
    return map;
}

}  // namespace

// All pages are built in memory before the file is opened, so a table that does not fit returns
// false with nothing written. QSaveFile replaces fileName only when commit succeeds.
bool WriteJetDatabase(const QString& fileName, const QList<TJetTable>& tables)
{
    QList<Table> all;
    // The catalogue is table 0, so it takes pages 2 and 3 and usage-map rows 0 and 1.
    Table catalogue{"MSysObjects", true,
                    Layout({{"Id", kLong, 4, true}, {"ParentId", kLong, 4, true}, {"Name", kText, 510, false},
                            {"Type", kInt, 2, true}, {"Flags", kLong, 4, true}, {"LvProp", kOle, 0, false}}),
                    {}};
    all << catalogue;
    for (const TJetTable& in : tables) {
        Table t{in.name, false, {}, in.rows};
        QList<Column> columns;
        for (const TJetColumn& c : in.columns) {
            switch (c.kind) {
            case TJetColumn::Kind::Long: columns.append({c.name, kLong, 4, true}); break;
            case TJetColumn::Kind::Bool: columns.append({c.name, kBool, 0, true}); break;
            // 510 bytes of UCS-2 hold at most 255 characters.
            case TJetColumn::Kind::Text: columns.append({c.name, kText, 510, false}); break;
            case TJetColumn::Kind::Date: columns.append({c.name, kDate, 8, true}); break;
            }
        }
        t.columns = Layout(columns);
        all << t;
    }
    // Table i: definition on page 2 + 2i, rows on page 3 + 2i.
    for (int i = 1; i < all.size(); ++i)
        all[0].rows.append({2 + 2 * i, 0x0F000000, all[i].name, 1, 0, QVariant()});
    // Header, usage maps, then two pages per table, the catalogue included. Three user tables give
    // 2 + 2 × 4 = 10 pages, or 40960 bytes.
    const int pages = 2 + 2 * int(all.size());
    std::vector<Page> file(pages);

    Page& header = file[0];
    header.fill(0);
    header[1] = 0x01;
    const char magic[] = "Standard Jet DB";
    // sizeof counts the terminating zero, so 16 bytes land at 4 to 0x13, just before the version
    // byte at 0x14.
    std::copy(magic, magic + sizeof magic, &header[4]);
    header[0x14] = 0x01;
    Put16(&header[0x3C], 1252);
    Put16(&header[0x6E], 0x0409);
    // The fields at 0x3C and 0x6E lie inside the scrambled range 0x18 to 0x97, so they are set
    // before this call.
    const uint8_t key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    Rc4(key, 4, &header[0x18], 128);

    QList<QByteArray> maps;
    for (int i = 0; i < all.size(); ++i) {
        const uint32_t dataPage = uint32_t(3 + 2 * i);
        // Two rows per table, both marking its data page. Their order gives table i rows 2i and
        // 2i+1 on page 1.
        maps << UsageMap(dataPage) << UsageMap(dataPage);
    }
    if (!WriteRows(file[1], 0x01, 0, maps)) return false;
    for (int i = 0; i < all.size(); ++i) {
        const uint32_t definition = uint32_t(2 + 2 * i);
        // Each reference puts page 1 above the low byte and the row number in the low byte. Table
        // 2, for example, gets 0x104 and 0x105.
        if (!WriteDefinition(file[definition], all[i], (1u << 8) | uint32_t(2 * i), (1u << 8) | uint32_t(2 * i + 1)))
            return false;
        QList<QByteArray> rows;
        for (const QVariantList& r : all[i].rows)
            rows << RowBytes(all[i], r);
        // Each data page names its definition page as its owner.
        if (!WriteRows(file[definition + 1], 0x01, definition, rows)) return false;
    }
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly)) return false;
    for (const Page& p : file)
        out.write(reinterpret_cast<const char*>(p.data()), kPage);
    return out.commit();
}

}  // namespace kepo::test

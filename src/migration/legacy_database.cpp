/*
 * Reads the three tables of an old order database into TTables, through Qt's SQLite driver or
 * through libmdb for Jet files. Each reader first resets its output, then fills the tables in
 * kTables order. Orderitems and client must exist; anpassd may be absent and then stays empty.
 * Each row is a list of values in the table's column order. Jet values arrive as text and are
 * turned into bools, nulls or the application's date text.
 */
#include "migration/legacy_database.h"

#include "platform/locale_info.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <mdbtools.h>

#include <memory>
#include <vector>

namespace kepo {
namespace {

// Index order matches TableOf: 0 orderItems, 1 client, 2 fitters. The readers pass i < 2 as
// required.
const char* const kTables[] = {"Orderitems", "client", "anpassd"};

TTable* TableOf(TLegacyDatabase& db, int index)
{
    return index == 0 ? &db.orderItems : index == 1 ? &db.client : &db.fitters;
}

bool ReadSqliteTable(QSqlDatabase& db, const QString& table, TTable& out, bool required, QString& error)
{
    out = {};
    const QSqlRecord record = db.record(table);
    // A table absent from the file gives an empty record. An optional table then stays empty and
    // the read still succeeds.
    if (record.isEmpty()) {
        if (!required) return true;
        error = QStringLiteral("table %1 missing").arg(table);
        return false;
    }
    for (int i = 0; i < record.count(); ++i)
        out.columns << record.fieldName(i);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table name is one of the fixed names above; the rows in table order.
    if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table))) {
        error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < out.columns.size(); ++i)
            row << q.value(i);
        out.appendRow(std::move(row));
    }
    // next() also returns false on an error, so the query is checked once more before success is
    // reported.
    if (q.lastError().isValid()) {
        error = q.lastError().text();
        return false;
    }
    return true;
}

// These deleters release the libmdb handle and the table definition on every return path.
struct MdbCloser {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableFreer {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

// A Jet date column as the application writes dates: the short date, with
// the time of day when there is one.
QString DateText(const QString& isoText)
{
    const QDateTime when = QDateTime::fromString(isoText, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Text not in the format set by mdb_set_date_fmt is returned unchanged. A time of exactly
    // 00:00:00 yields the short date alone.
    if (!when.isValid()) return isoText;
    const QString date = ShortDateText(when.date());
    return when.time() == QTime(0, 0) ? date : date + u' ' + when.time().toString(QStringLiteral("HH:mm:ss"));
}

bool ReadJetTable(MdbHandle* mdb, const char* name, TTable& out, bool required, QString& error)
{
    out = {};
    // libmdb's signature takes a non-const name, hence the cast.
    std::unique_ptr<MdbTableDef, TableFreer> table(mdb_read_table_by_name(mdb, const_cast<gchar*>(name), MDB_TABLE));
    if (!table) {
        if (!required) return true;
        error = QStringLiteral("table %1 missing").arg(QString::fromLatin1(name));
        return false;
    }
    mdb_read_columns(table.get());
    mdb_rewind_table(table.get());
    const int n = int(table->num_cols);
    // Each column gets its own buffer of MDB_BIND_SIZE bytes and a length slot, refilled by every
    // mdb_fetch_row. mdb_bind_column numbers columns from 1.
    std::vector<std::vector<char>> buffers(n, std::vector<char>(MDB_BIND_SIZE));
    std::vector<int> lengths(n, 0);
    std::vector<bool> isBool(n, false), isDate(n, false);
    for (int i = 0; i < n; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        out.columns << QString::fromUtf8(col->name);
        isBool[i] = col->col_type == MDB_BOOL;
        isDate[i] = col->col_type == MDB_DATETIME;
        mdb_bind_column(table.get(), i + 1, buffers[i].data(), &lengths[i]);
    }
    while (mdb_fetch_row(table.get())) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            // Booleans are formatted as numbers (see ReadLegacyJet), so only "1" is true. A zero
            // length means null, and text is cut at the first NUL within the buffer.
            if (isBool[i]) row << QVariant(QString::fromUtf8(buffers[i].data()) == QLatin1String("1"));
            else if (lengths[i] == 0) row << QVariant();
            else if (isDate[i]) row << QVariant(DateText(QString::fromUtf8(buffers[i].data())));
            else row << QVariant(QString::fromUtf8(buffers[i].data(), qstrnlen(buffers[i].data(), MDB_BIND_SIZE)));
        }
        out.appendRow(std::move(row));
    }
    return true;
}

}  // namespace

bool ReadLegacySqlite(const QString& fileName, TLegacyDatabase& out, QString& error)
{
    out = {};
    out.fileName = fileName;
    if (!QFileInfo(fileName).isFile()) {
        error = QStringLiteral("%1 not found").arg(fileName);
        return false;
    }
    // A unique connection name keeps this read apart from every other connection, including the
    // new database's.
    const QString connection = QStringLiteral("kepo-legacy-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(fileName);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            ok = true;
            // Stops at the first table that fails, leaving that table's error set.
            for (int i = 0; i < 3 && ok; ++i)
                ok = ReadSqliteTable(db, QString::fromLatin1(kTables[i]), *TableOf(out, i), i < 2, error);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

bool ReadLegacyJet(const QString& fileName, TLegacyDatabase& out, QString& error)
{
    out = {};
    out.fileName = fileName;
    if (!QFileInfo(fileName).isFile()) {
        error = QStringLiteral("%1 not found").arg(fileName);
        return false;
    }
    const QByteArray path = QFile::encodeName(fileName);
    std::unique_ptr<MdbHandle, MdbCloser> mdb(mdb_open(path.constData(), MDB_NOFLAGS));
    if (!mdb) {
        error = QStringLiteral("%1 is no readable Jet database").arg(fileName);
        return false;
    }
    // Booleans as 0/1 and dates in the form DateText parses.
    mdb_set_boolean_fmt_numbers(mdb.get());
    mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) {
        error = QStringLiteral("%1: the table catalogue cannot be read").arg(fileName);
        return false;
    }
    for (int i = 0; i < 3; ++i)
        if (!ReadJetTable(mdb.get(), kTables[i], *TableOf(out, i), i < 2, error)) return false;
    return true;
}

bool ReadLegacyDatabase(const QString& fileName, TLegacyDatabase& out, QString& error)
{
    // The suffix is matched ignoring case; every other name, ".sqlite" included, is read as
    // SQLite.
    if (fileName.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) return ReadLegacyJet(fileName, out, error);
    return ReadLegacySqlite(fileName, out, error);
}

}  // namespace kepo

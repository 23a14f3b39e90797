// The order database on Qt SQL (SQLite or PostgreSQL).
#include "records/order_database.h"

#include "localization/texts.h"
#include "platform/ini_file.h"
#include "platform/locale_info.h"
#include "platform/log.h"
#include "platform/prompter.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <algorithm>

// Registers the resource collection named records with Qt, after which SeedTemplates can open its
// template file through a ":/" path; Q_INIT_RESOURCE cannot be used inside a namespace, so this
// function sits at file level and the constructor calls it.
static void InitRecordsResources()
{
    Q_INIT_RESOURCE(records);
}

namespace kepo {

namespace {

// Table and view names as they appear in SQL text; PRINTFORMAT is a prefix, and each template
// table is that prefix plus a report language, e.g. PRINTFORMATDEU.
const QString kOrderitems = QStringLiteral("Orderitems");
const QString kClient = QStringLiteral("client");
const QString kAnpassd = QStringLiteral("anpassd");
const QString kPrintTable = QStringLiteral("PrintTable");
const QString kQryParamPrint = QStringLiteral("QryParamPrint");
const QString kPrintFormat = QStringLiteral("PRINTFORMAT");

// Column spellings for each table. EnsureTable creates the columns from them, and Fetch maps the
// names a driver reports back to them. Their order must match the field pointers in LoadClientData
// and the value list in SaveClientData.
const QStringList kClientColumns = {"clientName", "clientid", "street", "city", "isoCountryCode",
                                    "zip",        "fax",      "phone",  "responsemail"};
const QStringList kFitterColumns = {"Anpasser"};
const QStringList kPrintColumns = {"header",        "params1", "params2",  "params3",      "params4",
                                   "params5",       "options", "fitter",   "ReferenceName", "eyeside",
                                   "exchange",      "DeliveryDate", "Notice"};
const QStringList kTemplateColumns = {"cltyp",   "clutyp",  "variante", "Header", "Params1",
                                      "Params2", "Params3", "Params4",  "Params5"};
// Columns that EnsureTable makes BOOLEAN in Orderitems. Fetch turns their values into bool,
// queries bind them as bool, and SetOrderItemColumns refuses to write them as text.
const QStringList kBoolColumns = {"Aktiv", "orderItemStatus"};

// Names a statement may carry: letters, digits and "_", not starting with a digit.
bool IsIdentifier(const QString& name)
{
    // Anchored, so the whole name must match: one leading letter or "_" plus at most 62 more, 63
    // characters in all. Names cannot be bound as values, so this check runs before a schema,
    // template column or table name is pasted into SQL text.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

bool ContainsName(const QStringList& list, const QString& name)
{
    return list.contains(name, Qt::CaseInsensitive);
}

// Returns the list's spelling of name, compared ignoring case, or name unchanged when the list has
// no match; e.g. "clientname" as PostgreSQL reports it becomes "clientName".
QString SpelledAs(const QStringList& spelling, const QString& name)
{
    for (const QString& s : spelling)
        if (s.compare(name, Qt::CaseInsensitive) == 0) return s;
    return name;
}

bool TextToBool(const QString& text, bool& value)
{
    // Accepts "true", "-1" and "1" as yes and "false" and "0" as no, after trimming and
    // lower-casing. Any other text returns false and leaves value as it was.
    const QString t = text.trimmed().toLower();
    if (t == "true" || t == "-1" || t == "1") value = true;
    else if (t == "false" || t == "0") value = false;
    else return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------

TOrderDatabaseSettings TOrderDatabaseSettings::FromIni(const IniFile& ini, const QString& dataDir)
{
    TOrderDatabaseSettings s;
    // Only the three PostgreSQL spellings switch the engine; any other text, including a
    // misspelling, leaves it at the default the struct holds.
    const QString engine = ini.ReadString("DATABASE", "Engine", "SQLite").trimmed().toLower();
    if (engine == "postgresql" || engine == "postgres" || engine == "qpsql") s.engine = Engine::PostgreSQL;
    // The SQLite file is always KepO.sqlite in the data folder and is not read from the INI.
    s.sqliteFile = QDir(dataDir).filePath(QStringLiteral("KepO.sqlite"));
    s.host = ini.ReadString("DATABASE", "Host", QString());
    // 5432 is the standard PostgreSQL port.
    s.port = ini.ReadInteger("DATABASE", "Port", 5432);
    s.database = ini.ReadString("DATABASE", "Database", QStringLiteral("kepo"));
    s.user = ini.ReadString("DATABASE", "User", QString());
    s.schema = ini.ReadString("DATABASE", "Schema", QString());
    s.connectOptions = ini.ReadString("DATABASE", "Options", QString());
    return s;
}

QString TOrderDatabaseSettings::Description() const
{
    if (engine == Engine::SQLite) return QStringLiteral("SQLite ") + QDir::toNativeSeparators(sqliteFile);
    // For log lines: host empty, port 5432, database kepo gives "PostgreSQL localhost:5432/kepo".
    QString text = QStringLiteral("PostgreSQL %1:%2/%3").arg(host.isEmpty() ? QStringLiteral("localhost") : host).arg(port).arg(database);
    if (!user.isEmpty()) text += QStringLiteral(" user ") + user;
    if (!schema.isEmpty()) text += QStringLiteral(" schema ") + schema;
    return text;
}

int TTable::column(const QString& name) const
{
    // Linear search ignoring case; -1 when absent, which value() turns into a null QVariant.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void TTable::setLazy(QList<qint64> ids, Loader loader)
{
    // Any eagerly held rows and cached pages are dropped, so a table reused for a new list never
    // shows rows from the old one.
    m_rows.clear();
    m_pages.clear();
    m_ids = std::move(ids);
    m_loader = std::move(loader);
    m_lazy = true;
}

const QVariantList* TTable::find(int row) const
{
    if (row < 0 || row >= size()) return nullptr;
    if (!m_lazy) return &m_rows[row];
    // In lazy mode rows are loaded one page of kPageRows IDs at a time; with 100 rows a page, row
    // 250 would sit on page 2 at slot 50.
    const int page = row / kPageRows;
    auto it = m_pages.find(page);
    if (it == m_pages.end()) {
        QList<QVariantList> rows;
        const QList<qint64> ids = m_ids.mid(page * kPageRows, kPageRows);
        // A loader that fails or returns a different number of rows than IDs yields nullptr and
        // caches nothing, so the next access retries that page.
        if (!m_loader || !m_loader(ids, rows) || rows.size() != ids.size()) return nullptr;
        it = m_pages.insert(page, std::move(rows));
    }
    // The page was stored in the same ID order, so row % kPageRows picks the row within it.
    return &(*it)[row % kPageRows];
}

QVariant TTable::value(int row, int column) const
{
    const QVariantList* r = find(row);
    // An out-of-range row or column, or a page that failed to load, gives a null QVariant rather
    // than an error.
    return r && column >= 0 && column < r->size() ? r->at(column) : QVariant();
}

QVariant TTable::value(int row, const QString& name) const
{
    return value(row, column(name));
}

QString TTable::text(int row, const QString& name) const
{
    return value(row, name).toString();
}

QVariantList TTable::row(int row) const
{
    const QVariantList* r = find(row);
    return r ? *r : QVariantList();
}

// ---------------------------------------------------------------------------

const QStringList& TOrderDatabase::FixedOrderItemColumns()
{
    // Columns every Orderitems table gets, in creation order, before any [TEMPLATEID] columns.
    // ReadOrderColumns also uses these spellings to name what the driver reports.
    static const QStringList columns = {
        "ID",       "ImUser",         "ImDate",        "ClientId",      "referenceName", "DELIVERYTYPE",
        "Aktiv",    "orderItemStatus", "Bestellmedium", "generationDate", "deliveryDate",  "Notice",
        "EyeSide",  "Fitter",         "CLTYPE",        "CLGEOM",        "EXCHANGE",      "_USAGE",
        "JUNCTIONDESIGN", "THICKNESSREDUCTION", "SPECIALGRAVE", "PRISM", "FRONTOPTICDIAMETER", "BORDERLINE",
        "BORDERLINEANGLE", "BORDERLINETYPE", "VENTILATIONPOSITION"};
    return columns;
}

const QStringList& TOrderDatabase::ExcludedColumns()
{
    // Display names that IsExcludedColumn reports; unlike the other lookups in this file, that
    // check is case-sensitive.
    static const QStringList names = {"Typ",           "UTyp",     "ImDate", "ImUser", "deliveryDate",
                                      "referenceName", "ClientId", "ID",     "Aktiv",  "orderItemStatus"};
    return names;
}

bool TOrderDatabase::IsExcludedColumn(const QString& displayName)
{
    return ExcludedColumns().contains(displayName);
}

const QStringList& TOrderDatabase::ReportLanguages()
{
    // Each language has its own PRINTFORMAT table. LoadPrintTemplate refuses any other text,
    // compared case-sensitively, since the language becomes part of a table name.
    static const QStringList languages = {"DEU", "ENG", "ITA", "ESN", "PLK"};
    return languages;
}

QStringList TOrderDatabase::TemplateColumnsFromIni(const IniFile& ini)
{
    QStringList columns;
    for (const QString& line : ini.ReadSectionValues("TEMPLATEID")) {
        // Takes the text after the first "="; a line without one gives indexOf -1, so the whole
        // line is used. E.g. "1=Radius" gives "Radius". A later duplicate that differs only in
        // case is dropped, so the first spelling is kept.
        const QString column = line.mid(line.indexOf('=') + 1).trimmed();
        if (!column.isEmpty() && !ContainsName(columns, column)) columns << column;
    }
    return columns;
}

TOrderDatabase::TOrderDatabase()
    : FConnection(QStringLiteral("kepo-orders-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    InitRecordsResources();
}

TOrderDatabase::~TOrderDatabase()
{
    Disconnect();
}

QSqlDatabase TOrderDatabase::Database() const
{
    // Looks up the connection without opening it; IsConnected and Exec check isOpen themselves.
    return QSqlDatabase::database(FConnection, false);
}

bool TOrderDatabase::IsConnected() const
{
    return QSqlDatabase::contains(FConnection) && Database().isOpen();
}

void TOrderDatabase::Disconnect()
{
    // FList is emptied first because its lazy loader calls LoadRows on this connection.
    FList = {};
    if (!QSqlDatabase::contains(FConnection)) return;
    {
        QSqlDatabase db = Database();
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(FConnection);
}

bool TOrderDatabase::Failed(const QString& what, const QString& error)
{
    // Always returns false, so callers can write "return Failed(...)". The message is kept for
    // LastError and also logged.
    FLastError = what + QStringLiteral(": ") + error;
    LogToApplication(kLogError, QStringLiteral("Order database: ") + FLastError);
    return false;
}

QString TOrderDatabase::Quote(const QString& column) const
{
    // PostgreSQL folds unquoted names to lower case; the quoted form must match that.
    return '"' + (IsPostgres() ? column.toLower() : column) + '"';
}

QSqlRecord TOrderDatabase::TableRecord(const QString& table) const
{
    // Columns of a table or view on the search path; empty when there is none.
    return Database().record(IsPostgres() ? table.toLower() : table);
}

QString TOrderDatabase::RowIdentity() const
{
    // The engine's physical row address. client and anpassd have no key column, so SaveClientData
    // and DeleteFitter use it to aim at exactly one row.
    return IsPostgres() ? QStringLiteral("ctid") : QStringLiteral("rowid");
}

bool TOrderDatabase::Exec(const QString& sql, const QVariantList& values, QSqlQuery* out)
{
    if (!IsConnected()) return Failed(sql, QStringLiteral("not connected"));
    QSqlQuery local(Database());
    // When out is given, the caller reads the result rows from it after Exec returns.
    QSqlQuery& q = out ? *out : local;
    q.setForwardOnly(true);
    if (values.isEmpty()) {   // statements without values (DDL among them) are not prepared
        if (!q.exec(sql)) return Failed(sql, q.lastError().text());
        return true;
    }
    if (!q.prepare(sql)) return Failed(sql, q.lastError().text());
    // Binding is positional, so values must come in the same order as the "?" marks in sql.
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) return Failed(sql, q.lastError().text());
    return true;
}

bool TOrderDatabase::Fetch(const QString& sql, const QVariantList& values, TTable& table, const QStringList& spelling)
{
    // Reset first, so a failed query leaves an empty table. An error met while stepping rows,
    // though, keeps the rows read before it.
    table = {};
    QSqlQuery q(Database());
    if (!Exec(sql, values, &q)) return false;
    const QSqlRecord record = q.record();
    QList<int> boolColumns;
    for (int i = 0; i < record.count(); ++i) {
        table.columns << SpelledAs(spelling, record.fieldName(i));
        if (ContainsName(kBoolColumns, record.fieldName(i))) boolColumns << i;
    }
    const int n = record.count();
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.append(q.value(i));
        // SQLite has no boolean type, so these columns come back as integers; converting gives
        // bool on both engines, while NULL stays NULL.
        for (int i : boolColumns)
            if (!row[i].isNull()) row[i] = row[i].toBool();
        table.appendRow(std::move(row));
    }
    if (q.lastError().isValid()) return Failed(sql, q.lastError().text());
    return true;
}

const TTable& TOrderDatabase::OpenList(const QString& sql, const QVariantList& values, const QStringList& spelling)
{
    // Returns a reference to the member, which the next list call replaces, so a caller must read
    // it before opening another list.
    if (!Fetch(sql, values, FList, spelling)) FList = {};
    return FList;
}

const QStringList& TOrderDatabase::SpellingOf(const QString& table) const
{
    static const QStringList none;
    if (table.compare(kOrderitems, Qt::CaseInsensitive) == 0) return FOrderColumns;
    if (table.compare(kClient, Qt::CaseInsensitive) == 0) return kClientColumns;
    if (table.compare(kAnpassd, Qt::CaseInsensitive) == 0) return kFitterColumns;
    if (table.compare(kPrintTable, Qt::CaseInsensitive) == 0 || table.compare(kQryParamPrint, Qt::CaseInsensitive) == 0)
        return kPrintColumns;
    // Any table whose name starts with PRINTFORMAT uses the template spellings; an unknown table
    // gets an empty list, so its names stay as the driver reports them.
    if (table.startsWith(kPrintFormat, Qt::CaseInsensitive)) return kTemplateColumns;
    return none;
}

QString TOrderDatabase::OrderColumn(const QString& name) const
{
    // Empty when Orderitems has no such column. Callers use this as the check that a name may
    // enter SQL text, and the result carries the table's own spelling.
    for (const QString& s : FOrderColumns)
        if (s.compare(name, Qt::CaseInsensitive) == 0) return s;
    return {};
}

// ---------------------------------------------------------------------------
// Connection and schema.

bool TOrderDatabase::ConnectOrderDatabase(const TOrderDatabaseSettings& settings)
{
    // Always starts from a fresh connection. The settings are stored even if the connection then
    // fails.
    Disconnect();
    FSettings = settings;
    FLastError.clear();
    const bool pg = settings.engine == TOrderDatabaseSettings::Engine::PostgreSQL;
    QSqlDatabase db = QSqlDatabase::addDatabase(pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), FConnection);
    // Invalid when the Qt driver plugin for the engine is not available.
    if (!db.isValid()) return Failed(QStringLiteral("driver"), db.lastError().text());
    if (pg) {
        // The schema name is pasted into CREATE SCHEMA and SET search_path, so it must pass
        // IsIdentifier first.
        if (!settings.schema.isEmpty() && !IsIdentifier(settings.schema))
            return Failed(QStringLiteral("settings"), QStringLiteral("schema name \"%1\" not allowed").arg(settings.schema));
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setDatabaseName(settings.database);
        db.setUserName(settings.user);
        // connect_timeout is the libpq limit in seconds for reaching the server; options from the
        // INI are appended after ";".
        QString options = QStringLiteral("connect_timeout=5");
        if (!settings.connectOptions.isEmpty()) options += ';' + settings.connectOptions;
        db.setConnectOptions(options);
    } else {
        db.setDatabaseName(settings.sqliteFile);
        // SQLite then waits up to 5000 ms for a lock held by another connection before a statement
        // fails.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    }
    if (!db.open()) {
        Failed(QStringLiteral("connect"), db.lastError().text());
        // The local copy is released before Disconnect so that removeDatabase finds no copy still
        // alive.
        db = QSqlDatabase();
        Disconnect();
        return false;
    }
    if (pg && !settings.schema.isEmpty()) {
        // After this, unqualified table names in every statement of this session resolve into the
        // configured schema.
        if (!Exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + settings.schema) ||
            !Exec(QStringLiteral("SET search_path TO ") + settings.schema)) {
            db = QSqlDatabase();
            Disconnect();
            return false;
        }
    }
    // The first order list is opened ascending by ID with no filter. The error text is saved so
    // the teardown cannot replace it.
    if (!EnsureSchema() || !OpenOrderList(QString(), {}, false)) {
        const QString error = FLastError;
        db = QSqlDatabase();
        Disconnect();
        FLastError = error;
        return false;
    }
    return true;
}

void TOrderDatabase::ReadOrderColumns()
{
    FOrderColumns.clear();
    const QSqlRecord record = TableRecord(kOrderitems);
    const QStringList known = FixedOrderItemColumns() + FTemplateColumns;
    // FOrderColumns follows the table's real column order, spelled as the fixed and template lists
    // name them. It names FList's columns and is the list OrderColumn checks against.
    for (int i = 0; i < record.count(); ++i)
        FOrderColumns << SpelledAs(known, record.fieldName(i));
}

// Creates the table, or adds only the missing columns to an existing one; existing columns are
// never changed or dropped. created is true only when the table was new.
bool TOrderDatabase::EnsureTable(const QString& table, const QStringList& columns, bool& created)
{
    const bool pg = IsPostgres();
    created = false;
    const QSqlRecord record = TableRecord(table);
    auto definition = [&](const QString& column) {
        // ID becomes an auto-numbered primary key on both engines.
        if (column == "ID")
            return Quote(column) + (pg ? QStringLiteral(" BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                                       : QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT"));
        // Only in Orderitems are Aktiv and orderItemStatus BOOLEAN NOT NULL DEFAULT FALSE; an
        // added column of this kind fills existing rows with false.
        if (ContainsName(kBoolColumns, column) && table == kOrderitems)
            return Quote(column) + QStringLiteral(" BOOLEAN NOT NULL DEFAULT FALSE");
        return Quote(column) + QStringLiteral(" TEXT");
    };
    if (record.isEmpty()) {
        QStringList defs;
        for (const QString& c : columns)
            defs << definition(c);
        created = true;
        return Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, defs.join(", ")));
    }
    // Starts from the columns already present; the kMaxOrderItemColumns cap applies only to
    // Orderitems.
    int count = record.count();
    for (const QString& c : columns) {
        bool present = false;
        for (int i = 0; i < record.count() && !present; ++i)
            present = record.fieldName(i).compare(c, Qt::CaseInsensitive) == 0;
        if (present) continue;
        // A column over the cap is logged and skipped, which does not count as a failure.
        if (table == kOrderitems && count >= kMaxOrderItemColumns) {
            LogToApplication(kLogError, QStringLiteral("Order database: column %1 not added, %2 holds %3 columns")
                                            .arg(c, table)
                                            .arg(kMaxOrderItemColumns));
            continue;
        }
        if (!Exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, definition(c)))) return false;
        ++count;
        LogToApplication(kLogSystem, QStringLiteral("Order database: column %1 added to %2").arg(c, table));
    }
    return true;
}

bool TOrderDatabase::EnsureSchema()
{
    // Builds the wanted Orderitems columns: fixed ones first, then [TEMPLATEID] columns, skipping
    // names already present ignoring case, names that fail IsIdentifier, and any past the cap.
    QStringList orderColumns = FixedOrderItemColumns();
    for (const QString& c : FTemplateColumns) {
        if (ContainsName(orderColumns, c)) continue;
        if (!IsIdentifier(c)) {
            LogToApplication(kLogError, QStringLiteral("Order database: [TEMPLATEID] column name \"%1\" not allowed").arg(c));
            continue;
        }
        if (orderColumns.size() >= kMaxOrderItemColumns) {
            LogToApplication(kLogError, QStringLiteral("Order database: column %1 not added, Orderitems holds %2 columns")
                                            .arg(c)
                                            .arg(kMaxOrderItemColumns));
            continue;
        }
        orderColumns << c;
    }
    QSqlDatabase db = Database();
    // All table, seed and view work runs in one transaction. Both engines roll back DDL, so a
    // failure leaves no half-built schema.
    if (!db.transaction()) return Failed(QStringLiteral("schema"), db.lastError().text());
    bool created = false;
    // Each EnsureTable call resets created; only the template loop below reads it.
    bool ok = EnsureTable(kOrderitems, orderColumns, created) && EnsureTable(kClient, kClientColumns, created) &&
              EnsureTable(kAnpassd, kFitterColumns, created) && EnsureTable(kPrintTable, kPrintColumns, created);
    for (const QString& language : ReportLanguages()) {
        if (!ok) break;
        // Templates are seeded only into a PRINTFORMAT table created just now, so rows already in
        // an existing table are never replaced.
        ok = EnsureTable(kPrintFormat + language, kTemplateColumns, created) && (!created || SeedTemplates(language));
    }
    if (ok) {
        const bool pg = IsPostgres();
        // The view is created only when missing; an existing view is left as it is.
        if (TableRecord(kQryParamPrint).isEmpty()) {
            QStringList columns;
            for (const QString& c : kPrintColumns)
                columns << Quote(c);
            ok = Exec(QStringLiteral("CREATE VIEW %1 AS SELECT %2 FROM %3")
                          .arg(pg ? kQryParamPrint.toLower() : kQryParamPrint, columns.join(", "), kPrintTable));
        }
    }
    if (!ok) {
        // Saved across the rollback so LastError still names the statement that failed.
        const QString error = FLastError;
        db.rollback();
        FLastError = error;
        return false;
    }
    if (!db.commit()) return Failed(QStringLiteral("schema"), db.lastError().text());
    // Runs after the commit, so FOrderColumns reflects columns added just now.
    ReadOrderColumns();
    return true;
}

// Template rows shipped with the program: tab-separated lines of language,
// cltyp, clutyp, variante, Header, Params1..Params5.
bool TOrderDatabase::SeedTemplates(const QString& language)
{
    QFile file(QStringLiteral(":/kepo/records/print_templates.tsv"));
    // The file comes from the program's resources, so a missing entry ends schema setup with an
    // error.
    if (!file.open(QIODevice::ReadOnly)) return Failed(QStringLiteral("templates"), file.errorString());
    const QString sql = QStringLiteral("INSERT INTO %1%2 (cltyp, clutyp, variante, Header, Params1, Params2, "
                                       "Params3, Params4, Params5) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                            .arg(kPrintFormat, language);
    // Languages without texts of their own get the English rows.
    const QString source = language == "DEU" ? QStringLiteral("DEU") : QStringLiteral("ENG");
    // Lines split on "\n"; a trailing "\r" ends up in the last cell and trimmed() removes it,
    // while the language cell is compared untrimmed.
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        QStringList cells = line.split('\t');
        // Skips comments, lines with fewer than two cells and other languages. E.g. "ENG\tA\tB"
        // gives cells A and B, padded with empty strings to nine values.
        if (line.startsWith('#') || cells.size() < 2 || cells[0] != source) continue;
        cells.removeFirst();
        while (cells.size() < 9) cells << QString();
        QVariantList values;
        for (int i = 0; i < 9; ++i)
            values << cells[i].trimmed();
        // A failed insert stops seeding and, inside EnsureSchema's transaction, rolls back the
        // whole setup.
        if (!Exec(sql, values)) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Master data.

int TOrderDatabase::LoadClientData()
{
    // Reads only the first client row. On a failed query it returns -1 and FClient keeps its old
    // values.
    TTable t;
    if (!Fetch(QStringLiteral("SELECT %1 FROM client LIMIT 1").arg(kClientColumns.join(", ")), {}, t, kClientColumns))
        return -1;
    FClient = {};
    if (t.size() > 0) {
        // Pointers in kClientColumns order, so column i fills the matching field.
        QString* fields[] = {&FClient.clientName, &FClient.clientid, &FClient.street, &FClient.city,
                             &FClient.isoCountryCode, &FClient.zip, &FClient.fax, &FClient.phone,
                             &FClient.responsemail};
        for (int i = 0; i < kClientColumns.size(); ++i)
            *fields[i] = t.value(0, i).toString();
    }
    // 0 when a name is set, 2 when only the id is set, 3 when both are empty, which includes an
    // empty table.
    if (!FClient.clientName.isEmpty()) return 0;
    return FClient.clientid.isEmpty() ? 3 : 2;
}

bool TOrderDatabase::SaveClientData(const TClientData& client)
{
    const QVariantList values = {client.clientName, client.clientid, client.street, client.city,
                                 client.isoCountryCode, client.zip, client.fax, client.phone, client.responsemail};
    QSqlDatabase db = Database();
    if (!IsConnected() || !db.transaction()) return Failed(QStringLiteral("client"), QStringLiteral("no transaction"));
    QSqlQuery q(db);
    // The table is kept at one row: insert when it is empty, otherwise update the first row found
    // through its physical row address.
    bool ok = Exec(QStringLiteral("SELECT count(*) FROM client"), {}, &q) && q.next();
    if (ok && q.value(0).toInt() == 0) {
        ok = Exec(QStringLiteral("INSERT INTO client (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(kClientColumns.join(", ")),
                  values);
    } else if (ok) {
        QStringList sets;
        for (const QString& c : kClientColumns)
            sets << c + QStringLiteral(" = ?");
        ok = Exec(QStringLiteral("UPDATE client SET %1 WHERE %2 = (SELECT %2 FROM client LIMIT 1)")
                      .arg(sets.join(", "), RowIdentity()),
                  values);
    }
    // The count query is ended before commit so no active statement stays open on the connection.
    q = QSqlQuery();
    if (!ok || !db.commit()) {
        const QString error = FLastError;
        db.rollback();
        FLastError = error;
        return false;
    }
    // FClient changes only after a successful commit.
    FClient = client;
    return true;
}

// ---------------------------------------------------------------------------
// Order list.

const TTable& TOrderDatabase::ShowOrderList(const QString& column, const QString& value)
{
    const QString name = OrderColumn(column);
    // The column must exist in Orderitems; its name is then quoted into the WHERE text, while the
    // value is bound.
    if (name.isEmpty()) {
        Failed(QStringLiteral("ShowOrderList"), QStringLiteral("no column \"%1\"").arg(column));
        FList = {};
        return FList;
    }
    QVariant bound = value;
    // Yes/no columns need text TextToBool accepts; e.g. "1" binds as true.
    if (ContainsName(kBoolColumns, name)) {
        bool b = false;
        if (!TextToBool(value, b)) {
            Failed(QStringLiteral("ShowOrderList"), QStringLiteral("\"%1\" is no yes/no value").arg(value));
            FList = {};
            return FList;
        }
        bound = b;
    }
    // Every marked order loses its mark before the filtered list opens, whether or not this update
    // succeeds.
    Exec(QStringLiteral("UPDATE Orderitems SET Aktiv = ? WHERE Aktiv = ?"), {false, true});
    OpenOrderList(QStringLiteral("WHERE %1 = ?").arg(Quote(name)), {bound}, true);
    return FList;
}

bool TOrderDatabase::OpenOrderList(const QString& where, const QVariantList& values, bool newestTransmissionFirst)
{
    FList = {};
    TTable keys;
    // Only ID and generationDate are read here; whole rows arrive later, page by page, through
    // LoadRows.
    if (!Fetch(QStringLiteral("SELECT ID, generationDate FROM Orderitems %1 ORDER BY ID %2")
                   .arg(where, newestTransmissionFirst ? QStringLiteral("DESC") : QStringLiteral("ASC")),
               values, keys, {}))
        return false;
    // The day is stored as short-date text, so the order comes from the
    // dates it stands for, not from the text.
    QHash<QString, qint64> days;
    // Empty text gives -1, text that does not parse gives 0, and a valid date gives its Julian
    // day. Sorting descending therefore puts dated rows first, then unparsable, then empty ones.
    // Each distinct text is parsed once.
    auto day = [&days](const QString& text) {
        if (text.isEmpty()) return qint64(-1);
        auto it = days.find(text);
        if (it == days.end()) {
            const QDate d = ParseShortDateText(text);
            it = days.insert(text, d.isValid() ? d.toJulianDay() : qint64(0));
        }
        return *it;
    };
    std::vector<std::pair<qint64, qint64>> order;   // day, ID
    order.reserve(keys.size());
    for (int r = 0; r < keys.size(); ++r)
        order.emplace_back(newestTransmissionFirst ? day(keys.value(r, 1).toString()) : 0, keys.value(r, 0).toLongLong());
    // Newest day first; ties keep the ID DESC order. E.g. ID 5 on day D, ID 4 empty, ID 3 on day
    // D+1 gives 3, 5, 4.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<qint64> ids;
    ids.reserve(qsizetype(order.size()));
    for (const auto& o : order)
        ids.append(o.second);
    FList.columns = FOrderColumns;
    // The loader captures this, so the list depends on this object and its connection staying
    // alive.
    FList.setLazy(std::move(ids), [this](const QList<qint64>& ids, QList<QVariantList>& rows) { return LoadRows(ids, rows); });
    return true;
}

bool TOrderDatabase::LoadRows(const QList<qint64>& ids, QList<QVariantList>& rows)
{
    QStringList marks;
    QVariantList values;
    // One bound "?" per ID, so a page costs a single IN query.
    for (qint64 id : ids) {
        marks << QStringLiteral("?");
        values << id;
    }
    TTable t;
    if (!Fetch(QStringLiteral("SELECT * FROM Orderitems WHERE ID IN (%1)").arg(marks.join(',')), values, t, FOrderColumns))
        return false;
    const int idColumn = t.column(QStringLiteral("ID"));
    // The result order of IN is not guaranteed, so rows are matched back to IDs through this map.
    QHash<qint64, int> at;
    for (int r = 0; r < t.size(); ++r)
        at.insert(t.value(r, idColumn).toLongLong(), r);
    rows.clear();
    for (qint64 id : ids) {
        const int r = at.value(id, -1);
        // An ID whose row is gone yields a row of nulls, so the page keeps its count and find
        // still accepts it.
        rows.append(r >= 0 ? t.row(r) : QVariantList(FOrderColumns.size()));
    }
    return true;
}

const TTable& TOrderDatabase::Gridrefresh(const QString& table)
{
    // The name is pasted into the statement, so it must pass IsIdentifier and name an existing
    // table or view first.
    if (!IsConnected() || !IsIdentifier(table) || TableRecord(table).isEmpty()) {
        Failed(QStringLiteral("Gridrefresh"), QStringLiteral("no table \"%1\"").arg(table));
        FList = {};
        return FList;
    }
    return OpenList(QStringLiteral("SELECT * FROM ") + table, {}, SpellingOf(table));
}

const TTable& TOrderDatabase::MarkedOpenOrders()
{
    // Loaded eagerly, in ID order: marked orders not yet done.
    return OpenList(QStringLiteral("select * from OrderItems where Aktiv = ? and orderItemStatus = ? ORDER BY ID"),
                    {true, false}, FOrderColumns);
}

int TOrderDatabase::CountMarkedDoneOrders()
{
    QSqlQuery q(Database());
    // -1 when the query fails, so a count of zero stays distinguishable.
    if (!Exec(QStringLiteral("SELECT count(*) from OrderItems where Aktiv = ? and orderItemStatus = ?"), {true, true}, &q) ||
        !q.next())
        return -1;
    return q.value(0).toInt();
}

const TTable& TOrderDatabase::MarkedDoneOrders()
{
    return OpenList(QStringLiteral("select * from OrderItems where Aktiv = ? and orderItemStatus = ? ORDER BY ID"),
                    {true, true}, FOrderColumns);
}

const TTable& TOrderDatabase::OrderItemById(qint64 id)
{
    // FList then holds one row, or none when the ID does not exist.
    return OpenList(QStringLiteral("select * from OrderItems where ID = ?"), {id}, FOrderColumns);
}

bool TOrderDatabase::MarkOrdersSent(QStringList& OrderIDList, const QString& medium)
{
    // The same short-date text that OpenOrderList parses back for its sort.
    const QString today = ShortDateText(QDate::currentDate());
    bool failed = false;
    // Returns true when something failed and false when all succeeded. It stops at the first bad
    // ID or failed update, with earlier updates kept, and clears the list either way.
    for (const QString& text : OrderIDList) {
        bool ok = false;
        const qint64 id = text.trimmed().toLongLong(&ok);
        if (!ok) {
            // Failed returns false, so failed becomes true.
            failed = !Failed(QStringLiteral("MarkOrdersSent"), QStringLiteral("\"%1\" is no ID").arg(text));
            break;
        }
        // Only rows with no medium yet are changed, so an order already sent keeps its first
        // medium and date; an ID that matches no row is not an error.
        if (!Exec(QStringLiteral("UPDATE Orderitems SET Bestellmedium = ?, generationDate = ?, orderItemStatus = ?, "
                                 "Aktiv = ? WHERE ID = ? AND (Bestellmedium IS NULL OR Bestellmedium = ?)"),
                  {medium, today, true, false, id, QString("")})) {
            failed = true;
            break;
        }
    }
    OrderIDList.clear();
    FList.DropCache();
    return failed;
}

qint64 TOrderDatabase::InsertOrderItem(const QString& user, const QString& dateTime, const QString& clientId,
                                       const QString& referenceName, const QString& deliveryType)
{
    const bool pg = IsPostgres();
    QSqlQuery q(Database());
    // PostgreSQL reports the new ID as a result row through RETURNING, and SQLite through
    // lastInsertId. -1 means failure.
    const QString sql = QStringLiteral("INSERT INTO Orderitems (ImUser, ImDate, ClientId, referenceName, DELIVERYTYPE) "
                                       "VALUES (?, ?, ?, ?, ?)") +
                        (pg ? QStringLiteral(" RETURNING ID") : QString());
    if (!Exec(sql, {user, dateTime, clientId, referenceName, deliveryType}, &q)) return -1;
    // The identity of the new row as the engine reports it.
    const QVariant id = pg ? (q.next() ? q.value(0) : QVariant()) : q.lastInsertId();
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    if (!ok) {
        Failed(QStringLiteral("InsertOrderItem"), QStringLiteral("no ID returned"));
        return -1;
    }
    return value;
}

bool TOrderDatabase::SetOrderItemColumns(qint64 id, const QList<QPair<QString, QString>>& columns)
{
    QStringList names;
    QVariantList values;
    // Every name is checked before anything is written, so one unknown, ID or yes/no column fails
    // the whole call.
    for (const auto& [column, value] : columns) {
        const QString name = OrderColumn(column.trimmed());
        if (name.isEmpty() || name == "ID" || ContainsName(kBoolColumns, name))
            return Failed(QStringLiteral("SetOrderItemColumns"), QStringLiteral("no column \"%1\" in Orderitems").arg(column));
        // Names match case-insensitively, so ("notice","a") and ("Notice","b") become a single
        // "Notice" = "b".
        if (const qsizetype at = names.indexOf(name); at >= 0) {
            values[at] = value;   // the later entry wins
            continue;
        }
        names << name;
        values << value;
    }
    // An empty list is success without any statement.
    if (names.isEmpty()) return true;
    QStringList sets;
    for (const QString& n : names)
        sets << Quote(n) + QStringLiteral(" = ?");
    // The ID comes last to match the "?" in WHERE ID = ?.
    values << id;
    FList.DropCache();   // the list shows the row as it is now
    return Exec(QStringLiteral("UPDATE Orderitems SET %1 WHERE ID = ?").arg(sets.join(", ")), values);
}

bool TOrderDatabase::SetOrderItemField(qint64 id, const QString& column, const QString& value)
{
    return SetOrderItemColumns(id, {{column, value}});
}

bool TOrderDatabase::SetMark(qint64 id, bool marked)
{
    FList.DropCache();
    return Exec(QStringLiteral("UPDATE Orderitems SET Aktiv = ? WHERE ID = ?"), {marked, id});
}

bool TOrderDatabase::DeleteOrderItem(qint64 id)
{
    FList.DropCache();
    return Exec(QStringLiteral("DELETE FROM Orderitems WHERE ID = ?"), {id});
}

// ---------------------------------------------------------------------------
// Fitters.

bool TOrderDatabase::InsertFitter(const QString& name)
{
    return Exec(QStringLiteral("INSERT INTO anpassd (anpasser) VALUES (?)"), {name});
}

bool TOrderDatabase::DeleteFitter(const QString& name)
{
    // Names may repeat and anpassd has no key, so the subquery picks the physical address of one
    // matching row and only that row is deleted.
    return Exec(QStringLiteral("DELETE FROM anpassd WHERE %1 = (SELECT %1 FROM anpassd WHERE Anpasser = ? LIMIT 1)")
                    .arg(RowIdentity()),
                {name});
}

QStringList TOrderDatabase::FitterNames()
{
    TTable t;
    QStringList names;
    // A failed query gives the same empty list as a table with no fitters.
    if (!Fetch(QStringLiteral("SELECT Anpasser FROM anpassd"), {}, t, kFitterColumns)) return names;
    for (int r = 0; r < t.size(); ++r)
        names << t.value(r, 0).toString();
    return names;
}

// ---------------------------------------------------------------------------
// Templates and staging.

bool TOrderDatabase::LoadPrintTemplate(const QString& reportLanguage, TemplateLookup lookup, const QString& cltyp,
                                       const QString& clutyp, const QString& variante, TPrintTexts& texts)
{
    // The language becomes part of a table name, so it is checked against the fixed list rather
    // than bound.
    if (!ReportLanguages().contains(reportLanguage))
        return Failed(QStringLiteral("LoadPrintTemplate"), QStringLiteral("no template table for \"%1\"").arg(reportLanguage));
    QString where;
    QVariantList values;
    switch (lookup) {
    case TemplateLookup::TypeSubtypeVariant:
        where = QStringLiteral("cltyp = ? AND clutyp = ? AND variante = ?");
        values = {cltyp, clutyp, variante};
        break;
    case TemplateLookup::TypeVariant:
        where = QStringLiteral("cltyp = ? AND variante = ?");
        values = {cltyp, variante};
        break;
    case TemplateLookup::Subtype:
        where = QStringLiteral("clutyp = ?");
        values = {clutyp};
        break;
    }
    TTable t;
    // No matching row returns false without touching FLastError or texts.
    if (!Fetch(QStringLiteral("SELECT Header, Params1, Params2, Params3, Params4, Params5 FROM %1%2 WHERE %3 LIMIT 1")
                   .arg(kPrintFormat, reportLanguage, where),
               values, t, kTemplateColumns) ||
        t.size() == 0)
        return false;
    // Only non-empty texts overwrite; empty template cells keep whatever the caller put in texts.
    for (int i = 0; i < 6; ++i)
        if (const QString text = t.value(0, i).toString(); !text.isEmpty()) texts.texts[i] = text;
    return true;
}

bool TOrderDatabase::InsertPrintRow(const TPrintRow& row)
{
    QVariantList values;
    for (const QString& v : row.values)
        values << v;
    // Thirteen marks, one per kPrintColumns entry, so row.values must give thirteen values in that
    // order.
    return Exec(QStringLiteral("INSERT INTO PrintTable (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(kPrintColumns.join(", ")),
                values);
}

bool TOrderDatabase::ClearPrintTable()
{
    return Exec(QStringLiteral("DELETE FROM PrintTable"));
}

const TTable& TOrderDatabase::OpenPrintQuery()
{
    // The view selects the PrintTable columns, so rows staged with InsertPrintRow are what the
    // print query shows.
    return OpenList(QStringLiteral("select * from QryParamPrint"), {}, kPrintColumns);
}

// ---------------------------------------------------------------------------

bool StartOrderDatabase(TOrderDatabase& db, const IniFile& ini, const QString& dataDir)
{
    const TOrderDatabaseSettings settings = TOrderDatabaseSettings::FromIni(ini, dataDir);
    // Set before connecting, because EnsureSchema adds these columns to Orderitems.
    db.SetTemplateColumns(TOrderDatabase::TemplateColumnsFromIni(ini));
    if (db.ConnectOrderDatabase(settings)) {
        LogToApplication(kLogSystem, QStringLiteral("Order database: ") + settings.Description());
        return true;
    }
    LogToApplication(kLogError, QStringLiteral("Order database not reachable: ") + settings.Description());
    // The message comes through Misc under a text key, and "*|*" becomes a line break. The program
    // goes on without the order database, and the caller sees false.
    CurrentPrompter().error(
        Misc(QStringLiteral("Die Bestelldatenbank ist nicht erreichbar.*|*Die Anpassung geht weiter; Bestellungen "
                            "können in dieser Sitzung nicht gespeichert werden."),
             "_ERR_OrderDBConnect")
            .replace(QLatin1String("*|*"), QLatin1String("\r\n")));
    return false;
}

}  // namespace kepo

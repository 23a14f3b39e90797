// The order database: the order list (`Orderitems`), the practice's master
// data (`client`), the fitters (`anpassd`), the staging table of the printed
// form (`PrintTable`, read through the view `QryParamPrint`) and the
// template tables "PRINTFORMAT" + report language.
//
// SQLite by default (file "KepO.sqlite" in the data folder); PostgreSQL for a
// practice whose workstations share one order database, chosen in section
// [DATABASE] of the settings file. The schema is created on first connect and
// upgraded in place when tables or columns are missing. Every value is a
// bound parameter; a column or table name is used in a statement only after
// it was checked against the schema.
//
// The list cursor of the order sheet is the last table an operation opened
// (ListCursor()); row operations name the row by its `ID`.
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>

namespace kepo {

class IniFile;

// Where the order database lives.
struct TOrderDatabaseSettings {
    enum class Engine { SQLite, PostgreSQL };
    Engine engine = Engine::SQLite;
    QString sqliteFile;       // SQLite: the database file
    QString host;             // PostgreSQL: host name, address or socket folder
    int port = 5432;
    QString database;
    QString user;             // the password comes from the PostgreSQL password file, never from here
    QString schema;           // optional schema (created when missing)
    QString connectOptions;   // further libpq options, "key=value;..."

    // [DATABASE] Engine ("SQLite" or "PostgreSQL"), Host, Port, Database,
    // User, Schema, Options; SQLite file: dataDir + "KepO.sqlite".
    static TOrderDatabaseSettings FromIni(const IniFile& ini, const QString& dataDir);
    // For the log.
    QString Description() const;
};

// Rows of a query, with the columns named as the schema spells them. A
// table is either filled at once or, for the order list, knows only the row
// IDs in their order and reads the rows page by page when they are asked for
// (a page again after DropCache()).
class TTable {
public:
    // Reads the rows of the given IDs, in that order (an ID without a row
    // gives a row of null values).
    using Loader = std::function<bool(const QList<qint64>& ids, QList<QVariantList>& rows)>;

    QStringList columns;

    int size() const { return int(m_lazy ? m_ids.size() : m_rows.size()); }
    int column(const QString& name) const;   // ignoring case; -1 when absent
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& name) const;
    QString text(int row, const QString& name) const;
    QVariantList row(int row) const;

    void appendRow(QVariantList row) { m_rows.append(std::move(row)); }
    void setLazy(QList<qint64> ids, Loader loader);
    void DropCache() const { m_pages.clear(); }
    static constexpr int kPageRows = 200;

private:
    const QVariantList* find(int row) const;

    QList<QVariantList> m_rows;
    bool m_lazy = false;
    QList<qint64> m_ids;
    Loader m_loader;
    mutable QHash<int, QList<QVariantList>> m_pages;
};

// Table `client`: the practice's master data.
struct TClientData {
    QString clientName, clientid, street, city, isoCountryCode, zip, fax, phone, responsemail;
    bool operator==(const TClientData&) const = default;
};

// Texts of the printed form: `Header`, `Params1`..`Params5`.
struct TPrintTexts {
    std::array<QString, 6> texts;
};

// One row of `PrintTable`, in column order: header, params1..params5,
// options, fitter, ReferenceName, eyeside, exchange, DeliveryDate, Notice.
struct TPrintRow {
    std::array<QString, 13> values;
};

class TOrderDatabase {
public:
    enum class TemplateLookup { TypeSubtypeVariant, TypeVariant, Subtype };

    TOrderDatabase();
    ~TOrderDatabase();
    TOrderDatabase(const TOrderDatabase&) = delete;
    TOrderDatabase& operator=(const TOrderDatabase&) = delete;

    // Lens-parameter columns of `Orderitems`: the values of [TEMPLATEID].
    void SetTemplateColumns(const QStringList& columns) { FTemplateColumns = columns; }
    static QStringList TemplateColumnsFromIni(const IniFile& ini);

    // Opens the connection, creates or upgrades the schema and opens the
    // list cursor on the order list. False on any failure (LastError()).
    bool ConnectOrderDatabase(const TOrderDatabaseSettings& settings);
    bool IsConnected() const;
    void Disconnect();
    QString LastError() const { return FLastError; }
    TOrderDatabaseSettings::Engine Engine() const { return FSettings.engine; }

    // Master data: 0 name present, 2 only the customer number, 3 neither, -1 error.
    int LoadClientData();
    const TClientData& Client() const { return FClient; }
    bool SaveClientData(const TClientData& client);

    // Clears every mark, then lists the rows whose column equals the value
    // ("true"/"false" for yes/no columns), newest transmission first.
    const TTable& ShowOrderList(const QString& column, const QString& value);
    // All rows of a table or view of the schema.
    const TTable& Gridrefresh(const QString& table);
    const TTable& MarkedOpenOrders();
    int CountMarkedDoneOrders();   // -1 on error
    const TTable& MarkedDoneOrders();
    const TTable& OrderItemById(qint64 id);
    // The list cursor: what the last list operation opened.
    const TTable& ListCursor() const { return FList; }

    // Marks the rows of OrderIDList as transmitted by `medium` ("Fax",
    // "EMail") today; rows already transmitted stay as they are. False on
    // success, true when a statement failed (the rest is then skipped). The
    // list is cleared in both cases.
    bool MarkOrdersSent(QStringList& OrderIDList, const QString& medium);

    // New open, unmarked row; its ID as the engine reports it, -1 on error.
    qint64 InsertOrderItem(const QString& user, const QString& dateTime, const QString& clientId,
                           const QString& referenceName, const QString& deliveryType);
    // Sets the given columns of a row (one statement). Fails, changing
    // nothing, when a column is not in `Orderitems`.
    bool SetOrderItemColumns(qint64 id, const QList<QPair<QString, QString>>& columns);
    // Single-field edits (`Notice`, `referenceName`, `deliveryDate`,
    // `EyeSide`, `Fitter`, ...) and the selection mark.
    bool SetOrderItemField(qint64 id, const QString& column, const QString& value);
    bool SetMark(qint64 id, bool marked);
    bool DeleteOrderItem(qint64 id);

    // Fitters (`anpassd`).
    bool InsertFitter(const QString& name);
    bool DeleteFitter(const QString& name);   // one row of that name
    QStringList FitterNames();

    // Template table of the report language ("DEU", "ENG", "ITA", "ESN",
    // "PLK"): true when a row matched; its non-empty texts replace those in
    // `texts`. The default row has all three keys "DEF*".
    bool LoadPrintTemplate(const QString& reportLanguage, TemplateLookup lookup, const QString& cltyp,
                           const QString& clutyp, const QString& variante, TPrintTexts& texts);

    // Staging for the printed form.
    bool InsertPrintRow(const TPrintRow& row);
    bool ClearPrintTable();
    const TTable& OpenPrintQuery();

    // Columns an export skips (exact names, with case).
    static const QStringList& ExcludedColumns();
    static bool IsExcludedColumn(const QString& displayName);
    // Columns of `Orderitems` as the schema spells them.
    QStringList OrderItemColumns() const { return FOrderColumns; }
    static constexpr int kMaxOrderItemColumns = 100;
    // Fixed columns of `Orderitems` (without the [TEMPLATEID] ones).
    static const QStringList& FixedOrderItemColumns();
    static const QStringList& ReportLanguages();

    QSqlDatabase Database() const;

private:
    bool Exec(const QString& sql, const QVariantList& values = {}, QSqlQuery* out = nullptr);
    // Column names of a result are spelled as `spelling` has them.
    const TTable& OpenList(const QString& sql, const QVariantList& values, const QStringList& spelling);
    bool Fetch(const QString& sql, const QVariantList& values, TTable& table, const QStringList& spelling);
    const QStringList& SpellingOf(const QString& table) const;
    // The list cursor on the order rows of a WHERE clause, read page by page.
    bool OpenOrderList(const QString& where, const QVariantList& values, bool newestTransmissionFirst);
    bool LoadRows(const QList<qint64>& ids, QList<QVariantList>& rows);
    bool EnsureSchema();
    bool EnsureTable(const QString& table, const QStringList& columns, bool& created);
    bool SeedTemplates(const QString& language);
    void ReadOrderColumns();
    QString Quote(const QString& column) const;
    QString RowIdentity() const;
    bool IsPostgres() const { return FSettings.engine == TOrderDatabaseSettings::Engine::PostgreSQL; }
    QSqlRecord TableRecord(const QString& table) const;
    QString OrderColumn(const QString& name) const;   // schema spelling, empty when absent
    bool Failed(const QString& what, const QString& error);

    QString FConnection;
    TOrderDatabaseSettings FSettings;
    QStringList FTemplateColumns;
    QStringList FOrderColumns;
    TTable FList;
    TClientData FClient;
    QString FLastError;
};

// Start-up: connects with the settings of the file and logs the engine
// ("SYSTEM: ") or the failure ("ERROR: ", driver text, never a password);
// on failure the fitter is told once that orders cannot be stored.
bool StartOrderDatabase(TOrderDatabase& db, const IniFile& ini, const QString& dataDir);

}  // namespace kepo

/*
 * Carries a previous installation's orders, client row and fitters, plus the practice address from
 * its settings file, into the new installation's database. Run routes application logging into the
 * updater's own log and loads the new and old settings files found through TUpdaterPaths. It then
 * connects the new database, reads the old one whole into a TLegacyDatabase and hashes its bytes,
 * and passes all of it to CopyAndUpdate. CopyAndUpdate makes every write through one Writer inside
 * a single transaction, so any failing step rolls back all of them. The copy works only from the
 * in-memory tables, so the old file must be read completely first.
 */
#include "migration/kepo_updater.h"

#include "localization/texts.h"
#include "migration/legacy_database.h"
#include "platform/ini_file.h"
#include "platform/prompter.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kepo {

const QString TKepoUpdater::kTitle = QStringLiteral("KEPO Updater");

namespace {

// folder + name, spelled as the folder has it when a file of that name in any case exists.
QString FindNoCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    // An exact match wins; otherwise the first entry equal to name ignoring case, in entryList
    // order. With no match the name is returned as given, so the path may not exist and callers
    // check it themselves, as Run does with isFile.
    if (dir.exists(name)) return dir.filePath(name);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return dir.filePath(name);
}

QString WithSlash(QString folder)
{
    // Appends '/' only when missing: "a" becomes "a/", "a/" stays "a/". BackupFolder relies on
    // this to join its levels.
    if (!folder.endsWith('/')) folder += '/';
    return folder;
}

// Data folder of the fitting application: program folder + [PATH] DATABASE.
QString DataFolder(const QString& programDir, const IniFile& ini)
{
    QString relative = ini.ReadString(QStringLiteral("PATH"), QStringLiteral("DATABASE"), QString()).trimmed();
    // Backslashes become slashes and leading slashes are dropped, so "\Data" from the INI resolves
    // under programDir rather than at the filesystem root.
    relative.replace('\\', '/');
    while (relative.startsWith('/')) relative.remove(0, 1);
    return QDir::cleanPath(QDir(programDir).filePath(relative));
}

bool IsIdentifier(const QString& name)
{
    // Column names are spliced into ALTER TABLE and INSERT text rather than bound. Only a letter
    // or underscore followed by at most 62 letters, digits or underscores passes, which is 63
    // characters in all.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

bool ToBool(const QVariant& v)
{
    // A real bool is returned as is. Anything else is compared as trimmed lower-case text, so
    // "-1", "WAHR" and " yes " are true, while null, "" and "0" are false.
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const QString t = v.toString().trimmed().toLower();
    return t == "true" || t == "1" || t == "-1" || t == "wahr" || t == "yes";
}

// The order matters: the client values and their SET or INSERT column list are both built from
// this list, and the client INSERT has exactly nine placeholders to match these nine names.
const QStringList kClientColumns = {"clientName", "clientid", "street", "city", "isoCountryCode",
                                    "zip",        "fax",      "phone",  "responsemail"};

// Statements of one copy, on the new database's connection, inside its transaction.
class Writer {
public:
    // m_pg selects PostgreSQL spellings: lower-case table names for record lookups and ctid as row
    // identity. Otherwise SQLite's rowid is used.
    Writer(QSqlDatabase db, bool pg) : m_db(std::move(db)), m_pg(pg) {}

    // An empty values list runs sql directly; otherwise the statement is prepared and each value
    // bound positionally in list order. On failure the statement text and the driver error are
    // kept in m_error, which CopyAndUpdate reports after rolling back.
    bool Exec(const QString& sql, const QVariantList& values, QSqlQuery* out = nullptr)
    {
        QSqlQuery local(m_db);
        // A caller-supplied query keeps the result so the caller can call next() on it; the local
        // query's result is discarded.
        QSqlQuery& q = out ? *out : local;
        q.setForwardOnly(true);
        // The comma expression binds only after prepare succeeded, then executes; either failure
        // takes the error branch.
        if (values.isEmpty() ? !q.exec(sql) : (!q.prepare(sql) || (Bind(q, values), !q.exec()))) {
            m_error = sql + QStringLiteral(": ") + q.lastError().text();
            return false;
        }
        return true;
    }
    // Columns of a table of the new database, as the engine spells them.
    QStringList Columns(const QString& table) const
    {
        QStringList names;
        // PostgreSQL folds unquoted names to lower case, so "Orderitems" is looked up as
        // "orderitems" there. An unknown table gives an empty list.
        const QSqlRecord r = m_db.record(m_pg ? table.toLower() : table);
        for (int i = 0; i < r.count(); ++i)
            names << r.fieldName(i);
        return names;
    }
    // Used in UPDATE client to target a single row without relying on any key column.
    QString RowIdentity() const { return m_pg ? QStringLiteral("ctid") : QStringLiteral("rowid"); }
    QString Error() const { return m_error; }
    void SetError(const QString& e) { m_error = e; }

private:
    static void Bind(QSqlQuery& q, const QVariantList& values)
    {
        for (const QVariant& v : values)
            q.addBindValue(v);
    }
    QSqlDatabase m_db;
    bool m_pg;
    QString m_error;
};

// Returns the index of the first case-insensitive match, or -1 when name is absent.
int IndexNoCase(const QStringList& list, const QString& name)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace

// ---------------------------------------------------------------------------

QString TUpdaterPaths::BackupFolder() const
{
    QString folder = WithSlash(currentDir);
    // Each level is resolved case-insensitively inside the folder found so far, so
    // currentDir/kepo/backup/pre-1207/ is accepted. A missing level keeps the spelling given here,
    // and the result always ends with '/'.
    for (const QString& part : {QStringLiteral("KEPO"), QStringLiteral("Backup"), QStringLiteral("PRE-1207")})
        folder = WithSlash(FindNoCase(folder, part));
    return folder;
}

QString TUpdaterPaths::NewSettingsFile() const { return FindNoCase(currentDir, QStringLiteral("Kepo.ini")); }
QString TUpdaterPaths::OldSettingsFile() const { return FindNoCase(BackupFolder(), QStringLiteral("KEPO.ini")); }

QString TUpdaterPaths::OldDatabase() const
{
    const QString sqlite = FindNoCase(BackupFolder(), QStringLiteral("KepO.sqlite"));
    // KepO.sqlite is preferred whenever it is a file. Otherwise the .mdb path is returned whether
    // or not it exists, and Run checks it.
    return QFileInfo(sqlite).isFile() ? sqlite : FindNoCase(BackupFolder(), QStringLiteral("KepO.mdb"));
}

QString TUpdaterPaths::LogFileName() const { return QDir(programDir).filePath(QStringLiteral("KEPOUpDate.LOG")); }

TCatalogData TCatalogData::FromIni(const IniFile& ini)
{
    const QString s = QStringLiteral("CATALOG");
    TCatalogData c;
    // Each missing key reads as an empty string; an empty Name later keeps the catalog from being
    // written.
    c.Name = ini.ReadString(s, "Name", QString());
    c.clientID = ini.ReadString(s, "clientID", QString());
    c.responseMail = ini.ReadString(s, "responseMail", QString());
    c.street = ini.ReadString(s, "street", QString());
    c.zip = ini.ReadString(s, "zip", QString());
    c.city = ini.ReadString(s, "city", QString());
    c.phone = ini.ReadString(s, "phone", QString());
    c.Fax = ini.ReadString(s, "Fax", QString());
    return c;
}

// ---------------------------------------------------------------------------

TKepoUpdater::TKepoUpdater(TUpdaterPaths paths) : FPaths(std::move(paths)) {}

void TKepoUpdater::Fail(const QString& logText, const QString& message)
{
    // The technical text goes to the log, and the translated message goes to the user under the
    // updater's caption.
    FLog.Add(kLogError, logText);
    CurrentPrompter().error(message, kTitle);
}

TKepoUpdater::Result TKepoUpdater::Run()
{
    // Reset first, so every early return reports zero copied rows.
    FCopiedOrders = 0;
    FLog.SetFileName(FPaths.LogFileName());
    LogFile* previousLog = ApplicationLog();
    // For the length of Run, code called here logs into KEPOUpDate.LOG. The Restore guard puts the
    // previous log back on every return path.
    SetApplicationLog(&FLog);
    struct Restore {
        LogFile* log;
        ~Restore() { SetApplicationLog(log); }
    } restore{previousLog};

    FLog.Add(kLogSystem, QStringLiteral("Programm gestartet"));

    IniFile newIni;
    const bool newIniPresent = QFileInfo(FPaths.NewSettingsFile()).isFile();
    // A missing new settings file is reported but does not stop the run. newIni stays empty, so
    // database settings are read from an empty IniFile and the catalog address is not written.
    if (newIniPresent) {
        newIni.load(FPaths.NewSettingsFile());
        FLog.Add(kLogSystem, QStringLiteral("KEPO.INI im Programmverzeichnis ist vorhanden"));
    } else {
        CurrentPrompter().error(Misc(QStringLiteral("Es konnte keine KEPO.INI im Programmverzeichnis gefunden werden "),
                                     QStringLiteral("_ERR_UpdNoIni")),
                                kTitle);
        FLog.Add(kLogError, QStringLiteral("KEPO.INI ist nicht im Programmverzeichnis vorhanden"));
    }

    // Without the old settings file nothing is touched; main treats this result as success.
    if (!QFileInfo(FPaths.OldSettingsFile()).isFile()) {
        FLog.Add(kLogError, QStringLiteral("KEPO.INI ist nicht im Backupverzeichnis vorhanden"));
        return Result::NoBackupSettings;
    }
    const IniFile oldIni(FPaths.OldSettingsFile());
    const TCatalogData catalog = TCatalogData::FromIni(oldIni);
    FLog.Add(kLogSystem, QStringLiteral("Alle relevanten Daten wurden ausgelesen!"));

    // The new database, where the fitting application finds it.
    TOrderDatabase db;
    db.SetTemplateColumns(TOrderDatabase::TemplateColumnsFromIni(newIni));
    const TOrderDatabaseSettings settings = TOrderDatabaseSettings::FromIni(newIni, DataFolder(FPaths.programDir, newIni));
    // The SQLite file's folder is created first, so a data folder that does not exist yet does not
    // stop the connection.
    if (settings.engine == TOrderDatabaseSettings::Engine::SQLite) QDir().mkpath(QFileInfo(settings.sqliteFile).path());
    if (!db.ConnectOrderDatabase(settings)) {
        Fail(QStringLiteral("Neue Bestelldatenbank nicht erreichbar: ") + settings.Description(),
             Misc(QStringLiteral("Die neue Bestelldatenbank ist nicht erreichbar: %s"), QStringLiteral("_ERR_UpdNewDB"))
                 .replace(QLatin1String("%s"), settings.Description()));
        return Result::NewDatabaseFailed;
    }
    FLog.Add(kLogSystem, QStringLiteral("Neue Bestelldatenbank: ") + settings.Description());

    // The old database, read whole before anything is written.
    TLegacyDatabase old;
    bool haveOld = false;
    QByteArray digest;
    const QString oldFile = FPaths.OldDatabase();
    // A missing old database is not an error: haveOld stays false, and only the catalog address
    // can be carried over.
    if (QFileInfo(oldFile).isFile()) {
        QString error;
        QFile f(oldFile);
        // The SHA-256 hex of the file's bytes identifies this backup in kepoupdate whatever its
        // path. It stays empty only when the file cannot be opened.
        if (f.open(QIODevice::ReadOnly)) digest = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
        // An unopenable file counts as unreadable. When ReadLegacyDatabase left no message, the
        // QFile's error string is used instead.
        if (digest.isEmpty() || !ReadLegacyDatabase(oldFile, old, error)) {
            if (error.isEmpty()) error = f.errorString();
            Fail(QStringLiteral("Alte Bestelldatenbank nicht lesbar: ") + QDir::toNativeSeparators(oldFile) + " (" + error + ")",
                 Misc(QStringLiteral("Die alte Bestelldatenbank %s kann nicht gelesen werden; es wurden keine Daten übernommen."),
                      QStringLiteral("_ERR_UpdOldDB"))
                         .replace(QLatin1String("%s"), QDir::toNativeSeparators(oldFile)) +
                     QStringLiteral("\r\n") + error);
            return Result::OldDatabaseBroken;
        }
        haveOld = true;
    }

    std::optional<TCatalogData> update;
    // Master data is written only when the new settings file existed and the old CATALOG section
    // names a practice.
    if (newIniPresent && !catalog.Name.isEmpty()) update = catalog;
    bool alreadyDone = false;
    QString error;
    if (!CopyAndUpdate(db, haveOld ? &old : nullptr, digest, update, alreadyDone, error)) {
        // The rollback discarded every counted row, so the count is zeroed to match.
        FCopiedOrders = 0;
        Fail(QStringLiteral("Datenübernahme abgebrochen, die neue Bestelldatenbank bleibt unverändert: ") + error,
             Misc(QStringLiteral("Die Daten konnten nicht übernommen werden; die neue Bestelldatenbank bleibt unverändert."),
                  QStringLiteral("_ERR_UpdCopy")) +
                 QStringLiteral("\r\n") + error);
        return Result::CopyFailed;
    }
    if (alreadyDone)
        FLog.Add(kLogSystem, QStringLiteral("Die Daten der Sicherung wurden bereits übernommen: ") + QDir::toNativeSeparators(oldFile));
    else if (haveOld)
        FLog.Add(kLogSystem, QStringLiteral("%1 Bestellungen übernommen aus ").arg(FCopiedOrders) + QDir::toNativeSeparators(oldFile));
    if (update) FLog.Add(kLogSystem, QStringLiteral("Stammdaten übernommen"));
    // AlreadyCarriedOver takes precedence even though the catalog address may still have been
    // written.
    return alreadyDone ? Result::AlreadyCarriedOver : Result::Done;
}

bool TKepoUpdater::CopyAndUpdate(TOrderDatabase& db, const TLegacyDatabase* old, const QByteArray& digest,
                                 const std::optional<TCatalogData>& catalog, bool& alreadyDone, QString& error)
{
    // Writer shares this connection, so each of its statements runs inside the transaction opened
    // below. If the transaction cannot start, nothing is written.
    QSqlDatabase sql = db.Database();
    const bool pg = db.Engine() == TOrderDatabaseSettings::Engine::PostgreSQL;
    Writer w(sql, pg);
    if (!sql.transaction()) {
        error = sql.lastError().text();
        return false;
    }
    // Test hook. When InjectFailure returns true for a table and zero-based row, the message
    // counts from one ("row 0" becomes "row 2"… rather, row 0 becomes "row 1"). The step then
    // returns false, which leads to the rollback.
    auto injected = [this, &w](const QString& table, int row) {
        if (InjectFailure && InjectFailure(table, row)) {
            w.SetError(QStringLiteral("%1, row %2: injected failure").arg(table).arg(row + 1));
            return true;
        }
        return false;
    };
    // Returns false at the first failing step and leaves the error text in w.
    auto copy = [&]() -> bool {
        if (old) {
            QSqlQuery q(sql);
            // kepoupdate is created on demand. A row with this digest means an earlier run already
            // copied the same file contents, even from another path, so the order, client and
            // fitter steps are skipped. The hex digest is Latin-1 text.
            if (!w.Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS kepoupdate (source TEXT, digest TEXT, migrated TEXT)"), {}) ||
                !w.Exec(QStringLiteral("SELECT count(*) FROM kepoupdate WHERE digest = ?"), {QString::fromLatin1(digest)}, &q) ||
                !q.next())
                return false;
            alreadyDone = q.value(0).toInt() > 0;
        }
        if (old && !alreadyDone) {
            // Orderitems: every row, by column name; the row key is the new table's own.
            QStringList newColumns = w.Columns(QStringLiteral("Orderitems"));
            QStringList names;
            QList<int> from;
            for (int c = 0; c < old->orderItems.columns.size(); ++c) {
                const QString name = old->orderItems.columns[c];
                if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) continue;
                if (!IsIdentifier(name)) {
                    w.SetError(QStringLiteral("Orderitems: column name \"%1\" not allowed").arg(name));
                    return false;
                }
                if (IndexNoCase(newColumns, name) < 0) {
                    // An unknown column is added as TEXT, but only while the table has fewer than
                    // kMaxOrderItemColumns columns.
                    if (newColumns.size() >= TOrderDatabase::kMaxOrderItemColumns) {
                        w.SetError(QStringLiteral("Orderitems: no room for column %1").arg(name));
                        return false;
                    }
                    if (!w.Exec(QStringLiteral("ALTER TABLE Orderitems ADD COLUMN %1 TEXT").arg(name), {})) return false;
                    newColumns << name;
                    FLog.Add(kLogSystem, QStringLiteral("Spalte %1 in Orderitems angelegt").arg(name));
                }
                names << name;
                from << c;
            }
            // One placeholder per name: three names give "VALUES (?, ?, ?)".
            const QString insert = QStringLiteral("INSERT INTO Orderitems (%1) VALUES (%2)")
                                       .arg(names.join(", "), QStringList(names.size(), QStringLiteral("?")).join(", "));
            for (int r = 0; r < old->orderItems.size(); ++r) {
                if (injected(QStringLiteral("Orderitems"), r)) return false;
                QVariantList values;
                for (int i = 0; i < names.size(); ++i) {
                    const QVariant v = old->orderItems.value(r, from[i]);
                    // Aktiv is always written false, and orderItemStatus goes through ToBool. All
                    // other values are copied as text, and a null stays a string-typed null rather
                    // than becoming "".
                    if (names[i].compare(QLatin1String("Aktiv"), Qt::CaseInsensitive) == 0) values << false;
                    else if (names[i].compare(QLatin1String("orderItemStatus"), Qt::CaseInsensitive) == 0) values << ToBool(v);
                    else values << (v.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v.toString()));
                }
                if (!w.Exec(insert, values)) return false;
                // Counts only rows whose insert succeeded; Run reports this count.
                ++FCopiedOrders;
            }
            // client: one row; the old installation's last row becomes the first row.
            if (old->client.size() > 0) {
                if (injected(QStringLiteral("client"), 0)) return false;
                const int last = old->client.size() - 1;
                QVariantList values;
                for (const QString& c : kClientColumns)
                    values << old->client.text(last, c);
                QSqlQuery q(sql);
                if (!w.Exec(QStringLiteral("SELECT count(*) FROM client"), {}, &q) || !q.next()) return false;
                QStringList sets;
                for (const QString& c : kClientColumns)
                    sets << c + QStringLiteral(" = ?");
                const QString statement =
                    q.value(0).toInt() == 0
                        ? QStringLiteral("INSERT INTO client (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(kClientColumns.join(", "))
                        : QStringLiteral("UPDATE client SET %1 WHERE %2 = (SELECT %2 FROM client LIMIT 1)")
                              .arg(sets.join(", "), w.RowIdentity());
                if (!w.Exec(statement, values)) return false;
            }
            // anpassd: fitters the new list does not have yet.
            QSqlQuery q(sql);
            // Fitter names are compared exactly, case included, against names already present and
            // those added in this loop, so a name repeated in the old table is inserted once.
            // Empty names, and a table without an Anpasser column, add nothing.
            if (!w.Exec(QStringLiteral("SELECT Anpasser FROM anpassd"), {}, &q)) return false;
            QStringList present;
            while (q.next())
                present << q.value(0).toString();
            const int name = old->fitters.column(QStringLiteral("Anpasser"));
            for (int r = 0; name >= 0 && r < old->fitters.size(); ++r) {
                const QString fitter = old->fitters.text(r, QStringLiteral("Anpasser"));
                if (fitter.isEmpty() || present.contains(fitter)) continue;
                if (injected(QStringLiteral("anpassd"), r)) return false;
                if (!w.Exec(QStringLiteral("INSERT INTO anpassd (anpasser) VALUES (?)"), {fitter})) return false;
                present << fitter;
            }
            // The file and digest are recorded only after every copy step succeeded, inside the
            // same transaction. A rolled-back run leaves no record, so the next run copies again.
            if (!w.Exec(QStringLiteral("INSERT INTO kepoupdate (source, digest, migrated) VALUES (?, ?, ?)"),
                        {old->fileName, QString::fromLatin1(digest), QDateTime::currentDateTime().toString(Qt::ISODate)}))
                return false;
        }
        // Runs whether or not orders were copied, and after the client copy, so the settings-file
        // address overwrites the one just taken from the old client row. isoCountryCode is not
        // among these columns and keeps its value on UPDATE.
        if (catalog) {
            // The practice's address from the old settings file, on the row the application reads.
            QSqlQuery q(sql);
            if (!w.Exec(QStringLiteral("SELECT count(*) FROM client"), {}, &q) || !q.next()) return false;
            const QVariantList values = {catalog->Name, catalog->clientID, catalog->street, catalog->city,
                                         catalog->zip,  catalog->Fax,      catalog->phone,  catalog->responseMail};
            const QString statement =
                q.value(0).toInt() == 0
                    ? QStringLiteral("INSERT INTO client (clientName, clientid, street, city, zip, fax, phone, responsemail) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                    : QStringLiteral("UPDATE client SET clientName = ?, clientid = ?, street = ?, city = ?, zip = ?, fax = ?, "
                                     "phone = ?, responsemail = ? WHERE %1 = (SELECT %1 FROM client LIMIT 1)")
                          .arg(w.RowIdentity());
            if (!w.Exec(statement, values)) return false;
        }
        return true;
    };
    // A failed step or a failed commit rolls back everything. The Writer's message is preferred
    // because it names the statement; otherwise the connection's last error is used, for example
    // one from commit.
    if (!copy() || !sql.commit()) {
        error = w.Error().isEmpty() ? sql.lastError().text() : w.Error();
        sql.rollback();
        return false;
    }
    return true;
}

}  // namespace kepo

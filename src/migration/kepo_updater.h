// The migration run after an update: carries the order list, the practice's
// master data and the fitters of the previous installation (kept in the
// backup folder) into the new installation's order database, and writes the
// practice's address from the old settings file into it.
//
// The copy is one transaction: a failure part-way leaves the new database as
// it was. A backup already carried over (same file contents) is not copied
// again; the table `kepoupdate` of the new database remembers it.
#pragma once

#include "platform/log.h"
#include "records/order_database.h"

#include <QString>

#include <functional>
#include <optional>

namespace kepo {

class IniFile;
struct TLegacyDatabase;

// Where the migration finds its files. The backup folder and the new settings
// file are relative to the folder the program is started in; the log lives
// next to the program. File names are matched without regard to case.
struct TUpdaterPaths {
    QString currentDir;
    QString programDir;

    QString BackupFolder() const;      // currentDir + "KEPO/Backup/PRE-1207/"
    QString NewSettingsFile() const;   // currentDir + "Kepo.ini"
    QString OldSettingsFile() const;   // backup folder + "KEPO.ini"
    // The previous order database in the backup folder: "KepO.sqlite" when
    // there is one, else "KepO.mdb" (the Jet file of the Windows installation).
    QString OldDatabase() const;
    QString LogFileName() const;       // programDir + "KEPOUpDate.LOG"
};

// Section CATALOG of the old settings file.
struct TCatalogData {
    QString Name, clientID, responseMail, street, zip, city, phone, Fax;
    static TCatalogData FromIni(const IniFile& ini);
};

class TKepoUpdater {
public:
    enum class Result {
        Done,                 // copied (or nothing to copy) and master data written
        AlreadyCarriedOver,   // this backup was copied by an earlier run; master data written
        NoBackupSettings,     // no old settings file: nothing done
        NewDatabaseFailed,    // the new database could not be opened
        OldDatabaseBroken,    // the old database exists but cannot be read: nothing written
        CopyFailed,           // the copy failed part-way: the new database is unchanged
    };

    explicit TKepoUpdater(TUpdaterPaths paths);

    Result Run();

    const LogFile& Log() const { return FLog; }
    // Rows copied by the last run.
    int CopiedOrders() const { return FCopiedOrders; }

    // Tests: called before each row is written ("Orderitems", "client",
    // "anpassd", row index); true makes that write fail.
    std::function<bool(const QString& table, int row)> InjectFailure;

    // Caption of message boxes.
    static const QString kTitle;

private:
    bool CopyAndUpdate(TOrderDatabase& db, const TLegacyDatabase* old, const QByteArray& digest,
                       const std::optional<TCatalogData>& catalog, bool& alreadyDone, QString& error);
    void Fail(const QString& logText, const QString& message);

    TUpdaterPaths FPaths;
    LogFile FLog;
    int FCopiedOrders = 0;
};

}  // namespace kepo

// The previous installation's order database, read whole: the tables
// `Orderitems`, `client` and `anpassd` of an SQLite file ("KepO.sqlite") or of
// a Jet file ("KepO.mdb", read with libmdb). Nothing is ever written to it.
#pragma once

#include "records/order_database.h"

#include <QString>

namespace kepo {

struct TLegacyDatabase {
    QString fileName;
    TTable orderItems;   // columns as the file spells them, rows in table order
    TTable client;
    TTable fitters;      // `anpassd`; empty when the file has no such table
};

// Reads the file; false with `error` set when it cannot be opened or a table
// cannot be read. `Orderitems` and `client` must exist, `anpassd` may be missing.
bool ReadLegacySqlite(const QString& fileName, TLegacyDatabase& out, QString& error);
bool ReadLegacyJet(const QString& fileName, TLegacyDatabase& out, QString& error);
// By the file's suffix: ".mdb" Jet, else SQLite.
bool ReadLegacyDatabase(const QString& fileName, TLegacyDatabase& out, QString& error);

}  // namespace kepo

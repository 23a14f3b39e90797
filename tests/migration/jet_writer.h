// Test helper: writes a small Jet 4 database file (the format of the Windows
// installation's "KepO.mdb") from the documented page layout: header page,
// the system catalogue MSysObjects, one table definition and one data page
// per table. Columns are long integers, yes/no or text; every table fits its
// rows on one data page. A date column takes a QDate or QDateTime.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kepo::test {

struct TJetColumn {
    enum class Kind { Long, Bool, Text, Date };
    QString name;
    Kind kind = Kind::Text;
};

struct TJetTable {
    QString name;
    QList<TJetColumn> columns;
    QList<QVariantList> rows;   // one value per column; a null QVariant is a null value
};

// False when the file cannot be written or a table does not fit its page.
bool WriteJetDatabase(const QString& fileName, const QList<TJetTable>& tables);

}  // namespace kepo::test

// The online order of the order sheet: the marked open rows go out as one XML
// order document to the maker's order service; only an accepted document
// marks its rows "EMail".
#pragma once

#include "order_exchange/xml_order.h"
#include "records/order_database.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kepo {

class LogFile;
class Prompter;
class TWebClient;

// One row of table Orderitems: its ID and every column (display name, value
// as text) in column order.
struct TOrderRow {
    QString id;
    QList<QPair<QString, QString>> columns;
    QString value(const QString& column) const;
};

// What the online order needs of the order database.
class IOrderRows {
public:
    virtual ~IOrderRows() = default;
    // The first row of table client; false when it cannot be read.
    virtual bool ReadClient(TClientData& client) = 0;
    // The marked open rows (Aktiv and not orderItemStatus) in cursor order;
    // false when they cannot be read.
    virtual bool MarkedOpenRows(QList<TOrderRow>& rows) = 0;
    // For each ID in order: a row whose Bestellmedium is non-empty is left as
    // it is; else Bestellmedium = medium, generationDate = today's date,
    // orderItemStatus true, Aktiv false. False when an update failed.
    virtual bool MarkOrdersSent(const QStringList& ids, const QString& medium) = 0;
};

// The order item of one row: articleName CLTYPE["-"CLGEOM], referenceName,
// deliveryDate, adressID and referenceID "1", clientOrderItemID the position
// of the row's last column; feature slot i = column i unless excluded
// (TOrderDatabase::ExcludedColumns) or empty, its template identifier the
// column name without its first "_".
// False (item unusable) when a column to export lies beyond the 100 slots.
bool OrderItemFromRow(const TOrderRow& row, TOrderItemTag& item);

// Sends an XML order document to the order service (UploadFile with the
// practice's mail address, customer number and name, the file attached).
// True only when the service answered true; every failure is logged and
// shown with its reason.
bool SendOrderToWebService(const QString& file, IOrderRows& rows, TWebClient& web, LogFile* log,
                           Prompter& prompter);

struct TOnlineOrderEnv {
    QString programFolder;
    QString exportSetting;    // key EXPORT of section PATH
    QString versionText;      // GetVersionText
    QDateTime now;
    LogFile* log = nullptr;
};

// The rows of the order database.
class TOrderDatabaseRows : public IOrderRows {
public:
    explicit TOrderDatabaseRows(TOrderDatabase& db) : FDb(db) {}
    bool ReadClient(TClientData& client) override;
    bool MarkedOpenRows(QList<TOrderRow>& rows) override;
    bool MarkOrdersSent(const QStringList& ids, const QString& medium) override;

private:
    TOrderDatabase& FDb;
};

class TOnlineOrder {
public:
    enum class Result {
        NothingMarked,   // "Sie haben keine Bestellung ausgewählt!" shown
        Failed,          // not sent (reason shown and logged); rows stay open
        Sent,            // accepted, rows marked "EMail"
        SentNotMarked,   // accepted, marking failed: the rows are never sent again
        Busy,            // an online order is running
    };

    // MailOrderBtnClick without the grid: writes the document to XMLFileName,
    // sends it and marks the rows on acceptance.
    Result Run(IOrderRows& rows, TXMLOrder& writer, TWebClient& web, const TOnlineOrderEnv& env,
               Prompter& prompter);

    // Full path of the document of the last online order.
    QString XMLFileName() const { return FXMLFileName; }
    // IDs of the last transmission.
    const QStringList& OrderIDList() const { return FOrderIDList; }
    // Rows accepted by the service whose marking failed; they are marked (and
    // left out) before the next online order sends anything.
    const QStringList& AcceptedNotMarked() const { return FAcceptedNotMarked; }

private:
    QString FXMLFileName;
    QStringList FOrderIDList;
    QStringList FAcceptedNotMarked;
    bool FRunning = false;
};

}  // namespace kepo

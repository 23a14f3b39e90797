// Logic of the order sheet, the master-data sheet and their small dialogs
// (no widgets): the fitter pick list, the ERP text export, the online order
// built from the marked rows, the delivery-date choice and the details of a
// row. The transmissions that print or send go through one named function
// each (order_transmission.h).
#pragma once

#include "records/order_view_logic.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kepo {

class IniFile;
class TTable;
struct TClientData;

// Open/done filter of the order sheet (status box items 0 and 1).
enum class TOrderFilter { Open = 0, Done = 1 };
inline QString OrderStatusValue(TOrderFilter f) { return f == TOrderFilter::Done ? QStringLiteral("true") : QStringLiteral("false"); }

// RefreshFitterPickList for one name: inserted before the first entry
// (all but the last) that it sorts before, trimmed and ignoring case, else
// before the last entry; nothing when the list holds it already (ignoring
// case). The list starts with one empty entry, which stays last.
void InsertFitterSorted(QStringList& pickList, const QString& name);

// "CLTYPE-CLGEOM", or CLTYPE when CLGEOM is empty.
QString ArticleName(const QString& cltype, const QString& clgeom);
// Name a column carries in an exported document: the first underscore removed.
QString FeatureTemplateId(const QString& displayName);

// ERP text of the rows: per row "TYP: " (when CLGEOM is empty), "UTYP: ",
// "KOMMISSION: ", then label from section DAT and value of every column
// not excluded and not empty.
QString ErpExportText(const TTable& rows, const IniFile& ini);
inline const QString kErpFileName = QStringLiteral("ERP.HOC");

// The online order of the rows: client, one address, the header with the
// program's version and one item per row; OrderIDList gets the row IDs.
TOrder BuildOnlineOrder(const TTable& rows, const TClientData& client, const QString& version,
                        QStringList& OrderIDList);
// Program dir + EXPORT folder + "B" + yyyy-MM-dd-hh-mm-ss + ".XML".
QString OnlineOrderFileName(const QString& programDir, const QString& exportSetting, const QDateTime& now);

// Delivery-date dialog: result of "Ändern" for the chosen item (0 normal,
// 1 urgent, 2 given date, -1 none). nullopt: the date is not possible
// (earlier than now + 72 hours); the caller reports it and keeps LTV.
std::optional<QString> DeliveryDateChoice(int item, const QDate& picked, const QDateTime& now);

// Details dialog: the labels of a row from its NAME=value lines.
struct TDetailTexts {
    QString commission, side, deliveryDate, fitter, exchange, status, notice, options;
    QString cltype, clgeom, deliveryType;   // keys of the form-text lookup
};
TDetailTexts DetailTexts(const QStringList& lines);
// addDataField: FIELD=value with the name upper-cased and trimmed, the value
// trimmed; nothing for an empty value.
void AddDetailField(QStringList& lines, const QString& field, const QString& value);

}  // namespace kepo

// Logic of the order view dialog TOrderViewForm: the last step from a fitting
// to an order. It shows the order values of the lens on the field framework
// of the refraction dialogs, stores the fitting in the fitting-record store
// and puts the lens on the order list (one row of `Orderitems`).
#pragma once

#include "refraction/refraction_dialog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QPair>

#include <array>
#include <functional>
#include <optional>

namespace kepo {

class TKepoDM1;
class TOrderDatabase;

// ---- the order records (mirror of the XML order document) -------------------

struct TOrderFeature {
    QString TemplateID;      // the `Orderitems` column
    QString selectedValue;   // the value
    QString DATField;        // the value-list key it came from
};

struct TOrderItem {
    static constexpr int kFeatureSlots = 100;
    bool active = false;
    QString articleID, articleName, adressID, clientOrderItemID, referenceID, referenceName, deliveryDate;
    std::array<TOrderFeature, kFeatureSlots> features;
};

struct TOrderHeader {
    QString catalogID, clientOrderID, catalogName, supplierID, supplierName, generationDate, generationInfo;
};

struct TOrderClient {
    QString ClientID, ClientName, responseMail;
};

struct TOrderAddress {
    QString addressID, addressType, clientType, name, name2, street, zip, city, isocountrycode, phone, fax, email;
};

struct TOrder {
    TOrderHeader Order;
    TOrderClient Client;
    QList<TOrderAddress> Address;
    QList<TOrderItem> Items;
};

// ---- catalogue codes ----------------------------------------------------------

// State of the conversion of TYP and UTYP values into the catalogue codes.
struct TCatalogueCodes {
    QString type;           // catalogue type (CLTYPE without the suffix)
    QString subtype;        // CLGEOM
    QString suffix;         // "-REVERSE" for reverse geometry
    QString deliveryType;   // "BASIS" or "INDIV"
};
// A TYP value: catalogue type (first matching rule) and, for the rules that
// say so, the sub-type code; `feature` is the main window's FEATURE text.
void ConvertCatalogueTyp(const QString& value, const QString& feature, TCatalogueCodes& codes);
// A UTYP value: the sub-type code (later rule wins) and the delivery type.
void ConvertCatalogueUtyp(const QString& value, TCatalogueCodes& codes);

// The lines whose names the Orderview entry (comma-terminated key list)
// names, in the entry's order; nullopt when the entry is empty.
std::optional<QStringList> OrderClearing(const QStringList& lines, const QString& orderviewEntry);

// Value-list keys that never reach the order (compared exactly).
const QStringList& OrderHiddenKeys();

// Text after the "=" of the last entry whose upper-case blank-free form
// begins with key + "=", trimmed; empty when there is none.
QString LastListValue(const QStringList& lines, const QString& key);

// What BuildOrderRecord reads besides the lines.
struct TOrderRecordSource {
    QStringList fieldList;                     // DATAFIELDS-<language> (NAME=definition)
    std::function<QString(const QString&)> templateId;   // [TEMPLATEID] lookup, empty when absent
    QString feature;                           // main window FEATURE text
    QString fitter;                            // fitter combo text
    QString clientName, street, zip, city, isocountrycode, phone, fax, responsemail;   // table `client`
};
// The order of one lens; codes.deliveryType is updated by UTYP values.
TOrder BuildOrderRecord(const QStringList& lines, const TOrderRecordSource& source, TCatalogueCodes& codes);
// Value of a value-list entry as its data-field definition formats it.
QString FormatOrderValue(const QString& name, const QString& value, const QStringList& fieldList);

// Column-value pairs of the first item that the database receives: slots
// whose trimmed TemplateID and trimmed value are both non-empty.
QList<QPair<QString, QString>> OrderItemColumns(const TOrder& order);

// Status of the fitting record written for the lens: 10 trial lens, 20 final lens.
inline int FittingRecordStatus(bool acl) { return acl ? 10 : 20; }
// Writes the value list to the store: Edit of the record found by Search,
// else Append, with the status above. False (message shown) on failure.
bool StoreFittingRecord(TKepoDM1& store, const QStringList& lines, bool acl);

// ---- the dialog ----------------------------------------------------------------

// What the dialog reads from the main window.
struct TOrderViewContext {
    bool aclCalculate = true;    // ACLCalculate
    bool indivDelivery = false;  // ZU page on a design type 2, 4, 6 or 8
    bool torisch = false;
    QString feature;
    QString commission;          // kommi
    QString userName;
    TOrderDatabase* database = nullptr;
    TKepoDM1* store = nullptr;
};

class TOrderViewLogic : public TRefractionDialogLogic {
public:
    TOrderViewLogic();

    bool Acl() const { return FAcl; }
    void SetAcl(bool acl);
    QString MyDeliveryType() const { return FMyDeliveryType; }
    void SetMyDeliveryType(const QString& type) { FMyDeliveryType = type; }
    void SetContext(const TOrderViewContext& context) { FContext = context; }
    const TOrder& Auftrag() const { return FAuftrag; }
    qint64 InsertedId() const { return FInsertedId; }
    // True once ListBtnClick has put the lens on the list.
    bool Placed() const { return FPlaced; }

    void FormActivate();
    void FormShow();
    void FormClose();
    void ACLBoxClick();
    void ListBtnClick();

    // Operations of the dialog (public for tests).
    std::optional<QStringList> OrderClearing(const QStringList& lines) const;
    bool dbimport();

protected:
    bool LeftAlignedValue(const QString& upperLabelName) const override;
    bool TracksMac() const override { return false; }

private:
    void ShowDataFields();
    QString OrderKey() const { return QString(FCltyp + FCLUtyp + FVariante).remove(u' '); }

    bool FAcl = false;
    QString FMyDeliveryType = QStringLiteral("BASIS");
    TOrderViewContext FContext;
    TOrder FAuftrag;
    qint64 FInsertedId = -1;
    bool FPlaced = false;
};

}  // namespace kepo

// TXMLOrder: one order in memory (header, customer, address, order items with
// up to 100 features) and its XML order document. Failures are reported by an
// integer result and the error text (Error, OnError); nothing is shown.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace kepo {

// Order header.
struct TOrderTag {
    QString catalogID;
    QString catalogName;
    QString clientOrderID;
    QString supplierID;
    QString supplierName;
    QString generationDate;
    QString generationInfo;
};

// The customer (the practice).
struct TClientTag {
    QString ClientID;
    QString ClientName;
    QString responseMail;
};

// One address.
struct TAdressTag {
    QString ID;
    QString addressType;
    QString clientType;
    QString name;
    QString name2;
    QString street;
    QString zip;
    QString city;
    QString isocountrycode;
    QString phone;
    QString fax;
    QString email;
};

// One feature of an order item. A slot without a feature has an empty TemplateID.
struct TConfigurationTag {
    QString TemplateID;      // identifier in the order document
    QString selectedValue;   // its value
    QString Field;           // name in the source
    QString DATField;        // names in the two partner vocabularies
    QString PROField;
};

inline constexpr int kMaxFeatures = 100;

// One order item.
struct TOrderItemTag {
    bool active = false;
    QString articleID;
    QString articleName;
    QString adressID;
    QString clientOrderItemID;
    QString referenceID;
    QString referenceName;
    QString deliveryDate;
    std::array<TConfigurationTag, kMaxFeatures> ID;
};

// Partner formats of the order import.
enum class TXMLOrderType { otProlens, otSpectaris, otMiller, otSaentis };

// Result codes of the component.
inline constexpr int kXmlOk = 0;
inline constexpr int kXmlException = -1;        // something raised
inline constexpr int kXmlNoSeparator = -2;      // AddToOrder: a line without "="
inline constexpr int kXmlNoDirectory = -2;      // CreateXMLFile: target folder missing
inline constexpr int kXmlNoOrder = -3;
inline constexpr int kXmlNoClient = -4;
inline constexpr int kXmlNoAddress = -5;
inline constexpr int kXmlItemWithoutFeature = -6;   // no file written

class TXMLOrder {
public:
    TXMLOrder();

    const TOrderTag& Order() const { return FOrder; }
    void SetOrder(const TOrderTag& order) { FOrder = order; }
    const TClientTag& Client() const { return FClient; }
    void SetClient(const TClientTag& client) { FClient = client; }
    const TAdressTag& Address() const { return FAddress; }
    void SetAddress(const TAdressTag& address) { FAddress = address; }

    TXMLOrderType XMLFormat() const { return FFormat; }
    void SetXMLFormat(TXMLOrderType format) { FFormat = format; }

    QString Error() const { return FError; }
    // Stores the text; a non-empty text raises OnError.
    void SetError(const QString& text);
    std::function<void(TXMLOrder*)> OnError;

    // Name of the loaded reference table file (empty when none).
    QString ReferenceTable() const { return FRefTable; }
    // Loads a reference table file (lines "source;template;DAT;PRO").
    void SetReferenceTable(const QString& fileName);
    const QList<TConfigurationTag>& References() const { return FReferences; }

    QList<TOrderItemTag> Orders;

    // Appends a copy of item; 0, or -1.
    int AddToOrder(const TOrderItemTag& item);
    // Appends one item built from "name=value" lines; 0, -2 (a line without
    // "=", the item keeps what was read), -1.
    int AddToOrder(const QStringList& lines);
    // Empties Orders; 0, or -1.
    int DeleteOrders();
    // Clears format, error, header, customer and items; address and reference
    // table stay.
    void ResetAll();
    static void ResetRecord(TOrderItemTag& item);

    // Writes the XML order document (atomically, Windows-1252, CR LF):
    // 0, or one of the codes above with Error set.
    int CreateXMLFile(const QString& fileName);
    // The document's text as CreateXMLFile writes it (no checks).
    QString DocumentText() const;

private:
    TOrderTag FOrder;
    TClientTag FClient;
    TAdressTag FAddress;
    TXMLOrderType FFormat = TXMLOrderType::otSpectaris;
    QString FError;
    QString FRefTable;
    QList<TConfigurationTag> FReferences;
};

// Name of an XML order document: "B" + yyyy-MM-dd-hh-mm-ss + ".XML".
QString OrderDocumentName(const QDateTime& when);
// Full path: program folder, delimiter, the EXPORT setting without one leading
// backslash, delimiter, OrderDocumentName.
QString OrderDocumentPath(const QString& programFolder, const QString& exportSetting,
                          const QDateTime& when);

}  // namespace kepo

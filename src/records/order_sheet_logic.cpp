/*
 * Turns order-sheet table rows into the ERP text export and the online order, and works out the
 * fitter pick-list position, the delivery date and the labels of the details dialog. ErpExportText
 * and BuildOnlineOrder both walk every row and every column of a TTable. Both skip columns that
 * TOrderDatabase::IsExcludedColumn rejects and columns with empty values. BuildOnlineOrder names
 * each item with ArticleName and each feature with FeatureTemplateId. AddDetailField writes the
 * NAME=value lines that DetailTexts later reads back into labels. The functions keep no state
 * between calls.
 */
#include "records/order_sheet_logic.h"

#include "localization/texts.h"
#include "platform/ini_file.h"
#include "platform/locale_info.h"
#include "records/order_database.h"

#include <QDir>

namespace kepo {

void InsertFitterSorted(QStringList& pickList, const QString& name)
{
    // The duplicate test compares the untrimmed entries. The sort test below compares trimmed
    // text, so " Meier" and "Meier" count as different names here.
    for (const QString& entry : pickList)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return;
    const QString key = name.trimmed();
    // The loop stops before the last entry, so the trailing empty entry is never compared. With
    // {"Meier", ""}, the name "Abel" goes to index 0 and the name "Zorn" goes to index 1, just
    // before the "".
    for (qsizetype i = 0; i + 1 < pickList.size(); ++i) {
        if (key.compare(pickList[i].trimmed(), Qt::CaseInsensitive) < 0) {
            pickList.insert(i, name);
            return;
        }
    }
    // On an empty list, std::max keeps the index at 0 instead of -1.
    pickList.insert(std::max<qsizetype>(0, pickList.size() - 1), name);
}

QString ArticleName(const QString& cltype, const QString& clgeom)
{
    // For example, "X" with "Y" gives "X-Y", while "X" with an empty geometry stays "X".
    return clgeom.isEmpty() ? cltype : cltype + u'-' + clgeom;
}

QString FeatureTemplateId(const QString& displayName)
{
    QString id = displayName;
    // Only the first underscore is removed, so "A_B_C" becomes "AB_C".
    if (const qsizetype u = id.indexOf(u'_'); u >= 0) id.remove(u, 1);
    return id;
}

QString ErpExportText(const TTable& rows, const IniFile& ini)
{
    QStringList lines;
    for (int r = 0; r < rows.size(); ++r) {
        const QString clgeom = rows.text(r, QStringLiteral("CLGEOM"));
        // The TYP line appears only for rows without CLGEOM. The UTYP and KOMMISSION lines are
        // written for every row, even when their value is empty.
        if (clgeom.isEmpty()) lines << QStringLiteral("TYP: ") + rows.text(r, QStringLiteral("CLTYPE"));
        lines << QStringLiteral("UTYP: ") + clgeom;
        lines << QStringLiteral("KOMMISSION: ") + rows.text(r, QStringLiteral("referenceName"));
        for (int c = 0; c < rows.columns.size(); ++c) {
            const QString& column = rows.columns[c];
            const QString value = rows.value(r, c).toString();
            if (TOrderDatabase::IsExcludedColumn(column) || value.isEmpty()) continue;
            // The label is the column's key in INI section DAT. A column missing from that section
            // gives a line that starts with ": ".
            lines << ini.ReadString(QStringLiteral("DAT"), column, QString()) + QStringLiteral(": ") + value;
        }
    }
    // Each row adds at least two lines, so the result is empty only for a table without rows.
    // Every line, including the last, ends in CRLF.
    return lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

TOrder BuildOnlineOrder(const TTable& rows, const TClientData& client, const QString& version,
                        QStringList& OrderIDList)
{
    TOrder order;
    order.Client.ClientName = client.clientName;
    order.Client.ClientID = client.clientid;
    order.Client.responseMail = client.responsemail;
    TOrderAddress a;
    // The order carries one address with ID "1", and every item below points to it through
    // adressID.
    a.addressID = QStringLiteral("1");
    a.street = client.street;
    a.zip = client.zip;
    a.city = client.city;
    a.isocountrycode = client.isoCountryCode;
    a.phone = client.phone;
    a.fax = client.fax;
    order.Address << a;
    order.Order.catalogID = version;
    for (int r = 0; r < rows.size(); ++r) {
        // IDs are appended in row order to the caller's list, which is not cleared here.
        OrderIDList << rows.text(r, QStringLiteral("ID"));
        TOrderItem item;
        item.articleName = ArticleName(rows.text(r, QStringLiteral("CLTYPE")), rows.text(r, QStringLiteral("CLGEOM")));
        item.referenceName = rows.text(r, QStringLiteral("referenceName"));
        item.deliveryDate = rows.text(r, QStringLiteral("deliveryDate"));
        item.adressID = QStringLiteral("1");
        item.referenceID = QStringLiteral("1");
        // The column index doubles as the feature slot, up to kFeatureSlots. Skipped columns leave
        // their slot untouched, so each feature keeps its column position.
        for (int c = 0; c < rows.columns.size() && c < TOrderItem::kFeatureSlots; ++c) {
            item.clientOrderItemID = QString::number(c);
            const QString& column = rows.columns[c];
            const QString value = rows.value(r, c).toString();
            if (TOrderDatabase::IsExcludedColumn(column) || value.isEmpty()) continue;
            item.features[c].TemplateID = FeatureTemplateId(column);
            item.features[c].selectedValue = value;
        }
        order.Items << item;
    }
    return order;
}

QString OnlineOrderFileName(const QString& programDir, const QString& exportSetting, const QDateTime& now)
{
    QString folder = exportSetting;
    // A leading backslash is dropped so that a setting like "\Export\" counts as relative to
    // programDir. cleanPath then collapses the doubled slash, giving
    // programDir/Export/B<stamp>.XML.
    if (folder.startsWith(u'\\')) folder.remove(0, 1);
    folder.replace(u'\\', u'/');
    const QString name = QStringLiteral("B") + now.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss")) + QStringLiteral(".XML");
    return QDir::cleanPath(programDir + u'/' + folder + u'/' + name);
}

std::optional<QString> DeliveryDateChoice(int item, const QDate& picked, const QDateTime& now)
{
    // Item 1 (urgent) is always now + 72 hours, whatever date was picked.
    if (item == 1) return ShortDateText(now.addSecs(72 * 3600).date());
    if (item == 2) {
        // The picked day counts from midnight. At 10:00 on a Monday the limit is Thursday 10:00,
        // so a picked Thursday (00:00) is refused and Friday is accepted.
        if (QDateTime(picked, QTime(0, 0)) < now.addSecs(72 * 3600)) return std::nullopt;
        return ShortDateText(picked);
    }
    // Items 0 and -1, and any other number, give an empty text.
    return QString();
}

void AddDetailField(QStringList& lines, const QString& field, const QString& value)
{
    const QString v = value.trimmed();
    // Without a line, DetailTexts keeps its "-" default for that field.
    if (v.isEmpty()) return;
    lines << field.trimmed().toUpper() + u'=' + v;
}

TDetailTexts DetailTexts(const QStringList& lines)
{
    TDetailTexts t;
    // Labels with no matching line show "-". Delivery date and exchange start from the localized
    // defaults set below.
    t.commission = t.side = t.fitter = t.status = t.notice = QStringLiteral("-");
    t.deliveryDate = Misc(QStringLiteral("Normal"), QStringLiteral("_t_lab_Ltv"));
    t.exchange = Misc(QStringLiteral("m.R."), QStringLiteral("_t_lab_withExchange"));
    const QString without = Misc(QStringLiteral("o.R."), QStringLiteral("_t_lab_withoutExchange"));
    const QString noFitter = Misc(QStringLiteral("Bitte auswählen"), QStringLiteral("_t_lab_SelectedFitter"));
    QString generationDate, medium, borderLine, borderAngle, borderType;
    static const QList<QPair<QString, QString>> kOptions{
        {"JUNCTIONDESIGN", "MTR "}, {"THICKNESSREDUCTION", "MD "}, {"SPECIALGRAVE", "SGR "},
        {"PRISM", "PRS "},          {"FRONTOPTICDIAMETER", "V.O.Z. "}, {"VENTILATIONPOSITION", "VEN "}};
    for (const QString& line : lines) {
        // Names are matched exactly and case-sensitively. This works because AddDetailField
        // upper-cases them. Values are used as they stand.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        const QString name = line.left(eq);
        const QString value = line.mid(eq + 1);
        if (name == u"REFERENCENAME") t.commission = value;
        else if (name == u"EYESIDE") t.side = value;
        else if (name == u"DELIVERYDATE") t.deliveryDate = value;
        else if (name == u"GENERATIONDATE") generationDate = value;
        else if (name == u"BESTELLMEDIUM") medium = value;
        else if (name == u"NOTICE") t.notice = value;
        else if (name == u"CLTYPE") t.cltype = value;
        else if (name == u"CLGEOM") t.clgeom = value;
        else if (name == u"DELIVERYTYPE") t.deliveryType = value;
        else if (name == u"FITTER") { if (value != noFitter) t.fitter = value; }
        else if (name == u"EXCHANGE") { if (value.toUpper() == without.toUpper()) t.exchange = without; }
        else if (name == u"BORDERLINE") borderLine = QStringLiteral(" ") + value;
        else if (name == u"BORDERLINEANGLE") borderAngle = QStringLiteral(" in ") + value + QStringLiteral("°");
        else if (name == u"BORDERLINETYPE") borderType = QStringLiteral("STK ") + value;
        else
            for (const auto& [column, prefix] : kOptions)
                if (name == column) t.options += prefix + value + QStringLiteral("   /");
    }
    // The border text appears only when BORDERLINETYPE was given, in the form "STK <type> <line>
    // in <angle>°". Missing line or angle parts are left out.
    if (!borderType.isEmpty()) t.options += borderType + borderLine + borderAngle;
    // The status needs an order medium. The generation date may be empty and is then inserted as
    // empty.
    if (!medium.isEmpty())
        t.status = FormatMessage(Misc(QStringLiteral("Bestellt am %s via %s"), QStringLiteral("_t_lab_status")),
                                 {generationDate, medium});
    return t;
}

}  // namespace kepo

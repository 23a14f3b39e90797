/*
 * Builds and transmits the online order. It reads the client record and the marked open order rows
 * through IOrderRows, turns each row into an order item for the TXMLOrder writer, writes the
 * document, uploads it with UploadFile through TWebClient, and marks the rows sent only after the
 * service answers true. TOnlineOrder keeps state between runs: FRunning blocks a second run while
 * one is in progress, and FOrderIDList holds the current run's IDs. FAcceptedNotMarked carries IDs
 * that were accepted but could not be marked, so the next Run retries marking them first and
 * leaves them out of what it sends. Every failure is logged and shown through the Prompter.
 */
#include "order_exchange/online_order.h"

#include "localization/texts.h"
#include "order_exchange/web_client.h"
#include "platform/log.h"
#include "platform/prompter.h"

#include <QFileInfo>

namespace kepo {
namespace {

// Medium written to the rows this component sends, both after acceptance and when a failed marking
// is retried.
const QString kEMail = QStringLiteral("EMail");

// The log is optional; a null LogFile pointer simply drops the entry.
void Log(LogFile* log, const QString& title, const QString& text)
{
    if (log)
        log->Add(title, text);
}

// Every failure message starts with the localized "not sent" text, with the reason on its own line
// below it.
void ShowFailure(Prompter& prompter, const QString& reason)
{
    prompter.error(Misc(QStringLiteral("Die Bestellung wurde nicht übertragen."),
                        QStringLiteral("_ERR_OrderNotSent")) +
                   QStringLiteral("\r\n") + reason);
}

}  // namespace

// Linear, case-insensitive search where the first matching column wins. An absent column gives an
// empty string, which cannot be told apart from an empty value.
QString TOrderRow::value(const QString& column) const
{
    for (const auto& [name, v] : columns)
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return v;
    return QString();
}

// A negative result from LoadClientData counts as failure, and client is left untouched then.
bool TOrderDatabaseRows::ReadClient(TClientData& client)
{
    if (FDb.LoadClientData() < 0)
        return false;
    client = FDb.Client();
    return true;
}

bool TOrderDatabaseRows::MarkedOpenRows(QList<TOrderRow>& rows)
{
    // Emptied first, so a caller never sees rows from an earlier call when this one fails.
    rows.clear();
    const TTable& table = FDb.MarkedOpenOrders();
    // A successful query that returns no rows still yields true with an empty list.
    if (table.columns.isEmpty())   // the query failed
        return false;
    for (int r = 0; r < table.size(); ++r) {
        TOrderRow row;
        row.id = table.text(r, QStringLiteral("ID"));
        const QVariantList values = table.row(r);
        for (int c = 0; c < table.columns.size(); ++c)
            row.columns.append({table.columns[c], values.value(c).toString()});
        rows.append(row);
    }
    return true;
}

bool TOrderDatabaseRows::MarkOrdersSent(const QStringList& ids, const QString& medium)
{
    QStringList list = ids;
    return !FDb.MarkOrdersSent(list, medium);   // true there means a failure
}

bool OrderItemFromRow(const TOrderRow& row, TOrderItemTag& item)
{
    // Reset so that no feature slot from a previously converted row survives.
    item = TOrderItemTag();
    const QString type = row.value(QStringLiteral("CLTYPE"));
    const QString geom = row.value(QStringLiteral("CLGEOM"));
    // CLTYPE "A" with CLGEOM "5" gives "A-5"; with an empty CLGEOM it gives just "A".
    item.articleName = geom.isEmpty() ? type : type + u'-' + geom;
    item.referenceName = row.value(QStringLiteral("referenceName"));
    item.deliveryDate = row.value(QStringLiteral("deliveryDate"));
    item.adressID = QStringLiteral("1");
    item.referenceID = QStringLiteral("1");
    for (qsizetype i = 0; i < row.columns.size(); ++i) {
        const auto& [name, value] = row.columns[i];
        // Assigned before the skip, so it ends as the index of the last column, excluded ones
        // included: 12 columns give "11".
        item.clientOrderItemID = QString::number(i);
        if (TOrderDatabase::IsExcludedColumn(name) || value.isEmpty())
            continue;
        // i is the column position, not a count of exported features. Slots therefore stay aligned
        // with columns, and excluded or empty columns leave gaps. Any non-empty exported column at
        // position kMaxFeatures or beyond makes the whole row unusable.
        if (i >= kMaxFeatures)
            return false;
        QString templateId = name;
        // Only the first underscore is removed: "A_B_C" becomes "AB_C".
        const qsizetype underscore = templateId.indexOf(u'_');
        if (underscore >= 0)
            templateId.remove(underscore, 1);
        item.ID[i].TemplateID = templateId;
        item.ID[i].selectedValue = value;
    }
    return true;
}

bool SendOrderToWebService(const QString& file, IOrderRows& rows, TWebClient& web, LogFile* log,
                           Prompter& prompter)
{
    TClientData client;
    // Both the client and the file are read before any network call, so a local failure never
    // reaches the service.
    const bool haveClient = rows.ReadClient(client);
    QByteArray bytes;
    QString fileError;
    const bool haveFile = ReadAttachment(file, bytes, fileError);
    Log(log, kLogSystem, QStringLiteral("Webservicefile ") + file);
    if (!haveClient || !haveFile) {
        // When both reads fail, the client failure is the reason given.
        const QString reason = haveClient ? fileError : QStringLiteral("table client cannot be read");
        Log(log, kLogError, reason);
        // A reply is built locally so that FailureText formats local failures the same way as
        // transport failures.
        TWebClient::Reply r;
        r.outcome = TWebClient::Outcome::FileError;
        r.error = reason;
        ShowFailure(prompter, TWebClient::FailureText(r, web.Settings().timeoutMs));
        return false;
    }

    bool accepted = false;
    const TWebClient::Reply reply = web.CallBoolean(OrderService(), QStringLiteral("UploadFile"),
                                                    {TSoapParam::Text(QStringLiteral("aMailAdress"), client.responsemail),
                                                     TSoapParam::Text(QStringLiteral("AClientID"), client.clientid),
                                                     TSoapParam::Text(QStringLiteral("AClientName"), client.clientName),
                                                     TSoapParam::File(QStringLiteral("afile"), bytes)},
                                                    accepted);
    // A transport or SOAP failure is reported separately from a refusal by the service.
    if (!reply.ok()) {
        Log(log, kLogError, reply.error);
        ShowFailure(prompter, TWebClient::FailureText(reply, web.Settings().timeoutMs));
        return false;
    }
    if (!accepted) {
        Log(log, kLogError, QStringLiteral("Webservice not available"));
        ShowFailure(prompter, Misc(QStringLiteral("Der Bestelldienst hat die Bestellung nicht angenommen."),
                                   QStringLiteral("_ERR_OrderRefused")));
        return false;
    }
    prompter.inform(Misc(QStringLiteral("Ihre Bestellung wurde erfolgreich übertragen!"),
                         QStringLiteral("_t_Order_sent")));
    return true;
}

TOnlineOrder::Result TOnlineOrder::Run(IOrderRows& rows, TXMLOrder& writer, TWebClient& web,
                                       const TOnlineOrderEnv& env, Prompter& prompter)
{
    // Busy is returned before any state is touched, so this object and the web client never run
    // two orders at once.
    if (FRunning || web.IsBusy())
        return Result::Busy;
    FRunning = true;
    // The guard clears FRunning on every return path, the early failures included.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{FRunning};

    // The writer and the ID list are reset so the document holds only this run's rows.
    writer.ResetAll();
    FOrderIDList.clear();
    // Computed before anything can fail, so XMLFileName names this run's document even when the
    // run fails.
    FXMLFileName = OrderDocumentPath(env.programFolder, env.exportSetting, env.now);

    // Rows the service accepted last time but that could not be marked: mark
    // them now and never send them again.
    if (!FAcceptedNotMarked.isEmpty() && rows.MarkOrdersSent(FAcceptedNotMarked, kEMail))
        FAcceptedNotMarked.clear();

    TClientData client;
    QList<TOrderRow> marked;
    // The client is read again inside SendOrderToWebService; this read fills the document's client
    // and address tags.
    if (!rows.ReadClient(client) || !rows.MarkedOpenRows(marked)) {
        Log(env.log, kLogError, QStringLiteral("order database cannot be read"));
        ShowFailure(prompter, Misc(QStringLiteral("Die Bestelldaten können nicht gelesen werden."),
                                   QStringLiteral("_ERR_OrderRows")));
        return Result::Failed;
    }
    TClientTag clientTag;
    clientTag.ClientName = client.clientName;
    clientTag.ClientID = client.clientid;
    clientTag.responseMail = client.responsemail;
    TAdressTag address;
    address.ID = QStringLiteral("1");
    address.street = client.street;
    address.zip = client.zip;
    address.city = client.city;
    address.isocountrycode = client.isoCountryCode;
    address.phone = client.phone;
    address.fax = client.fax;
    writer.SetClient(clientTag);
    writer.SetAddress(address);
    TOrderTag header;
    header.catalogID = env.versionText;
    writer.SetOrder(header);

    // Pending IDs stay out even when retrying their marking failed again, so accepted rows never
    // go out twice. For example, with pending {"7"} and marked rows 5 and 7, only row 5 is sent.
    marked.removeIf([this](const TOrderRow& r) { return FAcceptedNotMarked.contains(r.id); });
    // Also reached when every marked row is still pending marking.
    if (marked.isEmpty()) {
        prompter.inform(Misc(QStringLiteral("Sie haben keine Bestellung ausgewählt!"),
                             QStringLiteral("_t_err_NoActivOrder")));
        return Result::NothingMarked;
    }
    for (const TOrderRow& row : marked) {
        // The ID is appended before conversion, so the position in the error message is the
        // failing row's index: a failure on the third row shows [2].
        FOrderIDList.append(row.id);
        TOrderItemTag item;
        if (!OrderItemFromRow(row, item)) {
            const QString text = QStringLiteral("Exception while creating XML-position [%1] !...")
                                     .arg(FOrderIDList.size() - 1);
            Log(env.log, kLogError, text);
            ShowFailure(prompter, text);
            return Result::Failed;
        }
        writer.AddToOrder(item);
    }

    const int written = writer.CreateXMLFile(FXMLFileName);
    if (written != kXmlOk) {
        Log(env.log, kLogError, writer.Error());
        ShowFailure(prompter, writer.Error());
        return Result::Failed;
    }
    // SendOrderToWebService has already shown its failure, so only the transfer fault is logged
    // here.
    if (!SendOrderToWebService(FXMLFileName, rows, web, env.log, prompter)) {
        Log(env.log, kLogError, QStringLiteral("fault by Transfer ") + FXMLFileName);
        return Result::Failed;
    }
    // If marking fails after acceptance, the IDs are kept so the next Run marks them first and
    // excludes them from sending.
    if (!rows.MarkOrdersSent(FOrderIDList, kEMail)) {
        FAcceptedNotMarked += FOrderIDList;
        Log(env.log, kLogError, QStringLiteral("accepted orders not marked: ") + FOrderIDList.join(u','));
        return Result::SentNotMarked;
    }
    return Result::Sent;
}

}  // namespace kepo

/*
 * Sends the client's requests to the configured server and turns each one into a Reply with an
 * Outcome. A GET goes through StartGet, which arms an idle timer that aborts the reply after
 * timeoutMs without download progress. Collect then classifies the finished reply and schedules
 * its deletion; Run waits for it in a local event loop, while GetAsync hands it to a callback.
 * Call first fetches the service description to find the endpoint, then posts the SOAP request and
 * parses the envelope. Get and Call share FBusy through BusyScope, so a call made while another
 * waits returns Busy without sending.
 */
#include "order_exchange/web_client.h"

#include "order_exchange/http_post.h"

#include "localization/texts.h"
#include "platform/ini_file.h"
#include "platform/version.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace kepo {
namespace {

const QString kParameter = QStringLiteral("PARAMETER");
const QByteArray kAccept = "text/html, */*";

QByteArray UserAgent()
{
    return "KEPO " + GetVersionText().toUtf8();
}

// Marks the client busy for the life of one public call.
class BusyScope {
public:
    // Holds references to both the flag and the callback, so both must outlive the scope. The
    // destructor clears the flag even when the wrapped call returns early.
    BusyScope(bool& flag, const std::function<void(bool)>& notify) : m_flag(flag), m_notify(notify)
    {
        m_flag = true;
        if (m_notify)
            m_notify(true);
    }
    ~BusyScope()
    {
        m_flag = false;
        if (m_notify)
            m_notify(false);
    }

private:
    bool& m_flag;
    const std::function<void(bool)>& m_notify;
};

TWebClient::Reply BusyReply()
{
    TWebClient::Reply r;
    r.outcome = TWebClient::Outcome::Busy;
    r.error = QStringLiteral("another request is running");
    return r;
}

QUrl OnServer(const QUrl& server, const QString& pathAndQuery)
{
    QUrl url = server;
    const qsizetype q = pathAndQuery.indexOf(u'?');
    url.setPath(q < 0 ? pathAndQuery : pathAndQuery.left(q));
    url.setQuery(q < 0 ? QString() : pathAndQuery.mid(q + 1));
    return url;
}

}  // namespace

TWebSettings ReadWebSettings(const IniFile& ini)
{
    TWebSettings s;
    QString server = ini.ReadString(kParameter, QStringLiteral("WebServer"), s.server.toString()).trimmed();
    if (!server.contains(QStringLiteral("://")))
        server.prepend(QStringLiteral("http://"));
    s.server = QUrl(server);
    s.webAddress = ini.ReadString(kParameter, QStringLiteral("WebAddress"), s.webAddress);
    s.timeoutMs = std::max(1, ini.ReadInteger(kParameter, QStringLiteral("WebTimeOut"), s.timeoutMs / 1000)) * 1000;
    s.internetAccess = ini.ReadBool(kParameter, QStringLiteral("InternetAccess"), true);
    return s;
}

const TServiceInfo& OrderService()
{
    // The fields follow TServiceInfo's order: namespace, an empty action prefix, one fixed action
    // for every operation, description path, service and port names, and the fallback path.
    static const TServiceInfo info{
        QStringLiteral("urn:MorvaEOrderIntf-IMorvaEOrder"),
        QString(),
        QStringLiteral("urn:MorvaEOrderIntf-IMorvaEOrder#UploadFile"),
        QStringLiteral("/xml/IMorvaEOrder.xml"),
        QStringLiteral("IMorvaEOrderservice"),
        QStringLiteral("IMorvaEOrderPort"),
        QStringLiteral("/cgi-bin/eorderserver.exe/soap/IMorvaEOrder"),
    };
    return info;
}

const TServiceInfo& FileService()
{
    // Here the action is built per call from the prefix plus the operation name.
    static const TServiceInfo info{
        QStringLiteral("urn:MyWebServiceIntf-IMyWebService"),
        QStringLiteral("urn:MyWebServiceIntf-IMyWebService#"),
        QString(),
        QStringLiteral("/xml/IMyWebService.xml"),
        QStringLiteral("IMyWebServiceservice"),
        QStringLiteral("IMyWebServicePort"),
        QStringLiteral("/cgi-bin/webservice.exe/soap/IMyWebService"),
    };
    return info;
}

TWebClient::TWebClient(const TWebSettings& settings)
    : FSettings(settings), FNet(std::make_unique<QNetworkAccessManager>())
{
}

TWebClient::~TWebClient()
{
    // Pending answers of GetAsync are dropped, their callbacks never run.
    for (QNetworkReply* reply : FNet->findChildren<QNetworkReply*>())
        reply->disconnect();
}

// The timer is a child of reply, so it dies with it. Each downloadProgress restarts it, so the
// limit is on silence, not on total duration. When it fires, the marker property is set before
// abort so that Collect can tell a time-out from other aborts.
QNetworkReply* TWebClient::StartGet(const QString& path)
{
    QNetworkRequest request(OnServer(FSettings.server, path));
    request.setRawHeader("Accept", kAccept);
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
    QNetworkReply* reply = FNet->get(request);
    // Ends the request after the time-out without traffic.
    auto* idle = new QTimer(reply);
    idle->setSingleShot(true);
    idle->setInterval(FSettings.timeoutMs);
    QObject::connect(idle, &QTimer::timeout, reply, [reply] {
        reply->setProperty("kepoTimedOut", true);
        reply->abort();
    });
    const auto traffic = [idle](qint64, qint64) { idle->start(); };
    QObject::connect(reply, &QNetworkReply::downloadProgress, idle, traffic);
    QObject::connect(reply, &QNetworkReply::finished, idle, &QTimer::stop);
    idle->start();
    return reply;
}

TWebClient::Reply TWebClient::Collect(QNetworkReply* reply) const
{
    const QString url = reply->request().url().toDisplayString();
    Reply r;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.body = reply->readAll();
    r.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // Order matters. An abort also sets a network error, so the time-out marker is checked first.
    // A non-2xx status is reported as HttpError before the error code Qt sets for it. Status 0
    // means no HTTP answer arrived.
    if (reply->property("kepoTimedOut").toBool()) {
        r.outcome = Outcome::TimedOut;
        r.error = QStringLiteral("no answer within %1 s from %2").arg(FSettings.timeoutMs / 1000.0).arg(url);
    } else if (r.status != 0 && (r.status < 200 || r.status > 299)) {
        r.outcome = Outcome::HttpError;
        r.error = QStringLiteral("HTTP %1 from %2").arg(r.status).arg(url);
    } else if (reply->error() != QNetworkReply::NoError) {
        r.outcome = Outcome::NetworkError;
        r.error = reply->errorString();
    } else {
        r.outcome = Outcome::Ok;
    }
    // The reply is only deleted later, so it stays readable until control returns to the event
    // loop.
    reply->deleteLater();
    return r;
}

TWebClient::Reply TWebClient::Run(const QString& path)
{
    QNetworkReply* reply = StartGet(path);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished would not signal again, so the loop runs only while the
    // answer is pending. User input is held back meanwhile, while painting goes on.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return Collect(reply);
}

void TWebClient::GetAsync(const QString& path, std::function<void(const Reply&)> done)
{
    QNetworkReply* reply = StartGet(path);
    // The connection's context is the reply, and the destructor disconnects every remaining reply,
    // so done never runs after the client is gone. FBusy is neither tested nor set here.
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [this, reply, done = std::move(done)] { done(Collect(reply)); });
}

TWebClient::Reply TWebClient::Get(const QString& path)
{
    if (FBusy)
        return BusyReply();
    BusyScope busy(FBusy, OnBusy);
    return Run(path);
}

QUrl TWebClient::Endpoint(const TServiceInfo& service)
{
    Reply unused;
    return Endpoint(service, unused);
}

QUrl TWebClient::Endpoint(const TServiceInfo& service, Reply& description)
{
    description = Run(service.descriptionPath);
    const QUrl fallback = OnServer(FSettings.server, service.fallbackPath);
    if (!description.ok())
        return fallback;
    const QString location = EndpointFromDescription(description.body, service.service, service.port);
    if (location.isEmpty())
        return fallback;
    const QUrl named = FSettings.server.resolved(QUrl(location));
    if (named.scheme() != FSettings.server.scheme() || named.host() != FSettings.server.host() ||
        named.port(-1) != FSettings.server.port(-1)) {
        QString pathAndQuery = named.path();
        if (named.hasQuery())
            pathAndQuery += u'?' + named.query();
        return OnServer(FSettings.server, pathAndQuery);
    }
    return named;
}

TWebClient::Reply TWebClient::Call(const TServiceInfo& service, const QString& operation,
                                   const QList<TSoapParam>& params)
{
    if (FBusy)
        return BusyReply();
    BusyScope busy(FBusy, OnBusy);
    Reply description;
    const QUrl endpoint = Endpoint(service, description);
    // A server that does not answer or cannot be reached at all is not asked
    // again at the fallback endpoint: the user hears of it after one time-out.
    if (description.outcome == Outcome::TimedOut || description.outcome == Outcome::NetworkError)
        return description;
    // An HTTP error or an unreadable description still leads here, with the fallback endpoint.
    const TSoapRequest soap = BuildSoapRequest(service.ns, operation, params);
    // For the file service and operation SendMail, the action is the prefix plus SendMail. The
    // header value is sent in double quotes.
    const QString action = service.fixedAction.isEmpty() ? service.actionPrefix + operation : service.fixedAction;
    const THttpAnswer answer = PostOnce(endpoint,
                                        {{"Content-Type", soap.contentType},
                                         {"SOAPAction", '"' + action.toUtf8() + '"'},
                                         {"Accept", kAccept},
                                         {"User-Agent", UserAgent()}},
                                        soap.body, FSettings.timeoutMs);
    Reply r;
    r.status = answer.status;
    r.body = answer.body;
    r.contentType = answer.contentType;
    r.error = answer.error;
    // A time-out takes precedence over incompleteness, and an incomplete answer counts as a
    // network error whatever its status.
    if (answer.timedOut)
        r.outcome = Outcome::TimedOut;
    else if (!answer.complete)
        r.outcome = Outcome::NetworkError;
    else if (r.status < 200 || r.status > 299) {
        r.outcome = Outcome::HttpError;
        r.error = QStringLiteral("HTTP %1 from %2").arg(r.status).arg(endpoint.toDisplayString());
    } else
        r.outcome = Outcome::Ok;
    // A SOAP fault comes with status 500 and an envelope.
    if (r.outcome != Outcome::Ok && r.outcome != Outcome::HttpError)
        return r;
    QString reason;
    // HttpError answers are parsed too, to find a fault. A readable non-fault return keeps
    // HttpError and drops the value. A fault becomes Fault, with the fault text as error. Other
    // unreadable answers become Garbled only when the transport was Ok; otherwise they keep the
    // HTTP message.
    const QByteArray root = SoapRootPart(r.body, r.contentType);
    if (ParseSoapReturn(root, r.value, reason)) {
        if (r.outcome == Outcome::HttpError)
            r.value.clear();
        return r;
    }
    if (reason.startsWith(QStringLiteral("SOAP fault")))
        r.outcome = Outcome::Fault;
    else if (r.outcome == Outcome::Ok)
        r.outcome = Outcome::Garbled;
    r.error = r.outcome == Outcome::HttpError ? r.error : reason;
    return r;
}

TWebClient::Reply TWebClient::CallBoolean(const TServiceInfo& service, const QString& operation,
                                          const QList<TSoapParam>& params, bool& result)
{
    result = false;
    Reply r = Call(service, operation, params);
    // Only an Ok reply is checked. result stays false on every failure, and the error quotes at
    // most 80 characters of the value.
    if (r.ok() && !ParseSoapBoolean(r.value, result)) {
        r.outcome = Outcome::Garbled;
        r.error = QStringLiteral("the result is no Boolean: ") + r.value.left(80);
    }
    return r;
}

// Seconds use integer division, so 20000 gives 20 and 1500 gives 1. Fault and Garbled share one
// text. The technical error is appended only for connection and file failures.
QString TWebClient::FailureText(const Reply& reply, int timeoutMs)
{
    switch (reply.outcome) {
    case Outcome::Ok:
        return QString();
    case Outcome::Busy:
        return Misc(QStringLiteral("Eine Übertragung läuft noch."), QStringLiteral("_ERR_WebBusy"));
    case Outcome::TimedOut:
        return Misc(QStringLiteral("Der Server hat nicht innerhalb von %s Sekunden geantwortet."),
                    QStringLiteral("_ERR_WebTimeOut"))
            .replace(QStringLiteral("%s"), QString::number(timeoutMs / 1000));
    case Outcome::NetworkError:
    case Outcome::HttpError:
        return Misc(QStringLiteral("Keine Verbindung zum Server:"), QStringLiteral("_ERR_WebConnection")) +
               u' ' + reply.error;
    case Outcome::Garbled:
    case Outcome::Fault:
        return Misc(QStringLiteral("Die Antwort des Servers ist nicht lesbar."), QStringLiteral("_ERR_WebAnswer"));
    case Outcome::FileError:
        return Misc(QStringLiteral("Die Datei kann nicht gelesen werden:"), QStringLiteral("_ERR_WebFile")) +
               u' ' + reply.error;
    }
    return QString();
}

// On failure, error names the path and the reason, and bytes is left unchanged.
bool ReadAttachment(const QString& path, QByteArray& bytes, QString& error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    bytes = f.readAll();
    return true;
}

}  // namespace kepo

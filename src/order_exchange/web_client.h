// Client of the maker's web server: plain GET of text files and SOAP calls
// with MIME attachments. Every request runs in a local event loop (the window
// keeps painting) and ends after a time-out without traffic; only one request
// runs at a time.
#pragma once

#include "order_exchange/soap_message.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace kepo {

class IniFile;

// Settings of section PARAMETER of the settings file.
struct TWebSettings {
    // The maker's server with its scheme: "https://..." is checked against
    // the system's certificates; "http://..." stays possible.
    QUrl server = QUrl(QStringLiteral("http://www.morva.de"));
    QString webAddress = QStringLiteral("www.morva.de");   // shown after "Update: "
    int timeoutMs = 20000;                                  // without any traffic
    bool internetAccess = true;
};
// Keys WebServer, WebAddress, WebTimeOut (seconds), InternetAccess.
TWebSettings ReadWebSettings(const IniFile& ini);

// One SOAP service of the server.
struct TServiceInfo {
    QString ns;                // namespace of the interface
    QString actionPrefix;      // SOAP action = prefix + operation (when fixedAction is empty)
    QString fixedAction;       // the order service sends one action for every operation
    QString descriptionPath;   // service description
    QString service;
    QString port;
    QString fallbackPath;      // endpoint without a description
};
const TServiceInfo& OrderService();   // IMorvaEOrder
const TServiceInfo& FileService();    // IMyWebService

class TWebClient {
public:
    enum class Outcome {
        Ok,
        Busy,          // another request is running: nothing was sent
        TimedOut,      // no traffic within the time-out
        NetworkError,  // refused, unreachable, TLS failure
        HttpError,     // an HTTP status other than 2xx
        Garbled,       // not the answer asked for
        Fault,         // a SOAP fault
        FileError,     // the local file could not be read: nothing was sent
    };
    struct Reply {
        Outcome outcome = Outcome::NetworkError;
        int status = 0;              // HTTP status, 0 when none
        QByteArray body;
        QByteArray contentType;
        QString value;               // SOAP: the returned text
        QString error;               // why it failed (technical, for the log)
        bool ok() const { return outcome == Outcome::Ok; }
    };

    explicit TWebClient(const TWebSettings& settings);
    ~TWebClient();
    TWebClient(const TWebClient&) = delete;
    TWebClient& operator=(const TWebClient&) = delete;

    const TWebSettings& Settings() const { return FSettings; }
    bool IsBusy() const { return FBusy; }
    // Called with true before and false after each request (busy cursor).
    std::function<void(bool busy)> OnBusy;

    // GET of a path on the server (Accept "text/html, */*").
    Reply Get(const QString& path);
    // The same without waiting: done runs from the event loop when the answer
    // is complete or failed (never after the client is gone). Not counted as busy.
    void GetAsync(const QString& path, std::function<void(const Reply&)> done);
    // The service's endpoint: the location its description names, else the
    // fallback path. A location on another host or with another scheme than
    // the server setting is not followed (the path is taken on the server).
    QUrl Endpoint(const TServiceInfo& service);
    // One rpc call; on Ok, value holds the returned text.
    Reply Call(const TServiceInfo& service, const QString& operation,
               const QList<TSoapParam>& params);
    // A call with a Boolean result: Ok with value "true"/"false", Garbled
    // when the result is no Boolean.
    Reply CallBoolean(const TServiceInfo& service, const QString& operation,
                      const QList<TSoapParam>& params, bool& result);

    // The user-facing reason for a failed reply (localized).
    static QString FailureText(const Reply& reply, int timeoutMs);

private:
    QNetworkReply* StartGet(const QString& path);
    Reply Collect(QNetworkReply* reply) const;
    Reply Run(const QString& path);   // GET in a local event loop
    QUrl Endpoint(const TServiceInfo& service, Reply& description);

    TWebSettings FSettings;
    std::unique_ptr<QNetworkAccessManager> FNet;
    bool FBusy = false;
};

// Reads the attachment file; false when it cannot be read.
bool ReadAttachment(const QString& path, QByteArray& bytes, QString& error);

}  // namespace kepo

// A small HTTP server on 127.0.0.1 standing in for the maker's web server in
// tests and demos: serves the two service descriptions and text files,
// takes SOAP calls with MIME attachments, records what it received and
// answers as it is told.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace kepo::loopback {

enum class Answer {
    True,       // Boolean true; UploadFile of the file service: the stored location
    False,      // Boolean false; UploadFile of the file service: empty location
    HttpError,  // status 500 with a plain text body
    Fault,      // status 500 with a SOAP fault
    Garbage,    // status 200, a body that is no SOAP answer
    Silent,     // reads the request, never answers, keeps the connection
    Close,      // reads the request and closes the connection without answering
};

// One SOAP call as received.
struct Call {
    QString path;
    QByteArray soapAction;
    QByteArray contentType;
    QString service;     // interface name, the part of the namespace after "-"
    QString ns;
    QString operation;
    QList<QPair<QString, QString>> params;   // name, text (an attachment: its href)
    QMap<QString, QByteArray> attachments;   // by parameter name
    QString key() const { return service + u'.' + operation; }
    QString param(const QString& name) const;
    QStringList paramNames() const;
};

// One GET as received.
struct Get {
    QString path;
    QByteArray accept;
};

class Server : public QObject {
    Q_OBJECT
public:
    explicit Server(QObject* parent = nullptr);
    ~Server() override;

    // Listens on 127.0.0.1 (port 0: any free port).
    bool listen(quint16 port = 0);
    // The same with TLS: https with this certificate and key (PEM files).
    bool listenTls(const QString& certificateFile, const QString& keyFile, quint16 port = 0);
    quint16 port() const;
    QUrl url() const;   // http://127.0.0.1:port (https after listenTls)

    // Text files served by GET (path with leading "/").
    void setFile(const QString& path, const QByteArray& body,
                 const QByteArray& contentType = "text/plain");
    void removeFile(const QString& path);
    // GETs of this path are read and never answered.
    void setSilentPath(const QString& path) { m_silentPaths.append(path); }
    // Serve the two service descriptions (on by default); they name the
    // endpoints "/soap/IMorvaEOrder" and "/soap/IMyWebService".
    void setDescriptions(bool on) { m_descriptions = on; }
    // The answer to calls with this key ("IMorvaEOrder.UploadFile",
    // "IMyWebService.UploadFile", "IMyWebService.SendMail"); default True.
    void setAnswer(const QString& key, Answer answer) { m_answers[key] = answer; }
    void setUploadLocation(const QString& location) { m_location = location; }

    QList<Call> calls;
    QList<Get> gets;
    std::function<void(const Call&)> onCall;

    static QString DescriptionFor(const QString& service, const QUrl& endpoint);
    static QString EndpointPath(const QString& service) { return QStringLiteral("/soap/") + service; }

private:
    struct Request {
        QByteArray method;
        QString path;
        QHash<QByteArray, QByteArray> headers;   // lower-case names
        QByteArray body;
    };
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void handle(QTcpSocket* socket, const Request& request);
    void handleSoap(QTcpSocket* socket, const Request& request);
    static void respond(QTcpSocket* socket, int status, const QByteArray& contentType, const QByteArray& body);
    static bool parseCall(const Request& request, Call& call);

    QTcpServer* m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<QPointer<QTcpSocket>> m_silent;
    QMap<QString, QPair<QByteArray, QByteArray>> m_files;   // path -> body, type
    QMap<QString, Answer> m_answers;
    QString m_location = QStringLiteral("http://127.0.0.1/uploads/file");
    bool m_descriptions = true;
    bool m_tls = false;
    QStringList m_silentPaths;
};

}  // namespace kepo::loopback

#include "loopback_server.h"

#include <QFile>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QXmlStreamReader>

namespace kepo::loopback {
namespace {

// The reply envelope declares the xsd and xsi prefixes that the typed return element in handleSoap
// uses.
const QByteArray kEnvelopeHead =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><SOAP-ENV:Body>";
const QByteArray kEnvelopeTail = "</SOAP-ENV:Body></SOAP-ENV:Envelope>";

QByteArray HeaderParam(const QByteArray& header, const char* name)
{
    // Example: for multipart/related; boundary="abc"; start="<root>", the name "boundary" gives
    // abc and "start" gives <root>. The match is case-insensitive and stops at a quote or
    // semicolon; a missing parameter yields an empty array.
    const QRegularExpression re(QStringLiteral("%1=\"?([^\";]+)\"?").arg(QLatin1String(name)),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(QString::fromLatin1(header)).captured(1).toLatin1();
}

struct Part {
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;
};

QList<Part> SplitMultipart(const QByteArray& body, const QByteArray& boundary)
{
    QList<Part> parts;
    const QByteArray delim = "--" + boundary;
    // Example: "--b\r\nContent-ID: <x>\r\n\r\nDATA\r\n--b--" gives one part with header content-id
    // "<x>" and body "DATA". The "--" after the last delimiter ends the walk.
    qsizetype pos = body.indexOf(delim);
    while (pos >= 0) {
        pos += delim.size();
        if (body.mid(pos, 2) == "--")
            break;
        // Skips the rest of the delimiter line; the part headers start on the next line.
        pos = body.indexOf("\r\n", pos) + 2;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", pos);
        const qsizetype next = body.indexOf("\r\n" + delim, headEnd);
        // A part with no blank line after its headers, or with no following delimiter, ends the
        // split; the parts found so far are kept.
        if (headEnd < 0 || next < 0)
            break;
        Part p;
        // Header names are lowercased, and trimmed() removes the CR left over from splitting on
        // LF.
        for (const QByteArray& line : body.mid(pos, headEnd - pos).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                p.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        p.body = body.mid(headEnd + 4, next - headEnd - 4);
        parts.append(p);
        // Moves on to the next delimiter, past the CR LF that belongs to it.
        pos = next + 2;
    }
    return parts;
}

// Content-IDs and the start parameter are compared without their angle brackets, so "<root>" and
// "root" match.
QByteArray StripAngles(QByteArray id)
{
    id = id.trimmed();
    if (id.startsWith('<') && id.endsWith('>'))
        id = id.mid(1, id.size() - 2);
    return id;
}

}  // namespace

QString Call::param(const QString& name) const
{
    // Returns the first parameter with that name, or an empty string when there is none; later
    // duplicates are reachable only through params.
    for (const auto& [n, v] : params)
        if (n == name)
            return v;
    return QString();
}

QStringList Call::paramNames() const
{
    QStringList names;
    for (const auto& p : params)
        names << p.first;
    return names;
}

// The plain server is a child of this object; listenTls may replace it later.
Server::Server(QObject* parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &Server::onNewConnection);
}

Server::~Server()
{
    // Silent sockets never got a reply, so aborting them here ends those connections. Null entries
    // are skipped.
    for (const auto& s : m_silent)
        if (s)
            s->abort();
}

bool Server::listen(quint16 port)
{
    // Binds to loopback only. Port 0 lets the system pick a free port, which port() then reports.
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 Server::port() const
{
    return m_server->serverPort();
}

// Call this instead of listen(): it deletes the current server, including any socket it was
// listening on, and listens on the TLS one.
bool Server::listenTls(const QString& certificateFile, const QString& keyFile, quint16 port)
{
    QFile cert(certificateFile);
    QFile key(keyFile);
    // Returns false only when a file cannot be opened; PEM content that does not parse is not
    // detected here.
    if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
        return false;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(cert.readAll(), QSsl::Pem));
    config.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa, QSsl::Pem));
    config.setPeerVerifyMode(QSslSocket::VerifyNone);   // clients are not asked for certificates
    auto* tls = new QSslServer(this);
    tls->setSslConfiguration(config);
    delete m_server;
    m_server = tls;
    m_tls = true;
    // QSslServer hands out connections through pendingConnectionAvailable, so onNewConnection is
    // attached to that signal instead of newConnection.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &Server::onNewConnection);
    return m_server->listen(QHostAddress::LocalHost, port);
}

QUrl Server::url() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? "https" : "http").arg(port()));
}

void Server::setFile(const QString& path, const QByteArray& body, const QByteArray& contentType)
{
    // Setting a path again replaces its body and content type. The path must match the request
    // path exactly, query string included.
    m_files.insert(path, {body, contentType});
}

void Server::removeFile(const QString& path)
{
    m_files.remove(path);
}

QString Server::DescriptionFor(const QString& service, const QUrl& endpoint)
{
    // Only the service element with its SOAP address is generated; %1 is the service name and %2
    // the endpoint URL.
    return QStringLiteral(
               "<?xml version=\"1.0\"?>\n"
               "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" "
               "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" name=\"%1service\">\n"
               "  <service name=\"%1service\">\n"
               "    <port name=\"%1Port\" binding=\"%1Binding\">\n"
               "      <soap:address location=\"%2\"/>\n"
               "    </port>\n"
               "  </service>\n"
               "</definitions>\n")
        .arg(service, endpoint.toString());
}

void Server::onNewConnection()
{
    // Takes every pending connection, since one signal can stand for several.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Drops the partial request data of that socket. deleteLater keeps the socket valid
            // for slots still running.
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void Server::onReadyRead(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    // Data can arrive in pieces or hold several requests, so it collects per socket and the loop
    // handles complete requests one at a time.
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = QString::fromLatin1(first.value(1));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // A missing Content-Length means an empty body. Example: with headers ending at offset 100
        // and Content-Length 20, the request is complete once 124 bytes are buffered.
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (buffer.size() < headEnd + 4 + length)
            return;
        request.body = buffer.mid(headEnd + 4, length);
        buffer.remove(0, headEnd + 4 + length);
        handle(socket, request);
        // A handler may abort the socket, as the Close answer does; the buffer is not touched
        // again after that.
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
    }
}

void Server::respond(QTcpSocket* socket, int status, const QByteArray& contentType, const QByteArray& body)
{
    // This server sends only 200, 404 and 500; any other status would get the 500 text.
    const QByteArray reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Internal Server Error";
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    // Keeps the connection open so a client can send further requests on it.
    head += "Connection: keep-alive\r\n\r\n";
    socket->write(head + body);
}

void Server::handle(QTcpSocket* socket, const Request& request)
{
    if (request.method == "GET") {
        // Every GET is recorded with its Accept header before the answer is chosen, including
        // those that get no reply.
        gets.append({request.path, request.headers.value("accept")});
        // A silent path gets no response; the socket stays open until the client gives up or the
        // server is destroyed.
        if (m_silentPaths.contains(request.path)) {
            m_silent.append(socket);
            return;
        }
        for (const QString& service : {QStringLiteral("IMorvaEOrder"), QStringLiteral("IMyWebService")}) {
            // With descriptions on, /xml/IMorvaEOrder.xml and /xml/IMyWebService.xml return a
            // description whose address points back at this server, using EndpointPath of that
            // service.
            if (m_descriptions && request.path == QStringLiteral("/xml/") + service + QStringLiteral(".xml")) {
                QUrl endpoint = url();
                endpoint.setPath(EndpointPath(service));
                respond(socket, 200, "text/xml", DescriptionFor(service, endpoint).toUtf8());
                return;
            }
        }
        const auto file = m_files.constFind(request.path);
        if (file == m_files.constEnd())
            respond(socket, 404, "text/html", "<html><body>Not Found</body></html>");
        else
            respond(socket, 200, file->second, file->first);
        return;
    }
    if (request.method == "POST") {
        handleSoap(socket, request);
        return;
    }
    respond(socket, 404, "text/plain", "unknown method");
}

bool Server::parseCall(const Request& request, Call& call)
{
    call.path = request.path;
    call.soapAction = request.headers.value("soapaction");
    call.contentType = request.headers.value("content-type");
    QByteArray envelope = request.body;
    QHash<QByteArray, QByteArray> byId;
    // For multipart/related, the envelope is the part named by the start parameter, or else the
    // first part. Every other part is kept by content-id for cid: references.
    if (call.contentType.toLower().startsWith("multipart/related")) {
        const QList<Part> parts = SplitMultipart(request.body, HeaderParam(call.contentType, "boundary"));
        if (parts.isEmpty())
            return false;
        const QByteArray start = StripAngles(HeaderParam(call.contentType, "start"));
        envelope = parts.first().body;
        for (const Part& p : parts) {
            const QByteArray id = StripAngles(p.headers.value("content-id"));
            if (!start.isEmpty() && id == start)
                envelope = p.body;
            else
                byId.insert(id, p.body);
        }
    }
    QXmlStreamReader r(envelope);
    if (!r.readNextStartElement() || r.name() != u"Envelope")
        return false;
    // Elements before Body, such as a Header, are skipped whole.
    while (r.readNextStartElement() && r.name() != u"Body")
        r.skipCurrentElement();
    if (r.name() != u"Body" || !r.readNextStartElement())
        return false;
    // The first child of Body is the operation; its local name and namespace describe the call.
    call.operation = r.name().toString();
    call.ns = r.namespaceUri().toString();
    // Takes the text after the last '-' of the namespace, so "urn:X-IMyWebService" gives
    // IMyWebService. Without a '-', lastIndexOf returns -1 and the whole namespace is used.
    call.service = call.ns.mid(call.ns.lastIndexOf(u'-') + 1);
    while (r.readNextStartElement()) {
        const QString name = r.name().toString();
        const QString href = r.attributes().value(QStringLiteral("href")).toString();
        // A parameter with an href keeps the href as its value. A cid: reference also maps the
        // parameter name to the attachment bytes, which are empty when no part has that
        // content-id.
        if (!href.isEmpty()) {
            call.params.append({name, href});
            if (href.startsWith(QStringLiteral("cid:")))
                call.attachments.insert(name, byId.value(href.mid(4).toLatin1()));
            r.skipCurrentElement();
        } else {
            call.params.append({name, r.readElementText()});
        }
    }
    // Only an XML error fails here; a call with no parameters is accepted.
    return !r.hasError();
}

void Server::handleSoap(QTcpSocket* socket, const Request& request)
{
    Call call;
    if (!parseCall(request, call)) {
        respond(socket, 500, "text/plain", "cannot read the request");
        return;
    }
    // The call is recorded and onCall runs before the answer is looked up, so calls answered with
    // an error or with no reply still appear in calls.
    calls.append(call);
    if (onCall)
        onCall(call);
    // Calls with no stored answer get True.
    const Answer answer = m_answers.value(call.key(), Answer::True);
    QByteArray result;
    QByteArray type = "xsd:boolean";
    // UploadFile returns a string: the escaped location for True and an empty string for False.
    // Every other operation returns a boolean.
    if (call.key() == u"IMyWebService.UploadFile") {
        type = "xsd:string";
        result = answer == Answer::True ? m_location.toHtmlEscaped().toUtf8() : QByteArray();
    } else {
        result = answer == Answer::True ? "true" : "false";
    }
    switch (answer) {
    case Answer::True:
    case Answer::False:
        // The response element is the operation name with Response appended, in the namespace of
        // the request.
        respond(socket, 200, "text/xml; charset=utf-8",
                kEnvelopeHead + "<NS1:" + call.operation.toUtf8() + "Response xmlns:NS1=\"" + call.ns.toUtf8() +
                    "\"><return xsi:type=\"" + type + "\">" + result + "</return></NS1:" +
                    call.operation.toUtf8() + "Response>" + kEnvelopeTail);
        return;
    case Answer::HttpError:
        respond(socket, 500, "text/plain", "Internal Server Error");
        return;
    case Answer::Fault:
        // A SOAP fault with a fixed fault string, sent with status 500.
        respond(socket, 500, "text/xml; charset=utf-8",
                kEnvelopeHead + "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
                                "<faultstring>Access violation</faultstring></SOAP-ENV:Fault>" + kEnvelopeTail);
        return;
    case Answer::Garbage:
        // An HTML page sent with status 200 and an XML content type, unlike any SOAP reply.
        respond(socket, 200, "text/xml", "<html><body>Service temporarily down<br></body>");
        return;
    case Answer::Silent:
        // No reply; the socket stays open until the destructor aborts it.
        m_silent.append(socket);
        return;
    case Answer::Close:
        // Closes the connection at once; onReadyRead sees the state change and stops reading.
        socket->abort();
        return;
    }
}

}  // namespace kepo::loopback

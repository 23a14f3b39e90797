/*
 * Sends one HTTP/1.1 POST over a fresh plain or TLS socket and waits for the reply in a local
 * event loop. PostOnce builds the whole request text up front and writes it once the socket is
 * connected, or encrypted for https. Every arrival goes to ParseAnswer, which parses the
 * accumulated bytes from the start each time. A shared done flag makes the first outcome the only
 * one recorded: a complete answer, a close, a socket or certificate error, or an idle time-out.
 * Because the request carries Connection: close, a body without Content-Length or chunking ends
 * when the server closes.
 */
#include "order_exchange/http_post.h"

#include <QEventLoop>
#include <QSslSocket>
#include <QTimer>

namespace kepo {
namespace {

// Parses what has arrived so far; true when the answer is complete.
// atEnd: the server closed the connection.
bool ParseAnswer(const QByteArray& data, bool atEnd, THttpAnswer& answer)
{
    // Nothing is parsed until the blank line after the headers has arrived; a partial head just
    // waits for more data.
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    const QList<QByteArray> lines = data.left(headEnd).split('\n');
    const QList<QByteArray> status = lines.value(0).trimmed().split(' ');
    // A first line not starting with HTTP/ gives false, so the caller keeps waiting, and on close
    // this counts as no answer.
    if (!status.value(0).startsWith("HTTP/"))
        return false;
    // status is written before the body is known to be complete; PostOnce zeroes it again if the
    // answer never completes.
    answer.status = status.value(1).toInt();
    qsizetype length = -1;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0)
            continue;
        // Header names are compared in lower case, and a repeated Content-Length keeps its last
        // value.
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        if (name == "content-length")
            length = value.toLongLong();
        else if (name == "content-type")
            answer.contentType = value;
        else if (name == "transfer-encoding")
            chunked = value.toLower().contains("chunked");
    }
    const QByteArray rest = data.mid(headEnd + 4);
    if (chunked) {
        QByteArray body;
        qsizetype pos = 0;
        for (;;) {
            const qsizetype lineEnd = rest.indexOf("\r\n", pos);
            if (lineEnd < 0)
                return false;
            bool ok = false;
            // The chunk size is hex, with any ;extension dropped. Example: rest
            // "5\r\nhello\r\n0\r\n\r\n" has its line end at 1 and size 5. It needs 1+2+5+2 = 10
            // bytes, appends "hello" and moves pos to 10, where size 0 finishes.
            const qsizetype size = rest.mid(pos, lineEnd - pos).split(';').value(0).trimmed().toLongLong(&ok, 16);
            if (!ok)
                return false;
            // A zero-size chunk ends the body at once; bytes after it are not awaited.
            if (size == 0) {
                answer.body = body;
                return true;
            }
            if (rest.size() < lineEnd + 2 + size + 2)
                return false;
            body += rest.mid(lineEnd + 2, size);
            pos = lineEnd + 2 + size + 2;
        }
    }
    // Content-Length is used only when the answer is not chunked.
    if (length >= 0) {
        if (rest.size() < length)
            return false;
        answer.body = rest.left(length);
        return true;
    }
    answer.body = rest;   // the answer ends with the connection
    return atEnd;
}

}  // namespace

THttpAnswer PostOnce(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers,
                     const QByteArray& body, int idleTimeoutMs)
{
    THttpAnswer answer;
    // Only http and https are accepted; any other scheme returns at once with error set and
    // complete false.
    const bool tls = url.scheme() == u"https";
    if (!tls && url.scheme() != u"http") {
        answer.error = QStringLiteral("unsupported address %1").arg(url.toDisplayString());
        return answer;
    }
    // Without an explicit port, 443 or 80 follows from the scheme.
    const quint16 port = quint16(url.port(tls ? 443 : 80));
    QByteArray request = "POST " + url.path(QUrl::FullyEncoded).toLatin1();
    if (url.path().isEmpty())
        request += '/';
    if (url.hasQuery())
        request += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    request += " HTTP/1.1\r\nHost: " + url.host(QUrl::FullyEncoded).toLatin1();
    // Host names the port only when the address gives one explicitly.
    if (url.port() > 0)
        request += ':' + QByteArray::number(url.port());
    request += "\r\n";
    for (const auto& [name, value] : headers)
        request += name + ": " + value + "\r\n";
    request += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    request += body;

    QSslSocket socket;
    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(idleTimeoutMs);
    QByteArray received;
    bool done = false;
    // finish acts at most once, so a later error or disconnect cannot overwrite the first
    // outcome's error text.
    const auto finish = [&](const QString& error) {
        if (done)
            return;
        done = true;
        answer.error = error;
        loop.quit();
    };
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        answer.timedOut = true;
        finish(QStringLiteral("no answer within %1 s from %2").arg(idleTimeoutMs / 1000.0).arg(url.toDisplayString()));
    });
    // The request is written only after connected (http) or encrypted (https), so with TLS nothing
    // goes out before the handshake has succeeded.
    const auto send = [&] {
        idle.start();
        socket.write(request);
    };
    if (tls)
        QObject::connect(&socket, &QSslSocket::encrypted, &loop, send);
    else
        QObject::connect(&socket, &QSslSocket::connected, &loop, send);
    // The timer restarts on every write and every read, so idleTimeoutMs bounds silence, not the
    // whole exchange.
    QObject::connect(&socket, &QSslSocket::bytesWritten, &loop, [&idle](qint64) { idle.start(); });
    QObject::connect(&socket, &QSslSocket::readyRead, &loop, [&] {
        idle.start();
        received += socket.readAll();
        if (ParseAnswer(received, false, answer)) {
            answer.complete = true;
            finish(QString());
        }
    });
    QObject::connect(&socket, &QSslSocket::disconnected, &loop, [&] {
        received += socket.readAll();
        if (ParseAnswer(received, true, answer)) {
            answer.complete = true;
            finish(QString());
        } else {
            finish(QStringLiteral("the server closed the connection without an answer"));
        }
    });
    QObject::connect(&socket, &QSslSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError e) {
        // A remote close is left to the disconnected handler, which decides whether what arrived
        // is a whole answer.
        if (e != QAbstractSocket::RemoteHostClosedError)
            finish(socket.errorString());
    });
    QObject::connect(&socket, &QSslSocket::sslErrors, &loop, [&](const QList<QSslError>& errors) {
        // The first certificate error's text becomes answer.error, and the loop ends.
        finish(errors.value(0).errorString());   // never ignored
    });

    // The timer is started before connecting, so a host that never accepts the connection also
    // times out.
    idle.start();
    if (tls)
        socket.connectToHostEncrypted(url.host(), port);
    else
        socket.connectToHost(url.host(), port);
    // finish may already have run during the connect call; a quit() issued before exec() would not
    // end the loop, so exec is skipped then.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    idle.stop();
    // Signals are detached before abort so that the abort's own disconnected or error signals
    // cannot reach the handlers, which capture locals of this function.
    socket.disconnect();
    socket.abort();
    // A status is kept only together with a complete answer.
    if (!answer.complete)
        answer.status = 0;
    return answer;
}

}  // namespace kepo

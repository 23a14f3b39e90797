// One HTTP/1.1 POST on a connection of its own, sent exactly once: the
// connection is closed after the answer and nothing is ever sent again on its
// own (the network layer's access manager repeats a request whose connection
// closes before the answer, which would deliver an order twice).
// https checks the server's certificate against the system's certificates.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace kepo {

struct THttpAnswer {
    bool complete = false;   // a whole answer arrived
    bool timedOut = false;   // no traffic within the time-out
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    QString error;           // when not complete
};

// Runs a local event loop without user input until the answer is complete,
// the connection fails or idleTimeoutMs pass without traffic.
THttpAnswer PostOnce(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers,
                     const QByteArray& body, int idleTimeoutMs);

}  // namespace kepo

// SOAP 1.1 messages with MIME attachments (rpc style, SOAP encoding) and the
// pieces of a service description the client needs.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kepo {

// One parameter of a call: a string, or the bytes of a local file sent as a
// MIME attachment that the parameter refers to.
struct TSoapParam {
    QString name;
    QString value;
    bool attachment = false;
    QByteArray bytes;   // attachment content

    static TSoapParam Text(const QString& name, const QString& value) { return {name, value, false, {}}; }
    static TSoapParam File(const QString& name, const QByteArray& bytes) { return {name, {}, true, bytes}; }
};

// A request ready to post: body and its Content-Type header.
struct TSoapRequest {
    QByteArray body;
    QByteArray contentType;
};

// The envelope of an rpc call of operation in namespace ns; attachment
// parameters become <name href="cid:name"/>.
QByteArray BuildSoapEnvelope(const QString& ns, const QString& operation,
                             const QList<TSoapParam>& params);
// The whole request: the envelope alone (text/xml) when there is no
// attachment, else a multipart/related message with the envelope as its root
// part and one binary part per attachment.
TSoapRequest BuildSoapRequest(const QString& ns, const QString& operation,
                              const QList<TSoapParam>& params);

// The text of the return value of an rpc response (the first child of the
// first element of the body). False with a reason for a fault or a text that
// is not such a response.
bool ParseSoapReturn(const QByteArray& body, QString& value, QString& reason);
// "true"/"false" (any case) or "1"/"0"; false for anything else.
bool ParseSoapBoolean(const QString& text, bool& value);

// The endpoint that a service description names for service and port
// (location of the port's soap:address); empty when it names none.
QString EndpointFromDescription(const QByteArray& description, const QString& service,
                                const QString& port);

// Root part of a multipart/related body (with boundary from contentType);
// the body itself when contentType is not multipart.
QByteArray SoapRootPart(const QByteArray& body, const QByteArray& contentType);

}  // namespace kepo

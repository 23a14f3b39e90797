/*
 * Builds the bodies of rpc-style SOAP 1.1 calls and reads their answers. BuildSoapRequest sends
 * the envelope from BuildSoapEnvelope alone, or as the root part of a multipart/related body when
 * any parameter is an attachment, with a boundary chosen by NewBoundary. On the way back,
 * SoapRootPart cuts the envelope out of a multipart answer, ParseSoapReturn takes the return text
 * or the fault reason, and ParseSoapBoolean reads that text. EndpointFromDescription works on its
 * own and finds the address of a named service and port in a service description.
 */
#include "order_exchange/soap_message.h"

#include <QRegularExpression>
#include <QUuid>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kepo {
namespace {

const QString kEnvNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kEncNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
const QString kXsdNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString kXsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// Draws random boundaries until one appears in no attachment's bytes, because a boundary inside a
// part would end that part early at the receiver. Only attachment bytes are searched.
QByteArray NewBoundary(const QList<TSoapParam>& params)
{
    for (;;) {
        const QByteArray b = "MIME_boundary_" + QUuid::createUuid().toByteArray(QUuid::Id128);
        bool clash = false;
        for (const TSoapParam& p : params)
            clash = clash || p.bytes.contains(b);
        if (!clash)
            return b;
    }
}

}  // namespace

// For operation Add in namespace urn:x with text parameter a=1, the Body holds <NS1:Add
// xmlns:NS1="urn:x"><a xsi:type="xsd:string">1</a></NS1:Add>.
QByteArray BuildSoapEnvelope(const QString& ns, const QString& operation,
                             const QList<TSoapParam>& params)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(kEnvNs, QStringLiteral("SOAP-ENV"));
    w.writeNamespace(kXsdNs, QStringLiteral("xsd"));
    w.writeNamespace(kXsiNs, QStringLiteral("xsi"));
    w.writeNamespace(kEncNs, QStringLiteral("SOAP-ENC"));
    w.writeStartElement(kEnvNs, QStringLiteral("Envelope"));
    w.writeStartElement(kEnvNs, QStringLiteral("Body"));
    w.writeAttribute(kEnvNs, QStringLiteral("encodingStyle"), kEncNs);
    // The operation declares its own namespace: <NS1:op xmlns:NS1="...">.
    w.writeStartElement(QStringLiteral("NS1:") + operation);
    w.writeAttribute(QStringLiteral("xmlns:NS1"), ns);
    for (const TSoapParam& p : params) {
        // The href cid:name matches the Content-ID <name> that BuildSoapRequest gives this
        // parameter's part.
        if (p.attachment) {
            w.writeEmptyElement(p.name);
            w.writeAttribute(QStringLiteral("href"), QStringLiteral("cid:") + p.name);
        } else {
            w.writeStartElement(p.name);
            w.writeAttribute(kXsiNs, QStringLiteral("type"), QStringLiteral("xsd:string"));
            w.writeCharacters(p.value);
            w.writeEndElement();
        }
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// The root part carries Content-ID <soaproot>, which the start parameter of the Content-Type
// names. The attachment parts follow in parameter order, and each is labelled with its parameter
// name.
TSoapRequest BuildSoapRequest(const QString& ns, const QString& operation,
                              const QList<TSoapParam>& params)
{
    const QByteArray envelope = BuildSoapEnvelope(ns, operation, params);
    const bool withFiles = std::any_of(params.begin(), params.end(),
                                       [](const TSoapParam& p) { return p.attachment; });
    if (!withFiles)
        return {envelope, "text/xml; charset=utf-8"};

    const QByteArray boundary = NewBoundary(params);
    QByteArray body;
    body += "--" + boundary + "\r\n";
    body += "Content-Type: text/xml; charset=utf-8\r\n";
    body += "Content-ID: <soaproot>\r\n\r\n";
    body += envelope + "\r\n";
    for (const TSoapParam& p : params) {
        if (!p.attachment)
            continue;
        body += "--" + boundary + "\r\n";
        body += "Content-Type: application/octet-stream\r\n";
        body += "Content-Transfer-Encoding: binary\r\n";
        body += "Content-ID: <" + p.name.toUtf8() + ">\r\n\r\n";
        body += p.bytes + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return {body, "multipart/related; type=\"text/xml\"; start=\"<soaproot>\"; boundary=\"" + boundary + "\""};
}

// The root must be Envelope in the SOAP envelope namespace. Elements before Body are skipped, and
// the first element in Body decides. A Fault gives false with "SOAP fault: " plus the faultstring,
// a prefix the caller tests for. Otherwise the first child of that element is the value, with any
// nested text included.
bool ParseSoapReturn(const QByteArray& body, QString& value, QString& reason)
{
    value.clear();
    QXmlStreamReader r(body);
    // A reader error overrides the given reason, so a cut document reports the parser's message
    // instead of a missing element.
    const auto fail = [&](const QString& why) {
        reason = r.hasError() ? QStringLiteral("unreadable answer: ") + r.errorString() : why;
        return false;
    };
    if (!r.readNextStartElement() || r.name() != u"Envelope" || r.namespaceUri() != kEnvNs)
        return fail(QStringLiteral("the answer is no SOAP message"));
    bool inBody = false;
    while (!inBody && r.readNextStartElement()) {
        if (r.name() == u"Body")
            inBody = true;
        else
            r.skipCurrentElement();
    }
    if (!inBody || !r.readNextStartElement())
        return fail(QStringLiteral("the answer holds no result"));
    if (r.name() == u"Fault") {
        QString fault;
        while (r.readNextStartElement()) {
            if (r.name() == u"faultstring")
                fault = r.readElementText(QXmlStreamReader::IncludeChildElements);
            else
                r.skipCurrentElement();
        }
        reason = QStringLiteral("SOAP fault: ") + fault;
        return false;
    }
    if (!r.readNextStartElement())
        return fail(QStringLiteral("the answer holds no result"));
    value = r.readElementText(QXmlStreamReader::IncludeChildElements);
    while (!r.atEnd())   // a cut or broken rest makes the whole answer unreadable
        r.readNext();
    if (r.hasError()) {
        value.clear();
        return fail(QString());
    }
    return true;
}

// Case and surrounding whitespace are ignored, so " TRUE " gives true. On a false return, value is
// left as it was.
bool ParseSoapBoolean(const QString& text, bool& value)
{
    const QString t = text.trimmed().toLower();
    if (t == u"true" || t == u"1") {
        value = true;
        return true;
    }
    if (t == u"false" || t == u"0") {
        value = false;
        return true;
    }
    return false;
}

// Matches elements by local name, whatever their prefix. A service with the wanted name sets
// inService, and a port with the wanted name inside it sets inPort. The first address under that
// port returns its trimmed location, and end tags reset the flags. A reader error just ends the
// loop with an empty result.
QString EndpointFromDescription(const QByteArray& description, const QString& service,
                                const QString& port)
{
    QXmlStreamReader r(description);
    bool inService = false;
    bool inPort = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto name = r.name();
            const QString attrName = r.attributes().value(QStringLiteral("name")).toString();
            if (name == u"service")
                inService = attrName == service;
            else if (inService && name == u"port")
                inPort = attrName == port;
            else if (inPort && name == u"address")
                return r.attributes().value(QStringLiteral("location")).toString().trimmed();
        } else if (r.isEndElement()) {
            if (r.name() == u"service")
                inService = false;
            else if (r.name() == u"port")
                inPort = false;
        }
    }
    return QString();
}

// The first part is taken as the root; the start parameter is not read. With boundary="B" and body
// "--B\r\nContent-ID: <r>\r\n\r\n<x/>\r\n--B--", the result is <x/>. A missing boundary, delimiter
// or header end returns the whole body. Without a following delimiter, the part runs to the end.
QByteArray SoapRootPart(const QByteArray& body, const QByteArray& contentType)
{
    if (!contentType.trimmed().toLower().startsWith("multipart/"))
        return body;
    static const QRegularExpression boundaryRe(QStringLiteral("boundary=\"?([^\";]+)\"?"),
                                               QRegularExpression::CaseInsensitiveOption);
    const auto m = boundaryRe.match(QString::fromLatin1(contentType));
    if (!m.hasMatch())
        return body;
    const QByteArray delim = "--" + m.captured(1).toLatin1();
    const qsizetype first = body.indexOf(delim);
    if (first < 0)
        return body;
    const qsizetype headersEnd = body.indexOf("\r\n\r\n", first);
    if (headersEnd < 0)
        return body;
    const qsizetype start = headersEnd + 4;
    qsizetype end = body.indexOf("\r\n" + delim, start);
    if (end < 0)
        end = body.size();
    return body.mid(start, end - start);
}

}  // namespace kepo

/*
 * Checks the SOAP helpers used by the order exchange: reading a return value or a failure reason
 * out of an answer, reading boolean texts, finding a service endpoint in a service description,
 * and building a request with or without a file attachment. Each test passes literal bytes in and
 * checks what the helpers return or write into their out-parameters. The request tests take the
 * boundary back out of the content type and use SoapRootPart to pull the envelope out of the
 * multipart body. They therefore hold only while the builder and that splitter agree on the
 * format.
 */
#include "order_exchange/soap_message.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace kepo;

namespace {

// Shared opening of every well-formed answer below. Each case appends a Body and, except for the
// cut-off case, closes the Envelope.
const QByteArray kHead = "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">";

TEST(SoapMessageTest, ReturnValueOfAnswers)
{
    // For a failing case, value is compared as a prefix of the reason, so wording added after that
    // prefix does not break the test.
    struct Case {
        const char* name;
        QByteArray body;
        bool ok;
        QString value;   // or the start of the reason
    };
    // The header case shows that the return is found in the Body even after a Header. The cut-off
    // case shows that a readable return value is not enough when the document ends mid-tag.
    const Case cases[] = {
        {"boolean", kHead + "<SOAP-ENV:Body><NS1:UploadFileResponse xmlns:NS1=\"urn:x\"><return>true</return>"
                            "</NS1:UploadFileResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>",
         true, "true"},
        {"header first", kHead + "<SOAP-ENV:Header><a>1</a></SOAP-ENV:Header><SOAP-ENV:Body><R><return>"
                                 "http://h/f.txt</return></R></SOAP-ENV:Body></SOAP-ENV:Envelope>",
         true, "http://h/f.txt"},
        {"empty string", kHead + "<SOAP-ENV:Body><R><return/></R></SOAP-ENV:Body></SOAP-ENV:Envelope>", true, ""},
        {"fault", kHead + "<SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>Server</faultcode><faultstring>kaputt"
                          "</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>",
         false, "SOAP fault: kaputt"},
        {"html", "<html><body>Service down</body></html>", false, "the answer is no SOAP"},
        {"no result", kHead + "<SOAP-ENV:Body><R/></SOAP-ENV:Body></SOAP-ENV:Envelope>", false, "the answer holds no"},
        {"cut off after the value", kHead + "<SOAP-ENV:Body><R><return>true</return></R></SOAP-EN", false,
         "unreadable answer"},
        {"binary", QByteArray("\x00\xff\xfe garbage", 12), false, "unreadable answer"},
    };
    for (const Case& c : cases) {
        // Fresh out-parameters for each case, so a value left over from an earlier case cannot
        // satisfy the check.
        QString value, reason;
        EXPECT_EQ(ParseSoapReturn(c.body, value, reason), c.ok) << c.name;
        // Only the out-parameter that matches the outcome is checked; the other one is not
        // asserted.
        if (c.ok)
            EXPECT_EQ(value, c.value) << c.name;
        else
            EXPECT_TRUE(reason.startsWith(c.value)) << c.name << ": " << reason.toStdString();
    }
}

TEST(SoapMessageTest, BooleanTexts)
{
    // Upper case and surrounding spaces are accepted. Each run starts v at the opposite of the
    // expected value, so a call that returns true without writing v is caught.
    for (const auto& [text, expected] : {std::pair{"true", true}, {"TRUE", true}, {" 1 ", true},
                                         {"false", false}, {"0", false}}) {
        bool v = !expected;
        EXPECT_TRUE(ParseSoapBoolean(text, v)) << text;
        EXPECT_EQ(v, expected) << text;
    }
    bool v;
    // Empty text, unknown words, a valid word with trailing characters, and numbers other than 0
    // and 1 must all be rejected.
    for (const char* text : {"", "yes", "truex", "2"})
        EXPECT_FALSE(ParseSoapBoolean(text, v)) << text;
}

TEST(SoapMessageTest, EndpointOfTheNamedServiceAndPort)
{
    // Two decoys: the same port name under another service, and another port listed first under
    // the right service. Only the pair of service and port picks the address, and the spaces
    // around it are trimmed.
    const QByteArray wsdl =
        "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\">"
        "<service name=\"Other\"><port name=\"IMorvaEOrderPort\"><soap:address location=\"http://wrong/\"/></port></service>"
        "<service name=\"IMorvaEOrderservice\">"
        "<port name=\"SecondPort\"><soap:address location=\"http://second/\"/></port>"
        "<port name=\"IMorvaEOrderPort\"><soap:address location=\" http://h/cgi-bin/e.exe/soap/IMorvaEOrder \"/></port>"
        "</service></definitions>";
    EXPECT_EQ(EndpointFromDescription(wsdl, "IMorvaEOrderservice", "IMorvaEOrderPort"),
              "http://h/cgi-bin/e.exe/soap/IMorvaEOrder");
    // An unknown port and a document that is no service description both give an empty string, not
    // a fallback address.
    EXPECT_EQ(EndpointFromDescription(wsdl, "IMorvaEOrderservice", "NoPort"), "");
    EXPECT_EQ(EndpointFromDescription("<html>404</html>", "IMorvaEOrderservice", "IMorvaEOrderPort"), "");
}

TEST(SoapMessageTest, RequestWithAttachmentIsMultipartRelated)
{
    // The payload is 26 bytes and includes a CR LF, a zero byte and high bytes. The attachment
    // must therefore be copied as raw bytes, not as text and not only up to the first zero.
    const QByteArray bytes("<?xml version=\"1.0\"?>\r\n\x00\xe4\xf6", 26);
    const TSoapRequest r = BuildSoapRequest("urn:A-IB", "UploadFile",
                                            {TSoapParam::Text("aMailAdress", "a&b@c.de"), TSoapParam::File("afile", bytes)});
    ASSERT_TRUE(r.contentType.startsWith("multipart/related; type=\"text/xml\"; start=\"<soaproot>\"; boundary=\""));
    // The boundary is the text after boundary=" up to the closing quote, which chopped(1) drops.
    // This relies on boundary being the last parameter of the content type.
    const QByteArray boundary = r.contentType.mid(r.contentType.indexOf("boundary=\"") + 10).chopped(1);
    // Three occurrences: the opening delimiter of the root part, the opening delimiter of the
    // attachment part, and the closing delimiter.
    EXPECT_EQ(r.body.count("--" + boundary), 3);
    EXPECT_TRUE(r.body.endsWith("--" + boundary + "--\r\n"));
    // The attachment bytes sit directly between the blank line after its Content-ID and the
    // closing delimiter, with nothing added.
    EXPECT_TRUE(r.body.contains("Content-ID: <afile>\r\n\r\n" + bytes + "\r\n--" + boundary + "--"));
    const QByteArray root = SoapRootPart(r.body, r.contentType);
    // Text parameters are typed as strings with the ampersand escaped. The file parameter is only
    // a reference to its part by content ID.
    EXPECT_TRUE(root.contains("<aMailAdress xsi:type=\"xsd:string\">a&amp;b@c.de</aMailAdress><afile href=\"cid:afile\"/>"))
        << root.toStdString();
    EXPECT_TRUE(root.contains("<NS1:UploadFile xmlns:NS1=\"urn:A-IB\">"));
}

TEST(SoapMessageTest, RequestWithoutAttachmentIsTheEnvelope)
{
    // With only text parameters there is no multipart wrapping: the body is the envelope itself,
    // declared and encoded as UTF-8.
    const TSoapRequest r = BuildSoapRequest("urn:A-IB", "SendMail", {TSoapParam::Text("AName", "Müller")});
    EXPECT_EQ(r.contentType, "text/xml; charset=utf-8");
    EXPECT_TRUE(r.body.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(r.body.contains("<AName xsi:type=\"xsd:string\">M\xc3\xbcller</AName>"));
}

}  // namespace

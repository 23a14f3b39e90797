/*
 * Exercises the order-exchange web services against the fixture's loopback server: uploading a
 * file and mailing its stored location, loading news texts with and without waiting, checking the
 * program version, reading web settings from the ini file, and choosing the endpoint for a
 * service. The server records each SOAP call and each GET. The tests therefore check both what was
 * sent and what the recording prompter showed the user. Answers are set per operation, which lets
 * one test walk through the combined outcomes of the upload and mail calls.
 */
#include "order_exchange/web_services.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"
#include "web_fixture.h"

using namespace kepo;
using kepo::test::FakeOrderRows;
using kepo::test::WriteBytes;
using loopback::Answer;

namespace {

// The two texts the user may see after an upload; each case below expects at most one of them.
const QString kUploadDone = QStringLiteral("Erfolgreicher FileUpload!");
const QString kUploadFailed = QStringLiteral("Der FileUpload war nicht erfolgreich!");

class WebServicesTest : public kepo::test::WebFixture {
protected:
    // Each test gets an upload file whose name has a space and a non-ASCII letter and whose bytes
    // include zeros. The server is told which location to report for the stored file.
    void SetUp() override
    {
        WebFixture::SetUp();
        upload = dir.filePath("Befund Müller.pdf");
        WriteBytes(upload, QByteArray("%PDF-1.4\r\n\x00\x01\x02 binary", 19));
        server.setUploadLocation("http://127.0.0.1/uploads/Befund M\xc3\xbcller.pdf");
    }
    // The default message contains a CR LF so the mail test can show how line breaks arrive.
    TUploadResult send(const QString& message = "Bitte Linse pruefen.\r\nDanke")
    {
        return UploadFileWithMessage(upload, message, rows, *web, prompter);
    }
    // One key per recorded SOAP call, in call order, in the form interface.operation.
    QStringList callKeys() const
    {
        QStringList keys;
        for (const auto& c : server.calls)
            keys << c.key();
        return keys;
    }

    FakeOrderRows rows;
    QString upload;
};

TEST_F(WebServicesTest, UploadThenMailTheStoredLocation)
{
    // The upload comes first, and its answer, the stored location, feeds the mail call.
    ASSERT_EQ(send(), TUploadResult::Done);
    ASSERT_EQ(callKeys(), (QStringList{"IMyWebService.UploadFile", "IMyWebService.SendMail"}));
    const loopback::Call& stored = server.calls[0];
    EXPECT_EQ(stored.path, "/soap/IMyWebService");
    EXPECT_EQ(stored.soapAction, "\"urn:MyWebServiceIntf-IMyWebService#UploadFile\"");
    // The upload call has two parameters: the name is the bare file name, and the file itself
    // arrives byte for byte as the attachment afile.
    EXPECT_EQ(stored.params.size(), 2);
    EXPECT_EQ(stored.param("afilename"), "Befund Müller.pdf");
    EXPECT_EQ(stored.attachments.value("afile"), kepo::test::ReadBytes(upload));

    const loopback::Call& mail = server.calls[1];
    EXPECT_EQ(mail.soapAction, "\"urn:MyWebServiceIntf-IMyWebService#SendMail\"");
    EXPECT_EQ(mail.paramNames(), (QStringList{"AName", "AClientID", "AMessage", "AUrl"}));
    // The mail goes to the client's e-mail address; the client ID is the client number and the
    // name joined by a spaced dash.
    EXPECT_EQ(mail.param("AName"), "info@mueller-optik.de");
    EXPECT_EQ(mail.param("AClientID"), "4711 - Augenoptik Müller");
    EXPECT_EQ(mail.param("AMessage"), "Bitte Linse pruefen.\nDanke");   // XML reads CR LF as LF
    EXPECT_EQ(mail.param("AUrl"), "http://127.0.0.1/uploads/Befund Müller.pdf");
    EXPECT_TRUE(mail.attachments.isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{kUploadDone});
}

TEST_F(WebServicesTest, UploadOutcomes)
{
    struct Case {
        const char* name;
        Answer upload;
        Answer mail;
        TUploadResult result;
        QStringList calls;
        QStringList texts;
    };
    const QStringList both{"IMyWebService.UploadFile", "IMyWebService.SendMail"};
    const QStringList first{"IMyWebService.UploadFile"};
    // A false answer from either call is not an error: the result is NotMailed and nothing is
    // shown. An HTTP error, a garbled answer or a SOAP fault gives Failed plus the failure text. A
    // false or failed upload stops before the mail call.
    const Case cases[] = {
        {"nothing stored", Answer::False, Answer::True, TUploadResult::NotMailed, first, {}},
        {"mail not sent", Answer::True, Answer::False, TUploadResult::NotMailed, both, {}},
        {"upload fails", Answer::HttpError, Answer::True, TUploadResult::Failed, first, {kUploadFailed}},
        {"upload garbled", Answer::Garbage, Answer::True, TUploadResult::Failed, first, {kUploadFailed}},
        {"mail fails", Answer::True, Answer::Fault, TUploadResult::Failed, both, {kUploadFailed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server and prompter live for the whole test, so their recorded calls and texts are
        // cleared for each case.
        server.calls.clear();
        prompter.clear();
        server.setAnswer("IMyWebService.UploadFile", c.upload);
        server.setAnswer("IMyWebService.SendMail", c.mail);
        EXPECT_EQ(send(), c.result);
        EXPECT_EQ(callKeys(), c.calls);
        EXPECT_EQ(prompter.texts(), c.texts);
    }
}

TEST_F(WebServicesTest, MissingFileSendsNothing)
{
    // The file was never written, so the upload fails before any request goes out. The user still
    // sees the failure text.
    upload = dir.filePath("weg.pdf");
    EXPECT_EQ(send(), TUploadResult::Failed);
    EXPECT_TRUE(server.calls.isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{kUploadFailed});
}

TEST_F(WebServicesTest, NewsOfTheLanguageWithTheAcceptHeader)
{
    server.setFile("/NEWS-DEU.txt", "Neue Gr\xf6\xdf" "en ab Januar!");   // Windows-1252
    server.setFile("/NEWS-ENU.txt", "Sizes \xe2\x82\xac", "text/plain; charset=UTF-8");
    // The German file declares no charset and is still decoded correctly, while the English one
    // declares UTF-8. A missing file gives no value at all, not an empty text.
    EXPECT_EQ(LoadNews(*web, "DEU"), std::optional<QString>(QString::fromUtf8("Neue Größen ab Januar!")));
    EXPECT_EQ(LoadNews(*web, "ENU"), std::optional<QString>(QString::fromUtf8("Sizes €")));
    EXPECT_EQ(LoadNews(*web, "ITA"), std::nullopt);   // 404
    // The failed request is recorded too, which makes three gets; the Accept header is checked on
    // the first one.
    ASSERT_EQ(server.gets.size(), 3);
    EXPECT_EQ(server.gets[0].path, "/NEWS-DEU.txt");
    EXPECT_EQ(server.gets[0].accept, "text/html, */*");
}

TEST_F(WebServicesTest, NewsWithoutWaitingArrivesThroughTheEventLoop)
{
    server.setFile("/NEWS-DEU.txt", "Neuheiten");
    QStringList shown;
    // Callbacks run only from the event loop, so nothing has been shown when the calls return. A
    // failed load never calls back.
    LoadNewsAsync(*web, "DEU", [&shown](const QString& text) { shown << text; });
    LoadNewsAsync(*web, "ITA", [&shown](const QString& text) { shown << text; });   // 404: never shown
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(kepo::test::WaitFor([&] { return !shown.isEmpty(); }));
    // The condition never holds, so this waits the full 200 ms. That gives the 404 answer time to
    // arrive and shows that it is ignored.
    kepo::test::WaitFor([] { return false; }, 200);   // time for the second answer
    EXPECT_EQ(shown, QStringList{"Neuheiten"});
    EXPECT_EQ(server.gets.size(), 2);

    // A client that is gone before the answer never calls back.
    LoadNewsAsync(*web, "DEU", [&shown](const QString& text) { shown << text; });
    // The client is destroyed while the answer is still pending; the count staying at one shows
    // the callback was dropped.
    web.reset();
    kepo::test::WaitFor([] { return false; }, 300);
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(WebServicesTest, NoNewsRequestWithoutInternetAccess)
{
    IniFile ini;
    // With InternetAccess=0 neither loader sends a request, even though the server address is set
    // and the file exists.
    ini.loadFromText("[PARAMETER]\nInternetAccess=0\nWebServer=" + server.url().toString() + "\n");
    settings = ReadWebSettings(ini);
    remakeClient();
    server.setFile("/NEWS-DEU.txt", "x");
    EXPECT_EQ(LoadNews(*web, "DEU"), std::nullopt);
    bool called = false;
    LoadNewsAsync(*web, "DEU", [&called](const QString&) { called = true; });
    // Gives the event loop a chance to deliver anything queued before checking that no callback
    // came.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(called);
    EXPECT_TRUE(server.gets.isEmpty());
}

TEST_F(WebServicesTest, UnreachableServerGivesNoNews)
{
    server.setFile("/NEWS-DEU.txt", "x");
    // The failed connection ends in no news instead of an error.
    settings.server = QUrl("http://127.0.0.1:1");   // nobody there
    remakeClient();
    EXPECT_EQ(LoadNews(*web, "DEU"), std::nullopt);
}

TEST_F(WebServicesTest, VersionCheck)
{
    struct Case {
        const char* name;
        QByteArray served;   // empty: no file
        QString text;        // the box; empty: none
    };
    // The served text must match the running version exactly: a trailing line break or a different
    // case counts as not current. A missing file shows nothing and makes CheckVersion return
    // false.
    const Case cases[] = {
        {"current", "1.0.0.0 beta", QString::fromUtf8("Ihre KEPO Version ist aktuell! \r\n1.0.0.0 beta")},
        {"newer", "1.1.0.0", QString::fromUtf8("Ihre KEPO Version ist nicht mehr aktuell! \r\nUpdate: www.morva.de")},
        {"trailing line break", "1.0.0.0 beta\r\n",
         QString::fromUtf8("Ihre KEPO Version ist nicht mehr aktuell! \r\nUpdate: www.morva.de")},
        {"other case", "1.0.0.0 BETA", QString::fromUtf8("Ihre KEPO Version ist nicht mehr aktuell! \r\nUpdate: www.morva.de")},
        {"no file", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        // An empty served value means no file, so the file set by an earlier case is removed.
        if (c.served.isEmpty())
            server.removeFile("/kepo.txt");
        else
            server.setFile("/kepo.txt", c.served);
        EXPECT_EQ(CheckVersion(*web, "1.0.0.0 beta", prompter), !c.text.isEmpty());
        EXPECT_EQ(prompter.texts(), c.text.isEmpty() ? QStringList() : QStringList{c.text});
    }
    // The version file is fetched from the server root.
    EXPECT_EQ(server.gets.last().path, "/kepo.txt");
}

TEST(WebSettingsTest, ServerAddressWithScheme)
{
    struct Case {
        const char* ini;
        const char* server;
        int timeoutMs;
    };
    // With the key missing, the defaults apply. The timeout is read in seconds, so 5 becomes 5000
    // ms, and a zero timeout gives 1000 ms. An address without a scheme gets http.
    const Case cases[] = {
        {"", "http://www.morva.de", 20000},
        {"WebServer=https://bestellung.example.com:8443\nWebTimeOut=5", "https://bestellung.example.com:8443", 5000},
        {"WebServer=www.example.com\nWebTimeOut=0", "http://www.example.com", 1000},
    };
    for (const Case& c : cases) {
        IniFile ini;
        ini.loadFromText(QStringLiteral("[PARAMETER]\n") + c.ini);
        const TWebSettings s = ReadWebSettings(ini);
        EXPECT_EQ(s.server.toString(), c.server) << c.ini;
        EXPECT_EQ(s.timeoutMs, c.timeoutMs) << c.ini;
        // Internet access is on when its key is absent.
        EXPECT_TRUE(s.internetAccess);
    }
}

TEST_F(WebServicesTest, DescriptionNamingAnotherHostIsNotFollowed)
{
    // A description that names a foreign host: the call stays on the server.
    server.setDescriptions(false);
    server.setFile("/xml/IMorvaEOrder.xml",
                   loopback::Server::DescriptionFor("IMorvaEOrder", QUrl("http://elsewhere.example:9/soap/IMorvaEOrder"))
                       .toUtf8(),
                   "text/xml");
    // The endpoint keeps the server's scheme, host and port and takes only the path from the
    // description. Without the description file, the client falls back to a fixed path under the
    // server.
    EXPECT_EQ(web->Endpoint(OrderService()), QUrl(server.url().toString() + "/soap/IMorvaEOrder"));
    server.removeFile("/xml/IMorvaEOrder.xml");
    EXPECT_EQ(web->Endpoint(OrderService()),
              QUrl(server.url().toString() + "/cgi-bin/eorderserver.exe/soap/IMorvaEOrder"));
}

}  // namespace

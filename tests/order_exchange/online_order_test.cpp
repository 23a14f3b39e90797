/*
 * Tests TOnlineOrder::Run against the loopback server, with order rows kept in FakeOrderRows. A
 * run writes the marked open rows into one document under EXPORT, reads the service description,
 * and uploads the document through the SOAP call UploadFile. Only when the answer is true are the
 * sent rows marked with medium "EMail". Every other answer, timeout, refused connection, untrusted
 * certificate or unwritable folder leaves the rows open and shows exactly one error message that
 * starts with kNotSent. A run started while another waits returns Busy. Accepted rows whose
 * marking fails are kept in AcceptedNotMarked, marked on the next run and never uploaded again.
 * The OrderItemFromRow tests check how row columns map to feature slots.
 */
#include "order_exchange/online_order.h"
#include "platform/text_file.h"
#include "web_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSslConfiguration>
#include <QTimer>

using namespace kepo;
using kepo::test::FakeOrderRows;
using kepo::test::ReadBytes;
using loopback::Answer;

namespace {

// Message shown once after an accepted upload.
const QString kAccepted = QString::fromUtf8("Ihre Bestellung wurde erfolgreich übertragen!");
// Every failure message starts with this text, then "\r\n" and the reason.
const QString kNotSent = QString::fromUtf8("Die Bestellung wurde nicht übertragen.");

// The columns of a marked VANTO row after ID, Aktiv and orderItemStatus.
QList<QPair<QString, QString>> VantoColumns()
{
    // The Notice holds quotes, an ampersand and angle brackets, so the byte comparison with
    // rigid.XML also covers how such characters are written.
    return {{"EyeSide", "Rechts"},  {"CLTYPE", "VANTO"},     {"CLGEOM", "MAC"},        {"referenceName", "Frau Weiß"},
            {"Bestellmedium", ""},  {"EXCHANGE", "m.R."},    {"_USAGE", "ACL"},        {"ImUser", "anna"},
            {"deliveryDate", ""},   {"BaseCurve", "7,80"},   {"Diameter", "9,60"},
            {"Notice", "Bitte \"eilig\" & <sorgfältig>"}};
}

QList<QPair<QString, QString>> TelkColumns()
{
    // CLGEOM is empty, so the article name of this row is "TELK" alone.
    return {{"EyeSide", "Links"}, {"CLTYPE", "TELK"}, {"CLGEOM", ""}, {"referenceName", "Frau Weiß"},
            {"Bestellmedium", ""}, {"BaseCurve", "7,70"}};
}

// Unlike the database fixture, the rows here live in memory in FakeOrderRows, which lets the tests
// make marking fail and count mark calls.
class OnlineOrderTest : public kepo::test::WebFixture {
protected:
    void SetUp() override
    {
        WebFixture::SetUp();
        QDir(dir.path()).mkdir("EXPORT");
        env.programFolder = dir.path();
        env.exportSetting = "\\EXPORT";
        env.versionText = "1.0.0.0";
        env.now = QDateTime(QDate(2026, 12, 15), QTime(10, 3, 59));
        env.log = &log;
    }
    TOnlineOrder::Result run() { return order.Run(rows, writer, *web, env, prompter); }
    // The file name comes from env.now, 10:03:59 on 15.12.2026.
    QString documentPath() const { return dir.filePath("EXPORT/B2026-12-15-10-03-59.XML"); }
    // The ids of the rows still open, in the order they were added; the failure tests compare this
    // list against the marked rows.
    QStringList openIds() const
    {
        QStringList ids;
        for (const auto& r : rows.rows)
            if (r.open)
                ids << r.row.id;
        return ids;
    }

    FakeOrderRows rows;
    TXMLOrder writer;
    TOnlineOrder order;
    TOnlineOrderEnv env;
};

// Traced: ID at position 0, referenceName at 3, Typ at 6 and deliveryDate at 9 fill no slot. The
// other columns land in the slot of their own position. One leading underscore is dropped, so
// "_USAGE" becomes "USAGE" and "__X_Y" becomes "_X_Y". clientOrderItemID is "10", the last
// position.
TEST(OrderItemFromRowTest, ColumnsBecomeFeatureSlotsByPosition)
{
    TOrderRow row;
    row.columns = {{"ID", "7"}, {"CLTYPE", "PORLEN"}, {"CLGEOM", "AS"}, {"referenceName", "K1"},
                   {"_USAGE", "ECL"}, {"__X_Y", "v"}, {"Typ", "PORLEN"}, {"aktiv", "1"}, {"Notice", ""},
                   {"deliveryDate", "01.02.2027"}, {"R0Q1", "7,60"}};
    TOrderItemTag item;
    ASSERT_TRUE(OrderItemFromRow(row, item));
    EXPECT_EQ(item.articleName, "PORLEN-AS");
    EXPECT_EQ(item.referenceName, "K1");
    EXPECT_EQ(item.deliveryDate, "01.02.2027");
    EXPECT_EQ(item.adressID, "1");
    EXPECT_EQ(item.referenceID, "1");
    EXPECT_EQ(item.clientOrderItemID, "10");
    QStringList filled;
    for (int i = 0; i < kMaxFeatures; ++i)
        if (!item.ID[i].TemplateID.isEmpty())
            filled << QStringLiteral("%1:%2=%3").arg(i).arg(item.ID[i].TemplateID, item.ID[i].selectedValue);
    // Excluded names compare with case: "aktiv" is exported.
    EXPECT_EQ(filled, (QStringList{"1:CLTYPE=PORLEN", "2:CLGEOM=AS", "4:USAGE=ECL", "5:_X_Y=v", "7:aktiv=1",
                                   "10:R0Q1=7,60"}));
}

// With an empty CLGEOM no "-" is appended.
TEST(OrderItemFromRowTest, TypeAloneWhenThereIsNoGeometry)
{
    TOrderRow row;
    row.columns = {{"CLTYPE", "TELK"}, {"CLGEOM", ""}};
    TOrderItemTag item;
    ASSERT_TRUE(OrderItemFromRow(row, item));
    EXPECT_EQ(item.articleName, "TELK");
}

// Columns C0 to C100 give 101 positions. Only C100 has a value, and position 100 has no feature
// slot, so the row is refused.
TEST(OrderItemFromRowTest, AValueBeyondTheHundredthColumnIsRefused)
{
    TOrderRow row;
    for (int i = 0; i < 101; ++i)
        row.columns.append({QStringLiteral("C%1").arg(i), i == 100 ? "x" : ""});
    TOrderItemTag item;
    EXPECT_FALSE(OrderItemFromRow(row, item));
    row.columns.last().second.clear();   // empty columns beyond are harmless
    EXPECT_TRUE(OrderItemFromRow(row, item));
    // clientOrderItemID still follows the last column's position even when that column is empty.
    EXPECT_EQ(item.clientOrderItemID, "100");
}

// The whole written document is compared byte for byte with a document written by hand.
TEST_F(OnlineOrderTest, DocumentOfOneRowIsTheDocumentByHand)
{
    rows.add("1", VantoColumns());
    ASSERT_EQ(run(), TOnlineOrder::Result::Sent);
    EXPECT_EQ(order.XMLFileName(), documentPath());
    EXPECT_EQ(ReadBytes(documentPath()), ReadBytes(kepo::test::kOrderData + "/rigid.XML"));
}

// Three rows, of which row 3 is unmarked. The run first fetches the service description, whose
// endpoint /soap/IMorvaEOrder it then posts to. The parameters must come in this order, and the
// attachment must be exactly the written file.
TEST_F(OnlineOrderTest, AcceptedOrderSendsTheDocumentAndMarksOnlyItsRows)
{
    rows.add("1", VantoColumns());
    rows.add("2", TelkColumns());
    rows.add("3", TelkColumns(), false);

    ASSERT_EQ(run(), TOnlineOrder::Result::Sent);
    ASSERT_EQ(server.calls.size(), 1);
    const loopback::Call& call = server.calls[0];
    EXPECT_EQ(call.path, "/soap/IMorvaEOrder");   // the endpoint the description names
    EXPECT_EQ(call.soapAction, "\"urn:MorvaEOrderIntf-IMorvaEOrder#UploadFile\"");
    EXPECT_EQ(call.ns, "urn:MorvaEOrderIntf-IMorvaEOrder");
    EXPECT_EQ(call.operation, "UploadFile");
    EXPECT_EQ(call.paramNames(), (QStringList{"aMailAdress", "AClientID", "AClientName", "afile"}));
    EXPECT_EQ(call.param("aMailAdress"), "info@mueller-optik.de");
    EXPECT_EQ(call.param("AClientID"), "4711");
    EXPECT_EQ(call.param("AClientName"), "Augenoptik Müller");
    EXPECT_EQ(call.attachments.value("afile"), ReadBytes(documentPath()));
    EXPECT_EQ(FromAnsi(call.attachments.value("afile")).count("<ORDERITEM "), 2);

    EXPECT_EQ(openIds(), QStringList{"3"});
    EXPECT_EQ(rows.find("1")->medium, "EMail");
    EXPECT_EQ(rows.find("2")->medium, "EMail");
    // OrderIDList holds the ids of the rows sent, in row order.
    EXPECT_EQ(order.OrderIDList(), (QStringList{"1", "2"}));
    EXPECT_EQ(prompter.texts(), QStringList{kAccepted});
    ASSERT_FALSE(server.gets.isEmpty());
    EXPECT_EQ(server.gets[0].path, "/xml/IMorvaEOrder.xml");
    EXPECT_EQ(server.gets[0].accept, "text/html, */*");
    // The log names the document that was uploaded.
    EXPECT_TRUE(logTexts().contains("SYSTEM: >Webservicefile " + documentPath()));
}

// A row whose medium is already "Fax" is still written and sent, but acceptance does not overwrite
// its medium.
TEST_F(OnlineOrderTest, RowAlreadySentByFaxIsWrittenButKeepsItsMedium)
{
    rows.add("1", VantoColumns());
    rows.add("2", TelkColumns());
    rows.find("2")->medium = "Fax";
    ASSERT_EQ(run(), TOnlineOrder::Result::Sent);
    EXPECT_EQ(FromAnsi(server.calls[0].attachments.value("afile")).count("<ORDERITEM "), 2);
    EXPECT_EQ(rows.find("1")->medium, "EMail");
    EXPECT_EQ(rows.find("2")->medium, "Fax");
}

// When no description is served, the upload goes to the fixed path with the cgi-bin prefix, and
// the order still succeeds.
TEST_F(OnlineOrderTest, WithoutDescriptionTheFallbackEndpointIsUsed)
{
    server.setDescriptions(false);
    rows.add("1", VantoColumns());
    ASSERT_EQ(run(), TOnlineOrder::Result::Sent);
    ASSERT_EQ(server.calls.size(), 1);
    EXPECT_EQ(server.calls[0].path, "/cgi-bin/eorderserver.exe/soap/IMorvaEOrder");
    EXPECT_TRUE(openIds().isEmpty());
}

// Each failing answer must give Failed and one upload, leave both rows open with no mark call, and
// show one error prompt. It must also log its own reason followed by a final "fault by Transfer"
// entry for the document.
TEST_F(OnlineOrderTest, EveryAnswerButTrueLeavesTheRowsOpen)
{
    struct Case {
        const char* name;
        Answer answer;
        QString reason;   // part of the message shown
        QString logged;   // log entry before "fault by Transfer"
    };
    const Case cases[] = {
        {"refused", Answer::False, QString::fromUtf8("Der Bestelldienst hat die Bestellung nicht angenommen."), "ERROR: >Webservice not available"},
        {"HTTP 500", Answer::HttpError, "Keine Verbindung zum Server: HTTP 500", "ERROR: >HTTP 500 from "},
        {"SOAP fault", Answer::Fault, "Die Antwort des Servers ist nicht lesbar.", "ERROR: >SOAP fault: Access violation"},
        {"garbage", Answer::Garbage, "Die Antwort des Servers ist nicht lesbar.", "ERROR: >"},
        {"closed without answer", Answer::Close, "Keine Verbindung zum Server:", "ERROR: >"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows, recorded calls and prompts carry over between loop cases, so each case starts
        // again from two open rows.
        rows = FakeOrderRows();
        rows.add("1", VantoColumns());
        rows.add("2", TelkColumns());
        server.calls.clear();
        prompter.clear();
        server.setAnswer("IMorvaEOrder.UploadFile", c.answer);

        EXPECT_EQ(run(), TOnlineOrder::Result::Failed);
        EXPECT_EQ(server.calls.size(), 1);   // sent once, never repeated on its own
        EXPECT_EQ(openIds(), (QStringList{"1", "2"}));
        EXPECT_EQ(rows.markCalls, 0);
        ASSERT_EQ(prompter.entries().size(), 1);
        EXPECT_EQ(prompter.entries()[0].kind, Prompter::Kind::Error);
        EXPECT_TRUE(prompter.entries()[0].text.startsWith(kNotSent + "\r\n" + c.reason))
            << prompter.entries()[0].text.toStdString();
        const QStringList logged = logTexts();
        ASSERT_GE(logged.size(), 2);
        // The second-to-last log entry holds the case's own reason; the last entry is always the
        // transfer fault.
        EXPECT_TRUE(logged[logged.size() - 2].startsWith(c.logged)) << logged[logged.size() - 2].toStdString();
        EXPECT_EQ(logged.last(), "ERROR: >fault by Transfer " + documentPath());
    }
}

// The server never answers. With the 1-second timeout the message names, an 80 ms ticker fires
// about 12 times while the run waits, so at least 10 ticks shows the event loop kept running.
TEST_F(OnlineOrderTest, SilentServerTimesOutWithoutFreezingAndSendsNothingTwice)
{
    server.setAnswer("IMorvaEOrder.UploadFile", Answer::Silent);
    rows.add("1", VantoColumns());
    rows.add("2", TelkColumns());
    int ticks = 0;
    QTimer ticker;   // stands in for the window's painting and the news ticker
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(80);
    TOnlineOrder::Result second = TOnlineOrder::Result::Sent;
    // This fires 300 ms into the first run's wait and starts a second run, which must return Busy
    // without posting again.
    QTimer::singleShot(300, [&] { second = run(); });   // a second click while waiting

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(run(), TOnlineOrder::Result::Failed);
    const qint64 elapsed = clock.elapsed();
    // The run may end up to 100 ms early and at most 3 s late relative to the configured timeout.
    EXPECT_GE(elapsed, settings.timeoutMs - 100);
    EXPECT_LT(elapsed, settings.timeoutMs + 3000);
    EXPECT_GE(ticks, 10);
    EXPECT_EQ(second, TOnlineOrder::Result::Busy);
    EXPECT_EQ(server.calls.size(), 1);
    EXPECT_EQ(openIds(), (QStringList{"1", "2"}));
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_EQ(prompter.texts()[0], kNotSent + "\r\nDer Server hat nicht innerhalb von 1 Sekunden geantwortet.");
}

// The description request is never answered. The run must give up after a single timeout, under
// twice timeoutMs, without posting the order.
TEST_F(OnlineOrderTest, SilentDescriptionEndsAfterOneTimeOutWithoutPosting)
{
    server.setSilentPath("/xml/IMorvaEOrder.xml");
    rows.add("1", VantoColumns());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(run(), TOnlineOrder::Result::Failed);
    EXPECT_LT(clock.elapsed(), 2 * settings.timeoutMs);
    EXPECT_TRUE(server.calls.isEmpty());
    EXPECT_EQ(openIds(), QStringList{"1"});
    EXPECT_EQ(prompter.texts(), QStringList{kNotSent + "\r\nDer Server hat nicht innerhalb von 1 Sekunden geantwortet."});
}

TEST_F(OnlineOrderTest, ServerThatIsNotThereLeavesTheRowsOpen)
{
    // Port 1 on the loopback address has no listener here, so the connection fails. remakeClient
    // builds the web client again with the changed settings.
    settings.server = QUrl("http://127.0.0.1:1");
    remakeClient();
    rows.add("1", VantoColumns());
    EXPECT_EQ(run(), TOnlineOrder::Result::Failed);
    EXPECT_EQ(openIds(), QStringList{"1"});
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts()[0].startsWith(kNotSent + "\r\nKeine Verbindung zum Server: "));
}

// A TLS server with a certificate that is not yet trusted must receive neither the description
// request nor the upload.
TEST_F(OnlineOrderTest, HttpsChecksTheServerCertificate)
{
    loopback::Server tls;
    ASSERT_TRUE(tls.listenTls(kepo::test::kOrderData + "/loopback-cert.pem",
                              kepo::test::kOrderData + "/loopback-key.pem"));
    settings.server = tls.url();
    remakeClient();
    rows.add("1", VantoColumns());

    // A certificate nobody vouches for: nothing is sent.
    EXPECT_EQ(run(), TOnlineOrder::Result::Failed);
    EXPECT_TRUE(tls.calls.isEmpty());
    EXPECT_TRUE(tls.gets.isEmpty());
    EXPECT_EQ(openIds(), QStringList{"1"});
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts()[0].startsWith(kNotSent + "\r\nKeine Verbindung zum Server: "))
        << prompter.texts()[0].toStdString();

    // The same server once its certificate is trusted.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificates(kepo::test::kOrderData + "/loopback-cert.pem");
    QSslConfiguration::setDefaultConfiguration(trusting);
    // The client is built again so that it picks up the changed default configuration.
    remakeClient();
    const TOnlineOrder::Result result = run();
    QSslConfiguration::setDefaultConfiguration(saved);
    EXPECT_EQ(result, TOnlineOrder::Result::Sent);
    ASSERT_EQ(tls.calls.size(), 1);
    // The endpoint path is taken from the description, which was also fetched over https.
    EXPECT_EQ(tls.calls[0].path, "/soap/IMorvaEOrder");   // named by the description fetched over https
    EXPECT_EQ(tls.calls[0].attachments.value("afile"), ReadBytes(documentPath()));
    EXPECT_TRUE(openIds().isEmpty());
}

// failingMarks counts the marking attempts the fake lets fail. With 1, the rows are accepted but
// not marked, so the result is SentNotMarked and both ids are kept.
TEST_F(OnlineOrderTest, AcceptedRowsWhoseMarkingFailedAreNeverSentAgain)
{
    rows.add("1", VantoColumns());
    rows.add("2", TelkColumns());
    rows.failingMarks = 1;
    ASSERT_EQ(run(), TOnlineOrder::Result::SentNotMarked);
    EXPECT_EQ(order.AcceptedNotMarked(), (QStringList{"1", "2"}));
    EXPECT_EQ(openIds(), (QStringList{"1", "2"}));

    // The retry marks them and sends only a row marked since.
    rows.add("3", TelkColumns());
    prompter.clear();
    ASSERT_EQ(run(), TOnlineOrder::Result::Sent);
    EXPECT_TRUE(order.AcceptedNotMarked().isEmpty());
    EXPECT_TRUE(openIds().isEmpty());
    ASSERT_EQ(server.calls.size(), 2);
    EXPECT_EQ(FromAnsi(server.calls[1].attachments.value("afile")).count("<ORDERITEM "), 1);
    EXPECT_EQ(order.OrderIDList(), QStringList{"3"});
}

// With 2 failing marks, the retry also fails to mark row 1. The row stays out of the document,
// nothing is left to send, and the result is NothingMarked with no second upload.
TEST_F(OnlineOrderTest, AcceptedRowsStayOutWhileTheirMarkingKeepsFailing)
{
    rows.add("1", VantoColumns());
    rows.failingMarks = 2;
    ASSERT_EQ(run(), TOnlineOrder::Result::SentNotMarked);
    prompter.clear();
    EXPECT_EQ(run(), TOnlineOrder::Result::NothingMarked);
    EXPECT_EQ(server.calls.size(), 1);
    EXPECT_EQ(prompter.texts(), QStringList{QString::fromUtf8("Sie haben keine Bestellung ausgewählt!")});
    EXPECT_EQ(order.AcceptedNotMarked(), QStringList{"1"});
}

// With no marked row there is no request at all and no file is written.
TEST_F(OnlineOrderTest, NothingMarkedSendsNothing)
{
    rows.add("1", VantoColumns(), false);
    EXPECT_EQ(run(), TOnlineOrder::Result::NothingMarked);
    EXPECT_TRUE(server.calls.isEmpty());
    EXPECT_TRUE(server.gets.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(documentPath()));
    EXPECT_EQ(prompter.texts(), QStringList{QString::fromUtf8("Sie haben keine Bestellung ausgewählt!")});
}

TEST_F(OnlineOrderTest, DocumentThatCannotBeWrittenIsNotSent)
{
    // Only EXPORT was created, so the document cannot be written. The error names the directory
    // and no request is made.
    env.exportSetting = "\\FEHLT";
    rows.add("1", VantoColumns());
    EXPECT_EQ(run(), TOnlineOrder::Result::Failed);
    EXPECT_TRUE(server.calls.isEmpty());
    EXPECT_EQ(openIds(), QStringList{"1"});
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts()[0].contains("Directory [")) << prompter.texts()[0].toStdString();
}

}  // namespace

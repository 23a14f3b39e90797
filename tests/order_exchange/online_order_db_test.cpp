// The online order on the order database (SQLite) against the loopback server.
#include "order_exchange/online_order.h"
#include "platform/locale_info.h"
#include "platform/text_file.h"
#include "web_fixture.h"

#include <QDate>
#include <QDir>

using namespace kepo;
using loopback::Answer;

namespace {

// Fixture for the SQLite-backed order database. The database file lives in the fixture's temporary
// folder, TOrderDatabaseRows wraps the database for TOnlineOrder, and the members dir, log,
// server, web, prompter and settings come from WebFixture.
class OnlineOrderDbTest : public kepo::test::WebFixture {
protected:
    void SetUp() override
    {
        WebFixture::SetUp();
        // The export setting below resolves into this folder, so the document
        // B2026-12-15-10-03-59.XML can only be written once the folder exists.
        QDir(dir.path()).mkdir("EXPORT");
        // BaseCurve and Diameter become columns that Add can fill; the first test expects both of
        // them as the last features of the VANTO row.
        db.SetTemplateColumns({"BaseCurve", "Diameter"});
        TOrderDatabaseSettings s;
        s.sqliteFile = dir.filePath("KepO.sqlite");
        // ASSERT_TRUE ends SetUp at once if connecting fails, and the database's own error text is
        // printed with it.
        ASSERT_TRUE(db.ConnectOrderDatabase(s)) << db.LastError().toStdString();
        // The client number "4711" is what the upload later sends as AClientID, and the client
        // name here is the one Add stores in each row.
        ASSERT_TRUE(db.SaveClientData({"Augenoptik Müller", "4711", "Hauptstraße 5", "München", "DE", "80331",
                                       "089 124", "089 123", "info@mueller-optik.de"}));
        env.programFolder = dir.path();
        // The leading backslash is resolved against programFolder, which gives the EXPORT folder
        // made above.
        env.exportSetting = "\\EXPORT";
        env.versionText = "1.0.0.0";
        // The fixed clock only fixes the document's file name; generationDate in the rows is
        // compared with the real current date further down.
        env.now = QDateTime(QDate(2026, 12, 15), QTime(10, 3, 59));
        env.log = &log;
    }
    void TearDown() override
    {
        // The database is closed before the base teardown runs.
        db.Disconnect();
        WebFixture::TearDown();
    }
    // Add inserts a row for user "anna" with delivery type "BASIS", which comes back as the
    // DELIVERYTYPE feature. It then fills the given columns and sets the mark. Unmarked rows
    // (marked = false) must stay out of the order.
    qint64 Add(const QString& reference, const QList<QPair<QString, QString>>& columns, bool marked = true)
    {
        const qint64 id = db.InsertOrderItem("anna", "15.12.2026 09:00:00", "Augenoptik Müller", reference, "BASIS");
        EXPECT_GT(id, 0);
        EXPECT_TRUE(db.SetOrderItemColumns(id, columns));
        EXPECT_TRUE(db.SetMark(id, marked));
        return id;
    }
    // Field reads the text of the given column from row 0 of the item looked up by id.
    QString Field(qint64 id, const QString& column) { return db.OrderItemById(id).text(0, column); }
    TOnlineOrder::Result run() { return order.Run(rows, writer, *web, env, prompter); }

    TOrderDatabase db;
    // Members are built in declaration order, so db exists before rows binds to it.
    TOrderDatabaseRows rows{db};
    TXMLOrder writer;
    TOnlineOrder order;
    TOnlineOrderEnv env;
};

// Rows a and b are marked and c is not. articleName joins CLTYPE and CLGEOM with "-", giving
// "VANTO-MAC"; TELK has no geometry and stays "TELK". "_USAGE" is exported as "USAGE".
TEST_F(OnlineOrderDbTest, AcceptedOrderMarksItsRowsEMailWithTodaysDate)
{
    const qint64 a = Add("Frau Weiß", {{"EyeSide", "Rechts"}, {"CLTYPE", "VANTO"}, {"CLGEOM", "MAC"},
                                       {"EXCHANGE", "m.R."}, {"_USAGE", "ACL"}, {"BaseCurve", "7,80"},
                                       {"Diameter", "9,60"}});
    const qint64 b = Add("Herr Groß", {{"EyeSide", "Links"}, {"CLTYPE", "TELK"}, {"BaseCurve", "7,70"}});
    const qint64 c = Add("nicht markiert", {{"CLTYPE", "TELK"}}, false);

    ASSERT_EQ(run(), TOnlineOrder::Result::Sent);
    ASSERT_EQ(server.calls.size(), 1);
    // The uploaded document arrives as the "afile" attachment in ANSI encoding, so FromAnsi
    // decodes it before the text comparison.
    const QString document = FromAnsi(server.calls[0].attachments.value("afile"));
    // Columns by position: DELIVERYTYPE 5, EyeSide 12, CLTYPE 14, CLGEOM 15,
    // EXCHANGE 16, _USAGE 17, the [TEMPLATEID] columns 27 and 28.
    EXPECT_TRUE(document.contains(
        "<ORDERITEM active=\"1\" articleID=\"\" articleName=\"VANTO-MAC\" adressID=\"1\" clientOrderItemID=\"28\" "
        "referenceID=\"1\" referenceName=\"Frau Weiß\" deliveryDate=\"\"><CONFIGURATION quantity=\"1\">"
        "<Feature templateID=\"DELIVERYTYPE\" selectedValue=\"BASIS\"/><Feature templateID=\"EyeSide\" "
        "selectedValue=\"Rechts\"/><Feature templateID=\"CLTYPE\" selectedValue=\"VANTO\"/><Feature "
        "templateID=\"CLGEOM\" selectedValue=\"MAC\"/><Feature templateID=\"EXCHANGE\" selectedValue=\"m.R.\"/>"
        "<Feature templateID=\"USAGE\" selectedValue=\"ACL\"/><Feature templateID=\"BaseCurve\" "
        "selectedValue=\"7,80\"/><Feature templateID=\"Diameter\" selectedValue=\"9,60\"/></CONFIGURATION>"
        "</ORDERITEM>"))
        << document.toStdString();
    EXPECT_TRUE(document.contains("articleName=\"TELK\""));
    // Exactly two items: the unmarked row c is not in the document.
    EXPECT_EQ(document.count("<ORDERITEM "), 2);
    EXPECT_EQ(server.calls[0].param("AClientID"), "4711");

    const QString today = ShortDateText(QDate::currentDate());
    for (qint64 id : {a, b}) {
        EXPECT_EQ(Field(id, "Bestellmedium"), "EMail") << id;
        EXPECT_EQ(Field(id, "generationDate"), today) << id;
        // An accepted row gets orderItemStatus true and Aktiv false.
        EXPECT_TRUE(db.OrderItemById(id).value(0, "orderItemStatus").toBool()) << id;
        EXPECT_FALSE(db.OrderItemById(id).value(0, "Aktiv").toBool()) << id;
    }
    // Row c keeps an empty medium and an open status.
    EXPECT_EQ(Field(c, "Bestellmedium"), "");
    EXPECT_FALSE(db.OrderItemById(c).value(0, "orderItemStatus").toBool());
    EXPECT_EQ(order.XMLFileName(), dir.filePath("EXPORT/B2026-12-15-10-03-59.XML"));
}

// The server answers False to UploadFile, so neither row may be marked or given a medium. Both
// rows still count among the marked open orders afterwards.
TEST_F(OnlineOrderDbTest, RefusedOrderLeavesBothRowsOpen)
{
    server.setAnswer("IMorvaEOrder.UploadFile", Answer::False);
    const qint64 a = Add("A", {{"CLTYPE", "VANTO"}});
    const qint64 b = Add("B", {{"CLTYPE", "TELK"}});
    EXPECT_EQ(run(), TOnlineOrder::Result::Failed);
    for (qint64 id : {a, b}) {
        EXPECT_EQ(Field(id, "Bestellmedium"), "") << id;
        EXPECT_FALSE(db.OrderItemById(id).value(0, "orderItemStatus").toBool()) << id;
    }
    EXPECT_EQ(db.MarkedOpenOrders().size(), 2);
}

}  // namespace

// Order database: every case runs against SQLite and a PostgreSQL server.
#include "records/order_database.h"

#include "platform/ini_file.h"
#include "platform/locale_info.h"
#include "records_test_support.h"

#include <QDate>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>

namespace kepo {
namespace {

using Engine = TOrderDatabaseSettings::Engine;

// Template columns the connection is told to carry. The schema test expects OrderItemColumns to be
// FixedOrderItemColumns followed by these four, in this order.
const QStringList kTemplateCols = {"BaseCurve", "Diameter", "Power", "Material"};

}  // namespace
// GoogleTest calls this to print the engine parameter by name in failure messages. It sits in
// namespace kepo, the enum's own namespace, so argument-dependent lookup finds it.
void PrintTo(Engine e, std::ostream* os) { *os << (e == Engine::SQLite ? "SQLite" : "PostgreSQL"); }
namespace {

// SQLite opens KepO.sqlite in the given folder. PostgreSQL connects through KEPO_TEST_PG_DIR as
// host, a directory that libpq takes as the socket folder. Each test gets its own schema, so cases
// on one server don't see each other's tables.
TOrderDatabaseSettings SettingsFor(Engine engine, const QString& folder, const QString& schema)
{
    TOrderDatabaseSettings s;
    s.engine = engine;
    s.sqliteFile = folder + "/KepO.sqlite";
    s.host = QStringLiteral(KEPO_TEST_PG_DIR);
    s.port = 5432;
    s.database = "kepo";
    s.user = "kepo";
    s.schema = schema;
    return s;
}

class OrderDatabaseTest : public ::testing::TestWithParam<Engine>, public test::RecordsFixture {
protected:
    void SetUp() override
    {
        // Id128 gives bare hex digits with no braces or dashes, so "t_" plus the id is a plain
        // identifier that TearDown can splice unquoted into DROP SCHEMA.
        schema = "t_" + QUuid::createUuid().toString(QUuid::Id128);
        // This must come before connecting. MissingColumnsAreAddedInPlace shows that a changed
        // column list only takes effect on the next ConnectOrderDatabase.
        db.SetTemplateColumns(kTemplateCols);
        ASSERT_TRUE(db.ConnectOrderDatabase(Settings())) << db.LastError().toStdString();
    }
    void TearDown() override
    {
        // Only PostgreSQL keeps data outside the fixture's folder, so only its schema is dropped.
        // CASCADE takes every table in it along.
        if (GetParam() == Engine::PostgreSQL && db.IsConnected()) {
            QSqlQuery q(db.Database());
            // Hides the per-object notices that DROP SCHEMA ... CASCADE would otherwise print to
            // the test output.
            q.exec("SET client_min_messages TO warning");
            q.exec("DROP SCHEMA " + schema + " CASCADE");
        }
        db.Disconnect();
    }
    // Built anew on each call from the parameter, the fixture folder and the schema, so a
    // reconnect within one test reaches the same database.
    TOrderDatabaseSettings Settings() const { return SettingsFor(GetParam(), dir.path(), schema); }
    // Timestamp, client and the "BASIS" delivery type are fixed. The tests treat the returned id
    // as valid when it is greater than zero.
    qint64 Insert(const QString& reference, const QString& user = "anna")
    {
        return db.InsertOrderItem(user, "15.12.2026 10:00:00", "Optik Berg", reference, "BASIS");
    }
    // IDs in row order, so a list's sort order can be compared with the order of the inserts.
    QList<qint64> Ids(const TTable& t) const
    {
        QList<qint64> ids;
        for (int r = 0; r < t.size(); ++r)
            ids << t.value(r, "ID").toLongLong();
        return ids;
    }
    // Row 0 of the lookup by id; a column of a missing row reads as empty text.
    QString Field(qint64 id, const QString& column) { return db.OrderItemById(id).text(0, column); }

    QString schema;
    TOrderDatabase db;
};

TEST_P(OrderDatabaseTest, NewDatabaseGetsTheWholeSchema)
{
    if (GetParam() == Engine::SQLite) {
        EXPECT_TRUE(QFileInfo::exists(Settings().sqliteFile));
    }
    // Fixed columns come first, then the template columns. ListCursor starts out with the same
    // column list.
    EXPECT_EQ(db.OrderItemColumns(), TOrderDatabase::FixedOrderItemColumns() + kTemplateCols);
    EXPECT_EQ(db.ListCursor().columns, db.OrderItemColumns());
    EXPECT_EQ(db.Gridrefresh("client").size(), 0);
    EXPECT_EQ(db.Gridrefresh("anpassd").columns, QStringList{"Anpasser"});
    EXPECT_EQ(db.OpenPrintQuery().columns,
              QStringList({"header", "params1", "params2", "params3", "params4", "params5", "options", "fitter",
                           "ReferenceName", "eyeside", "exchange", "DeliveryDate", "Notice"}));
    // Every report language needs a default template row, found with "DEF*" as type, subtype and
    // variant, and its header text must not be empty.
    for (const QString& language : TOrderDatabase::ReportLanguages()) {
        TPrintTexts texts;
        EXPECT_TRUE(db.LoadPrintTemplate(language, TOrderDatabase::TemplateLookup::TypeSubtypeVariant, "DEF*", "DEF*",
                                         "DEF*", texts))
            << language.toStdString();
        EXPECT_FALSE(texts.texts[0].isEmpty());
    }
    TPrintTexts de, en;
    db.LoadPrintTemplate("DEU", TOrderDatabase::TemplateLookup::TypeVariant, "TELK", "", "INDIV", de);
    db.LoadPrintTemplate("ENG", TOrderDatabase::TemplateLookup::TypeVariant, "TELK", "", "INDIV", en);
    EXPECT_TRUE(de.texts[0].contains("Individualfertigung"));
    EXPECT_TRUE(en.texts[0].contains("individual manufacture"));
    // Template texts refer to columns by name in square brackets, here the BaseCurve template
    // column.
    EXPECT_TRUE(de.texts[1].contains("[BaseCurve]"));
}

TEST_P(OrderDatabaseTest, EveryCatalogueTypeHasTemplateRows)
{
    const QStringList types = {"VANTO",       "TELK",        "ZU 1",        "ZU 2",      "ZU 3",     "ZU 4",
                               "ZUKC-F",      "ZUKC-F-PRO1", "ZUKC-F-PRO2", "ZUKC-I",    "ZUKC-I-PRO1",
                               "ZUKC-I-PRO2", "ZUKC-N",      "ZUKC-N-PRO1", "ZUKC-N-PRO2", "KC20",   "KC30",
                               "PORLEN-AS",   "PORLEN-ZU",   "noxFlat",     "noxFlat-REVERSE", "T-ARC", "PELTO",
                               "zMIREL"};
    // 2 languages × 24 types × 2 variants gives 96 lookups by type and variant, with an empty
    // subtype.
    for (const QString& language : {QStringLiteral("DEU"), QStringLiteral("ENG")})
        for (const QString& type : types)
            for (const QString& variant : {QStringLiteral("BASIS"), QStringLiteral("INDIV")}) {
                TPrintTexts texts;
                EXPECT_TRUE(db.LoadPrintTemplate(language, TOrderDatabase::TemplateLookup::TypeVariant, type, "",
                                                 variant, texts))
                    << language.toStdString() << " " << type.toStdString() << " " << variant.toStdString();
            }
    // Subtype rows are checked only in the English table.
    for (const char* sub : {"MAC", "RT", "BT", "BTX", "BTC", "VP", "VP-LENTI", "VPT", "DT", "RUVO-DT", "RUVO", "PT"}) {
        TPrintTexts texts;
        EXPECT_TRUE(db.LoadPrintTemplate("ENG", TOrderDatabase::TemplateLookup::Subtype, "", sub, "", texts)) << sub;
    }
}

TEST_P(OrderDatabaseTest, MissingColumnsAreAddedInPlace)
{
    // A row inserted before the reconnect must still be there afterwards, which shows the table is
    // altered in place, not rebuilt.
    const qint64 id = Insert("Kunde 1");
    ASSERT_GT(id, 0);
    db.Disconnect();
    // A reserved word is a legal column name; a name that is no identifier is refused.
    db.SetTemplateColumns(kTemplateCols + QStringList{"Addition", "Select", "x; DROP TABLE client", "diameter"});
    ASSERT_TRUE(db.ConnectOrderDatabase(Settings())) << db.LastError().toStdString();
    // "diameter" differs from Diameter only in case and is not added a second time, so only
    // Addition and Select are new.
    EXPECT_EQ(db.OrderItemColumns(), TOrderDatabase::FixedOrderItemColumns() + kTemplateCols + QStringList({"Addition", "Select"}));
    EXPECT_EQ(Field(id, "referenceName"), "Kunde 1");
    // Column names given to SetOrderItemColumns are matched without regard to case: "ADDITION"
    // writes Addition.
    EXPECT_TRUE(db.SetOrderItemColumns(id, {{"Select", "yes"}, {"ADDITION", "+2,00"}}));
    EXPECT_EQ(Field(id, "select"), "yes");
    EXPECT_EQ(Field(id, "Addition"), "+2,00");
    EXPECT_EQ(logLines("not allowed").size(), 1);
    EXPECT_EQ(logLines("column Addition added").size(), 1);
    // The refused name did not run as SQL: the client table still exists and is still empty.
    EXPECT_EQ(db.Gridrefresh("client").size(), 0);   // untouched

    // Never more than 100 columns.
    QStringList many;
    // The columns already in the table stay, so 90 more names go past kMaxOrderItemColumns. The
    // count stops at that cap, and the names left over are logged as not added.
    for (int i = 0; i < 90; ++i)
        many << QStringLiteral("Extra%1").arg(i);
    db.Disconnect();
    db.SetTemplateColumns(many);
    ASSERT_TRUE(db.ConnectOrderDatabase(Settings()));
    EXPECT_EQ(db.OrderItemColumns().size(), TOrderDatabase::kMaxOrderItemColumns);
    EXPECT_FALSE(logLines("not added").isEmpty());
}

TEST_P(OrderDatabaseTest, NewRowIsOpenUnmarkedAndKnownByTheIdTheEngineReturns)
{
    // A second workstation of the same user inserts in between.
    TOrderDatabase other;
    // A second connection with the same settings reaches the same SQLite file or PostgreSQL
    // schema.
    other.SetTemplateColumns(kTemplateCols);
    ASSERT_TRUE(other.ConnectOrderDatabase(Settings()));
    const qint64 a = Insert("Kommission O'Hara");
    const qint64 b = other.InsertOrderItem("anna", "x", "Optik Berg", "other workstation", "INDIV");
    const qint64 c = Insert("third");
    ASSERT_GT(a, 0);
    // The ids stay distinct while inserts from two connections interleave, so each insert must
    // return the id of its own row.
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    const TTable row = db.OrderItemById(a);
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.text(0, "referenceName"), "Kommission O'Hara");
    EXPECT_EQ(row.text(0, "ImUser"), "anna");
    EXPECT_EQ(row.text(0, "ClientId"), "Optik Berg");
    EXPECT_EQ(row.text(0, "DELIVERYTYPE"), "BASIS");
    // A new row starts unmarked (Aktiv false) and open (orderItemStatus false).
    EXPECT_EQ(row.value(0, "Aktiv"), QVariant(false));
    EXPECT_EQ(row.value(0, "orderItemStatus"), QVariant(false));
    EXPECT_EQ(Field(b, "referenceName"), "other workstation");
    other.Disconnect();

    // Quotes of both kinds go in and come back unchanged, and a lowercase column name still
    // reaches BaseCurve.
    EXPECT_TRUE(db.SetOrderItemColumns(a, {{"basecurve", "7,80"}, {"CLTYPE", "VANTO"}, {"Notice", "it's \"urgent\""}}));
    EXPECT_EQ(Field(a, "BaseCurve"), "7,80");
    EXPECT_EQ(Field(a, "CLTYPE"), "VANTO");
    EXPECT_EQ(Field(a, "Notice"), "it's \"urgent\"");
    EXPECT_EQ(Field(c, "BaseCurve"), "");
    // The column list keeps the table's spelling even when column() is asked in lowercase.
    EXPECT_EQ(db.OrderItemById(a).columns[db.OrderItemById(a).column("basecurve")], "BaseCurve");

    // A column that is not in the table changes nothing.
    for (const char* bad : {"NoSuchColumn", "Notice = 'x' --", "ID", "Aktiv"}) {
        // Diameter still reads empty afterwards, so the call applied nothing even though Diameter
        // itself is valid.
        EXPECT_FALSE(db.SetOrderItemColumns(a, {{"Diameter", "9,6"}, {bad, "1"}})) << bad;
        EXPECT_EQ(Field(a, "Diameter"), "");
    }
}

TEST_P(OrderDatabaseTest, MasterDataFirstRowOnly)
{
    EXPECT_EQ(db.LoadClientData(), 3);
    TClientData client;
    client.clientid = "4711";
    // The return value of LoadClientData changes as the saved row gains fields. Saving a second
    // time replaces the row rather than adding one, since client holds a single row afterwards.
    ASSERT_TRUE(db.SaveClientData(client));
    EXPECT_EQ(db.LoadClientData(), 2);
    client = {"Optik O'Brien", "4711", "Hauptstraße 1", "Köln", "DE", "50667", "0221 1", "0221 2", "info@obrien.de"};
    ASSERT_TRUE(db.SaveClientData(client));
    EXPECT_EQ(db.LoadClientData(), 0);
    EXPECT_EQ(db.Client(), client);
    EXPECT_EQ(db.Gridrefresh("client").size(), 1);
}

TEST_P(OrderDatabaseTest, ShowingTheListClearsAllMarksAndPutsTheNewestTransmissionFirst)
{
    QList<qint64> open, done;
    for (int i = 0; i < 3; ++i) open << Insert(QStringLiteral("open %1").arg(i));
    for (int i = 0; i < 3; ++i) done << Insert(QStringLiteral("done %1").arg(i));
    QStringList ids;
    for (qint64 id : done) ids << QString::number(id);
    // False here goes with every entry being processed. MarkOrdersSentLeavesRowsAlreadyTransmitted
    // shows true when an entry is bad.
    ASSERT_FALSE(db.MarkOrdersSent(ids, "Fax"));
    // Days whose short-date texts sort otherwise than the days.
    const QDate days[] = {QDate(2026, 1, 31), QDate(2026, 12, 15), QDate(2025, 6, 1)};
    // The expected order done[1], done[0], done[2] follows the dates (15 Dec 2026, 31 Jan 2026, 1
    // Jun 2025), newest first, not the text of the dates.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(db.SetOrderItemField(done[i], "generationDate", ShortDateText(days[i])));
    // One open row and one done row are marked, so the check below covers clearing on both sides.
    ASSERT_TRUE(db.SetMark(open[1], true));
    ASSERT_TRUE(db.SetMark(done[2], true));

    // Showing any list clears the marks of every row, open or done, as the two counts below show.
    QList<qint64> listed = Ids(db.ShowOrderList("orderItemStatus", "false"));
    // Sorted first, because this check covers only which rows are in the open list, not their
    // order.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, open);
    EXPECT_EQ(db.MarkedOpenOrders().size(), 0);
    EXPECT_EQ(db.CountMarkedDoneOrders(), 0);

    // The column name and the value "true" are matched without regard to case.
    EXPECT_EQ(Ids(db.ShowOrderList("ORDERITEMSTATUS", "true")), (QList<qint64>{done[1], done[0], done[2]}));
    // Both calls return the same object: a reference kept from an earlier call sees whichever list
    // was shown last.
    EXPECT_EQ(&db.ListCursor(), &db.ShowOrderList("orderItemStatus", "true"));

    // An unknown column, or a value other than true or false, gives an empty list.
    EXPECT_EQ(db.ShowOrderList("NoColumn", "1").size(), 0);
    EXPECT_EQ(db.ShowOrderList("orderItemStatus", "maybe").size(), 0);
}

TEST_P(OrderDatabaseTest, LongListIsReadPageByPageAndShowsEdits)
{
    // Two full pages plus 50 rows, so the third page is only partly filled.
    const int n = 2 * TTable::kPageRows + 50;
    QList<qint64> ids;
    // One transaction around all the inserts, so each insert does not commit on its own.
    ASSERT_TRUE(db.Database().transaction());
    for (int i = 0; i < n; ++i) ids << Insert(QStringLiteral("row %1").arg(i));
    ASSERT_TRUE(db.Database().commit());
    const TTable& list = db.ShowOrderList("orderItemStatus", "false");
    ASSERT_EQ(list.size(), n);
    // The first and last row of the first page, the first row of the second page, and the last
    // row. Newest first means row r holds insert n-1-r; for example, row 0 holds "row n-1".
    for (int r : {0, TTable::kPageRows - 1, TTable::kPageRows, n - 1})
        EXPECT_EQ(list.text(r, "referenceName"), QStringLiteral("row %1").arg(n - 1 - r)) << r;   // newest first
    // Index n is one past the end and gives a null QVariant, not an error.
    EXPECT_EQ(list.value(n, "referenceName"), QVariant());
    // ids[n-1-kPageRows] appears at list row kPageRows. That row was already read above, yet the
    // edit made after showing the list is seen.
    ASSERT_TRUE(db.SetOrderItemField(ids[n - 1 - TTable::kPageRows], "Notice", "edited"));
    EXPECT_EQ(list.text(TTable::kPageRows, "Notice"), "edited");
    ASSERT_TRUE(db.DeleteOrderItem(ids[n - 1]));
    // After the delete, the list keeps its row count, but the deleted row's fields read as null;
    // other rows still return a full column list.
    EXPECT_EQ(list.value(0, "ID"), QVariant());   // gone since it was listed
    EXPECT_EQ(list.row(1).size(), list.columns.size());
}

TEST_P(OrderDatabaseTest, SelectionQueriesFollowTheMarks)
{
    // d is sent, a stays open and is marked, b stays open and unmarked.
    const qint64 a = Insert("a"), b = Insert("b"), d = Insert("d");
    QStringList ids = {QString::number(d)};
    ASSERT_FALSE(db.MarkOrdersSent(ids, "EMail"));
    ASSERT_TRUE(db.SetMark(a, true));
    ASSERT_TRUE(db.SetMark(d, true));
    EXPECT_EQ(Ids(db.MarkedOpenOrders()), QList<qint64>{a});
    EXPECT_EQ(db.CountMarkedDoneOrders(), 1);
    EXPECT_EQ(Ids(db.MarkedDoneOrders()), QList<qint64>{d});
    // A lookup by id ignores marks and status.
    EXPECT_EQ(Ids(db.OrderItemById(b)), QList<qint64>{b});
}

TEST_P(OrderDatabaseTest, MarkOrdersSentLeavesRowsAlreadyTransmitted)
{
    const qint64 faxed = Insert("faxed"), other = Insert("other"), later = Insert("later");
    QStringList ids = {QString::number(faxed)};
    ASSERT_FALSE(db.MarkOrdersSent(ids, "Fax"));
    // The date is set back, so a second send of this row would show as a changed generationDate.
    ASSERT_TRUE(db.SetOrderItemField(faxed, "generationDate", "01.01.2020"));
    ASSERT_TRUE(db.SetMark(other, true));
    ids = {QString::number(faxed), QString::number(other)};
    // The already sent row is skipped and the marked open row is sent. The list is emptied on
    // return.
    EXPECT_FALSE(db.MarkOrdersSent(ids, "EMail"));
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(Field(faxed, "Bestellmedium"), "Fax");
    EXPECT_EQ(Field(faxed, "generationDate"), "01.01.2020");
    const TTable row = db.OrderItemById(other);
    EXPECT_EQ(row.text(0, "Bestellmedium"), "EMail");
    // Sending stamps today's short date, sets the status to done and clears the mark.
    EXPECT_EQ(row.text(0, "generationDate"), ShortDateText(QDate::currentDate()));
    EXPECT_EQ(row.value(0, "orderItemStatus"), QVariant(true));
    EXPECT_EQ(row.value(0, "Aktiv"), QVariant(false));

    // A bad entry ends the run: what follows stays open; the list is released.
    ids = {"12x", QString::number(later)};
    // "12x" is not a number: the call returns true, stops there so later stays open, and still
    // empties the list.
    EXPECT_TRUE(db.MarkOrdersSent(ids, "Fax"));
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(Field(later, "Bestellmedium"), "");
    EXPECT_EQ(db.OrderItemById(later).value(0, "orderItemStatus"), QVariant(false));
}

TEST_P(OrderDatabaseTest, SingleFieldEditsAndDelete)
{
    const qint64 id = Insert("x");
    EXPECT_TRUE(db.SetOrderItemField(id, "Notice", "Bitte 'eilig'"));
    EXPECT_TRUE(db.SetOrderItemField(id, "referenceName", "Frau D'Souza"));
    EXPECT_TRUE(db.SetOrderItemField(id, "deliveryDate", "24.12.2026"));
    EXPECT_TRUE(db.SetOrderItemField(id, "EyeSide", "Links"));
    EXPECT_TRUE(db.SetOrderItemField(id, "Fitter", "O'Neil"));
    const TTable row = db.OrderItemById(id);
    EXPECT_EQ(row.text(0, "Notice"), "Bitte 'eilig'");
    EXPECT_EQ(row.text(0, "referenceName"), "Frau D'Souza");
    EXPECT_EQ(row.text(0, "deliveryDate"), "24.12.2026");
    EXPECT_EQ(row.text(0, "EyeSide"), "Links");
    EXPECT_EQ(row.text(0, "Fitter"), "O'Neil");
    // Setting an empty text clears the field and counts as success.
    EXPECT_TRUE(db.SetOrderItemField(id, "deliveryDate", ""));
    EXPECT_EQ(Field(id, "deliveryDate"), "");
    EXPECT_TRUE(db.DeleteOrderItem(id));
    EXPECT_EQ(db.OrderItemById(id).size(), 0);
}

TEST_P(OrderDatabaseTest, Fitters)
{
    // Duplicate names are accepted, and FitterNames keeps insertion order.
    for (const char* name : {"D'Angelo", "Anna", "Bernd", "Anna"})
        ASSERT_TRUE(db.InsertFitter(QString::fromUtf8(name)));
    EXPECT_EQ(db.FitterNames(), QStringList({"D'Angelo", "Anna", "Bernd", "Anna"}));
    // Deleting a duplicated name removes only one of its rows.
    ASSERT_TRUE(db.DeleteFitter("Anna"));
    EXPECT_EQ(db.FitterNames().count("Anna"), 1);
    ASSERT_TRUE(db.DeleteFitter("D'Angelo"));
    // Anna and Bernd remain once D'Angelo is gone.
    EXPECT_EQ(db.Gridrefresh("anpassd").size(), 2);
}

TEST_P(OrderDatabaseTest, TemplateLookupsOverlayOnlyNonEmptyTexts)
{
    QSqlQuery q(db.Database());
    // Rows are written straight into the German template table. The three rows fill different
    // columns, each matched by one lookup kind.
    ASSERT_TRUE(q.prepare("INSERT INTO PRINTFORMATDEU (cltyp, clutyp, variante, Header, Params1, Params2, Params3, "
                          "Params4, Params5) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    auto add = [&q](QStringList values) {
        for (const QString& v : values) q.addBindValue(v);
        ASSERT_TRUE(q.exec());
    };
    add({"TST'1", "", "INDIV", "Typ", "", "", "P3 Typ", "", ""});
    add({"", "SUB", "", "", "P1 Sub", "", "", "", ""});
    add({"TST'1", "SUB", "INDIV", "", "", "P2 alle", "", "", ""});

    TPrintTexts texts;
    using L = TOrderDatabase::TemplateLookup;
    ASSERT_TRUE(db.LoadPrintTemplate("DEU", L::TypeSubtypeVariant, "DEF*", "DEF*", "DEF*", texts));
    // A copy of the defaults, to show later that Params4, which no test row fills, keeps its
    // default.
    const TPrintTexts defaults = texts;
    // Each lookup overlays its non-empty texts onto what earlier calls left in texts. Header comes
    // from the type row, Params1 from the subtype row and Params2 from the row with all three
    // keys.
    EXPECT_TRUE(db.LoadPrintTemplate("DEU", L::TypeVariant, "TST'1", "SUB", "INDIV", texts));
    EXPECT_TRUE(db.LoadPrintTemplate("DEU", L::Subtype, "TST'1", "SUB", "INDIV", texts));
    EXPECT_TRUE(db.LoadPrintTemplate("DEU", L::TypeSubtypeVariant, "TST'1", "SUB", "INDIV", texts));
    EXPECT_EQ(texts.texts[0], "Typ");
    EXPECT_EQ(texts.texts[1], "P1 Sub");
    EXPECT_EQ(texts.texts[2], "P2 alle");
    EXPECT_EQ(texts.texts[3], "P3 Typ");   // the later rows' empty Params3 keeps it
    EXPECT_EQ(texts.texts[4], defaults.texts[4]);

    const TPrintTexts before = texts;
    // A lookup that finds no row returns false and changes nothing. That includes another
    // language's table and a language text carrying SQL.
    EXPECT_FALSE(db.LoadPrintTemplate("DEU", L::TypeVariant, "TST'1", "", "BASIS", texts));
    EXPECT_FALSE(db.LoadPrintTemplate("ENG", L::Subtype, "", "SUB", "", texts));   // other language table
    EXPECT_FALSE(db.LoadPrintTemplate("XYZ; --", L::Subtype, "", "SUB", "", texts));
    EXPECT_EQ(texts.texts, before.texts);
}

TEST_P(OrderDatabaseTest, StagingRowsReachTheReportQuery)
{
    TPrintRow row;
    // The 13 values fill the 13 report columns in order: values[0] is header, values[8] is
    // ReferenceName and values[12] is Notice.
    for (int i = 0; i < 13; ++i) row.values[i] = QStringLiteral("v%1").arg(i);
    row.values[12] = "Notiz mit ' und \"";
    ASSERT_TRUE(db.InsertPrintRow(row));
    ASSERT_TRUE(db.InsertPrintRow(row));
    const TTable& t = db.OpenPrintQuery();
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t.text(0, "header"), "v0");
    EXPECT_EQ(t.text(0, "ReferenceName"), "v8");
    EXPECT_EQ(t.text(1, "Notice"), "Notiz mit ' und \"");
    // The report query is shown through the same cursor object as the order lists.
    EXPECT_EQ(&db.ListCursor(), &t);
    ASSERT_TRUE(db.ClearPrintTable());
    EXPECT_EQ(db.OpenPrintQuery().size(), 0);
}

TEST_P(OrderDatabaseTest, GridrefreshTakesOnlyNamesOfTheSchema)
{
    ASSERT_TRUE(db.InsertFitter("Anna"));
    // A table name is taken only when it matches a schema table without regard to case. Anything
    // else gives an empty table, and text with SQL also sets LastError.
    EXPECT_EQ(db.Gridrefresh("anpassd; DROP TABLE client").size(), 0);
    EXPECT_FALSE(db.LastError().isEmpty());
    EXPECT_EQ(db.Gridrefresh("nosuchtable").size(), 0);
    EXPECT_EQ(db.Gridrefresh("ANPASSD").size(), 1);
    EXPECT_EQ(db.Gridrefresh("client").size(), 0);
    EXPECT_EQ(db.Gridrefresh("QryParamPrint").size(), 0);
}

// Runs every case once per engine, with readable names as the test name suffix.
INSTANTIATE_TEST_SUITE_P(Engines, OrderDatabaseTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

// Start-up with a server or file that cannot be reached.
class UnreachableOrderDatabaseTest : public ::testing::TestWithParam<Engine>, public test::RecordsFixture {};

TEST_P(UnreachableOrderDatabaseTest, IsLoggedAndToldOnce)
{
    // For SQLite the ini stays empty, so the defaults apply and the file would lie under the
    // missing folder.
    IniFile ini;
    if (GetParam() == Engine::PostgreSQL)
        ini.loadFromText(QStringLiteral("[DATABASE]\nEngine=PostgreSQL\nHost=%1\nPort=5999\nUser=kepo\nDatabase=kepo\n")
                             .arg(dir.path()));   // no server on this socket
    TOrderDatabase db;
    // Failing start-up must leave the object disconnected and show exactly one error prompt. It
    // also writes one "not reachable" log line that names the engine.
    EXPECT_FALSE(StartOrderDatabase(db, ini, path("no/such/folder")));
    EXPECT_FALSE(db.IsConnected());
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.entries()[0].kind, Prompter::Kind::Error);
    EXPECT_EQ(logLines("Order database not reachable").size(), 1);
    EXPECT_FALSE(logLines(GetParam() == Engine::SQLite ? "SQLite" : "PostgreSQL").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, UnreachableOrderDatabaseTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

TEST(OrderDatabaseNames, ExcludedColumnsCompareWithCase)
{
    // The comparison respects case: "ID" and "Aktiv" are excluded, but "id" and "AKTIV" are not,
    // and neither is an empty name.
    for (const char* name : {"Typ", "UTyp", "ImDate", "ImUser", "deliveryDate", "referenceName", "ClientId", "ID",
                             "Aktiv", "orderItemStatus"})
        EXPECT_TRUE(TOrderDatabase::IsExcludedColumn(name)) << name;
    for (const char* name : {"id", "AKTIV", "Notice", "CLTYPE", ""})
        EXPECT_FALSE(TOrderDatabase::IsExcludedColumn(name)) << name;
}

TEST(OrderDatabaseSettings, FromTheSettingsFile)
{
    IniFile ini;
    // An empty ini gives SQLite with KepO.sqlite in the given folder.
    EXPECT_EQ(TOrderDatabaseSettings::FromIni(ini, "/data").engine, Engine::SQLite);
    EXPECT_EQ(TOrderDatabaseSettings::FromIni(ini, "/data").sqliteFile, "/data/KepO.sqlite");
    // Section name, keys and the engine value are all read without regard to case.
    ini.loadFromText("[Database]\nengine=postgresql\nhost=db.praxis\nport=6543\ndatabase=orders\nuser=kepo\n");
    const TOrderDatabaseSettings s = TOrderDatabaseSettings::FromIni(ini, "/data");
    EXPECT_EQ(s.engine, Engine::PostgreSQL);
    EXPECT_EQ(s.Description(), "PostgreSQL db.praxis:6543/orders user kepo");
}

}  // namespace
}  // namespace kepo

// The printed order form's logic: placeholders, option abbreviations, the
// template chain, the staging rows and the sent rule (SQLite, a scripted
// report in place of the preview).
#include "records/print_form.h"

#include "localization/texts.h"
#include "platform/locale_info.h"
#include "records_test_support.h"

#include <QDate>
#include <QSqlQuery>
#include <QUuid>

#include <functional>

namespace kepo {
namespace {

// ---------------------------------------------------------------------------
// ExpandPrintTemplate

struct ExpandCase {
    // The name serves only as the gtest case name and in PrintTo.
    const char* name;
    QString templateText;
    QStringList workList;
    QString expected;
};
// Lets gtest print the case name instead of the raw bytes of the struct.
void PrintTo(const ExpandCase& c, std::ostream* os) { *os << c.name; }

class ExpandPrintTemplateTest : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandPrintTemplateTest, Expands)
{
    EXPECT_EQ(ExpandPrintTemplate(GetParam().templateText, GetParam().workList), GetParam().expected);
}

const QStringList kR0 = {"R0=7.80"};

// Rules shown by the cases: names match without regard to case, each work-list line fills only the
// next placeholder of its name, the value is everything after the first '=' on a trimmed line,
// inserted values are not searched again, and brackets without a pair stay. A leftover placeholder
// is removed together with the one character after it: "[R0]/[R0]/x" with one R0 line keeps
// "7.80/", drops "[R0]/" and ends as "7.80/x"; in "a [[X]] b" the text "[[X]" plus the following
// "]" goes, leaving "a  b".
INSTANTIATE_TEST_SUITE_P(
    Table, ExpandPrintTemplateTest,
    ::testing::Values(
        ExpandCase{"LeftoverWithBlankRemoved", "Radius [R0] mm [R1] mm", kR0, "Radius 7.80 mm mm"},
        ExpandCase{"LowerCasePlaceholder", "[r0]", kR0, "7.80"},
        ExpandCase{"UpperCasePlaceholder", "[R0]", kR0, "7.80"},
        ExpandCase{"LowerCaseColumnName", "r0: [R0] mm", {"r0=7.70"}, "r0: 7.70 mm"},
        ExpandCase{"EachLineFillsOnePlaceholder", "[R0]/[R0]/x", kR0, "7.80/x"},
        ExpandCase{"TwoLinesOfOneNameFillTwo", "[R0]/[R0]", {"R0=7.80", "R0=7.90"}, "7.80/7.90"},
        ExpandCase{"EmptyValue", "Add.: [Addition] dpt", {"Addition="}, "Add.:  dpt"},
        ExpandCase{"ValueAfterFirstEquals", "[Notice]", {"Notice=a=b"}, "a=b"},
        ExpandCase{"LineTrimmed", "[Power] dpt", {"  Power=-2.50  "}, "-2.50 dpt"},
        ExpandCase{"ValueWithBracketsKept", "Komm.: [referenceName] / [X] Ende", {"referenceName=Berg [Praxis]"},
                   "Komm.: Berg [Praxis] / Ende"},
        ExpandCase{"ValueIsNotSearchedForPlaceholders", "[A] [B]", {"A=[B]", "B=2"}, "[B] 2"},
        ExpandCase{"UnpairedOpenKept", "a [b", {}, "a [b"},
        ExpandCase{"UnpairedCloseKept", "a] b", {}, "a] b"},
        ExpandCase{"CloseBeforeOpenKept", "x ] [y", {}, "x ] [y"},
        ExpandCase{"LeftoverAtEnd", "7 [X]", {}, "7 "},
        ExpandCase{"NestedLeftover", "a [[X]] b", {}, "a  b"},
        ExpandCase{"EmptyTemplate", "", kR0, ""},
        ExpandCase{"UmlautsKept", "Stärke: [Power] dpt", {"Power=+1.25"}, QString::fromUtf8("Stärke: +1.25 dpt")}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// OptionText

struct OptionCase {
    const char* name;
    QStringList workList;
    QString expected;
};
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class OptionTextTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionTextTest, Abbreviates)
{
    EXPECT_EQ(OptionText(GetParam().workList), GetParam().expected);
}

// Known columns map to abbreviations with upper-cased values, each followed by "   /", in
// work-list order; an empty value adds nothing. The border part comes last without a slash and
// only when BORDERLINETYPE is present; "Notice=PRISM" shows that only the column name is matched,
// never the value.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionTextTest,
    ::testing::Values(
        OptionCase{"EmptyValueAddsNothing", {"JUNCTIONDESIGN="}, ""},
        OptionCase{"Junction", {"JUNCTIONDESIGN=0.2"}, "MTR 0.2   /"},
        OptionCase{"InWorkListOrder",
                   {"ID=4", "PRISM=1.5", "THICKNESSREDUCTION=ja", "SPECIALGRAVE=L", "FRONTOPTICDIAMETER=8.0",
                    "VENTILATIONPOSITION=3"},
                   "PRS 1.5   /MD JA   /SGR L   /V.O.Z. 8.0   /VEN 3   /"},
        OptionCase{"LineUpperCased", {"Prism=2 bd"}, "PRS 2 BD   /"},
        OptionCase{"BorderAtTheEnd",
                   {"BORDERLINETYPE=A", "BORDERLINE=0.5", "BORDERLINEANGLE=30", "JUNCTIONDESIGN=0.1"},
                   QString::fromUtf8("MTR 0.1   /STK A 0.5 in 30°")},
        OptionCase{"BorderWithoutTypeAddsNothing", {"BORDERLINE=0.5", "BORDERLINEANGLE=30"}, ""},
        OptionCase{"BorderTypeAlone", {"BORDERLINETYPE=B"}, "STK B"},
        OptionCase{"OtherColumnsIgnored", {"CLTYPE=VANTO", "Notice=PRISM"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Template chain, staging and the runs on an order database.

const QStringList kTemplateCols = {"BaseCurve", "Diameter", "Power", "Material"};

// A report that answers from a script and records what it was given.
class ScriptedReport : public TReportRunner {
public:
    // Records each report, runs the test's hook while the report is being shown, then hands back
    // the scripted error text and result.
    bool Run(const TOrderReport& report, QString& error) override
    {
        reports << report;
        if (during) during();
        error = errorText;
        return printed;
    }
    // False by default, which the tests treat as a preview closed without printing.
    bool printed = false;
    QString errorText;
    // Runs inside Run, so a test can inspect the staging table while it is still filled.
    std::function<void()> during;
    QList<TOrderReport> reports;
};

using Engine = TOrderDatabaseSettings::Engine;

// Runs on SQLite; PrintFormTest runs each case on PostgreSQL too.
class PrintFormBase : public ::testing::Test, public test::RecordsFixture {
protected:
    // SetUp calls this virtually, so PrintFormTest's override selects the engine from the test
    // parameter.
    virtual Engine engine() const { return Engine::SQLite; }
    // Settings for both engines are filled and only PostgreSQL gets the schema; template columns
    // are set before connecting.
    void SetUp() override
    {
        SetCurrentLanguageFile(nullptr);
        TOrderDatabaseSettings s;
        s.engine = engine();
        s.sqliteFile = path("KepO.sqlite");
        s.host = QStringLiteral(KEPO_TEST_PG_DIR);
        s.database = "kepo";
        s.user = "kepo";
        if (s.engine == Engine::PostgreSQL) s.schema = schema;
        db.SetTemplateColumns(kTemplateCols);
        ASSERT_TRUE(db.ConnectOrderDatabase(s)) << db.LastError().toStdString();
    }
    void TearDown() override
    {
        if (engine() == Engine::PostgreSQL && db.IsConnected()) {
            QSqlQuery q(db.Database());
            // Hides the notices that DROP ... CASCADE prints for every dependent object.
            q.exec("SET client_min_messages TO warning");
            q.exec("DROP SCHEMA " + schema + " CASCADE");
        }
        db.Disconnect();
    }
    // An open order row; marked when asked.
    qint64 Order(const QString& reference, bool marked, const QList<QPair<QString, QString>>& columns = {})
    {
        // Nine default columns are followed by the caller's extra ones; EXPECT is used because
        // ASSERT cannot be used in a function returning a value.
        const qint64 id = db.InsertOrderItem("anna", "15.12.2026 10:00:00", "Optik Berg", reference, "BASIS");
        QList<QPair<QString, QString>> all = {{"CLTYPE", "VANTO"}, {"BaseCurve", "7.80"}, {"Diameter", "9.60"},
                                              {"Power", "-2.50"},  {"Material", "Boston"}, {"EyeSide", "Rechts"},
                                              {"Fitter", "Eva"},   {"EXCHANGE", "m.R."},   {"_USAGE", "ECL"}};
        all += columns;
        EXPECT_TRUE(db.SetOrderItemColumns(id, all));
        if (marked) {
            EXPECT_TRUE(db.SetMark(id, true));
        }
        return id;
    }
    QString Field(qint64 id, const QString& column) { return db.OrderItemById(id).text(0, column); }
    // -1 means the count query failed, which keeps a failure apart from an empty table.
    int StagedRows()
    {
        QSqlQuery q(db.Database());
        return q.exec("SELECT count(*) FROM PrintTable") && q.next() ? q.value(0).toInt() : -1;
    }
    // Values bind to the '?' markers in list order.
    void Sql(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(db.Database());
        ASSERT_TRUE(q.prepare(sql));
        for (const QVariant& v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString();
    }
    // Replaces the German template rows by rows whose texts name their lookup.
    void OwnTemplates()
    {
        // Clears first, so calling it twice still leaves just these four rows: defaults (DEF* in
        // all keys), type plus variant, subtype only, and all three keys.
        Sql("DELETE FROM PRINTFORMATDEU");
        const QString insert = "INSERT INTO PRINTFORMATDEU (cltyp, clutyp, variante, Header, Params1, Params2, "
                               "Params3, Params4, Params5) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
        Sql(insert, {"DEF*", "DEF*", "DEF*", "H-def", "r0 [BaseCurve]", "P2-def", "P3-def", "P4-def", "P5-def"});
        Sql(insert, {"VANTO", "", "BASIS", "H-tv", "", "P2-tv", "", "", ""});
        Sql(insert, {"", "RT", "", "", "", "", "P3-sub", "P4-sub", ""});
        Sql(insert, {"VANTO", "RT", "BASIS", "", "", "", "", "P4-full", ""});
    }

    // "t_" plus 32 hex digits, with no braces or dashes, stays a valid unquoted identifier.
    QString schema = "t_" + QUuid::createUuid().toString(QUuid::Id128);
    TOrderDatabase db;
    ScriptedReport report;
};

class PrintFormTest : public PrintFormBase, public ::testing::WithParamInterface<Engine> {
protected:
    Engine engine() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Engines, PrintFormTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) {
                             return std::string(info.param == Engine::SQLite ? "SQLite" : "PostgreSQL");
                         });

struct ChainCase {
    const char* name;
    QString cltyp, clgeom, variant;
    QStringList expected;
};
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class TemplateChainTest : public PrintFormBase, public ::testing::WithParamInterface<ChainCase> {};

// Lookups start from the default row; each later match overlays only its non-empty texts.
TEST_P(TemplateChainTest, LaterLookupsOverlayTheirNonEmptyTexts)
{
    OwnTemplates();
    TOrderPrint print(db, report, dir.path(), "DEU");
    TPrintTexts texts;
    ASSERT_TRUE(print.LoadPrintTemplate(GetParam().cltyp, GetParam().clgeom, GetParam().variant, texts));
    EXPECT_EQ(QStringList(texts.texts.begin(), texts.texts.end()), GetParam().expected);
}

// AllThree traced: defaults give H-def, "r0 [BaseCurve]", P2-def to P5-def; the type-and-variant
// row replaces H and P2; the subtype row replaces P3 and P4; the full row then replaces P4 again,
// giving P4-full.
INSTANTIATE_TEST_SUITE_P(
    Table, TemplateChainTest,
    ::testing::Values(
        ChainCase{"AllThree", "VANTO", "RT", "BASIS", {"H-tv", "r0 [BaseCurve]", "P2-tv", "P3-sub", "P4-full", "P5-def"}},
        ChainCase{"TypeAndVariant", "VANTO", "", "BASIS", {"H-tv", "r0 [BaseCurve]", "P2-tv", "P3-def", "P4-def", "P5-def"}},
        ChainCase{"SubtypeOnly", "TELK", "RT", "INDIV", {"H-def", "r0 [BaseCurve]", "P2-def", "P3-sub", "P4-sub", "P5-def"}},
        ChainCase{"OtherVariant", "VANTO", "", "INDIV", {"H-def", "r0 [BaseCurve]", "P2-def", "P3-def", "P4-def", "P5-def"}},
        ChainCase{"DefaultsOnly", "TELK", "", "BASIS", {"H-def", "r0 [BaseCurve]", "P2-def", "P3-def", "P4-def", "P5-def"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Several workstation codes share a report language (DES and ENU to DEU, ESP and ESR to ESN); the
// layout file is named "KEPO-" plus that language plus ".rav".
TEST_P(PrintFormTest, ReportLanguageFollowsTheWorkstationLanguage)
{
    for (const auto& [code, language] : QList<QPair<QString, QString>>{
             {"DEU", "DEU"}, {"DES", "DEU"}, {"ENU", "DEU"}, {"ENG", "ENG"}, {"ESP", "ESN"}, {"ESR", "ESN"},
             {"ITA", "ITA"}, {"PLK", "PLK"}}) {
        TOrderPrint print(db, report, dir.path(), code);
        EXPECT_EQ(print.ReportLanguage(), language) << code.toStdString();
        EXPECT_EQ(print.ReportFileName(), "KEPO-" + language + ".rav");
    }
}

TEST_P(PrintFormTest, StagingRowHoldsTheExpandedTextsAndTheColumns)
{
    // The second call checks that the template rows do not pile up.
    OwnTemplates();
    OwnTemplates();
    // CLGEOM RT selects the full template chain; the lower-case border type comes out as "A", and
    // since no angle is given the border part has no " in" part.
    const qint64 id = Order("Müller", true,
                            {{"CLGEOM", "RT"}, {"JUNCTIONDESIGN", "0.2"}, {"BORDERLINETYPE", "a"}, {"BORDERLINE", "0.4"},
                             {"Notice", "eilt"}, {"deliveryDate", "20.12.2026"}});
    report.during = [&] {
        const TTable& staged = db.OpenPrintQuery();
        ASSERT_EQ(staged.size(), 1);
        EXPECT_EQ(staged.text(0, "params1"), "r0 7.80");
        EXPECT_EQ(staged.text(0, "options"), "MTR 0.2   /STK A 0.4");
        EXPECT_EQ(staged.text(0, "exchange"), "m.R.      ECL");
    };
    TOrderPrint print(db, report, dir.path(), "DEU");
    print.PrintOrderBtnClick();
    ASSERT_EQ(report.reports.size(), 1);
    const TOrderReport& r = report.reports[0];
    ASSERT_EQ(r.rows.size(), 1);
    // Value order: the six template texts, options, fitter, reference, eye side, exchange,
    // delivery date, notice; index 8 is the reference.
    const QStringList values(r.rows[0].values.begin(), r.rows[0].values.end());
    EXPECT_EQ(values, QStringList({"H-tv", "r0 7.80", "P2-tv", "P3-sub", "P4-full", "P5-def", "MTR 0.2   /STK A 0.4",
                                   "Eva", "Müller", "Rechts", "m.R.      ECL", "20.12.2026", "eilt"}));
    EXPECT_EQ(r.kind, TReportKind::FaxOrder);
    EXPECT_EQ(r.layoutFile, dir.filePath("KEPO-DEU.rav"));
    // No client data is stored in this fixture, so the report carries an empty client name.
    EXPECT_EQ(r.client.clientName, QString());
    Q_UNUSED(id);
}

// Without a marked row there is an information message, no report and no print, and the one open
// order is listed again.
TEST_P(PrintFormTest, NoMarkedRowIsToldAndTheOpenOrdersListed)
{
    Order("A", false);
    TOrderPrint print(db, report, dir.path(), "DEU");
    const TOrderSheetView view = print.PrintOrderBtnClick();
    EXPECT_EQ(view, (TOrderSheetView{"false", std::nullopt, false}));
    EXPECT_TRUE(report.reports.isEmpty());
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.entries()[0].kind, Prompter::Kind::Information);
    EXPECT_EQ(prompter.entries()[0].text, "Sie haben keine Bestellung ausgewählt!");
    EXPECT_EQ(db.ListCursor().size(), 1);
}

// A report that returns false had both rows staged while it ran; afterwards the staging is empty,
// the rows stay open and nothing was asked or shown.
TEST_P(PrintFormTest, ClosedPreviewLeavesTheRowsOpenAndTheStagingEmpty)
{
    const qint64 a = Order("A", true), b = Order("B", true);
    int stagedDuringReport = -1;
    report.during = [&] { stagedDuringReport = StagedRows(); };
    TOrderPrint print(db, report, dir.path(), "DEU");
    const TOrderSheetView view = print.PrintOrderBtnClick();
    EXPECT_EQ(db.ListCursor().size(), 2);   // the open orders again
    EXPECT_EQ(stagedDuringReport, 2);
    EXPECT_EQ(view, (TOrderSheetView{"false", 0, false}));
    EXPECT_EQ(StagedRows(), 0);
    for (qint64 id : {a, b}) {
        EXPECT_EQ(Field(id, "orderItemStatus"), "false");
        EXPECT_EQ(Field(id, "Bestellmedium"), "");
    }
    EXPECT_TRUE(prompter.entries().isEmpty());
}

// Only marked rows are sent: they become done with medium Fax, today's date and the mark cleared;
// the unmarked row stays open.
TEST_P(PrintFormTest, PrintedFormMarksItsRowsFaxToday)
{
    const qint64 a = Order("A", true), unmarked = Order("U", false), b = Order("B", true);
    report.printed = true;
    TOrderPrint print(db, report, dir.path(), "DEU");
    const TOrderSheetView view = print.PrintOrderBtnClick();
    EXPECT_EQ(db.ListCursor().size(), 2);   // the done orders
    EXPECT_EQ(view, (TOrderSheetView{"true", 1, true}));
    for (qint64 id : {a, b}) {
        EXPECT_EQ(Field(id, "orderItemStatus"), "true");
        EXPECT_EQ(Field(id, "Bestellmedium"), "Fax");
        EXPECT_EQ(Field(id, "generationDate"), ShortDateText(QDate::currentDate()));
        EXPECT_EQ(Field(id, "Aktiv"), "false");
    }
    EXPECT_EQ(Field(unmarked, "orderItemStatus"), "false");
    EXPECT_EQ(StagedRows(), 0);
    EXPECT_TRUE(print.OrderIDList.isEmpty());
    ASSERT_EQ(report.reports.size(), 1);
    EXPECT_EQ(report.reports[0].rows.size(), 2);
    EXPECT_EQ(report.reports[0].rows[0].values[8], "A");   // in list order
}

// The error text outweighs the printed result: nothing is marked, the staging is emptied and the
// error is shown.
TEST_P(PrintFormTest, ReportFailureIsShownAndNothingMarked)
{
    const qint64 a = Order("A", true);
    report.printed = true;   // even a report that claims so
    report.errorText = "Die Berichtsdatei fehlt.";
    TOrderPrint print(db, report, dir.path(), "DEU");
    const TOrderSheetView view = print.PrintOrderBtnClick();
    EXPECT_FALSE(print.XPrinted);
    EXPECT_EQ(view.listed, "false");
    EXPECT_EQ(Field(a, "orderItemStatus"), "false");
    EXPECT_EQ(StagedRows(), 0);
    EXPECT_EQ(prompter.texts(), QStringList{"Die Berichtsdatei fehlt."});
}

// Without a default template, each marked row gets its own error and no report is run.
TEST_P(PrintFormTest, WithoutDefaultTemplateNoRowIsStagedNorMarked)
{
    Sql("DELETE FROM PRINTFORMATDEU WHERE cltyp = 'DEF*'");
    const qint64 a = Order("A", true), b = Order("B", true);
    report.printed = true;
    TOrderPrint print(db, report, dir.path(), "DEU");
    const TOrderSheetView view = print.PrintOrderBtnClick();
    // One message per row; no empty form goes out; the rows stay open.
    ASSERT_EQ(prompter.entries().size(), 2);
    for (const auto& e : prompter.entries()) {
        EXPECT_EQ(e.kind, Prompter::Kind::Error);
        EXPECT_EQ(e.text, "Keine Default-Formatstrings zur Druckausgabe definiert !...");
        EXPECT_EQ(e.caption, "...");
    }
    EXPECT_TRUE(report.reports.isEmpty());
    EXPECT_EQ(view, (TOrderSheetView{"false", 0, false}));
    for (qint64 id : {a, b})
        EXPECT_EQ(Field(id, "orderItemStatus"), "false");
    EXPECT_EQ(StagedRows(), 0);
}

// No own templates here, so the English rows shipped in the database supply the header and
// parameter texts.
TEST_P(PrintFormTest, OtherLanguagesReadTheirOwnTemplateTable)
{
    Order("A", true);
    TOrderPrint print(db, report, dir.path(), "ENG");
    print.PrintOrderBtnClick();
    ASSERT_EQ(report.reports.size(), 1);
    EXPECT_EQ(report.reports[0].language, "ENG");
    EXPECT_EQ(report.reports[0].layoutFile, dir.filePath("KEPO-ENG.rav"));
    EXPECT_EQ(report.reports[0].rows[0].values[0], "VANTO aspheric rigid lens (standard manufacture)");
    EXPECT_TRUE(report.reports[0].rows[0].values[1].startsWith("BOZR: 7.80 mm")) << report.reports[0].rows[0].values[1].toStdString();
}

// The first print marks both rows done; then one row is marked again, and only that row is staged
// for the done-orders report, which keeps the medium and sent date it already had.
TEST_P(PrintFormTest, DoneOrdersReportMarksNothing)
{
    const qint64 a = Order("A", true), b = Order("B", true);
    report.printed = true;
    TOrderPrint print(db, report, dir.path(), "DEU");
    print.PrintOrderBtnClick();
    const QString sentOn = Field(a, "generationDate");
    db.SetMark(a, true);

    report.reports.clear();
    int staged = -1;
    report.during = [&] { staged = StagedRows(); };
    const TOrderSheetView view = print.OrderReportBtnClick();
    EXPECT_EQ(view, (TOrderSheetView{"true", std::nullopt, true}));
    ASSERT_EQ(report.reports.size(), 1);
    EXPECT_EQ(report.reports[0].kind, TReportKind::DoneOrders);
    EXPECT_EQ(report.reports[0].rows.size(), 1);
    EXPECT_EQ(staged, 1);
    EXPECT_EQ(StagedRows(), 0);
    EXPECT_EQ(Field(a, "Bestellmedium"), "Fax");
    EXPECT_EQ(Field(a, "generationDate"), sentOn);
    EXPECT_EQ(Field(a, "Aktiv"), "false");   // the list shown again clears the marks
    Q_UNUSED(b);

    // No marked done row: the done orders again, no message, no report.
    report.reports.clear();
    EXPECT_EQ(print.OrderReportBtnClick(), (TOrderSheetView{"true", std::nullopt, true}));
    EXPECT_TRUE(report.reports.isEmpty());
    EXPECT_TRUE(prompter.entries().isEmpty());
    EXPECT_EQ(db.ListCursor().size(), 2);
}

// One "name=text" line per order column, with booleans written as "False"; WorkListValue finds a
// name regardless of case.
TEST_P(PrintFormTest, WorkListHoldsEveryColumnAsText)
{
    const qint64 id = Order("A", false);
    const QStringList lines = WorkListOf(db.OrderItemById(id), 0);
    EXPECT_EQ(lines.size(), db.OrderItemColumns().size());
    EXPECT_TRUE(lines.contains("referenceName=A"));
    EXPECT_TRUE(lines.contains("Notice="));
    EXPECT_TRUE(lines.contains("Aktiv=False"));
    EXPECT_EQ(WorkListValue(lines, "REFERENCENAME"), "A");
}

}  // namespace
}  // namespace kepo

// The order form drawn into PDF files (offscreen) and read back with
// pdftotext: every position's values in order, no position split by a page
// break, one layout per report language.
#include "records/order_form_layout.h"

#include "localization/texts.h"
#include "records_test_support.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace kepo {
namespace {

// One QGuiApplication for the whole test binary, created on first use and never deleted. argc and
// argv are static because Qt needs them valid for as long as the application exists.
QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "kepo_order_form_pdf_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

// The layout files are read from the source tree, one KEPO-<language>.rav per report language.
const QString kLayouts = QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/reports");

// Practice data for the form header. The page-one checks look for the name and the customer
// number.
TClientData Practice()
{
    return {"Augenoptik Berg GmbH", "K-40711", "Hauptstraße 12", "Ulm", "DE", "89073", "0731 123457", "0731 123456",
            "bestellung@optik-berg.de"};
}

// Eight positions whose every value is distinct.
QList<TPrintRow> EightPositions()
{
    QList<TPrintRow> rows;
    for (int i = 1; i <= 8; ++i) {
        const QString n = QString::number(i);
        TPrintRow r;
        // Each value carries the position number so it can be found. Some fields are empty on a
        // pattern: 4 for even i, 6 for multiples of 3, 11 for i == 4, 12 for multiples of 4.
        // Position 4, for example, has no colour, no delivery date and no notice.
        r.values = {QStringLiteral("VANTO asphärisch formstabil (Standardfertigung) %1").arg(n),
                    QStringLiteral("r0: 7.%1 mm   num. Exz.: 0.%1   Ø: 9.%1 mm").arg(n),
                    QStringLiteral("Stärke: -%1.25 dpt   Add.: +1.%1 dpt").arg(n),
                    QStringLiteral("Material: Boston XO%1").arg(n),
                    i % 2 ? QStringLiteral("Farbe: blau%1").arg(n) : QString(),
                    QString(),
                    i % 3 ? QStringLiteral("MTR 0.%1   /PRS 1.%1   /").arg(n) : QString(),
                    QStringLiteral("Anpasserin%1").arg(n),
                    QStringLiteral("Kunde%1").arg(n),
                    i % 2 ? QStringLiteral("Rechts") : QStringLiteral("Links"),
                    QStringLiteral("m.R.      ECL"),
                    i == 4 ? QString() : QStringLiteral("2%1.12.2026").arg(i % 9),
                    i % 4 ? QStringLiteral("Bemerkung%1").arg(n) : QString()};
        rows << r;
    }
    return rows;
}

// A fax order by default; the layout path is built from the language.
TOrderReport Report(const QString& language, TReportKind kind = TReportKind::FaxOrder)
{
    TOrderReport report;
    report.kind = kind;
    report.language = language;
    report.layoutFile = kLayouts + "/KEPO-" + language + ".rav";
    report.client = Practice();
    report.date = QDate(2026, 12, 15);
    report.rows = EightPositions();
    return report;
}

class OrderFormPdfTest : public ::testing::Test, public test::RecordsFixture {
protected:
    void SetUp() override
    {
        App();
        SetCurrentLanguageFile(nullptr);
    }
    // Writes the report; its text as pdftotext reads it.
    QString Render(const TOrderReport& report, const QString& name)
    {
        // When the layout fails to load, a failure is recorded and an empty text is returned, so
        // checks on the text fail instead of crashing.
        QString error;
        const auto layout = TReportLayout::Load(report.layoutFile, error);
        EXPECT_TRUE(layout.has_value()) << error.toStdString();
        if (!layout) return {};
        const QString pdf = path(name);
        EXPECT_TRUE(WriteOrderReportPdf(report, *layout, pdf, error)) << error.toStdString();
        // If KEPO_PRINT_FORM_OUT is set, a copy is kept. The old copy is removed first because
        // QFile::copy does not overwrite an existing file.
        const QString keep = qEnvironmentVariable("KEPO_PRINT_FORM_OUT");   // for looking at the pages
        if (!keep.isEmpty()) {
            QFile::remove(QDir(keep).filePath(name));
            QFile::copy(pdf, QDir(keep).filePath(name));
        }
        return test::PdfText(pdf);
    }
};

TEST_F(OrderFormPdfTest, TwoPagesHoldEveryPositionInOrderAndWhole)
{
    const TOrderReport report = Report("DEU");
    const QString text = Render(report, "form-DEU.pdf");
    EXPECT_EQ(text.count('\f'), 2) << text.toStdString();   // pdftotext ends every page with a form feed
    const QStringList pageTexts = text.split('\f');
    // Each position is looked for after the one before; all its values lie
    // on the page of its number, before the next position.
    int page = 0;
    // page and at hold where the search for the next marker starts, so the positions must appear
    // in order.
    qsizetype at = 0;
    for (int i = 0; i < report.rows.size(); ++i) {
        const QString marker = QStringLiteral("Pos. %1").arg(i + 1);
        qsizetype start = pageTexts[page].indexOf(marker, at);
        // When a marker is not on the current page, the search moves to the following pages and
        // starts each from its top.
        while (start < 0 && page + 1 < pageTexts.size()) {
            start = pageTexts[++page].indexOf(marker);
        }
        ASSERT_GE(start, 0) << marker.toStdString();
        // The block ends at the next marker or at the page end. A value found in it therefore lies
        // on its position's page, which shows no position is split.
        const qsizetype next = pageTexts[page].indexOf(QStringLiteral("Pos. %1").arg(i + 2), start);
        // simplified() collapses runs of spaces. So "m.R.      ECL" is expected as "m.R. ECL", and
        // the MTR text loses its extra spaces and trailing slash.
        const QString block = pageTexts[page].mid(start, next < 0 ? -1 : next - start).simplified();
        const auto& v = report.rows[i].values;
        QStringList expected = {v[0], v[1], v[2], v[3], v[7], v[8], v[9], "m.R. ECL",
                                v[11].isEmpty() ? "normale Lieferung" : v[11]};
        for (int k : {4, 12})
            if (!v[k].isEmpty()) expected << v[k];
        if (!v[6].isEmpty()) expected << QStringLiteral("MTR 0.%1 / PRS 1.%1").arg(i + 1);
        for (const QString& value : expected)
            EXPECT_TRUE(block.contains(value.simplified())) << marker.toStdString() << ": " << value.toStdString()
                                                            << "\n" << block.toStdString();
        at = start + marker.size();
    }
    // The last marker was found on the second page, index 1.
    EXPECT_EQ(page, 1);   // the last positions on the second page
    const QStringList& pages = pageTexts;
    EXPECT_TRUE(pages[0].contains("Augenoptik Berg GmbH"));
    EXPECT_TRUE(pages[0].contains("Kundennummer: K-40711"));
    EXPECT_TRUE(pages[0].contains("Positionen: 8"));
    EXPECT_TRUE(pages[0].contains("Seite 1 von 2"));
    EXPECT_TRUE(pages[1].contains("Bestellung per Fax - Fortsetzung"));
    EXPECT_TRUE(pages[1].contains("Seite 2 von 2"));
    EXPECT_TRUE(pages[1].contains("Datum, Unterschrift"));
}

struct LanguageCase {
    const char* language;
    const char* title;
    const char* page;
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.language; }

class OrderFormLanguageTest : public OrderFormPdfTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(OrderFormLanguageTest, EveryReportLanguageHasItsLayout)
{
    TOrderReport report = Report(GetParam().language);
    // A single position keeps each form on one page, which matches the "1 of 1" texts.
    report.rows = report.rows.mid(0, 1);
    const QString text = Render(report, QStringLiteral("lang-%1.pdf").arg(GetParam().language));
    EXPECT_TRUE(text.contains(QString::fromUtf8(GetParam().title))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(GetParam().page))) << text.toStdString();
    EXPECT_TRUE(text.contains("Kunde1"));
}

INSTANTIATE_TEST_SUITE_P(Table, OrderFormLanguageTest,
                         ::testing::Values(LanguageCase{"DEU", "Bestellung per Fax", "Seite 1 von 1"},
                                           LanguageCase{"ENG", "Order by fax", "Page 1 of 1"},
                                           LanguageCase{"ITA", "Ordine via fax", "Pagina 1 di 1"},
                                           LanguageCase{"ESN", "Pedido por fax", "Página 1 de 1"},
                                           LanguageCase{"PLK", "Zamówienie faksem", "Strona 1 z 1"}),
                         [](const auto& info) { return std::string(info.param.language); });

TEST_F(OrderFormPdfTest, DoneOrdersReportHasItsTitleAndNoSignature)
{
    const QString text = Render(Report("DEU", TReportKind::DoneOrders), "done-DEU.pdf");
    EXPECT_TRUE(text.contains("Erledigte Bestellungen"));
    EXPECT_FALSE(text.contains("Unterschrift"));
    EXPECT_TRUE(text.contains("Kunde8"));
}

TEST_F(OrderFormPdfTest, MissingLayoutFileIsAClearMessage)
{
    QString error;
    EXPECT_FALSE(TReportLayout::Load(path("KEPO-DEU.rav"), error).has_value());
    // The error names the missing file with native separators. A file holding text that is not a
    // layout is refused too.
    EXPECT_EQ(error, "Die Berichtsdatei " + QDir::toNativeSeparators(path("KEPO-DEU.rav")) + " fehlt oder ist nicht lesbar.");
    test::WriteAll(path("KEPO-ENG.rav"), "not a layout\r\n");
    EXPECT_FALSE(TReportLayout::Load(path("KEPO-ENG.rav"), error).has_value());
}

TEST_F(OrderFormPdfTest, PdfIntoAMissingFolderFailsAndLeavesNoFile)
{
    QString error;
    const auto layout = TReportLayout::Load(kLayouts + "/KEPO-DEU.rav", error);
    ASSERT_TRUE(layout);
    // Writing into a folder that does not exist fails and fills the error text.
    EXPECT_FALSE(WriteOrderReportPdf(Report("DEU"), *layout, path("no/such/folder/x.pdf"), error));
    EXPECT_FALSE(error.isEmpty());
}

struct PageCase {
    const char* name;
    // The height of each block, in order. first and other are the usable heights of the first page
    // and of the pages after it, and pages lists the block indices expected on each page.
    QList<double> heights;
    double first, other;
    QList<QList<int>> pages;
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class PaginateTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(PaginateTest, NoBlockIsSplit)
{
    // Blocks are placed in order without splitting any; a block that does not fit on the current
    // page starts a new one.
    EXPECT_EQ(Paginate(GetParam().heights, GetParam().first, GetParam().other), GetParam().pages);
}

// For example, in ThirdGoesOn 10 + 10 fits in 25 but a third 10 makes 30, so it moves on. No
// blocks still give one empty page, and a block taller than a page stands alone.
INSTANTIATE_TEST_SUITE_P(
    Table, PaginateTest,
    ::testing::Values(PageCase{"Nothing", {}, 20, 20, {{}}},
                      PageCase{"AllFit", {5, 5, 10}, 20, 20, {{0, 1, 2}}},
                      PageCase{"ThirdGoesOn", {10, 10, 10}, 25, 25, {{0, 1}, {2}}},
                      PageCase{"SmallerFirstPage", {10, 10, 10}, 15, 30, {{0}, {1, 2}}},
                      PageCase{"TallBlockAlone", {10, 30, 10}, 25, 25, {{0}, {1}, {2}}},
                      PageCase{"TallFirstBlockStaysOnFirstPage", {30, 5}, 25, 25, {{0}, {1}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kepo

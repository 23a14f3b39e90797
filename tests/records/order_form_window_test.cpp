// The order sheet's fax and report buttons through the print preview, in the
// real main window (offscreen, SQLite): marks clicked in the grid, the
// preview closed or saved as PDF, the sheet's list, status box and buttons.
#include "localization/texts.h"
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "records/order_database.h"
#include "records/ui/order_preview.h"
#include "workspace/ui/main_window.h"
#include "workspace/ui/order_sheets.h"
#include "records_test_support.h"
#include "../window_test_app.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <memory>

namespace kepo {
namespace {

// Fixture running the real main window over a temporary folder that holds copied settings, demo
// data and the German report layout. Before each test, three open order items are listed on the
// order sheet page.
class OrderFormWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::TestApplication();
        ASSERT_TRUE(dir.isValid());
        // Messages go to the recording prompter, so tests can assert on their texts and no message
        // box blocks the run; TearDown unregisters it.
        SetPrompter(&prompter);
        SetCurrentLanguageFile(nullptr);
        // The expected message and PDF texts in the tests are German, so German is forced here.
        SetLanguageOverride("DEU");
        QDir(dir.path()).mkdir("DATA");
        const QString src = QStringLiteral(KEPO_TEST_SOURCE_DIR);
        ASSERT_TRUE(QFile::copy(src + "/resources/SYSDATOK.DEF", dir.filePath("SYSDATOK.DEF")));
        ASSERT_TRUE(QFile::copy(src + "/resources/KEPO.INI", dir.filePath("KEPO.INI")));
        ASSERT_TRUE(QFile::copy(src + "/resources/demo/KERARAD.DAT", dir.filePath("KERARAD.DAT")));
        ASSERT_TRUE(QFile::copy(src + "/resources/reports/KEPO-DEU.rav", dir.filePath("DATA/KEPO-DEU.rav")));
        TShellOptions options;
        options.programFolder = dir.path();
        options.workingFolder = dir.path();
        options.screenWidth = 1920;
        // Program and working folder both point at the temporary folder, so the window finds the
        // copied files there.
        form = std::make_unique<TFormLT>(options);
        form->show();
        TOrderDatabase& db = form->OrderDatabase();
        ASSERT_TRUE(db.IsConnected());
        // The three items differ only in the reference; ids keeps loop order, so ids[0], ids[1]
        // and ids[2] belong to the first, second and third reference.
        for (const char* reference : {"Weber", "Schulz", "Lang"}) {
            const qint64 id = db.InsertOrderItem("anna", "15.12.2026 10:00:00", "Optik", reference, "BASIS");
            ASSERT_TRUE(db.SetOrderItemColumns(id, {{"CLTYPE", "VANTO"}, {"BaseCurve", "7.85"}, {"EyeSide", "Rechts"}}));
            ids << id;
        }
        sheets = form->findChild<TOrderSheets*>();
        ASSERT_NE(sheets, nullptr);
        // Opening the bar and then its first page button brings up the order sheet listing all
        // three open items.
        QTest::mouseClick(form->Buttonhart, Qt::LeftButton);   // the navigation bar opens
        form->OutlookBarPages1Buttons0Click();
        ASSERT_EQ(sheets->OrderModel->rowCount(), 3);
    }
    void TearDown() override
    {
        // The window is destroyed before the prompter is unregistered, so anything it reports
        // while closing is still recorded.
        form.reset();
        SetPrompter(nullptr);
        SetLanguageOverride(QString());
    }
    // Ticks the mark of the grid row showing the commission.
    void Mark(const QString& reference)
    {
        QTableView* grid = sheets->OrderGrid;
        // Looks the reference up in column 2, clicks the centre of the same row's column 0 cell
        // and asserts the check; an unknown reference fails the test.
        for (int r = 0; r < sheets->OrderModel->rowCount(); ++r) {
            if (sheets->OrderModel->index(r, 2).data().toString() != reference) continue;
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                              grid->visualRect(sheets->OrderModel->index(r, 0)).center());
            ASSERT_EQ(sheets->OrderModel->index(r, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
            return;
        }
        FAIL() << "no row " << reference.toStdString();
    }
    // Clicks a sheet button; act works on the print preview it shows.
    void ClickWithPreview(QPushButton* button, const std::function<void(TOrderPreviewDialog&)>& act)
    {
        bool shown = false;
        // Queued before the click: the click opens the modal preview, whose event loop runs this
        // timer, so the lambda sees the dialog as the active modal widget. Rejecting a preview
        // that is still visible ends its loop and lets mouseClick return; the locals captured by
        // reference live until then.
        QTimer::singleShot(0, [&] {
            auto* preview = qobject_cast<TOrderPreviewDialog*>(QApplication::activeModalWidget());
            if (!preview) return;
            shown = true;
            act(*preview);
            if (preview->isVisible()) preview->reject();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        // shown stays false when no modal preview appeared.
        EXPECT_TRUE(shown);
    }
    void SavePdf(TOrderPreviewDialog& preview, const QString& file)
    {
        // Replaces the file dialog with the fixed path, so the click writes the PDF without user
        // input.
        preview.ChoosePdfFile = [file] { return file; };
        QTest::mouseClick(preview.ToolBar->widgetForAction(preview.SavePdfAction), Qt::LeftButton);
    }
    // A column of a row, read beside the list cursor (which the grid shows).
    QVariant Field(qint64 id, const QString& column)
    {
        // Reads straight from the Orderitems table by ID; a failed query or a missing row gives an
        // invalid QVariant, which reads as false or empty.
        QSqlQuery q(form->OrderDatabase().Database());
        q.prepare("SELECT " + column + " FROM Orderitems WHERE ID = ?");
        q.addBindValue(id);
        return q.exec() && q.next() ? q.value(0) : QVariant();
    }
    int StagedRows()
    {
        QSqlQuery q(form->OrderDatabase().Database());
        // -1 marks a failed query, as distinct from an empty staging table.
        return q.exec("SELECT count(*) FROM PrintTable") && q.next() ? q.value(0).toInt() : -1;
    }

    // Declared first and so destroyed last, so the copied files outlive the window.
    QTemporaryDir dir;
    RecordingPrompter prompter;
    std::unique_ptr<TFormLT> form;
    // Points into the window and dangles once form is reset.
    TOrderSheets* sheets = nullptr;
    QList<qint64> ids;
};

TEST_F(OrderFormWindow, FaxButtonWithThePreviewClosedLeavesTheOrdersOpen)
{
    Mark("Weber");
    ClickWithPreview(sheets->PrintOrderBtn, [&](TOrderPreviewDialog& preview) {
        // One mark gives exactly one staged row while the preview is shown.
        EXPECT_EQ(StagedRows(), 1);
        QTest::keyClick(&preview, Qt::Key_Escape);
    });
    // Closing without printing keeps the open-orders view: status index 0, all three rows, the fax
    // button shown and the report button hidden, the mark cleared and the staging table emptied.
    EXPECT_EQ(sheets->OrderStatBox->currentIndex(), 0);
    EXPECT_EQ(sheets->OrderModel->rowCount(), 3);
    EXPECT_TRUE(sheets->PrintOrderBtn->isVisible());
    EXPECT_FALSE(sheets->OrderReportBtn->isVisible());
    EXPECT_EQ(sheets->OrderModel->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(StagedRows(), 0);
    for (qint64 id : ids)
        EXPECT_FALSE(Field(id, "orderItemStatus").toBool());
    // On failure, the recorded texts are printed one per line.
    EXPECT_TRUE(prompter.entries().isEmpty()) << prompter.texts().join('\n').toStdString();
}

TEST_F(OrderFormWindow, FaxButtonSavedAsPdfSendsTheMarkedOrdersAndTheReportButtonPrintsThem)
{
    Mark("Weber");
    Mark("Lang");
    const QString fax = dir.filePath("fax.pdf");
    ClickWithPreview(sheets->PrintOrderBtn, [&](TOrderPreviewDialog& preview) { SavePdf(preview, fax); });
    // The done orders with the report button.
    EXPECT_EQ(sheets->OrderStatBox->currentIndex(), 1);
    // Saving as PDF switches the sheet to the done orders: status index 1 with the two faxed rows.
    // The unmarked second item stays open and is left out of the PDF.
    EXPECT_EQ(sheets->OrderModel->rowCount(), 2);
    EXPECT_FALSE(sheets->PrintOrderBtn->isVisible());
    EXPECT_TRUE(sheets->OrderReportBtn->isVisible());
    EXPECT_EQ(StagedRows(), 0);
    // Today in the short date format, as written to generationDate.
    const QString today = ShortDateText(QDate::currentDate());
    EXPECT_EQ(Field(ids[0], "Bestellmedium").toString(), "Fax");
    EXPECT_EQ(Field(ids[0], "generationDate").toString(), today);
    EXPECT_EQ(Field(ids[2], "Bestellmedium").toString(), "Fax");
    EXPECT_FALSE(Field(ids[1], "orderItemStatus").toBool());
    const QString faxText = test::PdfText(fax);
    EXPECT_TRUE(faxText.contains("Weber") && faxText.contains("Lang") && !faxText.contains("Schulz"))
        << faxText.toStdString();

    // The report of one done order: nothing changes.
    Mark("Lang");
    // The report of the done order leaves the list, the generation date and the staging table as
    // they were; its PDF holds only the marked row.
    const QString report = dir.filePath("done.pdf");
    ClickWithPreview(sheets->OrderReportBtn, [&](TOrderPreviewDialog& preview) { SavePdf(preview, report); });
    EXPECT_EQ(sheets->OrderStatBox->currentIndex(), 1);
    EXPECT_EQ(sheets->OrderModel->rowCount(), 2);
    const QString reportText = test::PdfText(report);
    EXPECT_TRUE(reportText.contains("Erledigte Bestellungen") && reportText.contains("Lang") &&
                !reportText.contains("Weber"))
        << reportText.toStdString();
    // Still today from the fax, so the report does not rewrite the date.
    EXPECT_EQ(Field(ids[2], "generationDate").toString(), today);
    EXPECT_EQ(StagedRows(), 0);
}

TEST_F(OrderFormWindow, FaxButtonWithoutMarkTellsTheFitter)
{
    // Without a mark no preview opens, so a plain click is enough; exactly one message is recorded
    // and the list keeps all three rows.
    QTest::mouseClick(sheets->PrintOrderBtn, Qt::LeftButton);
    EXPECT_EQ(prompter.texts(), QStringList{QString::fromUtf8("Sie haben keine Bestellung ausgewählt!")});
    EXPECT_EQ(sheets->OrderModel->rowCount(), 3);
}

}  // namespace
}  // namespace kepo

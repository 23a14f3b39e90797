// The print preview of the order form driven with real clicks (offscreen):
// closing it leaves the rows open, printing or saving as PDF marks them
// "Fax" with today's date; the staging table is empty afterwards.
#include "records/ui/order_preview.h"

#include "localization/texts.h"
#include "platform/locale_info.h"
#include "records_test_support.h"
#include "../window_test_app.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace kepo {
namespace {

// Fixture without a main window: an SQLite order database in the fixture's folder with the German
// report layout, client data and two marked order items.
class OrderPreviewWindow : public ::testing::Test, public test::RecordsFixture {
protected:
    void SetUp() override
    {
        test::TestApplication();
        SetCurrentLanguageFile(nullptr);
        dataDir = path("DATA");
        QDir().mkpath(dataDir);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/reports/KEPO-DEU.rav"),
                                QDir(dataDir).filePath("KEPO-DEU.rav")));
        TOrderDatabaseSettings s;
        s.sqliteFile = QDir(dataDir).filePath("KepO.sqlite");
        // The four template columns named here are among the columns each item sets below.
        db.SetTemplateColumns({"BaseCurve", "Diameter", "Power", "Material"});
        ASSERT_TRUE(db.ConnectOrderDatabase(s)) << db.LastError().toStdString();
        ASSERT_TRUE(db.SaveClientData({"Augenoptik Berg", "K-1", "Hauptstr. 1", "Ulm", "DE", "89073", "0731 2", "0731 1",
                                       "a@b.de"}));
        for (const char* reference : {"Weber", "Schulz"}) {
            const qint64 id = db.InsertOrderItem("anna", "15.12.2026 10:00:00", "Augenoptik Berg", reference, "BASIS");
            ASSERT_TRUE(db.SetOrderItemColumns(id, {{"CLTYPE", "VANTO"}, {"BaseCurve", "7.85"}, {"Diameter", "9.60"},
                                                    {"Power", "-3.25"}, {"Material", "Optimum"}, {"EyeSide", "Links"}}));
            // Both items are marked, so the fax order stages two rows.
            ASSERT_TRUE(db.SetMark(id, true));
            ids << id;
        }
    }
    void TearDown() override { db.Disconnect(); }

    // Runs the fax order; act works on the shown preview.
    TOrderSheetView FaxOrder(const std::function<void(TOrderPreviewDialog&)>& act)
    {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TOrderPreviewDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            shown = true;
            // When this environment variable names a folder, a screenshot of the preview is saved
            // there before act runs.
            const QString png = qEnvironmentVariable("KEPO_PRINT_FORM_OUT");   // for looking at the window
            if (!png.isEmpty()) dialog->grab().save(QDir(png).filePath("preview.png"));
            act(*dialog);
            if (dialog->isVisible()) dialog->reject();   // whatever act left open
        });
        const TOrderSheetView view = RunFaxOrderPreview(nullptr, db, dataDir, "DEU");
        EXPECT_TRUE(shown);
        return view;
    }
    void Click(TOrderPreviewDialog& dialog, QAction* action)
    {
        // A missing toolbar, or an action without a toolbar button, gives null; ASSERT_NE then
        // leaves only this helper, not the test.
        QWidget* button = dialog.ToolBar ? dialog.ToolBar->widgetForAction(action) : nullptr;
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    int StagedRows()
    {
        QSqlQuery q(db.Database());
        return q.exec("SELECT count(*) FROM PrintTable") && q.next() ? q.value(0).toInt() : -1;
    }
    // Values come back as text: the status reads "true" or "false", and an unset medium reads
    // empty.
    QString Field(qint64 id, const QString& column) { return db.OrderItemById(id).text(0, column); }
    // Every item is sent by fax today and set to done.
    void ExpectSentByFax()
    {
        for (qint64 id : ids) {
            EXPECT_EQ(Field(id, "Bestellmedium"), "Fax");
            EXPECT_EQ(Field(id, "generationDate"), ShortDateText(QDate::currentDate()));
            EXPECT_EQ(Field(id, "orderItemStatus"), "true");
        }
    }

    QString dataDir;
    TOrderDatabase db;
    QList<qint64> ids;
};

TEST_F(OrderPreviewWindow, ClosingThePreviewLeavesTheRowsOpen)
{
    const TOrderSheetView view = FaxOrder([&](TOrderPreviewDialog& dialog) {
        // Both marked rows are staged while the preview is open.
        EXPECT_EQ(StagedRows(), 2);
        EXPECT_TRUE(dialog.isVisible());
        // Escape closes the dialog at once, before the reject in the timer lambda would.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    // Closing gives the same view as a missing layout file, and every row keeps its status and
    // empty medium.
    EXPECT_EQ(view, (TOrderSheetView{"false", 0, false}));
    for (qint64 id : ids) {
        EXPECT_EQ(Field(id, "orderItemStatus"), "false");
        EXPECT_EQ(Field(id, "Bestellmedium"), "");
    }
    EXPECT_EQ(StagedRows(), 0);
}

TEST_F(OrderPreviewWindow, PrintingMarksTheRowsFaxToday)
{
    const QString out = path("printer-output.pdf");
    const TOrderSheetView view = FaxOrder([&](TOrderPreviewDialog& dialog) {
        // The printer the fitter chooses: here one that prints into a file.
        dialog.ChoosePrinter = [&](QPrinter& printer) {
            EXPECT_EQ(printer.docName(), "KEPO-direct PRINT");
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(out);
            return true;
        };
        Click(dialog, dialog.PrintAction);
    });
    // Printing gives the same view as saving as PDF.
    EXPECT_EQ(view, (TOrderSheetView{"true", 1, true}));
    ExpectSentByFax();
    EXPECT_EQ(StagedRows(), 0);
    const QString text = test::PdfText(out);
    EXPECT_TRUE(text.contains("Weber")) << text.toStdString();
    EXPECT_TRUE(text.contains("Schulz"));
    EXPECT_TRUE(text.contains("Augenoptik Berg"));
}

TEST_F(OrderPreviewWindow, PrintDialogCancelledKeepsThePreviewOpen)
{
    const TOrderSheetView view = FaxOrder([&](TOrderPreviewDialog& dialog) {
        // Returning false acts as a cancelled print dialog: the preview stays up and nothing
        // counts as printed. FaxOrder then rejects the preview, so the rows stay open.
        dialog.ChoosePrinter = [](QPrinter&) { return false; };
        Click(dialog, dialog.PrintAction);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.Printed());
    });
    EXPECT_EQ(view.listed, "false");
    EXPECT_EQ(Field(ids[0], "orderItemStatus"), "false");
}

TEST_F(OrderPreviewWindow, SavingAsPdfMarksTheRowsFaxToday)
{
    // No extension is given; the saved file gets ".pdf" appended, as read back below.
    const QString out = path("Bestellung");
    const TOrderSheetView view = FaxOrder([&](TOrderPreviewDialog& dialog) {
        EXPECT_EQ(dialog.SavePdfAction->text(), "Als PDF speichern");
        dialog.ChoosePdfFile = [&] { return out; };
        Click(dialog, dialog.SavePdfAction);
    });
    EXPECT_EQ(view, (TOrderSheetView{"true", 1, true}));
    ExpectSentByFax();
    EXPECT_TRUE(test::PdfText(out + ".pdf").contains("Weber"));   // the extension added
}

TEST_F(OrderPreviewWindow, PdfThatCannotBeWrittenIsToldAndMarksNothing)
{
    const TOrderSheetView view = FaxOrder([&](TOrderPreviewDialog& dialog) {
        // The folder does not exist, so writing fails. The preview stays open, one error starting
        // with the PDF-file wording is recorded and nothing is marked.
        dialog.ChoosePdfFile = [&] { return path("no/such/folder/x.pdf"); };
        Click(dialog, dialog.SavePdfAction);
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_EQ(view.listed, "false");
    EXPECT_EQ(Field(ids[0], "orderItemStatus"), "false");
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.entries()[0].kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.entries()[0].text.startsWith("Die PDF-Datei "));
}

TEST_F(OrderPreviewWindow, MissingLayoutFileIsToldAndNothingShown)
{
    QFile::remove(QDir(dataDir).filePath("KEPO-DEU.rav"));
    // Without the layout file no preview is shown, so no timer is queued; exactly one message
    // about the report file is recorded and nothing is staged.
    const TOrderSheetView view = RunFaxOrderPreview(nullptr, db, dataDir, "DEU");
    EXPECT_EQ(view, (TOrderSheetView{"false", 0, false}));
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts()[0].startsWith("Die Berichtsdatei ")) << prompter.texts()[0].toStdString();
    EXPECT_EQ(Field(ids[0], "orderItemStatus"), "false");
    EXPECT_EQ(StagedRows(), 0);
}

TEST_F(OrderPreviewWindow, DoneOrdersReportPrintsWithoutMarking)
{
    // A faxed PDF first sets both items done; then only the second item is marked again for the
    // done-orders report.
    FaxOrder([&](TOrderPreviewDialog& dialog) {
        dialog.ChoosePdfFile = [&] { return path("fax.pdf"); };
        Click(dialog, dialog.SavePdfAction);
    });
    ASSERT_TRUE(db.SetMark(ids[1], true));
    // Kept to show that the report leaves the fax date alone.
    const QString sentOn = Field(ids[1], "generationDate");
    bool shown = false;
    // FaxOrder's timer pattern written out, since a different run function shows this preview.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TOrderPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        shown = true;
        dialog->ChoosePdfFile = [&] { return path("done.pdf"); };
        Click(*dialog, dialog->SavePdfAction);
    });
    const TOrderSheetView view = RunDoneOrdersPreview(nullptr, db, dataDir, "DEU");
    EXPECT_TRUE(shown);
    // Unlike the fax order, the second member of the view is empty here.
    EXPECT_EQ(view, (TOrderSheetView{"true", std::nullopt, true}));
    const QString text = test::PdfText(path("done.pdf"));
    EXPECT_TRUE(text.contains("Erledigte Bestellungen")) << text.toStdString();
    EXPECT_TRUE(text.contains("Schulz"));
    // Only the marked done item is in the report.
    EXPECT_FALSE(text.contains("Weber"));
    EXPECT_EQ(Field(ids[1], "generationDate"), sentOn);
    EXPECT_EQ(StagedRows(), 0);
}

}  // namespace
}  // namespace kepo

// Print preview of the order form (thin: the drawing and the decisions live
// in order_form_layout and print_form).
#include "records/ui/order_preview.h"

#include "localization/texts.h"
#include "platform/log.h"
#include "platform/prompter.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

namespace kepo {

namespace {

// Both printers carry this document name: the preview's own printer and the one PrintBtnClick
// creates. A print queue therefore shows the same job title either way.
const QString kJobTitle = QStringLiteral("KEPO-direct PRINT");

// Settings chosen in the print dialog, such as an output file, are written into the printer only
// when the dialog is accepted; a cancel returns false.
bool AskForPrinter(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

// Report and layout are kept by reference, so they must outlive the dialog; Run keeps both alive
// for the whole modal exec.
TOrderPreviewDialog::TOrderPreviewDialog(const TOrderReport& report, const TReportLayout& layout, QWidget* parent)
    : QPrintPreviewDialog(parent), FReport(report), FLayout(layout)
{
    setObjectName(QStringLiteral("OrderPreviewDialog"));
    setWindowTitle(Misc(QStringLiteral("Druckvorschau"), QStringLiteral("_t_lab_ReportPreview")));
    printer()->setDocName(kJobTitle);
    printer()->setPageLayout(layout.PageLayout());
    // Every page the preview shows, on any repaint or zoom, is drawn through PaintRequested into
    // the preview's own printer.
    connect(this, &QPrintPreviewDialog::paintRequested, this, &TOrderPreviewDialog::PaintRequested);

    ChoosePrinter = [this](QPrinter& p) { return AskForPrinter(p, this); };
    // The suggested file sits in the Documents folder and is named after the report date in
    // yyyy-MM-dd form. The lambda reads SavePdfAction's text only when it runs, which is after the
    // constructor has created that action.
    ChoosePdfFile = [this, &report]() {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString name = QStringLiteral("KEPO-%1.pdf").arg(report.date.toString(QStringLiteral("yyyy-MM-dd")));
        return QFileDialog::getSaveFileName(this, SavePdfAction->text(), QDir(folder).filePath(name),
                                            QStringLiteral("PDF (*.pdf)"));
    };

    // The preview's own print button prints through PrintBtnClick, so that
    // the run knows whether a page went out.
    ToolBar = findChild<QToolBar*>();
    // The stock print action is found by its translated text. If no action matches, or there is no
    // tool bar, a new action stands in for it.
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    if (ToolBar) {
        for (QAction* action : ToolBar->actions())
            if (action->text() == printText) PrintAction = action;
    }
    if (PrintAction) {
        // This removes the stock connections from the action to this dialog, so a click runs only
        // PrintBtnClick and FPrinted can be set.
        disconnect(PrintAction, nullptr, this, nullptr);
    } else {
        PrintAction = new QAction(printText, this);
        if (ToolBar) ToolBar->addAction(PrintAction);
    }
    PrintAction->setObjectName(QStringLiteral("PrintAction"));
    connect(PrintAction, &QAction::triggered, this, [this] { PrintBtnClick(); });

    PrintAction->setText(Misc(QStringLiteral("Drucken"), QStringLiteral("_Btn_PrintReport")));
    SavePdfAction = new QAction(Misc(QStringLiteral("Als PDF speichern"), QStringLiteral("_Btn_SaveAsPdf")), this);
    SavePdfAction->setObjectName(QStringLiteral("SavePdfAction"));
    SavePdfAction->setIcon(QIcon::fromTheme(QStringLiteral("document-save-as")));
    if (ToolBar) {
        // Printing and saving first, so that a narrow window never hides them.
        ToolBar->removeAction(PrintAction);
        // On an empty tool bar, first is null and insertAction appends instead of inserting.
        QAction* first = ToolBar->actions().value(0);
        ToolBar->insertAction(first, PrintAction);
        ToolBar->insertAction(first, SavePdfAction);
        ToolBar->insertSeparator(first);
        for (QAction* action : {PrintAction, SavePdfAction})
            if (auto* button = qobject_cast<QToolButton*>(ToolBar->widgetForAction(action))) {
                button->setObjectName(action == PrintAction ? QStringLiteral("PrintButton") : QStringLiteral("SavePdfButton"));
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            }
    }
    connect(SavePdfAction, &QAction::triggered, this, [this] { SavePdfBtnClick(); });

    // Room for a whole page and every button of the tool bar.
    QSize size(1000, 900);
    // The default size is cut down to the available area of the parent's screen, or of the primary
    // screen when there is no parent.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    resize(size);
}

void TOrderPreviewDialog::PaintRequested(QPrinter* target)
{
    PaintOrderReport(FReport, FLayout, *target);
}

void TOrderPreviewDialog::PrintBtnClick()
{
    try {
        // This fresh high-resolution printer is separate from the preview's printer, so the
        // choices made in the dialog do not change the preview.
        QPrinter target(QPrinter::HighResolution);
        target.setDocName(kJobTitle);
        // If there is no chooser or the user cancels, the method returns with FPrinted still false
        // and the preview stays open.
        if (!ChoosePrinter || !ChoosePrinter(target)) return;
        QString error;
        bool ok = false;
        // When the dialog chose printing to a PDF file, the PDF writer makes the file. Otherwise
        // the pages are painted, and the run counts as successful only if at least one page was
        // painted.
        if (target.outputFormat() == QPrinter::PdfFormat && !target.outputFileName().isEmpty())
            ok = WriteOrderReportPdf(FReport, FLayout, target.outputFileName(), error);   // "print to file"
        else
            ok = PaintOrderReport(FReport, FLayout, target) > 0;
        // On the painting path the error text stays empty, so the log line ends after the colon.
        if (!ok) {
            LogToApplication(kLogError, QStringLiteral("Order report not printed: ") + error);
            CurrentPrompter().error(Misc(QStringLiteral("Der Bericht konnte nicht gedruckt werden."),
                                         QStringLiteral("_t_err_ReportNotPrinted")),
                                    QStringLiteral("..."));
            return;
        }
        // Accepting ends the exec in Run, which then returns this flag.
        FPrinted = true;
        accept();
    } catch (const std::exception& e) {
        CurrentPrompter().error(QString::fromLocal8Bit(e.what()));
    }
}

void TOrderPreviewDialog::SavePdfBtnClick()
{
    try {
        QString name = ChoosePdfFile ? ChoosePdfFile() : QString();
        if (name.isEmpty()) return;
        // A suffix is added only when there is none, so "order" becomes "order.pdf" while
        // "order.txt" is kept as it is.
        if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".pdf");
        QString error;
        if (!WriteOrderReportPdf(FReport, FLayout, name, error)) {
            LogToApplication(kLogError, QStringLiteral("Order report PDF not written: ") + error);
            CurrentPrompter().error(Misc(QStringLiteral("Die PDF-Datei %s konnte nicht geschrieben werden."),
                                         QStringLiteral("_t_err_PdfNotWritten"))
                                        .replace(QStringLiteral("%s"), QDir::toNativeSeparators(name)),
                                    QStringLiteral("..."));
            return;
        }
        LogToApplication(kLogSystem, QStringLiteral("Order report saved as ") + QDir::toNativeSeparators(name));
        FPrinted = true;
        accept();
    } catch (const std::exception& e) {
        CurrentPrompter().error(QString::fromLocal8Bit(e.what()));
    }
}

// If the layout fails to load, the method returns false with the error that Load filled in.
// Closing the preview without printing also returns false, but leaves the error untouched.
bool TPreviewReportRunner::Run(const TOrderReport& report, QString& error)
{
    const std::optional<TReportLayout> layout = TReportLayout::Load(report.layoutFile, error);
    if (!layout) return false;
    TOrderPreviewDialog dialog(report, *layout, FParent);
    dialog.exec();
    return dialog.Printed();
}

// The two entry points differ only in which TOrderPrint method runs. The runner and the print
// object live on the stack for the whole modal run.
TOrderSheetView RunFaxOrderPreview(QWidget* parent, TOrderDatabase& db, const QString& dataDir,
                               const QString& currentLanguage)
{
    TPreviewReportRunner runner(parent);
    TOrderPrint print(db, runner, dataDir, currentLanguage);
    return print.PrintOrderBtnClick();
}

TOrderSheetView RunDoneOrdersPreview(QWidget* parent, TOrderDatabase& db, const QString& dataDir,
                                      const QString& currentLanguage)
{
    TPreviewReportRunner runner(parent);
    TOrderPrint print(db, runner, dataDir, currentLanguage);
    return print.OrderReportBtnClick();
}

}  // namespace kepo

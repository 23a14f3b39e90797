// Print preview of the order form and the done-orders report. The preview
// comes first; from it the fitter prints to any printer the system has (a
// fax printer included) or saves the form as a PDF file. The report counts
// as printed only when a page went to a printer or a PDF file was written.
#pragma once

#include "records/order_form_layout.h"
#include "records/print_form.h"

#include <QPrintPreviewDialog>

#include <functional>

class QAction;
class QPrinter;
class QToolBar;

namespace kepo {

class TOrderPreviewDialog : public QPrintPreviewDialog {
    Q_OBJECT
public:
    TOrderPreviewDialog(const TOrderReport& report, const TReportLayout& layout, QWidget* parent = nullptr);

    bool Printed() const { return FPrinted; }

    // Where the pages go. The defaults ask the fitter (print dialog, file
    // dialog); tests put their own answers here.
    std::function<bool(QPrinter& printer)> ChoosePrinter;
    std::function<QString()> ChoosePdfFile;

    QToolBar* ToolBar = nullptr;
    QAction* PrintAction = nullptr;     // the preview's own print button
    QAction* SavePdfAction = nullptr;   // "Save as PDF"

    void PrintBtnClick();
    void SavePdfBtnClick();

private:
    void PaintRequested(QPrinter* printer);

    const TOrderReport& FReport;
    const TReportLayout& FLayout;
    bool FPrinted = false;
};

// The report runner of the order sheet: reads the layout file and shows the
// preview modally.
class TPreviewReportRunner : public TReportRunner {
public:
    explicit TPreviewReportRunner(QWidget* parent) : FParent(parent) {}
    bool Run(const TOrderReport& report, QString& error) override;

private:
    QWidget* FParent;
};

// The order sheet's fax button and report button: the whole run with the
// preview, and what the sheet shows afterwards.
TOrderSheetView RunFaxOrderPreview(QWidget* parent, TOrderDatabase& db, const QString& dataDir,
                               const QString& currentLanguage);
TOrderSheetView RunDoneOrdersPreview(QWidget* parent, TOrderDatabase& db, const QString& dataDir,
                                      const QString& currentLanguage);

}  // namespace kepo

// The printed order form: the fax order of the marked open orders and the
// report of the marked done orders. Each order row becomes one staging row
// of `PrintTable` with texts from the template tables (placeholders filled
// from the row) and the manufacturing options as abbreviations; the report
// shows the rows of `QryParamPrint`, and a fax order counts as sent only when
// the report went to a printer or into a PDF file.
//
// Logic only: the report itself (preview, printer, PDF) is a TReportRunner.
#pragma once

#include "records/order_database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kepo {

// The current order row as "display name=value" lines in column order, all
// values as text (empty ones included).
QStringList WorkListOf(const TTable& table, int row);

// Fills the placeholders "[column]" of a template from the work list (the
// name ignoring case; each line fills its first placeholder), then removes
// leftover placeholders with the character after them. Only the template's
// own text is searched and cleaned, never a value filled in.
QString ExpandPrintTemplate(const QString& templateText, const QStringList& workList);

// The manufacturing options of the work list as abbreviations
// ("MTR 0.2   /MD 1   /...", the border type, line and angle at the end).
QString OptionText(const QStringList& workList);

// The value of a work-list line by its name (ignoring case); empty when absent.
QString WorkListValue(const QStringList& workList, const QString& name);

// The form texts of an order row from the template table of the report
// language: the default row (all keys "DEF*"), then, each overlaying its
// non-empty texts, the rows by type and variant, by sub-type (when there is
// one), by type, sub-type and variant. False when the default row is missing.
bool LoadPrintTemplateChain(TOrderDatabase& db, const QString& reportLanguage, const QString& cltyp,
                            const QString& clgeom, const QString& deliveryType, TPrintTexts& texts);

// What the report run is for.
enum class TReportKind { FaxOrder, DoneOrders };

// Everything the report draws: the layout file read, the practice and the
// rows of `QryParamPrint`.
struct TOrderReport {
    TReportKind kind = TReportKind::FaxOrder;
    QString layoutFile;        // data folder + "KEPO-" + language + ".rav"
    QString language;          // report language ("DEU", "ENG", ...)
    TClientData client;
    QDate date;
    QList<TPrintRow> rows;
};

// Shows the report (preview, printer, PDF). Run returns true when the report
// was sent to a printer or written as a PDF file (XPrinted). A failure of the
// report itself returns false with its message in error.
class TReportRunner {
public:
    virtual ~TReportRunner() = default;
    virtual bool Run(const TOrderReport& report, QString& error) = 0;
};

// What the order sheet shows after a run: the list ("false" open orders,
// "true" done orders), the status box item to select (if any) and whether
// the done-orders buttons (report shown, fax and online hidden) apply.
struct TOrderSheetView {
    QString listed;                 // value of ShowOrderList("orderItemStatus", ...)
    std::optional<int> statusItem;  // 0 open orders, 1 done orders
    bool doneButtons = false;       // hide fax and online, show report
    bool operator==(const TOrderSheetView&) const = default;
};

class TOrderPrint {
public:
    // currentLanguage: the workstation's three-letter language code; the
    // report language follows from it (CCTransformer).
    TOrderPrint(TOrderDatabase& db, TReportRunner& runner, const QString& dataDir, const QString& currentLanguage);

    // Fax order of the marked open orders.
    TOrderSheetView PrintOrderBtnClick();
    // Report of the marked done orders; nothing is marked.
    TOrderSheetView OrderReportBtnClick();

    // The staging row of one order row (its work list); false, with the
    // message shown, when there is no default template row, or when the row
    // could not be stored.
    bool FillPrintTable(const QStringList& workList);
    // LoadPrintTemplateChain on the report language.
    bool LoadPrintTemplate(const QString& cltyp, const QString& clgeom, const QString& deliveryType, TPrintTexts& texts);
    // Runs the report of the rows in `QryParamPrint`; sets XPrinted.
    void RunOrderReport(TReportKind kind, const QString& fileName);

    QString ReportLanguage() const { return FReportLanguage; }
    QString ReportFileName() const { return QStringLiteral("KEPO-") + FReportLanguage + QStringLiteral(".rav"); }

    QStringList OrderIDList;   // rows on the form (only those with a staging row)
    bool XPrinted = false;
    QStringList WorkList;

private:
    // Steps 1 and 3 shared by both runs: the staging rows of the given order rows.
    void StageRows(const TTable& rows);

    TOrderDatabase& FDb;
    TReportRunner& FRunner;
    QString FDataDir;
    QString FReportLanguage;
};

}  // namespace kepo

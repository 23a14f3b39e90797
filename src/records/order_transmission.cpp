/*
 * Runs the two printed transmissions of the order sheet and builds the form texts for the details
 * dialog. PrintFaxOrder and PrintDoneOrdersReport differ only in the flag they pass to
 * RunPrintedForm. RunPrintedForm needs both the database and the report runner from the context;
 * without either it logs, informs the user and returns Unchanged. DetailFormTexts loads the
 * template chain for the row's CLTYPE, CLGEOM and DELIVERYTYPE, then expands each of the six
 * templates against the same lines.
 */
#include "records/order_transmission.h"

#include "localization/texts.h"
#include "platform/log.h"
#include "platform/prompter.h"
#include "records/order_database.h"

namespace kepo {
namespace {

void NotAvailable(const QString& what)
{
    // The message goes to the application log and is also shown to the user.
    LogToApplication(QStringLiteral("SYSTEM: "), what + QStringLiteral(" not available in this build"));
    CurrentPrompter().inform(Misc(QStringLiteral("Diese Übertragung ist in dieser Programmversion nicht verfügbar."),
                                  QStringLiteral("_t_inf_NotAvailable")));
}

// The printed form's run with the sheet's context; the sheet lists what the
// run listed last.
TTransmissionOutcome RunPrintedForm(TTransmissionContext& context, bool faxOrder)
{
    if (!context.database || !context.reportRunner) {
        NotAvailable(faxOrder ? QStringLiteral("Fax order") : QStringLiteral("Done-orders report"));
        return TTransmissionOutcome::Unchanged;
    }
    TOrderPrint print(*context.database, *context.reportRunner, context.dataDir, context.reportLanguage);
    const TOrderSheetView view = faxOrder ? print.PrintOrderBtnClick() : print.OrderReportBtnClick();
    // The caller's ID list is emptied after every run, for both forms.
    if (context.OrderIDList) context.OrderIDList->clear();
    // "true" is the same text that OrderStatusValue gives the Done filter, so the sheet switches
    // to whichever list the run showed last.
    return view.listed == QStringLiteral("true") ? TTransmissionOutcome::ShowDone : TTransmissionOutcome::ShowOpen;
}

}  // namespace

TTransmissionOutcome PrintFaxOrder(TTransmissionContext& context)
{
    return RunPrintedForm(context, true);
}

TTransmissionOutcome PrintDoneOrdersReport(TTransmissionContext& context)
{
    return RunPrintedForm(context, false);
}

std::array<QString, 6> DetailFormTexts(TOrderDatabase& database, const QString& reportLanguage,
                                       const QStringList& lines)
{
    // The printed form's template chain and placeholder expansion.
    TPrintTexts texts;
    // The three keys are read from the row's NAME=value lines, so a missing key is passed on as
    // whatever WorkListValue returns for it.
    LoadPrintTemplateChain(database, reportLanguage, WorkListValue(lines, QStringLiteral("CLTYPE")),
                           WorkListValue(lines, QStringLiteral("CLGEOM")),
                           WorkListValue(lines, QStringLiteral("DELIVERYTYPE")), texts);
    std::array<QString, 6> out;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = ExpandPrintTemplate(texts.texts[i], lines);
    return out;
}

}  // namespace kepo

// The printed transmissions of the order sheet, one named function each (the
// fax order and the done-orders report). They run through the context's
// report runner (print_form.h); without one they tell the fitter that the
// transmission is not available and change nothing.
#pragma once

#include "records/order_view_logic.h"
#include "records/print_form.h"

#include <QString>
#include <QStringList>

#include <array>

namespace kepo {

class IniFile;
class TOrderDatabase;

// What a transmission may use.
struct TTransmissionContext {
    TOrderDatabase* database = nullptr;
    const IniFile* ini = nullptr;
    QString programDir;
    QString dataDir;
    QString reportLanguage;   // CCTransformer of the workstation language
    QStringList* OrderIDList = nullptr;
    TReportRunner* reportRunner = nullptr;   // the print preview of the printed form
};

// How the order sheet lists its rows after a transmission.
enum class TTransmissionOutcome {
    Unchanged,   // nothing happened (cancelled, not available)
    ShowOpen,    // list the open orders (status box item 0)
    ShowDone,    // list the done orders (status box item 1)
};

// "Bestellung per Fax": the printed order form of the marked open rows;
// marks them "Fax" when the print was confirmed.
TTransmissionOutcome PrintFaxOrder(TTransmissionContext& context);
// "erledigte Bestellungen ausdrucken!": the report of the marked done rows.
TTransmissionOutcome PrintDoneOrdersReport(TTransmissionContext& context);

// The six texts of the printed form (Header, Params1..Params5) for the
// details dialog: the default row, then type and variant, sub-type, type
// with sub-type and variant of the template table of the report language,
// each expanded against the row's NAME=value lines.
std::array<QString, 6> DetailFormTexts(TOrderDatabase& database, const QString& reportLanguage,
                                       const QStringList& lines);

}  // namespace kepo

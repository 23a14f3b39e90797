// Layout of the printed order form and of the done-orders report, drawn with
// QPainter on any paged device: the printer of the preview, a printer, or a
// PDF file. Nothing here needs a screen (QtGui only).
//
// A layout file "KEPO-" + language + ".rav" (settings-file format, UTF-8)
// holds the page set-up and the fixed texts of one report language:
//   [Page]  Size=A4|Letter, MarginLeft/Top/Right/Bottom (mm), FontFamily, FontSize (pt)
//   [Texts] FormTitle, ReportTitle, Continued, Date, CustomerNumber, Phone,
//           Fax, Mail, Positions, Position, Eye, Commission, Fitter,
//           Exchange, DeliveryDate, NormalDelivery, Options, Remark, Page,
//           Signature, Note
// The position texts themselves come from the template tables.
#pragma once

#include "records/print_form.h"

#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QString>

#include <optional>

class QPagedPaintDevice;
class QPainter;

namespace kepo {

struct TReportLayout {
    QPageSize::PageSizeId pageSize = QPageSize::A4;
    QMarginsF marginsMm{18, 15, 15, 15};
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9.0;
    QHash<QString, QString> texts;

    // The text of a key; the key itself when the file has none.
    QString Text(const QString& key) const;
    QPageLayout PageLayout() const;

    // Reads a layout file; nullopt with a message when it is missing,
    // unreadable or has no [Texts] section.
    static std::optional<TReportLayout> Load(const QString& fileName, QString& error);
};

// Positions per page: each block starts a new page when it does not fit in
// the space left, so no block is split; a block taller than a whole page
// gets a page of its own. Heights and spaces in one unit.
QList<QList<int>> Paginate(const QList<double>& blockHeights, double firstPageSpace, double pageSpace);

// Draws the report on a paged device (whose page layout it sets first) and
// returns the number of pages; 0 when the device could not be painted on.
int PaintOrderReport(const TOrderReport& report, const TReportLayout& layout, QPagedPaintDevice& device);

// Writes the report as a PDF file, replacing an earlier one only once the
// whole file is written. False with a message on failure.
bool WriteOrderReportPdf(const TOrderReport& report, const TReportLayout& layout, const QString& fileName,
                         QString& error);

}  // namespace kepo

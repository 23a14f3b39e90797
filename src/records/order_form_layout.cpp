// Drawing of the printed order form and the done-orders report.
#include "records/order_form_layout.h"

#include "localization/texts.h"
#include "platform/ini_file.h"
#include "platform/locale_info.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

namespace kepo {

// Looks the key up in the file's [Texts]; a key the file lacks comes back as itself, so a missing
// text shows its key on the form instead of a blank.
QString TReportLayout::Text(const QString& key) const
{
    return texts.value(key, key);
}

QPageLayout TReportLayout::PageLayout() const
{
    return QPageLayout(QPageSize(pageSize), QPageLayout::Portrait, marginsMm, QPageLayout::Millimeter);
}

// The file must exist as a plain file, load, and have a [Texts] section; otherwise the localized
// message gets its %s replaced by the path in native separators.
std::optional<TReportLayout> TReportLayout::Load(const QString& fileName, QString& error)
{
    IniFile ini;
    if (!QFileInfo(fileName).isFile() || !ini.load(fileName) || !ini.SectionExists(QStringLiteral("Texts"))) {
        error = Misc(QStringLiteral("Die Berichtsdatei %s fehlt oder ist nicht lesbar."), QStringLiteral("_t_err_ReportFile"))
                    .replace(QStringLiteral("%s"), QDir::toNativeSeparators(fileName));
        return std::nullopt;
    }
    TReportLayout layout;
    const QString page = QStringLiteral("Page");
    // Only "Letter" (any case) switches the size; any other value, or none, keeps A4.
    if (ini.ReadString(page, QStringLiteral("Size"), QStringLiteral("A4")).compare(QStringLiteral("Letter"), Qt::CaseInsensitive) == 0)
        layout.pageSize = QPageSize::Letter;
    // Each margin falls back to the built-in default (18, 15, 15, 15 mm) and is clamped to 5..40
    // mm, so MarginLeft=2 gives 5 and MarginTop=60 gives 40.
    auto margin = [&](const char* key, double fallback) {
        const double v = ini.ReadFloat(page, QString::fromLatin1(key), fallback);
        return std::clamp(v, 5.0, 40.0);
    };
    layout.marginsMm = QMarginsF(margin("MarginLeft", layout.marginsMm.left()), margin("MarginTop", layout.marginsMm.top()),
                                 margin("MarginRight", layout.marginsMm.right()),
                                 margin("MarginBottom", layout.marginsMm.bottom()));
    layout.fontFamily = ini.ReadString(page, QStringLiteral("FontFamily"), layout.fontFamily);
    // The point size is clamped to 6..14, so FontSize=20 draws at 14 pt.
    layout.fontSize = std::clamp(ini.ReadFloat(page, QStringLiteral("FontSize"), layout.fontSize), 6.0, 14.0);
    // Each line is split at its first '=', with both sides trimmed; a key given twice keeps its
    // last value.
    for (const QString& line : ini.ReadSectionValues(QStringLiteral("Texts"))) {
        const qsizetype eq = line.indexOf('=');
        layout.texts.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return layout;
}

// Greedy fill: a block opens a new page only when it exceeds the space left and the current page
// already has a block. Example: heights 50, 40, 30 with first 80 and page 100 give [[0],[1,2]]. No
// blocks give one empty page, and an oversized block drives `left` negative so the next block
// starts a fresh page.
QList<QList<int>> Paginate(const QList<double>& blockHeights, double firstPageSpace, double pageSpace)
{
    QList<QList<int>> pages{{}};
    double left = firstPageSpace;
    for (int i = 0; i < blockHeights.size(); ++i) {
        if (blockHeights[i] > left && !pages.last().isEmpty()) {
            pages.append(QList<int>());
            left = pageSpace;
        }
        pages.last().append(i);
        left -= blockHeights[i];
    }
    return pages;
}

namespace {

// The option text as the form shows it: "MTR 0.2   /MD 1   /STK A" becomes
// "MTR 0.2  /  MD 1  /  STK A".
QString OptionsShown(const QString& options)
{
    // Empty or blank segments are dropped, so an empty option text gives an empty string and Block
    // omits the Options line.
    QStringList parts;
    for (const QString& part : options.split('/'))
        if (!part.trimmed().isEmpty()) parts << part.trimmed();
    return parts.join(QStringLiteral("  /  "));
}

// Drawing state of one report on one device; lengths in device pixels.
class ReportPainter {
public:
    // W and H are read once from the device the painter is open on; every position below is
    // relative to that area.
    ReportPainter(QPainter& p, const TOrderReport& report, const TReportLayout& layout, double dpi)
        : P(p), R(report), L(layout), Dpi(dpi), W(p.device()->width()), H(p.device()->height())
    {
    }

    int Paint();

private:
    // Millimetres to device pixels: at 600 dpi, mm(25.4) is 600 and mm(1) is about 23.6.
    double mm(double v) const { return v * Dpi / 25.4; }
    // Scale multiplies the layout's size, e.g. 9 pt at 1.5 gives 13.5 pt.
    QFont Font(double scale = 1.0, bool bold = false) const
    {
        QFont f(L.fontFamily);
        f.setPointSizeF(L.fontSize * scale);
        f.setBold(bold);
        return f;
    }
    QString T(const char* key) const { return L.Text(QString::fromLatin1(key)); }
    QString Title() const { return R.kind == TReportKind::FaxOrder ? T("FormTitle") : T("ReportTitle"); }

    // Height of text wrapped to width (draws it at x, y when draw is set).
    double Text(const QString& text, const QFont& font, double x, double y, double width, bool draw,
                int align = Qt::AlignLeft, const QColor& color = Qt::black);
    double FirstHeader(bool draw);
    double NextHeader(bool draw);
    void Footer(int page, int pages);
    // One order position; its height.
    double Block(int index, double top, bool draw);
    // The closing lines (note and signature) after the last position.
    double Closing(double top, bool draw);

    QPainter& P;
    const TOrderReport& R;
    const TReportLayout& L;
    double Dpi;
    double W, H;
};

// Measuring and drawing use the same bounding rectangle, so the heights found in the measuring
// pass match what is drawn later. Empty text costs 0 and leaves the font unchanged.
double ReportPainter::Text(const QString& text, const QFont& font, double x, double y, double width, bool draw,
                           int align, const QColor& color)
{
    if (text.isEmpty()) return 0;
    P.setFont(font);
    const int flags = align | Qt::AlignTop | Qt::TextWordWrap;
    const QRectF box(x, y, width, H);
    const QRectF used = P.boundingRect(box, flags, text);
    if (draw) {
        P.setPen(color);
        P.drawText(QRectF(x, y, width, used.height()), flags, text);
    }
    return used.height();
}

// The left 55 % holds the practice, the right 45 % the title and facts. The header ends below the
// taller column. The place is "country-zip city", e.g. "DE-12345 Berlin", or only the part that is
// present.
double ReportPainter::FirstHeader(bool draw)
{
    const TClientData& c = R.client;
    const double half = W * 0.55;
    // The practice, left.
    double y = Text(c.clientName, Font(1.5, true), 0, 0, half, draw);
    QStringList address;
    if (!c.street.isEmpty()) address << c.street;
    const QString city = QStringList({c.zip, c.city}).join(' ').trimmed();
    const QString place = c.isoCountryCode.isEmpty() ? city : (city.isEmpty() ? c.isoCountryCode : c.isoCountryCode + QStringLiteral("-") + city);
    if (!place.isEmpty()) address << place;
    QStringList contact;
    if (!c.phone.isEmpty()) contact << T("Phone") + ' ' + c.phone;
    if (!c.fax.isEmpty()) contact << T("Fax") + ' ' + c.fax;
    if (!contact.isEmpty()) address << contact.join(QStringLiteral("   "));
    if (!c.responsemail.isEmpty()) address << T("Mail") + ' ' + c.responsemail;
    y += mm(1);
    y += Text(address.join('\n'), Font(), 0, y, half, draw);
    // Title and the order's data, right.
    const double rx = half, rw = W - half;
    double ry = Text(Title(), Font(1.7, true), rx, 0, rw, draw, Qt::AlignRight);
    ry += mm(1.5);
    QStringList facts;
    facts << T("Date") + ": " + ShortDateText(R.date);
    if (!c.clientid.isEmpty()) facts << T("CustomerNumber") + ": " + c.clientid;
    facts << T("Positions") + ": " + QString::number(R.rows.size());
    ry += Text(facts.join('\n'), Font(1.0, false), rx, ry, rw, draw, Qt::AlignRight);
    // A rule is drawn 3 mm below the taller column; the returned y (rule + 5 mm) is where the
    // first position starts.
    y = std::max(y, ry) + mm(3);
    if (draw) {
        P.setPen(QPen(Qt::black, mm(0.6)));
        P.drawLine(QPointF(0, y), QPointF(W, y));
    }
    return y + mm(5);
}

// On continuation pages only the name and "title - Continued" appear; the two boxes overlap
// between 40 % and 60 % of the width, and the taller one sets the height.
double ReportPainter::NextHeader(bool draw)
{
    const QString left = R.client.clientName;
    double y = Text(left, Font(1.0, true), 0, 0, W * 0.6, draw);
    y = std::max(y, Text(Title() + " - " + T("Continued"), Font(1.0, true), W * 0.4, 0, W * 0.6, draw, Qt::AlignRight));
    y += mm(2);
    if (draw) {
        P.setPen(QPen(Qt::black, mm(0.4)));
        P.drawLine(QPointF(0, y), QPointF(W, y));
    }
    return y + mm(5);
}

// Always draws, never measures: one line at the very bottom with a rule 1.5 mm above it. That is
// the space Paint reserves as footerSpace.
void ReportPainter::Footer(int page, int pages)
{
    const QFont f = Font(0.85);
    P.setFont(f);
    const double lineH = P.fontMetrics().height();
    const double y = H - lineH;
    P.setPen(QPen(Qt::black, mm(0.25)));
    P.drawLine(QPointF(0, y - mm(1.5)), QPointF(W, y - mm(1.5)));
    QString left = R.client.clientName;
    if (!R.client.clientid.isEmpty()) left += QStringLiteral("  ·  ") + T("CustomerNumber") + ": " + R.client.clientid;
    left += QStringLiteral("  ·  ") + ShortDateText(R.date);
    P.drawText(QRectF(0, y, W * 0.75, lineH), Qt::AlignLeft | Qt::AlignVCenter, left);
    // "%1" and "%2" become page and page count, so "Page %1 of %2" gives "Page 2 of 3"; a text
    // without them is shown unchanged.
    const QString number = T("Page").replace(QStringLiteral("%1"), QString::number(page)).replace(QStringLiteral("%2"), QString::number(pages));
    P.drawText(QRectF(W * 0.75, y, W * 0.25, lineH), Qt::AlignRight | Qt::AlignVCenter, number);
}

// Values are read by TPrintRow order: 0 header, 1..5 parameters, 6 options, 7 fitter, 8 reference
// name (shown as Commission), 9 eye, 10 exchange, 11 delivery date, 12 notice. The result includes
// a 4 mm gap below the frame.
double ReportPainter::Block(int index, double top, bool draw)
{
    const TPrintRow& row = R.rows[index];
    const auto& v = row.values;
    const double pad = mm(2);
    const double numberW = mm(16);
    const QFont bold = Font(1.1, true), plain = Font(), small = Font(0.85);
    const QColor labelColor(Qt::black);

    // Title bar: number, header text, eye.
    const QString eye = v[9].isEmpty() ? QString() : T("Eye") + ": " + v[9];
    // fontMetrics follows the painter's current font, so the bold font must be set before the eye
    // text is measured.
    P.setFont(bold);
    const double eyeW = eye.isEmpty() ? 0 : P.fontMetrics().horizontalAdvance(eye) + mm(3);
    const double headerW = W - 2 * pad - numberW - eyeW;
    // The header text gets at least one line of height even when it is empty, so the title bar
    // never collapses.
    const double headerH = std::max(Text(v[0], bold, 0, 0, headerW, false), double(P.fontMetrics().height()));
    const double barH = headerH + 2 * mm(1.2);
    if (draw) {
        P.fillRect(QRectF(0, top, W, barH), QColor(225, 225, 225));
        const double ty = top + mm(1.2);
        Text(T("Position") + ' ' + QString::number(index + 1), bold, pad, ty, numberW, true);
        Text(v[0], bold, pad + numberW, ty, headerW, true);
        if (!eye.isEmpty()) Text(eye, bold, W - pad - eyeW, ty, eyeW, true, Qt::AlignRight);
    }
    double y = top + barH + mm(1.5);

    // Lens parameters: the expanded template texts, one line each.
    const double x = pad + numberW, width = W - x - pad;
    for (int i = 1; i <= 5; ++i)
        if (!v[i].trimmed().isEmpty()) y += Text(v[i], plain, x, y, width, draw) + mm(0.6);

    // Labelled fields, two columns.
    // Labels as wide as the widest of them, so that no label wraps.
    P.setFont(small);
    // The label column is at least 18 mm, at least the widest label plus 2.5 mm, and at most a
    // quarter of the width.
    double labelW = mm(18);
    for (const char* key : {"Commission", "Fitter", "Exchange", "DeliveryDate", "Options", "Remark"})
        labelW = std::max(labelW, P.fontMetrics().horizontalAdvance(T(key) + ':') + mm(2.5));
    labelW = std::min(labelW, width / 4);
    // Each field's height is the taller of label and value; an empty value shows "-".
    auto field = [&](const QString& label, const QString& value, double fx, double fw) {
        const double lh = Text(label + ':', small, fx, y + mm(0.3), labelW, draw, Qt::AlignLeft, labelColor);
        const double vh = Text(value.isEmpty() ? QStringLiteral("-") : value, plain, fx + labelW, y, fw - labelW, draw);
        return std::max(lh, vh);
    };
    const double colW = width / 2;
    y += mm(1);
    if (draw) {
        P.setPen(QPen(QColor(150, 150, 150), mm(0.2)));
        P.drawLine(QPointF(x, y - mm(0.5)), QPointF(x + width, y - mm(0.5)));
    }
    y += mm(0.5);
    y += std::max(field(T("Commission"), v[8], x, colW), field(T("Fitter"), v[7], x + colW, colW)) + mm(0.6);
    const QString exchange = v[10].simplified();
    // A blank delivery date prints the NormalDelivery text.
    const QString delivery = v[11].trimmed().isEmpty() ? T("NormalDelivery") : v[11];
    y += std::max(field(T("Exchange"), exchange, x, colW), field(T("DeliveryDate"), delivery, x + colW, colW)) + mm(0.6);
    if (const QString options = OptionsShown(v[6]); !options.isEmpty()) y += field(T("Options"), options, x, width) + mm(0.6);
    if (!v[12].trimmed().isEmpty()) y += field(T("Remark"), v[12], x, width) + mm(0.6);
    y += mm(1);
    if (draw) {
        P.setPen(QPen(Qt::black, mm(0.3)));
        P.setBrush(Qt::NoBrush);
        P.drawRect(QRectF(0, top, W, y - top));
    }
    return y - top + mm(4);
}

// Only a fax order gets the note and a signature line; for the done-orders report the closing is
// just 2 mm of space.
double ReportPainter::Closing(double top, bool draw)
{
    double y = top + mm(2);
    if (R.kind == TReportKind::FaxOrder) {
        y += Text(T("Note"), Font(), 0, y, W, draw) + mm(12);
        if (draw) {
            P.setPen(QPen(Qt::black, mm(0.25)));
            P.drawLine(QPointF(0, y), QPointF(W * 0.45, y));
        }
        y += mm(1);
        y += Text(T("Signature"), Font(0.85), 0, y, W * 0.45, draw);
    }
    return y - top;
}

int ReportPainter::Paint()
{
    P.setFont(Font(0.85));
    // Matches Footer: one line of the 0.85-scaled font plus 5 mm kept free at the bottom of each
    // page.
    const double footerSpace = P.fontMetrics().height() + mm(5);
    // First pass, nothing drawn: heights of the headers and of every block feed Paginate.
    const double first = FirstHeader(false), next = NextHeader(false);
    QList<double> heights;
    for (int i = 0; i < R.rows.size(); ++i)
        heights << Block(i, 0, false);
    // The closing gets index R.rows.size(), so in the drawing pass an index past the last row
    // means the closing.
    heights << Closing(0, false);   // kept whole on the last page like a position
    const QList<QList<int>> pages = Paginate(heights, H - footerSpace - first, H - footerSpace - next);
    // Only PaintOrderReport calls Paint, on a painter it opened on a QPagedPaintDevice, which is
    // what this cast relies on.
    auto* device = static_cast<QPagedPaintDevice*>(P.device());
    for (int page = 0; page < pages.size(); ++page) {
        // If the device refuses a new page, the result is 0, the same as a device that could not
        // be painted on.
        if (page > 0 && !device->newPage()) return 0;
        double y = page == 0 ? FirstHeader(true) : NextHeader(true);
        for (int i : pages[page]) {
            if (i < R.rows.size()) y += Block(i, y, true);
            else y += Closing(y, true);
        }
        Footer(page + 1, int(pages.size()));
    }
    return int(pages.size());
}

}  // namespace

int PaintOrderReport(const TOrderReport& report, const TReportLayout& layout, QPagedPaintDevice& device)
{
    // The page layout is set before begin so the painter and the ReportPainter see the page size
    // and margins of the layout file.
    device.setPageLayout(layout.PageLayout());
    QPainter painter;
    if (!painter.begin(&device)) return 0;
    ReportPainter drawing(painter, report, layout, device.logicalDpiY());
    const int pages = drawing.Paint();
    painter.end();
    return pages;
}

bool WriteOrderReportPdf(const TOrderReport& report, const TReportLayout& layout, const QString& fileName,
                         QString& error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    int pages = 0;
    {
        // The writer lives in its own scope, so it is gone before the file is committed or
        // cancelled.
        QPdfWriter writer(&file);
        // At 600 dpi each mm is about 23.6 device pixels.
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("KEPO"));
        writer.setTitle(report.kind == TReportKind::FaxOrder ? layout.Text(QStringLiteral("FormTitle"))
                                                             : layout.Text(QStringLiteral("ReportTitle")));
        pages = PaintOrderReport(report, layout, writer);
    }
    // Zero pages discards the temporary file, so an earlier PDF of that name stays as it was.
    if (pages == 0) {
        file.cancelWriting();
        error = QStringLiteral("PDF: ") + QDir::toNativeSeparators(fileName);
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace kepo

// The printed order form: staging, template chain, placeholders, sent rule.
#include "records/print_form.h"

#include "localization/texts.h"
#include "platform/app_paths.h"
#include "platform/log.h"
#include "platform/prompter.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace kepo {

namespace {

// Filter column passed to ShowOrderList in every run, together with "false" to list the open
// orders or "true" to list the done orders.
const QString kOrderItemStatus = QStringLiteral("orderItemStatus");

// Name part of a "name=value" line: the text before the first "=", trimmed, or the whole trimmed
// line when there is no "="; " CLTYPE = X" gives "CLTYPE".
QString NameOf(const QString& line)
{
    const qsizetype eq = line.indexOf('=');
    return (eq < 0 ? line : line.left(eq)).trimmed();
}

// Value part: everything after the first "=" and not trimmed, so "A=B=C" gives "B=C"; a line
// without "=" gives an empty string.
QString ValueOf(const QString& line)
{
    const qsizetype eq = line.indexOf('=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

// First occurrence of what in text whose characters all come from the
// template (none from a filled-in value), at or after from; -1 when none.
qsizetype TemplateIndexOf(const QString& text, const QList<bool>& filled, const QString& what, qsizetype from = 0)
{
    // filled must run parallel to text. After a hit that overlaps a filled-in character, the
    // search restarts at at + 1, so a template-owned match that starts inside the rejected one is
    // still found.
    for (qsizetype at = text.indexOf(what, from); at >= 0; at = text.indexOf(what, at + 1)) {
        bool own = true;
        for (qsizetype i = at; i < at + what.size() && own; ++i)
            own = !filled[i];
        if (own) return at;
    }
    return -1;
}

}  // namespace

// Gives exactly one line per table column. A row with fewer values gets empty values for the
// missing columns, and a null value also becomes empty.
QStringList WorkListOf(const TTable& table, int row)
{
    QStringList lines;
    const QVariantList values = table.row(row);
    for (int c = 0; c < table.columns.size(); ++c) {
        const QVariant v = c < values.size() ? values[c] : QVariant();
        QString text;
        // Bools are written as "True"/"False" here instead of going through toString.
        if (v.typeId() == QMetaType::Bool) text = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else if (!v.isNull()) text = v.toString();
        lines << table.columns[c] + '=' + text;
    }
    return lines;
}

// Returns the first matching line's value, untrimmed. A later line with the same name is never
// reached.
QString WorkListValue(const QStringList& workList, const QString& name)
{
    for (const QString& line : workList)
        if (NameOf(line).compare(name, Qt::CaseInsensitive) == 0) return ValueOf(line);
    return {};
}

QString ExpandPrintTemplate(const QString& templateText, const QStringList& workList)
{
    QString text = templateText;
    // Kept the same length as text through every replace and remove below, so each index means the
    // same character in both.
    QList<bool> filled(text.size(), false);   // characters that came from a value
    for (const QString& raw : workList) {
        const QString line = raw.trimmed();
        // The name is upper-cased and the search runs on text.toUpper(), so "[cltype]" in a
        // template matches the line "CLTYPE=...".
        const QString name = NameOf(line).toUpper();
        if (name.isEmpty()) continue;
        const QString value = ValueOf(line);
        const QString placeholder = '[' + name + ']';
        // Each work-list line fills only its first template-owned placeholder. With template "[A]
        // [A]" and A=1, this loop gives "1 [A]", and the cleanup below removes the second "[A]",
        // leaving "1 ".
        const qsizetype at = TemplateIndexOf(text.toUpper(), filled, placeholder);
        if (at < 0) continue;
        text.replace(at, placeholder.size(), value);
        filled.remove(at, placeholder.size());
        // The inserted value is marked as filled, so a value that itself contains "[X]" is never
        // replaced or removed.
        filled.insert(at, value.size(), true);
    }
    // Leftover placeholders go with the character after them.
    for (;;) {
        // Takes the first unfilled "[" that has an unfilled "]" after it. A "[" with no closing
        // bracket is skipped in favour of the next "[". The loop ends when no such pair remains.
        qsizetype open = TemplateIndexOf(text, filled, QStringLiteral("["));
        qsizetype close = -1;
        while (open >= 0) {
            close = TemplateIndexOf(text, filled, QStringLiteral("]"), open + 1);
            if (close >= 0) break;
            open = TemplateIndexOf(text, filled, QStringLiteral("["), open + 1);
        }
        if (open < 0) break;
        qsizetype end = close + 1;
        // One following template character also goes, but never a filled-in one; "x [B], y" with
        // no B line becomes "x  y".
        if (end < text.size() && !filled[end]) ++end;
        text.remove(open, end - open);
        filled.remove(open, end - open);
    }
    return text;
}

// Lines are upper-cased before matching, so the values in the result are upper-case too.
QString OptionText(const QStringList& workList)
{
    struct Option {
        const char* key;
        const char* abbreviation;   // appended as abbreviation + value + "   /"
    };
    static const Option kAppended[] = {
        {"JUNCTIONDESIGN=", "MTR "}, {"THICKNESSREDUCTION=", "MD "},     {"SPECIALGRAVE=", "SGR "},
        {"PRISM=", "PRS "},          {"FRONTOPTICDIAMETER=", "V.O.Z. "}, {"VENTILATIONPOSITION=", "VEN "},
    };
    QString options, border, angle, borderType;
    for (const QString& raw : workList) {
        const QString line = raw.toUpper();
        auto applies = [&line](const char* key) {
            const QString k = QString::fromLatin1(key);
            // A key counts when it appears anywhere in the line and the line is longer than the
            // key. "BORDERLINEANGLE=30" does not match "BORDERLINE=", because "A" follows
            // "BORDERLINE" there.
            return line.contains(k) && line.size() > k.size();
        };
        const QString value = ValueOf(line);
        for (const Option& o : kAppended)
            if (applies(o.key)) options += QString::fromLatin1(o.abbreviation) + value + QStringLiteral("   /");
        // For the border values the last matching line wins.
        if (applies("BORDERLINE=")) border = ' ' + value;
        if (applies("BORDERLINEANGLE=")) angle = QStringLiteral(" in ") + value + QChar(0x00B0);
        if (applies("BORDERLINETYPE=")) borderType = QStringLiteral("STK ") + value;
    }
    // Line and angle only appear behind a border type. TYPE=2, LINE=0.5 and ANGLE=45 give "STK 2
    // 0.5 in 45°".
    if (!borderType.isEmpty()) options += borderType + border + angle;
    return options;
}

// ---------------------------------------------------------------------------

TOrderPrint::TOrderPrint(TOrderDatabase& db, TReportRunner& runner, const QString& dataDir,
                         const QString& currentLanguage)
    : FDb(db), FRunner(runner), FDataDir(dataDir), FReportLanguage(CCTransformer(currentLanguage))
{
}

bool LoadPrintTemplateChain(TOrderDatabase& db, const QString& reportLanguage, const QString& cltyp,
                            const QString& clgeom, const QString& deliveryType, TPrintTexts& texts)
{
    using L = TOrderDatabase::TemplateLookup;
    const QString def = QStringLiteral("DEF*");
    // Cleared first, so no text from a previous order row survives into this one.
    texts = {};
    // Only the default row decides success. The loads that follow may find nothing, and then the
    // texts loaded so far stay.
    if (!db.LoadPrintTemplate(reportLanguage, L::TypeSubtypeVariant, def, def, def, texts)) return false;
    db.LoadPrintTemplate(reportLanguage, L::TypeVariant, cltyp, clgeom, deliveryType, texts);
    if (!clgeom.isEmpty()) db.LoadPrintTemplate(reportLanguage, L::Subtype, cltyp, clgeom, deliveryType, texts);
    db.LoadPrintTemplate(reportLanguage, L::TypeSubtypeVariant, cltyp, clgeom, deliveryType, texts);
    return true;
}

bool TOrderPrint::LoadPrintTemplate(const QString& cltyp, const QString& clgeom, const QString& deliveryType,
                                    TPrintTexts& texts)
{
    return LoadPrintTemplateChain(FDb, FReportLanguage, cltyp, clgeom, deliveryType, texts);
}

bool TOrderPrint::FillPrintTable(const QStringList& workList)
{
    auto value = [&workList](const char* column) { return WorkListValue(workList, QString::fromLatin1(column)); };
    TPrintTexts texts;
    if (!LoadPrintTemplate(value("CLTYPE"), value("CLGEOM"), value("DELIVERYTYPE"), texts)) {
        CurrentPrompter().error(Misc(QStringLiteral("Keine Default-Formatstrings zur Druckausgabe definiert !..."),
                                     QStringLiteral("_t_err_noDefault")),
                                QStringLiteral("..."));
        return false;
    }
    TPrintRow row;
    // Thirteen columns: six expanded template texts, the option abbreviations, then plain
    // work-list values. Column 10 joins EXCHANGE and _USAGE with six spaces.
    for (int i = 0; i < 6; ++i)
        row.values[i] = ExpandPrintTemplate(texts.texts[i], workList);
    row.values[6] = OptionText(workList);
    row.values[7] = value("FITTER");
    row.values[8] = value("REFERENCENAME");
    row.values[9] = value("EYESIDE");
    row.values[10] = value("EXCHANGE") + QStringLiteral("      ") + value("_USAGE");
    row.values[11] = value("DELIVERYDATE");
    row.values[12] = value("NOTICE");
    return FDb.InsertPrintRow(row);
}

void TOrderPrint::StageRows(const TTable& rows)
{
    for (int r = 0; r < rows.size(); ++r) {
        // WorkList holds the current row only while it is staged and is empty again afterwards. A
        // missing default template shows its error once per row.
        WorkList = WorkListOf(rows, r);
        // Only a row that is on the form may count as sent.
        if (FillPrintTable(WorkList)) OrderIDList << rows.text(r, QStringLiteral("ID"));
        WorkList.clear();
    }
}

void TOrderPrint::RunOrderReport(TReportKind kind, const QString& fileName)
{
    TOrderReport report;
    report.kind = kind;
    report.layoutFile = QDir(FDataDir).filePath(fileName);
    report.language = FReportLanguage;
    report.date = QDate::currentDate();
    // A negative LoadClientData result leaves report.client default-constructed.
    if (FDb.LoadClientData() >= 0) report.client = FDb.Client();
    const TTable& staged = FDb.OpenPrintQuery();
    for (int r = 0; r < staged.size(); ++r) {
        TPrintRow row;
        // Copies the staged query row column by column, as many columns as TPrintRow has.
        for (int c = 0; c < int(row.values.size()); ++c)
            row.values[c] = staged.value(r, c).toString();
        report.rows << row;
    }
    QString error;
    try {
        XPrinted = FRunner.Run(report, error);
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    // Any error text forces XPrinted to false, even when Run returned true. The error is logged
    // and shown.
    if (!error.isEmpty()) {
        XPrinted = false;
        LogToApplication(kLogError, QStringLiteral("Order report: ") + error);
        CurrentPrompter().inform(error);
    }
}

TOrderSheetView TOrderPrint::PrintOrderBtnClick()
{
    // Resets the state of any earlier run before staging.
    WorkList.clear();
    XPrinted = false;
    OrderIDList.clear();
    const TTable marked = FDb.MarkedOpenOrders();
    if (marked.size() == 0) {
        CurrentPrompter().inform(
            Misc(QStringLiteral("Sie haben keine Bestellung ausgewählt!"), QStringLiteral("_t_err_NoActivOrder")));
        FDb.ShowOrderList(kOrderItemStatus, QStringLiteral("false"));
        // With nothing marked, no staging happens and no report runs.
        return {QStringLiteral("false"), std::nullopt, false};
    }
    StageRows(marked);
    // Nothing on the form (no default texts): no empty form goes to the lab.
    if (!OrderIDList.isEmpty()) RunOrderReport(TReportKind::FaxOrder, ReportFileName());
    // The shown list follows XPrinted and the result of MarkOrdersSent. Every path then empties
    // OrderIDList and the staging table.
    TOrderSheetView view;
    if (!XPrinted) {
        FDb.ShowOrderList(kOrderItemStatus, QStringLiteral("false"));
        view = {QStringLiteral("false"), 0, false};
    } else if (!FDb.MarkOrdersSent(OrderIDList, QStringLiteral("Fax"))) {
        FDb.ShowOrderList(kOrderItemStatus, QStringLiteral("true"));
        view = {QStringLiteral("true"), 1, true};
    } else {
        // The rows stay open; the list shows them again.
        FDb.ShowOrderList(kOrderItemStatus, QStringLiteral("false"));
        view = {QStringLiteral("false"), std::nullopt, false};
    }
    OrderIDList.clear();
    FDb.ClearPrintTable();
    return view;
}

TOrderSheetView TOrderPrint::OrderReportBtnClick()
{
    WorkList.clear();
    XPrinted = false;
    OrderIDList.clear();
    // Every outcome returns this done-orders view. No row is marked sent here.
    const TOrderSheetView done = {QStringLiteral("true"), std::nullopt, true};
    // Marked rows are counted first and fetched only when there is at least one.
    if (FDb.CountMarkedDoneOrders() <= 0) {
        FDb.ShowOrderList(kOrderItemStatus, QStringLiteral("true"));
        return done;
    }
    const TTable marked = FDb.MarkedDoneOrders();
    StageRows(marked);
    if (!OrderIDList.isEmpty()) RunOrderReport(TReportKind::DoneOrders, ReportFileName());
    FDb.ClearPrintTable();
    OrderIDList.clear();
    FDb.ShowOrderList(kOrderItemStatus, QStringLiteral("true"));
    return done;
}

}  // namespace kepo

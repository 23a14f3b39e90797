#include "records/order_transmission.h"

#include "localization/texts.h"
#include "platform/log.h"
#include "platform/prompter.h"
#include "records/order_database.h"

namespace kepo {
namespace {

void NotAvailable(const QString& what)
{
    LogToApplication(QStringLiteral("SYSTEM: "), what + QStringLiteral(" not available in this build"));
    CurrentPrompter().inform(Misc(QStringLiteral("Diese Übertragung ist in dieser Programmversion nicht verfügbar."),
                                  QStringLiteral("_t_inf_NotAvailable")));
}

}  // namespace

TTransmissionOutcome PrintFaxOrder(TTransmissionContext& context)
{
    (void)context;
    NotAvailable(QStringLiteral("Fax order"));
    return TTransmissionOutcome::Unchanged;
}

TTransmissionOutcome PrintDoneOrdersReport(TTransmissionContext& context)
{
    (void)context;
    NotAvailable(QStringLiteral("Done-orders report"));
    return TTransmissionOutcome::Unchanged;
}

std::array<QString, 6> DetailFormTexts(TOrderDatabase& database, const QString& reportLanguage,
                                       const QStringList& lines)
{
    QString cltype, clgeom, variant;
    for (const QString& l : lines) {
        if (l.startsWith(u"CLTYPE=")) cltype = l.mid(7);
        else if (l.startsWith(u"CLGEOM=")) clgeom = l.mid(7);
        else if (l.startsWith(u"DELIVERYTYPE=")) variant = l.mid(13);
    }
    TPrintTexts texts;
    using L = TOrderDatabase::TemplateLookup;
    const QString def = QStringLiteral("DEF*");
    database.LoadPrintTemplate(reportLanguage, L::TypeSubtypeVariant, def, def, def, texts);
    database.LoadPrintTemplate(reportLanguage, L::TypeVariant, cltype, QString(), variant, texts);
    database.LoadPrintTemplate(reportLanguage, L::Subtype, QString(), clgeom, QString(), texts);
    database.LoadPrintTemplate(reportLanguage, L::TypeSubtypeVariant, cltype, clgeom, variant, texts);
    // Placeholders: a column name in square brackets, replaced by the row's value.
    std::array<QString, 6> out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        QString t = texts.texts[i];
        for (qsizetype open = t.indexOf(u'['); open >= 0; open = t.indexOf(u'[', open)) {
            const qsizetype close = t.indexOf(u']', open);
            if (close < 0) break;
            const QString name = t.mid(open + 1, close - open - 1).trimmed().toUpper() + u'=';
            QString value;
            for (const QString& l : lines)
                if (l.startsWith(name)) value = l.mid(name.size());
            t.replace(open, close - open + 1, value);
            open += value.size();
        }
        out[i] = t;
    }
    return out;
}

}  // namespace kepo

/*
 * Maps Qt locales to three-letter language abbreviations from a fixed table and back, and tells
 * which language, decimal separator and short date format to use. CurrentLanguage and
 * DecimalSeparator each try a process-wide override from the setters, then an environment
 * variable, then the system locale via userLocale. The date helpers always use the system locale,
 * so the overrides never change how dates are written or read.
 */
#include "platform/locale_info.h"

#include <QDate>

namespace kepo {
namespace {

// Set by SetLanguageOverride, already trimmed and upper case; empty means no override.
QString g_languageOverride;
// A null QChar means no override.
QChar g_separatorOverride;

// Within each language the territory rows come before the AnyTerritory row, and both lookups scan
// rows in table order.
struct Entry {
    QLocale::Language language;
    QLocale::Territory territory;   // AnyTerritory: the language's main entry
    const char* abbreviation;
};

// Abbreviated language names of the Windows locales.
const Entry kTable[] = {
    {QLocale::German, QLocale::Germany, "DEU"},
    {QLocale::German, QLocale::Austria, "DEA"},
    {QLocale::German, QLocale::Switzerland, "DES"},
    {QLocale::German, QLocale::Luxembourg, "DEL"},
    {QLocale::German, QLocale::Liechtenstein, "DEC"},
    {QLocale::German, QLocale::AnyTerritory, "DEU"},
    {QLocale::English, QLocale::UnitedStates, "ENU"},
    {QLocale::English, QLocale::UnitedKingdom, "ENG"},
    {QLocale::English, QLocale::Australia, "ENA"},
    {QLocale::English, QLocale::Canada, "ENC"},
    {QLocale::English, QLocale::NewZealand, "ENZ"},
    {QLocale::English, QLocale::Ireland, "ENI"},
    {QLocale::English, QLocale::SouthAfrica, "ENS"},
    {QLocale::English, QLocale::Jamaica, "ENJ"},
    {QLocale::English, QLocale::Belize, "ENL"},
    {QLocale::English, QLocale::TrinidadAndTobago, "ENT"},
    {QLocale::English, QLocale::Philippines, "ENP"},
    {QLocale::English, QLocale::Zimbabwe, "ENW"},
    {QLocale::English, QLocale::AnyTerritory, "ENU"},
    {QLocale::Spanish, QLocale::Spain, "ESN"},
    {QLocale::Spanish, QLocale::Mexico, "ESM"},
    {QLocale::Spanish, QLocale::Peru, "ESR"},
    {QLocale::Spanish, QLocale::Argentina, "ESS"},
    {QLocale::Spanish, QLocale::Chile, "ESL"},
    {QLocale::Spanish, QLocale::Colombia, "ESO"},
    {QLocale::Spanish, QLocale::Venezuela, "ESV"},
    {QLocale::Spanish, QLocale::Ecuador, "ESF"},
    {QLocale::Spanish, QLocale::Uruguay, "ESY"},
    {QLocale::Spanish, QLocale::Paraguay, "ESZ"},
    {QLocale::Spanish, QLocale::Bolivia, "ESB"},
    {QLocale::Spanish, QLocale::CostaRica, "ESC"},
    {QLocale::Spanish, QLocale::Guatemala, "ESG"},
    {QLocale::Spanish, QLocale::Honduras, "ESH"},
    {QLocale::Spanish, QLocale::Nicaragua, "ESI"},
    {QLocale::Spanish, QLocale::Panama, "ESA"},
    {QLocale::Spanish, QLocale::PuertoRico, "ESU"},
    {QLocale::Spanish, QLocale::ElSalvador, "ESE"},
    {QLocale::Spanish, QLocale::DominicanRepublic, "ESD"},
    {QLocale::Spanish, QLocale::UnitedStates, "EST"},
    {QLocale::Spanish, QLocale::AnyTerritory, "ESN"},
    {QLocale::French, QLocale::France, "FRA"},
    {QLocale::French, QLocale::Belgium, "FRB"},
    {QLocale::French, QLocale::Canada, "FRC"},
    {QLocale::French, QLocale::Switzerland, "FRS"},
    {QLocale::French, QLocale::Luxembourg, "FRL"},
    {QLocale::French, QLocale::Monaco, "FRM"},
    {QLocale::French, QLocale::AnyTerritory, "FRA"},
    {QLocale::Italian, QLocale::Italy, "ITA"},
    {QLocale::Italian, QLocale::Switzerland, "ITS"},
    {QLocale::Italian, QLocale::AnyTerritory, "ITA"},
    {QLocale::Polish, QLocale::AnyTerritory, "PLK"},
    {QLocale::Dutch, QLocale::Belgium, "NLB"},
    {QLocale::Dutch, QLocale::AnyTerritory, "NLD"},
    {QLocale::Portuguese, QLocale::Brazil, "PTB"},
    {QLocale::Portuguese, QLocale::AnyTerritory, "PTG"},
    {QLocale::Danish, QLocale::AnyTerritory, "DAN"},
    {QLocale::Swedish, QLocale::Finland, "SVF"},
    {QLocale::Swedish, QLocale::AnyTerritory, "SVE"},
    {QLocale::NorwegianBokmal, QLocale::AnyTerritory, "NOR"},
    {QLocale::NorwegianNynorsk, QLocale::AnyTerritory, "NON"},
    {QLocale::Finnish, QLocale::AnyTerritory, "FIN"},
    {QLocale::Czech, QLocale::AnyTerritory, "CSY"},
    {QLocale::Slovak, QLocale::AnyTerritory, "SKY"},
    {QLocale::Slovenian, QLocale::AnyTerritory, "SLV"},
    {QLocale::Hungarian, QLocale::AnyTerritory, "HUN"},
    {QLocale::Russian, QLocale::AnyTerritory, "RUS"},
    {QLocale::Ukrainian, QLocale::AnyTerritory, "UKR"},
    {QLocale::Turkish, QLocale::AnyTerritory, "TRK"},
    {QLocale::Greek, QLocale::AnyTerritory, "ELL"},
    {QLocale::Croatian, QLocale::AnyTerritory, "HRV"},
    {QLocale::Romanian, QLocale::AnyTerritory, "ROM"},
    {QLocale::Bulgarian, QLocale::AnyTerritory, "BGR"},
    {QLocale::Japanese, QLocale::AnyTerritory, "JPN"},
    {QLocale::Korean, QLocale::AnyTerritory, "KOR"},
    {QLocale::Chinese, QLocale::Taiwan, "CHT"},
    {QLocale::Chinese, QLocale::HongKong, "ZHH"},
    {QLocale::Chinese, QLocale::AnyTerritory, "CHS"},
    {QLocale::Arabic, QLocale::SaudiArabia, "ARA"},
    {QLocale::Hebrew, QLocale::AnyTerritory, "HEB"},
};

// The user locale (LC_ALL / LC_MESSAGES / LANG on Unix, the user locale on
// Windows). The C locale counts as US English, as a fresh Windows does.
QLocale userLocale()
{
    // The C locale has no table row and is replaced here so lookups and formatting see a real
    // language.
    QLocale l = QLocale::system();
    if (l.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return l;
}

}  // namespace

QString LanguageAbbreviation(const QLocale& locale)
{
    // Handled before the scan because the table has no row for the C locale; it gets the same US
    // English name as userLocale.
    if (locale.language() == QLocale::C)
        return QStringLiteral("ENU");
    // An exact territory match returns at once, while the first AnyTerritory row is only
    // remembered, so a later territory row still wins. Example: German in Austria returns DEA at
    // its own row; German in Belgium has no row and falls back to DEU.
    const Entry* fallback = nullptr;
    for (const Entry& e : kTable) {
        if (e.language != locale.language())
            continue;
        if (e.territory == locale.territory())
            return QString::fromLatin1(e.abbreviation);
        if (e.territory == QLocale::AnyTerritory && !fallback)
            fallback = &e;
    }
    if (fallback)
        return QString::fromLatin1(fallback->abbreviation);
    // Reached by languages without rows, and by Arabic outside Saudi Arabia, since Arabic has no
    // AnyTerritory row.
    return QLocale::languageToCode(locale.language(), QLocale::ISO639Part2T).toUpper();
}

std::optional<QLocale> LocaleOfAbbreviation(const QString& abbreviation)
{
    // Case-insensitive, first match wins: DEU belongs to both Germany and the German AnyTerritory
    // row and returns German in Germany. AnyTerritory rows give a locale built from the language
    // alone, and Qt picks its territory.
    for (const Entry& e : kTable)
        if (abbreviation.compare(QLatin1String(e.abbreviation), Qt::CaseInsensitive) == 0)
            return QLocale(e.language, e.territory);
    return std::nullopt;
}

QString CurrentLanguage()
{
    if (!g_languageOverride.isEmpty())
        return g_languageOverride;
    // Trimmed and upper-cased but not checked against the table, so any text is returned as the
    // language.
    const QString env = qEnvironmentVariable("KEPO_LANGUAGE").trimmed();
    if (!env.isEmpty())
        return env.toUpper();
    return LanguageAbbreviation(userLocale());
}

void SetLanguageOverride(const QString& abbreviation)
{
    // Normalised like the environment value, so a blank-only argument also clears the override.
    g_languageOverride = abbreviation.trimmed().toUpper();
}

QChar DecimalSeparator()
{
    if (!g_separatorOverride.isNull())
        return g_separatorOverride;
    const QString env = qEnvironmentVariable("KEPO_DECIMAL_SEPARATOR");
    // Only a value of exactly one character is used; an empty or longer value falls through to the
    // locale.
    if (env.size() == 1)
        return env.at(0);
    // Only the first character of the locale's decimal point string is taken, with a point when it
    // is empty.
    const QString point = userLocale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.at(0);
}

void SetDecimalSeparatorOverride(QChar separator)
{
    g_separatorOverride = separator;
}

QString ShortDateText(const QDate& date)
{
    // Uses the system locale even when a language override is set.
    return userLocale().toString(date, QLocale::ShortFormat);
}

QDate ParseShortDateText(const QString& text)
{
    return userLocale().toDate(text, QLocale::ShortFormat);
}

}  // namespace kepo

// The Windows user locale as the programs see it.
// Order of precedence: the setter override, then the environment variables
// KEPO_LANGUAGE / KEPO_DECIMAL_SEPARATOR, then the system locale.
#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

#include <optional>

namespace kepo {

// Three-letter abbreviated language name ("DEU", "DEA", "DES", "ENU", "ENG",
// "ESN", "ESP", "ESR", "PLK", "ITA", ...).
QString CurrentLanguage();
// The abbreviation for a locale (table of the Windows names; unknown
// countries take their language's main entry; unknown languages the
// ISO 639-2/T code in upper case).
QString LanguageAbbreviation(const QLocale& locale);
// The locale of an abbreviation from the table (the first entry with it);
// nullopt for an abbreviation that is not there.
std::optional<QLocale> LocaleOfAbbreviation(const QString& abbreviation);
// Empty string clears the override.
void SetLanguageOverride(const QString& abbreviation);

// Decimal separator of the user locale ('.' or ',').
QChar DecimalSeparator();
// Null QChar clears the override.
void SetDecimalSeparatorOverride(QChar separator);

// The user locale's short date format applied to date.
QString ShortDateText(const QDate& date);
// A date written by ShortDateText read back; invalid when it is none.
QDate ParseShortDateText(const QString& text);

}  // namespace kepo

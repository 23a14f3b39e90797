// Text lookup by key from the current language file (QtCore only, usable by
// logic without windows). The window side is in multix.h.
#pragma once

#include "platform/ini_file.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QList>

#include <memory>

namespace kepo {

// The language file loaded last, or none; Misc reads from it.
void SetCurrentLanguageFile(std::shared_ptr<const IniFile> file);
std::shared_ptr<const IniFile> CurrentLanguageFile();

// Scrambled language texts: with DeCode on, every text is unscrambled before
// use. The transformation XORs each Windows-1252 byte of the text with
// kDeCodeByte (it is its own inverse, so DeCodeText also scrambles).
inline constexpr unsigned char kDeCodeByte = 0x1F;
QString DeCodeText(const QString& text);
void SetDeCode(bool on);
bool DeCodeEnabled();

// German text val when no language file is loaded; else the value of key in
// section RESSOURCE (empty when missing), each "*|*" turned into CR LF.
QString Misc(const QString& val, const QString& key);

// Language-file base name for a locale abbreviation: "ESN"/"ESP" Spanish,
// "ENG" English, "ESR" Peruvian, "PLK" Polish, "ITA" Italian; else empty.
QString LanguageFileNameFor(const QString& localeCode);

// dir + delimiter (if missing) + name + ".MLD".
QString LanguageFilePath(const QString& dir, const QString& name);
// The language file as an in-memory INI file (no quote stripping), or null
// when it does not exist or cannot be read (an unreadable file is logged).
std::shared_ptr<IniFile> LoadLanguageFile(const QString& dir, const QString& name);

// Entries name=value of the constants file "sprachen" (constant
// declarations name = 'text'; continuation lines start with ', + or #;
// '' is a quote; a quote-plus-quote joint becomes "*|*").
QList<QPair<QString, QString>> ParseConstants(const QStringList& lines);

inline const QString kRessourceSection = QStringLiteral("RESSOURCE");

}  // namespace kepo

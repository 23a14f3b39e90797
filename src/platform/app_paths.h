// Program folder, settings-file name, parent application, order-side language.
#pragma once

#include <QString>

namespace kepo {

// Folder of the program file, without a trailing delimiter.
QString ProgramFolder();

// Full path of "KEPO.INI" next to the program file.
QString getinifilename();
// The same for a given folder: folder + delimiter (if missing) + "KEPO.INI".
QString getinifilename(const QString& programFolder);

// First folder name of the program's path, upper-cased
// (C:\X\Y\prog.exe gives "X"; a program in a drive root gives "").
QString GetParentApp();
QString ParentAppOf(const QString& programFilePath);

// Language code for the order side and the dialogs: "ESN", "ESR", "ESP" give
// "ESN"; "ENG", "ITA", "PLK" give themselves; anything else gives "DEU".
QString CCTransformer(const QString& localeCode);

}  // namespace kepo

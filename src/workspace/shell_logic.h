// Decisions of the main window's start-up and lifecycle: the language table,
// screen scaling, the fixed log texts and the small rules of the show step.
// QtCore only; the window applies what these functions decide.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kepo {

// What the locale abbreviation switches on or off at start.
struct TLanguageSetup {
    QString languageFile;            // language name ("English", ...); empty = German texts
    bool OnLineOrder = false;
    bool FileTransfer = true;
    bool ACLCalculate = true;
    bool TelkFirst = false;
    bool showSollantaWallpaper = false;
    bool hidePorlenHint = false;
    // Navigation buttons removed, in the order they are removed (captions).
    QStringList removedNavButtons;
    bool disableOrderListButton = false;  // "Bestellliste"
    bool removeSoftTypesVastraPelto = false;
    int softTypeListHeight = 0;            // set when the soft type list shrinks
    bool hideFirstZuKcTypes = false;       // Spanish: ZU types 0..2, KC 20 / KC 30 hidden
};

// The language table of the start-up, by three-letter locale abbreviation.
TLanguageSetup LanguageSetupFor(const QString& locale);

// Screen adjustment at creation: window width and control scale in percent.
struct TScreenScale {
    int windowWidth = 0;
    int percent = 100;
};
std::optional<TScreenScale> ScreenScaleFor(int screenWidth);

// Show step 4: the family page control's font height on a narrow screen.
std::optional<int> PageFontHeightFor(int screenWidth);

// Activation message for resumed fittings.
inline bool ShowsStoredValuesMessage(int aend) { return aend == 18 || aend == 19; }

// Program folder + a folder of the settings file (written with a leading
// delimiter of either kind) + delimiter: `DataDir`, `TemplatePath`.
QString ProgramSubFolder(const QString& programFolder, const QString& relative);

// Show step 2: path of the fitting-record file from the data folder setting.
QString FittingRecordFileName(const QString& programFolder, const QString& databaseName);

// Show step 7: `rdmin2` from `rdmin3` (first '3' becomes '2').
QString MinDifferenceVariant(const QString& rdmin3);

// Status bar texts.
QString ParentAppPanelText(const QString& parentApp);
QString VersionPanelText(const QString& versionText, const QString& fileDate);

// Folder with a trailing delimiter, as the settings file's paths are joined.
QString WithDelimiter(const QString& folder);

// Fixed log texts.
inline constexpr const char* kLogTitleSystem = "SYSTEM: ";
inline constexpr const char* kLogTitleLanguage = "SYSTEM : ";
inline constexpr const char* kLogTitleError = "ERROR: ";
QString StartLogText();
QString CloseLogText();
inline constexpr const char* kLogDatabaseError = "Fehler bei der Datenbankconnection";
inline constexpr const char* kLogClientDataImperfect = "ClientData imperfect!";
inline constexpr const char* kLogTelkFirst = "TELK FIRST SET";
QString LanguageLogText(const QString& locale);
QString ParentAppLogText(const QString& parentApp);

}  // namespace kepo

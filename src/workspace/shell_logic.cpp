/*
 * Turns start-up inputs into plain values for the main window. A three-letter locale becomes a
 * language file and feature switches, and the screen width becomes a control scale and a page font
 * height. Data folder and record file paths are joined from the settings, and fixed status bar and
 * log texts are built. Each function computes only from its arguments and shares no state; the
 * window applies the results.
 */
#include "workspace/shell_logic.h"


namespace kepo {

// The locale is trimmed and upper-cased, so " eng" matches ENG. Any code not listed keeps every
// default: German texts, FileTransfer on, ACLCalculate on, no buttons removed.
TLanguageSetup LanguageSetupFor(const QString& locale)
{
    TLanguageSetup s;
    const QString code = locale.trimmed().toUpper();
    if (code == "DEU" || code == "DEA" || code == "DES") {
        s.OnLineOrder = true;
        s.showSollantaWallpaper = true;
    } else if (code == "ESR") {
        s.languageFile = "Peruvian";
        s.hidePorlenHint = true;
        s.FileTransfer = false;
    } else if (code == "PLK") {
        s.languageFile = "Polish";
        s.removedNavButtons = {"SOLLANTA"};
        s.ACLCalculate = false;
        s.hidePorlenHint = true;
        s.FileTransfer = false;
    } else if (code == "ESN" || code == "ESP") {
        s.languageFile = "Spanish";
        s.FileTransfer = false;
        s.removedNavButtons = {"SOLLANTA", "VANTO"};
        s.removeSoftTypesVastraPelto = true;
        s.softTypeListHeight = 69;
        s.ACLCalculate = false;
        s.hidePorlenHint = true;
        s.TelkFirst = true;
        s.hideFirstZuKcTypes = true;
    } else if (code == "ITA") {
        s.languageFile = "Italian";
        s.FileTransfer = false;
        s.hidePorlenHint = true;
    } else if (code == "ENG") {
        s.languageFile = "English";
        s.disableOrderListButton = true;
        s.FileTransfer = false;
    }
    return s;
}

// Widths 801..1024 scale controls to 80 %, and 1025..1280 to 85 %; 800 or 1920 get no scaling at
// all.
std::optional<TScreenScale> ScreenScaleFor(int screenWidth)
{
    if (screenWidth > 800 && screenWidth <= 1024) return TScreenScale{screenWidth, 80};
    if (screenWidth > 1024 && screenWidth <= 1280) return TScreenScale{screenWidth, 85};
    return std::nullopt;
}

std::optional<int> PageFontHeightFor(int screenWidth)
{
    if (screenWidth < 1000) return 12;
    return std::nullopt;
}

QString WithDelimiter(const QString& folder)
{
    if (folder.endsWith('/') || folder.endsWith('\\')) return folder;
    return folder + '/';
}

// Trailing delimiters of the folder are dropped, and the relative part gets one leading '/'. For
// example, "C:\Kepo\" with "\Data" gives "C:\Kepo/Data/". An empty relative part yields the
// program folder plus '/'.
QString ProgramSubFolder(const QString& programFolder, const QString& relative)
{
    QString folder = programFolder;
    while (folder.endsWith('/') || folder.endsWith('\\')) folder.chop(1);
    QString rel = relative.trimmed();
    rel.replace('\\', '/');
    if (!rel.isEmpty() && !rel.startsWith('/')) rel.prepend('/');
    QString path = folder + rel;
    if (!path.endsWith('/')) path += '/';
    return path;
}

QString FittingRecordFileName(const QString& programFolder, const QString& databaseName)
{
    // An empty database name gives an empty path instead of a file in the program folder.
    if (databaseName.isEmpty()) return {};
    return ProgramSubFolder(programFolder, databaseName) + "KEPODB.XML";
}

// Only the first '3' changes, so "rdmin3" becomes "rdmin2"; a text without '3' is returned as it
// is.
QString MinDifferenceVariant(const QString& rdmin3)
{
    QString s = rdmin3;
    const qsizetype i = s.indexOf('3');
    if (i >= 0) s[i] = '2';
    return s;
}

QString ParentAppPanelText(const QString& parentApp) { return "ParentApp: " + parentApp; }

QString VersionPanelText(const QString& versionText, const QString& fileDate)
{
    return "Version: " + versionText + "  " + fileDate + "     ";
}

// The dash runs have fixed widths: 37 + " START " + 55 is 99 characters, while the close line uses
// 36 and 59 for 102.
QString StartLogText()
{
    return QString(37, '-') + " START " + QString(55, '-');
}

QString CloseLogText()
{
    return QString(36, '-') + " CLOSE " + QString(59, '-');
}

QString LanguageLogText(const QString& locale) { return "CurrentLanguage " + locale; }

QString ParentAppLogText(const QString& parentApp) { return "ParentApp: " + parentApp; }

}  // namespace kepo

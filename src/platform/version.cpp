/*
 * Builds the program's version record from compile-time macros and formats it as text. The numbers
 * come from version_config.h; each flag is set only when its macro is defined or, for debug, when
 * NDEBUG is not.
 */
#include "platform/version.h"

#include "platform/locale_info.h"
#include "version_config.h"

#include <QCoreApplication>
#include <QFileInfo>

#ifndef KEPO_VERSION_BUILD
// The build number is optional; without it the fourth part is 0.
#define KEPO_VERSION_BUILD 0
#endif

namespace kepo {

VersionInfo ProgramVersion()
{
    VersionInfo v;
    v.present = true;
    v.major = KEPO_VERSION_MAJOR;
    v.minor = KEPO_VERSION_MINOR;
    v.release = KEPO_VERSION_PATCH;
    v.build = KEPO_VERSION_BUILD;
#ifndef NDEBUG
    v.debug = true;
#endif
#ifdef KEPO_VERSION_PRERELEASE
    v.preRelease = true;
#endif
#ifdef KEPO_VERSION_PRIVATE
    v.privateBuild = true;
#endif
#ifdef KEPO_VERSION_SPECIAL
    v.specialBuild = true;
#endif
    return v;
}

QString FormatVersionText(const VersionInfo& info)
{
    if (!info.present)
        return QStringLiteral("NoVersionInfo");
    QString text = QStringLiteral("%1.%2.%3.%4")
                       .arg(info.major)
                       .arg(info.minor)
                       .arg(info.release)
                       .arg(info.build);
    if (info.debug)
        text += QStringLiteral(" debug");
    if (info.preRelease)
        text += QStringLiteral(" beta");
    if (info.privateBuild)
        text += QStringLiteral(" private");
    if (info.specialBuild)
        text += QStringLiteral(" special");
    return text;
}

QString GetVersionText()
{
    return FormatVersionText(ProgramVersion());
}

QString ProgramFileDateText()
{
    // applicationFilePath needs an application object, so without one the text is empty.
    if (!QCoreApplication::instance())
        return QString();
    const QFileInfo fi(QCoreApplication::applicationFilePath());
    return ShortDateText(fi.lastModified().date());
}

}  // namespace kepo

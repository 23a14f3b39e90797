/*
 * Derives locations and names from the running program: its folder, the settings file beside it,
 * the top-level folder it sits under, and a reduced language code.
 */
#include "platform/app_paths.h"

#include <QCoreApplication>
#include <QDir>

namespace kepo {

QString ProgramFolder()
{
    // Without a QCoreApplication instance the program path is not available, so the working folder
    // is used instead.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString getinifilename(const QString& programFolder)
{
    QString name = programFolder;
    if (!name.endsWith(u'/') && !name.endsWith(u'\\'))
        name += u'/';
    return name + QStringLiteral("KEPO.INI");
}

QString getinifilename()
{
    return getinifilename(ProgramFolder());
}

QString ParentAppOf(const QString& programFilePath)
{
    QString p = programFilePath;
    p.replace(u'\\', u'/');
    // A drive prefix such as "D:" is dropped so it does not count as a folder; "D:/Tools/app.exe"
    // gives parts Tools and app.exe and returns "TOOLS".
    if (p.size() >= 2 && p.at(1) == u':' && p.at(0).isLetter())
        p.remove(0, 2);
    const QStringList parts = p.split(u'/', Qt::SkipEmptyParts);
    // The last part is the program file itself.
    if (parts.size() < 2)
        return QString();
    return parts.first().toUpper();
}

QString GetParentApp()
{
    if (!QCoreApplication::instance())
        return QString();
    return ParentAppOf(QCoreApplication::applicationFilePath());
}

QString CCTransformer(const QString& localeCode)
{
    if (localeCode == u"ESN" || localeCode == u"ESR" || localeCode == u"ESP")
        return QStringLiteral("ESN");
    if (localeCode == u"ENG" || localeCode == u"ITA" || localeCode == u"PLK")
        return localeCode;
    return QStringLiteral("DEU");
}

}  // namespace kepo

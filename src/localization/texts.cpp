/*
 * Holds the module-wide language state that TMultiX sets and Misc reads: the current language file
 * and the scramble flag. Misc looks up free texts in the resource section and turns line marks
 * into CRLF. ParseConstants turns quoted constant declarations into key/value pairs carrying such
 * marks, for templates.
 */
#include "localization/texts.h"

#include "platform/log.h"
#include "platform/text_file.h"

#include <QFileInfo>

namespace kepo {
namespace {

std::shared_ptr<const IniFile> g_currentFile;
bool g_deCode = false;

const QString kLineMark = QStringLiteral("*|*");

}  // namespace

void SetCurrentLanguageFile(std::shared_ptr<const IniFile> file)
{
    g_currentFile = std::move(file);
}

std::shared_ptr<const IniFile> CurrentLanguageFile()
{
    return g_currentFile;
}

QString DeCodeText(const QString& text)
{
    // XORs every byte of the ANSI form with kDeCodeByte, so the same pass both scrambles and
    // unscrambles.
    QByteArray bytes = ToAnsi(text);
    for (char& b : bytes)
        b = char(static_cast<unsigned char>(b) ^ kDeCodeByte);
    return FromAnsi(bytes);
}

void SetDeCode(bool on)
{
    g_deCode = on;
}

bool DeCodeEnabled()
{
    return g_deCode;
}

QString Misc(const QString& val, const QString& key)
{
    // The fallback val is used only when there is no current file; with a file, a missing key
    // gives an empty string.
    if (!g_currentFile)
        return val;
    const QString value = g_currentFile->ReadString(kRessourceSection, key, QString());
    if (!g_deCode)
        return value.contains(kLineMark) ? QString(value).replace(kLineMark, QStringLiteral("\r\n"))
                                         : value;
    // Scrambled: each line is unscrambled on its own; the marks stay plain.
    QStringList parts = value.split(kLineMark);
    for (QString& p : parts)
        p = DeCodeText(p);
    return parts.join(QStringLiteral("\r\n"));
}

QString LanguageFileNameFor(const QString& localeCode)
{
    if (localeCode == u"ESN" || localeCode == u"ESP")
        return QStringLiteral("Spanish");
    if (localeCode == u"ENG")
        return QStringLiteral("English");
    if (localeCode == u"ESR")
        return QStringLiteral("Peruvian");
    if (localeCode == u"PLK")
        return QStringLiteral("Polish");
    if (localeCode == u"ITA")
        return QStringLiteral("Italian");
    return QString();
}

QString LanguageFilePath(const QString& dir, const QString& name)
{
    QString path = dir;
    if (!path.isEmpty() && !path.endsWith(u'/') && !path.endsWith(u'\\'))
        path += u'/';
    // Example: dir "lng" and name "English" give "lng/English.MLD"; an empty dir gives
    // "English.MLD".
    return path + name + QStringLiteral(".MLD");
}

std::shared_ptr<IniFile> LoadLanguageFile(const QString& dir, const QString& name)
{
    const QString path = LanguageFilePath(dir, name);
    if (!QFileInfo::exists(path))
        return nullptr;   // the caller decides what a missing language means
    auto file = std::make_shared<IniFile>();
    file->setStripQuotes(false);
    if (!file->load(path))
        return nullptr;   // the reason is in the log
    return file;
}

QList<QPair<QString, QString>> ParseConstants(const QStringList& lines)
{
    // Trimmed lines of each entry, continuation lines joined directly.
    QStringList joined;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        const qsizetype eq = line.indexOf(QStringLiteral("='"));
        // A line starts an entry when it holds "='" not at its start and not as part of ":='".
        // Lines starting with a quote, "+" or "#" continue the last entry, and all other lines are
        // dropped.
        if (eq > 0 && line.at(eq - 1) != u':')
            joined.append(line);
        else if (!joined.isEmpty()
                 && (line.startsWith(u'\'') || line.startsWith(u'+') || line.startsWith(u'#')))
            joined.last() += line;
    }
    QList<QPair<QString, QString>> entries;
    for (const QString& text : joined) {
        const qsizetype eq = text.indexOf(QStringLiteral("='"));
        const QString name = text.left(eq).trimmed();
        // Drop the quote after "=" and the trailing two characters ("';").
        QString value = text.mid(eq + 2);
        // Example: "Msg='Hello'+" and "'World';" join to "Msg='Hello'+'World';". This gives name
        // Msg and, after the chop, value "Hello'+'World", which the loop below turns into
        // "Hello*|*World".
        value.chop(2);
        value.replace(QStringLiteral("''"), QStringLiteral("'"));
        // Each joint from a quote-plus up to the next quote becomes a line mark.
        for (qsizetype j = value.indexOf(QStringLiteral("'+")); j >= 0;
             j = value.indexOf(QStringLiteral("'+"), j)) {
            const qsizetype next = value.indexOf(u'\'', j + 2);
            if (next < 0)
                break;
            value.replace(j, next - j + 1, kLineMark);
            // The search resumes after the inserted mark.
            j += kLineMark.size();
        }
        entries.append({name, value});
    }
    return entries;
}

}  // namespace kepo

/*
 * Keeps every log entry in memory and mirrors the list to a Windows-1252 file with CR LF line ends
 * after each Add. The file size from the last load or write decides whether a new entry can be
 * appended; when it is unknown or differs, the whole list is written again through QSaveFile. A
 * global pointer, set by SetApplicationLog and not owned, lets other code add entries through
 * LogToApplication.
 */
#include "platform/log.h"

#include "platform/locale_info.h"
#include "platform/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kepo {
namespace {

const QString kLineBreak = QStringLiteral("\r\n");
LogFile* g_applicationLog = nullptr;

// Puts a break after every line, the last included, exactly as rewrite writes the file.
QByteArray encodeLines(const QStringList& lines)
{
    QString text;
    for (const QString& l : lines) {
        text += l;
        text += kLineBreak;
    }
    return ToAnsi(text);
}

}  // namespace

LogFile::LogFile() : m_clock([] { return QDateTime::currentDateTime(); }) {}

LogFile::LogFile(const QString& fileName) : LogFile()
{
    SetFileName(fileName);
}

bool LogFile::SetFileName(const QString& fileName)
{
    m_fileName = fileName;
    // State is reset before the file is touched, so a failed load keeps no entries of the previous
    // file.
    m_lines.clear();
    m_error.clear();
    m_diskSize = -1;
    m_appendOnly = false;
    QFile f(fileName);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Cannot read log %1: %2").arg(fileName, f.errorString());
        m_appendOnly = true;
        return false;
    }
    const QByteArray bytes = f.readAll();
    m_lines = SplitLines(FromAnsi(bytes));
    // Appending is only right when the file is exactly what a rewrite gives.
    if (encodeLines(m_lines) == bytes)
        m_diskSize = bytes.size();
    return true;
}

QString LogFile::FormatTimeStamp(const QDateTime& when)
{
    return ShortDateText(when.date()) + u' ' + when.time().toString(QStringLiteral("hh:mm:ss"));
}

QString LogFile::FormatLine(const QString& timeStamp, const QString& title, const QString& text)
{
    QString t = title;
    // Example: stamp S, title A>B and text x give [S]Information>A>>B>x.
    t.replace(u'>', QStringLiteral(">>"));
    return u'[' + timeStamp + QStringLiteral("]Information>") + t + u'>' + text;
}

bool LogFile::Add(const QString& title, const QString& text)
{
    const QString line = FormatLine(FormatTimeStamp(m_clock()), title, text);
    m_lines.append(line);
    if (m_fileName.isEmpty()) {
        m_error = QStringLiteral("Log has no file name");
        return false;
    }
    if (m_appendOnly)
        return append(ToAnsi(line + kLineBreak));
    const QFileInfo info(m_fileName);
    // A file whose size changed since the last write, for example by another writer, fails this
    // test and is rewritten from the list.
    if (m_diskSize >= 0 && info.exists() && info.size() == m_diskSize)
        return append(ToAnsi(line + kLineBreak));
    return rewrite();
}

bool LogFile::append(const QByteArray& bytes)
{
    QFile f(m_fileName);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(bytes) == bytes.size()
        && f.flush()) {
        f.close();
        // Append-only mode keeps the size unknown, so only a known size is advanced.
        if (m_diskSize >= 0)
            m_diskSize += bytes.size();
        m_error.clear();
        return true;
    }
    m_error = QStringLiteral("Cannot write log %1: %2").arg(m_fileName, f.errorString());
    f.close();
    m_diskSize = -1;   // state of the file unknown: rewrite next time
    return false;
}

bool LogFile::rewrite()
{
    const QByteArray bytes = encodeLines(m_lines);
    QSaveFile f(m_fileName);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit()) {
        m_diskSize = bytes.size();
        m_error.clear();
        return true;
    }
    m_error = QStringLiteral("Cannot write log %1: %2").arg(m_fileName, f.errorString());
    m_diskSize = -1;
    return false;
}

void SetApplicationLog(LogFile* log)
{
    g_applicationLog = log;
}

LogFile* ApplicationLog()
{
    return g_applicationLog;
}

void LogToApplication(const QString& title, const QString& text)
{
    if (g_applicationLog)
        g_applicationLog->Add(title, text);
}

}  // namespace kepo

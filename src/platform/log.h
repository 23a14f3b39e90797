// The program log. One entry is one line
//   "[" date and time "]" "Information" ">" title ">" text CR LF
// in Windows-1252; a ">" inside the title is doubled. The file always reads as
// the complete list of entries, written after every new entry (new entries are
// appended; the file is rewritten whole only when it does not end as the log
// last left it). Setting the file name loads an existing file.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace kepo {

class LogFile {
public:
    LogFile();
    explicit LogFile(const QString& fileName);

    // Names the file and loads its entries when it exists. False when an
    // existing file cannot be read (the log then starts empty and new
    // entries are appended to the file, which is never rewritten).
    bool SetFileName(const QString& fileName);
    QString FileName() const { return m_fileName; }

    // Adds an entry with severity "Information"; the entry is on disk when
    // this returns true. False when there is no file name or writing failed
    // (the entry stays in memory and goes out with the next write).
    bool Add(const QString& title, const QString& text);

    int Count() const { return int(m_lines.size()); }
    const QStringList& Lines() const { return m_lines; }
    QString LastError() const { return m_error; }

    // Time source of the time stamps (tests set a fixed clock).
    void SetClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // Time stamp text: the user locale's short date, a blank, hh:mm:ss.
    static QString FormatTimeStamp(const QDateTime& when);
    // One line without the line break.
    static QString FormatLine(const QString& timeStamp, const QString& title, const QString& text);

private:
    bool rewrite();
    bool append(const QByteArray& bytes);

    QString m_fileName;
    QStringList m_lines;
    QString m_error;
    qint64 m_diskSize = -1;   // size of the file as last written, -1 unknown
    bool m_appendOnly = false;   // the old file could not be read: keep it
    std::function<QDateTime()> m_clock;
};

// Titles in use.
inline const QString kLogSystem = QStringLiteral("SYSTEM: ");
inline const QString kLogError = QStringLiteral("ERROR: ");

// The program's log, for components without their own reference (settings
// and language files report broken files here). May be null.
void SetApplicationLog(LogFile* log);
LogFile* ApplicationLog();
// Adds an entry to the application log when there is one.
void LogToApplication(const QString& title, const QString& text);

}  // namespace kepo

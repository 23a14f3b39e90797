// Fixture pieces shared by the record-store and order-database tests: a
// fresh folder, a recording prompter and an application log inside it.
#pragma once

#include "platform/log.h"
#include "platform/prompter.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (const QString& s : l)
        *os << " \"" << s.toStdString() << '"';
    *os << " }";
}

namespace kepo::test {

class RecordsFixture {
public:
    RecordsFixture()
    {
        log.SetFileName(dir.filePath("KEPO.LOG"));
        SetApplicationLog(&log);
        SetPrompter(&prompter);
    }
    ~RecordsFixture()
    {
        SetPrompter(nullptr);
        SetApplicationLog(nullptr);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Log lines containing text.
    QStringList logLines(const QString& text) const { return log.Lines().filter(text); }

    QTemporaryDir dir;
    LogFile log;
    RecordingPrompter prompter;
};

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The text of a PDF file as pdftotext reads it, page by page in layout order
// (each page ends with a form feed).
inline QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace kepo::test

// Fixture pieces shared by the record-store and order-database tests: a
// fresh folder, a recording prompter and an application log inside it.
#pragma once

#include "platform/log.h"
#include "platform/prompter.h"

#include <QByteArray>
#include <QFile>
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

}  // namespace kepo::test

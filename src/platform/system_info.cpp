/*
 * Reads the user name from the environment, writes a bell character and asks the system for memory
 * figures, through the Windows API on Windows and /proc/meminfo elsewhere.
 */
#include "platform/system_info.h"

#include <QFile>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <cstdio>

namespace kepo {

QString UserName()
{
    // USERNAME is set on Windows, USER on Unix systems.
    QString name = qEnvironmentVariable("USERNAME");
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    return name;
}

void Beep()
{
    std::fputc('\a', stderr);
    std::fflush(stderr);
}

namespace {

#ifndef Q_OS_WIN
// A "Name: value kB" line of /proc/meminfo.
qint64 MemInfoKB(const QByteArray& name)
{
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(name + ':')) return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return 0;
}
#endif

}  // namespace

qint64 PhysicalMemoryKB()
{
#ifdef Q_OS_WIN
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    return GlobalMemoryStatusEx(&status) ? qint64(status.ullTotalPhys / 1024) : 0;
#else
    return MemInfoKB("MemTotal");
#endif
}

int MemoryLoadPercent()
{
#ifdef Q_OS_WIN
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    return GlobalMemoryStatusEx(&status) ? int(status.dwMemoryLoad) : 0;
#else
    const qint64 total = MemInfoKB("MemTotal");
    const qint64 available = MemInfoKB("MemAvailable");
    return total > 0 ? int((total - available) * 100 / total) : 0;
#endif
}

}  // namespace kepo

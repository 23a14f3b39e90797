/*
 * Runs a program file synchronously with its own path as the only argument, turning each kind of
 * failure into one of the header's codes. Anything that is not an executable regular file is
 * refused before a process starts.
 */
#include "platform/process.h"

#include <QFileInfo>
#include <QProcess>

namespace kepo {

bool RunAndWait(const QString& path, int& exitCode)
{
    return RunAndWait(path, exitCode, QString(), kRunNoTimeLimit);
}

bool RunAndWait(const QString& path, int& exitCode, const QString& workingDir, int timeoutMs)
{
    const QFileInfo fi(path);
    if (!fi.exists()) {
        exitCode = kRunFileNotFound;
        return false;
    }
    // Only program files have a program here: they run themselves.
    if (!fi.isFile() || !fi.isExecutable()) {
        exitCode = kRunNoAssociation;
        return false;
    }
    QProcess process;
    process.setProgram(fi.absoluteFilePath());
    process.setArguments({path});
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    if (!process.waitForStarted(-1)) {
        // Readable but not startable counts as a bad format, unreadable as access denied.
        exitCode = fi.isReadable() ? kRunBadExeFormat : kRunAccessDenied;
        return false;
    }
    if (!process.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        process.kill();
        // Waits after the kill so the ended process is collected before QProcess is destroyed.
        process.waitForFinished(-1);
        exitCode = kRunTimedOut;
        return false;
    }
    exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return true;
}

}  // namespace kepo

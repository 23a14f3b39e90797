// Starting a program and waiting for it.
#pragma once

#include <QString>

namespace kepo {

// Codes of the program lookup (below 32 means no program found).
inline constexpr int kRunFileNotFound = 2;      // the file does not exist
inline constexpr int kRunNoAssociation = 31;    // no program for this file
// System error codes when the process cannot be started.
inline constexpr int kRunAccessDenied = 5;
inline constexpr int kRunBadExeFormat = 193;
// The program had not ended within the time limit and was ended.
inline constexpr int kRunTimedOut = 1460;

// No time limit.
inline constexpr int kRunNoTimeLimit = -1;

// Finds the program for path (a program file is its own program), starts it
// with path as its one argument in the current working folder, waits without
// time limit and puts its exit code into exitCode. False with a lookup code
// (< 32) when no program is found, false with a system error code when the
// process cannot be started. A crashed program gives true and exit code -1.
// Shows nothing itself.
bool RunAndWait(const QString& path, int& exitCode);

// The same in workingDir (empty: the current folder). A program still running
// after timeoutMs (kRunNoTimeLimit: never) is ended; false with kRunTimedOut.
bool RunAndWait(const QString& path, int& exitCode, const QString& workingDir, int timeoutMs);

}  // namespace kepo

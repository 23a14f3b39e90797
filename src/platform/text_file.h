// Text files in the ANSI code page (Windows-1252). Internal strings are
// Unicode; characters outside Windows-1252 are written as '?'.
// Every write replaces the file atomically.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kepo {

QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);

// Whole file as text; false (and empty text) when it cannot be read.
bool ReadAnsiText(const QString& path, QString& text, QString* error = nullptr);
// Lines split at CR LF, LF or CR (a final line break does not add a line).
bool ReadAnsiLines(const QString& path, QStringList& lines, QString* error = nullptr);

// Writes text exactly as given.
bool WriteAnsiText(const QString& path, const QString& text, QString* error = nullptr);
// Writes every line followed by lineBreak (CR LF by default).
bool WriteAnsiLines(const QString& path, const QStringList& lines, QString* error = nullptr,
                    const QString& lineBreak = QStringLiteral("\r\n"));

// Splits text into lines as ReadAnsiLines does.
QStringList SplitLines(const QString& text);

}  // namespace kepo

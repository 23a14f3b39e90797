/*
 * Reads and writes whole Windows-1252 text files through ToAnsi and FromAnsi and splits text into
 * lines; the line functions are thin layers over the whole-text ones.
 */
#include "platform/text_file.h"

#include <QFile>
#include <QSaveFile>

namespace kepo {

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // Example: a\r\nb\n\nc gives a, b, an empty line and c; CR then LF is one break, a lone CR
        // or LF a break of its own.
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // Only text after the last break adds a line, so empty text gives no lines.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

bool ReadAnsiText(const QString& path, QString& text, QString* error)
{
    text.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(path, f.errorString());
        return false;
    }
    text = FromAnsi(f.readAll());
    return true;
}

bool ReadAnsiLines(const QString& path, QStringList& lines, QString* error)
{
    QString text;
    const bool ok = ReadAnsiText(path, text, error);
    // After a failed read the text is empty, so lines is emptied too while false is returned.
    lines = SplitLines(text);
    return ok;
}

bool WriteAnsiText(const QString& path, const QString& text, QString* error)
{
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        const QByteArray bytes = ToAnsi(text);
        if (f.write(bytes) == bytes.size() && f.commit())
            return true;
    }
    if (error)
        *error = QStringLiteral("Cannot write %1: %2").arg(path, f.errorString());
    return false;
}

bool WriteAnsiLines(const QString& path, const QStringList& lines, QString* error,
                    const QString& lineBreak)
{
    QString text;
    for (const QString& l : lines) {
        text += l;
        text += lineBreak;
    }
    return WriteAnsiText(path, text, error);
}

}  // namespace kepo

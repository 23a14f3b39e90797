/*
 * Holds a settings file as a list of parsed lines and answers every read from that list, keeping
 * the original text of untouched lines for writing. load picks the encoding from a byte-order
 * mark, or otherwise treats the bytes as Windows-1252. parseLine classifies each line as a section
 * header, a key or other. Lookups go through findSectionLine, sectionEnd and findKeyLine, which
 * take the first match, ignoring case. Each writer edits m_lines and then calls saveIfAuto, which
 * rewrites the whole file through UpdateFile unless auto-save is off. m_unreadable blocks that
 * rewrite when an existing file could not be read.
 */
#include "platform/ini_file.h"

#include "platform/log.h"
#include "platform/text_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace kepo {
namespace {

enum LineKind { kOther = 0, kHeader = 1, kKey = 2 };

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Lines of bytes split as SplitLines splits text (CR LF, LF or CR; a final
// line break adds no line).
QList<QByteArray> splitByteLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c == '\r' || c == '\n') {
            lines.append(bytes.mid(start, i - start));
            // A CR directly followed by LF counts as one break, and a lone CR or LF each ends a
            // line; "a\r\n\rb" gives "a", "" and "b".
            if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(bytes.mid(start));
    return lines;
}

// Delphi StrToIntDef rules: optional sign, decimal or "$" hex; "0x" as "$".
bool parseInteger(QString s, int& out)
{
    s = s.trimmed();
    // "0x1F" becomes "$1F", that is 31. The size check keeps a bare "0x" from turning into "$"; it
    // then fails the digit check.
    if (s.size() > 2 && s.at(0) == u'0' && (s.at(1) == u'x' || s.at(1) == u'X'))
        s = u'$' + s.mid(2);
    bool negative = false;
    // The sign is taken after the 0x rewrite, so "-$10" gives -16, but "-0x10" fails and yields
    // the default.
    if (!s.isEmpty() && (s.at(0) == u'-' || s.at(0) == u'+')) {
        negative = s.at(0) == u'-';
        s.remove(0, 1);
    }
    bool ok = false;
    qlonglong v = 0;
    if (s.startsWith(u'$')) {
        const QString digits = s.mid(1);
        // At most eight hex digits are allowed. Values above 0x7FFFFFFF wrap into the negative
        // range, e.g. "$80000000" gives -2147483648.
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        v = digits.toLongLong(&ok, 16);
        if (ok && v > 0x7FFFFFFFLL)
            v -= 0x100000000LL;   // "$FFFFFFFF" is -1
    } else {
        // isDigit also accepts non-ASCII digits, hence the code-point check. An empty string fails
        // in toLongLong.
        for (QChar c : s)
            if (!c.isDigit() || c.unicode() > 127)
                return false;
        v = s.toLongLong(&ok, 10);
        // A magnitude of 2147483648 is allowed only with a minus sign, so "-2147483648" is
        // accepted and "2147483648" is not.
        if (ok && (v > 2147483648LL || (!negative && v > 2147483647LL)))
            ok = false;
    }
    if (!ok)
        return false;
    out = int(negative ? -v : v);
    return true;
}

}  // namespace

IniFile::IniFile(const QString& fileName, bool stripQuotes) : m_stripQuotes(stripQuotes)
{
    load(fileName);
}

bool IniFile::load(const QString& fileName)
{
    m_fileName = fileName;
    m_lines.clear();
    m_error.clear();
    // All state is reset before the disk is touched, so a failed load never leaves lines from an
    // earlier file.
    m_encoding = 0;
    m_exists = false;
    m_unreadable = false;
    QFile f(fileName);
    if (!f.exists()) {
        m_error = QStringLiteral("File %1 not found; defaults are used").arg(fileName);
        LogToApplication(kLogSystem, m_error);
        return false;
    }
    m_exists = true;
    // A missing file returned above with m_unreadable false, so later writes may create it. From
    // here on the flag stays true on every failing path, and UpdateFile refuses to overwrite such
    // a file.
    m_unreadable = true;
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("File %1 cannot be read (%2); defaults are used")
                      .arg(fileName, f.errorString());
        LogToApplication(kLogError, m_error);
        return false;
    }
    const QByteArray bytes = f.readAll();
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // Line by line: a line that is not UTF-8 (an editor saved Windows-1252
        // bytes into it) reads as Windows-1252, and every line keeps its bytes
        // for writing, so a write never turns them into replacement characters.
        m_encoding = 1;
        m_unreadable = false;
        m_lines.clear();
        for (const QByteArray& lineBytes : splitByteLines(bytes.mid(3))) {
            // A fresh decoder for each line makes hasError refer to this line alone.
            QStringDecoder utf8(QStringDecoder::Utf8);
            QString raw = utf8(lineBytes);
            if (utf8.hasError())
                raw = FromAnsi(lineBytes);
            Line line = parseLine(raw);
            // While asRead holds, UpdateFile writes these bytes unchanged; WriteString clears it
            // when it edits the line.
            line.bytes = lineBytes;
            line.asRead = true;
            m_lines.append(line);
        }
        return true;
    } else if (bytes.startsWith("\xFF\xFE")) {
        m_encoding = 2;
        QStringDecoder decode(QStringDecoder::Utf16LE);
        text = decode(bytes.mid(2));
    } else if (bytes.contains('\0')) {
        m_error = QStringLiteral("File %1 is not a text file; defaults are used").arg(fileName);
        LogToApplication(kLogError, m_error);
        return false;
    } else {
        text = FromAnsi(bytes);
    }
    m_unreadable = false;
    loadFromText(text);
    return true;
}

IniFile::Line IniFile::parseLine(const QString& raw)
{
    Line line;
    line.raw = raw;
    const QString t = raw.trimmed();
    if (t.startsWith(u'[')) {
        line.kind = kHeader;
        // A header without ']' takes the rest of the line as its name; text after ']' is ignored.
        const qsizetype close = t.indexOf(u']');
        line.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    } else if (!t.startsWith(u';') && t.contains(u'=')) {
        const qsizetype eq = t.indexOf(u'=');
        line.kind = kKey;
        line.name = t.left(eq).trimmed();
        line.value = t.mid(eq + 1).trimmed();
    }
    return line;
}

void IniFile::loadFromText(const QString& text)
{
    m_lines.clear();
    for (const QString& raw : SplitLines(text))
        m_lines.append(parseLine(raw));
}

int IniFile::findSectionLine(const QString& section) const
{
    const QString s = section.trimmed();
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == kHeader && sameName(m_lines[i].name, s))
            return i;
    return -1;
}

int IniFile::sectionEnd(int headerLine) const
{
    // Returns the index of the next header or m_lines.size(), so the section's lines run from
    // headerLine+1 up to, but not including, that index.
    int i = headerLine + 1;
    while (i < m_lines.size() && m_lines[i].kind != kHeader)
        ++i;
    return i;
}

int IniFile::findKeyLine(const QString& section, const QString& key) const
{
    // Only the first section of that name is searched, so a key inside a repeated section further
    // down is invisible to reads and updates.
    const int header = findSectionLine(section);
    if (header < 0)
        return -1;
    const QString k = key.trimmed();
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (m_lines[i].kind == kKey && sameName(m_lines[i].name, k))
            return i;
    return -1;
}

QString IniFile::ReadString(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    const int i = findKeyLine(section, key);
    if (i < 0)
        return defaultValue;
    const QString& v = m_lines[i].value;
    // Quotes are stripped only when both ends hold the same quote: 'abc' gives abc, while 'abc"
    // stays as it is. The size check keeps a lone quote character.
    if (m_stripQuotes && v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'')
        && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    int v = 0;
    // A missing key yields an empty string, which fails parseInteger, so a missing key and a
    // malformed value both give the default.
    return parseInteger(ReadString(section, key, QString()), v) ? v : defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // The default goes in as 1 or 0, and any non-zero integer, including -1 or "$FF", reads as
    // true.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const
{
    QString s = ReadString(section, key, QString()).trimmed();
    s.replace(u',', u'.');
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? v : defaultValue;
}

QStringList IniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    const int header = findSectionLine(section);
    if (header < 0)
        return keys;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (m_lines[i].kind == kKey)
            keys.append(m_lines[i].name);
    return keys;
}

QStringList IniFile::ReadSections() const
{
    QStringList names;
    for (const Line& l : m_lines)
        if (l.kind == kHeader) {
            // A repeated header is listed once, with the spelling of its first occurrence.
            bool seen = false;
            for (const QString& n : names)
                seen = seen || sameName(n, l.name);
            if (!seen)
                names.append(l.name);
        }
    return names;
}

QStringList IniFile::ReadSectionValues(const QString& section) const
{
    QStringList lines;
    const int header = findSectionLine(section);
    if (header < 0)
        return lines;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (m_lines[i].kind == kKey)
            lines.append(m_lines[i].name + u'=' + m_lines[i].value);
    return lines;
}

bool IniFile::SectionExists(const QString& section) const
{
    return findSectionLine(section) >= 0;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    return findKeyLine(section, key) >= 0;
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QString k = key.trimmed();
    const int existing = findKeyLine(section, k);
    if (existing >= 0) {
        Line& l = m_lines[existing];
        // value is stored trimmed for reads. raw is rebuilt from the stored name and the untrimmed
        // value, so the key keeps its first spelling but the old line's own layout is lost.
        l.value = value.trimmed();
        l.raw = l.name + u'=' + value;
        // Clearing asRead makes a UTF-8 file write this line from raw instead of from the old
        // bytes.
        l.asRead = false;
        return saveIfAuto();
    }
    Line line;
    line.kind = kKey;
    line.name = k;
    line.value = value.trimmed();
    line.raw = k + u'=' + value;
    int header = findSectionLine(section);
    // A missing section is appended, together with its key, at the end of the file.
    if (header < 0) {
        Line h;
        h.kind = kHeader;
        h.name = section.trimmed();
        h.raw = u'[' + h.name + u']';
        m_lines.append(h);
        m_lines.append(line);
        return saveIfAuto();
    }
    // After the last non-blank line of the section.
    int pos = sectionEnd(header);
    // Stepping back over trailing blank lines keeps the blank separator before the next header.
    // For lines [A], a=1, blank, [B], the new key goes in at index 2, before the blank.
    while (pos > header + 1 && m_lines[pos - 1].raw.trimmed().isEmpty())
        --pos;
    m_lines.insert(pos, line);
    return saveIfAuto();
}

bool IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::DeleteKey(const QString& section, const QString& key)
{
    const int i = findKeyLine(section, key);
    // Deleting an absent key succeeds without writing the file.
    if (i < 0)
        return true;
    m_lines.removeAt(i);
    return saveIfAuto();
}

bool IniFile::EraseSection(const QString& section)
{
    bool changed = false;
    // The loop repeats until no header matches, so every section of that name is removed, not only
    // the first; the file is saved once at the end.
    for (int header = findSectionLine(section); header >= 0; header = findSectionLine(section)) {
        m_lines.remove(header, sectionEnd(header) - header);
        changed = true;
    }
    return changed ? saveIfAuto() : true;
}

QString IniFile::toText() const
{
    QString text;
    for (const Line& l : m_lines) {
        text += l.raw;
        // CR LF follows every line, including the last, so the written text always ends with a
        // line break.
        text += QStringLiteral("\r\n");
    }
    return text;
}

bool IniFile::UpdateFile()
{
    // Checked first, so an object that never got a file name cannot write.
    if (m_fileName.isEmpty()) {
        m_error = QStringLiteral("Settings file has no name");
        return false;
    }
    if (m_unreadable) {
        m_error = QStringLiteral("File %1 was not readable and is left as it is").arg(m_fileName);
        LogToApplication(kLogError, m_error);
        return false;
    }
    QByteArray bytes;
    const QString text = toText();
    // UTF-8 files are rebuilt line by line, so untouched lines go out exactly as read, even ones
    // that were not valid UTF-8. The other encodings re-encode the whole text.
    if (m_encoding == 1) {
        bytes = "\xEF\xBB\xBF";
        for (const Line& l : m_lines) {
            bytes += l.asRead ? l.bytes : l.raw.toUtf8();
            bytes += "\r\n";
        }
    } else if (m_encoding == 2) {
        QStringEncoder encode(QStringEncoder::Utf16LE);
        bytes = QByteArray("\xFF\xFE", 2) + QByteArray(encode(text));
    } else {
        // Characters outside Windows-1252 become '?' in ToAnsi.
        bytes = ToAnsi(text);
    }
    QSaveFile f(m_fileName);
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file on disk
    // while the change stays in m_lines.
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit()) {
        // Set here so that fileExists also reports a file that the first write created.
        m_exists = true;
        return true;
    }
    m_error = QStringLiteral("File %1 cannot be written: %2").arg(m_fileName, f.errorString());
    LogToApplication(kLogError, m_error);
    return false;
}

bool IniFile::saveIfAuto()
{
    // With auto-save off every writer reports success, and the changes wait for an explicit
    // UpdateFile.
    return m_autoSave ? UpdateFile() : true;
}

}  // namespace kepo

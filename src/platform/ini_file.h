// Settings files in the Windows profile-file format.
//
// Rules followed (as the Windows profile functions do):
//  - "[Section]" lines open a section; "key=value" lines belong to the last
//    section opened; lines before the first section, lines without "=" and
//    lines starting with ";" are ignored when reading (and kept when writing).
//  - Section and key names are compared ignoring case; surrounding blanks of
//    names and values are dropped. The first occurrence of a key wins.
//  - Values are taken as written: no escapes, no type markers. With
//    StripQuotes on (the default, as the profile functions do) one pair of
//    matching surrounding ' or " quotes is removed on reading.
//  - Text is Windows-1252 (a UTF-8 or UTF-16 byte-order mark is honoured; a
//    line of a UTF-8 file that is not valid UTF-8 is read as Windows-1252).
//  - Writing keeps every line it does not change byte for byte.
//  - ReadInteger accepts an optional sign, decimal digits, "$hex" or "0xhex";
//    anything else gives the default. ReadBool is ReadInteger <> 0.
//  - Each write replaces the whole file atomically; with AutoSave off, writes
//    stay in memory until UpdateFile.
// A missing file reads as empty (every read gives its default); an unreadable
// or binary file reads as empty, too, and leaves an "ERROR: " line in the
// application log (see log.h).
#pragma once

#include <QString>
#include <QStringList>
#include <QList>

namespace kepo {

class IniFile {
public:
    IniFile() = default;
    // Loads fileName at once (see load()).
    explicit IniFile(const QString& fileName, bool stripQuotes = true);

    // Reads the file; false when it is missing, unreadable or not text.
    // In every case the object afterwards names fileName and holds what could
    // be read (nothing on failure).
    bool load(const QString& fileName);
    // Parses text already in memory (no file name change).
    void loadFromText(const QString& text);
    // Names the file for later writes without reading it.
    void setFileName(const QString& fileName)
    {
        m_fileName = fileName;
        m_unreadable = false;
    }

    QString fileName() const { return m_fileName; }
    bool fileExists() const { return m_exists; }
    QString errorText() const { return m_error; }   // last load/save failure

    void setStripQuotes(bool on) { m_stripQuotes = on; }
    bool stripQuotes() const { return m_stripQuotes; }
    void setAutoSave(bool on) { m_autoSave = on; }
    bool autoSave() const { return m_autoSave; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;

    // Key names of a section in file order (as written); empty if absent.
    QStringList ReadSection(const QString& section) const;
    // Section names in file order (as written).
    QStringList ReadSections() const;
    // "key=value" lines of a section in file order.
    QStringList ReadSectionValues(const QString& section) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    // Writers return false when the file could not be replaced (the change
    // stays in memory; errorText() says why). A file that exists but could
    // not be read is never replaced.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);
    bool DeleteKey(const QString& section, const QString& key);
    bool EraseSection(const QString& section);
    // Writes the whole file now (atomically); false on failure.
    bool UpdateFile();
    // The file's text as it would be written.
    QString toText() const;

private:
    struct Line {
        QString raw;        // the line as read or written
        int kind = 0;       // 0 other, 1 section header, 2 key=value
        QString name;       // section or key name (trimmed)
        QString value;      // value (trimmed, quotes as written)
        QByteArray bytes;   // UTF-8 file: the line's bytes as read ...
        bool asRead = false;   // ... written again as they were while this holds
    };
    static Line parseLine(const QString& raw);
    int findSectionLine(const QString& section) const;
    int findKeyLine(const QString& section, const QString& key) const;
    int sectionEnd(int headerLine) const;
    bool saveIfAuto();

    QString m_fileName;
    QList<Line> m_lines;
    QString m_error;
    int m_encoding = 0;        // 0 Windows-1252, 1 UTF-8 with BOM, 2 UTF-16LE with BOM
    bool m_exists = false;
    bool m_unreadable = false;   // the file exists but could not be read: never overwrite it
    bool m_stripQuotes = true;
    bool m_autoSave = true;
};

}  // namespace kepo

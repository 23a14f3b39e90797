/*
 * Checks IniFile against Windows profile-file rules. Section and key lookups ignore case, the
 * first section or key of a name wins, values lose surrounding blanks and one pair of matching
 * quotes, and numbers follow the runtime parsing rules. Most tests write raw bytes to KEPO.INI in
 * a temporary folder, open it through IniFile, and then compare the values read or the bytes
 * written back. The fixture installs its own LogFile as the application log for each test, so
 * tests can count the lines IniFile logs for missing, binary or unwritable files. The write tests
 * require untouched lines to keep their exact bytes.
 */
#include "platform/ini_file.h"
#include "platform/log.h"

#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kepo;
using kepo::test::readBytes;
using kepo::test::writeBytes;

namespace {

// CRLF sample that holds every reading edge case the table in ReadsByWindowsProfileRules checks: a
// comment, a key before any section, blanks around a name and a value, quotes, a lone quote, keys
// differing only in case, an empty value, a line without '=', high bytes, and a later section
// whose name repeats the first in other case.
const QByteArray kSample =
    "; settings\r\n"
    "top=ignored\r\n"
    "[PATH]\r\n"
    "DATABASE=\\Daten\r\n"
    "  Templates  =  \\Vorlagen\\  \r\n"
    "[Parameter]\r\n"
    "InternetAccess=0\r\n"
    "Text=a=b;c %1 \\n\r\n"
    "Quoted=\"with blanks \"\r\n"
    "Single='x'\r\n"
    "Half=\"x\r\n"
    "dup=first\r\n"
    "DUP=second\r\n"
    "Empty=\r\n"
    "no equals sign\r\n"
    "Umlaut=\xE4\xF6\xFC \x80\r\n"
    "[path]\r\n"
    "DATABASE=second section\r\n"
    "Extra=only in the second\r\n";

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("KEPO.INI");
        // Installed before any IniFile is made, so lines it logs land in this fixture's log rather
        // than in another test's.
        SetApplicationLog(&log);
        // The log file lives in the temporary folder, so Count and Lines reflect only the current
        // test.
        log.SetFileName(dir.filePath("test.log"));
    }
    // Cleared because the LogFile member is destroyed with the fixture, and a later log call must
    // not reach it.
    void TearDown() override { SetApplicationLog(nullptr); }

    QTemporaryDir dir;
    QString path;
    // Declared after dir, so the log is destroyed before the temporary folder is removed.
    LogFile log;
};

TEST_F(IniFileTest, ReadsByWindowsProfileRules)
{
    writeBytes(path, kSample);
    IniFile ini(path);
    ASSERT_TRUE(ini.fileExists());
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    };
    // "<default>" as the expected value means the key must count as absent. Half keeps its lone
    // opening quote because quotes are removed only in matching pairs.
    const Case cases[] = {
        {"PATH", "DATABASE", "\\Daten"},
        {"path", "database", "\\Daten"},                 // case-insensitive, first section wins
        {"PATH", "TEMPLATES", "\\Vorlagen\\"},           // blanks around name and value dropped
        {"PARAMETER", "Text", "a=b;c %1 \\n"},            // value as written, no escapes
        {"PARAMETER", "Quoted", "with blanks "},          // matching quotes removed
        {"PARAMETER", "Single", "x"},
        {"PARAMETER", "Half", "\"x"},
        {"PARAMETER", "dup", "first"},                    // first occurrence wins
        {"PARAMETER", "Empty", ""},                       // present but empty: not the default
        {"PARAMETER", "Umlaut", QString::fromUtf8("äöü €")},  // Windows-1252
        {"PARAMETER", "top", "<default>"},                // before any section: not a key
        {"PARAMETER", "no equals sign", "<default>"},
        {"NOSECTION", "DATABASE", "<default>"},
        {"PATH", "Extra", "<default>"},                   // the repeated section is not read
    };
    // Section and key are streamed into the failure message, so a failing row can be told apart
    // from the others.
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected)
            << c.section << "/" << c.key;
    // "InternetAccess=0" reads as false even with default true, and "parameter" matches
    // "[Parameter]".
    EXPECT_FALSE(ini.ReadBool("parameter", "InternetAccess", true));
}

TEST_F(IniFileTest, IntegerAndBooleanFollowTheRuntimeRules)
{
    struct Case {
        const char* text;
        int expected;   // with default -99
    };
    // "$FFFFFFFF" is read as a 32-bit hex value and becomes -1. "2147483648" is one above the int
    // maximum and falls back to -99, as does any trailing junk such as "12a".
    const Case cases[] = {
        {"42", 42},     {" -7 ", -7},  {"+3", 3},          {"$1F", 31},
        {"0x10", 16},   {"0X1f", 31},  {"$FFFFFFFF", -1},  {"12a", -99},
        {"", -99},      {"1.5", -99},  {"true", -99},      {"2147483647", 2147483647},
        {"-2147483648", int(-2147483648LL)},               {"2147483648", -99},
    };
    for (const Case& c : cases) {
        IniFile ini;
        // Each case gets a fresh IniFile filled from text with one key, so no file is involved. An
        // empty text gives "K=", a present key without a number, which yields the default -99.
        ini.loadFromText(QStringLiteral("[S]\nK=%1\n").arg(QString::fromLatin1(c.text)));
        EXPECT_EQ(ini.ReadInteger("S", "K", -99), c.expected) << c.text;
    }
    struct BoolCase {
        const char* text;
        bool defaultValue;
        bool expected;
    };
    // Any integer other than 0 is true. Text that isn't an integer gives the default, so "true"
    // with default false reads false and "false" with default true reads true.
    const BoolCase bools[] = {
        {"1", false, true}, {"0", true, false}, {"2", false, true},
        {"true", false, false}, {"false", true, true}, {"", true, true},
    };
    for (const BoolCase& c : bools) {
        IniFile ini;
        ini.loadFromText(QStringLiteral("[S]\nK=%1\n").arg(QString::fromLatin1(c.text)));
        EXPECT_EQ(ini.ReadBool("S", "K", c.defaultValue), c.expected) << c.text;
    }
}

TEST_F(IniFileTest, ListsSectionsAndKeysInFileOrder)
{
    writeBytes(path, kSample);
    IniFile ini(path);
    // The repeated "[path]" is listed once, in the spelling it has first, and "top=" before any
    // section creates no section.
    EXPECT_EQ(ini.ReadSections(), QStringList({"PATH", "Parameter"}));
    // Only keys of the first PATH section are returned, trimmed as written; "Extra" from the
    // repeat is missing.
    EXPECT_EQ(ini.ReadSection("path"), QStringList({"DATABASE", "Templates"}));
    EXPECT_EQ(ini.ReadSectionValues("PATH"),
              QStringList({"DATABASE=\\Daten", "Templates=\\Vorlagen\\"}));
    EXPECT_TRUE(ini.ReadSection("none").isEmpty());
    // "Empty=" exists even though its value is empty, and the key lookup ignores case.
    EXPECT_TRUE(ini.ValueExists("PARAMETER", "EMPTY"));
    EXPECT_FALSE(ini.ValueExists("PARAMETER", "top"));
}

TEST_F(IniFileTest, MissingFileGivesDefaultsAndALogLine)
{
    IniFile ini(dir.filePath("none.ini"));
    EXPECT_FALSE(ini.fileExists());
    EXPECT_EQ(ini.ReadString("PATH", "DATABASE", ""), "");
    EXPECT_TRUE(ini.ReadBool("PARAMETER", "InternetAccess", true));
    // Exactly one log line in total, though two reads follow the construction.
    ASSERT_EQ(log.Count(), 1);
    EXPECT_TRUE(log.Lines().last().contains("none.ini")) << log.Lines().last().toStdString();
}

TEST_F(IniFileTest, BinaryFileGivesDefaultsAndAnErrorLine)
{
    // The explicit length keeps the NUL bytes, which a plain const char* constructor would drop
    // from the first NUL on.
    writeBytes(path, QByteArray("[PATH]\r\nDATABASE=x\r\n\0\0\x01\x02", 22));
    IniFile ini(path);
    // Even the well-formed first lines are not used: the whole file counts as unreadable and the
    // default comes back.
    EXPECT_EQ(ini.ReadString("PATH", "DATABASE", "def"), "def");
    ASSERT_EQ(log.Count(), 1);
    EXPECT_TRUE(log.Lines().last().contains(">ERROR: >"));
    // What could not be read is not overwritten.
    EXPECT_FALSE(ini.WriteString("PATH", "DATABASE", "y"));
    // The failed write left the file at the size it had before.
    EXPECT_EQ(readBytes(path).size(), 22);
}

TEST_F(IniFileTest, Utf16FileWithByteOrderMarkIsRead)
{
    const QString text = QString::fromUtf8("[S]\r\nK=Grüße\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    // UTF-16 code units are appended in host byte order, which matches the little-endian mark FF
    // FE on little-endian machines.
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    writeBytes(path, bytes);
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("s", "k", ""), QString::fromUtf8("Grüße"));
    ASSERT_TRUE(ini.WriteString("S", "L", "x"));
    // After a write the file still starts with the mark and a two-byte "[", so the UTF-16 encoding
    // was kept.
    EXPECT_TRUE(readBytes(path).startsWith(QByteArray("\xFF\xFE[\0", 4)));
}

// A UTF-8 file (byte-order mark) into which an editor saved Windows-1252
// bytes: the "ü" byte reads as "ü", and writing one key leaves every other
// line byte for byte as it was.
TEST_F(IniFileTest, Utf8FileWithWindows1252BytesKeepsThemOnWriting)
{
    const QByteArray before("\xEF\xBB\xBF; Stra\xC3\x9F" "e\r\n[PATH]\r\nName=M\xFCller\r\nCount=1\r\n"
                            "[DAT]\r\nOrt=K\xC3\xB6ln\r\n");
    writeBytes(path, before);
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("PATH", "Name", ""), QString::fromUtf8("Müller"));
    EXPECT_EQ(ini.ReadString("DAT", "Ort", ""), QString::fromUtf8("Köln"));
    // Only the Count line changes; the mark, the comment and the other lines keep their mixed
    // bytes.
    ASSERT_TRUE(ini.WriteInteger("PATH", "Count", 2));
    QByteArray expected = before;
    expected.replace("Count=1", "Count=2");
    EXPECT_EQ(readBytes(path), expected);
    // DAT is the last section, so the new key goes after its last key, which is the end of the
    // file.
    ASSERT_TRUE(ini.WriteString("DAT", "Neu", QString::fromUtf8("Grüße")));
    expected += "Neu=Gr\xC3\xBC\xC3\x9F" "e\r\n";   // new lines in the file's own encoding
    EXPECT_EQ(readBytes(path), expected);
    // The value is the same text as before, yet the bytes change because the rewritten line is
    // encoded as UTF-8.
    ASSERT_TRUE(ini.WriteString("PATH", "Name", QString::fromUtf8("Müller")));
    expected.replace("M\xFCller", "M\xC3\xBCller");     // a line written anew is UTF-8
    EXPECT_EQ(readBytes(path), expected);
}

TEST_F(IniFileTest, WritingKeepsEverythingElseAsItWas)
{
    // The blank line between the sections checks where a new key in PATH is inserted.
    writeBytes(path, "; comment\r\n[PATH]\r\nDATABASE=\\Daten\r\n\r\n[DAT]\r\nA=1\r\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.WriteString("path", "database", "\\Neu"));     // in place, name as in the file
    // The new key lands before the blank line, which stays between the sections.
    ASSERT_TRUE(ini.WriteString("PATH", "TEMPLATES", "\\T\\"));    // after the section's last key
    ASSERT_TRUE(ini.WriteInteger("NEW", "Count", 3));              // new section at the end
    ASSERT_TRUE(ini.WriteBool("DAT", "A", false));
    // This file has no mark, so the new line is written in Windows-1252, as the expected bytes
    // show.
    ASSERT_TRUE(ini.WriteString("DAT", "Umlaut", QString::fromUtf8("ä€")));
    EXPECT_EQ(readBytes(path),
              QByteArray("; comment\r\n[PATH]\r\nDATABASE=\\Neu\r\nTEMPLATES=\\T\\\r\n\r\n"
                         "[DAT]\r\nA=0\r\nUmlaut=\xE4\x80\r\n[NEW]\r\nCount=3\r\n"));
    IniFile again(path);
    EXPECT_EQ(again.ReadInteger("new", "count", 0), 3);
    // No backup or temporary file stays next to KEPO.INI after the writes.
    EXPECT_EQ(QDir(dir.path()).entryList({"KEPO.INI*"}, QDir::Files), QStringList({"KEPO.INI"}));
}

TEST_F(IniFileTest, DeleteAndEraseAndDeferredSave)
{
    writeBytes(path, "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
    IniFile ini(path);
    // With auto-save off, DeleteKey and EraseSection change only memory until UpdateFile.
    ini.setAutoSave(false);
    ini.DeleteKey("a", "X");
    ini.EraseSection("b");
    EXPECT_EQ(readBytes(path), QByteArray("[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n"));
    ASSERT_TRUE(ini.UpdateFile());
    // The erased section loses its header as well as its keys.
    EXPECT_EQ(readBytes(path), QByteArray("[A]\r\ny=2\r\n"));
}

TEST_F(IniFileTest, UnwritableFileReportsAndKeepsTheChangeInMemory)
{
    IniFile ini;
    // The folder doesn't exist, so every save fails.
    ini.setFileName(dir.filePath("missing-folder/KEPO.INI"));
    EXPECT_FALSE(ini.WriteString("S", "K", "v"));
    EXPECT_FALSE(ini.errorText().isEmpty());
    // The failed save still leaves the new value readable from memory.
    EXPECT_EQ(ini.ReadString("S", "K", ""), "v");
    EXPECT_TRUE(log.Lines().last().contains(">ERROR: >"));
}

}  // namespace

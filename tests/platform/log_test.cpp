/*
 * Tests LogFile. It checks the layout of an entry line, and checks that after each Add the file
 * holds exactly all entries in Windows-1252 with CRLF. It checks that an existing file is loaded
 * and kept, and that a file changed or deleted behind the log is rewritten from memory. The
 * fixture fixes the clock through SetClock, so line() can build the expected bytes with the same
 * stamp. The process-wide log that LogToApplication writes to is checked last.
 */
#include "platform/log.h"
#include "platform/locale_info.h"

#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kepo;
using kepo::test::readBytes;
using kepo::test::writeBytes;

namespace {

// A fixed moment, so every line written through makeLog carries a known stamp.
const QDateTime kWhen(QDate(2026, 3, 4), QTime(5, 6, 7));

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("KEPO.LOG");
        stamp = LogFile::FormatTimeStamp(kWhen);
    }
    LogFile makeLog()
    {
        LogFile log;
        log.SetClock([] { return kWhen; });
        log.SetFileName(path);
        return log;
    }
    // Expected bytes of one entry: the bracketed stamp, "Information>", the title and text as the
    // caller joins them, then CRLF.
    QByteArray line(const char* titleAndText)
    {
        return "[" + stamp.toLatin1() + "]Information>" + titleAndText + "\r\n";
    }

    QTemporaryDir dir;
    QString path;
    QString stamp;
};

TEST(LogFormat, LineLayoutAndTitleDoubling)
{
    struct Case {
        const char* title;
        const char* text;
        const char* expected;
    };
    // Doubling a title of ">>" gives ">>>>". With the ">" after "Information" and the separator,
    // that makes six '>' in a row.
    const Case cases[] = {
        {"SYSTEM: ", "ParentApp: FIT", "[T]Information>SYSTEM: >ParentApp: FIT"},
        {"A>B", "x>y", "[T]Information>A>>B>x>y"},      // only the title's ">" is doubled
        {">>", "", "[T]Information>>>>>>"},
        {"", "", "[T]Information>>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogFile::FormatLine("T", c.title, c.text), QString::fromLatin1(c.expected));
}

TEST(LogFormat, TimeStampHoldsDateAndTime)
{
    const QString s = LogFile::FormatTimeStamp(kWhen);
    EXPECT_TRUE(s.endsWith(" 05:06:07")) << s.toStdString();
    // The date part follows ShortDateText and so the locale; only the time format is fixed here.
    EXPECT_EQ(s, ShortDateText(kWhen.date()) + " 05:06:07");
}

TEST_F(LogFileTest, EveryEntryIsOnDiskInWindows1252WithCrLf)
{
    LogFile log = makeLog();
    ASSERT_TRUE(log.Add("SYSTEM: ", "------------------------------------- START ---"));
    EXPECT_EQ(readBytes(path), line("SYSTEM: >------------------------------------- START ---"));
    ASSERT_TRUE(log.Add("ERROR: ", QString::fromUtf8("Fehler bei der Datenbankconnection äß€")));
    EXPECT_EQ(readBytes(path), line("SYSTEM: >------------------------------------- START ---")
                                   + line("ERROR: >Fehler bei der Datenbankconnection \xE4\xDF\x80"));
    EXPECT_EQ(log.Count(), 2);
}

TEST_F(LogFileTest, ExistingFileIsLoadedAndKept)
{
    // Holds a high byte and a line that doesn't follow the entry layout, and both still count as
    // entries.
    const QByteArray old = "[01.01.2020 10:00:00]Information>SYSTEM: >alt \xFC\r\nfree text line\r\n";
    writeBytes(path, old);
    LogFile log = makeLog();
    ASSERT_EQ(log.Count(), 2);
    // Old bytes are read as Windows-1252.
    EXPECT_EQ(log.Lines().at(0), QString::fromUtf8("[01.01.2020 10:00:00]Information>SYSTEM: >alt ü"));
    ASSERT_TRUE(log.Add("SYSTEM: ", "neu"));
    // The old content stays byte for byte, with the new entry after it.
    EXPECT_EQ(readBytes(path), old + line("SYSTEM: >neu"));
}

// The file must read exactly as a rewrite of all entries would, however the
// old file ended.
TEST_F(LogFileTest, AppendingEqualsRewritingForIrregularFiles)
{
    struct Case {
        QByteArray before;
        QByteArray expectedPrefix;
    };
    // Each case's old bytes must turn into normalized CRLF lines once something is added.
    const Case cases[] = {
        {"a\nb\n", "a\r\nb\r\n"},          // LF line ends
        {"a\r\nb", "a\r\nb\r\n"},          // no final line break
        {"a\rb\r\n", "a\r\nb\r\n"},        // CR alone
        {"", ""},                          // empty file
    };
    for (const Case& c : cases) {
        writeBytes(path, c.before);
        LogFile log = makeLog();
        ASSERT_TRUE(log.Add("T", "x"));
        EXPECT_EQ(readBytes(path), c.expectedPrefix + line("T>x")) << c.before.toStdString();
        ASSERT_TRUE(log.Add("T", "y"));
        EXPECT_EQ(readBytes(path), c.expectedPrefix + line("T>x") + line("T>y"));
    }
}

TEST_F(LogFileTest, FileChangedBehindTheLogIsRewrittenFromMemory)
{
    LogFile log = makeLog();
    ASSERT_TRUE(log.Add("T", "1"));
    // A foreign overwrite is replaced by the entries in memory on the next Add.
    writeBytes(path, "something else entirely\r\n");
    ASSERT_TRUE(log.Add("T", "2"));
    EXPECT_EQ(readBytes(path), line("T>1") + line("T>2"));
    // A deleted file is recreated with all three entries.
    QFile::remove(path);
    ASSERT_TRUE(log.Add("T", "3"));
    EXPECT_EQ(readBytes(path), line("T>1") + line("T>2") + line("T>3"));
}

TEST_F(LogFileTest, UnwritableLocationFailsWithoutLosingEntries)
{
    LogFile log;
    log.SetClock([] { return kWhen; });
    log.SetFileName(dir.filePath("no-such-folder/KEPO.LOG"));
    EXPECT_FALSE(log.Add("T", "kept"));
    EXPECT_FALSE(log.LastError().isEmpty());
    // The entry stays in memory although writing it failed.
    EXPECT_EQ(log.Count(), 1);
    // A log without a file name refuses every Add.
    LogFile unnamed;
    EXPECT_FALSE(unnamed.Add("T", "x"));
}

TEST_F(LogFileTest, ApplicationLogReceivesEntriesOnlyWhenSet)
{
    // With no application log installed, the call does nothing.
    LogToApplication("T", "dropped");   // no log installed: nothing happens
    LogFile log = makeLog();
    SetApplicationLog(&log);
    // kLogError appears in the file as the "ERROR: " title.
    LogToApplication(kLogError, "kept");
    SetApplicationLog(nullptr);
    EXPECT_EQ(readBytes(path), line("ERROR: >kept"));
}

}  // namespace

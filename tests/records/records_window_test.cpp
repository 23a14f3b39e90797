// The main window's start with the order database and the fitting-record
// store: a new database file, an unreachable server, the store closed with
// the window.
#include "localization/texts.h"
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "platform/text_file.h"
#include "records/kepo_dm.h"
#include "records/order_database.h"
#include "workspace/ui/main_window.h"
#include "workspace/ui/nav_bar.h"
#include "records_test_support.h"
#include "../window_test_app.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kepo {
namespace {

// Each test gets a fresh temporary folder that serves as both program and working folder, holding
// the demo lens data, the system definitions and an empty DATA subfolder; the window itself is
// built only when a test calls Open, after it has written its settings.
class RecordsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::TestApplication();
        ASSERT_TRUE(dir.isValid());
        SetPrompter(&prompter);
        SetCurrentLanguageFile(nullptr);
        // The expected log and prompt texts are German, so the language is forced to DEU before
        // any window is built.
        SetLanguageOverride("DEU");
        // DATA matches DATABASE=\DATA in the settings; the tests expect the database file and the
        // record file to be created inside it.
        QDir(dir.path()).mkdir("DATA");
        QFile::copy(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/demo/KERARAD.DAT"), dir.filePath("KERARAD.DAT"));
        QFile::copy(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/SYSDATOK.DEF"), dir.filePath("SYSDATOK.DEF"));
    }
    void TearDown() override
    {
        // The window goes first, while the recording prompter is still installed, so anything
        // shown while it closes is still recorded.
        form.reset();
        SetPrompter(nullptr);
        SetLanguageOverride(QString());
    }
    void WriteSettings(const QByteArray& extra)
    {
        // Every test runs with the DATA database folder, no internet access and the template entry
        // r0=BaseCurve, which the first test expects among the order-item columns; a test's extra
        // sections are appended after these.
        test::WriteAll(dir.filePath("KEPO.INI"),
                  "[PATH]\r\nDATABASE=\\DATA\r\n[PARAMETER]\r\nInternetAccess=0\r\n[TEMPLATEID]\r\nr0=BaseCurve\r\n" + extra);
    }
    TFormLT& Open()
    {
        TShellOptions options;
        options.programFolder = dir.path();
        options.workingFolder = dir.path();
        options.screenWidth = 1920;
        // The fixture owns the window, so it lives until TearDown or the next Open.
        form = std::make_unique<TFormLT>(options);
        form->show();
        return *form;
    }
    QStringList LogLines() const
    {
        QStringList lines;
        ReadAnsiLines(dir.filePath("KEPO.LOG"), lines);
        return lines;
    }

    QTemporaryDir dir;
    RecordingPrompter prompter;
    std::unique_ptr<TFormLT> form;
};

TEST_F(RecordsWindow, StartCreatesTheDatabaseFileAndTheRecordFile)
{
    WriteSettings("");
    TFormLT& f = Open();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("DATA/KepO.sqlite")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("DATA/KEPODB.XML")));
    EXPECT_TRUE(f.OrderDatabase().IsConnected());
    EXPECT_TRUE(f.OrderDatabase().OrderItemColumns().contains("BaseCurve"));
    const QStringList log = LogLines();
    EXPECT_EQ(log.filter("SYSTEM: >Order database: SQLite").size(), 1) << log.join('\n').toStdString();
    EXPECT_EQ(log.filter("SYSTEM: >ClientData imperfect!").size(), 1);   // no master data yet
    EXPECT_TRUE(log.filter("Fehler bei der Datenbankconnection").isEmpty());
    EXPECT_EQ(f.KepoDM1().DBStatus(), 0);
    EXPECT_TRUE(prompter.entries().isEmpty());
}

TEST_F(RecordsWindow, UnreachableServerIsLoggedToldOnceAndTheFittingGoesOn)
{
    // Host is the temporary folder's path, where no server is expected to answer, so the
    // connection attempt fails.
    WriteSettings("[DATABASE]\r\nEngine=PostgreSQL\r\nHost=" + dir.path().toUtf8() + "\r\nPort=5999\r\nUser=kepo\r\n");
    TFormLT& f = Open();
    const QStringList log = LogLines();
    EXPECT_EQ(log.filter("ERROR: >Fehler bei der Datenbankconnection").size(), 1) << log.join('\n').toStdString();
    EXPECT_EQ(log.filter("Order database not reachable: PostgreSQL").size(), 1);
    // Exactly one prompt, and it is an error: the failure is told once.
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.entries()[0].kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.entries()[0].text.startsWith("Die Bestelldatenbank ist nicht erreichbar."));
    EXPECT_FALSE(f.OrderDatabase().IsConnected());

    // The fitting starts as always; the record store works without the database.
    EXPECT_EQ(f.PageCont->currentIndex(), kPageLensKind);
    QTest::mouseClick(f.Buttonhart, Qt::LeftButton);
    EXPECT_FALSE(f.OutlookBar->isLocked());
    EXPECT_EQ(f.KepoDM1().DBStatus(), 0);
    EXPECT_EQ(f.KepoDM1().Append({"kunde=Berg", "r0=7,8"}, 10), 0);
    // Appending a record without the database brings no second prompt.
    EXPECT_EQ(prompter.entries().size(), 1);
}

TEST_F(RecordsWindow, ClosingTheWindowWritesTheRecordFile)
{
    WriteSettings("");
    TFormLT& f = Open();
    ASSERT_EQ(f.KepoDM1().Append({"kunde=Anna Berg", "auge=OD", "r0=7,8"}, 10), 0);
    // Append keeps a journal file beside the record file; closing the window removes the journal
    // and leaves the records in KEPODB.XML, which a fresh store then reads back.
    EXPECT_TRUE(QFileInfo::exists(f.KepoDM1().JournalName()));
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("DATA/KEPODB.JNL")));
    TKepoDM1 again;
    again.setDataBaseName(dir.filePath("DATA/KEPODB.XML"));
    EXPECT_EQ(again.Search({"kunde=Anna Berg", "auge=OD"}), "ANNABERG|||||OD|");
}

}  // namespace
}  // namespace kepo

// The main window against the loopback server: the news ticker on show and
// the version check behind "Auf Updates prüfen", driven by real clicks.
#include "localization/texts.h"
#include "order_server/loopback_server.h"
#include "platform/locale_info.h"
#include "records/order_database.h"
#include "platform/prompter.h"
#include "platform/version.h"
#include "workspace/ui/main_window.h"
#include "workspace/ui/main_window_widgets.h"
#include "workspace/ui/nav_bar.h"
#include "workspace/ui/order_sheets.h"
#include "../window_test_app.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kepo {
namespace {

// Fixture giving each test its own program folder, a loopback web server and a recording prompter;
// the window is built only through Open, so a test can first write client data or pick the
// internet setting.
class OnlineWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::TestApplication();
        // Listening first makes server.url() valid before Open writes it into KEPO.INI; a failed
        // listen stops the test here.
        ASSERT_TRUE(server.listen());
        SetPrompter(&prompter);
        SetCurrentLanguageFile(nullptr);
        SetLanguageOverride("DEU");
        QDir(dir.path()).mkdir("DATA");
        QDir(dir.path()).mkdir("EXPORT");
        // These copies are not checked, so a missing resource shows up only in a later assertion,
        // such as the upload of KERARAD.DAT.
        QFile::copy(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/SYSDATOK.DEF"), dir.filePath("SYSDATOK.DEF"));
        QFile::copy(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/demo/KERARAD.DAT"), dir.filePath("KERARAD.DAT"));
        // The news file is stored as single-byte characters, not UTF-8, and the ticker test
        // expects "Neue Größen ab Januar!" on one line, so the window has to decode these bytes
        // and show the CRLF as a space.
        server.setFile("/NEWS-DEU.txt", "Neue Gr\xf6\xdf" "en\r\nab Januar!");
    }
    void TearDown() override
    {
        // The window is destroyed first, while the prompter is still installed, so anything it
        // reports on closing still lands in the recorder.
        form.reset();
        SetPrompter(nullptr);
        SetLanguageOverride(QString());
    }
    // The practice's master data in the order database the window opens.
    void WriteClient()
    {
        // Writes the client record into the SQLite file under DATA and closes the connection
        // before the window is built; the number "4711", the name and the mail address come back
        // in the upload calls.
        TOrderDatabase db;
        TOrderDatabaseSettings settings;
        settings.sqliteFile = dir.filePath("DATA/KepO.sqlite");
        ASSERT_TRUE(db.ConnectOrderDatabase(settings)) << db.LastError().toStdString();
        ASSERT_TRUE(db.SaveClientData({QString::fromUtf8("Augenoptik Müller"), "4711", "", "", "DE", "", "", "",
                                       "info@mueller-optik.de"}));
        db.Disconnect();
    }
    // Writes KEPO.INI with the internet switch and the loopback server's URL, then builds and
    // shows the window with program and working folder in one place; the fixture owns the window,
    // so the returned reference lasts until TearDown.
    TFormLT& Open(bool internetAccess)
    {
        QFile ini(dir.filePath("KEPO.INI"));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        // With InternetAccess=0 no news are fetched on opening, yet the update check and the
        // uploads below still reach WebServer.
        ini.write("[PATH]\r\nDATABASE=\\DATA\r\nEXPORT=\\EXPORT\r\n[PARAMETER]\r\nInternetAccess=" + QByteArray(internetAccess ? "1" : "0") +
                  "\r\nWebServer=" + server.url().toString().toLatin1() + "\r\nWebAddress=www.example.com\r\n");
        ini.close();
        TShellOptions options;
        options.programFolder = dir.path();
        options.workingFolder = dir.path();
        options.screenWidth = 1920;
        form = std::make_unique<TFormLT>(options);
        form->show();
        return *form;
    }
    static void Click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }

    QTemporaryDir dir;
    loopback::Server server;
    RecordingPrompter prompter;
    std::unique_ptr<TFormLT> form;
};

TEST_F(OnlineWindow, NewsArriveInTheTickerAfterTheWindowIsShown)
{
    TFormLT& f = Open(true);
    EXPECT_TRUE(f.isVisible());
    // Polls for up to five seconds, since the news arrive after the window is shown, not during
    // construction.
    QTRY_COMPARE_WITH_TIMEOUT(f.NewsTicker->text(), QString::fromUtf8("Neue Größen ab Januar!"), 5000);
    // Exactly one request, for the news file named after the "DEU" language override.
    ASSERT_EQ(server.gets.size(), 1);
    EXPECT_EQ(server.gets[0].path, "/NEWS-DEU.txt");
    EXPECT_TRUE(prompter.entries().isEmpty());
}

TEST_F(OnlineWindow, WithoutInternetAccessTheTickerStaysEmpty)
{
    TFormLT& f = Open(false);
    // A short wait gives a request that must not happen the chance to appear in server.gets.
    QTest::qWait(300);
    EXPECT_EQ(f.NewsTicker->text(), "");
    EXPECT_TRUE(server.gets.isEmpty());
}

TEST_F(OnlineWindow, VersionCheckButton)
{
    TFormLT& f = Open(false);
    server.setFile("/kepo.txt", "0.9.0.0");
    // Before a lens kind is chosen the navigation bar is locked, so this click reaches no server.
    Click(f.NavButton(QString::fromUtf8("Auf Updates prüfen")));   // locked: nothing asked
    EXPECT_TRUE(server.gets.isEmpty());

    // Choosing the hard lens unlocks the bar, which the assertion confirms before the real checks.
    Click(f.Buttonhart);
    ASSERT_FALSE(f.OutlookBar->isLocked());
    Click(f.NavButton(QString::fromUtf8("Auf Updates prüfen")));
    EXPECT_EQ(prompter.texts(),
              QStringList{QString::fromUtf8("Ihre KEPO Version ist nicht mehr aktuell! \r\nUpdate: www.example.com")});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);   // the busy cursor is gone again

    prompter.clear();
    // Serving the running version's own text gives the up-to-date message followed by that
    // version.
    server.setFile("/kepo.txt", GetVersionText().toUtf8());
    Click(f.NavButton(QString::fromUtf8("Auf Updates prüfen")));
    EXPECT_EQ(prompter.texts(), QStringList{QString::fromUtf8("Ihre KEPO Version ist aktuell! \r\n") + GetVersionText()});

    prompter.clear();
    // With the file gone from the server the check ends quietly, without any prompt.
    server.removeFile("/kepo.txt");
    Click(f.NavButton(QString::fromUtf8("Auf Updates prüfen")));
    EXPECT_TRUE(prompter.entries().isEmpty());
}

// Walks the file transfer page: the memo's preset text, choosing a file, a successful upload and
// one the server refuses.
TEST_F(OnlineWindow, FileTransferPage)
{
    WriteClient();
    TFormLT& f = Open(false);
    Click(f.Buttonhart);
    Click(f.NavButton("Easy File Transfer"));
    ASSERT_EQ(f.PageCont->currentWidget(), f.FileTransferSheet);
    EXPECT_TRUE(f.MessageMemo->isReadOnly());
    EXPECT_EQ(f.MessageMemo->toPlainText(),
              QString::fromUtf8("Bitte schreiben Sie hier Ihre Nachricht an das MORVA Service-Center."));
    EXPECT_FALSE(f.UploadButton->isEnabled());

    // The first click clears the memo for typing; later clicks keep the text.
    Click(f.MessageMemo->viewport());
    EXPECT_FALSE(f.MessageMemo->isReadOnly());
    EXPECT_EQ(f.MessageMemo->toPlainText(), "");
    QTest::keyClicks(f.MessageMemo, "Bitte pruefen");
    Click(f.MessageMemo->viewport());
    EXPECT_EQ(f.MessageMemo->toPlainText(), "Bitte pruefen");

    // A cancelled choice keeps the earlier one.
    QStringList answers{dir.filePath("KERARAD.DAT"), QString()};
    // ChooseUploadFile is replaced by a lambda handing out the queued answers in turn; the empty
    // second answer is the cancelled choice.
    f.ChooseUploadFile = [&answers] { return answers.takeFirst(); };
    Click(f.SelectButton);
    EXPECT_TRUE(f.UploadButton->isEnabled());
    // The label shows the path with the platform's separators, while AFile keeps the form QDir
    // returns.
    EXPECT_EQ(f.FileLabel->text(), QDir::toNativeSeparators(dir.filePath("KERARAD.DAT")));
    Click(f.SelectButton);
    EXPECT_EQ(f.AFile, dir.filePath("KERARAD.DAT"));
    EXPECT_TRUE(f.UploadButton->isEnabled());

    // The file goes to the file service, its location with the message by mail.
    Click(f.UploadButton);
    EXPECT_EQ(prompter.texts(), QStringList{"Erfolgreicher FileUpload!"});
    // One call per service: the first carries only the file name, the second the client as "number
    // - name" from WriteClient, the mail address and the typed message.
    ASSERT_EQ(server.calls.size(), 2);
    EXPECT_EQ(server.calls[0].param("afilename"), "KERARAD.DAT");
    EXPECT_EQ(server.calls[1].param("AClientID"), QString::fromUtf8("4711 - Augenoptik Müller"));
    EXPECT_EQ(server.calls[1].param("AName"), "info@mueller-optik.de");
    EXPECT_EQ(server.calls[1].param("AMessage"), "Bitte pruefen");
    EXPECT_TRUE(f.UploadButton->isEnabled());   // the same file can be sent again
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    prompter.clear();
    // Only UploadFile now fails; the failure message appears and the button stays enabled.
    server.setAnswer("IMyWebService.UploadFile", loopback::Answer::HttpError);
    Click(f.UploadButton);
    EXPECT_EQ(prompter.texts(), QStringList{"Der FileUpload war nicht erfolgreich!"});
    EXPECT_TRUE(f.UploadButton->isEnabled());

    // Screenshots are taken only when KEPO_SNAPSHOT_DIR is set; the English one needs English.MLD
    // in DATA before ApplyLanguage.
    if (qEnvironmentVariableIsSet("KEPO_SNAPSHOT_DIR")) {
        f.grab().save(qEnvironmentVariable("KEPO_SNAPSHOT_DIR") + "/file-transfer-DEU.png");
        QFile::copy(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/lang/English.MLD"), dir.filePath("DATA/English.MLD"));
        f.ApplyLanguage("ENG", &f);
        f.PageCont->setCurrentWidget(f.FileTransferSheet);
        f.MessageMemo->setReadOnly(true);
        f.MessageMemo->hide();
        f.MessageMemo->show();
        f.grab().save(qEnvironmentVariable("KEPO_SNAPSHOT_DIR") + "/file-transfer-ENG.png");
    }
}

// The order sheet's online button: two marked open rows go out as one
// document; only an accepted one marks them, a refused one leaves them open.
TEST_F(OnlineWindow, OnlineOrderOfTwoMarkedRowsFromTheOrderSheet)
{
    // Two open orders for the client, one per lens type, go straight into the window's own
    // database.
    WriteClient();
    TFormLT& f = Open(false);
    TOrderDatabase& db = f.OrderDatabase();
    QList<qint64> ids;
    for (const char* type : {"VANTO", "TELK"}) {
        const qint64 id = db.InsertOrderItem("anna", "15.12.2026 09:00:00", "Augenoptik Müller", "K", "BASIS");
        ASSERT_GT(id, 0);
        ASSERT_TRUE(db.SetOrderItemColumns(id, {{"CLTYPE", type}}));
        ids << id;
    }
    // Reads the order's Bestellmedium column, which stays empty until an upload is accepted.
    const auto medium = [&db](qint64 id) { return db.OrderItemById(id).text(0, "Bestellmedium"); };
    // The fitter's ticks in the grid (listing the orders clears earlier marks).
    const auto mark = [&] {
        for (qint64 id : ids) ASSERT_TRUE(db.SetMark(id, true));
    };
    Click(f.Buttonhart);   // a lens kind chosen: the navigation bar is free
    // Opens the order page through the navigation handler directly rather than a click.
    f.OutlookBarPages1Buttons0Click();
    TOrderSheets* sheets = f.findChild<TOrderSheets*>();
    ASSERT_NE(sheets, nullptr);
    ASSERT_EQ(f.PageCont->currentIndex(), kPageOrder);
    ASSERT_TRUE(sheets->MailOrderBtn->isEnabled());

    mark();
    // The refused upload must leave both rows with an empty medium and the list on the open
    // orders.
    server.setAnswer("IMorvaEOrder.UploadFile", loopback::Answer::False);
    QTest::mouseClick(sheets->MailOrderBtn, Qt::LeftButton);
    // Both marked rows go out in one call, as a single document.
    ASSERT_EQ(server.calls.size(), 1);   // the refused upload
    EXPECT_EQ(medium(ids[0]), "");
    EXPECT_EQ(medium(ids[1]), "");
    EXPECT_EQ(sheets->OrderStatBox->currentIndex(), 0);   // the open orders listed

    mark();
    prompter.clear();
    // Once accepted, both rows get medium "EMail" and today's short date, and the list switches to
    // the done orders.
    server.setAnswer("IMorvaEOrder.UploadFile", loopback::Answer::True);
    QTest::mouseClick(sheets->MailOrderBtn, Qt::LeftButton);
    EXPECT_EQ(prompter.texts(), QStringList{QString::fromUtf8("Ihre Bestellung wurde erfolgreich übertragen!")});
    for (qint64 id : ids) {
        EXPECT_EQ(medium(id), "EMail");
        EXPECT_EQ(db.OrderItemById(id).text(0, "generationDate"), ShortDateText(QDate::currentDate()));
    }
    EXPECT_EQ(sheets->OrderStatBox->currentIndex(), 1);   // the done orders listed
    ASSERT_EQ(server.calls.size(), 2);
    // The sent document stays in EXPORT under a name starting with "B", and the "afile" attachment
    // must match its bytes exactly.
    EXPECT_TRUE(sheets->XMLFileName.startsWith(dir.filePath("EXPORT/B")));
    QFile document(sheets->XMLFileName);
    ASSERT_TRUE(document.open(QIODevice::ReadOnly));
    EXPECT_EQ(server.calls[1].attachments.value("afile"), document.readAll());

    // Nothing marked any more: nothing is sent.
    prompter.clear();
    QTest::mouseClick(sheets->MailOrderBtn, Qt::LeftButton);
    EXPECT_EQ(server.calls.size(), 2);
}

}  // namespace
}  // namespace kepo

// The main window's use of the maker's server: news ticker, version check and
// the file-transfer page.
#include "workspace/ui/main_window.h"

#include "order_exchange/web_client.h"
#include "order_exchange/web_services.h"
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "platform/version.h"
#include "workspace/ui/main_window_widgets.h"
#include "workspace/ui/nav_bar.h"

#include "localization/texts.h"
#include "order_exchange/online_order.h"
#include "platform/log.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kepo {

// Creates the web client on first use from the INI's web settings and returns that same instance
// on every later call, so settings changed in the INI afterwards are not picked up.
TWebClient& TFormLT::Web()
{
    if (!FWeb) {
        FWeb = std::make_unique<TWebClient>(ReadWebSettings(FIni));
        // Qt stacks override cursors, so each busy=true push must be matched by a busy=false
        // restore or the busy cursor stays.
        FWeb->OnBusy = [](bool busy) {
            if (busy)
                QApplication::setOverrideCursor(Qt::BusyCursor);
            else
                QApplication::restoreOverrideCursor();
        };
    }
    return *FWeb;
}

void TFormLT::StartNewsDownload()
{
    QString language = QString::fromStdString(FState.CurrentLanguage);
    // A language stored in the state wins; only when it is empty does the system's CurrentLanguage
    // apply.
    if (language.isEmpty())
        language = CurrentLanguage();
    // The ticker's items, the first one empty, run as one line.
    LoadNewsAsync(Web(), language, [ticker = QPointer<TScrollText>(NewsTicker)](const QString& news) {
        // The QPointer becomes null if the ticker is destroyed before the download answers, and
        // the callback then does nothing.
        if (!ticker)
            return;
        QString line = news.simplified();
        // Each item is whitespace-collapsed and appended after three spaces; with text "A" and
        // news " B\n C " the ticker reads "A   B C".
        ticker->setText(ticker->text().isEmpty() ? line : ticker->text() + QStringLiteral("   ") + line);
        ticker->setActive(true);
    });
}

void TFormLT::OutlookBarPages2Buttons4Click()
{
    // While the navigation bar is locked the update check is ignored.
    if (OutlookBar->isLocked()) return;
    CheckVersion(Web(), GetVersionText(), CurrentPrompter());
}

// --- "Easy File Transfer": a file and a message to the maker's service centre ---

namespace {

// A memo that reports a click (MessageMemoClick) and, while read-only, shows
// its prompt in the current language.
class TClickMemo : public QPlainTextEdit {
public:
    // Keeps a click callback and a prompt callback; the prompt is called again each time the memo
    // is shown.
    TClickMemo(QWidget* parent, std::function<void()> clicked, std::function<QString()> prompt)
        : QPlainTextEdit(parent), m_clicked(std::move(clicked)), m_prompt(std::move(prompt))
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The callback runs before the base handling, so MessageMemoClick can clear and unlock the
        // memo before the press places the cursor.
        if (m_clicked)
            m_clicked();
        QPlainTextEdit::mousePressEvent(event);
    }
    void showEvent(QShowEvent* event) override
    {
        // While still read-only the prompt is rewritten on every show, so a language change
        // reaches it; once the user has unlocked the memo their text stays.
        if (isReadOnly())
            setPlainText(m_prompt());
        QPlainTextEdit::showEvent(event);
    }

private:
    std::function<void()> m_clicked;
    std::function<QString()> m_prompt;
};

// Stands in while the order database is not connected: no customer to send for.
class TNoOrderRows : public IOrderRows {
public:
    // Every member reports failure and fills nothing, so callers see no client, no open rows and
    // no marked orders.
    bool ReadClient(TClientData&) override { return false; }
    bool MarkedOpenRows(QList<TOrderRow>&) override { return false; }
    bool MarkOrdersSent(const QStringList&, const QString&) override { return false; }
};

QString UploadMessagePrompt()
{
    return Misc(QString::fromUtf8("Bitte schreiben Sie hier Ihre Nachricht an das MORVA Service-Center."),
                QStringLiteral("_TEXT_UploadMessage"));
}

}  // namespace

// Starts from a placeholder page (title label plus closing stretch) and inserts the file row, the
// message memo and the upload row before the stretch; the upload button stays disabled until a
// file is chosen.
QWidget* TFormLT::BuildFileTransferPage()
{
    QWidget* sheet = BuildPlaceholderPage("FileTransferSheet", QString::fromUtf8("Datenübertragung"), "Easy File Transfer");
    // The cast relies on BuildPlaceholderPage giving the sheet a QVBoxLayout.
    auto* layout = qobject_cast<QVBoxLayout*>(sheet->layout());
    auto* fileRow = new QHBoxLayout;
    SelectButton = new QPushButton(QString::fromUtf8("File auswählen"), sheet);
    SelectButton->setObjectName("SelectButton");
    SelectButton->setMinimumWidth(150);
    FileLabel = new QLabel(sheet);
    FileLabel->setObjectName("FileLabel");
    FileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileRow->addWidget(SelectButton);
    fileRow->addWidget(FileLabel, 1);
    MessageMemo = new TClickMemo(sheet, [this] { MessageMemoClick(); }, UploadMessagePrompt);
    MessageMemo->setObjectName("MessageMemo");
    MessageMemo->setReadOnly(true);
    MessageMemo->setPlainText(UploadMessagePrompt());
    MessageMemo->setMaximumWidth(700);
    MessageMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    UploadButton = new QPushButton("File Upload!", sheet);
    UploadButton->setObjectName("UploadButton");
    UploadButton->setMinimumWidth(150);
    UploadButton->setEnabled(false);
    auto* uploadRow = new QHBoxLayout;
    uploadRow->addWidget(UploadButton);
    uploadRow->addStretch(1);
    // The placeholder holds the title and the stretch, so count is 2 and at is 1; the three
    // inserts take positions 1, 2 and 3 and the stretch moves to 4.
    const int at = layout->count() - 1;   // before the closing stretch
    layout->insertLayout(at, fileRow);
    layout->insertWidget(at + 1, MessageMemo, 1);
    layout->insertLayout(at + 2, uploadRow);
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectButtonClick(); });
    connect(UploadButton, &QPushButton::clicked, this, [this] { UploadButtonClick(); });
    return sheet;
}

void TFormLT::MessageMemoClick()
{
    // Only the first click on the read-only prompt clears and unlocks it; later clicks leave the
    // user's text alone.
    if (!MessageMemo->isReadOnly())
        return;
    MessageMemo->clear();
    MessageMemo->setReadOnly(false);
}

void TFormLT::SelectButtonClick()
{
    // A set ChooseUploadFile hook replaces the file dialog.
    const QString chosen = ChooseUploadFile
                               ? ChooseUploadFile()
                               : QFileDialog::getOpenFileName(this, QString::fromUtf8("File auswählen"));
    if (chosen.isEmpty())
        return;   // cancelled: the earlier choice stays
    AFile = chosen;
    UploadButton->setEnabled(true);
    // The label shows native separators; AFile keeps the path as returned.
    FileLabel->setText(QDir::toNativeSeparators(AFile));
}

void TFormLT::UploadButtonClick()
{
    // Disabled for the length of the upload so a second click cannot start another; it is enabled
    // again after success and after a caught exception alike.
    UploadButton->setEnabled(false);
    TNoOrderRows noDatabase;
    // The cast gives both branches the type IOrderRows&; the fallback object lives until the end
    // of this method, past the upload call.
    IOrderRows& rows = OrderRows() ? *OrderRows() : static_cast<IOrderRows&>(noDatabase);
    try {
        UploadFileWithMessage(AFile, MessageMemo->toPlainText(), rows, Web(), CurrentPrompter());
    } catch (const std::exception& e) {
        WriteLog(kLogError, QString::fromLocal8Bit(e.what()));
        CurrentPrompter().error(Misc(QStringLiteral("Der FileUpload war nicht erfolgreich!"),
                                     QStringLiteral("_t_Upload_failed")));
    }
    UploadButton->setEnabled(true);
}

TOnlineOrder::Result TFormLT::SendOnlineOrder()
{
    TNoOrderRows noDatabase;
    IOrderRows& rows = OrderRows() ? *OrderRows() : static_cast<IOrderRows&>(noDatabase);
    TOnlineOrderEnv env;
    env.programFolder = FProgramFolder;
    // An absent PATH/EXPORT entry yields an empty export setting.
    env.exportSetting = FIni.ReadString(QStringLiteral("PATH"), QStringLiteral("EXPORT"), QString());
    env.versionText = GetVersionText();
    env.now = QDateTime::currentDateTime();
    env.log = &FLog;
    return FOnlineOrder.Run(rows, MyXMLOrder, Web(), env, CurrentPrompter());
}

IOrderRows* TFormLT::OrderRows()
{
    // No database or a lost connection gives null, even if a row wrapper was created earlier.
    if (!FOrderDatabase || !FOrderDatabase->IsConnected())
        return nullptr;
    // The wrapper is made once, on the first call with a connected database, and reused
    // afterwards.
    if (!FOrderRows)
        FOrderRows = std::make_unique<TOrderDatabaseRows>(*FOrderDatabase);
    return FOrderRows.get();
}

}  // namespace kepo

// The main window's use of the maker's server: news ticker and version check.
#include "workspace/ui/main_window.h"

#include "order_exchange/web_client.h"
#include "order_exchange/web_services.h"
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "platform/version.h"
#include "workspace/ui/main_window_widgets.h"
#include "workspace/ui/nav_bar.h"

#include <QApplication>
#include <QPointer>

namespace kepo {

TWebClient& TFormLT::Web()
{
    if (!FWeb) {
        FWeb = std::make_unique<TWebClient>(ReadWebSettings(FIni));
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
    if (language.isEmpty())
        language = CurrentLanguage();
    // The ticker's items, the first one empty, run as one line.
    LoadNewsAsync(Web(), language, [ticker = QPointer<TScrollText>(NewsTicker)](const QString& news) {
        if (!ticker)
            return;
        QString line = news.simplified();
        ticker->setText(ticker->text().isEmpty() ? line : ticker->text() + QStringLiteral("   ") + line);
        ticker->setActive(true);
    });
}

void TFormLT::OutlookBarPages2Buttons4Click()
{
    if (OutlookBar->isLocked()) return;
    CheckVersion(Web(), GetVersionText(), CurrentPrompter());
}

}  // namespace kepo

// kepo_snapshot: renders the real main window offscreen at its design size
// (1329 x 628) and saves it as PNG. Runs in the working folder like qorfit.
// Usage: kepo_snapshot <output.png> [page index to show]
//        kepo_snapshot --template     writes Default.MLD into the data folder
#include "localization/multix.h"
#include "platform/prompter.h"
#include "workspace/ui/main_window.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStackedWidget>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("KEPO Anpassmodul");
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: kepo_snapshot <output.png> [page] | --template\n");
        return 2;
    }
    const bool writeTemplate = args[1] == "--template";
    kepo::ApplyVisualStyle();
    kepo::RecordingPrompter prompter;   // no message box offscreen
    kepo::SetPrompter(&prompter);

    int rc = 0;
    {
        kepo::TShellOptions options;
        options.screenWidth = 1920;   // a desktop screen: no scaling
        kepo::TFormLT form(options);
        form.resize(1329, 628);
        form.show();
        if (writeTemplate) {
            // The same template the PORLEN hint box writes on a double click.
            const bool ok = form.MultiX()->FileFill("Default", {&form});
            QTextStream(ok ? stdout : stderr)
                << (ok ? form.MultiX()->LNGDIR() + "Default.MLD" : form.MultiX()->errorText()) << "\n";
            form.close();
            kepo::SetPrompter(nullptr);
            return ok ? 0 : 1;
        }
        if (args.size() > 2) {
            bool ok = false;
            const int page = args[2].toInt(&ok);
            if (ok && page >= 0 && page < form.PageCont->count()) {
                form.PageCont->setCurrentIndex(page);
                form.TopPageControl->setCurrentIndex(page <= 6 || page == 8 ? page : 7);
            }
        }
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        const QImage image = form.grab().toImage();
        if (!image.save(args[1], "PNG")) {
            std::fprintf(stderr, "kepo_snapshot: cannot write %s\n", qPrintable(args[1]));
            rc = 1;
        } else {
            QTextStream(stdout) << args[1] << " (" << image.width() << " x " << image.height() << ")\n";
        }
        for (const QString& t : prompter.texts()) QTextStream(stderr) << "message: " << t << "\n";
        form.close();
    }
    kepo::SetPrompter(nullptr);
    return rc;
}

// kepo_snapshot: renders the real main window offscreen and saves it as PNG.
// Runs in the working folder like qorfit (KEPO.INI next to the program,
// KERARAD.DAT in the current folder).
//
// Usage: kepo_snapshot <output.png> [options]
//   [page]              show PageCont page <page> as it is (no proposal)
//   --propose           choose the lens kind as a fitter would ("Formstabile
//                       Linse", or "Weiche Linse" for --family 6) and show the
//                       page the proposal chose; a stored fitting resumes
//   --family <0..8>     then press the family's navigation button
//   --subtype <t>       then click item t of the family's "TYP:" group
//   --lang <code>       locale abbreviation (ENG, DEU, ESN, ...)
//   --size <W>x<H>      window size (default 1329x628); the screen width
//                       follows it, so the window scales as on that screen
// kepo_snapshot --template     writes Default.MLD into the data folder
#include "localization/multix.h"
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "workspace/model/page_controls.h"
#include "workspace/ui/main_window.h"
#include "workspace/ui/main_window_widgets.h"
#include "workspace/ui/nav_bar.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextStream>

#include <cstdio>

namespace {

kepo::TRadioGroup* SubTypeGroup(kepo::TFormLT& form, int family)
{
    switch (family) {
    case kepo::kFamilyVanto: return form.VANTORadioGroup;
    case kepo::kFamilyTelk: return form.TELKRadioGroup;
    case kepo::kFamilyZu: return form.ZURadioGroup;
    case kepo::kFamilyKeratoconus: return form.KERARadioGroup;
    case kepo::kFamilyPorlen: return form.PORLENRadioGroup;
    case kepo::kFamilySoft: return form.SoftLensRadioGroup;
    default: return nullptr;
    }
}

void Settle()
{
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("KEPO");
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr,
                     "usage: kepo_snapshot <output.png> [page] [--propose] [--family F] [--subtype T]"
                     " [--lang CODE] [--size WxH] | --template\n");
        return 2;
    }
    const bool writeTemplate = args[1] == "--template";
    int page = -1, family = -1, subtype = -1;
    bool propose = false;
    QSize size(1329, 628);
    for (int i = 2; i < args.size(); ++i) {
        const QString a = args[i];
        const QString next = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == "--propose") {
            propose = true;
        } else if (a == "--family") {
            family = next.toInt();
            propose = true;
            ++i;
        } else if (a == "--subtype") {
            subtype = next.toInt();
            ++i;
        } else if (a == "--lang") {
            kepo::SetLanguageOverride(next);
            ++i;
        } else if (a == "--size") {
            const QStringList wh = next.split('x');
            if (wh.size() == 2) size = QSize(wh[0].toInt(), wh[1].toInt());
            ++i;
        } else {
            bool ok = false;
            page = a.toInt(&ok);
            if (!ok) {
                std::fprintf(stderr, "kepo_snapshot: unknown argument %s\n", qPrintable(a));
                return 2;
            }
        }
    }
    kepo::ApplyVisualStyle();
    kepo::RecordingPrompter prompter;   // no message box offscreen; questions answered Yes
    prompter.setDefaultAnswer(true);
    kepo::SetPrompter(&prompter);

    int rc = 0;
    {
        kepo::TShellOptions options;
        options.screenWidth = size.width() >= 1329 ? 1920 : size.width();
        kepo::TFormLT form(options);
        form.resize(size);
        form.show();
        Settle();
        if (writeTemplate) {
            // The same template the PORLEN hint box writes on a double click.
            const bool ok = form.MultiX()->FileFill("Default", {&form});
            QTextStream(ok ? stdout : stderr)
                << (ok ? form.MultiX()->LNGDIR() + "Default.MLD" : form.MultiX()->errorText()) << "\n";
            form.close();
            kepo::SetPrompter(nullptr);
            return ok ? 0 : 1;
        }
        if (page >= 0 && page < form.PageCont->count()) {
            form.PageCont->setCurrentIndex(page);
            form.TopPageControl->setCurrentIndex(page <= 6 || page == 8 ? page : 7);
        }
        if (propose) {
            if (form.PageCont->currentIndex() == kepo::kPageLensKind)
                QTest::mouseClick(family == kepo::kFamilySoft ? form.Buttonweich : form.Buttonhart, Qt::LeftButton);
            Settle();
            if (family >= 0 && family != form.State().seite)
                form.OutlookBarPages0ButtonsClick(kepo::NavTagOfFamily(family));
            if (kepo::TRadioGroup* g = SubTypeGroup(form, form.State().seite); g && subtype >= 0)
                if (QWidget* item = g->itemButton(subtype)) QTest::mouseClick(item, Qt::LeftButton);
        }
        Settle();
        if (qEnvironmentVariableIsSet("KEPO_SNAPSHOT_SIZES")) {
            for (int i = 0; i < form.PageCont->count(); ++i)
                QTextStream(stderr) << form.PageCont->widget(i)->objectName() << " "
                                    << form.PageCont->widget(i)->minimumSizeHint().width() << "x"
                                    << form.PageCont->widget(i)->minimumSizeHint().height() << "\n";
            QTextStream(stderr) << "nav " << form.OutlookBar->minimumSizeHint().height() << " top "
                                << form.TopPageControl->minimumSizeHint().width() << "\n";
        }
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

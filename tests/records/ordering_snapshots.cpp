// Renders the order view dialog, the order sheet with a few rows, the
// master-data sheet and the small dialogs, in German and English, into PNG
// files: ordering_snapshots [output folder].
#include "localization/multix.h"
#include "localization/texts.h"
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "platform/text_file.h"
#include "records/order_database.h"
#include "records/ui/aux_dialogs.h"
#include "records/ui/order_view_form.h"
#include "platform/app_paths.h"
#include "workspace/ui/main_window.h"
#include "workspace/ui/nav_bar.h"
#include "workspace/ui/order_sheets.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>

using namespace kepo;

namespace {

void Save(QWidget& w, const QString& folder, const QString& name)
{
    // Grabs the widget as it is painted now and writes it as name.png in the folder, then prints
    // the path on stdout so the caller can see which files were produced.
    const QString path = QDir(folder).filePath(name + ".png");
    w.grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

// Builds a fresh temporary program folder for each language, so both passes start from the same
// resource copies and share no database; the folder goes away when the QTemporaryDir goes out of
// scope.
void Render(const QString& folder, const QString& lang)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("DATA");
    // QFileInfo::fileName drops the "demo/" prefix, so the demo hand-over lands in the folder root
    // beside KEPO.INI and SYSDATOK.DEF.
    for (const char* f : {"KEPO.INI", "SYSDATOK.DEF", "demo/KERARAD.DAT"})
        QFile::copy(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/") + f, dir.filePath(QFileInfo(f).fileName()));
    QFile::copy(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/lang/English.MLD"), dir.filePath("DATA/English.MLD"));
    // Language and decimal separator are set before TFormLT is constructed; ENG gets '.', every
    // other language ',' (DEU here).
    SetCurrentLanguageFile(nullptr);
    SetLanguageOverride(lang);
    SetDecimalSeparatorOverride(lang == u"ENG" ? u'.' : u',');
    TShellOptions options;
    options.programFolder = dir.path();
    options.workingFolder = dir.path();
    options.screenWidth = 1280;
    TFormLT form(options);
    form.show();
    // The client data is saved and then loaded back, so the sheets render from what the order
    // database holds rather than from the local struct.
    TOrderDatabase& db = form.OrderDatabase();
    TClientData client;
    client.clientName = QString::fromUtf8("Augenoptik Süß");
    client.street = QString::fromUtf8("Hauptstraße 1");
    client.city = "Ulm";
    client.zip = "89073";
    client.phone = "0731 123456";
    client.fax = "0731 123457";
    client.clientid = "4711";
    client.responsemail = "info@optik.example";
    client.isoCountryCode = "DE";
    db.SaveClientData(client);
    db.LoadClientData();
    // Umlauts and apostrophes go through fromUtf8, so these texts reach the database and the
    // pictures as the intended characters.
    for (const char* f : {"Anna Berger", "Jörg D'Arc", "Max Huber"}) db.InsertFitter(QString::fromUtf8(f));
    // Each entry becomes one open order item; the first two are the right and left eye of one
    // commission.
    const struct {
        const char* ref;
        const char* eye;
        const char* type;
        const char* geom;
        const char* fitter;
        const char* notice;
    } rows[] = {{"O'Brien, Anna", "Rechts", "VANTO", "RT", "Anna Berger", "Kunde wünscht Abholung"},
                {"O'Brien, Anna", "Links", "VANTO", "RT", "Anna Berger", ""},
                {"Müller, Jürgen", "Rechts", "ZU 2", "", "Jörg D'Arc", "Eilig"},
                {"Schäfer, Eva", "Links", "noxFlat", "", "Max Huber", ""}};
    for (const auto& r : rows) {
        // Every row gets the same creator, time, client and delivery type BASIS; the returned id
        // addresses the columns set next, where BaseCurve and Diameter use comma decimals.
        const qint64 id = db.InsertOrderItem("fitter", "15.12.2026 10:00", client.clientName, QString::fromUtf8(r.ref), "BASIS");
        db.SetOrderItemColumns(id, {{"EyeSide", r.eye}, {"CLTYPE", r.type}, {"CLGEOM", r.geom},
                                    {"Fitter", QString::fromUtf8(r.fitter)}, {"Notice", QString::fromUtf8(r.notice)},
                                    {"BaseCurve", "7,80"}, {"Diameter", "9,60"}});
    }
    // LoadClientFields copies the stored client data into the sheet fields before any page is
    // shown.
    auto* sheets = form.findChild<TOrderSheets*>();
    sheets->LoadClientFields();
    // Goes back to the proposal page, unlocks the bar and opens the order list; processEvents lets
    // layout and painting finish before the grab.
    form.OutlookBarPages0ButtonsClick(0);
    form.OutlookBar->setLocked(false);
    form.OutlookBarPages1Buttons0Click();
    QApplication::processEvents();
    Save(form, folder, "OrderSheet_" + lang);
    // Switches to the master-data page, which lists the three fitters inserted above.
    form.OutlookBarPages2Buttons3Click();
    QApplication::processEvents();
    Save(form, folder, "MasterDataSheet_" + lang);

    // The same order view dialog is grabbed twice, first without and then with ACL; the second
    // pass calls SetIniName again before SetAcl(true) and reuses the context set here.
    TOrderViewForm* view = sheets->OrderView();
    form.ApplyLanguage(lang, view);
    view->SetValueList({"Kommission=O'Brien, Anna", "Auge=OD", "typ=VANTO", "uTyp=-RT", "r0=?", "r0fl=7.850",
                        "r0st=7.550", "dg=9.600", "eps1=0.500", "DPTFL=-2.000", "ACL=ECL"});
    view->SetIniName(form.IniName(), CCTransformer(lang));
    view->SetAcl(false);
    TOrderViewContext context;
    context.commission = "O'Brien, Anna";
    context.database = &db;
    view->SetContext(context);
    view->show();
    QApplication::processEvents();
    Save(*view, folder, "OrderViewForm_" + lang);
    view->close();
    view->SetIniName(form.IniName(), CCTransformer(lang));
    view->SetAcl(true);
    view->show();
    QApplication::processEvents();
    Save(*view, folder, "OrderViewFormAcl_" + lang);
    view->close();

    // BemForm and LTVForm share one show, grab and close sequence; only BemForm gets a prompt
    // text, and each picture is named after the dialog's objectName.
    for (QDialog* d : std::initializer_list<QDialog*>{sheets->BemForm, sheets->LTVForm}) {
        form.ApplyLanguage(lang, d);
        if (d == sheets->BemForm)
            sheets->BemForm->setPrompt(Misc("Geben Sie hier bitte Ihren gewünschten Kommissionnamen zur Bestellposition ein:",
                                            "_t_inf_refernce"));
        d->show();
        QApplication::processEvents();
        Save(*d, folder, d->objectName() + "_" + lang);
        d->close();
    }
    // The detail form is filled from key/value pairs like a stored order row; SetFormTexts gets
    // six texts, of which the last three are empty.
    TDetailForm* details = sheets->DetailForm;
    form.ApplyLanguage(lang, details);
    for (const auto& [k, v] : {std::pair{"referenceName", "O'Brien, Anna"}, {"EyeSide", "Rechts"}, {"Fitter", "Anna Berger"},
                               {"EXCHANGE", "m.R."}, {"PRISM", "1,5"}, {"Notice", "Kunde wünscht Abholung"},
                               {"Bestellmedium", "Fax"}, {"generationDate", "15.12.2026"}})
        details->addDataField(k, QString::fromUtf8(v));
    details->SetFormTexts({"VANTO RT", "r0 7,80 / 7,55   dg 9,60", "eps 0,5", "", "", ""});
    details->show();
    QApplication::processEvents();
    Save(*details, folder, "DetailForm_" + lang);
    details->close();
    TAboutBox about(&form);
    form.ApplyLanguage(lang, &about);
    about.SetVersion("1.0.0", "15.12.2026");
    about.show();
    QApplication::processEvents();
    Save(about, folder, "AboutBox_" + lang);
    // Closing the form ends this language pass; the next Render call builds a new form in a new
    // folder.
    form.close();
}

}  // namespace

int main(int argc, char** argv)
{
    // The platform variable must be set before QApplication exists; offscreen rendering needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplyVisualStyle();
    // Every question the program asks is answered "no" without blocking; the prompter is
    // unregistered before it goes out of scope at the end of main.
    RecordingPrompter prompter;
    prompter.setDefaultAnswer(false);
    SetPrompter(&prompter);
    // The output folder is argv[1] or the current directory and is created if missing; German
    // pictures are written first, then English.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    Render(folder, QStringLiteral("DEU"));
    Render(folder, QStringLiteral("ENG"));
    SetPrompter(nullptr);
    return 0;
}

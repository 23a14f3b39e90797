// Renders the four refraction dialogs with a realistic lens, in German and
// English, into PNG files: refraction_dialog_snapshots [output folder].
#include "localization/multix.h"
#include "localization/texts.h"
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "refraction/ui/bref_form.h"
#include "refraction/ui/bref_wlsph_form.h"
#include "refraction/ui/overrefraction_forms.h"
#include "workspace/ui/main_window.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

using namespace kepo;

namespace {

// Settings file from the test sources, used by all four dialogs.
const QString kIni = QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/KEPO.INI");

// Rigid lens shared by three dialogs; positions matter, since the toric copy below replaces
// entries 6, 9, 10 and 11 by index.
const QStringList kRigid{"Kommission=Muster", "Auge=OD", "r0flHH=7,9", "r0stHH=7,7", "AxisHH=5", "zf=0",
                         "typ=VANTO", "uTyp=AS 6", "eps=0.600", "r0=7.850", "r0st=?", "r0fl=?", "dg=9.600"};
const QStringList kSoft{"Kommission=Muster", "Auge=OS", "typ=T-ARC DT", "uTyp=T-ARC DT", "r0=8,60", "dg=14,20",
                        "d0=8,00", "sw1= A"};

// Sets the edits by control name and then runs after, all inside the form's Run, so the handlers
// called in after see the filled texts.
void Fill(TRefractionForm& form, const QList<QPair<QString, QString>>& values, const std::function<void()>& after)
{
    form.Run([&] {
        for (const auto& [name, text] : values) form.Logic().Form().SetText(name, text);
        after();
    });
}

// Grabs the widget as shown into name.png in the folder and prints the path on standard output.
void Save(QWidget& w, const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name + ".png");
    w.grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

void Render(const QString& folder, const QString& lang)
{
    TMultiX multix;
    multix.setLNGDIR(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/lang"));
    // English loads its language file from the test sources, German works without one; language
    // and decimal separator are then set to match, so numbers render with a dot in English and a
    // comma in German.
    if (lang == u"ENG") multix.LoadLanguage(QStringLiteral("English"), {});
    else SetCurrentLanguageFile(nullptr);
    SetLanguageOverride(lang);
    SetDecimalSeparatorOverride(lang == u"ENG" ? u'.' : u',');
    // Read after the language is chosen, so each form's properties are filled for that language.
    const IniFile* file = CurrentLanguageFile().get();

    TBRefForm bref;
    multix.FillProps({&bref}, file);
    bref.SetIniName(kIni);
    bref.SetValueList(kRigid);
    bref.SetAcl(true);
    bref.show();
    Fill(bref, {{"SPHEdit", "-2,00"}, {"CYLEdit", "-1,00"}, {"AXISEdit", "90"}, {"HSAEdit", "12,0"}},
         [&] {
             bref.BRef().SPHEditChange(QStringLiteral("SPHEdit"));
             bref.BRef().FieldExit(QStringLiteral("HSAEdit"));
         });
    Save(bref, folder, "BRefForm_" + lang);
    bref.close();

    TUeberClForm ueber;
    multix.FillProps({&ueber}, file);
    ueber.SetIniName(kIni);
    QStringList toric = kRigid;
    // Toric variant: the type with a trailing blank, r0 absent, r0st and r0fl given, plus an eps1
    // entry.
    toric[6] = "typ=VANTO-RT ";
    toric[9] = "r0=?";
    toric[10] = "r0st=7.550";
    toric[11] = "r0fl=7.850";
    toric << "eps1=0.500";
    ueber.SetValueList(toric);
    ueber.show();
    Fill(ueber, {{"RFLEdit", "7,80"}, {"FFLEdit", "-3,00"}, {"SPHEdit", "-0,50"}, {"CYLEdit", "-0,75"},
                 {"AXISEdit", "10"}, {"HSAEdit", "12,0"}, {"INKLEdit", "0"}},
         [&] {
             TFormModel& f = ueber.Logic().Form();
             f.ShowAll({"AXISEdit", "HSAEdit", "INKLEdit", "MATBoxE"}, true);
             // Select is followed by an explicit call to the selection handler.
             f.Select("MATBoxE", 6);
             ueber.UeberCl().MATBoxESelect();
             ueber.UeberCl().FieldExit(QStringLiteral("INKLEdit"));
         });
    Save(ueber, folder, "UeberClForm_" + lang);
    ueber.close();

    TURefForm uref;
    multix.FillProps({&uref}, file);
    uref.SetIniName(kIni);
    uref.SetValueList(kRigid + QStringList{"Dptfl=-2,00", "r0flML=7,85", "r0stML=7,85", "r0ML=7,85", "nML=1.443"});
    uref.SetNewData(false);
    uref.show();
    Fill(uref, {{"SPHEdit", "-0,75"}, {"CYLEdit", "-0,50"}, {"AXISEdit", "180"}, {"HSAEdit", "12,0"}, {"INKLEdit", "0"}},
         [&] {
             uref.URef().AdditionalBtnClick();
             uref.URef().FieldExit(QStringLiteral("INKLEdit"));
         });
    Save(uref, folder, "URefForm_" + lang);
    uref.close();

    TBRefWLSphForm soft;
    multix.FillProps({&soft}, file);
    soft.SetIniName(kIni);
    soft.SetValueList(kSoft);
    soft.show();
    Fill(soft, {{"SPHEdit", "-4,00"}, {"CYLEdit", "-2,00"}, {"AEdit", "20"}, {"HSAEdit", "12"}, {"VISUSEdit", "1,0"}},
         [&] {
             soft.Soft().Form().Show("AEdit");
             soft.Soft().FieldExit(QStringLiteral("VISUSEdit"));
             soft.Soft().Form().Select("TYPBox", 1);
             soft.Soft().TYPBoxSelect();
         });
    Save(soft, folder, "BRefWLSphForm_" + lang);
    soft.close();
}

}  // namespace

int main(int argc, char** argv)
{
    // Set before QApplication exists, so the dialogs render without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplyVisualStyle();
    RecordingPrompter prompter;
    // Questions raised while rendering are answered yes without waiting for input.
    prompter.setDefaultAnswer(true);
    SetPrompter(&prompter);
    // The output folder is the first argument or the current folder, created if needed.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    Render(folder, QStringLiteral("DEU"));
    Render(folder, QStringLiteral("ENG"));
    SetPrompter(nullptr);
    return 0;
}

// The main window on the offscreen platform: start-up, language, navigation
// lock, scaling and close, driven through the real controls.
#include "localization/texts.h"
#include "platform/locale_info.h"
#include "platform/log.h"
#include "platform/prompter.h"
#include "platform/text_file.h"
#include "workspace/ui/main_window.h"
#include "workspace/ui/main_window_widgets.h"
#include "workspace/ui/nav_bar.h"
#include "../window_test_app.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kepo {
namespace {

// An ASSERT inside a void helper returns only from the helper: a failed open skips the write but
// not the rest of the calling test.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Each test gets a fresh temporary program folder. It holds a DATA subfolder, a settings file that
// points the database and templates into that folder with internet access off, a hand-over file
// and a copy of the system definition file.
class ShellWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::TestApplication();
        ASSERT_TRUE(dir.isValid());
        // The recording prompter is registered globally, so the tests can read every message the
        // window shows.
        SetPrompter(&prompter);
        // Language state is global. It is reset here and again in TearDown, so one test's locale
        // or language file cannot carry over into the next.
        SetCurrentLanguageFile(nullptr);
        SetLanguageOverride("DEU");
        QDir(dir.path()).mkdir("DATA");
        WriteSettings("[PATH]\r\nDATABASE=\\DATA\r\nTEMPLATES=\\TEMPLATES\r\n[PARAMETER]\r\nInternetAccess=0\r\n");
        WriteHandOver("X");
        QFile::copy(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/SYSDATOK.DEF"), dir.filePath("SYSDATOK.DEF"));
    }
    void TearDown() override
    {
        // The window is destroyed before the prompter is unregistered, so messages shown while
        // closing still reach the recorder.
        form.reset();
        SetPrompter(nullptr);
        SetLanguageOverride(QString());
        SetCurrentLanguageFile(nullptr);
    }
    void WriteSettings(const QByteArray& text) { WriteFile(dir.filePath("KEPO.INI"), text); }
    // The demo hand-over with `anpstr` as its stored fitting string (line 23).
    void WriteHandOver(const QByteArray& anpstr)
    {
        QFile demo(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/demo/KERARAD.DAT"));
        ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
        // The demo file is split on LF only. The replaced line gets its CR back so the file keeps
        // CRLF endings.
        QList<QByteArray> lines = demo.readAll().split('\n');
        ASSERT_GT(lines.size(), 23);
        // Index 22 is the 23rd line; the size check above ensures it exists.
        lines[22] = anpstr + '\r';
        WriteFile(dir.filePath("KERARAD.DAT"), lines.join('\n'));
    }

    // Each call replaces and destroys the window held in form. show false lets the scaling test
    // read sizes from a window never shown.
    TFormLT& Open(std::optional<int> screenWidth = 1920, bool show = true)
    {
        TShellOptions options;
        options.programFolder = dir.path();
        options.workingFolder = dir.path();
        options.screenWidth = screenWidth;
        form = std::make_unique<TFormLT>(options);
        if (show) form->show();
        return *form;
    }
    QStringList LogLines() const
    {
        QStringList lines;
        ReadAnsiLines(dir.filePath("KEPO.LOG"), lines);
        return lines;
    }
    // Clicks the widget's centre with the left button. A null widget fails the assertion and skips
    // only the click.
    static void Click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }

    QTemporaryDir dir;
    RecordingPrompter prompter;
    std::unique_ptr<TFormLT> form;
};

TEST_F(ShellWindow, StartWritesStartLinesAndReadsSettings)
{
    TFormLT& f = Open();
    const QStringList log = LogLines();
    ASSERT_GE(log.size(), 3);
    // The first line ends with the START banner from StartLogText. The language line is found with
    // a differently spaced "SYSTEM : >" prefix, and only once.
    EXPECT_TRUE(log[0].endsWith("Information>SYSTEM: >" + QString(37, '-') + " START " + QString(55, '-'))) << log[0].toStdString();
    EXPECT_TRUE(log[1].contains("SYSTEM: >ParentApp: ")) << log[1].toStdString();
    EXPECT_TRUE(log.filter("SYSTEM : >CurrentLanguage DEU").size() == 1);
    EXPECT_EQ(f.StatusBar->panelText(0), "Anpasser :");
    EXPECT_TRUE(f.StatusBar->panelText(2).startsWith("ParentApp: "));
    EXPECT_TRUE(f.StatusBar->panelText(3).startsWith("Version: "));
    // DataDir is DATABASE=\DATA joined to the program folder, and DatabaseName adds KEPODB.XML to
    // it.
    EXPECT_EQ(QDir::cleanPath(QString::fromStdString(f.State().DataDir)), QDir::cleanPath(dir.filePath("DATA")));
    EXPECT_EQ(QString::fromStdString(f.State().DatabaseName), QDir(dir.path()).filePath("DATA/KEPODB.XML"));
    EXPECT_EQ(QDir::cleanPath(f.TemplatePath()), QDir::cleanPath(dir.filePath("TEMPLATES")));
    EXPECT_EQ(f.windowTitle(), "MORVA-ANPASSUNG");
    // 1329 by 628 is the unscaled size for a 1920 screen.
    EXPECT_EQ(f.size(), QSize(1329, 628));
    EXPECT_TRUE(prompter.entries().isEmpty());
}

TEST_F(ShellWindow, EveryPageAndSheetExistsUnderItsName)
{
    TFormLT& f = Open();
    const char* pages[] = {"VANTOSheet", "TELKSheet", "ZuSheet", "KeraSheet", "PorlenSheet", "NoxFlatSheet",
                           "SoftLensSheet", "SKLERALSheet", "SollantaSheet", "HWSheet", "OrderSheet",
                           "MasterDataSheet", "FileTransferSheet"};
    // The 13 pages are in fixed index order, and the family constants used as page indices depend
    // on that order.
    ASSERT_EQ(f.PageCont->count(), 13);
    for (int i = 0; i < 13; ++i) EXPECT_EQ(f.PageCont->widget(i)->objectName(), pages[i]);
    ASSERT_EQ(f.TopPageControl->count(), 9);
    EXPECT_EQ(f.TopPageControl->widget(7)->objectName(), "HWTopSheet");
    for (const char* name : {"ListBoxbest", "MorvaOfferBTN", "FluoSimulationBTN", "LensCalculateBTN", "CalculateBtn",
                             "VANTORadioGroup", "TELKRadioGroup", "RadioGroupTelkNF", "ZURadioGroup", "KERARadioGroup",
                             "PORLENRadioGroup", "SoftLensRadioGroup", "RadiogroupZU", "RadGrZUKC", "MEditr0",
                             "Editrfl", "Editr0kc", "EEditr0", "Editoklr0", "Editconfodm", "OutlookBar"})
        EXPECT_NE(f.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(f.RadGrZUKC->count(), 8);
    EXPECT_EQ(f.ZuSheet->property("caption").toString(), "ZU 1 - ZU 4");
}

TEST_F(ShellWindow, NavigationLockedUntilLensKindChosen)
{
    TFormLT& f = Open();
    EXPECT_EQ(f.PageCont->currentIndex(), kPageLensKind);
    EXPECT_EQ(f.TopPageControl->currentIndex(), kTopSheetNews);
    EXPECT_TRUE(f.OutlookBar->isLocked());
    EXPECT_EQ(f.OutlookBar->cursor().shape(), Qt::ForbiddenCursor);
    EXPECT_TRUE(f.FluoSimulationBTN->isHidden());
    EXPECT_TRUE(f.MorvaOfferBTN->isHidden());

    // Clicks on a locked bar change nothing: the lens-kind page and the bottom panel stay.
    Click(f.NavButton("TELK"));
    Click(f.NavButton("Bestellliste"));
    EXPECT_EQ(f.PageCont->currentIndex(), kPageLensKind);
    EXPECT_FALSE(f.BottomPanel->isHidden());

    // Choosing rigid unlocks the bar and runs the proposal, which sets seite.
    Click(f.Buttonhart);
    EXPECT_FALSE(f.OutlookBar->isLocked());
    EXPECT_EQ(f.OutlookBar->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(f.State().weich);
    // The proposal marks the button of the family it chose.
    ASSERT_GE(f.State().seite, 0);
    // NavTagOfFamily maps seite to a tag, and the pressed button must be that tag's button in
    // group 0.
    EXPECT_EQ(f.OutlookBar->pressedButton(), f.OutlookBar->buttonByTag(0, NavTagOfFamily(f.State().seite)));

    Click(f.NavButton("TELK"));
    EXPECT_EQ(f.PageCont->currentIndex(), kFamilyTelk);
    Click(f.NavButton("KERATOKONUS"));
    EXPECT_EQ(f.PageCont->currentIndex(), kFamilyKeratoconus);
    EXPECT_EQ(f.TopPageControl->currentIndex(), kFamilyKeratoconus);
    Click(f.NavButton("SOLLANTA"));
    EXPECT_EQ(f.PageCont->currentIndex(), kFamilySollanta);
    Click(f.NavButton("Weiche Linse"));
    EXPECT_EQ(f.PageCont->currentIndex(), kFamilySoft);

    // In the second bar group, the order list button opens the order page, resets the top sheet to
    // news and hides the bottom panel.
    f.OutlookBar->setOpenPage(1);
    Click(f.NavButton("Bestellliste"));
    EXPECT_EQ(f.PageCont->currentIndex(), kPageOrder);
    EXPECT_EQ(f.TopPageControl->currentIndex(), kTopSheetNews);
    EXPECT_TRUE(f.BottomPanel->isHidden());
}

TEST_F(ShellWindow, SoftLensKindShowsSoftPage)
{
    TFormLT& f = Open();
    Click(f.Buttonweich);
    EXPECT_TRUE(f.State().weich);
    EXPECT_EQ(f.PageCont->currentIndex(), kFamilySoft);
    EXPECT_FALSE(f.OutlookBar->isLocked());
}

TEST_F(ShellWindow, StoredFittingStringSkipsLensKindPage)
{
    // anpstr is written into the hand-over file. The other fields are the expected stored flag,
    // weich and aend.
    struct Row { const char* anpstr; bool stored; bool weich; int aend; };
    const char* rigid = "h#a#9,6#-0,4#7,85#8,60#9,40#10,50#7,8#8,6#9,2#0,00#0,00#f#f#f#f#f#f#14#f#"
                        "0,00#0,00#-0,35#0#0#0#0000#1000#10#";
    for (const Row r : {Row{"x#a#", false, false, 0}, Row{"", false, false, 0},
                        Row{"w#8#1#8,60#14,2#8,0# B#0#", true, true, 18}, Row{rigid, true, false, 20},
                        Row{"h#a#9,6#", false, false, 0}}) {
        // Each row rewrites the hand-over file, and Open builds a new window that reads it.
        WriteHandOver(r.anpstr);
        TFormLT& f = Open();
        EXPECT_EQ(f.State().altewerte, r.stored) << r.anpstr;
        EXPECT_EQ(f.State().weich, r.weich) << r.anpstr;
        EXPECT_EQ(f.State().aend, r.aend) << r.anpstr;
        EXPECT_EQ(f.OutlookBar->isLocked(), !r.stored) << r.anpstr;
        EXPECT_EQ(f.PageCont->currentIndex() == kPageLensKind, !r.stored) << r.anpstr;
        if (!r.stored) {
            // A rejected string leaves the state's anpstr as X rather than the rejected text.
            EXPECT_EQ(f.State().anpstr, "X");
        }
    }
}

// Closing without a contour run writes CANCEL to LINSKONT.OK for the host. trimmed() ignores any
// trailing line break.
TEST_F(ShellWindow, ClosingWithoutContourRunLeavesCancelForTheHost)
{
    Open();
    form->close();
    QFile ok(dir.filePath("LINSKONT.OK"));
    ASSERT_TRUE(ok.open(QIODevice::ReadOnly));
    EXPECT_EQ(ok.readAll().trimmed(), "CANCEL");
    EXPECT_TRUE(LogLines().last().contains(" CLOSE "));
}

// A file that cannot be read ends the show step where it is read: the error
// is shown and logged, the later steps (lens-kind page and navigation lock,
// version panel, removal of the transfer group) do not run. Earlier this test
// expected the version panel to be filled after the failure.
TEST_F(ShellWindow, UnreadableFileEndsTheShowStepAndTheWindowStaysUsable)
{
    // named is the file the single message must mention. With both files missing the message names
    // KERARAD.DAT.
    struct Row { QStringList missing; const char* named; };
    for (const Row& r : {Row{{"KERARAD.DAT"}, "KERARAD.DAT"}, Row{{"SYSDATOK.DEF"}, "SYSDATOK.DEF"},
                         Row{{"KERARAD.DAT", "SYSDATOK.DEF"}, "KERARAD.DAT"}}) {
        const std::string row = r.missing.join('+').toStdString();
        // The loop reuses one folder, so each row first restores both files and deletes the log
        // before making its own removals.
        WriteHandOver("X");
        QFile::copy(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/SYSDATOK.DEF"), dir.filePath("SYSDATOK.DEF"));
        SetLanguageOverride("ITA");   // step 10 would remove the transfer group
        for (const QString& name : r.missing) QFile::remove(dir.filePath(name));
        QFile::remove(dir.filePath("KEPO.LOG"));
        prompter.clear();
        TFormLT& f = Open();
        const QStringList shown = prompter.texts();
        ASSERT_EQ(shown.size(), 1) << row << ": " << shown.join('|').toStdString();
        EXPECT_TRUE(shown[0].contains(r.named)) << row << ": " << shown[0].toStdString();
        EXPECT_FALSE(LogLines().filter("ERROR: ").filter(r.named).isEmpty()) << row;
        EXPECT_TRUE(f.StatusBar->panelText(3).isEmpty()) << row;
        EXPECT_FALSE(f.OutlookBar->isLocked()) << row;
        EXPECT_NE(f.PageCont->currentIndex(), kPageLensKind) << row;
        // Five bar groups means the transfer group survived, even though ITA otherwise shows only
        // four.
        EXPECT_EQ(f.OutlookBar->pageCount(), 5) << row;
        if (r.missing.contains("KERARAD.DAT")) {
            // Without the hand-over file no keratometry is loaded, so ra[0] stays 0.
            EXPECT_EQ(f.State().ra[0], 0.0) << row;
        }
        EXPECT_TRUE(f.close()) << row;
        EXPECT_TRUE(LogLines().last().contains(" CLOSE ")) << row;
    }
}

// One row per locale: which navigation buttons exist, whether the order list is enabled, the hint
// and image visibility, and the number of soft types.
struct WindowLanguageRow {
    const char* locale;
    bool sollanta, vanto, orderListEnabled, transferGroup, porlenHint, wallpaper;
    int softTypes;
};

class ShellWindowLanguage : public ShellWindow, public ::testing::WithParamInterface<WindowLanguageRow> {};

TEST_P(ShellWindowLanguage, OffersWhatTheLocaleAllows)
{
    const WindowLanguageRow& r = GetParam();
    SetLanguageOverride(r.locale);
    TFormLT& f = Open();
    EXPECT_EQ(f.NavButton("SOLLANTA") != nullptr, r.sollanta);
    EXPECT_EQ(f.NavButton("VANTO") != nullptr, r.vanto);
    ASSERT_NE(f.NavButton("Bestellliste"), nullptr);
    EXPECT_EQ(f.NavButton("Bestellliste")->isEnabled(), r.orderListEnabled);
    EXPECT_EQ(f.NavButton("Easy File Transfer") != nullptr, r.transferGroup);
    // The bar has 5 groups with the transfer group and 4 without it.
    EXPECT_EQ(f.OutlookBar->pageCount(), r.transferGroup ? 5 : 4);
    EXPECT_EQ(f.ListBoxPorlenHint->isHidden(), !r.porlenHint);
    EXPECT_EQ(f.SollantaImage->isHidden(), !r.wallpaper);
    EXPECT_EQ(f.SoftLensRadioGroup->count(), r.softTypes);
    EXPECT_EQ(QString::fromStdString(f.State().CurrentLanguage), QString(r.locale));
    EXPECT_EQ(f.State().FileTransfer, r.transferGroup);
    // German texts stay: no language file lies in the data folder.
    EXPECT_EQ(f.MorvaOfferBTN->text(), "MORVA Vorschlag");
}

//                                             soll   vanto  order  transf hint   wallp  soft
INSTANTIATE_TEST_SUITE_P(Locales, ShellWindowLanguage, ::testing::Values(
    WindowLanguageRow{"DEU", true,  true,  true,  true,  true,  true,  4},
    WindowLanguageRow{"ENU", true,  true,  true,  true,  true,  false, 4},
    WindowLanguageRow{"ENG", true,  true,  false, false, true,  false, 4},
    WindowLanguageRow{"PLK", false, true,  true,  false, false, false, 4},
    WindowLanguageRow{"ESN", false, false, true,  false, false, false, 2},
    WindowLanguageRow{"ESR", true,  true,  true,  false, false, false, 4},
    WindowLanguageRow{"ITA", true,  true,  true,  false, false, false, 4}),
    [](const auto& info) { return std::string(info.param.locale); });

TEST_F(ShellWindow, SpanishKeepsTheFirstTwoSoftTypes)
{
    SetLanguageOverride("ESN");
    TFormLT& f = Open();
    // Only the first two soft types remain, and the list height matches the 69 from
    // LanguageSetupFor.
    EXPECT_EQ(f.SoftLensRadioGroup->items(), QStringList({"T-ARC", "zMirel"}));
    EXPECT_EQ(f.SoftLensRadioGroup->height(), 69);
    EXPECT_TRUE(f.State().TelkFirst);
    EXPECT_FALSE(f.State().ACLCalculate);
    // Hiding is an explicit call: the first three of nine RadiogroupZU items and the first two of
    // eight RadGrZUKC items go.
    f.HideRestrictedDesignTypes();
    for (int i = 0; i < 9; ++i) EXPECT_EQ(f.RadiogroupZU->isItemVisible(i), i >= 3) << i;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(f.RadGrZUKC->isItemVisible(i), i >= 2) << i;
}

// Under DEU the same call hides nothing, neither on RadiogroupZU nor on the six RadGrTokc items.
TEST_F(ShellWindow, GermanKeepsEveryDesignType)
{
    TFormLT& f = Open();
    f.HideRestrictedDesignTypes();
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(f.RadiogroupZU->isItemVisible(i)) << i;
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(f.RadGrTokc->isItemVisible(i)) << i;
}

// The file named by the locale is read from DATA. Captions are replaced by object path, and keys
// absent from it (item 1 here) keep their text. [RESSOURCE] entries replace message texts by key.
TEST_F(ShellWindow, LanguageFileFillsTheWindowByName)
{
    WriteFile(dir.filePath("DATA/English.MLD"),
              "[FormLT]\r\n"
              "FormLT.Caption=MORVA FITTING\r\n"
              "FormLT.MorvaOfferBTN.Caption=MORVA proposal\r\n"
              "FormLT.VANTORadioGroup.Items[0]=Spherical\r\n"
              "FormLT.OutlookBar.Pages[0]=Contact lenses\r\n"
              "FormLT.OutlookBar.Pages[0].Button[7]=Soft lens\r\n"
              "FormLT.Buttonhart.Caption=Rigid lens\r\n"
              "[RESSOURCE]\r\n"
              "EXtx22=Stored fitting values are being set.\r\n");
    SetLanguageOverride("ENG");
    TFormLT& f = Open();
    EXPECT_EQ(f.windowTitle(), "MORVA FITTING");
    EXPECT_EQ(f.MorvaOfferBTN->text(), "MORVA proposal");
    EXPECT_EQ(f.VANTORadioGroup->itemText(0), "Spherical");
    EXPECT_EQ(f.VANTORadioGroup->itemText(1), "MAC");
    EXPECT_EQ(f.OutlookBar->pageCaption(0), "Contact lenses");
    EXPECT_EQ(f.OutlookBar->buttonCaption(0, 7), "Soft lens");
    EXPECT_EQ(f.Buttonhart->text(), "Rigid lens");
    // Removal and lookups go by the German captions given at creation.
    EXPECT_FALSE(f.NavButton("Bestellliste")->isEnabled());

    // aend 18 is one of the values that show the activation message, here in its translated form.
    f.State().aend = 18;
    f.FormActivate();
    EXPECT_EQ(prompter.texts(), QStringList{"Stored fitting values are being set."});
}

TEST_F(ShellWindow, ShippedEnglishFileTranslatesTheWindow)
{
    // KEPO_SOURCE_DIR, when set, takes precedence over the compiled-in source folder.
    QString source = qEnvironmentVariable("KEPO_SOURCE_DIR");
    if (source.isEmpty()) source = QStringLiteral(KEPO_TEST_SOURCE_DIR);
    const QString shipped = source + "/resources/lang/English.MLD";
    ASSERT_TRUE(QFile::copy(shipped, dir.filePath("DATA/English.MLD"))) << shipped.toStdString();
    SetLanguageOverride("ENG");
    TFormLT& f = Open();
    EXPECT_EQ(f.MorvaOfferBTN->text(), "MORVA proposal");
    EXPECT_EQ(f.CalculateBtn->text(), "Final calculation");
    EXPECT_EQ(f.Buttonhart->text(), "Rigid lens");
    EXPECT_EQ(f.OutlookBar->pageCaption(0), "Contact lenses");
    EXPECT_EQ(f.ZURadioGroup->itemText(0), "Spherical");
    // Misc looks a text up by its German source and its key, and returns the translation from the
    // loaded file.
    EXPECT_EQ(Misc("Fehler bei den Radien!", "_ERR_Radius"), "Error in the radii!");
    EXPECT_TRUE(LogLines().filter("ERROR: >").isEmpty());
}

// ITA names Italian.MLD, which DATA lacks. German stays, exactly one error is logged, and Misc
// falls back to the German text.
TEST_F(ShellWindow, MissingLanguageFileKeepsGermanAndLogsIt)
{
    SetLanguageOverride("ITA");
    TFormLT& f = Open();
    EXPECT_EQ(f.MorvaOfferBTN->text(), "MORVA Vorschlag");
    const QStringList errors = LogLines().filter("ERROR: >");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("Italian.MLD")) << errors[0].toStdString();
    EXPECT_EQ(Misc("Gespeicherte Anpasswerte", "EXtx22"), "Gespeicherte Anpasswerte");
}

TEST_F(ShellWindow, ActivationMessageOnlyForResumedValues)
{
    TFormLT& f = Open();
    for (int aend : {0, 17, 18, 19, 20}) {
        prompter.clear();
        f.State().aend = aend;
        f.FormActivate();
        // Only aend 18 and 19 show the German activation message; the other values show nothing.
        const bool expected = aend == 18 || aend == 19;
        EXPECT_EQ(prompter.texts(),
                  expected ? QStringList{"Gespeicherte Anpasswerte aus Kundendatei werden eingestellt."} : QStringList{})
            << aend;
    }
}

TEST_F(ShellWindow, MissingOrBrokenSettingsFileGivesDefaults)
{
    // The explicit length 10 keeps the embedded zero bytes that construction from a plain C string
    // would stop at.
    for (const QByteArray& content : {QByteArray(), QByteArray("\x00\x01\x02garbage\x00\xff", 10)}) {
        QFile::remove(dir.filePath("KEPO.INI"));
        QFile::remove(dir.filePath("KEPO.LOG"));
        if (!content.isEmpty()) WriteSettings(content);
        TFormLT& f = Open();
        // Both the missing and the garbage file leave DatabaseName empty and DataDir at the
        // program folder. The start still logs KEPO.INI and reaches the lens-kind page.
        EXPECT_TRUE(f.State().DatabaseName.empty());
        EXPECT_EQ(QDir::cleanPath(QString::fromStdString(f.State().DataDir)), QDir::cleanPath(dir.path()));
        EXPECT_GE(LogLines().filter("KEPO.INI").size(), 1) << LogLines().join('\n').toStdString();
        EXPECT_EQ(f.PageCont->currentIndex(), kPageLensKind);
    }
}

// The scratch list behind tx() exists while the window is open and is freed on close. The log ends
// with exactly one CLOSE banner.
TEST_F(ShellWindow, CloseLogsCloseAndFreesScratchList)
{
    TFormLT& f = Open();
    ASSERT_NE(f.tx(), nullptr);
    EXPECT_TRUE(f.close());
    EXPECT_EQ(f.tx(), nullptr);
    const QStringList log = LogLines();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().endsWith("Information>SYSTEM: >" + QString(36, '-') + " CLOSE " + QString(59, '-')))
        << log.last().toStdString();
    EXPECT_EQ(log.filter(" CLOSE ").size(), 1);
}

// An enter event on each group sets its user-click tag. A change made from code leaves the tag
// clear, which the session handlers check before acting.
TEST_F(ShellWindow, EnteringATypeGroupSetsItsUserClickTag)
{
    TFormLT& f = Open();
    struct Row { TRadioGroup* group; bool TFittingState::*tag; };
    for (const Row r : {Row{f.VANTORadioGroup, &TFittingState::VantoSetTag}, Row{f.TELKRadioGroup, &TFittingState::TelkSetTag},
                        Row{f.ZURadioGroup, &TFittingState::ZUSetTag}, Row{f.KERARadioGroup, &TFittingState::KeraSetTag},
                        Row{f.PORLENRadioGroup, &TFittingState::PorlenSetTag}}) {
        EXPECT_FALSE(f.State().*r.tag) << r.group->objectName().toStdString();
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(r.group, &enter);
        EXPECT_TRUE(f.State().*r.tag) << r.group->objectName().toStdString();
    }
    // A change made by code sets no tag.
    f.State().VantoSetTag = false;
    f.VANTORadioGroup->setItemIndex(2);
    EXPECT_FALSE(f.State().VantoSetTag);
}

TEST_F(ShellWindow, UnreadableLogIsReportedAndStartContinues)
{
    // A directory named KEPO.LOG makes the log unreadable. Start-up shows one error message and
    // still reaches the lens-kind page.
    ASSERT_TRUE(QDir(dir.path()).mkdir("KEPO.LOG"));   // exists, cannot be read
    TFormLT& f = Open();
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.entries()[0].kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.entries()[0].text.contains(" error raised, with message : "));
    EXPECT_EQ(f.PageCont->currentIndex(), kPageLensKind);
    EXPECT_TRUE(f.close());
}

// Double-clicking the hint list writes Default.MLD into DATA, with the current German captions
// under the same keys a language file uses.
TEST_F(ShellWindow, DoubleClickOnPorlenHintsWritesTheTemplate)
{
    TFormLT& f = Open();
    f.ListBoxPorlenHint->show();
    QTest::mouseDClick(f.ListBoxPorlenHint->viewport(), Qt::LeftButton);
    QString text;
    ASSERT_TRUE(ReadAnsiText(dir.filePath("DATA/Default.MLD"), text));
    EXPECT_TRUE(text.contains("[FormLT]"));
    EXPECT_TRUE(text.contains("FormLT.MorvaOfferBTN.Caption=MORVA Vorschlag"));
    EXPECT_TRUE(text.contains("FormLT.OutlookBar.Pages[0].Button[4]=SOLLANTA"));
}

TEST_F(ShellWindow, NarrowScreenGivesPageFontHeight12)
{
    // Width 900 is below 1000, so the page font gets pixel height 12 and the window takes the
    // screen width.
    TFormLT& f = Open(900);
    EXPECT_EQ(f.PageCont->font().pixelSize(), 12);
    EXPECT_EQ(f.width(), 900);
    // The second Open destroys f's window, so only g is used afterwards.
    TFormLT& g = Open(1920);
    EXPECT_NE(g.PageCont->font().pixelSize(), 12);
}

// At 1024 the width stays 1024 at 80 percent, so the height is 628*80/100 = 502. At 1281 no
// scaling applies, which gives the unscaled 1329 wide and 628 high. Fonts scale from the
// application font by the same percent.
TEST_F(ShellWindow, ScreenScalingResizesAndScalesFonts)
{
    struct Row { int screen; int width; int percent; };
    for (const Row r : {Row{1024, 1024, 80}, Row{1025, 1025, 85}, Row{1280, 1280, 85}, Row{1281, 1329, 100}}) {
        const qreal base = QApplication::font().pointSizeF();
        TFormLT& f = Open(r.screen, false);
        EXPECT_EQ(f.width(), r.width) << r.screen;
        EXPECT_EQ(f.height(), 628 * r.percent / 100) << r.screen;
        EXPECT_NEAR(f.MorvaOfferBTN->font().pointSizeF(), base * r.percent / 100.0, 0.01) << r.screen;
    }
}

}  // namespace
}  // namespace kepo

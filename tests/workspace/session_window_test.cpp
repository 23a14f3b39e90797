// The main window drives the fitting session: real clicks on the lens-kind
// buttons, the proposal button, the navigation bar and the type groups; the
// controls read back.
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "localization/texts.h"
#include "workspace/ui/main_window.h"
#include "workspace/ui/main_window_widgets.h"
#include "workspace/model/fitting_data.h"
#include "workspace/ui/nav_bar.h"
#include "../window_test_app.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kepo {
namespace {

class SessionWindow : public ::testing::Test {
protected:
    // Every test opens a new window in a temporary working directory with German texts, a comma
    // separator and a demo hand-over whose fitting string is "X".
    void SetUp() override
    {
        test::TestApplication();
        ASSERT_TRUE(dir.isValid());
        // The recording prompter receives every message box, so tests can read back the advice and
        // refusal texts.
        SetPrompter(&prompter);
        SetCurrentLanguageFile(nullptr);
        SetLanguageOverride("DEU");
        SetDecimalSeparatorOverride(QLatin1Char(','));
        QDir(dir.path()).mkdir("DATA");
        // DATABASE points at the DATA folder created above, which is where the hint double-click
        // test expects its template file.
        Write("KEPO.INI", "[PATH]\r\nDATABASE=\\DATA\r\nTEMPLATES=\\TEMPLATES\r\n");
        HandOver("X");
        QFile::copy(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/SYSDATOK.DEF"), dir.filePath("SYSDATOK.DEF"));
    }
    void TearDown() override
    {
        // The window is destroyed before the prompter and the overrides are reset, so it never
        // outlives them.
        form.reset();
        SetPrompter(nullptr);
        SetLanguageOverride(QString());
        SetDecimalSeparatorOverride(QChar());
        SetCurrentLanguageFile(nullptr);
    }
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The demo hand-over with `anpstr` on line 23.
    void HandOver(const QByteArray& anpstr)
    {
        QFile demo(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/demo/KERARAD.DAT"));
        ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = demo.readAll().split('\n');
        lines[22] = anpstr + '\r';
        Write("KERARAD.DAT", lines.join('\n'));
    }
    TFormLT& Open()
    {
        TShellOptions options;
        options.programFolder = dir.path();
        options.workingFolder = dir.path();
        // 1920 is the wide screen used by most tests; the narrow-screen test builds its own window
        // with 1024.
        options.screenWidth = 1920;
        form = std::make_unique<TFormLT>(options);
        form->show();
        return *form;
    }
    static void Click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        // A real mouse click at the widget's centre, so the click passes through the widget's own
        // signal handling.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
    QString Text(const char* name) const
    {
        auto* e = form->findChild<QLineEdit*>(name);
        // A missing field yields "<missing>", so a wrong name fails the isEmpty checks instead of
        // crashing.
        return e ? e->text() : QStringLiteral("<missing>");
    }
    bool Shown(const char* name) const
    {
        auto* w = form->findChild<QWidget*>(name);
        // isVisibleTo the form checks only the widget's own visibility chain inside the window,
        // whatever the window's state on screen.
        return w && w->isVisibleTo(form.get());
    }

    QTemporaryDir dir;
    RecordingPrompter prompter;
    std::unique_ptr<TFormLT> form;
};

TEST_F(SessionWindow, RigidLensKindShowsTheProposal)
{
    TFormLT& f = Open();
    ASSERT_EQ(f.PageCont->currentIndex(), kPageLensKind);
    // The proposal button is hidden until a lens kind is chosen.
    EXPECT_FALSE(Shown("MorvaOfferBTN"));
    Click(f.Buttonhart);
    const int seite = f.State().seite;
    ASSERT_GE(seite, 0);
    EXPECT_EQ(f.PageCont->currentIndex(), seite);
    EXPECT_EQ(f.TopPageControl->currentIndex(), seite);
    EXPECT_TRUE(Shown("MorvaOfferBTN"));
    EXPECT_TRUE(f.FluoSimulationBTN->isEnabled());
    ASSERT_NE(f.OutlookBar->pressedButton(), nullptr);
    EXPECT_EQ(f.OutlookBar->pressedButton()->tag(), NavTagOfFamily(seite));
    EXPECT_FALSE(f.findChild<QLabel*>("InfoPanel")->text().isEmpty());
    // The demo cornea (toricity index 48.2) gets a toric design.
    EXPECT_TRUE(f.State().torisch);
    EXPECT_EQ(f.Session().View().page, seite);
    // Every line edit that the session view gives a text must show exactly that text, so the view
    // model and the widgets agree.
    for (auto it = f.Session().View().controls.cbegin(); it != f.Session().View().controls.cend(); ++it) {
        auto* e = f.findChild<QLineEdit*>(it.key());
        if (e && it.value().text) {
            EXPECT_EQ(e->text(), *it.value().text) << it.key().toStdString();
        }
    }
    EXPECT_TRUE(f.findChild<QLabel*>("HandOverPanel")->text().contains("Mueller, Anna"));
}

TEST_F(SessionWindow, ProposalButtonProposesAgain)
{
    TFormLT& f = Open();
    Click(f.Buttonhart);
    const int seite = f.State().seite;
    // The fitter moves to another family before asking for the proposal again.
    Click(f.OutlookBar->buttonByTag(0, NavTagOfFamily(kFamilyNoxFlat)));
    ASSERT_EQ(f.PageCont->currentIndex(), kFamilyNoxFlat);
    Click(f.MorvaOfferBTN);
    // The proposal returns to the family first proposed and resets the change marker to 0.
    EXPECT_EQ(f.State().seite, seite);
    EXPECT_EQ(f.PageCont->currentIndex(), seite);
    EXPECT_EQ(f.State().aend, 0);
}

// topSheet is the expected header sheet; for the soft and Sollanta families it differs from the
// family page index.
struct NavCase {
    int family;
    const char* field;
    int topSheet;
};

class NavigationButton : public SessionWindow, public ::testing::WithParamInterface<NavCase> {};

TEST_P(NavigationButton, ShowsTheFamilyPageFilled)
{
    TFormLT& f = Open();
    Click(f.Buttonhart);
    const NavCase& c = GetParam();
    Click(f.OutlookBar->buttonByTag(0, NavTagOfFamily(c.family)));
    EXPECT_EQ(f.State().seite, c.family);
    EXPECT_EQ(f.PageCont->currentIndex(), c.family);
    EXPECT_EQ(f.TopPageControl->currentIndex(), c.topSheet);
    EXPECT_EQ(f.OutlookBar->pressedButton(), f.OutlookBar->buttonByTag(0, NavTagOfFamily(c.family)));
    EXPECT_TRUE(Shown(c.field)) << c.field;
    EXPECT_FALSE(Text(c.field).isEmpty()) << c.field;
    // Fluorescence simulation is enabled for every rigid family and disabled only for soft lenses.
    EXPECT_EQ(f.FluoSimulationBTN->isEnabled(), c.family != kFamilySoft);
}

INSTANTIATE_TEST_SUITE_P(Families, NavigationButton,
                         ::testing::Values(NavCase{kFamilyVanto, "Editrfl", 0}, NavCase{kFamilyTelk, "Edittelkrfl", 1},
                                           NavCase{kFamilyZu, "Editrflzu", 2}, NavCase{kFamilyKeratoconus, "Editkctorfl", 3},
                                           NavCase{kFamilyPorlen, "Editrflt", 4}, NavCase{kFamilyNoxFlat, "Editoklr0", 5},
                                           NavCase{kFamilySoft, "Editconforad", 6}, NavCase{kFamilySollanta, "EEditr0", 8}));

TEST_F(SessionWindow, SubTypeRadioSwitchesTheInnerPage)
{
    TFormLT& f = Open();
    Click(f.Buttonhart);
    Click(f.OutlookBar->buttonByTag(0, 0));
    // The demo cornea starts on toric sub-type 2 of the VANTO page.
    ASSERT_EQ(f.VantoPageControl->currentIndex(), 2);
    ASSERT_EQ(f.VANTORadioGroup->itemIndex(), 2);
    Click(f.VANTORadioGroup->itemButton(0));
    EXPECT_EQ(f.State().indic[0], 0);
    EXPECT_EQ(f.VantoPageControl->currentIndex(), 0);
    EXPECT_EQ(f.VANTORadioGroup->itemIndex(), 0);
    // The r0 field shows the session's formatting of the state value, so the field and the state
    // agree after the switch.
    EXPECT_EQ(Text("MEditr0"), f.Session().Radius(f.State().m.r0));
    EXPECT_TRUE(Shown("MEditr0"));
    // Toricity index 48.2 on a spherical lens: the advice box.
    EXPECT_TRUE(prompter.texts().contains("Torische-Linse empfohlen"));
    EXPECT_TRUE(f.PageCont->isVisible());
}

TEST_F(SessionWindow, ZuTypeListShowsItsZones)
{
    TFormLT& f = Open();
    Click(f.Buttonhart);
    Click(f.OutlookBar->buttonByTag(0, 2));
    // Sub-type 0 opens inner page 0, which holds the ZU type list.
    Click(f.ZURadioGroup->itemButton(0));
    ASSERT_EQ(f.ZuPageControl->currentIndex(), 0);
    Click(f.RadiogroupZU->itemButton(4));   // "ZU 3 Indiv."
    EXPECT_EQ(f.State().indic[1], 4);
    EXPECT_TRUE(Shown("Editr1"));
    EXPECT_TRUE(Shown("Editr2"));
    // A three-zone type hides every control of the fourth zone: field, spin button and label.
    EXPECT_FALSE(Shown("Editr3"));
    EXPECT_FALSE(Shown("SpinButtonr3"));
    EXPECT_FALSE(Shown("LblEditr3"));
    EXPECT_EQ(f.findChild<QLabel*>("InfoPanel")->text(), "ZU 3 Indiv.");
}

TEST_F(SessionWindow, SoftLensKindSelectsTheFirstSoftType)
{
    TFormLT& f = Open();
    Click(f.Buttonweich);
    EXPECT_EQ(f.PageCont->currentIndex(), kFamilySoft);
    EXPECT_EQ(f.SoftLensRadioGroup->itemIndex(), 0);
    EXPECT_EQ(f.OutlookBar->pressedButton(), f.OutlookBar->buttonByTag(0, 7));
    EXPECT_FALSE(f.FluoSimulationBTN->isEnabled());
    EXPECT_FALSE(Text("Editconforad").isEmpty());
    Click(f.SoftLensRadioGroup->itemButton(2));   // "Pelto"
    // Item 2 changes the base curve field to a "Typ" text and hides the optic zone field.
    EXPECT_TRUE(Text("Editconforad").startsWith("Typ"));
    EXPECT_FALSE(Shown("Editconfd0"));
}

TEST_F(SessionWindow, StoredSoftStringOpensTheSoftPage)
{
    // A stored soft fitting string opens the soft page at start, with its type, radius, diameter
    // and profile already set and no lens-kind click.
    HandOver("w#8#1#8,60#14,20#8,00#B#10#");
    TFormLT& f = Open();
    EXPECT_EQ(f.PageCont->currentIndex(), kFamilySoft);
    EXPECT_EQ(f.TopPageControl->currentIndex(), kFamilySoft);
    EXPECT_EQ(f.SoftLensRadioGroup->itemIndex(), 1);
    EXPECT_EQ(Text("Editconforad"), "8,60");
    EXPECT_EQ(Text("Editconfodm"), "14,20");
    EXPECT_FALSE(f.FluoSimulationBTN->isEnabled());
    EXPECT_EQ(f.findChild<TRadioGroup*>("RadioGroupCSProfil")->itemIndex(), 1);
}

TEST_F(SessionWindow, KeratoconusProRefusalKeepsTheType)
{
    TFormLT& f = Open();
    Click(f.Buttonhart);
    Click(f.OutlookBar->buttonByTag(0, 3));
    Click(f.KERARadioGroup->itemButton(0));
    ASSERT_EQ(f.KeraPageControl->currentIndex(), 0);
    // r0 is raised above the 7,60 limit named in the expected message before item 5 is clicked.
    f.State().m.r0 = 7.9;
    const int before = f.RadGrZUKC->itemIndex();
    // Earlier messages are cleared so exactly one entry is expected from the refused click.
    prompter.clear();
    Click(f.RadGrZUKC->itemButton(5));
    // The refused type leaves the radio selection where it was.
    EXPECT_EQ(f.RadGrZUKC->itemIndex(), before);
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_TRUE(prompter.entries().front().text.contains("r0 max. 7,60 mm !"));
}

TEST_F(SessionWindow, SpinButtonsCarryUniqueNames)
{
    TFormLT& f = Open();
    QStringList names;
    for (TSpinButton* s : f.findChildren<TSpinButton*>()) names << s->objectName();
    for (const char* name : {"Spinbuttonr0", "SpinButtoneps", "SpinButtona3r0", "SpinButtonr0p1", "SpinButtr1",
                             "SpinButtonr2", "SpinButtonr3", "SpinButtr0kc", "SpinButtdgkc", "SpinButtepskc",
                             "SpinButtefl", "SpinButtonKcToAs", "SpinButtoklr0", "SpinButtoklas", "SpinButtoklasper",
                             "SpinButtokldpt", "SpinButtonokbb", "SpinButtOKrb", "SpinButtconfrad", "SpinButtconfdm",
                             "SpinButtconfd0", "SpinButtonER0"})
        EXPECT_TRUE(names.contains(name)) << name;
    // A set of the names has the same size as the list only when no name appears twice.
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size());
}

TEST_F(SessionWindow, PorlenHintDoubleClickWritesTheTemplate)
{
    TFormLT& f = Open();
    Click(f.Buttonhart);
    Click(f.OutlookBar->buttonByTag(0, 5));
    ASSERT_TRUE(f.ListBoxPorlenHint->isVisible());
    // The double-click writes Default.MLD into the DATA database folder set in KEPO.INI.
    QTest::mouseDClick(f.ListBoxPorlenHint->viewport(), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(dir.filePath("DATA/Default.MLD")));
}

TEST_F(SessionWindow, FamilyPagesAfterKeratoconusShowTheirOwnHeader)
{
    TFormLT& f = Open();
    Click(f.Buttonhart);
    // Each family is reached straight from the keratoconus page, so a header left behind by
    // keratoconus would fail the check.
    for (int family : {kFamilySollanta, kFamilyPorlen, kFamilyNoxFlat, kFamilyTelk}) {
        Click(f.OutlookBar->buttonByTag(0, NavTagOfFamily(kFamilyKeratoconus)));
        ASSERT_EQ(f.TopPageControl->currentIndex(), kFamilyKeratoconus);
        Click(f.OutlookBar->buttonByTag(0, NavTagOfFamily(family)));
        // Sollanta has its own header sheet constant; the other families use their family index.
        EXPECT_EQ(f.TopPageControl->currentIndex(), family == kFamilySollanta ? int(kTopSheetSollanta) : family);
        EXPECT_FALSE(f.findChild<QLabel*>("InfoPanel")->text().isEmpty());
    }
}

TEST_F(SessionWindow, EnglishTextsReachTheFitter)
{
    // The English text file is placed in DATA and the override is set before the window is built,
    // so the texts load on construction.
    QFile::copy(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/lang/English.MLD"), dir.filePath("DATA/English.MLD"));
    SetLanguageOverride("ENG");
    TFormLT& f = Open();
    EXPECT_EQ(f.StatusBar->panelText(0), "Fitter :");
    EXPECT_EQ(f.windowTitle(), "MORVA FITTING");
    EXPECT_EQ(f.ListBoxPorlenHint->item(0)->text(), "Notes on PORLEN fitting:");
    EXPECT_TRUE(f.findChild<QLabel*>("HandOverPanel")->text().startsWith("Eye: right")) << f.findChild<QLabel*>("HandOverPanel")->text().toStdString();
    Click(f.Buttonhart);
    EXPECT_EQ(f.LensCalculateBTN->text(), "Trial lens calculation");
    EXPECT_EQ(f.findChild<QLabel*>("LblEditdgp1")->text(), "TD :");
}

TEST_F(SessionWindow, NarrowScreenKeepsTheVersionTextWhole)
{
    TShellOptions options;
    options.programFolder = dir.path();
    options.workingFolder = dir.path();
    options.screenWidth = 1024;
    form = std::make_unique<TFormLT>(options);
    form->show();
    // Pending events are processed so the status bar layout is complete before its panels are
    // measured.
    QApplication::processEvents();
    const QString version = form->StatusBar->panelText(3);
    ASSERT_TRUE(version.startsWith("Version: "));
    const QRect r = form->StatusBar->panelRect(3);
    EXPECT_LE(r.right(), form->StatusBar->width());
    // The version panel ends inside the bar and is at least as wide as its text in the bar's font.
    EXPECT_GE(r.width(), form->StatusBar->fontMetrics().horizontalAdvance(version));
}

}  // namespace
}  // namespace kepo

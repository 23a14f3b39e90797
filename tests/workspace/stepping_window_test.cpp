// The stepping rules on the real main window (offscreen): spin buttons,
// adjust buttons and check boxes clicked with the mouse, fields read back.
#include "localization/texts.h"
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "workspace/stepping.h"
#include "workspace/ui/main_window.h"
#include "workspace/ui/main_window_widgets.h"
#include "workspace/ui/nav_bar.h"
#include "../window_test_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace kepo {
namespace {

// Builds the real window in a temporary folder with a German interface, and starts every test on
// the rigid-fitting proposal.
class SteppingWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::TestApplication();
        ASSERT_TRUE(dir.isValid());
        SetPrompter(&prompter);
        SetCurrentLanguageFile(nullptr);
        // The interface is forced to German because the tests find controls by German captions
        // such as "Weiche Linse".
        SetLanguageOverride("DEU");
        QFile ini(dir.filePath("KEPO.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // A minimal ini file: database and templates folders, and internet access off.
        ini.write("[PATH]\r\nDATABASE=\\DATA\r\nTEMPLATES=\\TEMPLATES\r\n[PARAMETER]\r\nInternetAccess=0\r\n");
        ini.close();
        QDir(dir.path()).mkdir("DATA");
        // Each resource is copied under its last path part, so "/resources/demo/KERARAD.DAT" lands
        // as KERARAD.DAT in the folder root.
        for (const char* f : {"/resources/SYSDATOK.DEF", "/resources/demo/KERARAD.DAT"})
            QFile::copy(QString(KEPO_TEST_SOURCE_DIR) + f, dir.filePath(QString(f).section('/', -1)));
        TShellOptions options;
        options.programFolder = dir.path();
        options.workingFolder = dir.path();
        options.screenWidth = 1920;
        form = std::make_unique<TFormLT>(options);
        form->show();
        Click(form->Buttonhart);   // rigid fitting: the proposal
    }
    void TearDown() override
    {
        // The window is destroyed while the prompter is still registered.
        form.reset();
        SetPrompter(nullptr);
        SetLanguageOverride(QString());
    }

    // Clicks the widget's centre. A null widget fails the assertion and returns from Click only,
    // so the test goes on.
    static void Click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
    void Family(const char* caption) { Click(form->NavButton(caption)); }
    TSpinButton* Spin(const char* name) { return form->findChild<TSpinButton*>(name); }
    // Presses the spin's own arrow buttons, so the step goes through the widget's signals.
    void Up(const char* spin) { Click(Spin(spin)->upButton()); }
    void Down(const char* spin) { Click(Spin(spin)->downButton()); }
    QString Text(const char* field) { return form->findChild<QLineEdit*>(field)->text(); }
    // Accepts a comma as the decimal mark. Unreadable text gives 0.
    double Number(const char* field) { return Text(field).replace(',', '.').toDouble(); }
    // A number as the page writes it (the session's decimal separator).
    QString Fmt(double v, int decimals)
    {
        // With ',' as separator, Fmt(-2.25, 2) gives "-2,25".
        return QString::number(v, 'f', decimals).replace('.', form->Session().Settings().decimalSeparator);
    }
    // The spherical sub-type page of a family, as after a click on "TYP:".
    template <class Switch>
    void Spherical(Switch sw)
    {
        (form->Session().*sw)(0, true);
        // The sub-type is switched on the session directly, so the view must be applied for the
        // widgets to show the new page.
        form->ApplyView(form->Session().View());
    }

    QTemporaryDir dir;
    RecordingPrompter prompter;
    std::unique_ptr<TFormLT> form;
};

// Checks that the rules and the window match both ways: spin buttons against rules, adjust-marked
// buttons against AdjustButtons, and every choice control present.
TEST_F(SteppingWindow, EveryControlOfThePagesHasItsRule)
{
    std::set<std::string> rules;
    for (const TSpinInfo& i : SpinButtons()) rules.insert(std::string(i.name));
    std::set<std::string> shown;
    for (TSpinButton* s : form->findChildren<TSpinButton*>()) {
        const std::string name = s->objectName().toStdString();
        shown.insert(name);
        if (name != "SpinButtphi1") {   // its panel is never shown; no rule steps phi1
            EXPECT_TRUE(rules.count(name)) << name << " has no rule";
        }
    }
    for (const std::string& r : rules) EXPECT_TRUE(shown.count(r)) << r << " is not on the window";
    for (QPushButton* b : form->findChildren<QPushButton*>())
        if (b->property("kepoAdjust").toBool()) {
            const std::string name = b->objectName().toStdString();
            bool known = false;
            for (std::string_view a : AdjustButtons()) known = known || a == name;
            EXPECT_TRUE(known) << name << " has no rule";
        }
    for (std::string_view c : ChoiceControls())
        EXPECT_NE(form->findChild<QWidget*>(QString::fromLatin1(c.data(), qsizetype(c.size()))), nullptr) << c;
}

TEST_F(SteppingWindow, VantoRadiusAndAsSteps)
{
    Family("VANTO");
    Spherical(&TFittingSession::SwitchVantoSubType);
    ASSERT_EQ(form->PageCont->currentIndex(), kFamilyVanto);
    // Set straight in the state; the AS field shows it only after a step.
    form->State().m.asw = 4;   // the first positive AS value
    const double r0 = Number("MEditr0");
    Up("Spinbuttonr0");
    EXPECT_DOUBLE_EQ(Number("MEditr0"), r0 + 0.05);
    EXPECT_TRUE(form->findChild<QPushButton*>("BitBtnr0anp")->isVisible());   // "AS-Wert an r0 anpassen?"
    Down("Spinbuttonr0");
    // The exact text check proves the down step returns r0 without binary noise.
    EXPECT_EQ(Text("MEditr0"), Fmt(r0, 2));
    Down("SpinButtoneps");
    // From 4, the first positive AS value, one step down lands on -3 and one step up returns to 4,
    // so no value between them is stepped to.
    EXPECT_EQ(Text("Editeps"), "-3");
    EXPECT_TRUE(form->findChild<QPushButton*>("bitbutepsan")->isVisible());   // "r0 an AS-Wert anpassen?"
    Up("SpinButtoneps");
    EXPECT_EQ(Text("Editeps"), "4");
}

TEST_F(SteppingWindow, ZuDiameterOffersRadiiToDiameter)
{
    Family("ZU1 - ZU4");
    Spherical(&TFittingSession::SwitchZuSubType);
    ASSERT_EQ(form->PageCont->currentIndex(), kFamilyZu);
    auto* adjust = form->findChild<QPushButton*>("BitBtnrandgsph");
    EXPECT_FALSE(adjust->isVisible());
    const double dg = Number("Editdgp1");
    Down("SpinButtdgp1");
    EXPECT_DOUBLE_EQ(Number("Editdgp1"), dg - 0.1);
    // The diameter step leaves aend at 3 in the state.
    EXPECT_EQ(form->State().aend, 3);
    ASSERT_TRUE(adjust->isVisible());
    const double r0 = Number("Editr0p1");
    Click(adjust);
    EXPECT_FALSE(adjust->isVisible());
    // Only an upper bound is checked: after the adjustment r0 must be below its old value plus
    // 0.5.
    EXPECT_GT(r0 + 0.5, Number("Editr0p1"));   // the radius follows the smaller diameter
}

TEST_F(SteppingWindow, NoxFlatPowerMovesTheBaseCurve)
{
    Family("noxFlat");
    ASSERT_EQ(form->PageCont->currentIndex(), kFamilyNoxFlat);
    EXPECT_EQ(Text("Editokldpt"), Fmt(-2.0, 2));
    const double r0 = Number("Editoklr0");
    Down("SpinButtokldpt");
    EXPECT_EQ(Text("Editokldpt"), Fmt(-2.25, 2));
    // Worked: -2.00 to -2.25 is 0.25 dpt, and 0.25 × 0.2 mm = 0.05 mm.
    EXPECT_DOUBLE_EQ(Number("Editoklr0"), r0 + 0.05);   // 0.2 mm flatter per dioptre, on the 0.05 grid
    const QString bb = Text("Editokbb");
    Up("SpinButtonokbb");
    EXPECT_NE(Text("Editokbb"), bb);
}

TEST_F(SteppingWindow, PorlenReverseAllowedFollowsOnBothPages)
{
    Family("PORLEN");
    ASSERT_EQ(form->PageCont->currentIndex(), kFamilyPorlen);
    auto* sph = form->findChild<QCheckBox*>("CheckBoxReverseSph");
    auto* to = form->findChild<QCheckBox*>("CheckBoxReverseTo");
    // The box clicked is the one on the Porlen sub-page currently shown.
    const int page = form->PorlenPageControl->currentIndex();
    Click(page == 0 ? sph : to);
    EXPECT_TRUE(sph->isChecked());
    EXPECT_TRUE(to->isChecked());
    EXPECT_TRUE(form->State().vis[2]);
}

TEST_F(SteppingWindow, SoftDiameterStepsTheTypedValue)
{
    Family("Weiche Linse");
    ASSERT_EQ(form->PageCont->currentIndex(), kFamilySoft);
    auto* dm = form->findChild<QLineEdit*>("Editconfodm");
    // The step starts from the text in the field, not from the state: 14,0 stepped down 0.1 gives
    // 13,9.
    dm->setText("14,0");   // typed with either separator
    Down("SpinButtconfdm");
    EXPECT_EQ(dm->text(), Fmt(13.9, 1));
    EXPECT_EQ(form->State().aend, 2);
}

TEST_F(SteppingWindow, UnreadableSoftFieldIsReportedAndKeepsItsText)
{
    Family("Weiche Linse");
    auto* rad = form->findChild<QLineEdit*>("Editconforad");
    rad->setText("8,x");
    // The window is made active and the focus is put on another field, so the return of the focus
    // to the bad field can be observed.
    QApplication::setActiveWindow(form.get());
    form->findChild<QLineEdit*>("Editconfodm")->setFocus();
    // Earlier prompts are cleared, so exactly the one warning from this step is counted.
    prompter.clear();
    Up("SpinButtconfrad");
    EXPECT_EQ(rad->text(), "8,x");
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.entries()[0].kind, Prompter::Kind::Warning);
    EXPECT_TRUE(prompter.entries()[0].text.contains("8,x"));
    EXPECT_EQ(QApplication::focusWidget(), rad);   // the offending field gets the focus back
}

TEST_F(SteppingWindow, HeldSpinButtonRepeats)
{
    Family("VANTO");
    Spherical(&TFittingSession::SwitchVantoSubType);
    // Setting r0 directly starts the repeat from a known value.
    form->State().m.r0 = 7.0;
    const double start = form->State().m.r0;
    QToolButton* up = Spin("Spinbuttonr0")->upButton();
    ASSERT_TRUE(up->autoRepeat());
    QTest::mousePress(up, Qt::LeftButton, Qt::NoModifier, up->rect().center());
    // Waits the repeat delay plus six intervals, yet expects only three steps, leaving room for
    // timer slack.
    QTest::qWait(up->autoRepeatDelay() + 6 * up->autoRepeatInterval());
    QTest::mouseRelease(up, Qt::LeftButton, Qt::NoModifier, up->rect().center());
    EXPECT_GE(form->State().m.r0, start + 3 * 0.05);
    // The field must show the final state value after the repeated steps.
    EXPECT_EQ(Text("MEditr0"), Fmt(form->State().m.r0, 2));
}

}  // namespace
}  // namespace kepo

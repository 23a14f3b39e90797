// The four refraction dialogs on the offscreen platform: values typed into
// the edits, fields left with the tab key, results and the value list the
// order view receives read back.
#include "localization/texts.h"
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "refraction/ui/bref_form.h"
#include "refraction/ui/bref_wlsph_form.h"
#include "refraction/ui/overrefraction_forms.h"
#include "../window_test_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace kepo {
namespace {

// Path of the settings file given to every dialog through SetIniName; it is fixed at build time
// from KEPO_TEST_SOURCE_DIR, so all tests read the same resources copy.
const QString kIni = QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/KEPO.INI");

// Header and keratometry of the fitting data list with a spherical VANTO lens.
// Entries of `changes` replace the entry with the same key or are appended.
QStringList RigidLens(const QStringList& changes = {})
{
    // The base list has r0 set and the toric radii r0st and r0fl as "?"; toric tests swap this by
    // passing "r0=?" together with r0fl and r0st values.
    QStringList lines{"Kommission=Muster", "Auge=OD",   "r0flHH=7,9", "r0stHH=7,7", "AxisHH=5",
                      "zf=0",              "typ=VANTO", "uTyp=AS 6",  "eps=0.600",  "r0=7.850",
                      "r0st=?",            "r0fl=?",    "dg=9.600"};
    for (const QString& change : changes) {
        // The key keeps its '=' so that a change only hits the same key and not a longer one:
        // "r0=7.700" gives the key "r0=", which "r0st=?" and "r0fl=?" do not start with.
        const QString key = change.section(u'=', 0, 0) + u'=';
        // Only the first match is replaced, and startsWith is case-sensitive, so "typ=" never hits
        // "uTyp="; a key not in the list, such as "BR_SPH=-2", is appended at the end.
        auto it = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(key); });
        if (it != lines.end()) *it = change;
        else lines << change;
    }
    return lines;
}

// Base fixture for the four dialogs: it installs a recording prompter, German texts with a comma
// separator and an order-view handler that keeps the last request. Derived fixtures add the dialog
// as a member and an Open helper that feeds it.
class RefractionWindow : public ::testing::Test {
protected:
    // The derived fixtures own their dialogs: the application comes first.
    RefractionWindow() { test::TestApplication(); }
    // The overrides are process-wide, so TearDown resets each one. With the comma separator the
    // edits show "-2,00", while the order list still carries "-2.000".
    void SetUp() override
    {
        SetPrompter(&prompter);
        SetCurrentLanguageFile(nullptr);
        SetLanguageOverride("DEU");
        SetDecimalSeparatorOverride(u',');
        // Each request replaces `order`, and the handler's return value tells the dialog whether
        // the order was placed; setting orderSucceeds to false lets a test see the dialog stay
        // open.
        SetOrderViewHandler([this](const TOrderRequest& r) {
            order = r;
            return orderSucceeds;
        });
    }
    // The handler captures this, so it is removed before the fixture and its `order` are
    // destroyed.
    void TearDown() override
    {
        SetOrderViewHandler(nullptr);
        SetPrompter(nullptr);
        SetLanguageOverride(QString());
        SetDecimalSeparatorOverride(QChar());
    }

    // An ASSERT in a void helper only returns from the helper: a window that never becomes active
    // is reported, but the test then goes on.
    void Show(TRefractionForm& form)
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Types text into the edit and leaves it with the tab key.
    void Enter(TRefractionForm& form, const char* edit, const QString& text)
    {
        auto* e = form.Get<QLineEdit>(edit);
        ASSERT_NE(e, nullptr) << edit;
        ASSERT_TRUE(e->isVisible()) << edit;
        // Focus goes in first so that the Tab really leaves this edit. selectAll makes the typed
        // text replace the old value instead of adding to it, which re-entering "12" in HSAEdit
        // relies on.
        e->setFocus(Qt::MouseFocusReason);
        e->selectAll();
        QTest::keyClicks(e, text);
        // The dialogs check and recalculate when an edit is left. A rejected value keeps the
        // focus, so the Tab does not move it, which the range test checks.
        QTest::keyClick(e, Qt::Key_Tab);
    }
    QString Text(TRefractionForm& form, const char* name)
    {
        // The lookups are tried in turn: an edit gives its text, a combo box its current text, and
        // any other or unknown name an empty string.
        if (auto* e = form.Get<QLineEdit>(name)) return e->text();
        if (auto* b = form.Get<QComboBox>(name)) return b->currentText();
        return {};
    }
    // isVisible is also false when a parent panel is hidden, so checking one control covers the
    // visibility of the panel that holds it.
    bool Visible(TRefractionForm& form, const char* name) { return form.Control(name)->isVisible(); }
    void Click(TRefractionForm& form, const char* button)
    {
        QWidget* w = form.Control(button);
        ASSERT_NE(w, nullptr) << button;
        // Clicks 8 pixels in from the left edge and halfway down, e.g. at (8, 12) on a control 24
        // pixels high.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
    }
    // Chooses an item of a combo box as the user does.
    void Choose(TRefractionForm& form, const char* box, const QString& item)
    {
        auto* b = form.Get<QComboBox>(box);
        const int i = b->findText(item);
        ASSERT_GE(i, 0) << item.toStdString();
        // setCurrentIndex does not emit activated, which Qt sends only for choices made by the
        // user; emitting it by hand reaches the dialog code connected to activated.
        b->setCurrentIndex(i);
        emit b->activated(i);
    }
    // False while no order has been requested. Whole lines are compared, so "UTYP=" matches only
    // an empty UTYP entry and not "UTYP=-BTC".
    bool Ordered(const QString& line) const { return order && order->valueList.contains(line); }
    static QString OutOfRange(const QString& caption, const QString& lo, const QString& hi)
    {
        // For example ("SPH", "-12,00", "6,00") gives the message ending in "\r\n(von -12,00 bis
        // 6,00)", the same text the range test builds for each field.
        return QString::fromUtf8("Datenfeld (%1) ausserhalb des zulässigen Bereichs !...\r\n(von %2 bis %3)")
            .arg(caption, lo, hi);
    }

    // The prompter records every message with its kind and answers questions from its script or
    // its default answer.
    RecordingPrompter prompter;
    std::optional<TOrderRequest> order;
    bool orderSucceeds = true;
};

// ---- spectacle refraction ------------------------------------------------------------

class SpectacleRefraction : public RefractionWindow {
protected:
    // The ini name, the list and the ACL flag are set before show because the dialog reads them
    // when it is activated. acl false opens the final-lens variant with its own title and a
    // material box.
    void Open(const QStringList& values, bool acl = true)
    {
        form.SetIniName(kIni);
        form.SetValueList(values);
        form.SetAcl(acl);
        Show(form);
    }
    void Refraction(const QString& sph, const QString& cyl, const QString& axis, const QString& hsa)
    {
        // The four fields are entered in the dialog's order; results and any question are only
        // checked once all four have been left.
        Enter(form, "SPHEdit", sph);
        Enter(form, "CYLEdit", cyl);
        Enter(form, "AXISEdit", axis);
        Enter(form, "HSAEdit", hsa);
    }
    // One dialog object for each test; closing and opening it again reuses the same widget.
    TBRefForm form;
};

// -2.00 / -1.00 x 90 at 12 mm over a spherical back surface of 7.85 on a
// cornea of 7.90: sph0 -2.00, cyl0 -1.00, tear lens +0.27, power -2.02; the
// against-the-rule cylinder asks for a prism.
TEST_F(SpectacleRefraction, ResidualAstigmatismYesOrdersAPrismTrialLens)
{
    Open(RigidLens());
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Berechnung einer Anpasscontactlinse über die Brillenrefraktion"));
    EXPECT_TRUE(form.Control("_FieldTYP")->isVisible());
    EXPECT_EQ(form.Get<QLabel>("_FieldR0")->text(), "7,85");
    EXPECT_FALSE(Visible(form, "OrderPanel"));
    // Answers yes to the one question expected; the entry count of 1 shows that no other message
    // came.
    prompter.script({true});
    Refraction("-2", "-1", "90", "12");

    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.entries()[0].kind, Prompter::Kind::Question);
    EXPECT_EQ(prompter.entries()[0].text,
              QString::fromUtf8("Restastigmatismus ist möglich !...\r\nSoll Prisma berücksichtigt werden ?"));
    EXPECT_TRUE(Visible(form, "OrderPanel"));
    EXPECT_EQ(Text(form, "SPHEdit"), "-2,00");
    EXPECT_EQ(Text(form, "HSAEdit"), "12,0");
    EXPECT_EQ(Text(form, "LTypEdit"), "VP");
    EXPECT_EQ(Text(form, "DPTFLEdit"), "-2,00");
    EXPECT_EQ(Text(form, "PRSBox"), "1,4");
    EXPECT_EQ(Text(form, "PRSTypBox"), "VP-Lenti");
    EXPECT_FALSE(Visible(form, "PRSCheckBox"));
    EXPECT_TRUE(Visible(form, "TVLCheckBox"));

    Enter(form, "HSAEdit", "12");   // left again without a change: no second question
    EXPECT_EQ(prompter.entries().size(), 1);

    Click(form, "OrderBtn");
    ASSERT_TRUE(order);
    EXPECT_TRUE(order->acl);
    EXPECT_EQ(order->iniName, kIni);
    // Ordered values use a point and three decimals, e.g. the typed -2 becomes "BR_SPH=-2.000".
    // UTYP takes the prism type with a leading dash.
    for (const char* line : {"ACL=ACL", "MAT=ACL-Material", "nML=1.443", "DPTFL=-2.000", "PRS1=1.400", "TYP=VANTO",
                             "UTYP=-VP-Lenti", "BR_SPH=-2.000", "BR_CYL=-1.000", "BR_HSA=12.000", "BR_ACHSE=90.000"})
        EXPECT_TRUE(Ordered(line)) << line << "\n" << order->valueList.join('\n').toStdString();
    // The list's lower-case "typ" entry is not passed on; the upper-case TYP is, and this result
    // sends no DPTST line.
    EXPECT_FALSE(Ordered("typ=VANTO"));
    EXPECT_FALSE(Ordered("DPTST=-2.000"));
}

TEST_F(SpectacleRefraction, ResidualAstigmatismNoOrdersARotationallySymmetricLens)
{
    // With no to the prism question the lens stays rotationally symmetric. The prism box is
    // hidden, the prism check box is offered unchecked, UTYP stays empty and PRS1 is not sent.
    Open(RigidLens());
    prompter.script({false});
    Refraction("-2", "-1", "90", "12");
    EXPECT_EQ(Text(form, "LTypEdit"), "Rot.-symm.");
    EXPECT_TRUE(Visible(form, "PRSCheckBox"));
    EXPECT_FALSE(form.Get<QCheckBox>("PRSCheckBox")->isChecked());
    EXPECT_FALSE(Visible(form, "PRSBox"));
    Click(form, "OrderBtn");
    ASSERT_TRUE(order);
    EXPECT_TRUE(Ordered("TYP=VANTO"));
    EXPECT_TRUE(Ordered("UTYP="));
    EXPECT_FALSE(order->valueList.join('\n').contains("PRS1="));
}

// -3.00 / -0.75 x 180 at 12 mm on a back-toric lens 7.85 / 7.55: sph0 -3.00,
// cyl0 -0.75 (below the corneal astigmatism of 1.11 D, with the rule): BTC
// with F'v fl -3.02 and F'v st -3.02 - 1.70 = -4.72.
TEST_F(SpectacleRefraction, BackToricLensCompensatesTheInducedCylinder)
{
    // The list changes the type, clears r0 and gives both back radii, so the dialog computes a
    // toric lens; the order still sends TYP=VANTO.
    Open(RigidLens({"typ=VANTO-RT ", "r0=?", "r0fl=7.850", "r0st=7.550", "eps1=0.500"}));
    Refraction("-3", "-0,75", "180", "12");
    EXPECT_EQ(Text(form, "LTypEdit"), "BTC");
    EXPECT_EQ(Text(form, "DPTFLEdit"), "-3,00");
    // The computed -4.72 is shown in quarter-dioptre steps as -4,75, and -4.750 is ordered.
    EXPECT_EQ(Text(form, "DPTSTEdit"), "-4,75");
    EXPECT_TRUE(Visible(form, "DPTSTEdit"));
    EXPECT_FALSE(Visible(form, "PRSCheckBox"));   // toric lens: no prism option
    // Unlike the spherical case with a cylinder, no question is asked here.
    EXPECT_TRUE(prompter.entries().isEmpty());
    Click(form, "OrderBtn");
    ASSERT_TRUE(order);
    EXPECT_TRUE(Ordered("TYP=VANTO"));
    EXPECT_TRUE(Ordered("UTYP=-BTC"));
    EXPECT_TRUE(Ordered("DPTST=-4.750"));
}

TEST_F(SpectacleRefraction, OutOfRangeEntriesAreReportedAndKeepTheFocus)
{
    struct Case {
        const char* edit;
        const char* typed;
        const char* caption;
        const char* range;
    };
    const Case cases[] = {
        {"SPHEdit", "30", "sph", "(von -25,00 bis 25,00)"},
        {"CYLEdit", "1", "cyl", "(von -14,00 bis 0,00)"},
        {"AXISEdit", "181", "Achse", "(von 0,00 bis 180,00)"},
        {"HSAEdit", "0,5", "HSA", "(von 1,00 bis 20,00)"},
    };
    Open(RigidLens());
    for (const Case& c : cases) {
        // Cleared for each case so that the checks below see only that case's message.
        prompter.clear();
        Enter(form, c.edit, c.typed);
        ASSERT_EQ(prompter.entries().size(), 1) << c.edit;
        EXPECT_EQ(prompter.entries()[0].kind, Prompter::Kind::Error);
        EXPECT_EQ(prompter.entries()[0].text,
                  QString::fromUtf8("Datenfeld (%1) ausserhalb des zulässigen Bereichs !...\r\n%2").arg(c.caption, c.range));
        // The edit with the rejected value keeps the focus even though Tab was pressed.
        EXPECT_EQ(QApplication::focusWidget(), form.Control(c.edit)) << c.edit;
        // Emptied so that the rejected value is not left in the form when the next field is
        // entered.
        form.Get<QLineEdit>(c.edit)->clear();
    }
    prompter.clear();
    Enter(form, "SPHEdit", "abc");   // no number: cleared, no message
    EXPECT_EQ(Text(form, "SPHEdit"), "");
    EXPECT_TRUE(prompter.entries().isEmpty());
}

TEST_F(SpectacleRefraction, PowerAboveFourteenDioptresDisablesDupax)
{
    Open(RigidLens());
    // +16 at 12 mm is +19,25 at the cornea, above 14 dioptres, so the DUPAX option is disabled.
    Refraction("16", "0", "0", "12");
    EXPECT_EQ(Text(form, "DPTFLEdit"), "19,25");
    EXPECT_FALSE(form.Control("DPXCheckBox")->isEnabled());
}

TEST_F(SpectacleRefraction, DupaxAsksForItsValuesAndOrdersThem)
{
    Open(RigidLens());
    Refraction("-5", "0", "0", "12");
    EXPECT_EQ(Text(form, "DPTFLEdit"), "-4,75");
    // Turning DUPAX on sets the prism to 1,2, shows the stabilisation panel with 0,4 and moves the
    // focus to the addition.
    Click(form, "DPXCheckBox");
    EXPECT_TRUE(form.Get<QCheckBox>("DPXCheckBox")->isChecked());
    EXPECT_EQ(Text(form, "PRS"), "1,2");
    EXPECT_TRUE(Visible(form, "STKPanel"));
    EXPECT_EQ(Text(form, "STKHBox"), "0,4");
    EXPECT_EQ(QApplication::focusWidget(), form.Control("ADD"));
    EXPECT_TRUE(form.Logic().ValueListText().contains("AXISHH=0"));   // 5 degrees: stabilised at 0

    Click(form, "OrderBtn");
    // Without an addition the order is refused with a missing-value message and the handler is not
    // called.
    EXPECT_FALSE(order);
    EXPECT_EQ(prompter.texts().last(), "Datenwert (Addition) fehlt !...");
    Enter(form, "ADD", "2");
    // The typed 2 is shown with its sign and two decimals.
    EXPECT_EQ(Text(form, "ADD"), "+2,00");
    Enter(form, "TRL", "0");
    Click(form, "OrderBtn");
    ASSERT_TRUE(order);
    // DUPAX changes the ordered type to DUPAX-VANTO; STKT keeps its trailing space.
    for (const char* line : {"PRS=1.200", "ADD=2.000", "TRL=0.000", "STKH=0.400", "STKT=A ", "TYP=DUPAX-VANTO"})
        EXPECT_TRUE(Ordered(line)) << line;
}

TEST_F(SpectacleRefraction, DupaxOnAToricFittingWithAnObliqueCorneaWarns)
{
    // Toric is set before Open, and the corneal axis is 30 degrees instead of the base list's 5;
    // only the presence of the warning text is checked.
    form.SetTorisch(true);
    Open(RigidLens({"AxisHH=30"}));
    Refraction("-5", "0", "0", "12");
    Click(form, "DPXCheckBox");
    EXPECT_TRUE(prompter.texts().contains(
        QString::fromUtf8("Erwartete Stabilisation für DUPAX nicht sinnvoll.\r\nBitte Rücksprache mit Anpassberatung!")));
}

TEST_F(SpectacleRefraction, FinalLensNeedsAMaterialAndOrdersAnEcl)
{
    // acl false gives the final-lens title, a material box instead of the TVL check box and an ECL
    // order.
    Open(RigidLens({"typ=ZU3INDIV-RT", "r0=?", "r0fl=7.850", "r0st=7.550"}), false);
    EXPECT_EQ(form.windowTitle(),
              QString::fromUtf8("Berechnung einer  endgültigen Contactlinse über die Brillenrefraktion"));
    // sph0 -3.00, cyl0 -1.25 x 180; over the cornea as virtual measuring lens
    // the order lens's back cylinder in the eye (-0.52 x 90) crosses it: BT,
    // -3.27 -> -3,25.
    Refraction("-3", "-1,5", "180", "12");
    ASSERT_TRUE(Visible(form, "OrderPanel"));
    EXPECT_EQ(Text(form, "LTypEdit"), "BT");
    EXPECT_EQ(Text(form, "DPTFLEdit"), "-3,25");
    EXPECT_TRUE(Visible(form, "MATBox"));
    EXPECT_FALSE(Visible(form, "TVLCheckBox"));
    EXPECT_EQ(form.EditLabel("LTypEdit")->text(), "Linsen-Typ");
    Click(form, "OrderBtn");
    EXPECT_FALSE(order);
    // Ordering stays refused until a material is chosen.
    EXPECT_EQ(prompter.texts().last(), "Datenwert (Material) fehlt !...");

    Choose(form, "MATBox", "Tisilfocon A");
    Click(form, "OrderBtn");
    ASSERT_TRUE(order);
    EXPECT_FALSE(order->acl);
    EXPECT_TRUE(Ordered("ACL=ECL"));
    EXPECT_TRUE(Ordered("MAT=Tisilfocon A"));
    // An ECL order sends the chosen material and no nML line, unlike the ACL order with nML=1.443.
    EXPECT_FALSE(order->valueList.join('\n').contains("nML="));
    // The type code loses "-RT" and takes the variant; the construction goes into UTYP.
    EXPECT_TRUE(Ordered("TYP=ZU3INDIV"));
    EXPECT_TRUE(Ordered("UTYP=-BT"));
    EXPECT_TRUE(Ordered("DPTFL=-3.250"));
}

TEST_F(SpectacleRefraction, VertexZeroValuesAndReset)
{
    Open(RigidLens());
    Enter(form, "SPHEdit", "-5");
    Enter(form, "CYLEdit", "-2");
    Enter(form, "HSAEdit", "12");
    // ShowBtn computes the vertex-zero values; the cylinder -6.46 - (-4.72) = -1.74 is shown in
    // quarter steps as -1,75.
    Click(form, "ShowBtn");
    EXPECT_EQ(Text(form, "SPH0Edit"), "-4,75");
    EXPECT_EQ(Text(form, "CYL0Edit"), "-1,75");   // -6.46 - (-4.72)
    EXPECT_EQ(Text(form, "HSA0Edit"), "0,0");
    EXPECT_TRUE(Visible(form, "SPH0Edit"));
    Enter(form, "SPHEdit", "-4");   // a changed sphere hides them
    EXPECT_FALSE(Visible(form, "SPH0Edit"));
    // ClearBtn empties the entered fields, the vertex distance as well.
    Click(form, "ClearBtn");
    EXPECT_EQ(Text(form, "SPHEdit"), "");
    EXPECT_EQ(Text(form, "HSAEdit"), "");
}

TEST_F(SpectacleRefraction, CreatedOnceAndReusedWithTheRefractionOfTheList)
{
    // BR_ entries in the list fill the edits when the dialog opens, and the result is computed
    // then; any question is answered no.
    Open(RigidLens({"BR_SPH=-2", "BR_CYL=-1", "BR_HSA=12", "BR_ACHSE=90"}));
    prompter.setDefaultAnswer(false);
    EXPECT_EQ(Text(form, "SPHEdit"), "-2,00");
    // The vertex distance is shown as given, "12", while a typed 12 is shown as "12,0".
    EXPECT_EQ(Text(form, "HSAEdit"), "12");
    EXPECT_EQ(Text(form, "LTypEdit"), "Rot.-symm.");   // computed on activation
    // Closing removes the _Field labels and empties the edits; opening again builds the labels
    // from the new list, here with the type TELK.
    form.close();
    EXPECT_EQ(form.Control("_FieldTYP"), nullptr);      // labels go with the closing
    EXPECT_EQ(Text(form, "SPHEdit"), "");

    Open(RigidLens({"typ=TELK"}));
    ASSERT_NE(form.Control("_FieldTYP"), nullptr);
    EXPECT_EQ(form.Get<QLabel>("_FieldTYP")->text(), "TELK");
}

// ---- final lens over a worn lens -------------------------------------------------------

class OverLens : public RefractionWindow {
protected:
    void Open(const QStringList& values)
    {
        // Unlike the spectacle dialog, no ACL flag is set; the order goes out as ECL.
        form.SetIniName(kIni);
        form.SetValueList(values);
        Show(form);
    }
    TUeberClForm form;
};

// Worn lens -3.00 on 7.80, order radius 7.70, over-refraction -0.50: tear
// lens -0.336 x (1/7.70 - 1/7.80) x 1000 = -0.559, power -4.06 -> -4.00, VP.
TEST_F(OverLens, RotationallySymmetricWornLens)
{
    // r0 7.700 is the radius of the lens to order; the worn lens's 7,8 is typed below.
    Open(RigidLens({"r0=7.700"}));
    EXPECT_EQ(Text(form, "TYPBox"), "Rot.-symm.");
    EXPECT_TRUE(Visible(form, "RFLEdit"));
    EXPECT_FALSE(Visible(form, "RSTEdit"));
    Enter(form, "RFLEdit", "7,8");
    Enter(form, "FFLEdit", "-3");
    Enter(form, "SPHEdit", "-0,5");
    Enter(form, "CYLEdit", "0");
    EXPECT_FALSE(Visible(form, "AXISEdit"));
    EXPECT_FALSE(Visible(form, "HSAEdit"));
    ASSERT_TRUE(Visible(form, "MATBoxE"));
    EXPECT_EQ(Text(form, "TypEEdit"), "");   // no final-lens material yet: no result
    // Choosing the final-lens material starts the calculation; before it the type field stays
    // empty.
    Choose(form, "MATBoxE", "Hexafocon A");
    EXPECT_EQ(Text(form, "TypEEdit"), "VP");
    EXPECT_EQ(Text(form, "DPTFLEdit"), "-4,00");
    EXPECT_EQ(Text(form, "DPTSTEdit"), "0,00");

    Click(form, "OrderBtn");
    ASSERT_TRUE(order);
    EXPECT_FALSE(order->acl);
    for (const char* line : {"ACL=ECL", "DPTFL=-4.000", "DPTST=0.000"}) EXPECT_TRUE(Ordered(line)) << line;
    // A rotationally symmetric result sends no AG line.
    EXPECT_FALSE(order->valueList.join('\n').contains("AG="));
}

TEST_F(OverLens, CylinderAsksForAxisVertexDistanceAndRotation)
{
    Open(RigidLens({"r0=7.700"}));
    Enter(form, "RFLEdit", "7,8");
    Enter(form, "FFLEdit", "-3");
    Enter(form, "SPHEdit", "-0,5");
    // A cylinder shows the axis and rotation edits and moves the focus to the axis.
    Enter(form, "CYLEdit", "-0,75");
    EXPECT_TRUE(Visible(form, "AXISEdit"));
    EXPECT_TRUE(Visible(form, "INKLEdit"));
    EXPECT_EQ(QApplication::focusWidget(), form.Control("AXISEdit"));
    Choose(form, "MATBoxE", "Hexafocon A");
    EXPECT_EQ(Text(form, "TypEEdit"), "");   // axis, vertex distance, rotation missing
    Enter(form, "AXISEdit", "10");
    Enter(form, "HSAEdit", "12");
    Enter(form, "INKLEdit", "0");
    // -3.00 - 0.50 - 0.56 = -4.06 with the cylinder -0.75 x 10 on the front: VPT.
    EXPECT_EQ(Text(form, "TypEEdit"), "VPT");
    EXPECT_EQ(form.EditLabel("DPTFLEdit")->text(), "sph");
    EXPECT_EQ(Text(form, "DPTFLEdit"), "-4,00");
    EXPECT_EQ(Text(form, "DPTSTEdit"), "-0,75");
    // AGEdit shows 10, the typed axis, with rotation 0.
    EXPECT_EQ(Text(form, "AGEdit"), "10");
    // A cylinder of 0 hides the axis again, gives VP and sets the label back to F´v fl.
    Enter(form, "CYLEdit", "0");   // back to a spherical over-refraction
    EXPECT_FALSE(Visible(form, "AXISEdit"));
    EXPECT_EQ(Text(form, "TypEEdit"), "VP");
    EXPECT_EQ(form.EditLabel("DPTFLEdit")->text(), QString::fromUtf8("F´v fl"));
}

// ---- over-refraction over the stored fitting lens -----------------------------------

class OverRefraction : public RefractionWindow {
protected:
    void Open(bool newData, const QStringList& extra = {})
    {
        form.SetIniName(kIni);
        // The fitting list gains the worn lens, -3,00 on 7,80 in all three radii, and an order
        // radius of 7.700. The extra entries pass through RigidLens as well, so they replace keys
        // or are appended.
        form.SetValueList(RigidLens(QStringList{"r0=7.700", "Dptfl=-3,00", "r0flML=7,80", "r0stML=7,80",
                                                "r0ML=7,80", "nML=1.443"} +
                                    extra));
        // newData decides whether the order radii come from the fitting lens, 7,80, or from the
        // list's r0, 7,70.
        form.SetNewData(newData);
        Show(form);
    }
    void OverRefractionEntries(const QString& sph)
    {
        // The over-refraction is spherical: cylinder, axis and rotation 0 at 12 mm.
        Enter(form, "SPHEdit", sph);
        Enter(form, "CYLEdit", "0");
        Enter(form, "AXISEdit", "0");
        Enter(form, "HSAEdit", "12");
        Enter(form, "INKLEdit", "0");
    }
    TURefForm form;
};

// Without new data the order radii are the fitting lens's: no tear lens,
// -3.00 + (-4.00 at 12 mm = -3.82) = -6.82 -> -6,75.
TEST_F(OverRefraction, OnTheStoredFittingLens)
{
    Open(false);
    EXPECT_EQ(form.Get<QLabel>("SelectPanel")->text(), "HINWEIS : Berechnung auf Grundlage der ACL");
    // Without new data the order button starts disabled, and the note names the ACL as the basis.
    EXPECT_FALSE(form.Control("OrderBtn")->isEnabled());
    OverRefractionEntries("-4");
    EXPECT_TRUE(Visible(form, "OrderPanel"));
    EXPECT_EQ(Text(form, "DPTFLEdit"), "-6,75");
    EXPECT_EQ(Text(form, "R0FLEdit"), "7,80");
    // The diameter is taken from the list's dg=9.600 and shown with one decimal.
    EXPECT_EQ(Text(form, "DGEdit"), "9,6");
    EXPECT_EQ(Text(form, "ASEdit"), "6");
    Click(form, "OrderBtn");
    ASSERT_TRUE(order);
    for (const char* line : {"ACL=ECL", "DPTFL=-6.750", "MAT=Hexafocon A"}) EXPECT_TRUE(Ordered(line)) << line;
    // No multifocal component was chosen, so no MTYP line is sent.
    EXPECT_FALSE(order->valueList.join('\n').contains("MTYP="));
}

// With new data the lens to order has 7.70: tear lens -0.56 on -3.00 - 0.50.
TEST_F(OverRefraction, OnNewRadiiWithTheTearLens)
{
    Open(true);
    EXPECT_TRUE(form.Get<QLabel>("SelectPanel")->text().startsWith("ACHTUNG !!!"));
    OverRefractionEntries("-0,5");
    // -3.00 - 0.50 - 0.56 = -4.06 gives -4,00; after the change to -0,75, -4.31 gives -4,25.
    EXPECT_EQ(Text(form, "DPTFLEdit"), "-4,00");
    EXPECT_EQ(Text(form, "R0FLEdit"), "7,70");
    Enter(form, "SPHEdit", "-0,75");   // a change hides the result until the next exit
    EXPECT_EQ(Text(form, "DPTFLEdit"), "-4,25");
}

TEST_F(OverRefraction, RangesAndMultifocalComponents)
{
    Open(false);
    // A rotation of 200 is above the 0 to 180 range and is reported.
    Enter(form, "INKLEdit", "200");
    ASSERT_FALSE(prompter.entries().isEmpty());
    EXPECT_EQ(prompter.texts().last(),
              QString::fromUtf8("Datenfeld (Inkl.) ausserhalb des zulässigen Bereichs !...\r\n(von 0,00 bis 180,00)"));
    form.Get<QLineEdit>("INKLEdit")->clear();
    Enter(form, "SPHEdit", "x");
    // Unlike the spectacle dialog, which empties an entry that is not a number, this dialog keeps
    // "ERROR" in the field.
    EXPECT_EQ(Text(form, "SPHEdit"), "ERROR");   // stays, and blocks the calculation
    OverRefractionEntries("-4");
    Click(form, "AdditionalBtn");
    EXPECT_TRUE(Visible(form, "MultiPanel"));
    // AdditionalBtn shows the multifocal panel and changes the dialog height to this value.
    EXPECT_EQ(form.height(), 625 - TRefractionForm::kFrameHeight);
    // Sollanta Typ B asks for addition and TRL but not for a prism.
    Choose(form, "UTypBox", "Sollanta Typ B");
    EXPECT_TRUE(Visible(form, "ADD"));
    EXPECT_TRUE(Visible(form, "TRL"));
    EXPECT_FALSE(Visible(form, "PRS"));
    Click(form, "OrderBtn");
    EXPECT_FALSE(order);
    EXPECT_EQ(prompter.texts().last(), "Datenwert (Addition) fehlt !...");
    Enter(form, "ADD", "1,5");
    Enter(form, "TRL", "0,5");
    Click(form, "OrderBtn");
    ASSERT_TRUE(order);
    // The ordered list names the chosen component in MTYP and adds STK=A.
    for (const char* line : {"ADD=1.500", "TRL=0.500", "MTYP=Sollanta Typ B", "STK=A"})
        EXPECT_TRUE(Ordered(line)) << line;
}

// ---- soft lens ----------------------------------------------------------------------------

class SoftLens : public RefractionWindow {
protected:
    void Open(const QString& typ, const QString& dg = "14,20")
    {
        form.SetIniName(kIni);
        // A soft-lens list with its own keys: typ and uTyp both get the given name, and sw1 keeps
        // its leading space, which the order passes on as "CSP= A".
        form.SetValueList({"Kommission=Muster", "Auge=OS", "typ=" + typ, "uTyp=" + typ, "r0=8,60", "dg=" + dg,
                           "d0=8,00", "sw1= A"});
        Show(form);
    }
    void Refraction(const QString& sph, const QString& cyl, const QString& axis, const QString& hsa,
                    const QString& visus)
    {
        Enter(form, "SPHEdit", sph);
        Enter(form, "CYLEdit", cyl);
        // An empty axis skips AEdit, which is hidden when the cylinder is 0.
        if (!axis.isEmpty()) Enter(form, "AEdit", axis);
        Enter(form, "HSAEdit", hsa);
        Enter(form, "VISUSEdit", visus);
    }
    TBRefWLSphForm form;
};

TEST_F(SoftLens, ToricTArcWithItsAxisTolerance)
{
    Open("T-ARC DT");
    // The list's "T-ARC DT" is shown as "T-ARC-DT".
    EXPECT_EQ(form.Get<QLabel>("_FieldTYP")->text(), "T-ARC-DT");
    EXPECT_FALSE(Visible(form, "OrderPanel"));
    Refraction("-4", "-2", "20", "12", "1");
    ASSERT_TRUE(Visible(form, "OrderPanel"));
    Choose(form, "TYPBox", "T-ARC-DT");
    EXPECT_TRUE(prompter.entries().isEmpty());   // 14,2 is within the range of DT lenses
    EXPECT_EQ(Text(form, "DGEdit"), "14,2");
    EXPECT_EQ(Text(form, "FVEdit"), "-3,50");
    EXPECT_EQ(Text(form, "ICYLEdit"), "-1,75");
    EXPECT_EQ(Text(form, "IAEdit"), "20");
    EXPECT_EQ(Text(form, "TOLERANZEdit"), QString::fromUtf8("±10°"));
    EXPECT_TRUE(Visible(form, "TOLERANZEdit"));
    Enter(form, "VISUSEdit", "0,8");
    // A lower visus of 0,8 widens the axis tolerance from ±10° to ±11°.
    EXPECT_EQ(Text(form, "TOLERANZEdit"), QString::fromUtf8("±11°"));

    Click(form, "OrderBtn");
    ASSERT_TRUE(order);
    EXPECT_FALSE(order->acl);
    for (const char* line : {"TYP=T-ARC-DT", "CSP= A", "ACL=ECL", "SPH=-3.500", "CYL=-1.750", "R0=8.600",
                             "DG=14.200", "D0=8.000", "A=20.000", "MAT=Benz-G3X-UV"})
        EXPECT_TRUE(Ordered(line)) << line << "\n" << order->valueList.join('\n').toStdString();
    EXPECT_FALSE(form.isVisible());   // the placed order closes the dialog
}

TEST_F(SoftLens, PlanoRefractionAndPlusCylinder)
{
    Open("T-ARC sph.");
    Refraction("0", "0", "", "12", "1");
    EXPECT_FALSE(Visible(form, "AEdit"));
    Choose(form, "TYPBox", "T-ARC");
    // A plano refraction gives 0,25, a tolerance of ±14° and no cylinder field.
    EXPECT_EQ(Text(form, "FVEdit"), "0,25");
    EXPECT_EQ(Text(form, "TOLERANZEdit"), QString::fromUtf8("±14°"));
    EXPECT_FALSE(Visible(form, "ICYLEdit"));

    // +2.00 x 20 is read as -2.00 x 110 on a sphere of -2.00.
    Enter(form, "SPHEdit", "-4");
    Enter(form, "CYLEdit", "2");
    Enter(form, "AEdit", "20");
    // The plus cylinder is turned by 90 degrees: axis 20 becomes 110 and the sphere -4 + 2 = -2.
    EXPECT_EQ(Text(form, "IAEdit"), "110");
}

TEST_F(SoftLens, DiameterOfADoubleToricLensIsRaised)
{
    Open("T-ARC DT", "13,0");
    Refraction("-4", "-2", "20", "12", "1");
    Choose(form, "TYPBox", "T-ARC-DT");
    // The typed 13,0 is raised to 13,5, reported once as information.
    EXPECT_EQ(Text(form, "DGEdit"), "13,5");
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.entries()[0].kind, Prompter::Kind::Information);
    EXPECT_TRUE(prompter.entries()[0].text.startsWith(
        QString::fromUtf8("Berechneter Gesamtdurchmesser liegt außerhalb des zulässigen Lieferbereichs")));
}

// The same dialog shown again for each case.
TEST_F(SoftLens, Vastra54SphereSteps)
{
    struct Case {
        const char* sph;
        const char* shown;
        bool message;
    };
    // The same dialog is closed and opened again for each case. -8 is shown as -7,50, +7 is
    // limited to 6,00 with the SPH range message, and -2 stays.
    for (const Case& c : {Case{"-8", "-7,50", false}, Case{"7", "6,00", true}, Case{"-2", "-2,00", false}}) {
        form.close();
        Open("Vastra 54");
        prompter.clear();
        Refraction(c.sph, "0", "", "12", "1");
        Choose(form, "TYPBox", "VASTRA54");
        EXPECT_FALSE(Visible(form, "MATBox"));
        EXPECT_EQ(Text(form, "FVEdit"), c.shown) << c.sph;
        EXPECT_EQ(prompter.texts().contains(OutOfRange("SPH", "-12,00", "6,00")), c.message) << c.sph;
    }
}

// A typed toric Vastra type puts the lens cylinder into its class: -0.73,
// -1.47 and -2.19 at the cornea (from -0.75 on -1.00, -1.50 and -2.25 at 12 mm).
TEST_F(SoftLens, Vastra54ToricCylinderClasses)
{
    struct Case {
        const char* sph;
        const char* cyl;
        const char* shown;
        bool message;
    };
    // The text is typed into the editable type box and confirmed by leaving the visus edit.
    // Cylinders of -0.73 and -1.47 at the cornea give -0,65 and -1,25, while -2.19, outside -1,75
    // to -1,00, gives -1,25 with the CYL range message.
    for (const Case& c : {Case{"-1", "-0,75", "-0,65", false}, Case{"0", "-1,5", "-1,25", false},
                          Case{"0", "-2,25", "-1,25", true}}) {
        form.close();
        Open("Vastra 54");
        prompter.clear();
        Refraction(c.sph, c.cyl, "90", "12", "1");
        auto* type = form.Get<QComboBox>("TYPBox");
        type->lineEdit()->setFocus();
        QTest::keyClicks(type->lineEdit(), "VASTRA54-Toric");
        Enter(form, "VISUSEdit", "1");
        EXPECT_EQ(Text(form, "ICYLEdit"), c.shown) << c.cyl;
        EXPECT_EQ(prompter.texts().contains(OutOfRange("CYL", "-1,75", "-1,00")), c.message) << c.cyl;
    }
}

TEST_F(SoftLens, LensRotationStepsTheAxisToOrder)
{
    Open("T-ARC DT");
    Refraction("-4", "-2", "20", "12", "1");
    Choose(form, "TYPBox", "T-ARC-DT");
    // The spin control holds two tool buttons: the first raises the rotation, the second lowers
    // it.
    auto spin = form.Control("INKLSpinBtn")->findChildren<QToolButton*>();
    ASSERT_EQ(spin.size(), 2);
    QTest::mouseClick(spin[0], Qt::LeftButton);
    EXPECT_EQ(Text(form, "INKLEdit"), "1");
    // The axis to order is the axis minus the rotation, kept in the 0 to 180 range: 20 - 1 = 19
    // and 20 - 179 = -159, which becomes 21.
    EXPECT_EQ(Text(form, "IAEdit"), "19");
    QTest::mouseClick(spin[1], Qt::LeftButton);
    // Lowering twice from 1 wraps past 0 to 179.
    QTest::mouseClick(spin[1], Qt::LeftButton);
    EXPECT_EQ(Text(form, "INKLEdit"), "179");
    EXPECT_EQ(Text(form, "IAEdit"), "21");
}

TEST_F(SoftLens, MultifocalNeedsNwzAndAddition)
{
    Open("T-ARC Ruvo");
    Refraction("-2", "0", "", "12", "1");
    Choose(form, "TYPBox", "T-ARC-RUVO");
    EXPECT_TRUE(Visible(form, "NWZ"));
    // The order view gets the request but reports failure, so the dialog must stay open.
    orderSucceeds = false;
    Click(form, "OrderBtn");
    EXPECT_FALSE(order);
    // Missing values are reported one at a time: first NWZ, then the addition once NWZ is chosen.
    EXPECT_EQ(prompter.texts().last(), "Datenwert (NWZ.) fehlt !...");
    Choose(form, "NWZ", "3 Monate");
    Click(form, "OrderBtn");
    EXPECT_EQ(prompter.texts().last(), "Datenwert (Addition) fehlt !...");
    Choose(form, "ADD", "+2,00");
    Click(form, "OrderBtn");
    ASSERT_TRUE(order);
    EXPECT_TRUE(Ordered("NWZ=3 Monate"));
    EXPECT_TRUE(Ordered("ADD=2.000"));
    EXPECT_TRUE(form.isVisible());   // the order view did not place the order
}

}  // namespace
}  // namespace kepo

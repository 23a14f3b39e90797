// The proposal workflow of TFittingSession without a window: which family,
// sub-type and design the proposal reaches, page changes, type switches,
// advice and the calculation buttons.
#include "engine/rigid.h"
#include "tests/workspace/session_fixture.h"
#include "workspace/fitting_string.h"

namespace kepo {
namespace {

// Adds nothing to SessionFixture; it only gives the single-case tests below their own suite name.
class Workflow : public SessionFixture {};

// One row per demo cornea loaded by name. It gives the family page (seite), the sub-type and
// design indices, the toric flag, kcwahl and the panel text expected after ChooseRigid, with
// `answer` given to every question asked.
struct DemoCase {
    const char* cornea;
    bool answer;          // answer to the keratoconus question
    // Expected family page; the test also requires the view's page to equal it.
    int seite;
    int indic0, indic1;
    bool torisch;
    // Expected kcwahl after the proposal. In the rows it is 2 when the keratoconus question is
    // answered yes, 1 when it is answered no, and 0 when no question is asked.
    int kcwahl;
    int questions;        // keratoconus questions asked
    const char* info;     // information panel
};

class DemoProposal : public SessionFixture, public ::testing::WithParamInterface<DemoCase> {};

TEST_P(DemoProposal, ReachesFamilyAndDesign)
{
    const DemoCase& c = GetParam();
    LoadCornea(c.cornea);
    // setDefaultAnswer fixes the reply to every recorded question, so one flag decides the
    // keratoconus branch; rows that ask nothing ignore it.
    prompter.setDefaultAnswer(c.answer);
    ChooseRigid();
    EXPECT_EQ(S().seite, c.seite);
    EXPECT_EQ(S().indic[0], c.indic0);
    EXPECT_EQ(S().indic[1], c.indic1);
    EXPECT_EQ(S().torisch, c.torisch);
    EXPECT_EQ(S().kcwahl, c.kcwahl);
    // Both vis flags stay false right after a proposal in every demo row.
    EXPECT_FALSE(S().vis[0]);
    EXPECT_FALSE(S().vis[1]);
    EXPECT_EQ(prompter.entries().size(), c.questions);
    // grfrei must be set once the proposal has filled the page; HandlersWaitForTheFirstRefresh
    // shows the handlers doing nothing while it is false.
    EXPECT_TRUE(S().grfrei);
    EXPECT_EQ(session.View().page, c.seite);
    // value_or("?") gives an unset panel a text no row expects, so a missing panel fails instead
    // of matching. Several expected texts end in a space, and the comparison keeps it.
    EXPECT_EQ(session.View().infoPanel.value_or("?"), QString::fromUtf8(c.info));
}

// The keratoconus cornea appears twice. Yes leads to kFamilyKeratoconus with kcwahl 2 and design
// 3; no leads to kFamilyVanto, sub-type 1 and kcwahl 1. Each of the two rows records exactly one
// question.
INSTANTIATE_TEST_SUITE_P(
    HostCorneas, DemoProposal,
    ::testing::Values(DemoCase{"spherical", true, kFamilyTelk, 0, 0, false, 0, 0, "TELK "},
                      DemoCase{"toric", true, kFamilyTelk, 2, 3, true, 0, 0, "TELK "},
                      DemoCase{"oblate", true, kFamilyZu, 0, 7, false, 0, 0, "ZU 4 Reverse Basis"},
                      DemoCase{"keratoconus", true, kFamilyKeratoconus, 0, 3, false, 2, 1, "ZU KC F"},
                      DemoCase{"keratoconus", false, kFamilyVanto, 1, 0, true, 1, 1, "VANTO "},
                      DemoCase{"orthok", true, kFamilyTelk, 0, 1, false, 0, 0, "TELK "}));

// Cornea built by SetCornea with fixed radii 7.80 and 7.70 and a fixed last argument; only the
// eccentricity and the toricity index vary per row.
struct ConstructedCase {
    double ecc;
    double toricity;      // ra[9]
    int seite;
    int indic0, indic1;
    bool torisch;
    const char* info;
};

class ConstructedProposal : public SessionFixture, public ::testing::WithParamInterface<ConstructedCase> {};

TEST_P(ConstructedProposal, ReachesFamilyAndDesign)
{
    const ConstructedCase& c = GetParam();
    SetCornea(7.80, 7.70, c.ecc, c.toricity, 10.0);
    ChooseRigid();
    EXPECT_EQ(S().seite, c.seite);
    EXPECT_EQ(S().indic[0], c.indic0);
    EXPECT_EQ(S().indic[1], c.indic1);
    EXPECT_EQ(S().torisch, c.torisch);
    EXPECT_TRUE(prompter.entries().isEmpty());   // kerazahl 0: never asked
    EXPECT_EQ(session.View().infoPanel.value_or("?"), QString::fromUtf8(c.info));
}

// Eccentricity 0.70 gives kFamilyVanto, 0.30 and 0.55 give kFamilyTelk, and 0.00 and -0.40 give
// kFamilyZu. Toricity -2 keeps sub-type 0, 40 gives sub-type 1 and 50 gives sub-type 2. On
// kFamilyZu, sub-type 1 changes the panel to "ZU 3 MAC", but sub-type 2 keeps "ZU 3 Basis". Design
// 7 appears only for the negative eccentricity, and 0.55 selects design 1.
INSTANTIATE_TEST_SUITE_P(
    Corneas, ConstructedProposal,
    ::testing::Values(ConstructedCase{0.70, -2.0, kFamilyVanto, 0, 0, false, "VANTO "},   // spherical
                      ConstructedCase{0.70, 40.0, kFamilyVanto, 1, 0, true, "VANTO "},    // MAC
                      ConstructedCase{0.70, 50.0, kFamilyVanto, 2, 3, true, "VANTO "},    // toric
                      ConstructedCase{0.30, -2.0, kFamilyTelk, 0, 0, false, "TELK "},
                      ConstructedCase{0.55, -2.0, kFamilyTelk, 0, 1, false, "TELK "},     // "Telk F"
                      ConstructedCase{0.00, -2.0, kFamilyZu, 0, 3, false, "ZU 3 Basis"},
                      ConstructedCase{0.00, 40.0, kFamilyZu, 1, 3, true, "ZU 3 MAC"},
                      ConstructedCase{0.00, 50.0, kFamilyZu, 2, 3, true, "ZU 3 Basis"},
                      ConstructedCase{-0.40, -2.0, kFamilyZu, 0, 7, false, "ZU 4 Reverse Basis"}));

// 0.55 is the eccentricity that gives indic[1] 1 in ConstructedProposal; here it must also select
// item 1 of the variant radio group.
TEST_F(Workflow, TelkVariantRadioShowsTelkF)
{
    SetCornea(7.80, 7.70, 0.55);
    ChooseRigid();
    EXPECT_EQ(session.View().item("RadioGroupTelkNF"), 1);
}

TEST_F(Workflow, KeratoconusQuestionNamesTheStage)
{
    LoadCornea("keratoconus");
    prompter.setDefaultAnswer(true);
    ChooseRigid();
    ASSERT_EQ(prompter.entries().size(), 1);
    const auto& q = prompter.entries().front();
    EXPECT_EQ(q.kind, Prompter::Kind::Question);
    EXPECT_EQ(q.caption, QString::fromUtf8("Bestätigen:"));
    EXPECT_EQ(q.text, QString::fromUtf8("Keratokonus Stadium 2-3\nKC-Anpassung betätigen"));
    // A yes answer sets zukctyp to 1 together with the keratoconus proposal.
    EXPECT_EQ(S().m.zukctyp, 1);
    // kcwahl 2 makes the next proposal a keratoconus proposal only after asking again.
    prompter.setDefaultAnswer(false);
    // MorvaOfferBTNClick reruns the proposal, which asks the question again.
    session.MorvaOfferBTNClick();
    // Answering no on the rerun lowers kcwahl from 2 to 1 and moves the proposal off
    // kFamilyKeratoconus.
    EXPECT_EQ(S().kcwahl, 1);
    EXPECT_NE(S().seite, kFamilyKeratoconus);
}

// Eccentricity 0.70 alone gives kFamilyVanto (see ConstructedProposal). TelkFirst set before
// ChooseRigid overrides that and logs a marker.
TEST_F(Workflow, TelkFirstStartsWithTelk)
{
    SetCornea(7.80, 7.70, 0.70);
    S().TelkFirst = true;
    ChooseRigid();
    EXPECT_EQ(S().seite, kFamilyTelk);
    // The log lines are joined, so the marker may sit on any line.
    EXPECT_TRUE(log.Lines().join("\n").contains("TELK FIRST SET"));
}

// Zero radii give no proposal, so seite stays kNoFamily.
TEST_F(Workflow, NoKeratometryNoProposalNoSwitch)
{
    SetCornea(0.0, 0.0, 0.5);
    ChooseRigid();
    EXPECT_EQ(S().seite, kNoFamily);
    // grfrei, seite and the user-click tag are forced so the sub-type handler is not held back by
    // them. With r0 still 0, it must neither switch VantoPageControl nor compute a base curve.
    S().grfrei = true;
    S().seite = kFamilyVanto;
    S().VantoSetTag = true;
    session.VANTORadioGroupClick(2);
    EXPECT_EQ(session.Controls().VantoPageControl, 0);
    EXPECT_EQ(S().m.r0, 0.0);
}

// A family page entered through the navigation bar after a proposal.
struct PageCase {
    int family;
    int topSheet;
    int navTag;
    const char* field;        // a value field the page fills
    const char* info;         // start of the information panel
};

class FamilyPage : public SessionFixture, public ::testing::WithParamInterface<PageCase> {};

TEST_P(FamilyPage, EnteredFromNavigationBar)
{
    const PageCase& c = GetParam();
    LoadCornea("toric");
    prompter.setDefaultAnswer(true);
    ChooseRigid();
    // NavFamilyClick takes the navigation tag from the row, not the family index.
    session.NavFamilyClick(c.navTag);
    const TPageView& v = session.View();
    EXPECT_EQ(S().seite, c.family);
    EXPECT_EQ(v.page, c.family);
    EXPECT_EQ(v.topSheet, c.topSheet);
    EXPECT_EQ(v.navPressedTag, c.navTag);
    // Each page must fill at least its named value field; the streamed name identifies the failing
    // row.
    EXPECT_FALSE(v.text(c.field).isEmpty()) << c.field;
    EXPECT_TRUE(v.infoPanel.value_or("").startsWith(QString::fromUtf8(c.info))) << v.infoPanel.value_or("").toStdString();
    // Only the soft page sets weich and turns fluoEnabled off. value_or(true) counts an unset
    // control as enabled.
    EXPECT_EQ(S().weich, c.family == kFamilySoft);
    EXPECT_EQ(v.fluoEnabled.value_or(true), c.family != kFamilySoft);
    EXPECT_TRUE(S().grfrei);
}

INSTANTIATE_TEST_SUITE_P(
    AllFamilies, FamilyPage,
    ::testing::Values(PageCase{kFamilyVanto, 0, 0, "Editrfl", "VANTO"},
                      PageCase{kFamilyTelk, 1, 1, "Edittelkrfl", "TELK"},
                      PageCase{kFamilyZu, 2, 2, "Editrflzu", "ZU 3 Basis"},
                      PageCase{kFamilyKeratoconus, 3, 3, "Editkctorfl", "ZU KC"},
                      PageCase{kFamilySollanta, 8, 4, "EEditr0", "SOLLANTA"},
                      PageCase{kFamilyPorlen, 4, 5, "Editrflt", "PORLEN"},
                      PageCase{kFamilyNoxFlat, 5, 6, "Editoklr0", "noxFlat"},
                      PageCase{kFamilySoft, 6, 7, "Editconforad", "Weiche Linse"}));

// On the ortho-k cornea, tag 6 opens kFamilyNoxFlat. m.dpt becomes -2.0 and is shown with a
// decimal comma. The calculate caption changes there and switches back once tag 0 opens the first
// family.
TEST_F(Workflow, NoxFlatAndSoftOfferTheClCalculation)
{
    LoadCornea("orthok");
    ChooseRigid();
    session.NavFamilyClick(6);
    EXPECT_EQ(S().m.dpt, -2.0);
    EXPECT_EQ(session.View().text("Editokldpt"), "-2,00");
    EXPECT_EQ(session.View().lensCalculateCaption.value_or(""), "CL Berechnung");
    EXPECT_TRUE(session.View().lensCalculateVisible.value_or(false));
    session.NavFamilyClick(0);
    EXPECT_EQ(session.View().lensCalculateCaption.value_or(""), "ACL Berechnung");
}

// For the toric cornea, tag 5 opens kFamilyPorlen with indic[0] 1 and geometry 0. It shows the AS
// panel, keeps d1 1.6 below dg and sets bb to 0.35.
TEST_F(Workflow, PorlenAsThenZu4Geometry)
{
    LoadCornea("toric");
    ChooseRigid();
    session.NavFamilyClick(5);
    EXPECT_EQ(S().indic[0], 1);   // flat and steep radii differ
    EXPECT_EQ(S().indic[1], 0);   // "AS"
    EXPECT_TRUE(session.View().visible("PanelASTo"));
    EXPECT_TRUE(session.View().hidden("PanelZu4To"));
    EXPECT_DOUBLE_EQ(D().d1, D().dg - 1.6);
    EXPECT_DOUBLE_EQ(S().m.bb, 0.35);

    session.PorlenGeometryClick(1);   // no user-click tag: nothing
    EXPECT_EQ(S().indic[1], 0);
    // Setting the tag stands in for a user entering the group. The handler clears it, so a
    // following call from code would again do nothing.
    S().PorlenGeoSetTag = true;
    session.PorlenGeometryClick(1);
    EXPECT_FALSE(S().PorlenGeoSetTag);
    EXPECT_EQ(S().indic[1], 1);
    EXPECT_EQ(session.Controls().RadioGroupGeoTo, 1);
    EXPECT_TRUE(session.View().visible("PanelZu4To"));
    EXPECT_TRUE(session.View().hidden("PanelASTo"));
    // Quadrant radius (1,1) may undercut r0st only within the 0.001 tolerance. Its edit field
    // shows the value through session.Radius formatting.
    EXPECT_GT(D().QuadrantRadius(1, 1), D().r0st - 0.001);
    EXPECT_EQ(session.View().text("EditqkrTo10"), session.Radius(D().QuadrantRadius(1, 1)));
}

// Reaching kFamilyPorlen from the keratoconus proposal sets vis[1], gives bb 0.6 instead of the
// 0.35 of the toric path, sets rb 9.75 and ticks CheckBoxKCSph.
TEST_F(Workflow, PorlenFromKeratoconusIsAKeratoconusFitting)
{
    LoadCornea("keratoconus");
    prompter.setDefaultAnswer(true);
    ChooseRigid();
    ASSERT_EQ(S().seite, kFamilyKeratoconus);
    session.NavFamilyClick(5);
    EXPECT_TRUE(S().vis[1]);
    EXPECT_DOUBLE_EQ(S().m.bb, 0.6);
    EXPECT_DOUBLE_EQ(S().m.rb, 9.75);
    EXPECT_EQ(session.View().find("CheckBoxKCSph")->checked.value_or(false), true);
}

// Before ChooseRigid, grfrei is false. The page and type handlers called then leave seite at
// kNoFamily even with their last argument true.
TEST_F(Workflow, HandlersWaitForTheFirstRefresh)
{
    LoadCornea("toric");
    ASSERT_FALSE(S().grfrei);
    session.PageContChange(kFamilyVanto, true);
    EXPECT_EQ(S().seite, kNoFamily);
    session.ChangeKeraType(0, 2, true);
    EXPECT_EQ(S().seite, kNoFamily);
}

TEST_F(Workflow, SubTypeGroupActsOnceOnAUserClick)
{
    SetCornea(7.80, 7.70, 0.70, 50.0);
    ChooseRigid();
    // Toricity 50 gives sub-type 2, as in the toric ConstructedProposal row.
    ASSERT_EQ(S().indic[0], 2);
    session.VANTORadioGroupClick(0);   // set by code: no tag
    EXPECT_EQ(S().indic[0], 2);
    S().VantoSetTag = true;
    session.VANTORadioGroupClick(0);
    EXPECT_EQ(S().indic[0], 0);
    EXPECT_FALSE(S().VantoSetTag);
    // An accepted click also moves VantoPageControl to the chosen sub-type's page and fills the
    // base curve edit.
    EXPECT_EQ(session.View().item("VantoPageControl"), 0);
    EXPECT_FALSE(session.View().text("MEditr0").isEmpty());
    // Toricity index 50 on the spherical sub-type: the advice.
    EXPECT_TRUE(prompter.texts().contains("Torische-Linse empfohlen"));
}

// t and x go unchanged into CheckLensKindAdvice; advice is the one message text expected.
struct AdviceCase {
    int t;
    double x;
    const char* advice;   // nullptr: none
};

class Advice : public SessionFixture, public ::testing::WithParamInterface<AdviceCase> {};

TEST_P(Advice, Thresholds)
{
    const AdviceCase& c = GetParam();
    int hidden = 0, shown = 0;
    // The hook counts calls by their argument. The last check needs every hide paired with a show,
    // and that also holds when no advice is shown and both counts stay zero.
    session.Hooks().FamilyPagesVisible = [&](bool v) { (v ? shown : hidden)++; };
    session.CheckLensKindAdvice(c.t, c.x);
    if (c.advice) {
        ASSERT_EQ(prompter.texts().size(), 1);
        EXPECT_EQ(prompter.texts().front(), QString::fromUtf8(c.advice));
    } else {
        EXPECT_TRUE(prompter.texts().isEmpty());
    }
    EXPECT_EQ(hidden, shown);   // the family pages come back
}

// Thresholds in the rows: with t 0, x 50 recommends toric and x 40 questions the spherical lens,
// while 38.9 and 0.05 stay silent. With t 1, 30 advises against MAC, 40 is silent and 50
// recommends toric. With t 2, 40 advises against toric and 50 is silent.
INSTANTIATE_TEST_SUITE_P(
    LensKind, Advice,
    ::testing::Values(AdviceCase{0, 40.0, "Sphärische Linse sinnvoll?"},
                      AdviceCase{1, 50.0, "Torische-Linse empfohlen"},
                      AdviceCase{0, 50.0, "Torische-Linse empfohlen"},
                      AdviceCase{0, 0.05, nullptr},
                      AdviceCase{0, 38.9, nullptr},
                      AdviceCase{1, 30.0, "MAC-Linse nicht empfohlen"},
                      AdviceCase{1, 40.0, nullptr},
                      AdviceCase{2, 40.0, "Torische-Linse nicht empfohlen"},
                      AdviceCase{2, 50.0, nullptr}));

// meanK is written to both ra[0] and ra[1] before the base curve is derived.
struct SollantaCase {
    double meanK;
    double epshh;
    double r0;
};

class SollantaBase : public SessionFixture, public ::testing::WithParamInterface<SollantaCase> {};

TEST_P(SollantaBase, FromMeanKeratometry)
{
    const SollantaCase& c = GetParam();
    S().ra[0] = S().ra[1] = c.meanK;
    S().m.epshh = c.epshh;
    // With false as its argument, SollantaBaseCurve derives m.r0 from the mean keratometry and
    // m.epshh. Every expected result lies on a 0.1 step.
    session.SollantaBaseCurve(false);
    EXPECT_NEAR(S().m.r0, c.r0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, SollantaBase,
                         ::testing::Values(SollantaCase{7.84, 0.2, 7.8}, SollantaCase{7.84, 0.3, 7.9},
                                           SollantaCase{7.82, 0.3, 7.8}, SollantaCase{7.88, 0.0, 7.9},
                                           SollantaCase{7.87, 0.25, 7.9}, SollantaCase{7.80, 0.9, 7.8}));

// The cornea with eccentricity 0 starts on design 3 of kFamilyZu. Whether design 4 keeps a stepped
// r0 depends on the design it comes from.
TEST_F(Workflow, ZuDesignTypeKeepsOrRecomputesTheBaseCurve)
{
    SetCornea(7.80, 7.70, 0.0);
    ChooseRigid();
    ASSERT_EQ(S().seite, kFamilyZu);
    const double proposed = S().m.r0;

    S().m.r0 = proposed + 0.30;   // stepped by the fitter
    session.ChangeZuDesignType(4, true);   // "ZU 3 Basis" -> "ZU 3 Indiv."
    EXPECT_NEAR(S().m.r0, proposed + 0.30, 1e-9);
    // r1 follows the kept r0 at a fixed +0.4.
    EXPECT_NEAR(S().m.r1, S().m.r0 + 0.4, 1e-9);
    EXPECT_TRUE(session.View().visible("Editr2"));   // zones 1 and 2 shown
    EXPECT_TRUE(session.View().hidden("Editr3"));

    // Passing through design 2 first changes the outcome. Moving from 2 to 4 recomputes r0 back to
    // the proposed value and drops the +0.30 step that the move from 3 kept.
    session.ChangeZuDesignType(2, true);
    S().m.r0 = proposed + 0.30;
    session.ChangeZuDesignType(4, true);   // "ZU 2 Indiv." -> "ZU 3 Indiv."
    EXPECT_NEAR(S().m.r0, proposed, 1e-9);
    EXPECT_EQ(session.View().infoPanel.value_or(""), "ZU 3 Indiv.");
}

// Design 7 hides SpinButtdgp1, and switching to design 3 shows it again.
TEST_F(Workflow, ZuReverseHidesTheDiameterSpinButtons)
{
    SetCornea(7.80, 7.70, -0.4);
    ChooseRigid();
    ASSERT_EQ(S().indic[1], 7);
    EXPECT_TRUE(session.View().hidden("SpinButtdgp1"));
    session.ChangeZuDesignType(3, true);
    EXPECT_TRUE(session.View().visible("SpinButtdgp1"));
}

TEST_F(Workflow, KeratoconusProRefusedAboveItsRange)
{
    LoadCornea("keratoconus");
    prompter.setDefaultAnswer(true);
    ChooseRigid();
    ASSERT_EQ(S().seite, kFamilyKeratoconus);
    // Clearing drops the proposal's keratoconus question, so the size check counts only the
    // refusal.
    prompter.clear();
    S().m.r0 = 7.70;
    // r0 7.70 lies above the 7.60 limit named in the message, so design 5 is refused and the
    // selection falls back to design 3.
    session.ChangeKeraType(0, 5, true);
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.entries().front().kind, Prompter::Kind::Information);
    EXPECT_EQ(prompter.entries().front().text,
              QString::fromUtf8("Ausgewählte Basiskurve liegt außerhalb des Lieferbereichs.\nr0 max. 7,60 mm !\n"
                                "Bitte mit unserer Anpassberatung Rücksprache halten."));
    EXPECT_EQ(S().indic[1], 3);
    EXPECT_EQ(session.View().item("RadGrZUKC"), 3);

    prompter.clear();
    // At 7.50 the same change passes without any message and opens the design-5 controls.
    S().m.r0 = 7.50;
    session.ChangeKeraType(0, 5, true);
    EXPECT_TRUE(prompter.entries().isEmpty());
    EXPECT_EQ(S().indic[1], 5);
    EXPECT_EQ(S().ausgtyp, "-F");   // coming from "ZU KC F"
    EXPECT_TRUE(session.View().visible("RadioGroupProTyp"));
    EXPECT_TRUE(session.View().visible("PanelKcZones"));
}

// With the toric keratoconus sub-type, the limit is checked on the design's r0fl. 7.65 lies above
// 7.60, so design 5 is refused and indic[1] stays as it was.
TEST_F(Workflow, KeratoconusToricProRefusedOnTheFlatRadius)
{
    LoadCornea("keratoconus");
    prompter.setDefaultAnswer(true);
    ChooseRigid();
    S().KeraSetTag = true;
    session.KERARadioGroupClick(1);
    ASSERT_EQ(S().indic[0], 1);
    D().r0fl = 7.65;
    prompter.clear();
    const int before = S().indic[1];
    session.RadGrTokcClick(5);
    EXPECT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(S().indic[1], before);
}

// hideFirstZuKcTypes hides items 0–2 of RadiogroupZU. The RadGrZUKC list, with items 0–1 hidden,
// is read only after tag 3 opens the keratoconus page.
TEST_F(Workflow, SpanishLocalesHideTheFirstDesignTypes)
{
    session.Settings().hideFirstZuKcTypes = true;
    SetCornea(7.80, 7.70, 0.0);
    ChooseRigid();
    const TControlView* zu = session.View().find("RadiogroupZU");
    ASSERT_TRUE(zu && zu->hiddenItems);
    EXPECT_EQ(*zu->hiddenItems, (QList<int>{0, 1, 2}));
    session.NavFamilyClick(3);
    EXPECT_EQ(*session.View().find("RadGrZUKC")->hiddenItems, (QList<int>{0, 1}));
}

// On the spherical proposal page, the lens button opens the rigid calculation. After tag 6 it
// opens the soft one, and CalculateBTNClick opens the final one. Each of the three also calls
// ShowFamilyPage, hence 3.
TEST_F(Workflow, CalculationButtonsByPage)
{
    int rigid = 0, soft = 0, final = 0, shown = 0;
    TSessionHooks& h = session.Hooks();
    h.OpenRigidCalculation = [&] { ++rigid; };
    h.OpenSoftCalculation = [&] { ++soft; };
    h.OpenFinalCalculation = [&] { ++final; };
    h.ShowFamilyPage = [&] { ++shown; };
    LoadCornea("spherical");
    ChooseRigid();
    session.LensCalculateBTNClick();
    session.NavFamilyClick(6);
    session.LensCalculateBTNClick();
    session.CalculateBTNClick();
    EXPECT_EQ(rigid, 1);
    EXPECT_EQ(soft, 1);
    EXPECT_EQ(final, 1);
    EXPECT_EQ(shown, 3);

    // On kFamilySollanta the lens button only shows a refusal with caption "..." and opens no
    // calculation, so rigid stays 1.
    session.NavFamilyClick(4);   // Sollanta
    prompter.clear();
    session.LensCalculateBTNClick();
    EXPECT_EQ(prompter.texts(), QStringList{"Eine Sollanta ist nicht als ACL bestellbar!"});
    EXPECT_EQ(prompter.entries().front().caption, "...");
    EXPECT_EQ(rigid, 1);
}

// --- Resuming stored fittings.

TEST_F(Workflow, StoredSoftStringSelectsTheSoftType)
{
    // A stored string starting with w makes LoadCornea set weich before StartFitting. Resuming
    // then opens the soft page with its values shown with decimal commas and sets status 10 and
    // aend 18.
    LoadCornea("spherical", "w#8#1#8,60#14,20#8,00#B#10#");
    ASSERT_TRUE(S().weich);
    session.StartFitting();
    const TPageView& v = session.View();
    EXPECT_EQ(S().seite, kFamilySoft);
    EXPECT_EQ(v.page, kFamilySoft);
    EXPECT_EQ(v.navPressedTag, 7);
    EXPECT_EQ(session.Controls().SoftLensRadioGroup, 1);
    EXPECT_EQ(v.item("SoftLensRadioGroup"), 1);
    EXPECT_EQ(v.text("Editconforad"), "8,60");
    EXPECT_EQ(v.text("Editconfodm"), "14,20");
    EXPECT_EQ(v.text("Editconfd0"), "8,00");
    EXPECT_EQ(v.item("RadioGroupCSProfil"), 1);
    EXPECT_EQ(S().status, 10);
    EXPECT_EQ(S().aend, 18);
    EXPECT_FALSE(v.fluoEnabled.value_or(true));
}

// A string built from a real proposal is reloaded into wiped state. The resumed session must reach
// the same family and show the same r0 and dg, with neu false.
TEST_F(Workflow, StoredRigidStringResumesItsFamilyAndValues)
{
    LoadCornea("spherical");
    SetCornea(7.80, 7.70, 0.70);
    ChooseRigid();
    ASSERT_EQ(S().seite, kFamilyVanto);
    const QString r0 = session.View().text("MEditr0");
    const QString dg = session.View().text("editdg");
    const QByteArray stored = BuildFittingString(S(), D(), QLatin1Char(',')).toLatin1();

    // Resetting both structures makes sure the values seen afterwards come from the string, not
    // from the earlier proposal.
    S() = TFittingState{};
    D() = TMultiCurveDesign{};
    LoadCornea("spherical", stored);
    ASSERT_TRUE(S().altewerte);
    session.StartFitting();
    EXPECT_FALSE(S().neu);
    EXPECT_EQ(S().seite, kFamilyVanto);
    EXPECT_EQ(session.View().page, kFamilyVanto);
    EXPECT_EQ(session.View().text("MEditr0"), r0);
    EXPECT_EQ(session.View().text("editdg"), dg);
    EXPECT_TRUE(S().grfrei);
}

// The toric demo cornea names the left eye, the commission and the keratometry pair 7,90 / 7,42
// with decimal commas.
TEST_F(Workflow, HandOverSummaryNamesEyeCommissionAndKeratometry)
{
    LoadCornea("toric");
    const QString text = session.HandOverSummary();
    EXPECT_TRUE(text.contains("links")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Weiss, Juergen"))) << text.toStdString();
    EXPECT_TRUE(text.contains("7,90 / 7,42")) << text.toStdString();
}

}  // namespace
}  // namespace kepo

// The page display rules of TFittingSession::RefreshPage: field texts in the
// locale format, visibility of fields, panels and warnings, the PORLEN
// quadrant frame and lift-off values.
#include "engine/surface.h"
#include "tests/workspace/session_fixture.h"

namespace kepo {
namespace {

class Display : public SessionFixture {
protected:
    // A VANTO fitting on the spherical page.
    void Vanto()
    {
        // Equal eccentricities of 0.70 and the default toricity index of -2.0 lead to VANTO with
        // sub-type 0; the toric-warning cases below pass 50.0 instead and get sub-type 2.
        SetCornea(7.80, 7.70, 0.70);
        ChooseRigid();
        ASSERT_EQ(S().seite, kFamilyVanto);
        ASSERT_EQ(S().indic[0], 0);
    }
    // A PORLEN fitting on the toric cornea of the host simulator.
    void Porlen()
    {
        LoadCornea("toric");
        ChooseRigid();
        // Navigation button 5 leads to the PORLEN family; the assertion below checks this rather
        // than relying on the proposal.
        session.NavFamilyClick(5);
        ASSERT_EQ(S().seite, kFamilyPorlen);
    }
};

// One row per asw value: the expected info panel text and whether the as6 button is offered.
struct AswCase {
    int asw;
    const char* info;
    bool as6Offered;
};

class VantoAs : public Display, public ::testing::WithParamInterface<AswCase> {};

TEST_P(VantoAs, FieldPanelAndOblongFeature)
{
    Vanto();
    // Only asw is changed on the proposed design, so any change in the panel or button comes from
    // that value alone.
    S().m.asw = GetParam().asw;
    const TPageView& v = session.RefreshPage();
    EXPECT_EQ(v.text("Editeps"), QString::number(GetParam().asw));
    // An unset info panel compares as an empty string through value_or.
    EXPECT_EQ(v.infoPanel.value_or(""), GetParam().info);
    EXPECT_EQ(v.visible("Bitbutas6"), GetParam().as6Offered);
}

// Only -4 carries the OBLONG suffix; the as6 button is offered for 5 and 9 but not for 6 or -4.
INSTANTIATE_TEST_SUITE_P(Values, VantoAs,
                         ::testing::Values(AswCase{-4, "VANTO  OBLONG", false}, AswCase{6, "VANTO ", false},
                                           AswCase{5, "VANTO ", true}, AswCase{9, "VANTO ", true}));

// The fixture sets a comma separator, and the last step shows that the separator is read again on
// each refresh.
TEST_F(Display, NumbersInTheLocaleFormat)
{
    Vanto();
    S().m.r0 = 7.85;
    S().m.dg = 9.6;
    const TPageView& v = session.RefreshPage();
    EXPECT_EQ(v.text("MEditr0"), "7,85");
    EXPECT_EQ(v.text("editdg"), "9,6");
    // Changing the settings after construction is enough; no new session is built.
    session.Settings().decimalSeparator = QLatin1Char('.');
    EXPECT_EQ(session.RefreshPage().text("MEditr0"), "7.85");
}

TEST_F(Display, VantoAdjustPanelsFollowTheStepFlags)
{
    Vanto();
    // Setting step flag 0 shows the asw adjust button and leaves the r0 adjust button hidden.
    S().vis[0] = true;
    const TPageView& v = session.RefreshPage();
    EXPECT_TRUE(v.visible("bitbutepsan"));
    EXPECT_TRUE(v.hidden("BitBtnr0anp"));
}

struct ToricDiffCase {
    double flat, steep;
    bool maxWarning, minWarning;
};

class VantoToricWarnings : public Display, public ::testing::WithParamInterface<ToricDiffCase> {};

TEST_P(VantoToricWarnings, RadiusDifference)
{
    // Toricity index 50.0 makes the proposal toric (sub-type 2), which the assertion below checks
    // before the radii are overwritten.
    SetCornea(7.80, 7.70, 0.70, 50.0);
    ChooseRigid();
    ASSERT_EQ(S().indic[0], 2);
    D().r0fl = GetParam().flat;
    D().r0st = GetParam().steep;
    const TPageView& v = session.RefreshPage();
    EXPECT_EQ(v.visible("LblVantoRDiffMax"), GetParam().maxWarning);
    EXPECT_EQ(v.visible("LblVantoRDiffMin"), GetParam().minWarning);
    EXPECT_TRUE(S().torisch);
}

// Flat minus steep: 2.55 shows the maximum warning and 2.45 does not; 0.30 shows the minimum
// warning and 0.35 does not.
INSTANTIATE_TEST_SUITE_P(Differences, VantoToricWarnings,
                         ::testing::Values(ToricDiffCase{8.0, 5.45, true, false}, ToricDiffCase{8.0, 5.55, false, false},
                                           ToricDiffCase{8.0, 7.70, false, true}, ToricDiffCase{8.0, 7.65, false, false}));

struct NoRevCase {
    double r0, r1, r2, r3;
    bool warning;
};

class ZuNoRev : public Display, public ::testing::WithParamInterface<NoRevCase> {};

TEST_P(ZuNoRev, ReverseIndividualRadii)
{
    // A negative eccentricity, then ZU design type 8, gives the reverse individual geometry whose
    // four zone radii are set below.
    SetCornea(7.80, 7.70, -0.4);
    ChooseRigid();
    session.ChangeZuDesignType(8, false);
    const NoRevCase& c = GetParam();
    S().m.r0 = c.r0;
    S().m.r1 = c.r1;
    S().m.r2 = c.r2;
    S().m.r3 = c.r3;
    const TPageView& v = session.RefreshPage();
    EXPECT_EQ(v.visible("LblZuNoRev"), c.warning);
    // The warning label and the norev state flag must agree, so the refresh both sets the flag and
    // shows the label.
    EXPECT_EQ(S().norev, c.warning);
    EXPECT_TRUE(v.visible("Editr3"));   // "ZU 4 Reverse Indiv." shows all zones
}

// With r0 at 7.80, an r1 difference of 0.02 or 0.03 warns, while 0.04 and 0.20 do not.
INSTANTIATE_TEST_SUITE_P(Radii, ZuNoRev,
                         ::testing::Values(NoRevCase{7.80, 7.60, 7.90, 8.40, false},
                                           NoRevCase{7.80, 7.78, 7.90, 8.40, true},
                                           NoRevCase{7.80, 7.77, 7.90, 8.40, true},
                                           NoRevCase{7.80, 7.76, 7.90, 8.40, false}));

// Four labels per case, one for each quadrant in order, with the flat meridian label expected
// separately.
struct AngleCase {
    double axis;
    const char* labels[4];
    bool flatOnZero;    // the 0° / 180° labels in the flat (blue) colour
    const char* flatMeridian;
};

class PorlenFrame : public Display, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(PorlenFrame, AngleLabelsAndColours)
{
    Porlen();
    const AngleCase& c = GetParam();
    D().axis = c.axis;
    // normlage is computed from the new axis, the same way SetCornea does, so the frame sees a
    // consistent axis and orientation.
    S().normlage = FlatMeridianHorizontal(D());
    const TPageView& v = session.RefreshPage();
    // Both sub-frames (sub 0 and 1) must show the same labels, colours and flat meridian.
    for (int sub = 0; sub < 2; ++sub) {
        for (int q = 0; q < 4; ++q) {
            const QString name = PorlenQuadrantName("LblAngle", q, sub);
            EXPECT_EQ(v.text(name), QString::fromUtf8(c.labels[q])) << name.toStdString();
            // Even quadrants (0 and 2) take the flat colour when flatOnZero is set, odd ones
            // otherwise: at axis 100 the flat colour is on quadrants 1 and 3.
            const bool flat = (q % 2 == 0) == c.flatOnZero;
            EXPECT_EQ(*v.find(name)->color, flat ? TViewColor::Flat : TViewColor::Steep) << name.toStdString();
        }
        EXPECT_EQ(v.text("LblFlatMeridian" + PorlenSuffix(sub)), QString::fromUtf8(c.flatMeridian));
    }
}

// In each case the flat meridian is the axis's whole degrees plus one (30.2 gives 31, 100 gives
// 101), and the labels follow in 90° steps wrapped at 360 (350 gives 351, 81, 171, 261).
INSTANTIATE_TEST_SUITE_P(Axes, PorlenFrame,
                         ::testing::Values(AngleCase{30.2, {"31°", "121°", "211°", "301°"}, true, "31°"},
                                           AngleCase{100.0, {"11°", "101°", "191°", "281°"}, false, "101°"},
                                           AngleCase{350.0, {"351°", "81°", "171°", "261°"}, true, "351°"}));

TEST_F(Display, PorlenNegativeLiftWidensTheBandOnce)
{
    Porlen();
    D().bandRadius[0] = 5.0;   // far steeper than the lens: a negative lift
    // The band width is half the difference between total and inner diameter.
    const double w = (D().dg - D().d1) / 2.0;
    // 5.25 still yields a negative lift, so a result of exactly 5.25 shows that the refresh takes
    // a single 0.25 step instead of stepping until the lift turns non-negative.
    ASSERT_LT(AxialEdgeLift(w, 5.25, D().dg, D().as[0] / 10.0, D().r0fl), 0.0);
    const TPageView& v = session.RefreshPage();
    EXPECT_DOUBLE_EQ(D().bandRadius[0], 5.25);   // raised once, still negative
    EXPECT_EQ(v.text("EditBand0Sph"), "5,25");
    EXPECT_LT(D().lift[0], 0.0);
    EXPECT_TRUE(v.text("EditLift0Sph").startsWith("-"));
}

TEST_F(Display, PorlenLargeLiftShownAsLimit)
{
    Porlen();
    // A steep centre, a wide and flat band: an edge lift of about 2.4 mm.
    D().dg = 9.6;
    D().d1 = 5.6;
    D().r0fl = D().r0st = 5.0;
    D().as[1] = 0;
    D().bandRadius[1] = 20.0;
    const double w = (D().dg - D().d1) / 2.0;
    // The precondition ensures the lift reaches the 2.0 limit, so both lift fields must show the
    // limit text instead of a number.
    ASSERT_GE(AxialEdgeLift(w, 20.0, D().dg, 0.0, 5.0), 2.0);
    const TPageView& v = session.RefreshPage();
    EXPECT_EQ(v.text("EditLift90Sph"), ">2,0!");
    EXPECT_EQ(v.text("EditLift90To"), ">2,0!");
    // The band width field uses the session's own diameter formatting, so the expected text
    // follows the separator setting.
    EXPECT_EQ(v.text("EditBandWidthSph"), session.Diameter(w));
}

TEST_F(Display, PorlenMinimumDifferenceTextByGeometry)
{
    Porlen();
    // A radius difference of 0.25, which lies between the two limits 0.21 and 0.31 named below.
    D().r0st = D().r0fl - 0.25;
    S().indic[0] = 0;   // spherical sub-type, geometry "AS": limit 0.21
    TPageView v = session.RefreshPage();
    EXPECT_TRUE(v.hidden("LabelPorlenRDiffMin"));
    // The text is set even while the label is hidden; under geometry AS it reads 0,3.
    EXPECT_EQ(v.text("LabelPorlenRDiffMin"), "r-Differenz mind. 0,3 mm ! ");
    S().indic[0] = 1;   // toric: limit 0.31
    v = session.RefreshPage();
    EXPECT_TRUE(v.visible("LabelPorlenRDiffMin"));
    S().indic[1] = 1;   // geometry "ZU 4": the 0,2 text
    v = session.RefreshPage();
    EXPECT_EQ(v.text("LabelPorlenRDiffMin"), "r-Differenz mind. 0,2 mm ! ");
    // A difference of 2.1 is large enough to show the maximum warning under the same toric ZU 4
    // settings.
    D().r0st = D().r0fl - 2.1;
    EXPECT_TRUE(session.RefreshPage().visible("LabelPorlenRDiffMax"));
}

// Per soft type: whether the optic zone field and the profile group are shown, and how the base
// curve text starts.
struct SoftCase {
    int type;
    bool opticZone, profile;
    const char* baseCurvePrefix;
};

class SoftPage : public Display, public ::testing::WithParamInterface<SoftCase> {};

TEST_P(SoftPage, FieldsByType)
{
    LoadCornea("spherical");
    session.ButtonhartClick(true);
    session.SoftLensRadioGroupClick(GetParam().type);
    // The view is read without a refresh, so it must already reflect the radio click.
    const TPageView& v = session.View();
    EXPECT_EQ(v.visible("Editconfd0"), GetParam().opticZone);
    EXPECT_EQ(v.visible("RadioGroupCSProfil"), GetParam().profile);
    EXPECT_TRUE(v.text("Editconforad").startsWith(GetParam().baseCurvePrefix));
    EXPECT_FALSE(v.text("Editconfodm").isEmpty());
    EXPECT_EQ(S().aend, 16);   // soft values changed, shown again
}

// Type 0 shows both the optic zone and the profile, type 1 only the profile, and types 2 and 3
// neither; only type 2 starts its base curve text with "Typ".
INSTANTIATE_TEST_SUITE_P(Types, SoftPage,
                         ::testing::Values(SoftCase{0, true, true, ""}, SoftCase{1, false, true, ""},
                                           SoftCase{2, false, false, "Typ"}, SoftCase{3, false, false, ""}));

TEST_F(Display, LensKindSoftSelectsTheFirstTypeAndMarksItsButton)
{
    LoadCornea("spherical");
    session.ButtonhartClick(true);
    EXPECT_EQ(S().seite, kFamilySoft);
    EXPECT_EQ(session.Controls().SoftLensRadioGroup, 0);
    EXPECT_EQ(session.View().item("SoftLensRadioGroup"), 0);
    EXPECT_EQ(session.View().navPressedTag, 7);
    // After the lens-kind click the change marker is 17, whereas a later type click leaves 16.
    EXPECT_EQ(S().aend, 17);
}

TEST_F(Display, KeratoconusLabelsByType)
{
    LoadCornea("keratoconus");
    // Every question asked while the rigid proposal is made is answered yes.
    prompter.setDefaultAnswer(true);
    ChooseRigid();
    TPageView v = session.View();
    EXPECT_EQ(v.text("LblKcDerivation"), "Ausgehend von ZUKC-F");
    EXPECT_TRUE(v.hidden("Editepskc"));
    EXPECT_TRUE(v.hidden("RadioGroupProTyp"));
    EXPECT_EQ(*v.find("Editpf")->color, TViewColor::Grey);
    // Type 0, 0 selects KC 20, which shows the eps field and the AS range but not the zone panel.
    session.ChangeKeraType(0, 0, true);   // "KC 20"
    v = session.View();
    EXPECT_TRUE(v.visible("Editepskc"));
    EXPECT_EQ(v.text("LblKcASRange"), "6 - 9");
    EXPECT_TRUE(v.hidden("PanelKcZones"));
    // Type 0, 4 selects ZU KC I, which shows both zone panels and puts its name in the info panel.
    session.ChangeKeraType(0, 4, true);   // "ZU KC I"
    v = session.View();
    EXPECT_TRUE(v.visible("PanelKcZones"));
    EXPECT_TRUE(v.visible("PanelKcZoneFields"));
    EXPECT_EQ(v.infoPanel.value_or(""), "ZU KC I");
}

TEST_F(Display, SollantaKeepsAFitterStepAndShowsOneDecimal)
{
    SetCornea(7.84, 7.84, 0.70);
    ChooseRigid();
    session.NavFamilyClick(4);
    // With both radii at 7.84 the Sollanta r0 field shows one decimal.
    EXPECT_EQ(session.View().text("EEditr0"), "7,9");
    EXPECT_TRUE(S().vis[2]);
    S().m.r0 = 8.2;   // stepped
    // The set tag marks r0 as stepped by the fitter; the refresh keeps 8.2 and clears the tag, so
    // it acts only once.
    S().SollantaSetTag = true;
    EXPECT_EQ(session.RefreshPage().text("EEditr0"), "8,2");
    EXPECT_FALSE(S().SollantaSetTag);
}

}  // namespace
}  // namespace kepo

// Table of the stepping rules: for each row the limit just inside and just
// outside, the companions that move and the flags the step sets.
#include "workspace/stepping.h"

#include "stepping_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kepo {
namespace {

using stepping_test::Scene;
// Short aliases for the two TStepDir values, used in the direction column of every table row
// below.
constexpr TStepDir Up = TStepDir::Up;
constexpr TStepDir Down = TStepDir::Down;

// One row of the stepping-rules table. It picks a lens family, optionally prepares the scene,
// clicks one named spin control once in one direction, and states whether that click may change
// anything. It can add a row-specific check of the values that result.
struct StepCase {
    // Label printed for the row by PrintTo, so a failing parameter is reported by this text.
    const char* what;
    // Stored into st.seite before setup runs, so setup works on a scene that already shows the
    // chosen family's page.
    int family;
    // May be nullptr; the step then starts from the scene's default values, and the check's
    // expected numbers are one step away from those defaults.
    void (*setup)(Scene&);
    // Control name handed to Scene::Step; it must be known on the family's page, because the test
    // asserts r.known before anything else.
    const char* control;
    TStepDir dir;
    // Expected r.changed; a false here also makes the test demand that model, design, offer flags
    // and aend stay exactly as before.
    bool changed;
    // Optional extra assertions, run after the generic ones on the stepped scene; nullptr rows
    // rely on the changed flag alone.
    void (*check)(const Scene&);
};

// Found by googletest through argument-dependent lookup in this namespace; printing only the label
// keeps failure output readable instead of dumping the struct's bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.what; }

// Parameterised fixture; every INSTANTIATE_TEST_SUITE_P below feeds it a group of StepCase rows
// under its own prefix.
class StepRules : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepRules, StepsWithinLimits)
{
    // Each row runs on its own fresh Scene, so rows cannot leak state into one another.
    const StepCase& k = GetParam();
    Scene w;
    // The family is set first, so a setup that writes other page fields is not undone by a later
    // page switch.
    w.st.seite = k.family;
    if (k.setup) k.setup(w);
    // Snapshot taken after setup and before the click, so the comparisons below isolate the single
    // step.
    const Scene before = w;
    const TStepResult r = w.Step(k.control, k.dir);
    // ASSERT rather than EXPECT: if the control is unknown on this page, the change checks would
    // test nothing, so the row stops here and names the control.
    ASSERT_TRUE(r.known) << k.control;
    EXPECT_EQ(r.changed, k.changed);
    if (!k.changed) {
        // A failed condition changes nothing at all and asks no refresh.
        EXPECT_FALSE(r.refresh);
        // Bytewise comparison of the whole model struct: any write, even one below display
        // precision, counts as a change, so a refused step must not write anything to st.m.
        EXPECT_EQ(std::memcmp(&w.st.m, &before.st.m, sizeof w.st.m), 0);
        // The multi-curve design T gets the same bytewise test, so a refused step may not move any
        // companion radius or zone either.
        EXPECT_EQ(std::memcmp(&w.T, &before.T, sizeof w.T), 0);
        // Offer flags compared as a whole, so a refused step may neither raise nor clear any of
        // them.
        EXPECT_EQ(w.st.vis, before.st.vis);
        // aend is compared too, so a refused step leaves the change marker where setup put it.
        EXPECT_EQ(w.st.aend, before.st.aend);
    }
    // Runs for changed and unchanged rows alike; every row that supplies a check expects a change.
    if (k.check) k.check(w);
}

constexpr int V = kFamilyVanto, TE = kFamilyTelk, Z = kFamilyZu, K = kFamilyKeratoconus, P = kFamilyPorlen,
              N = kFamilyNoxFlat, E = kFamilySollanta;

// clang-format off
INSTANTIATE_TEST_SUITE_P(CentralRadius, StepRules, ::testing::Values(
    StepCase{"VANTO r0 up to 11", V, [](Scene& w) { w.st.m.r0 = 10.95; }, "Spinbuttonr0", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.r0, 11.0); EXPECT_TRUE(w.st.vis[1]); }},
    StepCase{"VANTO r0 not above 11", V, [](Scene& w) { w.st.m.r0 = 11.0; }, "Spinbuttonr0", Up, false, nullptr},
    StepCase{"VANTO r0 down to 4.8", V, [](Scene& w) { w.st.m.r0 = 4.85; }, "Spinbuttonr0", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.r0, 4.8); }},
    StepCase{"VANTO r0 not below 4.8", V, [](Scene& w) { w.st.m.r0 = 4.8; }, "Spinbuttonr0", Down, false, nullptr},
    StepCase{"TELK r0 up moves r1", TE, [](Scene& w) { w.st.m.r1 = 7.85; w.c.RadiogroupZU = 1; }, "SpinButtona3r0", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.r0, 7.85); EXPECT_EQ(w.st.m.r1, 7.9); EXPECT_EQ(w.st.m.r2, 8.6); }},
    StepCase{"TELK r0 up needs r1 - 0.045 > r0", TE, [](Scene& w) { w.st.m.r1 = 7.84; w.c.RadiogroupZU = 1; }, "SpinButtona3r0", Up, false, nullptr},
    StepCase{"TELK r0 up allowed by the ZU list item", TE, [](Scene& w) { w.st.m.r1 = 7.84; w.c.RadiogroupZU = 3; }, "SpinButtona3r0", Up, true, nullptr},
    StepCase{"ZU 1 r0 up moves r1..r3", Z, [](Scene& w) { w.c.RadiogroupZU = 0; }, "SpinButtonr0p1", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.r1, 8.25); EXPECT_EQ(w.st.m.r2, 8.65); EXPECT_EQ(w.st.m.r3, 9.05); }},
    StepCase{"ZU 3 Indiv. r0 up needs r1 - 0.096 > r0", Z, [](Scene& w) { w.c.RadiogroupZU = 4; w.st.m.r1 = 7.89; }, "SpinButtonr0p1", Up, false, nullptr},
    StepCase{"ZU 3 Indiv. r0 up keeps r1..r3", Z, [](Scene& w) { w.c.RadiogroupZU = 4; w.st.m.r1 = 7.9; }, "SpinButtonr0p1", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.r0, 7.85); EXPECT_EQ(w.st.m.r1, 7.9); }},
    StepCase{"ZU 2 Basis r0 down moves r1..r3", Z, [](Scene& w) { w.c.RadiogroupZU = 1; }, "SpinButtonr0p1", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.r0, 7.75); EXPECT_EQ(w.st.m.r3, 8.95); }},
    StepCase{"noxFlat r0 up without companions", N, [](Scene& w) { w.st.m.r1 = 7.2; w.c.RadiogroupZU = 1; }, "SpinButtoklr0", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.r0, 7.85); EXPECT_EQ(w.st.m.r1, 7.2); }},
    StepCase{"noxFlat r0 down while r0 > r1 + 0.07", N, [](Scene& w) { w.st.m.r1 = 7.72; }, "SpinButtoklr0", Down, true, nullptr},
    StepCase{"noxFlat r0 down stops near r1", N, [](Scene& w) { w.st.m.r1 = 7.75; }, "SpinButtoklr0", Down, false, nullptr},
    StepCase{"KC 30 r0 up below 7.79", K, [](Scene& w) { w.c.RadGrZUKC = 1; w.st.m.r0 = 7.75; }, "SpinButtr0kc", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.r0, 7.8); }},
    StepCase{"KC 30 r0 not from 7.8", K, [](Scene& w) { w.c.RadGrZUKC = 1; }, "SpinButtr0kc", Up, false, nullptr},
    StepCase{"ZU KC N r0 up while r3 - 0.3 > r0", K, [](Scene& w) { w.st.m.r3 = 8.15; }, "SpinButtr0kc", Up, true, nullptr},
    StepCase{"ZU KC N r0 not up near r3", K, [](Scene& w) { w.st.m.r3 = 8.1; }, "SpinButtr0kc", Up, false, nullptr},
    StepCase{"ZU KC Pro -I r0 not up near r1", K, [](Scene& w) { w.c.RadGrZUKC = 5; w.st.ausgtyp = "-I"; w.st.m.r0 = 7.5; w.st.m.r1 = 7.59; }, "SpinButtr0kc", Up, false, nullptr},
    StepCase{"ZU KC Pro -I r0 up keeps the periphery", K, [](Scene& w) { w.c.RadGrZUKC = 5; w.st.ausgtyp = "-I"; w.st.m.r0 = 7.5; w.st.m.r1 = 7.6; }, "SpinButtr0kc", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.r0, 7.55); EXPECT_EQ(w.st.m.r1, 7.6); EXPECT_EQ(w.st.m.r3, 9.0); }},
    StepCase{"KC 20 r0 up recomputes the periphery", K, [](Scene& w) { w.c.RadGrZUKC = 0; }, "SpinButtr0kc", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.r0, 7.85); EXPECT_EQ(w.st.m.r3, 8.6); EXPECT_EQ(w.st.m.r1, 8.1); }},
    StepCase{"Sollanta r0 up by 0.1 sets its tag", E, [](Scene& w) { w.st.m.r0 = 8.4; }, "SpinButtonER0", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.r0, 8.5); EXPECT_TRUE(w.st.SollantaSetTag); }},
    StepCase{"Sollanta r0 not above 8.5", E, [](Scene& w) { w.st.m.r0 = 8.5; }, "SpinButtonER0", Up, false, nullptr},
    StepCase{"Sollanta r0 not below 7.0", E, [](Scene& w) { w.st.m.r0 = 7.0; }, "SpinButtonER0", Down, false, nullptr}));

INSTANTIATE_TEST_SUITE_P(FlatSteep, StepRules, ::testing::Values(
    StepCase{"VANTO toric flat up keeps a steep 2.35 away", V, [](Scene& w) { w.T.r0fl = 8.0; w.T.r0st = 5.7; }, "SpinButtrfl", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.T.r0fl, 8.05); EXPECT_EQ(w.T.r0st, 5.7); EXPECT_TRUE(w.st.vis[3]); }},
    StepCase{"VANTO toric flat up pulls a steep 2.45 away", V, [](Scene& w) { w.T.r0fl = 8.0; w.T.r0st = 5.6; }, "SpinButtrfl", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.T.r0fl, 8.05); EXPECT_EQ(w.T.r0st, 5.55); }},
    StepCase{"flat up below 10.18", V, [](Scene& w) { w.T.r0fl = 10.15; w.T.r0st = 9.8; }, "SpinButtrfl", Up, true, nullptr},
    StepCase{"flat not up from 10.2", V, [](Scene& w) { w.T.r0fl = 10.2; w.T.r0st = 9.8; }, "SpinButtrfl", Up, false, nullptr},
    StepCase{"ZU toric flat up blocked for ZU 3 Indiv.", Z, [](Scene& w) { w.c.RadioGroupZUto = 4; w.T.r1fl = 7.88; }, "SpinButtrflzu", Up, false, nullptr},
    StepCase{"ZU toric flat up for ZU 3 Basis", Z, [](Scene& w) { w.c.RadioGroupZUto = 3; w.T.r1fl = 7.88; }, "SpinButtrflzu", Up, true, nullptr},
    StepCase{"KC toric Pro flat not above 7.6", K, [](Scene& w) { w.c.RadGrTokc = 5; w.T.r0fl = 7.65; }, "SpinButtkctorfl", Up, false, nullptr},
    StepCase{"KC toric ZU KC N flat up while r3fl - 0.31 > r0fl", K, [](Scene& w) { w.T.r3fl = 8.15; }, "SpinButtkctorfl", Up, true,
             [](const Scene& w) { EXPECT_FALSE(w.st.vis[3]); }},
    StepCase{"KC toric ZU KC N flat not up near r3fl", K, [](Scene& w) { w.T.r3fl = 8.1; w.T.r1fl = 7.85; }, "SpinButtkctorfl", Up, false, nullptr},
    StepCase{"KC toric Pro -N flat step recomputes design 2", K, [](Scene& w) { w.c.RadGrTokc = 5; w.st.ausgtyp = "-N"; w.T.r0fl = 7.5; }, "SpinButtkctorfl", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.T.r0fl, 7.55); EXPECT_EQ(w.T.r3fl, 8.6); EXPECT_EQ(w.T.d2, 8.6); }},
    StepCase{"flat down pulls the steep 0.3 away", V, [](Scene& w) { w.T.r0fl = 8.0; w.T.r0st = 7.7; }, "SpinButtrfl", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.T.r0fl, 7.95); EXPECT_EQ(w.T.r0st, 7.65); }},
    StepCase{"flat down to 5.15", V, [](Scene& w) { w.T.r0fl = 5.2; w.T.r0st = 4.8; }, "SpinButtrfl", Down, true, nullptr},
    StepCase{"flat not down from 5.1", V, [](Scene& w) { w.T.r0fl = 5.1; w.T.r0st = 4.8; }, "SpinButtrfl", Down, false, nullptr},
    StepCase{"PORLEN spherical r0 moves both radii", P, [](Scene& w) { w.T.r0st = 7.8; }, "SpinButtr0lt", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.T.r0fl, 7.85); EXPECT_EQ(w.T.r0st, 7.85); }},
    StepCase{"PORLEN spherical r0 down moves both radii", P, [](Scene& w) { w.T.r0st = 7.8; }, "SpinButtr0lt", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.T.r0fl, 7.75); EXPECT_EQ(w.T.r0st, 7.75); }},
    StepCase{"PORLEN ZU 4 flat down keeps 0.2 and shrinks d0", P, [](Scene& w) { w.st.indic = {1, 1}; w.T.r0fl = 7.3; w.T.r0st = 7.1; w.T.d0 = 6.5; }, "SpinButtrflt", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.T.r0fl, 7.25); EXPECT_EQ(w.T.r0st, 7.05); EXPECT_EQ(w.T.d0, 5.8); }},
    StepCase{"steep up while r0st < r0fl - 0.31", V, [](Scene& w) { w.T.r0fl = 8.0; w.T.r0st = 7.65; }, "SpinButtrst", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.T.r0st, 7.7); }},
    StepCase{"steep not up to within 0.3", V, [](Scene& w) { w.T.r0fl = 8.0; w.T.r0st = 7.7; }, "SpinButtrst", Up, false, nullptr},
    StepCase{"steep down to 4.8", V, [](Scene& w) { w.T.r0fl = 6.0; w.T.r0st = 4.85; }, "SpinButtrst", Down, true, nullptr},
    StepCase{"steep not below 4.8", V, [](Scene& w) { w.T.r0fl = 6.0; w.T.r0st = 4.8; }, "SpinButtrst", Down, false, nullptr},
    StepCase{"steep not down beyond 2.5 toricity", V, [](Scene& w) { w.T.r0fl = 8.0; w.T.r0st = 5.5; }, "SpinButtrst", Down, false, nullptr},
    StepCase{"PORLEN steep down to 7.0 shrinks d0 to 5.8", P, [](Scene& w) { w.st.indic = {1, 0}; w.T.r0fl = 8.0; w.T.r0st = 7.05; w.T.d0 = 6.5; }, "SpinButtrstt", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.T.r0st, 7.0); EXPECT_EQ(w.T.d0, 5.8); }},
    StepCase{"PORLEN ZU 4 steep up below the zone-1 radii", P, [](Scene& w) { w.st.indic = {1, 1}; w.T.r0fl = 8.0; w.T.r0st = 7.6; w.T.QuadrantRadius(1, 2) = 7.7; }, "SpinButtrstt", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.T.r0st, 7.65); EXPECT_TRUE(w.st.vis[3]); }},
    StepCase{"PORLEN ZU 4 steep not up to the zone-1 radius", P, [](Scene& w) { w.st.indic = {1, 1}; w.T.r0fl = 8.0; w.T.r0st = 7.6; w.T.QuadrantRadius(1, 4) = 7.6; }, "SpinButtrstt", Up, false, nullptr},
    StepCase{"PORLEN ZU 4 steep up beyond it with Reverse zulassen", P, [](Scene& w) { w.st.indic = {1, 1}; w.st.vis[2] = true; w.T.r0fl = 8.0; w.T.r0st = 7.6; w.T.QuadrantRadius(1, 4) = 7.6; }, "SpinButtrstt", Up, true, nullptr}));

// Total diameter rows, all stepping by 0.1. VANTO moves both the model dg (9.6 by default, since
// one click gives 9.7) and the design dg (9.4 to 9.5), and sets the design zones d0 and d2. KC and
// ZU rows show their own bounds: 9.2 for KC 30, 10.7 for ZU KC F, and 8.6 at the bottom for ZU 4
// Reverse Indiv.
INSTANTIATE_TEST_SUITE_P(TotalDiameter, StepRules, ::testing::Values(
    StepCase{"VANTO dg up moves both and the design zones", V, [](Scene& w) { w.T.dg = 9.4; }, "SpinButtdg", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.dg, 9.7); EXPECT_EQ(w.T.dg, 9.5); EXPECT_EQ(w.T.d0, 7.7); EXPECT_EQ(w.T.d2, 8.9);
                                  // A changed diameter leaves aend at 3 and clears offer flag 1,
                                  // unlike the r0 step, which raised flag 1.
                                  EXPECT_EQ(w.st.aend, 3); EXPECT_FALSE(w.st.vis[1]); }},
    StepCase{"TELK dg up offers r to dg", TE, nullptr, "SpinButta3dg", Up, true,
             [](const Scene& w) { EXPECT_TRUE(w.st.vis[1]); EXPECT_EQ(w.T.d0, 7.6); }},
    StepCase{"dg not above 12", V, [](Scene& w) { w.st.m.dg = 12.0; w.T.dg = 12.0; }, "SpinButtdg", Up, false, nullptr},
    StepCase{"KC30 toric dg stays at 9.2", K, [](Scene& w) { w.st.torisch = true; w.c.RadGrTokc = 1; w.T.dg = 9.2; w.st.m.dg = 12.0; }, "SpinButtkctodgt", Up, false, nullptr},
    StepCase{"PORLEN dg up leaves the zones", P, [](Scene& w) { w.T.dg = 9.2; }, "SpinButtdglt", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.T.dg, 9.3); EXPECT_EQ(w.T.d0, 7.6); }},
    StepCase{"ZU 1 dg up recomputes the zones", Z, [](Scene& w) { w.c.RadiogroupZU = 0; }, "SpinButtdgp1", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.dg, 9.7); EXPECT_TRUE(w.st.vis[1]); EXPECT_EQ(w.st.m.d1, w.st.m.d0 + 0.2); }},
    StepCase{"dg down to 8.0", V, [](Scene& w) { w.st.m.dg = 8.1; w.T.dg = 8.1; w.st.m.d0 = 6.5; w.st.m.d1 = w.st.m.d2 = 6.6;
                                                 // Zones are placed well inside a dg of 8.1 on both
                                                 // model and design, so the check can show dg
                                                 // reaching 8.0 while d0 stays at 6.5.
                                                 w.T.d0 = 6.5; w.T.d1 = w.T.d2 = 6.6; }, "SpinButtdg", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.dg, 8.0); EXPECT_EQ(w.st.m.d0, 6.5); EXPECT_EQ(w.T.d0, 6.5); EXPECT_EQ(w.st.aend, 3); }},
    StepCase{"dg not below 8.0", V, [](Scene& w) { w.st.m.dg = 8.0; w.T.dg = 8.0; }, "SpinButtdg", Down, false, nullptr},
    StepCase{"ZU 4 Reverse Indiv. dg not below 8.6", Z, [](Scene& w) { w.c.RadiogroupZU = 8; w.st.m.dg = 8.6; w.T.dg = 8.6; }, "SpinButtdgp1", Down, false, nullptr},
    StepCase{"dg down pulls the zones in", V, [](Scene& w) { w.st.m.dg = 9.0; w.st.m.d0 = 7.9; w.T.dg = 9.0; w.T.d2 = 8.3; }, "SpinButtdg", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.d0, 7.8); EXPECT_EQ(w.st.m.d2, 8.7); EXPECT_EQ(w.T.d0, 7.5); EXPECT_EQ(w.T.d2, 8.2); }},
    StepCase{"KC 30 dg up to 9.2", K, [](Scene& w) { w.c.RadGrZUKC = 1; w.st.m.dg = 9.1; }, "SpinButtdgkc", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.dg, 9.2); EXPECT_EQ(w.st.aend, 3); }},
    StepCase{"KC 30 dg not above 9.2", K, [](Scene& w) { w.c.RadGrZUKC = 1; w.st.m.dg = 9.2; }, "SpinButtdgkc", Up, false, nullptr},
    StepCase{"ZU KC F dg not above 10.7", K, [](Scene& w) { w.c.RadGrZUKC = 3; w.st.m.dg = 10.8; }, "SpinButtdgkc", Up, false, nullptr},
    StepCase{"ZU KC N dg down keeps d0 + 1.6", K, [](Scene& w) { w.st.m.dg = 9.2; w.st.m.d0 = 7.6; }, "SpinButtdgkc", Down, false, nullptr},
    StepCase{"KC 20 dg down to 8.0", K, [](Scene& w) { w.c.RadGrZUKC = 0; w.st.m.dg = 8.1; }, "SpinButtdgkc", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.dg, 8.0); }}));

// Aspheric value rows. asw is an integer and eps is asw/10: 4 gives 0.4 and −3 gives −0.3. VANTO
// skips the band between: down from 4 lands on −3 and up from −3 lands on 4. The VANTO range is −6
// to 9. PORLEN steps in threes between 15 and −9. It passes through 0 and only goes below 0 while
// offer flag 0 is set, which the rows label negative allowed.
INSTANTIATE_TEST_SUITE_P(AsValues, StepRules, ::testing::Values(
    StepCase{"VANTO AS down from 4 gives -3", V, [](Scene& w) { w.st.m.asw = 4; }, "SpinButtoneps", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.asw, -3); EXPECT_EQ(w.st.m.eps, -0.3); EXPECT_TRUE(w.st.vis[0]); }},
    StepCase{"VANTO AS up from -3 gives 4", V, [](Scene& w) { w.st.m.asw = -3; }, "SpinButtoneps", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.asw, 4); EXPECT_EQ(w.st.m.eps, 0.4); }},
    StepCase{"VANTO AS not below -6", V, [](Scene& w) { w.st.m.asw = -6; }, "SpinButtoneps", Down, false, nullptr},
    StepCase{"VANTO AS not above 9", V, [](Scene& w) { w.st.m.asw = 9; }, "SpinButtoneps", Up, false, nullptr},
    StepCase{"noxFlat AS up 8 to 9", N, [](Scene& w) { w.st.m.asw = 8; }, "SpinButtoklas", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.eps, 0.9); EXPECT_TRUE(w.st.vis[0]); }},
    StepCase{"KC 20 AS up to 0.9 offers r0 to AS", K, [](Scene& w) { w.c.RadGrZUKC = 0; w.st.m.asw = 8; w.st.m.eps = 0.8; }, "SpinButtepskc", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.asw, 9); EXPECT_EQ(w.st.m.eps, 0.9); EXPECT_TRUE(w.st.vis[0]); }},
    StepCase{"KC 20 AS not above 0.9", K, [](Scene& w) { w.c.RadGrZUKC = 0; w.st.m.asw = 9; w.st.m.eps = 0.9; }, "SpinButtepskc", Up, false, nullptr},
    StepCase{"KC 20 AS not below 0.6", K, [](Scene& w) { w.c.RadGrZUKC = 0; }, "SpinButtepskc", Down, false, nullptr},
    StepCase{"KC Asph PE AS down to -1.5", K, [](Scene& w) { w.c.RadGrZUKC = 6; w.st.m.asw = -14; w.st.m.eps = -1.4; }, "SpinButtepskc", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.asw, -15); EXPECT_FALSE(w.st.vis[0]); }},
    StepCase{"KC Asph PE with Pro-Typ AS not below -0.9", K, [](Scene& w) { w.c.RadGrZUKC = 6; w.st.indic[4] = 1; w.st.m.asw = -9; w.st.m.eps = -0.9; }, "SpinButtepskc", Down, false, nullptr},
    StepCase{"VANTO toric AS down from 4 gives -3", V, [](Scene& w) { w.st.torisch = true; w.T.as[0] = 4; }, "SpinButtefl", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.T.as[0], -3); EXPECT_EQ(w.T.eps, -0.3); EXPECT_TRUE(w.st.vis[3]); }},
    StepCase{"VANTO toric AS up from -3 gives 4", V, [](Scene& w) { w.st.torisch = true; w.T.as[0] = -3; }, "SpinButtefl", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.T.as[0], 4); }},
    StepCase{"VANTO toric AS not below -6", V, [](Scene& w) { w.st.torisch = true; w.T.as[0] = -6; }, "SpinButtefl", Down, false, nullptr},
    StepCase{"KC toric AS not below 6", K, [](Scene& w) { w.st.torisch = true; }, "SpinButtonKcToAs", Down, false, nullptr},
    StepCase{"KC toric AS up to 7", K, [](Scene& w) { w.st.torisch = true; }, "SpinButtonKcToAs", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.T.as[0], 7); EXPECT_EQ(w.T.eps, 0.7); }},
    StepCase{"PORLEN 0 deg AS 4 down to 3", P, [](Scene& w) { w.T.as[0] = 4; }, "SpinButtAS0Sph", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.T.as[0], 3); EXPECT_EQ(w.T.eps, 0.3); }},
    StepCase{"PORLEN AS 3 down to 0", P, [](Scene& w) { w.T.as[2] = 3; }, "SpinButtAS180Sph", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.T.as[2], 0); EXPECT_EQ(w.T.eps3, 0.0); }},
    StepCase{"PORLEN AS stops at 0", P, [](Scene& w) { w.T.as[1] = 0; }, "SpinButtAS90To", Down, false, nullptr},
    StepCase{"PORLEN AS 0 to -3 when negative allowed", P, [](Scene& w) { w.st.vis[0] = true; w.T.as[1] = 0; }, "SpinButtAS90To", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.T.as[1], -3); EXPECT_EQ(w.T.eps2, -0.3); EXPECT_EQ(w.T.eps, 0.6); }},
    StepCase{"PORLEN AS stops at -9", P, [](Scene& w) { w.st.vis[0] = true; w.T.as[3] = -9; }, "SpinButtAS270Sph", Down, false, nullptr},
    StepCase{"PORLEN AS -3 up to 0", P, [](Scene& w) { w.T.as[3] = -3; }, "SpinButtAS270Sph", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.T.as[3], 0); }},
    StepCase{"PORLEN AS 0 up to 3", P, [](Scene& w) { w.T.as[3] = 0; }, "SpinButtAS270Sph", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.T.as[3], 3); EXPECT_EQ(w.T.eps4, 0.3); }},
    StepCase{"PORLEN AS stops at 15", P, [](Scene& w) { w.T.as[0] = 15; }, "SpinButtAS0Sph", Up, false, nullptr},
    StepCase{"noxFlat peripheral AS up below 0.85", N, [](Scene& w) { w.st.m.epsper = 0.8; }, "SpinButtoklasper", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.epsper, 0.9); }},
    StepCase{"noxFlat steep peripheral AS not below 0.3", N, [](Scene& w) { w.T.eps3 = 0.3; }, "SpinButtoklasperst", Down, false, nullptr}));

// Peripheral radius rows, mostly 0.05 steps. For ZU, r1 ends at 8.25 after one step, so it starts
// at 8.2. With r2 8.26 the test 8.26 − 0.056 = 8.204 > 8.2 lets it move. With r2 8.25 the result
// 8.194 blocks it. The indic[1] values pick the ZU variant, and some variants drop the ordering
// against r2 or r0.
INSTANTIATE_TEST_SUITE_P(PeripheralRadii, StepRules, ::testing::Values(
    StepCase{"ZU r1 up while r2 - 0.056 > r1", Z, [](Scene& w) { w.st.m.r2 = 8.26; }, "SpinButtr1", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.r1, 8.25); }},
    StepCase{"ZU r1 not up near r2", Z, [](Scene& w) { w.st.m.r2 = 8.25; }, "SpinButtr1", Up, false, nullptr},
    StepCase{"ZU 2 Indiv. r1 up past r2", Z, [](Scene& w) { w.st.indic[1] = 2; w.st.m.r2 = 8.2; }, "SpinButtr1", Up, true, nullptr},
    StepCase{"ZU 4 Reverse r1 up while r2 + 0.98 > r1", Z, [](Scene& w) { w.st.indic[1] = 7; w.st.m.r1 = 9.5; }, "SpinButtr1", Up, true, nullptr},
    StepCase{"ZU r1 not down to r0", Z, [](Scene& w) { w.st.m.r1 = 7.85; }, "SpinButtr1", Down, false, nullptr},
    StepCase{"ZU 4 Reverse Indiv. r1 down below r0", Z, [](Scene& w) { w.st.indic[1] = 8; w.st.m.r1 = 7.7; }, "SpinButtr1", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.r1, 7.65); }},
    StepCase{"ZU 2 Basis r2 up moves r3", Z, [](Scene& w) { w.c.RadiogroupZU = 1; }, "SpinButtonr2", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.r2, 8.65); EXPECT_EQ(w.st.m.r3, 9.05); }},
    StepCase{"ZU 3 Indiv. r2 down keeps r3", Z, [](Scene& w) { w.c.RadiogroupZU = 4; }, "SpinButtonr2", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.r2, 8.55); EXPECT_EQ(w.st.m.r3, 9.0); }},
    StepCase{"ZU 4 Reverse Indiv. r2 not down to r1 - 0.98", Z, [](Scene& w) { w.c.RadiogroupZU = 8; w.st.m.r2 = 7.2; }, "SpinButtonr2", Down, false, nullptr},
    StepCase{"ZU r3 not above 10.99", Z, [](Scene& w) { w.st.m.r3 = 11.0; }, "SpinButtonr3", Up, false, nullptr},
    StepCase{"ZU r3 down while above r2 + 0.056", Z, [](Scene& w) { w.st.m.r3 = 8.7; }, "SpinButtonr3", Down, true, nullptr},
    StepCase{"ZU toric r1fl up while r2fl - 0.08 > r1fl", Z, [](Scene& w) { w.T.r2fl = 8.29; }, "SpinButtzutoir1", Up, true, nullptr},
    StepCase{"ZU toric r1fl not up near r2fl", Z, [](Scene& w) { w.T.r2fl = 8.28; }, "SpinButtzutoir1", Up, false, nullptr},
    StepCase{"ZU toric ZU 3 Basis r1fl down below r0fl", Z, [](Scene& w) { w.st.indic[1] = 3; w.T.r1fl = 7.8; }, "SpinButtzutoir1", Down, true, nullptr},
    StepCase{"ZU toric ZU 3 Basis r1fl stays a radius", Z, [](Scene& w) { w.st.indic[1] = 3; w.T.r0fl = 7.0; w.T.r1fl = 4.8; }, "SpinButtzutoir1", Down, false, nullptr},
    StepCase{"ZU toric ZU 4 Indiv. r1fl not down to r0fl", Z, [](Scene& w) { w.st.indic[1] = 6; w.T.r1fl = 7.85; }, "SpinButtzutoir1", Down, false, nullptr},
    StepCase{"ZU toric r2fl down needs r1fl + 0.09", Z, [](Scene& w) { w.T.r2fl = 8.29; }, "SpinButtzutoir2", Down, false, nullptr},
    StepCase{"ZU toric r3fl up below 10.99", Z, [](Scene& w) { w.T.r3fl = 10.95; }, "SpinButtzutoir3", Up, true, nullptr},
    StepCase{"KC r1 up while r1 < r2 - 0.051", K, [](Scene& w) { w.st.m.r2 = 8.26; }, "SpinButtr1kc", Up, true, nullptr},
    StepCase{"KC r1 not up near r2", K, [](Scene& w) { w.st.m.r2 = 8.25; }, "SpinButtr1kc", Up, false, nullptr},
    StepCase{"KC r3 up below 10.99", K, [](Scene& w) { w.st.m.r3 = 10.95; }, "SpinButtr3kc", Up, true, nullptr},
    StepCase{"KC toric r2 steps the design flat radius", K, nullptr, "SpinButttokcir2", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.T.r2fl, 8.65); EXPECT_EQ(w.st.m.r2, 8.6); }},
    StepCase{"noxFlat r1 up below r0 and r2", N, [](Scene& w) { w.st.m.r1 = 7.7; w.T.r1fl = 8.6; }, "SpinButtoklr1", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.r1, 7.75); EXPECT_EQ(w.T.r1fl, 8.6); }},
    StepCase{"noxFlat r1 not up near r0", N, [](Scene& w) { w.st.m.r1 = 7.75; w.T.r1fl = 8.6; }, "SpinButtoklr1", Up, false, nullptr},
    StepCase{"noxFlat r1 down to 5.0", N, [](Scene& w) { w.st.m.r1 = 5.05; w.T.r1fl = 7.8; }, "SpinButtoklr1", Down, true, nullptr},
    StepCase{"noxFlat r3 up below 12.49", N, [](Scene& w) { w.st.m.r3 = 12.45; }, "SpinButtoklr3", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.r3, 12.5); EXPECT_EQ(w.T.r3fl, 9.1); }},
    StepCase{"noxFlat steep r3 steps flat and steep", N, nullptr, "SpinButtOklr3st", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.T.r3fl, 9.15); EXPECT_EQ(w.T.r3st, 8.75); }},
    StepCase{"noxFlat steep r2 down keeps r1st + 0.08", N, [](Scene& w) { w.T.r2st = 7.88; w.T.r2fl = 8.25; }, "SpinButtOklr2st", Down, false, nullptr}));

// Zone diameter rows, stepping by 0.1. For ZU, d0 ends at 7.7 with d1 7.8, so it starts at 7.6,
// and 7.8 − 0.15 = 7.65 > 7.6 allows the step. Lower bounds differ by family: 6.0 for ZU and
// noxFlat, 4.5 for KC, 3.0 for PORLEN. The PORLEN AS row ties d0 to 0.84 × r0st, so 9.2 allows a
// step and 9.0 does not.
INSTANTIATE_TEST_SUITE_P(ZoneDiameters, StepRules, ::testing::Values(
    StepCase{"ZU d0 up while d1 - 0.15 > d0", Z, [](Scene& w) { w.st.m.d1 = 7.8; }, "SpinButtd0", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.d0, 7.7); }},
    StepCase{"ZU d0 not up near d1", Z, [](Scene& w) { w.st.indic[1] = 3; w.st.m.d1 = 7.7; }, "SpinButtd0", Up, false, nullptr},
    StepCase{"ZU 1 d0 up to dg - 0.25", Z, [](Scene& w) { w.st.indic[1] = 0; w.st.m.d1 = 7.6; w.st.m.d0 = 9.3; }, "SpinButtd0", Up, true, nullptr},
    StepCase{"ZU d0 not below 6.0", Z, [](Scene& w) { w.st.m.d0 = 6.0; }, "SpinButtd0", Down, false, nullptr},
    StepCase{"ZU 3 d1 up moves d2", Z, nullptr, "SpinButtd1", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.d1, 8.1); EXPECT_EQ(w.st.m.d2, 8.9); }},
    StepCase{"ZU d1 up with d2 equal to d1", Z, [](Scene& w) { w.st.m.d2 = 8.0; w.c.RadiogroupZU = 6; }, "SpinButtd1", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.d1, 8.1); EXPECT_EQ(w.st.m.d2, 8.0); }},
    StepCase{"ZU d1 not up near dg", Z, [](Scene& w) { w.st.m.d1 = 8.8; w.st.m.d2 = 9.0; }, "SpinButtd1", Up, false, nullptr},
    StepCase{"ZU toric d1 down moves d2 by the toric list", Z, [](Scene& w) { w.c.RadiogroupZU = 6; w.c.RadioGroupZUto = 4; }, "SpinButtzutoid1", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.T.d1, 7.9); EXPECT_EQ(w.T.d2, 8.7); }},
    StepCase{"ZU d2 not up near dg", Z, [](Scene& w) { w.st.m.d2 = 8.75; }, "SpinButtd2", Up, false, nullptr},
    StepCase{"KC d0 up while d1 - 0.19 > d0", K, [](Scene& w) { w.st.m.d1 = 7.8; }, "SpinButtd0kc", Up, true, nullptr},
    StepCase{"KC d0 not below 4.5", K, [](Scene& w) { w.st.m.d0 = 4.5; }, "SpinButtd0kc", Down, false, nullptr},
    StepCase{"noxFlat d0 not below 6.0", N, [](Scene& w) { w.st.m.d0 = 6.0; }, "SpinButtokld0", Down, false, nullptr},
    StepCase{"KC toric d0 up on the design", K, [](Scene& w) { w.T.d1 = 7.8; }, "SpinButttokcid0", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.T.d0, 7.7); EXPECT_EQ(w.st.m.d0, 7.6); }},
    StepCase{"PORLEN AS d0 up below 0.84 r0st", P, [](Scene& w) { w.T.r0fl = 9.3; w.T.r0st = 9.2; }, "SpinButtd0lt", Up, true, nullptr},
    StepCase{"PORLEN AS d0 not up to 0.84 r0st", P, [](Scene& w) { w.T.r0fl = 9.3; w.T.r0st = 9.0; }, "SpinButtd0lt", Up, false, nullptr},
    StepCase{"PORLEN ZU 4 d0 up while d1 - 0.19", P, [](Scene& w) { w.st.indic[1] = 1; w.T.d1 = 7.8; }, "SpinButtd0t", Up, true, nullptr},
    StepCase{"PORLEN d0 not below 3.0", P, [](Scene& w) { w.T.d0 = 3.0; }, "SpinButtd0lt", Down, false, nullptr},
    StepCase{"KC d2 up while dg - 0.79 > d2", K, nullptr, "SpinButtd2kc", Up, true, nullptr},
    StepCase{"KC d2 not up to dg - 0.79", K, [](Scene& w) { w.st.m.d2 = 8.9; }, "SpinButtd2kc", Up, false, nullptr},
    StepCase{"KC d1 down while d0 + 0.19 < d1", K, [](Scene& w) { w.st.m.d1 = 7.8; }, "SpinButtd1kc", Down, true, nullptr},
    StepCase{"PORLEN ZU 4 d2 up below dg - 0.75", P, [](Scene& w) { w.T.d2 = 8.7; }, "SpinButtqkd2", Up, true, nullptr},
    StepCase{"PORLEN ZU 4 d2 not up to dg - 0.75", P, [](Scene& w) { w.T.d2 = 8.9; }, "SpinButtqkd2To", Up, false, nullptr},
    StepCase{"PORLEN ZU 4 d1 down needs d0 + 0.15", P, [](Scene& w) { w.T.d1 = 7.7; }, "SpinButtqkd1", Down, false, nullptr}));

// PORLEN quadrant rows. A band radius step of 12.75 gives 13.0, and 13.0 and 7.0 are the ends.
// Band width is read from the design d1: the last 0.1 of width taken away moves d1 from 9.4 to
// 9.6, so each 0.1 of width is 0.2 of d1. A zone-1 radius may not reach the flat radius unless
// offer flag 2, Reverse zulassen, is set.
INSTANTIATE_TEST_SUITE_P(PorlenQuadrants, StepRules, ::testing::Values(
    StepCase{"band radius up below 12.97", P, [](Scene& w) { w.T.bandRadius[1] = 12.75; }, "SpinButtBand90Sph", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.T.bandRadius[1], 13.0); }},
    StepCase{"band radius not above 13.0", P, [](Scene& w) { w.T.bandRadius[1] = 13.0; }, "SpinButtBand90To", Up, false, nullptr},
    StepCase{"band radius not below 7.0", P, [](Scene& w) { w.T.bandRadius[3] = 7.0; }, "SpinButtBand270Sph", Down, false, nullptr},
    StepCase{"band width up widens by 0.1", P, nullptr, "SpinButtBandWidthSph", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.T.d1, 7.8); }},
    StepCase{"band width not above 2.0", P, [](Scene& w) { w.T.d1 = 5.6; }, "SpinButtBandWidthTo", Up, false, nullptr},
    StepCase{"band width down from 0.1 to 0", P, [](Scene& w) { w.T.d1 = 9.4; }, "SpinButtBandWidthSph", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.T.d1, 9.6); }},
    StepCase{"band width not below 0", P, [](Scene& w) { w.T.d1 = 9.6; }, "SpinButtBandWidthSph", Down, false, nullptr},
    StepCase{"zone-1 radius down above the flat meridian", P, [](Scene& w) { w.T.QuadrantRadius(1, 1) = 7.85; }, "SpinButtqkr10", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.T.QuadrantRadius(1, 1), 7.8); }},
    StepCase{"zone-1 radius not down to the flat radius", P, [](Scene& w) { w.T.QuadrantRadius(1, 1) = 7.8; }, "SpinButtqkr10", Down, false, nullptr},
    StepCase{"zone-1 radius of the steep meridian down to r0st", P, [](Scene& w) { w.T.QuadrantRadius(1, 2) = 7.45; }, "SpinButtqkr11", Down, true, nullptr},
    StepCase{"zone-1 radius below r0 with Reverse zulassen", P, [](Scene& w) { w.st.vis[2] = true; w.T.QuadrantRadius(1, 1) = 7.8; }, "SpinButtqkrTo10", Down, true, nullptr},
    StepCase{"zone-2 radius up below zone 3", P, nullptr, "SpinButtqkr22", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.T.QuadrantRadius(2, 3), 8.45); }},
    StepCase{"zone-3 radius not up to 11", P, [](Scene& w) { w.T.QuadrantRadius(3, 4) = 10.98; }, "SpinButtqkr33", Up, false, nullptr}));

// noxFlat-only rows. Power stays within −4.50 to −0.25. One power step from the default ends at
// −1.75 and also sets r0 to 8.3. Bevel width moves by 0.1 between 0.3 and about 0.8, and bevel
// radius moves by 0.25 between 11.0 and 12.5.
INSTANTIATE_TEST_SUITE_P(NoxFlat, StepRules, ::testing::Values(
    StepCase{"power not below -4.50", N, [](Scene& w) { w.st.m.dpt = -4.5; }, "SpinButtokldpt", Down, false, nullptr},
    StepCase{"power not above -0.25", N, [](Scene& w) { w.st.m.dpt = -0.25; }, "SpinButtokldpt", Up, false, nullptr},
    StepCase{"power step recomputes the base curve", N, nullptr, "SpinButtokldpt", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.dpt, -1.75); EXPECT_EQ(w.st.m.r0, 8.3); }},
    StepCase{"bevel width up below 0.78", N, [](Scene& w) { w.st.m.bb = 0.7; }, "SpinButtonokbb", Up, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.bb, 0.8); }},
    StepCase{"bevel width not below 0.3", N, [](Scene& w) { w.st.m.bb = 0.3; }, "SpinButtonokbb", Down, false, nullptr},
    StepCase{"bevel radius not above 12.5", N, [](Scene& w) { w.st.m.rb = 12.5; }, "SpinButtOKrb", Up, false, nullptr},
    StepCase{"bevel radius down to 11.0", N, [](Scene& w) { w.st.m.rb = 11.25; }, "SpinButtOKrb", Down, true,
             [](const Scene& w) { EXPECT_EQ(w.st.m.rb, 11.0); }}));
// clang-format on

// Soft-lens fields: texts with the locale separator, aend 2 after every
// click, never a refresh.
struct SoftCase {
    // Label printed by PrintTo.
    const char* what;
    // Index written to SoftLensRadioGroup; rows use 0 to 3, and each index has its own limits and
    // value lists.
    int type;
    // Base-curve field text as the user would see it, with a comma separator. For type 2 it holds
    // a type name such as "TypN" instead of a number.
    const char* rad;
    const char* dm;
    // Optic-zone text; rows of types 1 to 3 leave it empty and never step it.
    const char* d0;
    const char* control;
    TStepDir dir;
    // Expected texts of the three fields after the click, compared as strings, so the comma
    // separator and one decimal are part of the rule.
    const char* radAfter;
    const char* dmAfter;
    const char* d0After;
};

// Same label-only printing for the soft rows.
void PrintTo(const SoftCase& c, std::ostream* os) { *os << c.what; }

class SoftSteps : public ::testing::TestWithParam<SoftCase> {};

// Drives one click on the soft-lens page, built only from the row's field texts rather than from
// model values.
TEST_P(SoftSteps, WritesTheFields)
{
    const SoftCase& k = GetParam();
    Scene w;
    w.st.seite = kFamilySoft;
    // Each field gets its text before the click, because the step reads the fields, not st.m, for
    // soft lenses.
    w.c.SoftLensRadioGroup = k.type;
    w.c.Editconforad = k.rad;
    w.c.Editconfodm = k.dm;
    w.c.Editconfd0 = k.d0;
    const TStepResult r = w.Step(k.control, k.dir);
    // r.changed is not checked, because a refused soft click still sets aend as asserted below.
    EXPECT_TRUE(r.known);
    EXPECT_FALSE(r.refresh);
    // Rows whose texts stay the same also expect aend 2, so for soft lenses aend does not tell
    // whether a value moved.
    EXPECT_EQ(w.st.aend, 2);
    // The Vastra rows show pairs moving together: base curve 8,6 down to 8,3 also takes the
    // diameter from 14,2 to 13,6, and the reverse click restores both.
    EXPECT_EQ(w.c.Editconforad, k.radAfter);
    EXPECT_EQ(w.c.Editconfodm, k.dmAfter);
    EXPECT_EQ(w.c.Editconfd0, k.d0After);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Soft, SoftSteps, ::testing::Values(
    SoftCase{"T-ARC diameter held by the optic zone", 0, "8,4", "12,6", "12,2", "SpinButtconfdm", Down, "8,4", "12,6", "12,2"},
    SoftCase{"T-ARC diameter down to 12.5", 0, "8,4", "12,6", "11,9", "SpinButtconfdm", Down, "8,4", "12,5", "11,9"},
    SoftCase{"base curve up to 9.6", 0, "9,5", "14,0", "12,0", "SpinButtconfrad", Up, "9,6", "14,0", "12,0"},
    SoftCase{"base curve not above 9.6", 0, "9,6", "14,0", "12,0", "SpinButtconfrad", Up, "9,6", "14,0", "12,0"},
    SoftCase{"base curve not below 7.4", 1, "7,4", "14,0", "", "SpinButtconfrad", Down, "7,4", "14,0", ""},
    SoftCase{"Pelto diameter not below 13.3", 2, "TypN", "13,3", "", "SpinButtconfdm", Down, "TypN", "13,3", ""},
    SoftCase{"zMirel diameter down to 13.2", 1, "8,6", "13,3", "", "SpinButtconfdm", Down, "8,6", "13,2", ""},
    SoftCase{"optic zone up below dg - 0.5", 0, "8,4", "14,0", "13,4", "SpinButtconfd0", Up, "8,4", "14,0", "13,5"},
    SoftCase{"optic zone not up to dg - 0.5", 0, "8,4", "14,0", "13,5", "SpinButtconfd0", Up, "8,4", "14,0", "13,5"},
    SoftCase{"optic zone not below 10", 0, "8,4", "14,0", "10,0", "SpinButtconfd0", Down, "8,4", "14,0", "10,0"},
    SoftCase{"Vastra 54 base curve down to the small size", 3, "8,6", "14,2", "", "SpinButtconfrad", Down, "8,3", "13,6", ""},
    SoftCase{"Vastra 54 diameter up to the large size", 3, "8,3", "13,6", "", "SpinButtconfdm", Up, "8,6", "14,2", ""},
    SoftCase{"Vastra 54 small size stays small", 3, "8,3", "13,6", "", "SpinButtconfdm", Down, "8,3", "13,6", ""},
    SoftCase{"Pelto N down to S", 2, "TypN", "13,9", "", "SpinButtconfrad", Down, "TypS", "13,9", ""},
    SoftCase{"Pelto ES stays ES", 2, "TypES", "13,9", "", "SpinButtconfrad", Down, "TypES", "13,9", ""},
    SoftCase{"Pelto F up to EF", 2, "TypF", "13,9", "", "SpinButtconfrad", Up, "TypEF", "13,9", ""},
    SoftCase{"Pelto EF stays EF", 2, "TypEF", "13,9", "", "SpinButtconfrad", Up, "TypEF", "13,9", ""},
    SoftCase{"an unreadable field is left as it is", 0, "8,x", "14,0", "12,0", "SpinButtconfrad", Up, "8,x", "14,0", "12,0"}));
// clang-format on

TEST(SoftSteps, NamesAnUnreadableField)
{
    // Scene for a diameter click whose lower limit comes from an optic-zone field that cannot be
    // read.
    Scene w;
    w.st.seite = kFamilySoft;
    w.c.Editconfodm = "14,0";
    // "1x" is not a number in the locale format, so the step cannot work out the diameter's lower
    // limit.
    w.c.Editconfd0 = "1x";
    TStepResult r = w.Step("SpinButtconfdm", TStepDir::Down);   // the optic zone sets its limit
    // The result names the offending edit control and carries its raw text, so the caller can
    // point the user at it.
    EXPECT_EQ(r.badField, "Editconfd0");
    EXPECT_EQ(r.badText, "1x");
    // The diameter text is left as it was while its limit cannot be read.
    EXPECT_EQ(w.c.Editconfodm, "14,0");
    // With a readable optic zone the same click goes through: 14,0 drops by 0.1 to 13,9 and no bad
    // field is reported.
    w.c.Editconfd0 = "12,0";
    r = w.Step("SpinButtconfdm", TStepDir::Down);
    EXPECT_TRUE(r.badField.empty());
    EXPECT_EQ(w.c.Editconfodm, "13,9");
}

TEST(SoftSteps, KeepsTheDesignValueOfTheType)
{
    // Two clicks in sequence on type 2 (Pelto): the base-curve type steps up from TypS, then the
    // diameter steps from 13,9 to 14,0.
    Scene w;
    w.st.seite = kFamilySoft;
    w.c.SoftLensRadioGroup = 2;
    w.c.Editconforad = "TypS";
    w.c.Editconfodm = "13,9";
    w.Step("SpinButtconfrad", TStepDir::Up);
    w.Step("SpinButtconfdm", TStepDir::Up);
    // The design record st.wd keeps the type name without its "Typ" prefix. It still holds the
    // first click's value after the second click, so a diameter step does not reset the type.
    EXPECT_EQ(w.st.wd.conrad, "N");
    // The diameter is stored as the field's text, comma separator included.
    EXPECT_EQ(w.st.wd.consdm, "14,0");
}

TEST(Stepping, ControlOfAnotherPageIsNotKnown)
{
    // "Spinbuttonr0" is the VANTO r0 control in the table; here the scene shows the TELK page.
    Scene w;
    w.st.seite = kFamilyTelk;
    const TStepResult r = w.Step("Spinbuttonr0", TStepDir::Up);
    // A control from another page is reported as unknown rather than stepped, and r0 keeps its
    // default of 7.8.
    EXPECT_FALSE(r.known);
    EXPECT_EQ(w.st.m.r0, 7.8);
    // StepControl is called on the scene's state w.s directly, and a name that no page uses is
    // unknown as well.
    EXPECT_FALSE(StepControl(w.s, "NoSuchButton", TStepDir::Up).known);
}

TEST(Stepping, ValueStaysOnItsGridAfterManyClicks)
{
    Scene w;
    w.st.seite = kFamilyVanto;
    // 50 rounds of 37 ups and 37 downs make 3700 clicks of 0.05. Each round peaks at 7.8 + 1.85 =
    // 9.65, under the 11.0 limit, so no click is clamped and every round must come back to exactly
    // 7.8.
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 37; ++i) w.Step("Spinbuttonr0", TStepDir::Up);
        for (int i = 0; i < 37; ++i) w.Step("Spinbuttonr0", TStepDir::Down);
    }
    // Exact equality after thousands of additions only holds if each step snaps away its binary
    // rounding noise.
    EXPECT_EQ(w.st.m.r0, 7.8);
    // Text2 formats with two decimals and a point, so leftover noise would show here as a
    // different text.
    EXPECT_EQ(stepping_test::Text2(w.st.m.r0), "7.80");
    // The model dg starts at 9.6; 19 steps of 0.1 give 11.5, still under the 12.0 limit, and must
    // match the literal exactly.
    for (int i = 0; i < 19; ++i) w.Step("SpinButtdg", TStepDir::Up);
    EXPECT_EQ(w.st.m.dg, 11.5);
}

TEST(Stepping, StepValueRemovesBinaryNoiseOnly)
{
    // 7.8 + 0.05 compared exactly with the literal 7.85, which plain double addition need not
    // match.
    EXPECT_EQ(StepValue(7.8, 0.05), 7.85);
    // A zero step still cleans its input: 0.1 + 0.2 becomes the double nearest 0.3.
    EXPECT_EQ(StepValue(0.1 + 0.2, 0.0), 0.3);
    // 7.801 keeps its third decimal, so StepValue does not snap onto the 0.05 grid; it only
    // removes noise.
    EXPECT_EQ(StepValue(7.801, 0.05), 7.851);
    const double offGrid = 7.8123456;
    // A value with many real digits is left as the plain sum, so the cleaning never rounds away
    // meaningful precision.
    EXPECT_EQ(StepValue(offGrid, 0.05), offGrid + 0.05);
}

// Adjust buttons.
TEST(AdjustButtons, As6OnlyWhileHandlersMayAct)
{
    // VANTO scene with asw 8 and offer flags 0 and 1 both raised, so the button's clearing of them
    // can be observed.
    Scene w;
    w.st.seite = kFamilyVanto;
    w.st.m.asw = 8;
    w.st.vis = {true, true};
    // With grfrei false the button is recognised but must not act.
    w.st.grfrei = false;
    // The first click on the AS-6 button.
    TStepResult r = ClickControl(w.s, "Bitbutas6");
    EXPECT_TRUE(r.known);
    // Known but unchanged: asw stays 8 while handlers are blocked.
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(w.st.m.asw, 8);
    w.st.grfrei = true;
    // Same button once grfrei is true: asw becomes 6 and eps 0.6, both offers are cleared, and a
    // refresh is asked.
    r = ClickControl(w.s, "Bitbutas6");
    EXPECT_TRUE(r.changed && r.refresh);
    EXPECT_EQ(w.st.m.asw, 6);
    EXPECT_EQ(w.st.m.eps, 0.6);
    EXPECT_FALSE(w.st.vis[0] || w.st.vis[1]);
    // r0 may be recomputed by the button, but it must stay inside the VANTO r0 range of 4.8 to
    // 11.0 that the table checks.
    EXPECT_GE(w.st.m.r0, 4.8);
    EXPECT_LE(w.st.m.r0, 11.0);
}

TEST(AdjustButtons, ClearTheirOfferFlag)
{
    // One adjust button with the page it belongs to and the index of the st.vis offer flag it
    // should clear.
    struct Row {
        const char* button;
        int family;
        int flag;
    };
    // Flags 0, 1 and 3 start true and flag 2 false. Every row targets 0, 1 or 3, so each button
    // starts with its own offer raised.
    for (const Row& row : {Row{"bitbutepsan", kFamilyVanto, 0}, Row{"BitBtnr0anp", kFamilyVanto, 1},
                           Row{"BitBtnrtoanp", kFamilyVanto, 3}, Row{"BitBtnrandgsph", kFamilyZu, 1},
                           Row{"BitBtnrandgto", kFamilyZu, 1}, Row{"BitBtnr0kc", kFamilyKeratoconus, 0},
                           Row{"BitBtnqkranp", kFamilyPorlen, 3}, Row{"BitBtnqkranpTorisch", kFamilyPorlen, 3}}) {
        Scene w;
        w.st.seite = row.family;
        // Each button gets a fresh scene, so one button's clearing cannot hide another's.
        w.st.vis = {true, true, false, true};
        const TStepResult r = ClickControl(w.s, row.button);
        // Each click must both change the scene and ask for a refresh, and the button's name is
        // streamed to identify the failing row.
        EXPECT_TRUE(r.changed && r.refresh) << row.button;
        EXPECT_FALSE(w.st.vis[std::size_t(row.flag)]) << row.button;
    }
}

TEST(AdjustButtons, NoxFlatRadiiFittedToR0KeepR0)
{
    Scene w;
    w.st.seite = kFamilyNoxFlat;
    // An r0 off the scene's default, so a recomputed r0 is visible.
    w.st.m.r0 = 8.45;
    // Fitting the radii to r0 keeps r0 itself.
    ClickControl(w.s, "Buttoklranr");
    EXPECT_EQ(w.st.m.r0, 8.45);
    // The other fitting button recomputes r0, so the same 8.45 must not survive.
    ClickControl(w.s, "Buttoklrand");
    EXPECT_NE(w.st.m.r0, 8.45);
}

// Radio groups and check boxes.
TEST(Choices, ReverseAllowedFollowsWithoutRefresh)
{
    Scene w;
    w.st.seite = kFamilyPorlen;
    // Snapshot of the design before the checkbox is ticked.
    const TMultiCurveDesign before = w.T;
    // Selecting item 1 of the toric Reverse checkbox sets offer flag 2, the Reverse zulassen flag
    // the PORLEN rows read, and mirrors the tick into CheckBoxReverse.
    const TStepResult r = SelectItem(w.s, "CheckBoxReverseTo", 1);
    EXPECT_TRUE(r.changed);
    EXPECT_FALSE(r.refresh);
    EXPECT_TRUE(w.st.vis[2]);
    EXPECT_TRUE(w.c.CheckBoxReverse);
    // The design T stays bytewise equal, which matches the absent refresh: only the allowance
    // changes, not the lens.
    EXPECT_EQ(std::memcmp(&w.T, &before, sizeof w.T), 0);
}

TEST(Choices, NegativeAsRecomputesOnlyWhileHandlersMayAct)
{
    Scene w;
    w.st.seite = kFamilyPorlen;
    // Handlers blocked for the first selection.
    w.st.grfrei = false;
    // Ticking the spherical NegAS box sets offer flag 0 and the checkbox even while blocked, but
    // neither recomputes nor refreshes, so r0fl keeps its default of 7.8.
    TStepResult r = SelectItem(w.s, "CheckBoxNegASSph", 1);
    EXPECT_TRUE(w.st.vis[0] && w.c.CheckBoxNegAS);
    EXPECT_FALSE(r.refresh);
    EXPECT_EQ(w.T.r0fl, 7.8);
    w.st.grfrei = true;
    // The toric twin drives the same flag and checkbox; unticking it with handlers free clears
    // both, refreshes, and recomputes the design, so r0fl moves off 7.8.
    r = SelectItem(w.s, "CheckBoxNegASTo", 0);
    EXPECT_FALSE(w.st.vis[0] || w.c.CheckBoxNegAS);
    EXPECT_TRUE(r.refresh);
    EXPECT_NE(w.T.r0fl, 7.8);
}

TEST(Choices, OpticZonesOnlyWhileHandlersMayAct)
{
    Scene w;
    w.st.seite = kFamilyZu;
    // Blocked handlers: the optic-zone group refuses the selection and indic[2] stays 0.
    w.st.grfrei = false;
    EXPECT_FALSE(SelectItem(w.s, "RadioGroupOZ", 2).changed);
    EXPECT_EQ(w.st.indic[2], 0);
    w.st.grfrei = true;
    // Once handlers may act, item 2 lands in indic[2] and a refresh is asked.
    EXPECT_TRUE(SelectItem(w.s, "RadioGroupOZ", 2).refresh);
    EXPECT_EQ(w.st.indic[2], 2);
    EXPECT_FALSE(SelectItem(w.s, "RadioGroupOZ", 4).changed);   // no such item
    // The same scene switched to the KC page; its own optic-zone group writes indic[3] rather than
    // indic[2].
    w.st.seite = kFamilyKeratoconus;
    EXPECT_TRUE(SelectItem(w.s, "RadioGroupozker", 3).changed);
    EXPECT_EQ(w.st.indic[3], 3);
}

TEST(Choices, NoxFlatGroupsRecomputeTheDesign)
{
    Scene w;
    w.st.seite = kFamilyNoxFlat;
    // Central choice 1 zeroes the central eps and records 1 in indic[0].
    SelectItem(w.s, "RadioGroupOKLZentral", 1);
    EXPECT_EQ(w.st.m.eps, 0.0);
    EXPECT_EQ(w.st.indic[0], 1);
    // Peripheral choice 1 zeroes epsper and records 1 in indic[1].
    SelectItem(w.s, "RadioGroupOKLPeripher", 1);
    EXPECT_EQ(w.st.m.epsper, 0.0);
    EXPECT_EQ(w.st.indic[1], 1);
    // Toric periphery choice 1 makes the lens toric, records indic[2], and leaves ovdi at 0.0.
    SelectItem(w.s, "RadioGroupOKLToricPer", 1);
    EXPECT_TRUE(w.st.torisch);
    EXPECT_EQ(w.st.indic[2], 1);
    EXPECT_EQ(w.T.ovdi, 0.0);
    // Optic-zone choice 2 records indic[3] and sets ovdi to 1.0, so ovdi follows the optic-zone
    // group, not the toric one.
    SelectItem(w.s, "RadioGroupOKLOZ", 2);
    EXPECT_EQ(w.st.indic[3], 2);
    EXPECT_EQ(w.T.ovdi, 1.0);
}

TEST(Choices, ProTypeAndProfileDoNotRefresh)
{
    Scene w;
    w.st.seite = kFamilyKeratoconus;
    // The KC profile-type group records its item in indic[4] without a refresh.
    TStepResult r = SelectItem(w.s, "RadioGroupProTypTo", 1);
    EXPECT_EQ(w.st.indic[4], 1);
    EXPECT_FALSE(r.refresh);
    // The same scene on the soft page: the profile group stores its item, sets aend to 2 as soft
    // steps do, and asks for the profile picture to be reloaded instead of a refresh.
    w.st.seite = kFamilySoft;
    r = SelectItem(w.s, "RadioGroupCSProfil", 2);
    EXPECT_EQ(w.st.aend, 2);
    EXPECT_EQ(w.c.RadioGroupCSProfil, 2);
    EXPECT_TRUE(r.reloadProfilePicture);
    EXPECT_FALSE(r.refresh);
}

TEST(Choices, KcFittingOffOnAsGeometryGivesAToricBase)
{
    Scene w;
    w.st.seite = kFamilyPorlen;
    // Two st.ra values 0.6 apart, so switching KC fitting off has unequal radii to build a base
    // from.
    w.st.ra[0] = 7.9;
    w.st.ra[1] = 7.3;
    // KC fitting starts on, in both offer flag 1 and the checkbox.
    w.st.vis[1] = w.c.CheckBoxKC = true;
    // Unticking the spherical KC box clears flag and checkbox together and refreshes.
    const TStepResult r = SelectItem(w.s, "CheckBoxKCSph", 0);
    EXPECT_TRUE(r.refresh);
    EXPECT_FALSE(w.st.vis[1] || w.c.CheckBoxKC);
    // The new base is toric: r0fl lies at least 0.01 above r0st, and indic[0] records choice 1.
    EXPECT_GE(w.T.r0fl - w.T.r0st, 0.01);
    EXPECT_EQ(w.st.indic[0], 1);
}

}  // namespace
}  // namespace kepo

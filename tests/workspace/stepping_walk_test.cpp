// The long walk: from each demo cornea's proposal, and from each family page
// entered from there, 200 random clicks over the buttons of the page. Every
// stepped value stays inside its range and on its grid, and the opposite
// click undoes a step wherever the rules let it step back.
#include "workspace/session_stepping.h"

#include "session_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace kepo {
namespace {

// A closed interval of values; the walk holds a stepped value to it only when the value started
// inside it.
struct Range {
    double lo, hi;
};

// The bounds the walk accepts for each kind of stepped value; AsStep is counted in whole steps
// from -15 to 15.
Range RangeOf(TValueKind kind)
{
    switch (kind) {
    case TValueKind::Radius: return {4.8, 15.0};
    case TValueKind::Diameter: return {3.0, 12.0};
    case TValueKind::AsStep: return {-15, 15};
    case TValueKind::Asphericity: return {-1.0, 0.9};
    case TValueKind::Power: return {-4.5, -0.25};
    case TValueKind::BevelWidth: return {0.3, 0.8};
    case TValueKind::BevelRadius: return {11.0, 12.5};
    case TValueKind::BandRadius: return {7.0, 13.0};
    case TValueKind::BandWidth: return {0.0, 2.0};
    case TValueKind::SoftBaseCurve: return {7.4, 9.6};
    case TValueKind::SoftDiameter: return {12.5, 15.5};
    case TValueKind::SoftOpticZone: return {10.0, 14.5};
    }
    // A kind not listed gets the zero-width range {0, 0}, so a start value away from 0 is never
    // held to it.
    return {0, 0};
}

// The 1e-9 slack lets binary noise at a bound, such as 15.000000000000002, still count as inside.
bool Inside(double v, Range r) { return v >= r.lo - 1e-9 && v <= r.hi + 1e-9; }

// Exact test: with grid 0.05, n is 20, and 7.85 passes because round(157.0) / 20 gives back the
// same double. A noisy 7.8500000000000014 fails.
bool OnGrid(double v, double grid)
{
    // Rounding 1/grid keeps n whole when the grid has no exact binary form, so 1/0.1 gives 10.
    const double n = std::round(1.0 / grid);
    return v == std::round(v * n) / n;
}

// Equal within binary noise: a step takes the noise of an engine value out
// (7.9999999999999991 stepped up and down is 8.0).
bool Near(double a, double b) { return std::fabs(a - b) < 1e-9; }

// Compares the session's current geometry with snapshots taken before a step, each double within
// Near.
bool SameGeometry(const TFittingSession& a, const TScrolldaten& m, const TMultiCurveDesign& T)
{
    const TScrolldaten& n = a.State().m;
    const TMultiCurveDesign& U = a.Design();
    // Reads 18 doubles from r0 onward as one array, so it depends on those fields of TScrolldaten
    // lying next to each other in that order.
    const double* x = &n.r0;
    const double* y = &m.r0;
    for (int i = 0; i < 18; ++i)
        if (!Near(x[i], y[i])) return false;
    // These whole-step values are compared exactly, not with Near.
    if (n.asw != m.asw || U.as != T.as) return false;
    // Pointers to members let one loop check every scalar field of the design.
    for (auto f : {&TMultiCurveDesign::r0fl, &TMultiCurveDesign::r0st, &TMultiCurveDesign::eps,
                   &TMultiCurveDesign::eps2, &TMultiCurveDesign::eps3, &TMultiCurveDesign::eps4,
                   &TMultiCurveDesign::r1st, &TMultiCurveDesign::r1fl, &TMultiCurveDesign::r2fl,
                   &TMultiCurveDesign::r2st, &TMultiCurveDesign::r3fl, &TMultiCurveDesign::r3st,
                   &TMultiCurveDesign::dg, &TMultiCurveDesign::d0, &TMultiCurveDesign::d1, &TMultiCurveDesign::d2,
                   &TMultiCurveDesign::ovdi, &TMultiCurveDesign::axis})
        if (!Near(U.*f, T.*f)) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (!Near(U.bandRadius[i], T.bandRadius[i])) return false;
    // Twelve quadrant radii, three zones of four quadrants each.
    for (std::size_t i = 0; i < 12; ++i)
        if (!Near(U.quadrantRadius[i], T.quadrantRadius[i])) return false;
    return true;
}

// Runs once for each demo cornea name given by INSTANTIATE_TEST_SUITE_P.
class StepWalk : public SessionFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        prompter.setDefaultAnswer(true);   // keratoconus fitting confirmed
        // The prompter is registered before the cornea is loaded and fitting starts, so the
        // questions asked there reach it.
        SetPrompter(&prompter);
        LoadCornea(GetParam());
        session.StartFitting();
    }
    // Unregisters the prompter, so that nothing after this test reaches this fixture's member.
    void TearDown() override { SetPrompter(nullptr); }

    // 200 random clicks on the page shown; returns the number of steps made.
    int Walk(unsigned seed)
    {
        // A fixed seed replays the same clicks, so a failure can be repeated.
        std::mt19937 rng(seed);
        TFittingSession& s = session;
        // The family is fixed at the start of the walk, and every adjust click is expected to
        // leave it shown.
        const int family = s.State().seite;
        const std::vector<std::string_view> adjust = AdjustButtons();
        int steps = 0;
        for (int click = 0; click < 200; ++click) {
            std::vector<TSpinInfo> spins;
            // Read again on every click, so the list follows the inner page shown at that moment.
            // A spin with innerPage < 0 belongs to every inner page.
            const int inner = InnerPageOf(s.Controls(), family);
            for (const TSpinInfo& i : SpinButtons())
                if (i.family == family && (i.innerPage < 0 || i.innerPage == inner)) spins.push_back(i);
            // A page with no spin buttons ends the walk at once with the steps made so far.
            if (spins.empty()) return steps;
            // About one click in 20 presses a random adjust button instead of a spin.
            if (rng() % 20 == 0) {   // now and then an adjust button
                const QString b = QString::fromUtf8(adjust[rng() % adjust.size()].data());
                ClickControl(s, b);
                EXPECT_EQ(s.State().seite, family) << b.toStdString();
                continue;
            }
            const TSpinInfo& spin = spins[rng() % spins.size()];
            const QString name = QString::fromUtf8(spin.name.data(), qsizetype(spin.name.size()));
            const TStepDir dir = rng() % 2 ? TStepDir::Up : TStepDir::Down;
            // The same view is read before and after the step.
            const TStepScene view{s.State(), s.Design(), s.Controls()};
            const std::optional<double> before = SteppedValue(view, spin.name);
            const TScrolldaten m0 = s.State().m;
            const TMultiCurveDesign T0 = s.Design();
            const TSessionStep r = StepControl(s, name, dir);
            EXPECT_TRUE(r.known) << spin.name;
            const std::optional<double> after = SteppedValue(view, spin.name);
            // A click that changes nothing, for example at a limit, or a value that cannot be
            // read, counts no step and gets no checks.
            if (!before || !after || *before == *after) continue;
            ++steps;
            const Range range = RangeOf(spin.kind);
            // The range and grid checks apply only when the start value already met them, so a
            // proposal value outside them is not held to them.
            if (Inside(*before, range)) {
                EXPECT_TRUE(Inside(*after, range)) << spin.name << " " << *before << " -> " << *after;
            }
            if (OnGrid(*before, spin.grid)) {
                EXPECT_TRUE(OnGrid(*after, spin.grid)) << spin.name << " " << *before << " -> " << *after;
            }
            // Only half of the steps get the opposite click.
            if (rng() % 2) continue;
            // The opposite click.
            StepControl(s, name, dir == TStepDir::Up ? TStepDir::Down : TStepDir::Up);
            const std::optional<double> back = SteppedValue(view, spin.name);
            // If back still equals after, the rules refused to step back, and nothing is checked.
            if (back && *back != *after) {
                // A start value on the grid must come back exactly. An off-grid start only needs
                // to come back within 1e-9, because a step removes the binary noise.
                if (OnGrid(*before, spin.grid)) {
                    EXPECT_EQ(*back, *before) << spin.name << " not undone";
                } else {
                    EXPECT_NEAR(*back, *before, 1e-9) << spin.name << " not undone";
                }
                // Only a plain spin must restore the whole geometry; other spins may move other
                // values along with theirs.
                if (spin.plain) {
                    EXPECT_TRUE(SameGeometry(s, m0, T0)) << spin.name << " not undone";
                }
            }
        }
        return steps;
    }

};

// The sub-type switch of a family and its number of sub-types.
struct SubTypes {
    int family;
    void (TFittingSession::*on)(int, bool);
    int count;
};
// The families with sub-type pages. A family not listed here is walked on its single page only.
constexpr SubTypes kSubTypes[] = {
    {kFamilyVanto, &TFittingSession::SwitchVantoSubType, 3},
    {kFamilyTelk, &TFittingSession::SwitchTelkSubType, 3},
    {kFamilyZu, &TFittingSession::SwitchZuSubType, 3},
    {kFamilyKeratoconus, &TFittingSession::SwitchKeraSubType, 2},
    {kFamilyPorlen, &TFittingSession::SwitchPorlenSubType, 2},
};

TEST_P(StepWalk, ProposalPageAndEveryFamilyPage)
{
    ASSERT_GE(session.State().seite, 0) << "no proposal";
    unsigned seed = 1;
    // Seed from the cornea name: for "ab", 1*31+97 = 128, then 128*31+98 = 4066.
    for (char c : std::string(GetParam())) seed = seed * 31 + unsigned(c);
    // The proposal page needs more than 20 real steps out of 200 clicks; each family and sub-type
    // page needs more than 5.
    EXPECT_GT(Walk(seed), 20) << "proposal page " << session.State().seite;
    for (int tag = 0; tag < 8; ++tag) {
        session.NavFamilyClick(tag);
        const int family = FamilyOfNavTag(tag);
        ASSERT_EQ(session.State().seite, family);
        EXPECT_GT(Walk(++seed), 5) << "family " << family;
        // Every sub-type page of the family, freshly proposed.
        for (const SubTypes& sub : kSubTypes) {
            if (sub.family != family) continue;
            for (int t = 0; t < sub.count; ++t) {
                (session.*sub.on)(t, true);
                // The switch must show inner page t of the family.
                ASSERT_EQ(InnerPageOf(session.Controls(), family), t) << "family " << family;
                EXPECT_GT(Walk(++seed), 5) << "family " << family << " sub-type " << t;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DemoCorneas, StepWalk,
                         ::testing::Values("spherical", "toric", "oblate", "orthok", "keratoconus"));

}  // namespace
}  // namespace kepo

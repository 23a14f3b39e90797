/*
 * Checks the fitting-data helpers against fixed tables: how axes near the diagonals are
 * normalised, the family letter table and its fallback, the keratoconus stage cut-off, and the
 * defaults ResetRadSatz writes.
 */
#include "workspace/model/fitting_data.h"

#include <gtest/gtest.h>

namespace kepo {
namespace {

struct AxisCase {
    double in;
    double out;
};

TEST(FittingData, AxisNormalisationAroundTheDiagonals)
{
    // Just above 44.4 up to 45.0009 snaps to 44.0, 45.011 up to 45.6 snaps to 45.6, while 45.001
    // to 45.01 and axes off the diagonals pass unchanged; 135, 225 and 315 behave alike.
    const AxisCase cases[] = {
        {44.7, 44.0}, {45.0, 44.0}, {44.4, 44.4}, {44.41, 44.0}, {45.0009, 44.0},
        {45.001, 45.001}, {45.005, 45.005}, {45.01, 45.01}, {45.011, 45.6}, {45.3, 45.6},
        {45.6, 45.6}, {134.5, 134.0}, {135.3, 135.6}, {224.9, 224.0}, {315.59, 315.6},
        {0.0, 0.0}, {90.0, 90.0}, {179.5, 179.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(NormaliseAxis(c.in), c.out) << "axis " << c.in;
}

TEST(FittingData, LetterTableRoundTripsAndSollantaSharesVantosLetter)
{
    // The second argument comes back for an unknown letter, so -1 makes a failed lookup a
    // mismatch.
    for (int family = kFamilyVanto; family <= kFamilyScleral; ++family)
        EXPECT_EQ(FamilyFromLetter(kFamilyLetters[family], -1), family);
    EXPECT_EQ(kFamilyLetters[kFamilySollanta], 'a');
    // Because Sollanta shares 'a', looking up 'a' yields Vanto even with Sollanta as fallback.
    EXPECT_EQ(FamilyFromLetter('a', kFamilySollanta), kFamilyVanto);
    EXPECT_EQ(FamilyFromLetter('x', kFamilyZu), kFamilyZu);
}

TEST(FittingData, KeratoconusStageDecidesDerivationAndToricDesign)
{
    // Stages up to 3 give flag 0 and design 2; stage 4 and above give flag 1 and design 3.
    const struct { int stage; int flag; int design; } cases[] = {
        {0, 0, 2}, {1, 0, 2}, {3, 0, 2}, {4, 1, 3}, {10, 1, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeratoconusDerivationFlag(c.stage), c.flag) << c.stage;
        EXPECT_EQ(KeratoconusToricDesignNumber(c.stage), c.design) << c.stage;
    }
}

TEST(FittingData, HandOverDefaults)
{
    TRadSatz ra;
    ResetRadSatz(ra);
    EXPECT_EQ(ra[0], 0.0);
    EXPECT_EQ(ra[6], 12.1);
    EXPECT_EQ(ra[7], -1.0);
    EXPECT_EQ(ra[9], -2.0);
    EXPECT_EQ(ra[14], -11.0);
}

}  // namespace
}  // namespace kepo

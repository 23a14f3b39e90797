// Soft-lens proposal.
#include <gtest/gtest.h>

#include "engine/soft.h"
#include "toric_test_corneas.h"

namespace kepo {
namespace {

using testing_corneas::Cornea;

// Each case checks every string field the proposal fills, formatted with ',' as the decimal
// separator, e.g. "13,5".
TEST(ProposeSoftLens, ValuesByIrisAndRadius)
{
    struct Case {
        double r0, r1, iris;
        const char *visdm, *visrad, *consdm, *conrad, *confodm, *conforad, *confod0, *extdm, *extrad;
    };
    const Case cases[] = {
        // rW 7.7333; visdm Trunc(135.05) = 13.5 -> a 0.5; Pelto 13.9 "N"
        {7.8, 7.6, 11.7, "13,5", "8,2", "13,9", "N", "13,7", "8,2", "12,1", "13,6", "8,3"},
        // rW 8.3333; visdm 15.6 -> 15.5, a 0.75; Pelto 14.5 "F"; T-ARC 15.876 -> 15.5
        {8.4, 8.2, 13.6, "15,5", "9,1", "14,5", "F", "15,5", "8,8", "14,0", "14,2", "8,6"},
        // rW 6.9667; visdm 11.5 -> 12.5, a 0.4; Pelto 13.3 "S"; T-ARC 11.7 -> 12.5
        {7.0, 6.9, 10.0, "12,5", "7,4", "13,3", "S", "12,5", "7,5", "10,4", "13,6", "8,3"},
        // rW 7.25: Round(72.5) goes to the even 72 -> 7.2 + 0.5
        {7.25, 7.25, 11.8, "13,6", "7,8", "13,9", "S", "13,8", "7,7", "12,2", "14,2", "8,6"},
    };
    for (const Case& c : cases) {
        TWeidat wd;
        // Preset to a value the proposal must leave alone.
        wd.confotyp = " B";
        ProposeSoftLens(Cornea(c.r0, c.r1, c.r0, c.r1, c.r0, c.r1, c.iris, 0.0), wd, ',');
        EXPECT_EQ(wd.visdm, c.visdm) << c.iris;
        EXPECT_EQ(wd.visrad, c.visrad) << c.iris;
        EXPECT_EQ(wd.consdm, c.consdm) << c.iris;
        EXPECT_EQ(wd.conrad, c.conrad) << c.iris;
        EXPECT_EQ(wd.confodm, c.confodm) << c.iris;
        EXPECT_EQ(wd.conforad, c.conforad) << c.iris;
        EXPECT_EQ(wd.confod0, c.confod0) << c.iris;
        EXPECT_EQ(wd.extdm, c.extdm) << c.iris;
        EXPECT_EQ(wd.extrad, c.extrad) << c.iris;
        EXPECT_EQ(wd.confotyp, " B") << "the profile letter is not the proposal's";
    }
}

// With '.' as separator: consdm jumps from 13.3 to 13.9 at exactly 11.2 and to 14.5 just above
// 12.2, while extdm switches from 13.6 to 14.2 somewhere between 11.2 and 11.8.
TEST(ProposeSoftLens, DecimalSeparatorAndDiameterSteps)
{
    struct Case { double iris; const char *consdm, *extdm; };
    const Case cases[] = {{11.19, "13.3", "13.6"}, {11.2, "13.9", "13.6"}, {11.8, "13.9", "14.2"},
                          {12.2, "13.9", "14.2"}, {12.21, "14.5", "14.2"}};
    for (const Case& c : cases) {
        TWeidat wd;
        ProposeSoftLens(Cornea(7.8, 7.7, 7.8, 7.7, 7.8, 7.7, c.iris, 0.0), wd, '.');
        EXPECT_EQ(wd.consdm, c.consdm) << c.iris;
        EXPECT_EQ(wd.extdm, c.extdm) << c.iris;
    }
}

// The cases pin the band edges: at 13.3, rW up to 7.6 is "S", 7.61 to 8.19 "N", 8.2 and up "F"; at
// 13.9 the steps fall at 7.41 and 8.0; at 14.5 at 7.3 and 7.91. Diameters in no band give "S" even
// for a flat 8.5.
TEST(SoftFitLetter, ByDiameterBand)
{
    struct Case { double rW, dm; const char* letter; };
    const Case cases[] = {
        {7.6, 13.3, "S"},  {7.61, 13.3, "N"}, {8.19, 13.3, "N"}, {8.2, 13.3, "F"},
        {7.4, 13.9, "S"},  {7.41, 13.9, "N"}, {8.0, 13.9, "F"},
        {7.29, 14.5, "S"}, {7.3, 14.5, "N"},  {7.91, 14.5, "F"},
        // 13.5 exactly and 14.0 .. 14.1 fall in no band
        {8.5, 13.5, "S"},  {8.5, 14.0, "S"},  {8.5, 14.05, "S"}, {8.5, 14.1, "S"},
    };
    for (const Case& c : cases) EXPECT_EQ(SoftFitLetter(c.rW, c.dm), c.letter) << c.rW << " " << c.dm;
}

}  // namespace
}  // namespace kepo

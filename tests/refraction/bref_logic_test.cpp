// DUPAX rules of the spectacle-refraction dialog on its logic alone: the
// prism by the lens power and the stabilisation axis of the cornea.
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "localization/texts.h"
#include "refraction/bref_logic.h"

#include <gtest/gtest.h>

namespace kepo {
namespace {

// A comma decimal separator is set so that typed powers such as -2,75 parse and the prism comes
// back as 1,0.
class DupaxRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPrompter(&prompter);
        SetCurrentLanguageFile(nullptr);
        SetDecimalSeparatorOverride(u',');
    }
    void TearDown() override
    {
        SetPrompter(nullptr);
        SetDecimalSeparatorOverride(QChar());
    }
    RecordingPrompter prompter;
};

TEST_F(DupaxRules, PrismByThePowerOfTheLens)
{
    struct Case {
        const char* power;
        const char* prism;   // "" : left as it was
    };
    // Traced through the cases: -2,75 gives 1,0, -5,00 gives 1,2 and -8,25 gives 1,5, while -3,00
    // and -8,00 leave the prism text untouched.
    for (const Case& c : {Case{"-2,75", "1,0"}, Case{"-3,00", ""}, Case{"-5,00", "1,2"}, Case{"-8,00", ""},
                          Case{"-8,25", "1,5"}}) {
        TBRefLogic d;
        d.SetValueList({"AxisHH=0", "dg=9.6"});
        d.FormActivate();
        d.Form().SetText("DPTFLEdit", c.power);
        d.Form().SetChecked("DPXCheckBox", true);
        // Setting the check mark alone runs no rule; the click handler is called afterwards, as a
        // click would.
        d.DPXCheckBoxClick();
        EXPECT_EQ(d.Form().Text("PRS"), c.prism) << c.power;
        EXPECT_TRUE(d.Form().Visible("STKPanel"));
    }
}

TEST_F(DupaxRules, StabilisationAxisOfTheCornea)
{
    struct Case {
        const char* axis;
        bool torisch;
        const char* stored;   // the AxisHH entry afterwards
        bool message;
    };
    // The check is case-sensitive: the upper-case AXISHH key marks an axis rewritten to 0 (for 20
    // and 160) or to 90 (for 100 and 65), while AxisHH=30 is the original line kept, with one
    // message only on a toric lens.
    for (const Case& c : {Case{"20", true, "AXISHH=0", false}, Case{"160", false, "AXISHH=0", false},
                          Case{"100", true, "AXISHH=90", false}, Case{"65", true, "AXISHH=90", false},
                          Case{"30", true, "AxisHH=30", true}, Case{"30", false, "AxisHH=30", false}}) {
        // The fixture's prompter is shared by all cases, so it is emptied before each one.
        prompter.clear();
        TBRefLogic d;
        d.SetTorisch(c.torisch);
        d.SetValueList({"Auge=OD", QStringLiteral("AxisHH=%1").arg(c.axis), "dg=9.6"});
        d.FormActivate();
        d.Form().SetChecked("DPXCheckBox", true);
        d.DPXCheckBoxClick();
        EXPECT_TRUE(d.ValueListText().contains(c.stored)) << c.axis;
        EXPECT_EQ(prompter.entries().size(), c.message ? 1 : 0) << c.axis;
    }
}

}  // namespace
}  // namespace kepo

/*
 * Tests the rule by which a row name answers a wanted name and the parameter vocabulary that rule
 * must work with. NameMatches is checked case by case, kParameterNames is checked for 45 distinct
 * names in a fixed order, and TParameterTable::FindRow, which returns the first matching parameter
 * row, is checked for full and partial names. Together they show that, although matching allows
 * suffixes, every vocabulary name still finds its own row.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "contour_exchange/parameter_table.h"
#include "contour_exchange/vocabulary.h"

namespace kepo::contour {
namespace {

struct NameCase {
    const char* row;
    const char* wanted;
    bool matches;
};

class NameRuleTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameRuleTest, Matches)
{
    const NameCase& c = GetParam();
    // Per these cases the row name must start with the wanted name, case-sensitively, and any next
    // character must not be a lowercase letter: "eps1", "epsX" and "eps-" match "eps", while
    // "epsx" and "r0st" do not.
    EXPECT_EQ(NameMatches(c.row, c.wanted), c.matches) << c.row << " / " << c.wanted;
}

INSTANTIATE_TEST_SUITE_P(Rule, NameRuleTest,
                         ::testing::Values(NameCase{"eps", "eps", true},      // exact
                                           NameCase{"eps1", "eps", true},     // digit follows
                                           NameCase{"epsx", "eps", false},    // lowercase follows
                                           NameCase{"epsX", "eps", true},     // uppercase follows
                                           NameCase{"eps-", "eps", true},
                                           NameCase{"r0st", "r0", false},
                                           NameCase{"r0fl", "r0", false},
                                           NameCase{"r11", "r1", true},
                                           NameCase{"ep", "eps", false},      // shorter row
                                           NameCase{"Eps", "eps", false},     // case counts
                                           NameCase{"dg2", "dg", true},
                                           NameCase{"", "eps", false}));

TEST(Vocabulary, FortyFiveDistinctNames)
{
    // A set drops duplicates, so equal sizes prove the 45 names distinct; index 32 is "err3",
    // which is row 33 of the table.
    std::set<std::string_view> names(kParameterNames.begin(), kParameterNames.end());
    EXPECT_EQ(names.size(), std::size_t(kParameterCount));
    EXPECT_EQ(kParameterNames.front(), "typ");
    EXPECT_EQ(kParameterNames[32], "err3");
    EXPECT_EQ(kParameterNames.back(), "r33");
}

TEST(Vocabulary, EveryNameFindsItsOwnRow)
{
    // The line order of ANPASS.DAT relies on this: no earlier row may catch a
    // later name.
    const TParameterTable table = TParameterTable::FromVocabulary();
    // FindRow counts from the header row, so name i is expected in row i + 1.
    for (int i = 0; i < kParameterCount; ++i)
        EXPECT_EQ(table.FindRow(kParameterNames[std::size_t(i)]), i + 1) << kParameterNames[std::size_t(i)];
}

struct LookupCase {
    const char* wanted;
    int row;
};

TEST(Vocabulary, LookupOfPartialNamesTakesTheFirstMatchingRow)
{
    const TParameterTable table = TParameterTable::FromVocabulary();
    // A partial name returns the first row that matches it, and -1 means no parameter row matches,
    // as for "Nr".
    for (const LookupCase& c : {LookupCase{"phi", 8}, LookupCase{"r1", 40}, LookupCase{"r3", 43},
                                LookupCase{"d", 25}, LookupCase{"xyz", -1}, LookupCase{"Nr", -1}})
        EXPECT_EQ(table.FindRow(c.wanted), c.row) << c.wanted;
}

}  // namespace
}  // namespace kepo::contour

/*
 * Exercises the helpers that read and edit a ValueList of KEY=value strings. Lookups drop blanks
 * around the key and ignore its case. ListNumber takes the last matching entry and gives kNoValue
 * when the key is absent or its value unreadable, while ListText takes the first matching entry
 * and gives 0 when absent. FieldPresent first requires a definition for the field, then looks at
 * the entries. The writers differ in scope: PutListValue updates exact-key entries or appends,
 * RemoveListValue drops one entry, and ReplaceListValue rewrites only the first.
 */
#include "refraction/value_list.h"

#include <gtest/gtest.h>

#include "refraction/number_text.h"

namespace kepo {
namespace {

TEST(ValueList, ListNumber)
{
    // r0 = 7,70 shows a decimal comma being read, and the DG pair shows an earlier readable value
    // losing to a later unreadable one.
    const ValueList list = {"TYP=VANTO", "R0=7.80", "r0 = 7,70", "R0FL=7.9", "DG=9.6", "DG=?",
                            "AxisHH=175", "novalue", "Dptfl=-3,25"};
    struct Case { const char* key; double expected; };
    const Case cases[] = {
        {"R0", 7.7},          // last equal entry wins, blanks and case ignored
        {"r0fl", 7.9},        // the key is compared in upper case
        {"R0ST", kNoValue},   // absent
        {"DG", kNoValue},     // the last entry is unreadable
        {"AXISHH", 175},
        {"NOVALUE", kNoValue},  // entries without "=" are skipped
        {"DPTFL", -3.25},
        {"TYP", kNoValue},
        {"R", kNoValue},      // no prefix match
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ListNumber(list, c.key), c.expected) << c.key;
    // An empty list gives kNoValue.
    EXPECT_DOUBLE_EQ(ListNumber({}, "R0"), kNoValue);
}

TEST(ValueList, ListText)
{
    const ValueList list = {"MAT=Boston XO", "mat=Other", " Auge = OS", "R0FL=7.9", "TYP=KC 30"};
    EXPECT_EQ(ListText(list, "MAT"), "Boston XO");  // first entry, value as written
    // Blanks around the key are dropped, but the value keeps its leading blank.
    EXPECT_EQ(ListText(list, "Auge"), " OS");
    EXPECT_EQ(ListText(list, "R0"), "0");           // R0FL is not R0
    EXPECT_EQ(ListText(list, "ADD"), "0");
    EXPECT_EQ(ListText(list, "TYP"), "KC 30");
    // With the two extra arguments, TYP (value KC 30) yields KC30, the absent utyp yields RT, and
    // mat still returns its own value.
    EXPECT_EQ(ListText(list, "TYP", "KC30", "RT"), "KC30");
    EXPECT_EQ(ListText(list, "utyp", "KC30", "RT"), "RT");
    EXPECT_EQ(ListText(list, "mat", "KC30", "RT"), "Boston XO");
}

TEST(ValueList, CommaTerminatedList)
{
    using V = std::vector<std::string>;
    // Only items followed by a comma are kept, so text after the last comma is dropped; blanks
    // inside items vanish, and an empty item between two commas stays.
    EXPECT_EQ(CommaTerminatedList("R0,DG,TYP"), (V{"R0", "DG"}));
    EXPECT_EQ(CommaTerminatedList("R0,DG,TYP,"), (V{"R0", "DG", "TYP"}));
    EXPECT_EQ(CommaTerminatedList(" R 0 ,,DG,"), (V{"R0", "", "DG"}));
    EXPECT_EQ(CommaTerminatedList("R0"), V{});
    EXPECT_EQ(CommaTerminatedList(""), V{});
}

TEST(ValueList, FieldPresent)
{
    // A field counts only if its definition has text before a first comma; NOKEY has no such text,
    // and NOCOMMA has no comma at all.
    const ValueList fields = {"R0FL=R0FL,NUM,R0 fl,10,20,50,2,0.05,0,1,", "R0=R0,NUM,R0,10,40,50,2,0.05,0,1,",
                              "NOKEY=", "NOCOMMA=R0FL"};
    struct Case { ValueList list; const char* field; bool present; };
    const Case cases[] = {
        {{"R0FL=?"}, "R0FL", false},
        {{"R0FL="}, "R0FL", true},              // empty value is present
        {{"R0FL = ?"}, "R0FL", false},          // blanks removed
        {{"r0fl=7.8"}, "R0FL", true},
        {{"R0FL=?", "R0FL=7.8"}, "R0FL", true}, // the last entry decides
        {{"R0FL=7.8", "R0FL=?"}, "R0FL", false},
        {{"R0ST=7.5"}, "R0FL", false},          // no entry
        {{"R0FL=7.8"}, "R0", true},             // prefix: R0 matches R0FL
        {{"R0=?", "R0FL=7.8"}, "R0", true},
        {{"R0FL=7.8"}, "DG", false},            // no definition
        {{"R0FL=7.8"}, "NOKEY", false},         // definition without element 0
        {{"R0FL=7.8"}, "NOCOMMA", false},
        {{"R0FL=7.8"}, "r0fl", true},           // definition name case-insensitive
    };
    // Presence then follows the last list entry whose key starts with the field: a value of ?
    // means absent, and an empty value means present.
    for (const Case& c : cases) EXPECT_EQ(FieldPresent(c.list, fields, c.field), c.present) << c.field;
}

TEST(ValueList, PutListValue)
{
    // Only the two entries spelled ACL change and acl=keep stays. Keys not found, including R0
    // beside R0FL, are appended in call order, and the decimal-comma numbers come back as -3.250
    // and 7.800.
    ValueList list = {"nML=1.2", "ACL=ACL", "acl=keep", "ACL=ACL2", "R0FL=7.9"};
    PutListValue(list, "nML", "1.443");
    PutListValue(list, "DPTFL", "-3,25");
    PutListValue(list, "ACL", "ECL");
    PutListValue(list, "R0", "7,8");
    PutListValue(list, "MAT", " ");
    PutListValue(list, "TRL", "");
    const ValueList expected = {"nML=1.443", "ACL=ECL", "acl=keep", "ACL=ECL",  "R0FL=7.9",
                                "DPTFL=-3.250", "R0=7.800", "MAT= ", "TRL="};
    EXPECT_EQ(list, expected);
}

TEST(ValueList, RemoveListValue)
{
    // Each call removes a single entry, the last whose key matches with blanks and case ignored:
    // first typ = B, then TYP=A, while x and TYPX=C survive.
    ValueList list = {"TYP=A", "x", "typ = B", "TYPX=C", "R0FL=7.8"};
    RemoveListValue(list, "TYP");
    EXPECT_EQ(list, (ValueList{"TYP=A", "x", "TYPX=C", "R0FL=7.8"}));
    RemoveListValue(list, "R0");  // R0FL does not begin with "R0="
    EXPECT_EQ(list.size(), 4u);
    RemoveListValue(list, "typ");
    EXPECT_EQ(list, (ValueList{"x", "TYPX=C", "R0FL=7.8"}));
    ValueList empty;
    RemoveListValue(empty, "TYP");
    EXPECT_TRUE(empty.empty());
}

TEST(ValueList, ReplaceListValue)
{
    // Only the first matching entry is rewritten, in the caller's key spelling and without blanks;
    // AXISHH=40 and AXISHHX=1 keep their values.
    ValueList list = {"Auge=OD", "AxisHH = 30", "AXISHH=40", "AXISHHX=1"};
    ReplaceListValue(list, "AXISHH", "0");
    EXPECT_EQ(list, (ValueList{"Auge=OD", "AXISHH=0", "AXISHH=40", "AXISHHX=1"}));
    ReplaceListValue(list, "DG", "9.6");  // absent: nothing happens
    EXPECT_EQ(list.size(), 4u);
}

}  // namespace
}  // namespace kepo

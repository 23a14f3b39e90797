/*
 * Tests TParameterTable built from the vocabulary and the value text helpers it uses.
 * FromVocabulary gives a header row 0 and 45 parameter rows whose values are all "?". The getters
 * return a code (kFound, kNoValue, kNotANumber or kNoSuchName) and always write their output, and
 * the setters store formatted text in the first row whose name matches. FormatValue,
 * FormatContourValue, ParseNumber and ParseInteger must use a decimal point whatever the C locale
 * is.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "contour_exchange/parameter_table.h"
#include "contour_exchange/value_text.h"

namespace kepo::contour {
namespace {

TEST(ParameterTable, HeaderRowAndAllValuesUnset)
{
    const TParameterTable table = TParameterTable::FromVocabulary();
    // 46 rows: the header plus one row per vocabulary name, with r0 in row 12.
    ASSERT_EQ(table.RowCount(), 46);
    EXPECT_EQ(table.Row(0).Nr, "Nr");
    EXPECT_EQ(table.Row(0).Name, "Name");
    EXPECT_EQ(table.Row(12).Nr, "12");
    EXPECT_EQ(table.Row(12).Name, "r0");
    for (int i = 1; i < table.RowCount(); ++i)
        EXPECT_EQ(table.Row(i).Value, "?");
}

// The stored text, the code and number GetNumber should give, and the value GetBool should write.
struct ReadCase {
    const char* value;
    int numberCode;
    double number;
    bool boolean;
};

TEST(ParameterTable, ReadsByKind)
{
    // " 7.5 " reads with its spaces; only "1" reads as boolean true, while "1.000" is the number 1
    // but false as a flag; "?" gives kNoValue, and anything else that is not a number gives
    // kNotANumber with 0.0.
    for (const ReadCase& c : {ReadCase{"7.850", kFound, 7.85, false},
                              ReadCase{"-0.300", kFound, -0.3, false},
                              ReadCase{" 7.5 ", kFound, 7.5, false},
                              ReadCase{"1", kFound, 1.0, true},
                              ReadCase{"1.000", kFound, 1.0, false},
                              ReadCase{"?", kNoValue, 0.0, false},
                              ReadCase{"7,85", kNotANumber, 0.0, false},
                              ReadCase{"abc", kNotANumber, 0.0, false},
                              ReadCase{"", kNotANumber, 0.0, false}}) {
        TParameterTable table = TParameterTable::FromVocabulary();
        ASSERT_EQ(table.SetText("r0", c.value), kFound);
        // Seeded with -99 so the test shows that GetNumber writes 0.0 on every failing case.
        double number = -99.0;
        EXPECT_EQ(table.GetNumber("r0", number), c.numberCode) << c.value;
        EXPECT_DOUBLE_EQ(number, c.number) << c.value;
        // Seeded with the opposite of the expected flag, so GetBool must actually write it.
        bool flag = !c.boolean;
        table.GetBool("r0", flag);
        EXPECT_EQ(flag, c.boolean) << c.value;
        std::string text;
        // GetText returns kNoValue for "?" but still hands back "?" as the text.
        EXPECT_EQ(table.GetText("r0", text), std::string(c.value) == "?" ? kNoValue : kFound);
        EXPECT_EQ(text, c.value);
    }
}

TEST(ParameterTable, UnknownNameReadsAsUnsetAndIsNotWritten)
{
    TParameterTable table = TParameterTable::FromVocabulary();
    std::string text = "x";
    // An unknown name reads as unset: the text becomes "?" and the number 0.0.
    EXPECT_EQ(table.GetText("nope", text), kNoSuchName);
    EXPECT_EQ(text, "?");
    double number = 5.0;
    EXPECT_EQ(table.GetNumber("nope", number), kNoSuchName);
    EXPECT_EQ(number, 0.0);
    const TParameterTable before = table;
    EXPECT_EQ(table.SetText("nope", "1.000"), kNoSuchName);
    // "epsx" matches no row, since a lowercase letter after "eps" breaks the name rule, so the
    // setter writes nothing.
    EXPECT_EQ(table.SetNumber("epsx", 1.0), kNoSuchName);
    for (int i = 0; i < table.RowCount(); ++i)
        EXPECT_EQ(table.Row(i).Value, before.Row(i).Value);
}

TEST(ParameterTable, SetWritesTheFirstMatchingRowOnly)
{
    TParameterTable table = TParameterTable::FromVocabulary();
    // SetNumber stores three decimals in row 3 (eps) only, although "eps1" in row 4 would also
    // match "eps".
    EXPECT_EQ(table.SetNumber("eps", 0.45), kFound);
    EXPECT_EQ(table.Row(3).Value, "0.450");
    EXPECT_EQ(table.Row(4).Value, "?");  // eps1 untouched
    EXPECT_EQ(table.SetNumber("r0", 7.8), kFound);
    EXPECT_EQ(table.Row(12).Value, "7.800");
    EXPECT_EQ(table.Row(13).Value, "?");
    // ResetValues puts "?" back into the parameter values but leaves the header row's names.
    table.ResetValues();
    EXPECT_EQ(table.Row(3).Value, "?");
    EXPECT_EQ(table.Row(0).Name, "Name");
}

TEST(ValueText, ThreeDecimalsWithPointWhateverTheLocale)
{
    // A comma locale must not leak into the files.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The text is copied, because a later setlocale call may overwrite what the returned pointer
    // refers to.
    const std::string saved = previous ? previous : "C";
    // If this locale is missing, setlocale fails and the test runs in the current locale.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    struct Case {
        double value;
        const char* text;
    };
    // Three decimals, rounded (12.3456 gives "12.346", 0.0005 gives "0.001"), with no grouping of
    // large numbers.
    for (const Case& c : {Case{7.85, "7.850"}, Case{-0.3, "-0.300"}, Case{0.0, "0.000"},
                          Case{12.3456, "12.346"}, Case{0.0005, "0.001"}, Case{1000000.0, "1000000.000"}})
        EXPECT_EQ(FormatValue(c.value), c.text);
    // Six decimals, right-aligned to ten characters; a wider number is printed in full.
    EXPECT_EQ(FormatContourValue(0.0), "  0.000000");
    EXPECT_EQ(FormatContourValue(1.2345678), "  1.234568");
    EXPECT_EQ(FormatContourValue(-0.5), " -0.500000");
    EXPECT_EQ(FormatContourValue(12345.5), "12345.500000");  // wider values are not cut
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(ValueText, NumberSyntax)
{
    struct Case {
        const char* text;
        bool valid;
        double value;
    };
    // Accepts leading spaces, a single sign, a leading point and an exponent; rejects empty text,
    // a comma, trailing characters, a double sign, infinities, NaN and "1e999", which overflows.
    for (const Case& c : {Case{"7.5", true, 7.5}, Case{" -0.25", true, -0.25}, Case{"+1", true, 1.0},
                          Case{".5", true, 0.5}, Case{"1e2", true, 100.0}, Case{"15.011", true, 15.011},
                          Case{"", false, 0}, Case{" ", false, 0}, Case{"?", false, 0},
                          Case{"7,5", false, 0}, Case{"7.5x", false, 0}, Case{"inf", false, 0},
                          Case{"-inf", false, 0}, Case{"nan", false, 0}, Case{"+-1", false, 0},
                          Case{"1e999", false, 0}}) {
        const auto parsed = ParseNumber(c.text);
        EXPECT_EQ(parsed.has_value(), c.valid) << '"' << c.text << '"';
        // The value is only compared when both sides agree that the text is valid, so one failed
        // case does not cascade.
        if (parsed && c.valid) {
            EXPECT_DOUBLE_EQ(*parsed, c.value) << c.text;
        }
    }
    // ParseInteger takes a leading space but no fraction, so "1.0" is rejected.
    EXPECT_EQ(ParseInteger("-5"), -5);
    EXPECT_EQ(ParseInteger(" 0"), 0);
    EXPECT_FALSE(ParseInteger("1.0"));
    EXPECT_FALSE(ParseInteger(""));
    EXPECT_FALSE(ParseInteger("x"));
}

}  // namespace
}  // namespace kepo::contour

// Attribute text into numbers, points, colours and tags: what parses, what is
// refused, and that a refusal leaves the output alone.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "UIAttributeReaders.h"

namespace {

using namespace VSTGUI;

// Used as the name generator for every parameterised suite here, so each instance is named after
// its case, such as Points/PointText.ParsesOrLeavesOutputAlone/CommaAndSpace; gtest requires these
// names to be unique and made only of letters, digits and underscores.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// A value the parsers never produce from the inputs below, to see refusals
// leave the output untouched.
constexpr double kUntouched = -777;

// expected is read only when parses is true; refused cases leave it value-initialised, and the
// test never looks at it.
struct PointCase
{
    const char* name;
    const char* text;
    bool parses;
    CPoint expected;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class PointText : public ::testing::TestWithParam<PointCase>
{
};

// Both coordinates start at kUntouched, and a refusal must leave both. A parser that writes x
// before finding that the second number is missing fails "MissingSecond".
TEST_P(PointText, ParsesOrLeavesOutputAlone)
{
    const PointCase& c = GetParam();
    CPoint point(kUntouched, kUntouched);
    EXPECT_EQ(parsePoint(c.text, point), c.parses);
    // For a refused case the expectation is the sentinel itself: "OneNumber" expects (-777, -777),
    // not its {} field.
    const CPoint expected = c.parses ? c.expected : CPoint(kUntouched, kUntouched);
    EXPECT_EQ(point.x, expected.x);
    EXPECT_EQ(point.y, expected.y);
}

// Spaces may surround either number, and a sign or exponent is allowed (2e1 gives 20). A trailing
// unit, a third number, a non-finite value or empty text is refused.
INSTANTIATE_TEST_SUITE_P(Points, PointText,
                         ::testing::Values(PointCase{"CommaAndSpace", "10, 20", true, {10, 20}},
                                           PointCase{"NoSpace", "10,20", true, {10, 20}},
                                           PointCase{"SpacesAroundBoth", " -1.5 ,  2e1 ", true, {-1.5, 20}},
                                           PointCase{"PlusSign", "+3, 4", true, {3, 4}},
                                           PointCase{"OneNumber", "10", false, {}},
                                           PointCase{"MissingSecond", "10, ", false, {}},
                                           PointCase{"ThreeNumbers", "1, 2, 3", false, {}},
                                           PointCase{"Letters", "a, 1", false, {}},
                                           PointCase{"TrailingUnit", "10px, 20", false, {}},
                                           PointCase{"NotANumber", "nan, 1", false, {}},
                                           PointCase{"Infinite", "1, inf", false, {}},
                                           PointCase{"Empty", "", false, {}}),
                         caseName<PointCase>);

struct NumberCase
{
    const char* name;
    const char* text;
    bool parses;
    double expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class NumberText : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(NumberText, ParsesOrLeavesOutputAlone)
{
    const NumberCase& c = GetParam();
    double value = kUntouched;
    EXPECT_EQ(parseNumber(c.text, value), c.parses);
    // For refused cases the 0 in expected is never compared; value must still be -777.
    EXPECT_EQ(value, c.parses ? c.expected : kUntouched);
}

// Refused: letters after the number, a comma as the decimal mark, a hex prefix, infinity, and text
// that is empty or only spaces.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberText,
    ::testing::Values(NumberCase{"Fraction", "0.5", true, 0.5}, NumberCase{"SpacesAround", " 7 ", true, 7},
                      NumberCase{"Exponent", "1e-3", true, 0.001},
                      NumberCase{"Negative", "-2.25", true, -2.25},
                      NumberCase{"TrailingLetters", "1.5x", false, 0},
                      NumberCase{"CommaDecimal", "0,5", false, 0}, NumberCase{"Hex", "0x10", false, 0},
                      NumberCase{"Infinite", "inf", false, 0}, NumberCase{"Empty", "", false, 0},
                      NumberCase{"OnlySpaces", "   ", false, 0}),
    caseName<NumberCase>);

struct ColorCase
{
    const char* name;
    const char* text;
    bool parses;
    CColor expected;
};

void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

class ColorText : public ::testing::TestWithParam<ColorCase>
{
};

TEST_P(ColorText, ParsesOrLeavesOutputAlone)
{
    const ColorCase& c = GetParam();
    // The untouched colour (1, 2, 3, 4) differs from every expected colour below, so a refusal
    // that wrote anything would show.
    const CColor untouched(1, 2, 3, 4);
    CColor color = untouched;
    EXPECT_EQ(parseHexColor(c.text, color), c.parses);
    EXPECT_EQ(color, c.parses ? c.expected : untouched);
}

// 0x10 = 16, 0x20 = 32, 0x30 = 48, 0x40 = 64, 0xAB = 171, 0xCD = 205, 0xEF = 239.
INSTANTIATE_TEST_SUITE_P(Colors, ColorText,
                         ::testing::Values(ColorCase{"RgbIsOpaque", "#102030", true, {16, 32, 48, 255}},
                                           ColorCase{"Rgba", "#10203040", true, {16, 32, 48, 64}},
                                           ColorCase{"UpperCase", "#ABCDEF", true, {171, 205, 239, 255}},
                                           ColorCase{"LowerCase", "#abcdef00", true, {171, 205, 239, 0}},
                                           ColorCase{"NoHash", "102030", false, {}},
                                           ColorCase{"FiveDigits", "#12345", false, {}},
                                           ColorCase{"SevenDigits", "#1020304", false, {}},
                                           ColorCase{"NotHex", "#GG0000", false, {}},
                                           ColorCase{"Empty", "", false, {}}),
                         caseName<ColorCase>);

struct TagCase
{
    const char* name;
    const char* text;
    bool parses;
    int32_t expected;
};

void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }

class LeadingIntegerText : public ::testing::TestWithParam<TagCase>
{
};

TEST_P(LeadingIntegerText, ReadsTheNumberAtTheStart)
{
    const TagCase& c = GetParam();
    // 4242 matches no expected value in the table, so it serves as the untouched marker.
    int32_t value = 4242;
    EXPECT_EQ(parseLeadingInteger(c.text, value), c.parses);
    EXPECT_EQ(value, c.parses ? c.expected : 4242);
}

// The int32 limits parse, and one past the top is refused rather than wrapped or clamped. The
// smallest value is written as -2147483647 - 1 because the literal 2147483648 does not fit in an
// int, so negating it would give a wider type.
INSTANTIATE_TEST_SUITE_P(
    Tags, LeadingIntegerText,
    ::testing::Values(TagCase{"Digits", "7", true, 7}, TagCase{"DigitsThenText", "12abc", true, 12},
                      TagCase{"LeadingSpace", " 5", true, 5}, TagCase{"Negative", "-3", true, -3},
                      TagCase{"Largest", "2147483647", true, 2147483647},
                      TagCase{"Smallest", "-2147483648", true, -2147483647 - 1},
                      TagCase{"TooLarge", "2147483648", false, 0},
                      TagCase{"FarTooLarge", "99999999999999999999", false, 0},
                      TagCase{"Letters", "Rate", false, 0}, TagCase{"SignOnly", "-", false, 0},
                      TagCase{"Empty", "", false, 0}),
    caseName<TagCase>);

// Matching is case-sensitive and allows no surrounding spaces or numeric forms. value is reset to
// true before each refused input, so a refusal that wrote false is caught.
TEST(BoolText, OnlyExactlyTrueOrFalse)
{
    bool value = false;
    EXPECT_TRUE(parseBool("true", value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(parseBool("false", value));
    EXPECT_FALSE(value);
    for (const char* refused : {"True", "TRUE", "1", "yes", " true", "false ", ""}) {
        value = true;
        EXPECT_FALSE(parseBool(refused, value)) << refused;
        EXPECT_TRUE(value) << refused;
    }
}

} // namespace

// The one conversion of hosts' 16-bit texts to UTF-8 and the one cut into a
// C field, against bytes worked out by hand from the encoding's bit layout:
// 2 bytes 110xxxxx 10xxxxxx, 3 bytes 1110xxxx 10xxxxxx 10xxxxxx, 4 bytes
// 11110xxx 10xxxxxx 10xxxxxx 10xxxxxx.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "text/Utf8.h"

namespace {

constexpr char16_t kHigh = 0xD83C; // with kLow: U+1F3B5
constexpr char16_t kLow = 0xDFB5;
constexpr std::size_t kNoField = 0;

struct Utf8Case
{
    const char* name;
    std::u16string text;
    std::size_t maxUnits;
    std::size_t fieldSize; // kNoField: the whole conversion
    std::string expected;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

const Utf8Case kCases[] = {
    {"Ascii", u"Rate", kHostTextUnits, kNoField, "Rate"},
    // U+00BD = 000 1011 1101: 110 00010, 10 111101.
    {"TwoBytes", u"\u00BD", kHostTextUnits, kNoField, "\xC2\xBD"},
    // U+2212 = 0010 0010 0001 0010: 1110 0010, 10 001000, 10 010010.
    {"ThreeBytes", u"\u2212", kHostTextUnits, kNoField, "\xE2\x88\x92"},
    // D83C DFB5: 0x10000 + (0x3C << 10) + 0x3B5 = U+1F3B5
    // = 000 011111 001110 110101: F0, 80 | 1F, 80 | 0E, 80 | 35.
    {"FourBytesFromAPair", std::u16string{u'x', kHigh, kLow}, kHostTextUnits, kNoField, "x\xF0\x9F\x8E\xB5"},
    // A lone surrogate has no UTF-8 form: U+FFFD = 1111 1111 1111 1101: EF BF BD.
    {"LoneHighBeforeALetter", std::u16string{kHigh, u'A'}, kHostTextUnits, kNoField, "\xEF\xBF\xBD\x41"},
    {"LoneLowAfterDigits", std::u16string{u'1', u'2', kLow}, kHostTextUnits, kNoField, "12\xEF\xBF\xBD"},
    {"PairInTheWrongOrder", std::u16string{kLow, kHigh}, kHostTextUnits, kNoField,
     "\xEF\xBF\xBD\xEF\xBF\xBD"},
    // The budget ends between the two halves: the half inside is lone.
    {"PairCutByTheUnitBudget", std::u16string{u'x', kHigh, kLow}, 2, kNoField, "x\xEF\xBF\xBD"},
    // A field filled to the last unit without a terminator: 128 read, no more.
    {"UnterminatedHostField", std::u16string(130, u'a'), kHostTextUnits, kNoField, std::string(128, 'a')},
    // "a" C2 BD into 3 bytes: 2 fit beside the terminator, the second is BD,
    // a continuation byte, so the cut backs off to 1.
    {"FieldCutsInsideTwoBytes", u"a\u00BD", kHostTextUnits, 3, "a"},
    // C2 BD E2 88 92 into 4 bytes: 3 fit, the third is 88: back to 2.
    {"FieldCutsInsideThreeBytes", u"\u00BD\u2212", kHostTextUnits, 4, "\xC2\xBD"},
    // 78 F0 9F 8E B5 into 4 bytes: 3 fit, 8E then 9F are continuations: back to 1.
    {"FieldCutsInsideFourBytes", std::u16string{u'x', kHigh, kLow}, kHostTextUnits, 4, "x"},
    {"FieldExactFit", u"\u00BD", kHostTextUnits, 3, "\xC2\xBD"},
    {"FieldOfOneByteHoldsTheTerminator", u"Rate", kHostTextUnits, 1, ""},
};

class Utf8Conversion : public ::testing::TestWithParam<Utf8Case>
{
};

TEST_P(Utf8Conversion, GivesTheBytesWorkedOutByHand)
{
    const Utf8Case& c = GetParam();
    const std::string converted = utf16ToUtf8(c.text.c_str(), c.maxUnits);
    if (c.fieldSize == kNoField) {
        EXPECT_EQ(converted, c.expected);
        return;
    }
    char field[16];
    std::memset(field, '#', sizeof field);
    copyUtf8Field(field, c.fieldSize, converted);
    EXPECT_EQ(std::string(field), c.expected);
    // Nothing written past the field.
    for (std::size_t i = c.fieldSize; i < sizeof field; ++i) {
        EXPECT_EQ(field[i], '#') << "byte " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Text, Utf8Conversion, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Field, AFieldOfNoBytesIsLeftAlone)
{
    char field[2] = {'#', '#'};
    copyUtf8Field(field, 0, "Rate");
    EXPECT_EQ(field[0], '#');
    EXPECT_EQ(field[1], '#');
}

TEST(Utf8Conversion, NoTextIsTheEmptyText) { EXPECT_EQ(utf16ToUtf8(nullptr), ""); }

} // namespace

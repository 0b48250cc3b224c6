// The value texts under Lumenfold's knobs, typed into in a real window: a
// click opens one with its text selected, Return hands the typed text to the
// parameter's own parsing and the host sees one edit; Escape, or a text the
// parameter refuses, leaves the value and its text as they were.
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "EditorWindowFixture.h"

namespace EditorTests {
namespace {

// The value texts are 88 by 16 under their controls. The modulation panel
// sits at (12, 52) with its texts at y 108; the filter panel at (12, 190).
struct ValueText
{
    int left;
    int top;
};
constexpr ValueText kWaveformText{12 + 104, 52 + 108};
constexpr ValueText kDepthText{12 + 192, 52 + 108};
constexpr ValueText kModSourceText{12 + 280, 52 + 108};
constexpr ValueText kFrequencyText{12 + 16, 190 + 108};
constexpr ValueText kOrderText{12 + 192, 190 + 108};
constexpr int kTextWidth = 88, kTextHeight = 16;

constexpr ParamID kWaveform = 1, kFrequency = 2, kDepth = 4, kOrder = 6, kModSource = 7;
// A control holds its value in single precision, which the edit carries.
constexpr double kFloatTolerance = 1e-7;

class LumenfoldValueText : public EditorWindowFixture
{
protected:
    LumenfoldValueText() : EditorWindowFixture(TestHost::lumenfoldModulePath()) {}

    void open(const ValueText& text, int clicks)
    {
        input->movePointer(parent, text.left + kTextWidth / 2, text.top + kTextHeight / 2);
        for (int i = 0; i < clicks; ++i) {
            input->click(1);
        }
        runLoop.runFor(50);
    }

    void type(const std::string& text, uint32_t finalKey)
    {
        ASSERT_TRUE(input->typeText(text)) << text;
        input->typeKeysym(finalKey);
        runLoop.runFor(100);
    }

    // The text's pixels on screen, row by row.
    std::vector<uint32_t> pixels(const ValueText& text)
    {
        const xcb_window_t window = input->children(parent).at(0);
        std::vector<uint32_t> out;
        for (int y = text.top; y < text.top + kTextHeight; ++y) {
            for (int x = text.left; x < text.left + kTextWidth; ++x) {
                VSTGUI::CColor c;
                EXPECT_TRUE(input->pixel(window, x, y, c));
                out.push_back((uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue);
            }
        }
        return out;
    }
};

struct TypedCase
{
    const char* name;
    ValueText text;
    int clicks;
    ParamID id;
    const char* typed;
    double normalized;
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

const TypedCase kTypedCases[] = {
    // Depth runs 0..100: 25 is a quarter.
    {"DepthNumber", kDepthText, 1, kDepth, "25", 0.25},
    {"DepthAfterDoubleClick", kDepthText, 2, kDepth, "25", 0.25},
    // Lists take their items as the parameter names them: saw is item 1 of
    // sine, saw, tri, square (0..3), SECOND item 1 of 0..1, LFO item 1 of 0..2.
    {"WaveformItem", kWaveformText, 1, kWaveform, "saw", 1.0 / 3.0},
    {"OrderItem", kOrderText, 2, kOrder, "SECOND", 1.0},
    {"ModSourceItem", kModSourceText, 1, kModSource, "LFO", 0.5},
    // Frequency runs 1..20000 Hz on a straight line: 2500 Hz is 2499 / 19999.
    {"FrequencyInKilohertz", kFrequencyText, 1, kFrequency, "2.5k", 2499.0 / 19999.0},
    {"FrequencyWithItsUnit", kFrequencyText, 1, kFrequency, "2.5kHz", 2499.0 / 19999.0},
};

class LumenfoldValueTextTyped : public LumenfoldValueText, public testing::WithParamInterface<TypedCase>
{
};

TEST_P(LumenfoldValueTextTyped, ReturnSetsTheParameterAsOneEdit)
{
    const TypedCase& c = GetParam();
    openEditor(plugFrame);
    const std::vector<uint32_t> before = pixels(c.text);
    handler.calls.clear();
    handler.performedValues.clear();

    open(c.text, c.clicks);
    type(c.typed, XK_Return);

    ASSERT_EQ(handler.calls.size(), 3u);
    EXPECT_EQ(handler.calls[0], "begin " + std::to_string(c.id));
    EXPECT_EQ(handler.calls[1].rfind("perform " + std::to_string(c.id) + " ", 0), 0u) << handler.calls[1];
    EXPECT_EQ(handler.calls[2], "end " + std::to_string(c.id));
    ASSERT_EQ(handler.performedValues.size(), 1u);
    EXPECT_NEAR(handler.performedValues[0], c.normalized, kFloatTolerance);
    EXPECT_NEAR(instance.controller->getParamNormalized(c.id), c.normalized, kFloatTolerance);
    // The text now shows the new value.
    EXPECT_NE(pixels(c.text), before);
}

INSTANTIATE_TEST_SUITE_P(Editor, LumenfoldValueTextTyped, testing::ValuesIn(kTypedCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LeftCase
{
    const char* name;
    const char* typed;
    uint32_t finalKey;
};

void PrintTo(const LeftCase& c, std::ostream* os) { *os << c.name; }

// Depth reads numbers only; "abc" is no number.
const LeftCase kLeftCases[] = {
    {"EscapeCancels", "25", XK_Escape},
    {"RefusedTextIsDropped", "abc", XK_Return},
};

class LumenfoldValueTextLeft : public LumenfoldValueText, public testing::WithParamInterface<LeftCase>
{
};

TEST_P(LumenfoldValueTextLeft, KeepsTheValueAndShowsItAgain)
{
    const LeftCase& c = GetParam();
    openEditor(plugFrame);
    const ParamValue kept = instance.controller->getParamNormalized(kDepth);
    const std::vector<uint32_t> before = pixels(kDepthText);
    handler.calls.clear();

    open(kDepthText, 1);
    ASSERT_TRUE(input->typeText(c.typed));
    runLoop.runFor(100);
    // While typing, the text shows what is typed.
    ASSERT_NE(pixels(kDepthText), before);
    input->typeKeysym(c.finalKey);
    runLoop.runFor(100);

    EXPECT_TRUE(handler.calls.empty()) << handler.calls.front();
    EXPECT_EQ(instance.controller->getParamNormalized(kDepth), kept);
    EXPECT_EQ(pixels(kDepthText), before);
}

INSTANTIATE_TEST_SUITE_P(Editor, LumenfoldValueTextLeft, testing::ValuesIn(kLeftCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace EditorTests

// Lumenfold's knobs in a real window: a double click resets each to its
// parameter's default, and the switch knobs step by wheel and by click.
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "EditorWindowFixture.h"

namespace EditorTests {
namespace {

// The panel's sections sit at (12, 52) (MODULATION) and (12, 190) (FILTER);
// a knob's centre is its section's origin plus its own origin plus half its
// size (64 for the plain knobs, 48 for the switches and Dry/Wet).
constexpr int kRateX = 12 + 28 + 32, kRateY = 52 + 42 + 32;
constexpr int kWaveformX = 12 + 124 + 24, kWaveformY = 52 + 50 + 24;
constexpr int kDepthX = 12 + 204 + 32, kDepthY = 52 + 42 + 32;
constexpr int kModSourceX = 12 + 300 + 24, kModSourceY = 52 + 50 + 24;
constexpr int kFrequencyX = 12 + 28 + 32, kFrequencyY = 190 + 42 + 32;
constexpr int kResonanceX = 12 + 116 + 32, kResonanceY = 190 + 42 + 32;
constexpr int kOrderX = 12 + 212 + 24, kOrderY = 190 + 50 + 24;
constexpr int kDryWetX = 12 + 300 + 24, kDryWetY = 190 + 50 + 24;

constexpr ParamID kWaveform = 1;
constexpr ParamID kDepth = 4;
// Clicks this far apart never pair up as a double click.
constexpr int kApart = 10;
// X's wheel notches are the presses of buttons 4 (up) and 5 (down).
constexpr uint8_t kWheelUp = 4, kWheelDown = 5;

class LumenfoldKnobWindow : public EditorWindowFixture
{
protected:
    LumenfoldKnobWindow() : EditorWindowFixture(TestHost::lumenfoldModulePath()) {}

    void clickAt(int x, int y, uint8_t button = 1)
    {
        input->movePointer(parent, x, y);
        runLoop.runFor(30);
        input->click(button);
        runLoop.runFor(50);
    }

    void shiftClickAt(int x, int y)
    {
        input->movePointer(parent, x, y);
        runLoop.runFor(30);
        input->pressKeysym(XK_Shift_L);
        input->click(1);
        input->releaseKeysym(XK_Shift_L);
        runLoop.runFor(50);
    }

    // One complete edit of `id` that leaves it at `normalized`.
    void expectOneEdit(ParamID id, double normalized)
    {
        ASSERT_EQ(handler.calls.size(), 3u) << testing::PrintToString(handler.calls);
        EXPECT_EQ(handler.calls[0], "begin " + std::to_string(id));
        EXPECT_EQ(handler.calls[1].rfind("perform " + std::to_string(id) + " ", 0), 0u) << handler.calls[1];
        EXPECT_EQ(handler.calls[2], "end " + std::to_string(id));
        EXPECT_NEAR(handler.performedValues.back(), normalized, 1e-6);
        EXPECT_NEAR(instance.controller->getParamNormalized(id), normalized, 1e-6);
        handler.calls.clear();
        handler.performedValues.clear();
    }
};

struct ResetCase
{
    const char* name;
    ParamID id;
    int x, y;
    double before;       // normalised, away from the default
    double defaultValue; // normalised, from the effect's control table
};

void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

// Defaults of effect/Lumenfold.cpp, normalised over each control's range.
// The switches start on a middle item, so the first click of the double
// click steps away from the default before the second resets it.
const ResetCase kResetCases[] = {
    {"Rate", 0, kRateX, kRateY, 0.5, 0.0},                         // 0.01 over 0.01..10
    {"Waveform", kWaveform, kWaveformX, kWaveformY, 1.0 / 3, 0.0}, // sine, item 0 of 0..3
    {"Frequency", 2, kFrequencyX, kFrequencyY, 0.5, 0.0},          // 1 Hz over 1..20000
    {"Resonance", 3, kResonanceX, kResonanceY, 0.5, 0.001},        // 0.1 over 0..100
    {"Depth", kDepth, kDepthX, kDepthY, 0.5, 0.0},                 // 0 over 0..100
    {"DryWet", 5, kDryWetX, kDryWetY, 1.0, 0.5},                   // 50 over 0..100
    {"Order", 6, kOrderX, kOrderY, 1.0, 0.0},                      // FIRST, item 0 of 0..1
    {"ModSource", 7, kModSourceX, kModSourceY, 0.5, 0.0},          // NONE, item 0 of 0..2
};

class LumenfoldKnobReset : public LumenfoldKnobWindow, public testing::WithParamInterface<ResetCase>
{
};

TEST_P(LumenfoldKnobReset, ADoubleClickSetsTheParametersDefault)
{
    const ResetCase& c = GetParam();
    openEditor(plugFrame);
    instance.controller->setParamNormalized(c.id, c.before);
    runLoop.runFor(50);
    handler.calls.clear();
    handler.performedValues.clear();

    input->movePointer(parent, c.x, c.y);
    runLoop.runFor(30);
    input->click(1);
    input->click(1);
    runLoop.runFor(50);

    ASSERT_GE(handler.calls.size(), 3u);
    const std::vector<std::string> last(handler.calls.end() - 3, handler.calls.end());
    EXPECT_EQ(last[0], "begin " + std::to_string(c.id));
    EXPECT_EQ(last[2], "end " + std::to_string(c.id));
    EXPECT_NEAR(handler.performedValues.back(), c.defaultValue, 1e-6);
    EXPECT_NEAR(instance.controller->getParamNormalized(c.id), c.defaultValue, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Panel, LumenfoldKnobReset, testing::ValuesIn(kResetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Waveform's items sine, saw, tri, square are 0, 1/3, 2/3, 1 normalised.
TEST_F(LumenfoldKnobWindow, AWheelNotchOnWaveformMovesOneItem)
{
    openEditor(plugFrame);
    handler.calls.clear();
    clickAt(kWaveformX, kWaveformY, kWheelUp);
    expectOneEdit(kWaveform, 1.0 / 3); // sine to saw
    clickAt(kWaveformX, kWaveformY, kWheelDown);
    expectOneEdit(kWaveform, 0.0); // and back
}

TEST_F(LumenfoldKnobWindow, AClickInPlaceOnWaveformStepsOnWrappingAndShiftStepsBack)
{
    openEditor(plugFrame);
    instance.controller->setParamNormalized(kWaveform, 1.0); // square
    runLoop.runFor(50);
    handler.calls.clear();

    clickAt(kWaveformX, kWaveformY);
    expectOneEdit(kWaveform, 0.0); // square wraps to sine
    clickAt(kWaveformX + kApart, kWaveformY);
    expectOneEdit(kWaveform, 1.0 / 3); // saw
    shiftClickAt(kWaveformX - kApart, kWaveformY);
    expectOneEdit(kWaveform, 0.0); // back to sine
    shiftClickAt(kWaveformX, kWaveformY - kApart);
    expectOneEdit(kWaveform, 1.0); // and back round to square
}

// Held back until the pointer moves, the press still starts a drag there:
// linear knobs span their range over 200 pixels, counted right plus up, so
// 100 right and 100 up turns Waveform from sine to square.
TEST_F(LumenfoldKnobWindow, ADragOnWaveformStillTurnsIt)
{
    instance.controller2->setKnobMode(kLinearMode);
    openEditor(plugFrame);
    handler.calls.clear();
    drag(runLoop, kWaveformX, kWaveformY, kWaveformX + 100, kWaveformY - 100);
    ASSERT_FALSE(handler.calls.empty());
    EXPECT_EQ(handler.calls.front(), "begin 1");
    EXPECT_EQ(handler.calls.back(), "end 1");
    EXPECT_NEAR(instance.controller->getParamNormalized(kWaveform), 1.0, 1e-6);
}

// Depth is continuous: a notch is the toolkit's wheel step of 0.1, from its
// default 0 to 0.1.
TEST_F(LumenfoldKnobWindow, AWheelNotchOnAContinuousKnobKeepsItsStep)
{
    openEditor(plugFrame);
    handler.calls.clear();
    clickAt(kDepthX, kDepthY, kWheelUp);
    expectOneEdit(kDepth, 0.1);
}

} // namespace
} // namespace EditorTests

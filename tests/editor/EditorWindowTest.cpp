// The plug-in's window in a real X server (an Xvfb of the test's own),
// inside a window of the test host, run by the host's run loop, driven by
// real input events sent through the XTest extension.
#include <X11/keysym.h>

#include <algorithm>
#include <memory>

#include "EditorWindowFixture.h"

namespace EditorTests {
namespace {

class EditorWindow : public EditorWindowFixture
{
protected:
    explicit EditorWindow(const std::string& modulePath = TestHost::testEffectModulePath("Effect"))
        : EditorWindowFixture(modulePath)
    {
    }

    // A drag `up` pixels straight up from (x, y).
    void drag(TestHost::HostRunLoop& loop, int x, int y, int up)
    {
        EditorWindowFixture::drag(loop, x, y, x, y - up);
    }
};

TEST_F(EditorWindow, OpensAsAChildOfTheHostsWindowAtTheTemplatesSize)
{
    openEditor(plugFrame);
    const auto children = input->children(parent);
    ASSERT_EQ(children.size(), 1u);
    int width = 0, height = 0;
    ASSERT_TRUE(input->size(children[0], width, height));
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 200);
    EXPECT_TRUE(input->isViewable(children[0]));
}

TEST_F(EditorWindow, PingsTheControllerOnAFiftyMillisecondTickOnlyWhileOpen)
{
    openEditor(plugFrame);
    const auto intervals = runLoop.timerIntervals();
    EXPECT_NE(std::find(intervals.begin(), intervals.end(), 50u), intervals.end());

    // "Tap" makes the effect set Learn A to 0.75 and ask for a refresh; the
    // next tick's ping copies it into the parameter.
    pressTap();
    EXPECT_TRUE(
        runLoop.runUntil([&] { return instance.controller->getParamNormalized(kLearnA) == 0.75; }, 2000));

    view->removed();
    view->setFrame(nullptr);
    view = nullptr;
    EXPECT_EQ(runLoop.timerCount(), 0u);
    EXPECT_EQ(runLoop.handlerCount(), 0u);
    EXPECT_TRUE(input->children(parent).empty());

    instance.controller->setParamNormalized(kLearnA, 0.0);
    pressTap();
    runLoop.runFor(300);
    EXPECT_EQ(instance.controller->getParamNormalized(kLearnA), 0.0);
}

// Resizing zooms the whole template: the window follows the host's size, and
// a display scale of 2 asks the host for twice the template's size.
TEST_F(EditorWindow, TheWindowFollowsTheHostsSizeAndAsksForRoomAtScaleTwo)
{
    openEditor(plugFrame);
    const xcb_window_t window = input->children(parent).at(0);
    ViewRect larger(0, 0, 450, 300);
    ASSERT_EQ(view->onSize(&larger), kResultTrue);
    runLoop.runFor(50);
    int width = 0, height = 0;
    ASSERT_TRUE(input->size(window, width, height));
    EXPECT_EQ(width, 450);
    EXPECT_EQ(height, 300);

    FUnknownPtr<IPlugViewContentScaleSupport> scaling(view);
    ASSERT_TRUE(scaling);
    ViewRect template1(0, 0, 300, 200);
    view->onSize(&template1);
    ASSERT_EQ(scaling->setContentScaleFactor(2.0f), kResultTrue);
    runLoop.runFor(50);
    ASSERT_FALSE(plugFrame.resizeRequests.empty());
    EXPECT_EQ(plugFrame.resizeRequests.back().getWidth(), 600);
    EXPECT_EQ(plugFrame.resizeRequests.back().getHeight(), 400);
    ASSERT_TRUE(input->size(window, width, height));
    EXPECT_EQ(width, 600);
    EXPECT_EQ(height, 400);
}

struct DragCase
{
    const char* name;
    bool hostServesDescriptors;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class EditorWindowDrag : public EditorWindow, public testing::WithParamInterface<DragCase>
{
};

// Linear knobs span their range over 200 pixels, so 40 pixels up from Gain's
// default 0.5 is 0.7.
TEST_P(EditorWindowDrag, DraggingAKnobUpEditsItsParameterAsOneEdit)
{
    instance.controller2->setKnobMode(kLinearMode);
    TestHost::HostPlugFrame& frame = GetParam().hostServesDescriptors ? plugFrame : timersOnlyFrame;
    openEditor(frame);
    handler.calls.clear();
    handler.performedValues.clear();

    drag(driver(frame), kGainKnobX + kKnobSize / 2, kGainKnobY + kKnobSize / 2, 40);

    ASSERT_GE(handler.calls.size(), 3u);
    EXPECT_EQ(handler.calls.front(), "begin 1");
    EXPECT_EQ(handler.calls.back(), "end 1");
    for (std::size_t i = 1; i + 1 < handler.calls.size(); ++i) {
        EXPECT_EQ(handler.calls[i].rfind("perform 1 ", 0), 0u) << handler.calls[i];
    }
    ASSERT_FALSE(handler.performedValues.empty());
    EXPECT_NEAR(handler.performedValues.back(), 0.7, 1e-6);
    EXPECT_NEAR(instance.controller->getParamNormalized(kGain), 0.7, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorWindowDrag,
                         testing::Values(DragCase{"HostServesTheConnection", true},
                                         DragCase{"HostRunsTimersOnly", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorWindow, TypedTextSetsTheParameterThroughItsOwnParsing)
{
    openEditor(plugFrame);
    input->movePointer(parent, kTextEditX + 60, kTextEditY + 10);
    input->click(1);
    runLoop.runFor(50);
    handler.calls.clear();
    handler.performedValues.clear();
    for (int i = 0; i < 24; ++i) {
        input->typeKeysym(XK_BackSpace);
    }
    for (uint32_t key : {XK_1, XK_0, XK_0, XK_0, XK_Return}) {
        input->typeKeysym(key);
    }
    runLoop.runFor(100);

    ParamValue expected = -1;
    ASSERT_TRUE(instance.parse(kCutoff, "1000", expected));
    ASSERT_EQ(handler.calls.size(), 3u);
    EXPECT_EQ(handler.calls[0], "begin 4");
    EXPECT_EQ(handler.calls[2], "end 4");
    ASSERT_EQ(handler.performedValues.size(), 1u);
    EXPECT_NEAR(handler.performedValues[0], expected, 1e-6);
    EXPECT_EQ(instance.text(kCutoff, instance.controller->getParamNormalized(kCutoff)),
              instance.text(kCutoff, expected));
}

TEST_F(EditorWindow, RightClickOnABoundControlAsksTheHostForItsParametersMenu)
{
    openEditor(plugFrame);
    handler.calls.clear();
    input->movePointer(parent, kModeSwitchX + 10, kModeSwitchY + 10);
    input->click(3);
    runLoop.runFor(50);
    EXPECT_EQ(handler.calls, std::vector<std::string>{"menu 3"});
}

TEST_F(EditorWindow, OpensAndClosesAHundredTimesLeavingNothingBehind) { openAndCloseAHundredTimes(); }

class LumenfoldWindow : public EditorWindow
{
protected:
    LumenfoldWindow() : EditorWindow(TestHost::lumenfoldModulePath()) {}
};

// Depth (id 4, 0..100) is the third knob of the modulation panel, at
// (12 + 204, 52 + 42) and 64 pixels wide; 40 pixels up in linear mode is 0.2.
TEST_F(LumenfoldWindow, TurningTheDepthKnobSetsDepth)
{
    constexpr ParamID kDepth = 4;
    instance.controller2->setKnobMode(kLinearMode);
    openEditor(plugFrame);
    const auto children = input->children(parent);
    ASSERT_EQ(children.size(), 1u);
    int width = 0, height = 0;
    input->size(children[0], width, height);
    EXPECT_EQ(width, 680);
    EXPECT_EQ(height, 328);

    handler.calls.clear();
    drag(runLoop, 216 + 32, 94 + 32, 40);
    ASSERT_FALSE(handler.calls.empty());
    EXPECT_EQ(handler.calls.front(), "begin 4");
    EXPECT_EQ(handler.calls.back(), "end 4");
    EXPECT_NEAR(instance.controller->getParamNormalized(kDepth), 0.2, 1e-6);
}

// The SWEEP pad sits at (418, 76), 240 by 236 with corner radius 12: a point
// maps to x = (px - 424) / 228 across and y = (py - 82) / 224 down, and the
// pad hands Frequency (2) the x and Depth (4) the upward y. (538, 138) is
// x 0.5, y 0.25 down, so Depth 0.75.
TEST_F(LumenfoldWindow, ThePadSweepsFrequencyAndDepthTogether)
{
    openEditor(plugFrame);
    handler.calls.clear();
    input->movePointer(parent, 538, 138);
    input->click(1);
    runLoop.runFor(50);
    ASSERT_FALSE(handler.calls.empty());
    const auto at = [&](const std::string& call) {
        return std::find(handler.calls.begin(), handler.calls.end(), call) - handler.calls.begin();
    };
    EXPECT_LT(at("group start"), static_cast<long>(handler.calls.size()));
    EXPECT_EQ(handler.calls.back(), "group finish");
    EXPECT_LT(at("perform 2 0.5"), static_cast<long>(handler.calls.size()));
    EXPECT_NEAR(instance.controller->getParamNormalized(2), 0.5, 1e-6);
    EXPECT_NEAR(instance.controller->getParamNormalized(4), 0.75, 1e-3);
}

class LumenfoldPadDrag : public LumenfoldWindow, public testing::WithParamInterface<EchoCase>
{
};

// Dragged from (450, 280) to (600, 120): x = 176 / 228 = 0.7719 -> 0.771
// (Frequency), y = 38 / 224 = 0.1696 down, upward 0.8304 -> 0.830 (Depth).
// The 12-pixel dot's centre is at the pad point the value keeps:
// 424 + 0.771 x 228 = 599.8 across and 82 + 0.169 x 224 = 119.9 down.
TEST_P(LumenfoldPadDrag, TheDotEndsWhereTheParametersAre)
{
    constexpr ParamID kFrequency = 2, kDepth = 4;
    const VSTGUI::CColor kAccent(0x4f, 0xc8, 0xd0);
    echoEdits(GetParam().echo);
    openEditor(plugFrame);

    EditorWindowFixture::drag(runLoop, 450, 280, 600, 120, 25);
    runLoop.runFor(100);

    EXPECT_NEAR(instance.controller->getParamNormalized(kFrequency), 0.771, 1e-6);
    EXPECT_NEAR(instance.controller->getParamNormalized(kDepth), 0.830, 1e-3);
    // Inside the pad's frame, rows 78 to 310.
    EXPECT_NEAR(dotCentreRow(600, 78, 310, kAccent), 119.9, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Editor, LumenfoldPadDrag, testing::ValuesIn(kEchoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Bypass is a switch at (600, 20), 64 by 28: each click flips it, as one edit.
TEST_F(LumenfoldWindow, ClickingBypassSwitchesItOnAndOff)
{
    constexpr ParamID kBypass = 2056;
    openEditor(plugFrame);
    handler.calls.clear();
    input->movePointer(parent, 600 + 32, 20 + 14);
    input->click(1);
    runLoop.runFor(50);
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"begin 2056", "perform 2056 1", "end 2056"}));
    EXPECT_EQ(instance.controller->getParamNormalized(kBypass), 1.0);

    input->click(1);
    runLoop.runFor(50);
    EXPECT_EQ(instance.controller->getParamNormalized(kBypass), 0.0);
}

} // namespace
} // namespace EditorTests

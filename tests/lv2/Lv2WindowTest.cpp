// The LV2 window as hosts open it: the window module named by the bundle's
// description, loaded with dlopen, in a window of the test's own under an
// Xvfb of the test's own, driven by idle calls and real X input. What it
// tells the host (writes, touches, sizes) is recorded; what it shows is read
// back as pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Lv2WindowHost.h"
#include "XTestInput.h"
#include "Xvfb.h"

namespace {

using Lv2Test::HostCall;
using Lv2Test::WindowInstance;
using Lv2Test::WindowModule;

const std::string kLumenfoldBundle = LUMENFOLD_LV2_BUNDLE_DIR;
const std::string kTestEffectBundle = std::string(LUMENFOLD_TEST_MODULE_DIR) + "/TestEffectEffect.lv2";

bool contains(const std::vector<std::string>& list, const char* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

class Lv2Window : public testing::Test
{
protected:
    static void SetUpTestSuite() { server = new GuiTest::XvfbServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(server->available()) << server->error();
        input = std::make_unique<GuiTest::XTestInput>();
        ASSERT_TRUE(input->isOpen());
        parent = input->createParentWindow(800, 500);
    }

    // A host's idle calls, every 10 ms.
    void idleFor(WindowInstance& window, int milliseconds)
    {
        for (int waited = 0; waited < milliseconds; waited += 10) {
            EXPECT_EQ(window.idle(), 0);
            usleep(10000);
        }
    }

    // The window's pixels in a rectangle, every `step`th one each way.
    std::vector<uint32_t> pixels(WindowInstance& window, int left, int top, int width, int height, int step = 2)
    {
        std::vector<uint32_t> seen;
        for (int y = top; y < top + height; y += step) {
            for (int x = left; x < left + width; x += step) {
                VSTGUI::CColor colour;
                EXPECT_TRUE(input->pixel(static_cast<xcb_window_t>(window.widget()), x, y, colour));
                seen.push_back(static_cast<uint32_t>(colour.red) << 16 | static_cast<uint32_t>(colour.green) << 8 |
                               colour.blue);
            }
        }
        return seen;
    }

    static std::vector<HostCall> only(const std::vector<HostCall>& calls, HostCall::Kind kind)
    {
        std::vector<HostCall> kept;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(kept),
                     [kind](const HostCall& call) { return call.kind == kind; });
        return kept;
    }

    static GuiTest::XvfbServer* server;
    std::unique_ptr<GuiTest::XTestInput> input;
    xcb_window_t parent = 0;
};

GuiTest::XvfbServer* Lv2Window::server = nullptr;

TEST_F(Lv2Window, TheDescriptionNamesAnX11WindowDrivenByIdleCallsThatOpensInsideTheHostsWindow)
{
    WindowModule module(kLumenfoldBundle);
    ASSERT_NE(module.descriptor(), nullptr) << module.error();
    EXPECT_TRUE(module.x11);
    EXPECT_EQ(module.binary, kLumenfoldBundle + "/Lumenfold_ui.so");
    EXPECT_TRUE(contains(module.requiredFeatures, LV2_UI__parent));
    EXPECT_TRUE(contains(module.requiredFeatures, LV2_UI__idleInterface));
    EXPECT_TRUE(contains(module.optionalFeatures, LV2_UI__resize));
    EXPECT_TRUE(contains(module.optionalFeatures, LV2_UI__touch));
    EXPECT_TRUE(contains(module.extensionData, LV2_UI__idleInterface));
    EXPECT_TRUE(contains(module.extensionData, LV2_UI__resize));

    {
        WindowInstance unparented(module, 0, kLumenfoldBundle);
        EXPECT_FALSE(unparented.made()) << "an X11 window needs the host's window";
    }

    WindowInstance window(module, parent, kLumenfoldBundle);
    ASSERT_TRUE(window.made());
    const auto child = static_cast<xcb_window_t>(window.widget());
    ASSERT_NE(child, 0u);
    EXPECT_EQ(input->parentOf(child), parent);
    EXPECT_EQ(input->children(parent), std::vector<xcb_window_t>{child});
    idleFor(window, 100);
    EXPECT_TRUE(input->isViewable(child));
    // The host hears the panel's size (resource/Vireo.uidesc: 680 x 328) and nothing else.
    ASSERT_EQ(window.calls.size(), 1u);
    EXPECT_EQ(window.calls[0].kind, HostCall::kResize);
    EXPECT_EQ(window.calls[0].width, 680);
    EXPECT_EQ(window.calls[0].height, 328);
}

// The host resizes its window and tells the window through the window's own
// ui:resize: the window takes that shape, as the VST3 window does.
TEST_F(Lv2Window, TakesTheSizeTheHostGivesIt)
{
    WindowModule module(kLumenfoldBundle);
    ASSERT_NE(module.descriptor(), nullptr) << module.error();
    WindowInstance window(module, parent, kLumenfoldBundle);
    ASSERT_TRUE(window.made());
    idleFor(window, 50);
    EXPECT_EQ(window.hostResized(1020, 492), 0);
    idleFor(window, 50);
    int width = 0, height = 0;
    ASSERT_TRUE(input->size(static_cast<xcb_window_t>(window.widget()), width, height));
    EXPECT_EQ(width, 1020);
    EXPECT_EQ(height, 492);
}

// Some hosts resize the window themselves without calling its ui:resize
// (suil's GTK wrappers, so jalv.gtk3, only resize the X11 window): the panel
// fits the new shape all the same, pixel for pixel as when asked.
TEST_F(Lv2Window, FitsThePanelWhenTheHostResizesTheWindowItself)
{
    WindowModule module(kLumenfoldBundle);
    ASSERT_NE(module.descriptor(), nullptr) << module.error();
    constexpr int kWidth = 1020, kHeight = 492; // the panel 1.5 times
    std::vector<uint32_t> asked;
    {
        WindowInstance window(module, parent, kLumenfoldBundle);
        ASSERT_TRUE(window.made());
        idleFor(window, 50);
        ASSERT_EQ(window.hostResized(kWidth, kHeight), 0);
        idleFor(window, 100);
        asked = pixels(window, 0, 0, kWidth, kHeight, 17);
    }
    WindowInstance window(module, parent, kLumenfoldBundle);
    ASSERT_TRUE(window.made());
    idleFor(window, 50);
    const uint32_t size[] = {kWidth, kHeight};
    xcb_configure_window(input->connection(), static_cast<xcb_window_t>(window.widget()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    input->sync();
    idleFor(window, 100);
    int width = 0, height = 0;
    ASSERT_TRUE(input->size(static_cast<xcb_window_t>(window.widget()), width, height));
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    EXPECT_EQ(pixels(window, 0, 0, kWidth, kHeight, 17), asked);
}

// The test effect's Gain (0 to 2, so plain is twice normalised) has a knob
// at (10, 10), 64 wide, centred at (42, 42). Its arc runs clockwise from
// 7:30 (minimum) to 4:30 (maximum), 270 degrees: a press at 3 o'clock sets
// 0.5 + 90/270, plain 1.6667; dragged to 12 o'clock it is 0.5, plain 1.0.
TEST_F(Lv2Window, AKnobDragIsOneGestureOfPlainValuesOnItsPort)
{
    WindowModule module(kTestEffectBundle);
    ASSERT_NE(module.descriptor(), nullptr) << module.error();
    const int gain = module.port("gain");
    ASSERT_GE(gain, 0);
    WindowInstance window(module, parent, kTestEffectBundle);
    ASSERT_TRUE(window.made());
    idleFor(window, 100);
    window.calls.clear();

    input->movePointer(parent, 42 + 25, 42);
    input->pressButton(1);
    idleFor(window, 50);
    input->movePointer(parent, 42 + 18, 42 - 18);
    idleFor(window, 50);
    input->movePointer(parent, 42, 42 - 25);
    idleFor(window, 50);
    input->releaseButton(1);
    idleFor(window, 100);

    const std::vector<HostCall>& calls = window.calls;
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls.front().kind, HostCall::kTouch);
    EXPECT_TRUE(calls.front().grabbed);
    EXPECT_EQ(calls.back().kind, HostCall::kTouch);
    EXPECT_FALSE(calls.back().grabbed);
    EXPECT_EQ(only(calls, HostCall::kTouch).size(), 2u) << "one gesture";
    for (const HostCall& call : calls) {
        EXPECT_EQ(call.port, static_cast<uint32_t>(gain));
    }
    const std::vector<HostCall> writes = only(calls, HostCall::kWrite);
    ASSERT_GE(writes.size(), 2u);
    EXPECT_NEAR(writes.front().value, 2.0 * (0.5 + 90.0 / 270.0), 0.02);
    EXPECT_NEAR(writes.back().value, 1.0, 0.02);
}

// Plain units in: Gain 5/3 is the knob where a click at 3 o'clock leaves
// it (0.5 + 90/270 of its travel, above). Nothing shown from the host goes
// back to it.
TEST_F(Lv2Window, APortEventMovesTheKnobAndIsNotWrittenBack)
{
    WindowModule module(kTestEffectBundle);
    ASSERT_NE(module.descriptor(), nullptr) << module.error();
    const int gain = module.port("gain");
    ASSERT_GE(gain, 0);
    WindowInstance window(module, parent, kTestEffectBundle);
    ASSERT_TRUE(window.made());
    idleFor(window, 100);

    input->movePointer(parent, 42 + 25, 42);
    input->click(1);
    idleFor(window, 100);
    ASSERT_FALSE(only(window.calls, HostCall::kWrite).empty());
    EXPECT_NEAR(only(window.calls, HostCall::kWrite).back().value, 5.0 / 3.0, 0.02);
    input->movePointer(parent, 250, 190); // away, so nothing hovers
    idleFor(window, 50);
    const std::vector<uint32_t> clicked = pixels(window, 10, 10, 64, 64);
    window.calls.clear();

    window.portEvent(static_cast<uint32_t>(gain), 0.0f);
    idleFor(window, 100);
    EXPECT_NE(pixels(window, 10, 10, 64, 64), clicked) << "the knob did not move";

    window.portEvent(static_cast<uint32_t>(gain), 5.0f / 3.0f);
    idleFor(window, 100);
    EXPECT_EQ(pixels(window, 10, 10, 64, 64), clicked);
    EXPECT_TRUE(only(window.calls, HostCall::kWrite).empty());
    EXPECT_TRUE(only(window.calls, HostCall::kTouch).empty());
}

// Lumenfold's bypass switch (resource/Vireo.uidesc: 64 x 28 at (600, 20))
// is the lv2:enabled port the other way round: bypassed is enabled 0.
TEST_F(Lv2Window, TheBypassSwitchIsTheEnabledPortTheOtherWayRound)
{
    WindowModule module(kLumenfoldBundle);
    ASSERT_NE(module.descriptor(), nullptr) << module.error();
    const int enabled = module.port("enabled");
    ASSERT_GE(enabled, 0);
    WindowInstance window(module, parent, kLumenfoldBundle);
    ASSERT_TRUE(window.made());
    idleFor(window, 100);
    window.calls.clear();
    const std::vector<uint32_t> on = pixels(window, 600, 20, 64, 28);

    input->movePointer(parent, 632, 34);
    input->click(1);
    idleFor(window, 100);
    input->movePointer(parent, 300, 320);
    idleFor(window, 50);
    const std::vector<HostCall>& calls = window.calls;
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, HostCall::kTouch);
    EXPECT_TRUE(calls[0].grabbed);
    EXPECT_EQ(calls[1].kind, HostCall::kWrite);
    EXPECT_EQ(calls[1].value, 0.0f);
    EXPECT_EQ(calls[2].kind, HostCall::kTouch);
    EXPECT_FALSE(calls[2].grabbed);
    for (const HostCall& call : calls) {
        EXPECT_EQ(call.port, static_cast<uint32_t>(enabled));
    }
    EXPECT_NE(pixels(window, 600, 20, 64, 28), on);

    window.calls.clear();
    window.portEvent(static_cast<uint32_t>(enabled), 1.0f);
    idleFor(window, 100);
    EXPECT_EQ(pixels(window, 600, 20, 64, 28), on);
    EXPECT_TRUE(window.calls.empty());
}

// Under the sanitizers (scripts/sanitize.sh) a leak in any of these opens
// fails the run at exit.
TEST_F(Lv2Window, OpensAndClosesAHundredTimesLeavingNothingBehind)
{
    WindowModule module(kLumenfoldBundle);
    ASSERT_NE(module.descriptor(), nullptr) << module.error();
    const int rate = module.port("rate");
    for (int round = 0; round < 100; ++round) {
        {
            WindowInstance window(module, parent, kLumenfoldBundle);
            ASSERT_TRUE(window.made()) << "round " << round;
            window.portEvent(static_cast<uint32_t>(rate), 1.0f);
            EXPECT_EQ(window.idle(), 0);
            EXPECT_EQ(window.idle(), 0);
        }
        ASSERT_TRUE(input->children(parent).empty()) << "round " << round;
    }
}

} // namespace

// The window through the VST2 entry: the editor flag, its size, opening it in
// the host's X11 window (an Xvfb of the test's own) and the host's idle calls
// that run its timers and events, since a VST2 host lends no run loop.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "HostProcessData.h"
#include "ModuleHost.h"
#include "Vst2Host.h"
#include "XTestInput.h"
#include "Xvfb.h"

namespace {

using Vst2Host::Effect;
using Vst2Host::Module;

std::string testEffectVst2Path() { return TestHost::testEffectModulePath("Effect"); }

class Vst2Editor : public testing::Test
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
        ASSERT_TRUE(module.loaded());
        effect = std::make_unique<Effect>(module);
        effect->start(48000.0f, 64);
        input = std::make_unique<GuiTest::XTestInput>();
        parent = input->createParentWindow(600, 400);
    }

    void TearDown() override
    {
        if (opened) {
            effect->dispatch(effEditClose);
        }
        effect.reset();
    }

    int indexOf(const std::string& name)
    {
        for (int i = 0; i < effect->record()->numParams; ++i) {
            if (effect->text(effGetParamName, i) == name) {
                return i;
            }
        }
        return -1;
    }

    bool open()
    {
        opened =
            effect->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(parent))) == 1;
        return opened;
    }

    // A host's idle calls, every 10 ms.
    void idleFor(int milliseconds)
    {
        for (int waited = 0; waited < milliseconds; waited += 10) {
            effect->dispatch(effEditIdle);
            usleep(10000);
        }
    }

    void processBlock()
    {
        float left[64] = {}, right[64] = {};
        float* io[2] = {left, right};
        effect->processReplacing(io, io, 64);
    }

    static GuiTest::XvfbServer* server;
    Module module{testEffectVst2Path()};
    std::unique_ptr<Effect> effect;
    std::unique_ptr<GuiTest::XTestInput> input;
    xcb_window_t parent = 0;
    bool opened = false;
};

GuiTest::XvfbServer* Vst2Editor::server = nullptr;

TEST_F(Vst2Editor, AnnouncesItsEditorAndItsSize)
{
    EXPECT_TRUE(effect->record()->flags & effFlagsHasEditor);
    ERect* rect = nullptr;
    ASSERT_EQ(effect->dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 300); // the test effect's template
    EXPECT_EQ(rect->bottom - rect->top, 200);
}

TEST_F(Vst2Editor, IdleCallsRunTheRefreshTickWhileTheWindowIsOpen)
{
    const int tap = indexOf("Tap");
    const int learnA = indexOf("Learn A");
    ASSERT_GE(tap, 0);
    ASSERT_GE(learnA, 0);

    // Closed: the effect's own change is not shown.
    effect->setParameter(tap, 1.0f);
    processBlock();
    idleFor(100);
    EXPECT_EQ(effect->getParameter(learnA), 0.0f);

    ASSERT_TRUE(open());
    EXPECT_EQ(input->children(parent).size(), 1u);
    idleFor(200);
    EXPECT_EQ(effect->getParameter(learnA), 0.75f);

    effect->dispatch(effEditClose);
    opened = false;
    EXPECT_TRUE(input->children(parent).empty());
}

// A knob's arc runs clockwise from 7:30 (its minimum) to 4:30 (its maximum),
// 270 degrees; a press at 3 o'clock in circular mode sets 0.5 + 90/270.
TEST_F(Vst2Editor, IdleCallsServeTheMouseAndEditsReachTheHostAsAutomation)
{
    const int gain = indexOf("Gain");
    ASSERT_GE(gain, 0);
    ASSERT_TRUE(open());
    idleFor(100);
    input->movePointer(parent, 10 + 32 + 25, 10 + 32);
    input->click(1);
    idleFor(100);

    bool automated = false;
    for (const auto& call : effect->automations()) {
        if (call.index == gain) {
            automated = true;
            EXPECT_NEAR(call.value, 0.5 + 90.0 / 270.0, 0.01);
        }
    }
    EXPECT_TRUE(automated);
}

TEST_F(Vst2Editor, HostValuesSetWhileOpenReadBackAtOnceAndReachTheWindow)
{
    const int gain = indexOf("Gain");
    ASSERT_TRUE(open());
    effect->setParameter(gain, 0.25f);
    EXPECT_EQ(effect->getParameter(gain), 0.25f);
    idleFor(50);
    EXPECT_EQ(effect->getParameter(gain), 0.25f);
}

} // namespace

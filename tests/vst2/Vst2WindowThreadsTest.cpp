// Values a VST2 host sets from a thread other than its user-interface thread
// reach the controller and the window only on the user-interface thread: the
// phaser's window opened and closed again and again while the host's audio
// thread processes and automates (the real threads for a bounded time, and
// under ThreadSanitizer), and the order in which one value arrives.
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Vst2Host.h"
#include "XTestInput.h"
#include "Xvfb.h"

namespace {

using Vst2Host::Effect;
using Vst2Host::Module;

constexpr float kSampleRate = 48000.0f;
constexpr int kFrames = 128;
constexpr int kDepth = 4;
constexpr int kDryWet = 5;
// The phaser's window.
constexpr int kWidth = 680;
constexpr int kHeight = 328;
// Rate, Waveform, Frequency and Resonance, Depth and Dry/Wet: knobs, a
// switch, the pad and their texts. Order and Mod Source stay put, so the
// effect never limits Depth by itself and the window shows what was set.
constexpr std::array<int, 6> kAutomated = {0, 1, 2, 3, kDepth, kDryWet};
// At least this many times open and closed, however slow the runtime.
constexpr int kCycles = 4;

void onAnotherThread(const std::function<void()>& work) { std::thread(work).join(); }

class Vst2WindowThreads : public testing::Test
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
        ASSERT_TRUE(module.loaded()) << module.error();
        input = std::make_unique<GuiTest::XTestInput>();
        ASSERT_TRUE(input->isOpen());
        parent = input->createParentWindow(kWidth, kHeight);
    }

    bool open(Effect& effect)
    {
        return effect.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(parent))) == 1;
    }

    // A host's idle calls, every 10 ms.
    static void idleFor(Effect& effect, int milliseconds)
    {
        for (int waited = 0; waited < milliseconds; waited += 10) {
            effect.dispatch(effEditIdle);
            usleep(10000);
        }
    }

    // The host's window as the server shows it, the plug-in's inside it.
    std::vector<uint8_t> picture()
    {
        input->sync();
        xcb_connection_t* connection = input->connection();
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, parent, 0, 0, kWidth, kHeight, ~0u),
            nullptr);
        if (!image) {
            return {};
        }
        const uint8_t* data = xcb_get_image_data(image);
        std::vector<uint8_t> bytes(data, data + xcb_get_image_data_length(image));
        std::free(image);
        return bytes;
    }

    static GuiTest::XvfbServer* server;
    Module module{Vst2Host::lumenfoldModulePath()};
    std::unique_ptr<GuiTest::XTestInput> input;
    xcb_window_t parent = 0;
};

GuiTest::XvfbServer* Vst2WindowThreads::server = nullptr;

// The host crashed within two seconds of this with the window opened and
// closed every 0.7 s: the controller's dependents ran on the audio thread
// while the window was built or torn down. Here it opens and closes faster.
TEST_F(Vst2WindowThreads, AutomationWhileTheWindowOpensAndClosesAgainAndAgain)
{
    Effect effect(module);
    ASSERT_NE(effect.record(), nullptr);
    effect.start(kSampleRate, kFrames);

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::array<float, kAutomated.size()> last{}; // the audio thread's own until joined
    std::thread audio([&] {
        std::vector<float> left(kFrames, 0.125f), right(kFrames, -0.125f);
        float* io[2] = {left.data(), right.data()};
        std::mt19937 random(23);
        std::uniform_real_distribution<float> normalized(0.0f, 1.0f);
        while (!stop.load(std::memory_order_relaxed)) {
            for (std::size_t i = 0; i < kAutomated.size(); ++i) {
                last[i] = normalized(random);
                effect.setParameter(kAutomated[i], last[i]);
            }
            effect.processReplacing(io, io, kFrames);
            blocks.fetch_add(1, std::memory_order_relaxed);
        }
    });

    int cycles = 0;
    int opened = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (cycles < kCycles || std::chrono::steady_clock::now() < until) {
        ERect* rect = nullptr;
        effect.dispatch(effEditGetRect, 0, 0, &rect);
        if (open(effect)) {
            for (int i = 0; i < 5; ++i) {
                effect.dispatch(effEditIdle);
                usleep(2000);
            }
            effect.dispatch(effEditClose);
            ++opened;
        }
        ++cycles;
    }
    // The last values arrive while the window stands open.
    const bool openAtTheEnd = open(effect);
    const int target = blocks.load(std::memory_order_relaxed) + 100;
    while (blocks.load(std::memory_order_relaxed) < target) {
        effect.dispatch(effEditIdle);
        usleep(2000);
    }
    stop.store(true, std::memory_order_relaxed);
    audio.join();
    EXPECT_EQ(opened, cycles);
    ASSERT_TRUE(openAtTheEnd);

    idleFor(effect, 300);
    const std::vector<uint8_t> shown = picture();
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < kAutomated.size(); ++i) {
        EXPECT_EQ(effect.getParameter(kAutomated[i]), last[i]) << "index " << kAutomated[i];
        texts.push_back(effect.text(effGetParamDisplay, kAutomated[i]));
    }
    effect.dispatch(effEditClose);

    // The same values set on a fresh instance that never ran a thread.
    Effect fresh(module);
    ASSERT_NE(fresh.record(), nullptr);
    fresh.start(kSampleRate, kFrames);
    for (std::size_t i = 0; i < kAutomated.size(); ++i) {
        fresh.setParameter(kAutomated[i], last[i]);
    }
    ASSERT_TRUE(open(fresh));
    idleFor(fresh, 300);
    EXPECT_FALSE(shown.empty());
    EXPECT_TRUE(shown == picture()) << "the window does not show the last values set";
    for (std::size_t i = 0; i < kAutomated.size(); ++i) {
        EXPECT_EQ(texts[i], fresh.text(effGetParamDisplay, kAutomated[i])) << "index " << kAutomated[i];
    }
    fresh.dispatch(effEditClose);
}

// One value, step by step: read back at once on any thread; the controller,
// whose text another thread reads, has it only after the user-interface
// thread's next call; a text that thread asks for takes it first.
TEST(Vst2ParameterThreads, ValueSetOnAnotherThreadReachesTheControllerAtTheUiThreadsNextCall)
{
    Module module(Vst2Host::lumenfoldModulePath());
    ASSERT_TRUE(module.loaded()) << module.error();
    Effect effect(module); // this thread is the host's user-interface thread
    ASSERT_NE(effect.record(), nullptr);
    effect.start(kSampleRate, kFrames);
    const std::string before = effect.text(effGetParamDisplay, kDryWet);
    ASSERT_NE(before, "70.00");

    onAnotherThread([&] {
        effect.setParameter(kDryWet, 0.7f);
        EXPECT_EQ(effect.getParameter(kDryWet), 0.7f);
        EXPECT_EQ(effect.text(effGetParamDisplay, kDryWet), before);
    });
    EXPECT_EQ(effect.getParameter(kDryWet), 0.7f);
    effect.dispatch(effEditIdle);
    onAnotherThread([&] { EXPECT_EQ(effect.text(effGetParamDisplay, kDryWet), "70.00"); });

    onAnotherThread([&] { effect.setParameter(kDepth, 0.6f); });
    EXPECT_EQ(effect.text(effGetParamDisplay, kDepth), "60.00");
}

} // namespace

// The plug-in's window open while the host plays: the audio thread processes
// block after block with automation while the UI thread serves the window and
// loads and saves states. Nothing the window or a save shows may come from
// under a running block (these also run under ThreadSanitizer).
#include <chrono>
#include <random>

#include "EditorWindowFixture.h"
#include "HostAudioThread.h"
#include "LumenfoldStateBytes.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "public.sdk/source/common/memorystream.h"

namespace EditorTests {
namespace {

using TestHost::ByteList;
using TestHost::HostAudioThread;

constexpr int32 kFrames = 64;

// Set up, active and processing, as a host has it before it opens the window.
void startPlaying(TestHost::Instance& instance)
{
    ASSERT_EQ(instance.setArrangement(SpeakerArr::kStereo, SpeakerArr::kStereo), kResultTrue);
    ASSERT_EQ(instance.setup(48000.0, kFrames), kResultOk);
    ASSERT_EQ(instance.activate(), kResultOk);
    instance.processor->setProcessing(true);
}

class LumenfoldWindowThreads : public EditorWindowFixture
{
protected:
    LumenfoldWindowThreads() : EditorWindowFixture(TestHost::lumenfoldModulePath()) {}
};

// Frequency and Dry/Wet automated on the audio thread; on the UI thread a
// self-modulated state and then a sweep, loaded into the component and the
// controller (and so the window) as a host loads a preset, and read back.
TEST_F(LumenfoldWindowThreads, StatesLoadedWhileAutomationPlaysReadBackAsLoaded)
{
    constexpr ParamID kFrequency = 2, kDepth = 4, kDryWet = 5;
    const ByteList self = TestHost::lumenfoldState({0.5f, 3, 300.0f, 5.0f, 4.0f, 40.0f, 0, 2}, 1);
    const ByteList sweep = TestHost::lumenfoldState({2.0f, 1, 1000.0f, 10.0f, 80.0f, 60.0f, 0, 1}, 0);
    startPlaying(instance);
    openEditor(plugFrame);
    std::mt19937 random(3);
    HostAudioThread audio(instance.processor, kFrames,
                          [&random](TestHost::ParameterChanges& changes, uint64_t) {
                              std::uniform_real_distribution<double> normalized(0.0, 1.0);
                              changes.add(kFrequency, normalized(random));
                              changes.add(kDryWet, normalized(random));
                          });

    int rounds = 0;
    int wrong = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
        for (const ByteList* state : {&self, &sweep}) {
            TestHost::load(instance.component, *state);
            ByteList copy = *state;
            MemoryStream stream(copy.data(), static_cast<TSize>(copy.size()));
            instance.controller->setComponentState(&stream);
        }
        runLoop.runFor(2);
        audio.waitForBlocks(2);
        const ByteList read = TestHost::saved(instance.component);
        wrong +=
            TestHost::equalApartFrom(read, sweep, {static_cast<int>(kFrequency), static_cast<int>(kDryWet)})
                ? 0
                : 1;
        ++rounds;
    }
    audio.stop();

    EXPECT_GT(rounds, 0);
    EXPECT_EQ(wrong, 0) << "of " << rounds << " read-backs";
    EXPECT_EQ(instance.controller->getParamNormalized(kDepth), 0.8);
}

class TestEffectWindowThreads : public EditorWindowFixture
{
protected:
    TestEffectWindowThreads() : EditorWindowFixture(TestHost::testEffectModulePath("Effect")) {}
};

// The test effect's "Tap" sets Learn A to 0.75 on the audio thread and asks
// the window to show it; the window's timer takes it from a block boundary.
TEST_F(TestEffectWindowThreads, AValueTheEffectSetsWhilePlayingReachesTheWindow)
{
    startPlaying(instance);
    openEditor(plugFrame);
    ASSERT_EQ(instance.controller->getParamNormalized(kLearnA), 0.0);
    std::mt19937 random(5);
    HostAudioThread audio(instance.processor, kFrames,
                          [&random](TestHost::ParameterChanges& changes, uint64_t block) {
                              std::uniform_real_distribution<double> normalized(0.0, 1.0);
                              changes.add(kGain, normalized(random));
                              if (block % 64 == 0) {
                                  changes.add(kTap, 1.0);
                              }
                          });
    runLoop.runUntil([this] { return instance.controller->getParamNormalized(kLearnA) == 0.75; }, 2000);
    runLoop.runFor(300);
    audio.stop();

    EXPECT_EQ(instance.controller->getParamNormalized(kLearnA), 0.75);
}

} // namespace
} // namespace EditorTests

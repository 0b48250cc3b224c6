// A state loaded or saved while the plug-in plays: the restore reaches the
// audio thread whole at a block start, a save reads one block boundary, and
// the host's threads run for real (the Threads tests also run under
// ThreadSanitizer).
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <sstream>

#include "HostAudioThread.h"
#include "HostProcessData.h"
#include "LumenfoldStateBytes.h"
#include "ModuleHost.h"
#include "pluginterfaces/vst/vstspeaker.h"

namespace {

using namespace TestHost;

constexpr ParamID kFrequency = 2;
constexpr ParamID kDepth = 4;
constexpr ParamID kDryWet = 5;
constexpr int32 kFrames = 64;

// Self-modulated first order at the depth limit, bypassed; then a sweep at a
// depth the self-modulation limit (4) would cut.
constexpr LumenfoldValues kSelfState = {0.5f, 3, 300.0f, 5.0f, 4.0f, 40.0f, 0, 2};
constexpr LumenfoldValues kSweepState = {2.0f, 1, 1000.0f, 10.0f, 80.0f, 60.0f, 0, 1};

// A bypass byte that differs keeps a swapped flag from passing unseen.
const ByteList kSelfBytes = lumenfoldState(kSelfState, 1);
const ByteList kSweepBytes = lumenfoldState(kSweepState, 0);

std::string describe(const ByteList& bytes)
{
    std::ostringstream text;
    for (uint8_t b : bytes) {
        text << static_cast<int>(b) << ' ';
    }
    return text.str();
}

// One instance, initialised, set up for 48 kHz stereo, active and processing.
struct Playing
{
    Playing() : module(lumenfoldModulePath()), instance(module)
    {
        ok = module.loaded() && instance.component && instance.initialize() == kResultOk &&
             instance.setArrangement(SpeakerArr::kStereo, SpeakerArr::kStereo) == kResultTrue &&
             instance.setup(48000.0, kFrames) == kResultOk && instance.activate() == kResultOk;
        if (ok) {
            instance.processor->setProcessing(true);
        }
    }

    // One block of a quiet signal with these parameter changes.
    void block(const std::vector<std::pair<ParamID, ParamValue>>& values = {})
    {
        changes.clear();
        for (const auto& value : values) {
            changes.add(value.first, value.second);
        }
        for (int32 i = 0; i < kFrames; ++i) {
            buffers.in[0][static_cast<std::size_t>(i)] = 0.25f * static_cast<float>(i % 8) / 8.0f;
            buffers.in[1][static_cast<std::size_t>(i)] = -buffers.in[0][static_cast<std::size_t>(i)];
        }
        ProcessData data;
        buffers.attach(data, kFrames);
        data.inputParameterChanges = &changes;
        instance.processor->process(data);
    }

    Module module;
    Instance instance;
    bool ok = false;
    AudioBuffers buffers{2, kFrames};
    ParameterChanges changes;
};

// ---------------------------------------------------------------------------
// One thread standing in for both, so each step is seen in order

TEST(StateWhileActive, ReadsBackAsRestoredUntilABlockThenAsThatBlockLeftIt)
{
    Playing plugin;
    ASSERT_TRUE(plugin.ok);
    plugin.block();

    ASSERT_EQ(load(plugin.instance.component, kSweepBytes), kResultOk);
    EXPECT_EQ(saved(plugin.instance.component), kSweepBytes);

    // The restore comes first in the block, then the block's own change on top.
    plugin.block({{kDepth, 0.25}});
    LumenfoldValues after = kSweepState;
    after.depth = 25.0f;
    EXPECT_EQ(saved(plugin.instance.component), lumenfoldState(after, 0));
}

TEST(StateWhileActive, SelfDepthLimitLeavesARestoredDepthAlone)
{
    Playing plugin;
    ASSERT_TRUE(plugin.ok);
    // Self-modulated first order limits Depth to 4 when Depth changes; a
    // project that holds 50 keeps 50.
    LumenfoldValues deep = kSelfState;
    deep.depth = 50.0f;
    ASSERT_EQ(load(plugin.instance.component, lumenfoldState(deep, 0)), kResultOk);
    plugin.block();
    plugin.block();
    EXPECT_EQ(saved(plugin.instance.component), lumenfoldState(deep, 0));

    // The limit still acts at the control's next change: 0.5 is Depth 50.
    plugin.block({{kDepth, 0.5}});
    deep.depth = 4.0f;
    EXPECT_EQ(saved(plugin.instance.component), lumenfoldState(deep, 0));
}

TEST(StateWhileActive, RestoresOverEachOtherBeforeABlockKeepTheLatest)
{
    Playing plugin;
    ASSERT_TRUE(plugin.ok);
    ASSERT_EQ(load(plugin.instance.component, kSelfBytes), kResultOk);
    // Cut after Depth: the first five values only, no bypass field.
    ByteList shortSweep(kSweepBytes.begin(), kSweepBytes.begin() + 8 + 5 * 4);
    EXPECT_EQ(load(plugin.instance.component, shortSweep), kResultFalse);

    LumenfoldValues mixed = kSweepState;
    mixed.dryWet = kSelfState.dryWet;
    mixed.order = kSelfState.order;
    mixed.modSource = kSelfState.modSource;
    const ByteList expected = lumenfoldState(mixed, 1);
    EXPECT_EQ(saved(plugin.instance.component), expected);
    plugin.block();
    EXPECT_EQ(saved(plugin.instance.component), expected);
}

TEST(StateWhileActive, ARestoreNoBlockTookStillHoldsAfterDeactivation)
{
    Playing plugin;
    ASSERT_TRUE(plugin.ok);
    plugin.block();
    ASSERT_EQ(load(plugin.instance.component, kSweepBytes), kResultOk);
    plugin.instance.processor->setProcessing(false);
    ASSERT_EQ(plugin.instance.activate(false), kResultOk);
    EXPECT_EQ(saved(plugin.instance.component), kSweepBytes);

    // Inactive, a restore applies at once.
    ASSERT_EQ(load(plugin.instance.component, kSelfBytes), kResultOk);
    EXPECT_EQ(saved(plugin.instance.component), kSelfBytes);
    ASSERT_EQ(plugin.instance.activate(true), kResultOk);
    EXPECT_EQ(saved(plugin.instance.component), kSelfBytes);
}

// ---------------------------------------------------------------------------
// The host's real threads

// The audio thread processes block after block, automating Frequency and
// Dry/Wet; the UI thread loads a self-modulated state and then a sweep, as a
// host switching projects or presets does, and reads the state back at once
// and after two blocks. Every read must be the sweep as loaded.
TEST(StateHandoffThreads, ProjectsLoadedWhilePlayingReadBackAsLoaded)
{
    Playing plugin;
    ASSERT_TRUE(plugin.ok);
    std::mt19937 random(7);
    HostAudioThread audio(plugin.instance.processor, kFrames, [&random](ParameterChanges& changes, uint64_t) {
        std::uniform_real_distribution<double> normalized(0.0, 1.0);
        changes.add(kFrequency, normalized(random));
        changes.add(kDryWet, normalized(random));
    });

    int rounds = 0;
    int wrong = 0;
    ByteList firstWrong;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
        IComponent* component = plugin.instance.component;
        load(component, kSelfBytes);
        load(component, kSweepBytes);
        ByteList controllerCopy = kSweepBytes;
        MemoryStream controllerStream(controllerCopy.data(), static_cast<TSize>(controllerCopy.size()));
        plugin.instance.controller->setComponentState(&controllerStream);
        const ByteList atOnce = saved(component);
        audio.waitForBlocks(2);
        const ByteList later = saved(component);
        for (const ByteList* read : {&atOnce, &later}) {
            if (!equalApartFrom(*read, kSweepBytes, {kFrequency, kDryWet}) && wrong++ == 0) {
                firstWrong = *read;
            }
        }
        ++rounds;
    }
    audio.stop();

    EXPECT_GT(rounds, 0);
    EXPECT_EQ(wrong, 0) << "of " << 2 * rounds << " reads; the first: " << describe(firstWrong)
                        << "\nexpected: " << describe(kSweepBytes);
}

} // namespace

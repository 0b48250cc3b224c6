// Chunks loaded and saved while a VST2 host plays and automates from its
// audio thread: every read-back is the chunk as loaded. Runs the host's real
// threads (and under ThreadSanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "LumenfoldStateBytes.h"
#include "Vst2Host.h"

namespace {

using TestHost::ByteList;
using TestHost::LumenfoldValues;
using Vst2Host::Effect;
using Vst2Host::Module;

constexpr int kFrequency = 2;
constexpr int kDryWet = 5;
constexpr int kFrames = 128;

// Self-modulated first order at its depth limit, bypassed; then a sweep at a
// depth that limit would cut.
const ByteList kSelfBytes = TestHost::lumenfoldState({0.5f, 3, 300.0f, 5.0f, 4.0f, 40.0f, 0, 2}, 1);
const ByteList kSweepBytes = TestHost::lumenfoldState({2.0f, 1, 1000.0f, 10.0f, 80.0f, 60.0f, 0, 1}, 0);

TEST(Vst2StateThreads, ChunksLoadedWhilePlayingReadBackAsLoaded)
{
    Module module(Vst2Host::lumenfoldModulePath());
    ASSERT_TRUE(module.loaded()) << module.error();
    Effect effect(module);
    ASSERT_NE(effect.record(), nullptr);
    effect.start(48000.0f, kFrames);

    std::atomic<bool> stop{false};
    std::atomic<uint64_t> blocks{0};
    // The host's audio thread: blocks of a quiet signal, automation between them.
    std::thread audio([&] {
        std::vector<float> in(kFrames), outLeft(kFrames), outRight(kFrames);
        for (int i = 0; i < kFrames; ++i) {
            in[static_cast<std::size_t>(i)] = 0.25f * static_cast<float>(i % 8) / 8.0f;
        }
        float* inputs[2] = {in.data(), in.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        std::mt19937 random(11);
        std::uniform_real_distribution<float> normalized(0.0f, 1.0f);
        while (!stop.load(std::memory_order_relaxed)) {
            effect.setParameter(kFrequency, normalized(random));
            effect.setParameter(kDryWet, normalized(random));
            effect.processReplacing(inputs, outputs, kFrames);
            blocks.fetch_add(1, std::memory_order_release);
        }
    });

    int rounds = 0;
    int wrong = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
        effect.setChunk(kSelfBytes);
        effect.setChunk(kSweepBytes);
        const ByteList atOnce = effect.chunk();
        const uint64_t target = blocks.load(std::memory_order_acquire) + 2;
        while (blocks.load(std::memory_order_acquire) < target) {
            std::this_thread::yield();
        }
        const ByteList later = effect.chunk();
        wrong += TestHost::equalApartFrom(atOnce, kSweepBytes, {kFrequency, kDryWet}) ? 0 : 1;
        wrong += TestHost::equalApartFrom(later, kSweepBytes, {kFrequency, kDryWet}) ? 0 : 1;
        ++rounds;
    }
    stop = true;
    audio.join();

    EXPECT_GT(rounds, 0);
    EXPECT_EQ(wrong, 0) << "of " << 2 * rounds << " read-backs";
}

} // namespace

// The LV2 entry's cost per frame beside the VST3 entry's, both through the
// built bundles as hosts load them, at the same settings (an LFO sweep, second
// order) in blocks of 512 frames.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Lv2Host.h"
#include "Vst3Module.h"
#include "Vst3ProcessData.h"

namespace {

constexpr int kBlock = 512;
constexpr double kSampleRate = 48000.0;

// A fixed seed gives both entries the same input, with seed 1 for left and 2 for right, reused
// unchanged every iteration.
std::vector<float> noise(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
    std::vector<float> block(kBlock);
    for (float& s : block) {
        s = sample(random);
    }
    return block;
}

// Seconds per stereo frame, shown in nanoseconds ("14.2n").
void perFrame(benchmark::State& state)
{
    // The iteration-invariant rate multiplies 512 by the iteration count and divides by time,
    // giving frames per second; kInvert turns that into seconds per frame. For example, 512 frames
    // in 7.27 µs show as 14.2n.
    state.counters["per_frame"] = benchmark::Counter(
        kBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void vst3Entry(benchmark::State& state)
{
    using namespace Vst3Host;
    // Declared before the instance so the module outlives it.
    Module module(LUMENFOLD_MODULE_PATH);
    Instance instance(module);
    if (!instance.component) {
        state.SkipWithError("no VST3 instance");
        return;
    }
    instance.initialize();
    instance.setArrangement(SpeakerArr::kStereo, SpeakerArr::kStereo);
    instance.setup(kSampleRate, kBlock);
    instance.activate();
    ParameterChanges changes;
    // These are normalized values, while the LV2 set calls below take plain values: Depth 0.8 here
    // sits beside depth 80 there.
    changes.add(instance.idOf("Mod Source"), 0.5); // LFO
    changes.add(instance.idOf("ORDER"), 1.0);
    changes.add(instance.idOf("Depth"), 0.8);
    AudioBuffers buffers(2, kBlock);
    buffers.in[0] = noise(1);
    buffers.in[1] = noise(2);
    ProcessData data;
    buffers.attach(data, kBlock);
    data.inputParameterChanges = &changes;
    // One untimed block delivers the parameter changes. The timed loop then runs with none, so
    // only audio processing is measured.
    instance.processor->process(data);
    data.inputParameterChanges = nullptr;
    for (auto _ : state) {
        instance.processor->process(data);
        benchmark::DoNotOptimize(buffers.out[0].data());
    }
    perFrame(state);
}

void lv2Entry(benchmark::State& state)
{
    Lv2Test::World world(LUMENFOLD_LV2_BUNDLE_DIR);
    Lv2Test::Instance instance(world, kSampleRate, kBlock);
    if (!instance.made()) {
        state.SkipWithError("no LV2 instance");
        return;
    }
    // Set before activate and before the loop, so every timed run uses these settings.
    instance.set("mod_source", 1.0f);
    instance.set("order", 1.0f);
    instance.set("depth", 80.0f);
    instance.activate();
    const std::vector<float> left = noise(1);
    const std::vector<float> right = noise(2);
    std::vector<float> outLeft(kBlock);
    std::vector<float> outRight(kBlock);
    const float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    for (auto _ : state) {
        instance.run(in, out, kBlock);
        benchmark::DoNotOptimize(outLeft.data());
    }
    perFrame(state);
}

BENCHMARK(vst3Entry);
BENCHMARK(lv2Entry);

} // namespace

BENCHMARK_MAIN();

// Cost of one stereo frame of the phaser through CPlugIn::processFrame, beside
// the same arithmetic as a plain loop (PlainPhaser), in one run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "PlainPhaser.h"
#include "dsp/Pi.h"
#include "framework/PlugIn.h"

namespace {

constexpr int kSampleRate = 48000;
constexpr std::size_t kBlockFrames = 4096;

const PlainPhaser::Settings kSettings[] = {
    // source, order, rate, corner, resonance, depth, dry/wet, rate
    {PlainPhaser::kNone, 0, 0.5f, 1000.0f, 0.1f, 0.0f, 50.0f, kSampleRate},
    {PlainPhaser::kLFO, 0, 0.5f, 1000.0f, 0.1f, 100.0f, 50.0f, kSampleRate},
    {PlainPhaser::kLFO, 1, 0.5f, 1000.0f, 400.0f, 100.0f, 50.0f, kSampleRate},
    {PlainPhaser::kSelf, 0, 0.5f, 1000.0f, 0.1f, 4.0f, 50.0f, kSampleRate},
};
const char* const kSettingNames[] = {"none", "lfo_first_order", "lfo_second_order", "self"};

// A minor chord with a little noise: what a phaser usually gets.
const std::vector<float>& signal()
{
    static const std::vector<float> samples = [] {
        std::vector<float> s(2 * kBlockFrames);
        std::mt19937 generator(1);
        std::normal_distribution<float> noise(0.0f, 0.02f);
        const double notes[] = {220.0, 261.63, 329.63};
        for (std::size_t n = 0; n < kBlockFrames; ++n) {
            double chord = 0.0;
            for (double f : notes) {
                chord += 0.25 * std::sin(kTwoPi * f * n / kSampleRate);
            }
            s[2 * n] = static_cast<float>(chord) + noise(generator);
            s[2 * n + 1] = static_cast<float>(chord * 0.9) + noise(generator);
        }
        return s;
    }();
    return samples;
}

void setPlain(CPlugIn& effect, int position, float value)
{
    CControlDesc* control = effect.controls.get(position);
    if (control->dataKind == CControlDesc::kFloat) {
        *control->floatVariable = value;
    } else {
        *control->uintVariable = static_cast<uint32_t>(value);
    }
    effect.controlChanged(control->controlId);
}

std::unique_ptr<CPlugIn> makeEffect(const PlainPhaser::Settings& s)
{
    std::unique_ptr<CPlugIn> effect(createEffect());
    effect->sampleRate = s.sampleRate;
    effect->prepare();
    setPlain(*effect, 0, s.rate);
    setPlain(*effect, 2, s.cornerFreq);
    setPlain(*effect, 3, s.resonance);
    setPlain(*effect, 6, static_cast<float>(s.order));
    setPlain(*effect, 7, static_cast<float>(s.source));
    setPlain(*effect, 4, s.depth);
    setPlain(*effect, 5, s.dryWet);
    return effect;
}

void processBlock(CPlugIn& effect, const float* in, float* out)
{
    for (std::size_t n = 0; n < kBlockFrames; ++n) {
        effect.processFrame(in + 2 * n, out + 2 * n, 2, 2);
    }
}

void reportPerFrame(benchmark::State& state, int64_t allocations)
{
    const double frames = static_cast<double>(state.iterations()) * kBlockFrames;
    state.SetItemsProcessed(static_cast<int64_t>(frames));
    state.counters["ns_per_frame"] = benchmark::Counter(
        kBlockFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}

void BM_ProcessFrame(benchmark::State& state)
{
    const PlainPhaser::Settings& settings = kSettings[state.range(0)];
    std::unique_ptr<CPlugIn> effect = makeEffect(settings);
    PlainPhaser plain(settings);
    const std::vector<float>& in = signal();
    std::vector<float> out(in.size());
    std::vector<float> expected(in.size());

    // The yardstick is only fair if it computes the very same numbers.
    processBlock(*effect, in.data(), out.data());
    plain.process(in.data(), expected.data(), kBlockFrames);
    if (std::memcmp(out.data(), expected.data(), out.size() * sizeof(float)) != 0) {
        state.SkipWithError("plain loop and processFrame disagree");
        return;
    }

    const int64_t before = AllocationCounter::allocations();
    for (auto _ : state) {
        processBlock(*effect, in.data(), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, AllocationCounter::allocations() - before);
    state.SetLabel(kSettingNames[state.range(0)]);
}

void BM_PlainLoop(benchmark::State& state)
{
    PlainPhaser plain(kSettings[state.range(0)]);
    const std::vector<float>& in = signal();
    std::vector<float> out(in.size());
    const int64_t before = AllocationCounter::allocations();
    for (auto _ : state) {
        plain.process(in.data(), out.data(), kBlockFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, AllocationCounter::allocations() - before);
    state.SetLabel(kSettingNames[state.range(0)]);
}

// Interleaved so that both halves of each pair see the same machine load.
void pairs(benchmark::internal::Benchmark* b) { b->ArgName("setting")->DenseRange(0, 3); }

BENCHMARK(BM_ProcessFrame)->Apply(pairs);
BENCHMARK(BM_PlainLoop)->Apply(pairs);

} // namespace

BENCHMARK_MAIN();

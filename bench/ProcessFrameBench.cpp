// Cost of one stereo frame of the phaser through CPlugIn::processFrame and
// through its block path, CPlugIn::processBuffers, beside the same arithmetic
// as a plain loop (PlainPhaser), in one run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "PlainPhaser.h"
#include "dsp/AllPassCorner.h"
#include "dsp/Lanes.h"
#include "dsp/Pi.h"
#include "dsp/WaveTableLFO.h"
#include "framework/PlugIn.h"

namespace {

constexpr int kSampleRate = 48000;
// Each timed iteration covers 4096 frames, so the interleaved signal holds 8192 floats.
constexpr std::size_t kBlockFrames = 4096;
// What a host typically hands processBuffers at a time.
constexpr std::size_t kHostBlockFrames = 512;

// Each row's position must match its name in kSettingNames and fall inside the range 0..4 that
// pairs registers, so keep all three in step when adding a row.
const PlainPhaser::Settings kSettings[] = {
    // source, order, rate, corner, resonance, depth, dry/wet, rate
    {PlainPhaser::kNone, 0, 0.5f, 1000.0f, 0.1f, 0.0f, 50.0f, kSampleRate},
    {PlainPhaser::kLFO, 0, 0.5f, 1000.0f, 0.1f, 100.0f, 50.0f, kSampleRate},
    {PlainPhaser::kLFO, 1, 0.5f, 1000.0f, 400.0f, 100.0f, 50.0f, kSampleRate},
    {PlainPhaser::kSelf, 0, 0.5f, 1000.0f, 0.1f, 4.0f, 50.0f, kSampleRate},
    {PlainPhaser::kSelf, 1, 0.5f, 1000.0f, 100.0f, 0.4f, 50.0f, kSampleRate},
};
const char* const kSettingNames[] = {"none", "lfo_first_order", "lfo_second_order", "self_first_order",
                                     "self_second_order"};

// A minor chord with a little noise: what a phaser usually gets.
const std::vector<float>& signal()
{
    // Built once, on the first call, with a fixed seed, so every case and every run see the same
    // samples. The three sines at 0.25 peak at 0.75 before noise, and the right channel is scaled
    // by 0.9 with its own noise draws.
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
    // Writes through the control's own variable according to its data kind, so an unsigned control
    // gets the float truncated (order 1.0 becomes 1). controlChanged then lets the effect react to
    // the new value.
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
    // The sample rate is set and prepare is called before any control is written, then each
    // setting goes to its control position.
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
        // One call per frame with two inputs and two outputs, stepping two floats through the
        // interleaved buffers each time.
        effect.processFrame(in + 2 * n, out + 2 * n, 2, 2);
    }
}

// The signal as a host hands it over, one buffer a channel, in host blocks.
struct Planar
{
    // The default member initializers size both vectors to 4096 before this body writes into them.
    explicit Planar(const float* interleaved)
    {
        for (std::size_t n = 0; n < kBlockFrames; ++n) {
            left[n] = interleaved[2 * n];
            right[n] = interleaved[2 * n + 1];
        }
    }
    std::vector<float> left = std::vector<float>(kBlockFrames);
    std::vector<float> right = std::vector<float>(kBlockFrames);
};

void processBuffers(CPlugIn& effect, Planar& in, Planar& out)
{
    // Makes eight calls of 512 frames at offsets 0 to 3584. kBlockFrames must be a multiple of
    // kHostBlockFrames, or the last call would run past the buffers.
    for (std::size_t n = 0; n < kBlockFrames; n += kHostBlockFrames) {
        float* inputs[2] = {in.left.data() + n, in.right.data() + n};
        float* outputs[2] = {out.left.data() + n, out.right.data() + n};
        effect.processBuffers(inputs, outputs, 2, kHostBlockFrames);
    }
}

void reportPerFrame(benchmark::State& state, int64_t allocations)
{
    const double frames = static_cast<double>(state.iterations()) * kBlockFrames;
    state.SetItemsProcessed(static_cast<int64_t>(frames));
    state.counters["ns_per_frame"] = benchmark::Counter(
        kBlockFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Allocations counted over all timed iterations, divided by all frames, so zero means the path
    // never allocated while timed.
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
    // Both start from fresh state, so only the first 4096 frames are checked, and memcmp demands
    // identical bits rather than close values.
    plain.process(in.data(), expected.data(), kBlockFrames);
    if (std::memcmp(out.data(), expected.data(), out.size() * sizeof(float)) != 0) {
        state.SkipWithError("plain loop and processFrame disagree");
        return;
    }

    // Read after the check so that its allocations are left out; the timed loop then continues
    // from the state the check left in both objects.
    const int64_t before = AllocationCounter::allocations();
    for (auto _ : state) {
        processBlock(*effect, in.data(), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, AllocationCounter::allocations() - before);
    state.SetLabel(kSettingNames[state.range(0)]);
}

void BM_ProcessBuffers(benchmark::State& state)
{
    const PlainPhaser::Settings& settings = kSettings[state.range(0)];
    std::unique_ptr<CPlugIn> effect = makeEffect(settings);
    Planar in(signal().data());
    // Filled from the signal only to get buffers of the right size; processBuffers overwrites both
    // channels.
    Planar out(signal().data());

    // Only a fair comparison if it gives the frame path's output.
    std::vector<float> expected(2 * kBlockFrames);
    // A second, fresh effect produces the frame path's output, so the effect being timed starts
    // from the same state as this reference.
    processBlock(*makeEffect(settings), signal().data(), expected.data());
    processBuffers(*effect, in, out);
    // De-interleaving the reference lets each channel be compared against its own planar buffer.
    const Planar frames(expected.data());
    const std::size_t bytes = kBlockFrames * sizeof(float);
    if (std::memcmp(frames.left.data(), out.left.data(), bytes) != 0 ||
        std::memcmp(frames.right.data(), out.right.data(), bytes) != 0) {
        state.SkipWithError("processBuffers and processFrame disagree");
        return;
    }

    const int64_t before = AllocationCounter::allocations();
    for (auto _ : state) {
        processBuffers(*effect, in, out);
        benchmark::DoNotOptimize(out.left.data());
        benchmark::DoNotOptimize(out.right.data());
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, AllocationCounter::allocations() - before);
    state.SetLabel(kSettingNames[state.range(0)]);
}

void BM_PlainLoop(benchmark::State& state)
{
    // No agreement check here; BM_ProcessFrame runs it for the same settings.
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

// A copy, on purpose, of the effect's sweep (as PlainPhaser is of the whole
// frame): what a swept frame adds, alone, with no filter waiting on it. With
// the LFO, runs of 32 frames as the effect works them out: the LFO's reads,
// the sweep's roundings and the corners, four at a time. With the input,
// (L + R) / 10, the sweep and the corner, frame by frame.
void BM_SweepAlone(benchmark::State& state)
{
    const PlainPhaser::Settings& s = kSettings[state.range(0)];
    CWaveTableLFO lfo;
    lfo.unipolar = 1;
    // Uses the same step as PlainPhaser's constructor, so the LFO advances at the setting's rate.
    lfo.increment = static_cast<float>(s.rate * 1024.0 / s.sampleRate);
    AllPassCorner corner;
    corner.setSampleRate(s.sampleRate);
    CBiQuad section;
    const std::vector<float>& in = signal();
    // Depth as a fraction: 100 gives 1.
    const double share = s.depth / 100.0;
    constexpr int kRun = 32;
    CWaveTableLFO::Phase phases[kRun];
    Floats4 groups[kRun / 4];
    Floats4 terms[kRun / 4];
    for (auto _ : state) {
        // Any source other than the LFO takes this path, computing one corner per frame from
        // (L+R)/10; continue skips the LFO path.
        if (s.source != PlainPhaser::kLFO) {
            for (std::size_t n = 0; n < kBlockFrames; ++n) {
                const double span = (18000.0f - 20.0f) * ((in[2 * n] + in[2 * n + 1]) / 10.0f);
                const float fc = static_cast<float>(span * share + 20.0f);
                if (s.order == 0) {
                    corner.firstOrder(section, fc);
                } else {
                    corner.secondOrder(section, fc, s.resonance);
                }
                benchmark::DoNotOptimize(section.ff0);
                benchmark::DoNotOptimize(section.ff1);
            }
            continue;
        }
        for (std::size_t n = 0; n < kBlockFrames; n += kRun) {
            // Each call fills eight groups of four, one run of 32 frames, so 4096 frames take 128
            // runs.
            lfo.nextNormalFours(phases, groups, kRun / 4);
            for (Floats4& g : groups) {
                const Floats4 span = (18000.0f - 20.0f) * g;
                // Scaling by 17980 in float, then applying share and adding 20 in double,
                // reproduces PlainPhaser's roundings before narrowing back to float.
                g = narrow(widenLow(span) * share + 20.0, widenHigh(span) * share + 20.0);
            }
            if (s.order == 0) {
                corner.firstOrderRun(groups, terms, kRun / 4);
            } else {
                corner.secondOrderRun(groups, s.resonance, terms, kRun / 4);
            }
            benchmark::DoNotOptimize(terms);
        }
    }
    // Zero is passed because allocations are not counted in this case.
    reportPerFrame(state, 0);
    state.SetLabel(kSettingNames[state.range(0)]);
}

// One corner's coefficients over the corners of a full LFO sweep at 48 kHz,
// each independent of the last: the fast paths beside the C library's calls.
const std::vector<float>& sweepCorners()
{
    static const std::vector<float> corners = [] {
        std::vector<float> fc(kBlockFrames);
        for (std::size_t n = 0; n < kBlockFrames; ++n) {
            const double phase = static_cast<double>(n) / kBlockFrames;
            // A raised cosine from 20 Hz at n = 0 to 18000 Hz at n = 2048 and back toward 20, so
            // the sweep covers both ends of the range.
            fc[n] = static_cast<float>(20.0 + 17980.0 * (0.5 - 0.5 * std::cos(kTwoPi * phase)));
        }
        return fc;
    }();
    return corners;
}

void BM_Corner(benchmark::State& state)
{
    // kFast calls AllPassCorner for each corner, kLibrary computes only the changing coefficient
    // with std::tan or std::cos, and kFour passes the groups through the run functions.
    enum Way { kFast, kLibrary, kFour };
    const bool secondOrder = state.range(0) == 1;
    const Way way = static_cast<Way>(state.range(1));
    AllPassCorner corner;
    corner.setSampleRate(kSampleRate);
    // The float sample rate widened to double, obtained the same way PlainPhaser gets its fs.
    const double fs = static_cast<float>(kSampleRate);
    const float c = -0.9869f; // a bandwidth term, as Resonance 100 gives at 48 kHz
    CBiQuad section;
    std::vector<Floats4> groups(kBlockFrames / 4);
    std::vector<Floats4> terms(groups.size());
    // Copies the 4096 sweep corners into the groups in order, four per group.
    std::memcpy(groups.data(), sweepCorners().data(), kBlockFrames * sizeof(float));
    for (auto _ : state) {
        // The four-wide way works the whole sweep in one call per iteration, so continue skips the
        // per-corner loop.
        if (way == kFour) {
            if (secondOrder) {
                corner.secondOrderRun(groups.data(), 100.0f, terms.data(), static_cast<int>(groups.size()));
            } else {
                corner.firstOrderRun(groups.data(), terms.data(), static_cast<int>(groups.size()));
            }
            benchmark::DoNotOptimize(terms.data());
            continue;
        }
        for (float fc : sweepCorners()) {
            if (way == kFast) {
                if (secondOrder) {
                    corner.secondOrder(section, fc, 100.0f);
                } else {
                    corner.firstOrder(section, fc);
                }
            } else if (secondOrder) {
                // Rounds the angle to float, as PlainPhaser's second-order path does.
                const double w = static_cast<float>(kTwoPi * fc / fs);
                section.ff1 = -(1.0f - c) * static_cast<float>(std::cos(w));
            } else {
                const double k = std::tan(kPi * fc / fs);
                section.ff0 = static_cast<float>(k - 1.0) / static_cast<float>(k + 1.0);
            }
            benchmark::DoNotOptimize(section.ff0);
            benchmark::DoNotOptimize(section.ff1);
        }
    }
    reportPerFrame(state, 0);
    const char* const wayNames[] = {"_fast", "_library", "_four"};
    // For example, order 1 with way 2 gives the label "second_order_four".
    state.SetLabel(std::string(secondOrder ? "second_order" : "first_order") + wayNames[way]);
}

// Interleaved so that both halves of each pair see the same machine load.
void pairs(benchmark::internal::Benchmark* b) { b->ArgName("setting")->DenseRange(0, 4); }

BENCHMARK(BM_ProcessFrame)->Apply(pairs);
BENCHMARK(BM_ProcessBuffers)->Apply(pairs);
BENCHMARK(BM_PlainLoop)->Apply(pairs);
// Setting 0 has no modulation source, so it has no sweep to time.
BENCHMARK(BM_SweepAlone)->ArgName("setting")->DenseRange(1, 4);
// Two orders by three ways make six cases.
BENCHMARK(BM_Corner)->ArgNames({"order", "way"})->ArgsProduct({{0, 1}, {0, 1, 2}});

} // namespace

// Supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();

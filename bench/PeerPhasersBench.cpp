// Cost of one stereo frame of Lumenfold through the VST3 process call, beside
// two LADSPA phasers from Debian, in one run: same signal, block size and rate.
// What each peer is and computes is lumenfold_peer_notes' business (PeerNotes.cpp).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "LadspaLibrary.h"
#include "LumenfoldPhaser.h"
#include "PeerPhaser.h"
#include "PeerPhaserCases.h"

namespace {

// Feeds `count` consecutive 512-frame blocks of the chord signal and overwrites outL and outR each
// time. `block` wraps after 16, so block 15 (offset 7680) is followed by block 0.
void runBlocks(StereoPhaser& phaser, float* outL, float* outR, int& block, int count)
{
    const StereoSignal& in = chordSignal();
    for (int i = 0; i < count; ++i) {
        const int offset = block * kBlockFrames;
        phaser.process(in.left.data() + offset, in.right.data() + offset, outL, outR, kBlockFrames);
        block = (block + 1) % kSignalBlocks;
    }
}

void timeBlocks(benchmark::State& state, StereoPhaser& phaser)
{
    std::vector<float> outL(kBlockFrames);
    std::vector<float> outR(kBlockFrames);
    int block = 0;
    // Past the start-up of filters and LFOs before the clock runs.
    runBlocks(phaser, outL.data(), outR.data(), block, kSignalBlocks);
    // The warm-up of all 16 blocks leaves block back at 0, and each timed iteration then processes
    // exactly one block.
    for (auto _ : state) {
        runBlocks(phaser, outL.data(), outR.data(), block, 1);
        benchmark::DoNotOptimize(outL.data());
        benchmark::DoNotOptimize(outR.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlockFrames);
    // The 512 frames per iteration are taken as a rate over the elapsed time and then inverted,
    // which yields time per frame.
    state.counters["ns_per_frame"] = benchmark::Counter(
        kBlockFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Lumenfold(benchmark::State& state)
{
    const LumenfoldCase& c = kLumenfoldCases[state.range(0)];
    LumenfoldPhaser phaser;
    std::string error;
    // If the phaser rejects a setting, this case is skipped with its message rather than timed.
    if (!phaser.start(c.settings, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    timeBlocks(state, phaser);
    state.SetLabel(c.name);
}

void BM_Peer(benchmark::State& state)
{
    const Peer& peer = kPeers[state.range(0)];
    LadspaLibrary library(peer.path, peer.label);
    // A library that fails to load skips the case, naming the path and the loader's error.
    if (!library.descriptor) {
        state.SkipWithError((std::string(peer.path) + ": " + library.loadError).c_str());
        return;
    }
    std::string error;
    PeerPhaser phaser(*library.descriptor, peer.settings, {}, error);
    if (!phaser.ready()) {
        state.SkipWithError(error.c_str());
        return;
    }
    timeBlocks(state, phaser);
    state.SetLabel(peer.name);
}

BENCHMARK(BM_Lumenfold)->ArgName("setting")->DenseRange(0, kLumenfoldCaseCount - 1);
// Arguments 0..1 index the two entries of kPeers, just as the Lumenfold range covers all
// kLumenfoldCaseCount cases.
BENCHMARK(BM_Peer)->ArgName("peer")->DenseRange(0, 1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Any argument left over after the benchmark flags are parsed ends the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

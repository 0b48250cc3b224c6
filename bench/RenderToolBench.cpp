// lumenfold-render run as a user runs it, on a ten-minute stereo file (its
// peak memory and its whole run) and on the built-in demo (its render from
// the tool's own summary line), each beside the processing inside it,
// measured in the same runs (the tool reports the time spent in the plug-in's
// processing calls).
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dsp/Pi.h"

namespace {

constexpr int kSampleRate = 48000;
constexpr int kSeconds = 600;
const std::string kFolder = LUMENFOLD_BENCH_FOLDER;
const std::string kInput = kFolder + "/ten-minutes.wav";
const std::string kOutput = kFolder + "/ten-minutes-out.wav";
const std::string kDemoOutput = kFolder + "/demo-out.wav";
const std::string kSummary = kFolder + "/summary.txt";
// The demo renders in milliseconds: a median of many runs is steady.
constexpr int kDemoRuns = 21;

// Ten minutes of a chord with noise, 16-bit stereo, as a recording arrives.
bool makeInput()
{
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(kInput.c_str(), SFM_WRITE, &info);
    if (!file) {
        return false;
    }
    std::vector<float> second(2 * kSampleRate);
    uint32_t noise = 1;
    for (int n = 0; n < kSampleRate; ++n) {
        noise = noise * 1664525u + 1013904223u;
        const double white = static_cast<double>(noise >> 8) / 16777216.0 - 0.5;
        const double chord =
            std::sin(kTwoPi * 220.0 * n / kSampleRate) + std::sin(kTwoPi * 277.0 * n / kSampleRate);
        second[2 * n] = second[2 * n + 1] = static_cast<float>(0.2 * chord + 0.1 * white);
    }
    for (int s = 0; s < kSeconds; ++s) {
        sf_writef_float(file, second.data(), kSampleRate);
    }
    return sf_close(file) == 0;
}

struct Run
{
    double wallSeconds;   // from start to exit, seen from outside
    double renderSeconds; // the tool's own figure: source, plug-in, output
    double processingSeconds;
    double peakMegabytes;
};

// What the summary line says: "<frames> frames, <s> s of audio in <s> s
// (<x>x real time); processing alone <s> s (<x>x)". The factors carry more
// digits than the seconds on a short run.
bool readSummary(Run& run)
{
    FILE* in = std::fopen(kSummary.c_str(), "r");
    if (!in) {
        return false;
    }
    char line[512];
    bool found = false;
    while (std::fgets(line, sizeof line, in)) {
        long frames = 0;
        double audio = 0.0, render = 0.0, renderFactor = 0.0, processing = 0.0, processingFactor = 0.0;
        if (std::sscanf(line,
                        "%ld frames, %lf s of audio in %lf s (%lfx real time); processing alone %lf s (%lfx)",
                        &frames, &audio, &render, &renderFactor, &processing, &processingFactor) == 6 &&
            renderFactor > 0.0 && processingFactor > 0.0) {
            run.renderSeconds = audio / renderFactor;
            run.processingSeconds = audio / processingFactor;
            found = true;
        }
    }
    std::fclose(in);
    return found;
}

// The tool as a child process with `arguments`; its peak resident memory from wait4.
bool runTool(const std::vector<const char*>& arguments, Run& run)
{
    std::vector<const char*> argv = {LUMENFOLD_RENDER_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen(kSummary.c_str(), "w", stdout)) {
            _exit(127);
        }
        execv(LUMENFOLD_RENDER_PATH, const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return false;
    }
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMegabytes = usage.ru_maxrss / 1024.0;
    return readSummary(run);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Ten minutes written as a new file (the `replacing` argument 0), as a first
// render does, and over the file the run before wrote (1). Putting a file in
// place over another makes the file system allocate and start writing out
// all of the new one and drop the old one first, on the tool's thread: its
// own figure, apart from the tool's.
void BM_RenderTenMinutes(benchmark::State& state)
{
    static const bool made = makeInput();
    if (!made) {
        state.SkipWithError("cannot write the input file");
        return;
    }
    const bool replacing = state.range(0) != 0;
    const std::vector<const char*> arguments = {
        "--quiet", "--set",    "Mod Source=LFO", "--set",         "ORDER=SECOND", "--set",        "Rate=0.5",
        "--set",   "Depth=50", "--set",          "Resonance=100", kInput.c_str(), kOutput.c_str()};
    Run run{};
    for (auto _ : state) {
        // Each run starts with the disk idle, as a user's next render does,
        // not with the last run's writeback still going.
        state.PauseTiming();
        if (!replacing) {
            std::remove(kOutput.c_str());
        }
        sync();
        state.ResumeTiming();
        if (!runTool(arguments, run)) {
            state.SkipWithError("the tool failed");
            return;
        }
        state.SetIterationTime(run.wallSeconds);
    }
    state.counters["peak_mb"] = run.peakMegabytes;
    state.counters["whole_s"] = run.wallSeconds;
    state.counters["processing_s"] = run.processingSeconds;
    state.counters["whole_over_processing"] = run.wallSeconds / run.processingSeconds;
}
BENCHMARK(BM_RenderTenMinutes)->ArgName("replacing")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kSecond);

// The demo as a user renders it, no picture: its render against the
// processing inside it, medians of many runs. Each run writes a new file, as a
// first run does: replacing the file written a moment before would time the
// file system finishing with it.
void BM_RenderDemo(benchmark::State& state)
{
    const std::vector<const char*> arguments = {"--quiet", "--demo", kDemoOutput.c_str()};
    for (auto _ : state) {
        std::vector<double> render, processing, ratio;
        for (int i = 0; i < kDemoRuns; ++i) {
            std::remove(kDemoOutput.c_str());
            Run run{};
            if (!runTool(arguments, run)) {
                state.SkipWithError("the tool failed");
                return;
            }
            render.push_back(run.renderSeconds);
            processing.push_back(run.processingSeconds);
            ratio.push_back(run.renderSeconds / run.processingSeconds);
        }
        state.SetIterationTime(median(render));
        state.counters["render_ms"] = 1000.0 * median(render);
        state.counters["processing_ms"] = 1000.0 * median(processing);
        state.counters["render_over_processing"] = median(ratio);
        state.counters["runs"] = kDemoRuns;
    }
}
BENCHMARK(BM_RenderDemo)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

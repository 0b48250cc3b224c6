// lumenfold-render on a ten-minute stereo file, run as a user runs it: its
// peak memory and its whole run beside the processing inside it, measured
// in the same runs (the tool reports the time spent in the plug-in's
// processing calls).
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
    double wallSeconds;
    double processingSeconds;
    double peakMegabytes;
};

// The tool as a child process; its peak resident memory from wait4.
bool runTool(Run& run)
{
    const std::string summary = kFolder + "/summary.txt";
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen(summary.c_str(), "w", stdout)) {
            _exit(127);
        }
        execl(LUMENFOLD_RENDER_PATH, LUMENFOLD_RENDER_PATH, "--quiet", "--set", "Mod Source=LFO", "--set",
              "ORDER=SECOND", "--set", "Rate=0.5", "--set", "Depth=50", "--set", "Resonance=100",
              kInput.c_str(), kOutput.c_str(), static_cast<char*>(nullptr));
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
    FILE* in = std::fopen(summary.c_str(), "r");
    char line[512];
    run.processingSeconds = 0.0;
    while (in && std::fgets(line, sizeof line, in)) {
        const char* at = std::strstr(line, "processing alone ");
        if (at) {
            run.processingSeconds = std::atof(at + std::strlen("processing alone "));
        }
    }
    if (in) {
        std::fclose(in);
    }
    return run.processingSeconds > 0.0;
}

void BM_RenderTenMinutes(benchmark::State& state)
{
    static const bool made = makeInput();
    if (!made) {
        state.SkipWithError("cannot write the input file");
        return;
    }
    Run run{};
    for (auto _ : state) {
        if (!runTool(run)) {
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
BENCHMARK(BM_RenderTenMinutes)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();

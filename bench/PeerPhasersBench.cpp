// Cost of one stereo frame of Lumenfold through the VST3 process call, beside
// two LADSPA phasers from Debian, in one run: same signal, block size and rate.
// `--peer_notes` prints what each peer is and computes, read from its
// descriptor and measured, instead of timing.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <ladspa.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Vst3Module.h"
#include "Vst3ProcessData.h"
#include "dsp/Pi.h"
#include "pluginterfaces/vst/vstspeaker.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr int kSampleRate = 48000;
constexpr int kBlockFrames = 512;
// Several blocks, so the peers do not see one block's numbers over and over.
constexpr int kSignalBlocks = 16;
constexpr int kSignalFrames = kBlockFrames * kSignalBlocks;

struct StereoSignal
{
    std::vector<float> left;
    std::vector<float> right;
};

// A minor chord with a little noise, as in ProcessFrameBench: what a phaser
// usually gets.
const StereoSignal& signal()
{
    static const StereoSignal samples = [] {
        StereoSignal s{std::vector<float>(kSignalFrames), std::vector<float>(kSignalFrames)};
        std::mt19937 generator(1);
        std::normal_distribution<float> noise(0.0f, 0.02f);
        const double notes[] = {220.0, 261.63, 329.63};
        for (int n = 0; n < kSignalFrames; ++n) {
            double chord = 0.0;
            for (double f : notes) {
                chord += 0.25 * std::sin(kTwoPi * f * n / kSampleRate);
            }
            s.left[n] = static_cast<float>(chord) + noise(generator);
            s.right[n] = static_cast<float>(chord * 0.9) + noise(generator);
        }
        return s;
    }();
    return samples;
}

// What the benchmark and the measurements drive: Lumenfold or a pair of mono
// peer instances, one block of non-interleaved stereo at a time.
class StereoPhaser
{
public:
    virtual ~StereoPhaser() = default;
    virtual void process(const float* inL, const float* inR, float* outL, float* outR, int frames) = 0;
};

using Setting = std::pair<const char*, const char*>; // title, text

struct LumenfoldCase
{
    const char* name;
    std::vector<Setting> settings;
};

// The four settings of ProcessFrameBench, in the same order of changes: the
// depth limit for SELF depends on the source and order set before it.
const LumenfoldCase kLumenfoldCases[] = {
    {"none",
     {{"Rate", "0.5"},
      {"Waveform", "sine"},
      {"Frequency", "1000"},
      {"Resonance", "0.1"},
      {"ORDER", "FIRST"},
      {"Mod Source", "NONE"},
      {"Depth", "0"},
      {"Dry/Wet", "50"}}},
    {"lfo_first_order",
     {{"Rate", "0.5"},
      {"Waveform", "sine"},
      {"Frequency", "1000"},
      {"Resonance", "0.1"},
      {"ORDER", "FIRST"},
      {"Mod Source", "LFO"},
      {"Depth", "100"},
      {"Dry/Wet", "50"}}},
    {"lfo_second_order",
     {{"Rate", "0.5"},
      {"Waveform", "sine"},
      {"Frequency", "1000"},
      {"Resonance", "100"},
      {"ORDER", "SECOND"},
      {"Mod Source", "LFO"},
      {"Depth", "100"},
      {"Dry/Wet", "50"}}},
    {"self",
     {{"Rate", "0.5"},
      {"Waveform", "sine"},
      {"Frequency", "1000"},
      {"Resonance", "0.1"},
      {"ORDER", "FIRST"},
      {"Mod Source", "SELF"},
      {"Depth", "4"},
      {"Dry/Wet", "50"}}},
};

const Vst3Host::Module& lumenfoldModule()
{
    static const Vst3Host::Module module(std::string(LUMENFOLD_MODULE_PATH));
    return module;
}

class LumenfoldPhaser final : public StereoPhaser
{
public:
    LumenfoldPhaser() : plugin(lumenfoldModule()) {}

    bool start(const std::vector<Setting>& settings, std::string& error)
    {
        if (!lumenfoldModule().loaded() || !lumenfoldModule().factory()) {
            error = std::string(LUMENFOLD_MODULE_PATH) + ": not loadable (" + lumenfoldModule().error() + ")";
            return false;
        }
        if (!plugin.component || !plugin.processor || !plugin.controller ||
            plugin.initialize() != kResultOk ||
            plugin.setArrangement(SpeakerArr::kStereo, SpeakerArr::kStereo) != kResultOk ||
            plugin.setup(kSampleRate, kBlockFrames) != kResultOk || plugin.activate(true) != kResultOk) {
            error = "Lumenfold would not start";
            return false;
        }
        plugin.processor->setProcessing(true);

        for (const Setting& setting : settings) {
            const ParamID id = plugin.idOf(setting.first);
            ParamValue normalized = 0.0;
            if (id == 0xFFFFFFFF || !plugin.parse(id, setting.second, normalized)) {
                error = std::string("Lumenfold refused ") + setting.first + " = " + setting.second;
                return false;
            }
            inputChanges->add(id, normalized);
            plugin.controller->setParamNormalized(id, normalized);
        }
        ProcessData flush{};
        flush.processMode = kRealtime;
        flush.symbolicSampleSize = kSample32;
        flush.numSamples = 0;
        flush.inputParameterChanges = inputChanges.get();
        plugin.processor->process(flush);
        inputChanges->clear();

        buffers.attach(data, kBlockFrames);
        data.inputParameterChanges = inputChanges.get();
        data.outputParameterChanges = outputChanges.get();
        return true;
    }

    void process(const float* inL, const float* inR, float* outL, float* outR, int frames) override
    {
        // A host hands the plug-in its own buffers; no copies on either side.
        buffers.inPointers[0] = const_cast<float*>(inL);
        buffers.inPointers[1] = const_cast<float*>(inR);
        buffers.outPointers[0] = outL;
        buffers.outPointers[1] = outR;
        data.numSamples = frames;
        outputChanges->clear();
        plugin.processor->process(data);
    }

private:
    Vst3Host::Instance plugin;
    Vst3Host::AudioBuffers buffers{2, kBlockFrames};
    // Large fixed-capacity objects: on the heap, set up before timing.
    std::unique_ptr<Vst3Host::ParameterChanges> inputChanges = std::make_unique<Vst3Host::ParameterChanges>();
    std::unique_ptr<Vst3Host::ParameterChanges> outputChanges =
        std::make_unique<Vst3Host::ParameterChanges>();
    ProcessData data{};
};

struct Control
{
    const char* port;
    float value;
};

struct Peer
{
    const char* name;
    const char* package;
    const char* path;
    const char* label;
    std::vector<Control> settings; // every control input, by port name
    std::vector<Control> frozen;   // overrides that stop the sweep and the feedback
    const char* choice;
};

// Comparable to Lumenfold's LFO settings: one sweep every 2 s (its 0.5 Hz
// sine LFO), full depth, feedback at half its positive range. The rates were
// found by measuring the sweep period (printed by --peer_notes), since the
// ports do not say how they map to a sweep.
const Peer kPeers[] = {
    {"swh lfoPhaser",
     "swh-plugins",
     "/usr/lib/ladspa/phasers_1217.so",
     "lfoPhaser",
     {{"LFO rate (Hz)", 0.25f}, {"LFO depth", 1.0f}, {"Feedback", 0.5f}, {"Spread (octaves)", 1.0f}},
     {{"LFO rate (Hz)", 0.0f}, {"Feedback", 0.0f}},
     "rate 0.25, not 0.5: the measured sweep repeats twice per cycle of this rate; spread at its default"},
    {"caps PhaserII",
     "caps",
     "/usr/lib/ladspa/caps.so",
     "PhaserII",
     {{"rate", 0.27f}, {"lfo", 0.0f}, {"depth", 1.0f}, {"spread", 0.75f}, {"resonance", 0.5f}},
     {{"rate", 0.0f}, {"resonance", 0.0f}},
     "rate 0.27 measures as a 2 s sweep; lfo 0 sweeps periodically, 1 does not; spread at its default"},
};

class LadspaLibrary
{
public:
    explicit LadspaLibrary(const Peer& peer)
    {
        handle = dlopen(peer.path, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            loadError = dlerror();
            return;
        }
        auto entry = reinterpret_cast<LADSPA_Descriptor_Function>(dlsym(handle, "ladspa_descriptor"));
        for (unsigned long i = 0; entry; ++i) {
            const LADSPA_Descriptor* candidate = entry(i);
            if (!candidate) {
                break;
            }
            if (std::strcmp(candidate->Label, peer.label) == 0) {
                descriptor = candidate;
                return;
            }
        }
        loadError = std::string("no plug-in labelled ") + peer.label;
    }

    ~LadspaLibrary()
    {
        if (handle) {
            dlclose(handle);
        }
    }

    LadspaLibrary(const LadspaLibrary&) = delete;
    LadspaLibrary& operator=(const LadspaLibrary&) = delete;

    const LADSPA_Descriptor* descriptor = nullptr;
    std::string loadError;

private:
    void* handle = nullptr;
};

class LadspaInstance
{
public:
    LadspaInstance(const LADSPA_Descriptor& descriptor, const std::vector<Control>& settings,
                   const std::vector<Control>& overrides, std::string& error)
        : d(descriptor), controls(descriptor.PortCount, 0.0f)
    {
        handle = d.instantiate(&d, kSampleRate);
        if (!handle) {
            error = std::string(d.Label) + ": instantiate failed";
            return;
        }
        for (unsigned long p = 0; p < d.PortCount; ++p) {
            const LADSPA_PortDescriptor port = d.PortDescriptors[p];
            if (LADSPA_IS_PORT_AUDIO(port)) {
                (LADSPA_IS_PORT_INPUT(port) ? input : output) = p;
                continue;
            }
            d.connect_port(handle, p, &controls[p]);
            if (!LADSPA_IS_PORT_INPUT(port)) {
                continue;
            }
            // Every control set on purpose: a default would hide what is measured.
            if (!find(settings, d.PortNames[p], controls[p])) {
                error = std::string(d.Label) + ": no value for port \"" + d.PortNames[p] + "\"";
                return;
            }
            find(overrides, d.PortNames[p], controls[p]);
        }
        if (input == kNone || output == kNone) {
            error = std::string(d.Label) + ": not one audio input and one audio output";
            return;
        }
        if (d.activate) {
            d.activate(handle);
        }
        ready = true;
    }

    ~LadspaInstance()
    {
        if (handle) {
            if (ready && d.deactivate) {
                d.deactivate(handle);
            }
            d.cleanup(handle);
        }
    }

    LadspaInstance(const LadspaInstance&) = delete;
    LadspaInstance& operator=(const LadspaInstance&) = delete;

    void run(const float* in, float* out, int frames)
    {
        d.connect_port(handle, input, const_cast<LADSPA_Data*>(in));
        d.connect_port(handle, output, out);
        d.run(handle, static_cast<unsigned long>(frames));
    }

    bool ready = false;

private:
    static constexpr unsigned long kNone = ~0ul;

    static bool find(const std::vector<Control>& list, const char* port, LADSPA_Data& value)
    {
        for (const Control& control : list) {
            if (std::strcmp(control.port, port) == 0) {
                value = control.value;
                return true;
            }
        }
        return false;
    }

    const LADSPA_Descriptor& d;
    LADSPA_Handle handle = nullptr;
    std::vector<LADSPA_Data> controls; // sized once: ports hold pointers into it
    unsigned long input = kNone;
    unsigned long output = kNone;
};

// The peers are mono: a stereo frame costs one instance per channel.
class PeerPhaser final : public StereoPhaser
{
public:
    PeerPhaser(const LADSPA_Descriptor& d, const std::vector<Control>& settings,
               const std::vector<Control>& overrides, std::string& error)
        : left(d, settings, overrides, error), right(d, settings, overrides, error)
    {
    }

    bool ready() const { return left.ready && right.ready; }

    void process(const float* inL, const float* inR, float* outL, float* outR, int frames) override
    {
        left.run(inL, outL, frames);
        right.run(inR, outR, frames);
    }

private:
    LadspaInstance left;
    LadspaInstance right;
};

void runBlocks(StereoPhaser& phaser, float* outL, float* outR, int& block, int count)
{
    const StereoSignal& in = signal();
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
    for (auto _ : state) {
        runBlocks(phaser, outL.data(), outR.data(), block, 1);
        benchmark::DoNotOptimize(outL.data());
        benchmark::DoNotOptimize(outR.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlockFrames);
    state.counters["ns_per_frame"] = benchmark::Counter(
        kBlockFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Lumenfold(benchmark::State& state)
{
    const LumenfoldCase& c = kLumenfoldCases[state.range(0)];
    LumenfoldPhaser phaser;
    std::string error;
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
    LadspaLibrary library(peer);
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

BENCHMARK(BM_Lumenfold)->ArgName("setting")->DenseRange(0, 3);
BENCHMARK(BM_Peer)->ArgName("peer")->DenseRange(0, 1);

using Complex = std::complex<double>;

void fft(std::vector<Complex>& a)
{
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const Complex step = std::polar(1.0, -kTwoPi / static_cast<double>(length));
        for (std::size_t i = 0; i < n; i += length) {
            Complex w = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const Complex u = a[i + k];
                const Complex v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Left impulse response, both channels driven alike, after a second of
// silence: control changes may glide in over the first blocks.
std::vector<double> impulseResponse(StereoPhaser& phaser, int frames)
{
    std::vector<float> in(kBlockFrames, 0.0f);
    std::vector<float> outL(kBlockFrames);
    std::vector<float> outR(kBlockFrames);
    for (int done = 0; done < kSampleRate; done += kBlockFrames) {
        phaser.process(in.data(), in.data(), outL.data(), outR.data(), kBlockFrames);
    }
    std::vector<double> response;
    for (int done = 0; done < frames; done += kBlockFrames) {
        in[0] = done == 0 ? 1.0f : 0.0f;
        phaser.process(in.data(), in.data(), outL.data(), outR.data(), kBlockFrames);
        response.insert(response.end(), outL.begin(), outL.end());
    }
    return response;
}

struct AllPassShape
{
    bool flat = false;
    double rippleDb = 0.0;
    double phaseTurns = 0.0; // phase fall from DC to Nyquist, in half turns
    bool undelayed = false;  // first sample non-zero: no pure delay in the phase
};

AllPassShape shapeOf(const std::vector<double>& response)
{
    constexpr std::size_t kBins = 1 << 17; // fine enough to unwrap many stages bunched low
    std::vector<Complex> transform(kBins, 0.0);
    std::copy(response.begin(), response.end(), transform.begin());
    fft(transform);
    AllPassShape shape;
    double lowest = 1e9;
    double highest = -1e9;
    double unwrapped = 0.0;
    double previous = std::arg(transform[0]);
    for (std::size_t k = 0; k <= kBins / 2; ++k) {
        const double db = 20.0 * std::log10(std::abs(transform[k]) + 1e-30);
        lowest = std::min(lowest, db);
        highest = std::max(highest, db);
        const double phase = std::arg(transform[k]);
        double delta = phase - previous;
        while (delta > kTwoPi / 2) {
            delta -= kTwoPi;
        }
        while (delta < -kTwoPi / 2) {
            delta += kTwoPi;
        }
        unwrapped += delta;
        previous = phase;
    }
    shape.rippleDb = std::max(std::abs(highest), std::abs(lowest));
    shape.flat = shape.rippleDb < 0.1;
    shape.phaseTurns = -unwrapped / (kTwoPi / 2);
    shape.undelayed = std::abs(response[0]) > 1e-6;
    return shape;
}

// How long the sweep takes to repeat: the phase the phaser gives a steady
// 1 kHz tone, followed in 10 ms windows, and its autocorrelation.
double sweepPeriodSeconds(StereoPhaser& phaser)
{
    constexpr int kWindow = kSampleRate / 100;
    constexpr int kSeconds = 30;
    constexpr int kSkip = 200; // the first 2 s: start-up
    const double w = kTwoPi * 1000.0 / kSampleRate;
    std::vector<float> in(kWindow);
    std::vector<float> outL(kWindow);
    std::vector<float> outR(kWindow);
    std::vector<double> track;
    double unwrapped = 0.0;
    double previous = 0.0;
    long n = 0;
    for (int window = 0; window < kSeconds * 100; ++window) {
        const long start = n;
        for (float& x : in) {
            x = static_cast<float>(0.5 * std::sin(w * static_cast<double>(n++)));
        }
        phaser.process(in.data(), in.data(), outL.data(), outR.data(), kWindow);
        Complex tone = 0.0;
        Complex result = 0.0;
        for (int i = 0; i < kWindow; ++i) {
            const Complex e = std::polar(1.0, -w * static_cast<double>(start + i));
            tone += static_cast<double>(in[i]) * e;
            result += static_cast<double>(outL[i]) * e;
        }
        const double phase = std::arg(result) - std::arg(tone);
        double delta = window == 0 ? 0.0 : phase - previous;
        while (delta > kTwoPi / 2) {
            delta -= kTwoPi;
        }
        while (delta < -kTwoPi / 2) {
            delta += kTwoPi;
        }
        unwrapped += delta;
        previous = phase;
        if (window >= kSkip) {
            track.push_back(unwrapped);
        }
    }
    double mean = 0.0;
    for (double v : track) {
        mean += v;
    }
    mean /= static_cast<double>(track.size());
    for (double& v : track) {
        v -= mean;
    }
    const std::size_t lags = track.size() / 2;
    std::vector<double> correlation(lags, 0.0);
    for (std::size_t lag = 0; lag < lags; ++lag) {
        for (std::size_t i = 0; i + lag < track.size(); ++i) {
            correlation[lag] += track[i] * track[i + lag];
        }
        correlation[lag] /= static_cast<double>(track.size() - lag);
    }
    if (correlation[0] <= 1e-12) {
        return 0.0; // no sweep
    }
    std::size_t lag = 1;
    while (lag < lags && correlation[lag] > 0.0) {
        ++lag;
    }
    const double best = *std::max_element(correlation.begin() + static_cast<long>(lag), correlation.end());
    for (; lag + 1 < lags; ++lag) {
        if (correlation[lag] >= 0.8 * best && correlation[lag] >= correlation[lag - 1] &&
            correlation[lag] >= correlation[lag + 1]) {
            return static_cast<double>(lag) * kWindow / kSampleRate;
        }
    }
    return 0.0;
}

std::string hintText(const LADSPA_PortRangeHint& hint)
{
    const LADSPA_PortRangeHintDescriptor h = hint.HintDescriptor;
    char range[96];
    std::snprintf(range, sizeof range, "%g to %g%s",
                  LADSPA_IS_HINT_BOUNDED_BELOW(h) ? hint.LowerBound : -INFINITY,
                  LADSPA_IS_HINT_BOUNDED_ABOVE(h) ? hint.UpperBound : INFINITY,
                  LADSPA_IS_HINT_SAMPLE_RATE(h) ? " x rate" : "");
    std::string text = range;
    if (LADSPA_IS_HINT_INTEGER(h)) {
        text += ", integer";
    }
    if (LADSPA_IS_HINT_TOGGLED(h)) {
        text += ", toggle";
    }
    if (LADSPA_IS_HINT_LOGARITHMIC(h)) {
        text += ", logarithmic";
    }
    return text;
}

void printPeerNotes(const Peer& peer)
{
    LadspaLibrary library(peer);
    std::printf("%s: \"%s\" (label %s) from Debian's %s, %s\n", peer.name,
                library.descriptor ? library.descriptor->Name : "?", peer.label, peer.package, peer.path);
    if (!library.descriptor) {
        std::printf("  not loadable: %s\n", library.loadError.c_str());
        return;
    }
    const LADSPA_Descriptor& d = *library.descriptor;
    int audioIn = 0;
    int audioOut = 0;
    std::printf("  ports:\n");
    for (unsigned long p = 0; p < d.PortCount; ++p) {
        const LADSPA_PortDescriptor port = d.PortDescriptors[p];
        const bool isInput = LADSPA_IS_PORT_INPUT(port);
        if (LADSPA_IS_PORT_AUDIO(port)) {
            (isInput ? audioIn : audioOut) += 1;
            std::printf("    %-20s audio %s\n", d.PortNames[p], isInput ? "in" : "out");
            continue;
        }
        float value = 0.0f;
        for (const Control& control : peer.settings) {
            if (std::strcmp(control.port, d.PortNames[p]) == 0) {
                value = control.value;
            }
        }
        std::printf("    %-20s control %-4s %-30s set to %g\n", d.PortNames[p], isInput ? "in" : "out",
                    hintText(d.PortRangeHints[p]).c_str(), value);
    }
    std::printf(
        "  %d audio in, %d audio out: mono, so two instances (left, right) per stereo frame, both timed\n",
        audioIn, audioOut);
    std::printf("  settings: %s\n", peer.choice);

    std::string error;
    PeerPhaser frozen(d, peer.settings, peer.frozen, error);
    if (!frozen.ready()) {
        std::printf("  not measurable: %s\n", error.c_str());
        return;
    }
    std::string overrides;
    for (const Control& control : peer.frozen) {
        char text[64];
        std::snprintf(text, sizeof text, "%s%s %g", overrides.empty() ? "" : ", ", control.port,
                      control.value);
        overrides += text;
    }
    const std::vector<double> response = impulseResponse(frozen, 16384);
    AllPassShape shape = shapeOf(response);
    std::string model = "output = all-pass chain (no dry signal)";
    if (!shape.flat) {
        // A phaser that mixes in the dry signal at full depth: (x + all-pass(x)) / 2.
        std::vector<double> wet(response.size());
        for (std::size_t i = 0; i < response.size(); ++i) {
            wet[i] = 2.0 * response[i] - (i == 0 ? 1.0 : 0.0);
        }
        shape = shapeOf(wet);
        model = "output = (input + all-pass chain) / 2";
    }
    std::printf("  measured with the sweep stopped (%s):\n", overrides.c_str());
    if (!shape.flat) {
        std::printf("    neither an all-pass nor half dry plus an all-pass (ripple %.2f dB)\n",
                    shape.rippleDb);
    } else {
        std::printf(
            "    %s;\n"
            "    the all-pass is flat within %.3f dB, its phase falls %.2f x 180 deg from DC to Nyquist\n"
            "    %s: as much phase as %.0f first-order all-pass stages per channel\n",
            model.c_str(), shape.rippleDb, shape.phaseTurns,
            shape.undelayed ? "with no pure delay" : "including some pure delay", shape.phaseTurns);
    }
    PeerPhaser sweeping(d, peer.settings, {}, error);
    std::printf("  measured at the benchmark settings: the sweep repeats every %.2f s\n",
                sweepPeriodSeconds(sweeping));
}

void printNotes()
{
    std::printf("Same signal for all (chord plus noise, %d frames looped), blocks of %d frames, %d Hz.\n\n",
                kSignalFrames, kBlockFrames, kSampleRate);
    LumenfoldPhaser lumenfold;
    std::string error;
    if (lumenfold.start(kLumenfoldCases[1].settings, error)) {
        std::printf("Lumenfold %s: the sweep repeats every %.2f s (measured as for the peers)\n\n",
                    kLumenfoldCases[1].name, sweepPeriodSeconds(lumenfold));
    } else {
        std::printf("Lumenfold: %s\n\n", error.c_str());
    }
    for (const Peer& peer : kPeers) {
        printPeerNotes(peer);
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--peer_notes") == 0) {
            printNotes();
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

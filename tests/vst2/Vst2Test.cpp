// The module's VST2 entry, driven as a VST2 host drives it: VSTPluginMain,
// the dispatcher and the effect record, nothing else. The phaser is compared
// with itself through the VST3 interface; the test effects record every call
// they get, so what reaches the effect is read from their logs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "HostProcessData.h"
#include "ModuleHost.h"
#include "TestEffectCalls.h"
#include "Vst2Host.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "public.sdk/source/common/memorystream.h"

namespace {

using TestHost::calls;
using Vst2Host::Effect;
using Vst2Host::MidiMessage;
using Vst2Host::Module;
using ByteList = std::vector<uint8_t>;
using Signal = std::array<std::vector<float>, 2>;

constexpr float kSampleRate = 48000.0f;
constexpr int kBlockSize = 512;
constexpr int kParameterCount = 20;

// Phaser parameter indexes: the controls first, their index their id.
constexpr int kRate = 0;
constexpr int kWaveform = 1;
constexpr int kFrequency = 2;
constexpr int kResonance = 3;
constexpr int kDepth = 4;
constexpr int kDryWet = 5;
constexpr int kOrder = 6;
constexpr int kModSource = 7;
// As a VST2 index Bypass is 11, but vst3State sends it to the VST3 component as id 2056, the id
// the names test lists at position 11; the controls 0..7 are the only indexes that equal their
// ids.
constexpr int kBypass = 11;
// Index 13 is the entry named "MIDI Vo" in the names table; the labels test sets it to 0.5 and
// expects the display "0.5".
constexpr int kMidiVolume = 13;

// The bypass opcode as hosts send it; fst names it only by a placeholder.
constexpr int kHostSetBypass = 44;

// Normalised values as a VST2 host sends them: floats.
struct Setting
{
    // The VST2 parameter index; renderVst3 also uses it unchanged as the VST3 ParamID, which only
    // holds for the eight controls.
    int index;
    // A normalised value in 0..1, as setParameter takes it, for example 0.6 for Depth 60.
    float value;
};

// LFO sweep, second order, Depth 60, Dry/Wet 70, Rate and Resonance mid-range.
const std::vector<Setting> kSweep = {{kModSource, 0.5f}, {kOrder, 1.0f}, {kDepth, 0.6f},
                                     {kDryWet, 0.7f},    {kRate, 0.5f},  {kResonance, 0.5f}};

// Resolves a test-effect variant name such as "Effect", "Blocks" or "Instrument" to the path of
// the module built for it.
std::string testEffectPath(const char* variant) { return TestHost::testEffectModulePath(variant); }

// Only modules that export lumenfoldTestEffectLog may be passed here: the looked-up symbol is
// called and its result dereferenced. The log belongs to the loaded module, not to one effect, so
// a test sets log.count to 0 right before the calls it wants to read.
TestEffectLog& logOf(const Module& module)
{
    // The symbol is a function returning a pointer to the log, so the cast goes to
    // TestEffectLogFunction rather than to the log type.
    auto function = reinterpret_cast<TestEffectLogFunction>(module.symbol("lumenfoldTestEffectLog"));
    return *function();
}

// The fixed seed makes the signal the same on every run. Both channels draw from one generator in
// turn, so left and right differ. Two calls with the same seed give identical signals, which the
// comparisons between two renders depend on.
Signal noise(int frames, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    Signal signal;
    for (auto& channel : signal) {
        channel.resize(static_cast<std::size_t>(frames));
        for (float& x : channel) {
            x = sample(random);
        }
    }
    return signal;
}

// Used both for zeroed outputs and for marker values such as 0.5 or -7, which show whether a
// render wrote over a frame or left it alone.
Signal filled(int frames, float value)
{
    return {std::vector<float>(static_cast<std::size_t>(frames), value),
            std::vector<float>(static_cast<std::size_t>(frames), value)};
}

// Multiples of 1/16 in -0.5..0.5: sums and unit gains stay exact.
Signal sixteenths(int frames)
{
    Signal signal;
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < frames; ++i) {
            // Example: c 0, i 0 gives (0 - 8) / 16 = -0.5; c 0, i 1 gives (5 - 8) / 16 = -3/16; c
            // 1, i 0 gives (3 - 8) / 16 = -5/16. The remainder is 0..16, so values stay in
            // -0.5..0.5, and adding 0.25 to them is exact in float.
            signal[c].push_back(static_cast<float>((i * 5 + c * 3) % 17 - 8) / 16.0f);
        }
    }
    return signal;
}

// Feeds `input` through processReplacing (or the accumulating process onto
// `output`) in blocks of the given lengths.
void render(Effect& effect, const Signal& input, Signal& output, const std::vector<int>& blocks,
            bool accumulate = false)
{
    // The effect takes non-const float pointers, so the input is copied and the caller's const
    // signal cannot be changed through them.
    Signal source = input;
    // Blocks are laid end to end from frame 0, so their lengths must not add up to more than the
    // buffers hold; a zero or negative length still points at frame 0.
    int start = 0;
    for (int length : blocks) {
        float* in[2] = {source[0].data() + start, source[1].data() + start};
        float* out[2] = {output[0].data() + start, output[1].data() + start};
        // process adds its result onto what the output already holds, while processReplacing
        // overwrites it; tests that fill the output with a marker value rely on this difference.
        if (accumulate) {
            effect.process(in, out, length);
        } else {
            effect.processReplacing(in, out, length);
        }
        start += length;
    }
}

// Starts from a zeroed output of the input's length and replaces it block by block.
Signal render(Effect& effect, const Signal& input, const std::vector<int>& blocks)
{
    Signal output = filled(static_cast<int>(input[0].size()), 0.0f);
    render(effect, input, output, blocks);
    return output;
}

// Passes the same pointers as input and output, the way a host that processes in place does; each
// block's result overwrites the input it came from.
Signal renderInPlace(Effect& effect, const Signal& input, const std::vector<int>& blocks)
{
    Signal buffer = input;
    int start = 0;
    for (int length : blocks) {
        float* channels[2] = {buffer[0].data() + start, buffer[1].data() + start};
        effect.processReplacing(channels, channels, length);
        start += length;
    }
    return buffer;
}

// The same settings and signal through the VST3 interface of the bundle, in
// blocks of `block` frames, the settings in the first block's changes.
Signal renderVst3(const Signal& input, const std::vector<Setting>& settings, int block)
{
    using namespace Steinberg::Vst;
    // Each call loads a fresh module and instance, so the reference render starts from the
    // plug-in's defaults with no history from earlier renders.
    TestHost::Module module(TestHost::lumenfoldModulePath());
    TestHost::Instance instance(module);
    // The output is allocated before the checks, so a failed setup returns silence of the right
    // length; the comparison then fails instead of reading past the end.
    Signal output = filled(static_cast<int>(input[0].size()), 0.0f);
    EXPECT_TRUE(module.loaded()) << module.error();
    if (!instance.component) {
        ADD_FAILURE() << "no VST3 instance";
        return output;
    }
    EXPECT_EQ(instance.initialize(), Steinberg::kResultOk);
    EXPECT_EQ(instance.setArrangement(SpeakerArr::kStereo, SpeakerArr::kStereo), Steinberg::kResultTrue);
    // block is given as the maximum block size, the same role kBlockSize plays when a VST2 effect
    // is started.
    EXPECT_EQ(instance.setup(kSampleRate, block), Steinberg::kResultOk);
    EXPECT_EQ(instance.activate(), Steinberg::kResultOk);

    // The changes object must outlive the process calls, which only get a raw pointer to it.
    auto changes = std::make_unique<TestHost::ParameterChanges>();
    for (const Setting& setting : settings) {
        changes->add(static_cast<ParamID>(setting.index), static_cast<double>(setting.value));
    }
    TestHost::AudioBuffers buffers(2, block);
    const int frames = static_cast<int>(input[0].size());
    for (int start = 0; start < frames; start += block) {
        // The last block may be shorter. For example, 2048 frames in blocks of 512 make four full
        // blocks, and 1300 frames would make 512, 512 and 276.
        const int length = std::min(block, frames - start);
        for (int c = 0; c < 2; ++c) {
            std::copy_n(input[c].begin() + start, length, buffers.in[c].begin());
        }
        ProcessData data;
        buffers.attach(data, length);
        // The settings travel only with the first block, as the VST2 side applies them all before
        // its first render.
        data.inputParameterChanges = start == 0 ? changes.get() : nullptr;
        EXPECT_EQ(instance.processor->process(data), Steinberg::kResultOk);
        for (int c = 0; c < 2; ++c) {
            std::copy_n(buffers.out[c].begin(), length, output[c].begin() + start);
        }
    }
    return output;
}

// Builds the component state the VST3 interface saves for the same settings, to compare with the
// VST2 chunk byte for byte.
ByteList vst3State(const std::vector<Setting>& settings)
{
    using namespace Steinberg::Vst;
    TestHost::Module module(TestHost::lumenfoldModulePath());
    TestHost::Instance instance(module);
    if (!instance.component) {
        ADD_FAILURE() << "no VST3 instance";
        return {};
    }
    EXPECT_EQ(instance.initialize(), Steinberg::kResultOk);
    EXPECT_EQ(instance.setArrangement(SpeakerArr::kStereo, SpeakerArr::kStereo), Steinberg::kResultTrue);
    EXPECT_EQ(instance.setup(kSampleRate, kBlockSize), Steinberg::kResultOk);
    EXPECT_EQ(instance.activate(), Steinberg::kResultOk);
    auto changes = std::make_unique<TestHost::ParameterChanges>();
    for (const Setting& setting : settings) {
        // Bypass is the one setting whose VST2 index is not its VST3 id; see kBypass.
        const ParamID id = setting.index == kBypass ? 2056 : static_cast<ParamID>(setting.index);
        changes->add(id, static_cast<double>(setting.value));
    }
    // One 64-frame block is processed, so that the parameter changes have been taken in before the
    // state is saved.
    TestHost::AudioBuffers buffers(2, 64);
    ProcessData data;
    buffers.attach(data, 64);
    data.inputParameterChanges = changes.get();
    EXPECT_EQ(instance.processor->process(data), Steinberg::kResultOk);

    Steinberg::MemoryStream stream;
    EXPECT_EQ(instance.component->getState(&stream), Steinberg::kResultOk);
    const char* bytes = stream.getData();
    // getData can be null when nothing was written, in which case the result is an empty list
    // rather than a copy from a null pointer.
    return bytes ? ByteList(bytes, bytes + stream.getSize()) : ByteList();
}

// Settings are applied in list order, each as one host setParameter call.
void apply(Effect& effect, const std::vector<Setting>& settings)
{
    for (const Setting& setting : settings) {
        effect.setParameter(setting.index, setting.value);
    }
}

::testing::AssertionResult sameSignal(const Signal& actual, const Signal& expected)
{
    // Sizes are checked before any sample is read, so a shorter actual signal is reported without
    // indexing past its end. Only the first mismatch is reported.
    for (int c = 0; c < 2; ++c) {
        if (actual[c].size() != expected[c].size()) {
            return ::testing::AssertionFailure()
                   << "channel " << c << " has " << actual[c].size() << " frames, not " << expected[c].size();
        }
        for (std::size_t i = 0; i < actual[c].size(); ++i) {
            // Bit for bit: the same float, or both the same NaN.
            if (std::memcmp(&actual[c][i], &expected[c][i], sizeof(float)) != 0) {
                return ::testing::AssertionFailure() << "channel " << c << " frame " << i << ": "
                                                     << actual[c][i] << ", expected " << expected[c][i];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult finite(const Signal& signal)
{
    // Stops at the first NaN or infinity and names its channel and frame.
    for (int c = 0; c < 2; ++c) {
        for (std::size_t i = 0; i < signal[c].size(); ++i) {
            if (!std::isfinite(signal[c][i])) {
                return ::testing::AssertionFailure()
                       << "channel " << c << " frame " << i << " is " << signal[c][i];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Little-endian bytes, written out from the values' bit patterns.
struct Bytes
{
    // Every writer returns *this so that calls chain in field order, as PhaserState::bytes does.
    Bytes& u64(uint64_t v) { return put(v, 8); }
    Bytes& u32(uint32_t v) { return put(v, 4); }
    Bytes& u16(uint16_t v) { return put(v, 2); }
    Bytes& f32(float v)
    {
        // The float's bits are copied with memcpy into an integer and written like a u32; for
        // example, 1.0f is written as its IEEE bit pattern, low byte first.
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return put(bits, 4);
    }
    // Writes the low byte first: u16(1) appends 01 00, and u32(0x01020304) appends 04 03 02 01.
    Bytes& put(uint64_t v, int width)
    {
        for (int i = 0; i < width; ++i) {
            data.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
        return *this;
    }

    ByteList data;
};

// The phaser's component state: a zero header, its eight controls in order
// (Rate, Waveform, Frequency, Resonance, Depth, Dry/Wet, ORDER, Mod Source;
// floats and unsigned integers), a 16-bit bypass flag.
struct PhaserState
{
    // The defaults must equal the phaser's own defaults: the chunk tests compare a fresh effect
    // with one changed value against a PhaserState with only that field changed.
    float rate = 0.01f;
    uint32_t waveform = 0;
    float frequency = 1.0f;
    float resonance = 0.1f;
    float depth = 0.0f;
    float dryWet = 50.0f;
    uint32_t order = 0;
    uint32_t modSource = 0;
    uint16_t bypass = 0;

    // Size: the 8-byte header, eight 4-byte fields and the 2-byte flag make 8 + 32 + 2 = 42 bytes,
    // the size the chunk tests assert.
    ByteList bytes() const
    {
        return Bytes()
            .u64(0)
            .f32(rate)
            .u32(waveform)
            .f32(frequency)
            .f32(resonance)
            .f32(depth)
            .f32(dryWet)
            .u32(order)
            .u32(modSource)
            .u16(bypass)
            .data;
    }
};

// Used as the filter for calls(), so that only the MIDI-related entries of a log are compared and
// lifecycle or processing entries are left out.
const std::vector<int> kMidiKinds = {TestEffectCall::kControlChanged, TestEffectCall::kNoteOn,
                                     TestEffectCall::kNoteOff,        TestEffectCall::kModWheel,
                                     TestEffectCall::kPitchBend,      TestEffectCall::kMidiClock,
                                     TestEffectCall::kMidiMessage};

// ---------------------------------------------------------------------------
// VSTPluginMain and the effect record

TEST(Vst2Entry, HostVersionDecidesWhetherAnEffectIsMade)
{
    // The host version the test host reports: 2400 gets an effect and 0 gets none.
    const struct
    {
        const char* name;
        VstIntPtr hostVersion;
        bool made;
    } cases[] = {{"Version2400", 2400, true}, {"VersionZero", 0, false}};
    Module module(Vst2Host::lumenfoldModulePath());
    ASSERT_TRUE(module.loaded()) << module.error();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Effect effect(module, row.hostVersion);

        // The record can be null here; the host opcodes checked below are logged for both rows.
        EXPECT_EQ(effect.record() != nullptr, row.made);
        const std::vector<int> opcodes = effect.hostOpcodes();
        ASSERT_FALSE(opcodes.empty());
        // Whatever the outcome, the entry's first question to the host is its version.
        EXPECT_EQ(opcodes.front(), audioMasterVersion);
    }
    // Called with no host callback at all, the entry returns no effect.
    EXPECT_EQ(module.main()(nullptr), nullptr);
}

TEST(Vst2Entry, RecordDescribesThePhaser)
{
    Module module(Vst2Host::lumenfoldModulePath());
    ASSERT_TRUE(module.loaded()) << module.error();
    Effect effect(module);
    // The record stays owned by the Effect wrapper; this test only reads its fields.
    const AEffect* record = effect.record();
    ASSERT_NE(record, nullptr);

    EXPECT_EQ(record->magic, 0x56737450);    // 'VstP'
    EXPECT_EQ(record->uniqueID, 0x516C7833); // 'Q' 0x51, 'l' 0x6C, 'x' 0x78, '3' 0x33
    EXPECT_EQ(record->numInputs, 2);
    EXPECT_EQ(record->numOutputs, 2);
    EXPECT_EQ(record->numParams, kParameterCount);
    EXPECT_EQ(record->numPrograms, 1);
    // The flags must be exactly this set: any extra bit, or a missing one, fails.
    EXPECT_EQ(record->flags, effFlagsCanReplacing | effFlagsProgramChunks | effFlagsHasEditor);
    EXPECT_EQ(record->version, 1000); // "1.0.0.0"
    EXPECT_NE(record->processReplacing, nullptr);
    EXPECT_NE(record->process, nullptr);
    EXPECT_NE(record->setParameter, nullptr);
    EXPECT_NE(record->getParameter, nullptr);
    EXPECT_NE(record->dispatcher, nullptr);
}

// A fresh instance needs no start for these queries, and none is made.
TEST(Vst2Entry, DispatcherTellsWhatThePlugInIs)
{
    Module module(Vst2Host::lumenfoldModulePath());
    Effect effect(module);
    ASSERT_NE(effect.record(), nullptr);

    EXPECT_EQ(effect.text(effGetEffectName), "LMFD");
    EXPECT_EQ(effect.text(effGetProductString), "LMFD");
    EXPECT_EQ(effect.text(effGetVendorString), "Owlbright");
    EXPECT_EQ(effect.dispatch(effGetVendorVersion), 1000);
    EXPECT_EQ(effect.dispatch(effGetVstVersion), 2400);
    EXPECT_EQ(effect.dispatch(effGetPlugCategory), kPlugCategEffect);

    const struct
    {
        const char* what;
        VstIntPtr answer;
    } canDo[] = {{"receiveVstEvents", 1},  {"receiveVstMidiEvent", 1}, {"bypass", 1}, {"sendVstEvents", -1},
                 {"sendVstMidiEvent", -1}, {"flyToTheMoon", 0},        {"", 0}};
    for (const auto& row : canDo) {
        // The name is copied into a std::string because the dispatcher takes a non-const pointer.
        std::string what = row.what;
        EXPECT_EQ(effect.dispatch(effCanDo, 0, 0, what.data()), row.answer) << row.what;
    }
}

TEST(Vst2Entry, EachMainCallGivesAnIndependentInstance)
{
    Module module(Vst2Host::lumenfoldModulePath());
    auto first = std::make_unique<Effect>(module);
    Effect second(module);
    ASSERT_NE(first->record(), nullptr);
    ASSERT_NE(second.record(), nullptr);
    // Two main calls must return two distinct records, not one shared record.
    ASSERT_NE(first->record(), second.record());
    first->start(kSampleRate, kBlockSize);
    second.start(kSampleRate, kBlockSize);

    // Only the first effect is set fully dry; the second keeps its default of 0.5, which the next
    // line checks.
    first->setParameter(kDryWet, 0.0f);
    EXPECT_EQ(second.getParameter(kDryWet), 0.5f); // its own default, Dry/Wet 50

    const Signal input = noise(kBlockSize, 1);
    // Dry/Wet 0 passes the input bit for bit, while the second effect at 50 changes it, which
    // shows that the setting did not carry over to it.
    EXPECT_TRUE(sameSignal(render(*first, input, {kBlockSize}), input));
    const Signal secondOut = render(second, input, {kBlockSize});
    EXPECT_FALSE(sameSignal(secondOut, input));

    // The second lives on without the first.
    first.reset();
    // After the first effect is destroyed, the second still takes settings and renders, so no
    // state it needs went with the first.
    second.setParameter(kDryWet, 0.0f);
    EXPECT_TRUE(sameSignal(render(second, input, {kBlockSize}), input));
}

// ---------------------------------------------------------------------------
// Lifecycle

TEST(Vst2Lifecycle, OpenResumeProcessSuspendClose)
{
    // The test effect logs each call it gets, which lets the test see what the wrapper forwards to
    // it.
    Module module(testEffectPath("Effect"));
    ASSERT_TRUE(module.loaded()) << module.error();
    TestEffectLog& log = logOf(module);
    Effect effect(module);
    ASSERT_NE(effect.record(), nullptr);
    // Drops the calls made while the effect was being created, so that only the calls made by
    // start are checked.
    log.count = 0;

    effect.start(kSampleRate, 256);

    // The log keeps the sample rate as a number, so 48000.0f shows up as 48000.
    EXPECT_EQ(log.sampleRate, 48000);
    EXPECT_FALSE(calls(log, {TestEffectCall::kActivate}).empty());

    // The test effect's defaults: gain 1, offset 0, so out is in.
    const Signal input = sixteenths(256);
    log.count = 0;
    EXPECT_TRUE(sameSignal(render(effect, input, {256}), input));
    EXPECT_EQ(log.count, 1);
    // A 256-frame block reaches the test effect as a single processFrame entry, whose a and b
    // fields are both 2.
    EXPECT_EQ(log.calls[0].kind, TestEffectCall::kProcessFrame);
    EXPECT_EQ(log.calls[0].a, 2);
    EXPECT_EQ(log.calls[0].b, 2);

    // Suspending makes processReplacing write silence over the 0.5 marker, and the test effect
    // gets no call at all.
    effect.dispatch(effMainsChanged, 0, 0);
    log.count = 0;
    Signal output = filled(256, 0.5f);
    render(effect, input, output, {256});
    EXPECT_TRUE(sameSignal(output, filled(256, 0.0f)));
    EXPECT_EQ(log.count, 0);

    effect.close();
    // After close, the wrapper no longer holds a record.
    EXPECT_EQ(effect.record(), nullptr);
}

TEST(Vst2Lifecycle, BlockLongerThanAnnouncedIsProcessedInAnnouncedPieces)
{
    const struct
    {
        const char* name;
        int blockSize;
        int frames;
        bool accumulate;
        std::vector<std::string> pieces;
    } cases[] = {
        {"Longer",
         256,
         1000,
         false,
         {"processBuffers(2,256)", "processBuffers(2,256)", "processBuffers(2,256)",
          "processBuffers(2,232)"}},
        {"TwiceAnnounced", 256, 512, false, {"processBuffers(2,256)", "processBuffers(2,256)"}},
        {"Announced", 256, 256, false, {"processBuffers(2,256)"}},
        {"Shorter", 256, 100, false, {"processBuffers(2,100)"}},
        {"LongerAccumulating",
         256,
         600,
         true,
         {"processBuffers(2,256)", "processBuffers(2,256)", "processBuffers(2,88)"}},
    };
    // The Blocks variant logs each processBuffers call with its channel count and frame count,
    // which is what the pieces list holds.
    Module module(testEffectPath("Blocks"));
    ASSERT_TRUE(module.loaded()) << module.error();
    TestEffectLog& log = logOf(module);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Effect effect(module);
        ASSERT_NE(effect.record(), nullptr);
        effect.start(kSampleRate, row.blockSize);
        const Signal input = sixteenths(row.frames);
        // Gain 1 and offset 0: each sample is its input, plus 0.25 where it accumulates.
        const float before = row.accumulate ? 0.25f : -7.0f;
        Signal output = filled(row.frames, before);
        log.count = 0;

        // The whole row is handed over as one block, longer than announced in the first and last
        // rows.
        render(effect, input, output, {row.frames}, row.accumulate);

        EXPECT_EQ(calls(log, {TestEffectCall::kProcessBuffers}), row.pieces);
        Signal expected = input;
        for (auto& channel : expected) {
            for (float& x : channel) {
                x = row.accumulate ? x + 0.25f : x;
            }
        }
        EXPECT_TRUE(sameSignal(output, expected));
    }
}

// The sanitizer build checks that every cycle gives back what it took.
TEST(Vst2Lifecycle, HundredOpenCloseCycles)
{
    // Leak and use-after-free checks come from the sanitizer build; the loop itself only checks
    // that each cycle gets a record and renders finite samples.
    Module module(Vst2Host::lumenfoldModulePath());
    ASSERT_TRUE(module.loaded()) << module.error();
    const Signal input = noise(64, 2);
    for (int cycle = 0; cycle < 100; ++cycle) {
        Effect effect(module);
        ASSERT_NE(effect.record(), nullptr) << "cycle " << cycle;
        effect.start(kSampleRate, 64);
        apply(effect, kSweep);
        ASSERT_TRUE(finite(render(effect, input, {64}))) << "cycle " << cycle;
        // Every other cycle closes while still resumed.
        if (cycle % 2 == 0) {
            effect.dispatch(effMainsChanged, 0, 0);
        }
        effect.close();
    }
}

// ---------------------------------------------------------------------------
// Processing

TEST(Vst2Processing, EqualsTheVst3InterfaceBitForBit)
{
    const struct
    {
        const char* name;
        std::vector<int> blocks;
        bool inPlace;
    } cases[] = {
        {"AnnouncedBlocks", {512, 512, 512, 512}, false},
        {"OneLongBlock", {2048}, false},
        {"UnevenBlocks", {1, 700, 1024, 323}, false},
        {"InPlace", {512, 1536}, true}, // the host's output buffers are the input
    };
    const Signal input = noise(2048, 7);
    // The reference is rendered once, through VST3 in 512-frame blocks; every VST2 block split
    // must reproduce it bit for bit, so splitting a signal into blocks must not change the result.
    const Signal expected = renderVst3(input, kSweep, kBlockSize);
    Module module(Vst2Host::lumenfoldModulePath());
    ASSERT_TRUE(module.loaded()) << module.error();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Effect effect(module);
        ASSERT_NE(effect.record(), nullptr);
        effect.start(kSampleRate, kBlockSize);
        apply(effect, kSweep);

        // Each row uses a fresh effect, so no filter history carries over from the row before.
        const Signal output =
            row.inPlace ? renderInPlace(effect, input, row.blocks) : render(effect, input, row.blocks);
        EXPECT_TRUE(sameSignal(output, expected));
    }
    // The sweep is heard: the reference is neither the input nor silence.
    EXPECT_FALSE(sameSignal(expected, input));
    EXPECT_NE(expected[0][2047], 0.0f);
}

TEST(Vst2Processing, AccumulatingProcessAddsOntoWhatTheOutputHeld)
{
    // 1300 frames are processed as 512, 512 and 276 under the announced 512.
    const int frames = 1300; // longer than the announced block
    const Signal input = noise(frames, 3);
    Module module(Vst2Host::lumenfoldModulePath());
    Effect replacing(module);
    Effect accumulating(module);
    ASSERT_NE(replacing.record(), nullptr);
    ASSERT_NE(accumulating.record(), nullptr);
    for (Effect* effect : {&replacing, &accumulating}) {
        effect->start(kSampleRate, kBlockSize);
        apply(*effect, kSweep);
    }
    // The held signal stands for what the host's output buffer already contains.
    Signal held = noise(frames, 4);

    const Signal alone = render(replacing, input, {frames});
    Signal sum = held;
    render(accumulating, input, sum, {frames}, true);

    Signal expected = held;
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < frames; ++i) {
            // The expected result is one float addition per frame, so the accumulating path must
            // add its own output onto the held frame with exactly that addition.
            expected[c][i] = held[c][i] + alone[c][i];
        }
    }
    EXPECT_TRUE(sameSignal(sum, expected));
}

TEST(Vst2Processing, BypassPassesTheInputExactly)
{
    Module module(Vst2Host::lumenfoldModulePath());
    Effect effect(module);
    ASSERT_NE(effect.record(), nullptr);
    effect.start(kSampleRate, kBlockSize);
    apply(effect, kSweep);
    const Signal input = noise(kBlockSize, 5);

    EXPECT_EQ(effect.dispatch(effCanDo, 0, 0, const_cast<char*>("bypass")), 1);
    // Host bypass opcode 44, with 1 in its value argument, switches bypass on and also shows up in
    // the Bypass parameter.
    EXPECT_EQ(effect.dispatch(kHostSetBypass, 0, 1), 1);
    EXPECT_EQ(effect.getParameter(kBypass), 1.0f);
    // Bypassed, the output is the input bit for bit, even with the sweep set.
    EXPECT_TRUE(sameSignal(render(effect, input, {kBlockSize}), input));

    // A value of 0 switches bypass off again, and the sweep is heard once more.
    EXPECT_EQ(effect.dispatch(kHostSetBypass, 0, 0), 1);
    EXPECT_EQ(effect.getParameter(kBypass), 0.0f);
    EXPECT_FALSE(sameSignal(render(effect, input, {kBlockSize}), input));
}

TEST(Vst2Processing, PlaceholderNumberOfTheBypassOpcodeIsNotAnswered)
{
    Module module(Vst2Host::lumenfoldModulePath());
    Effect effect(module);
    ASSERT_NE(effect.record(), nullptr);
    // The header's effSetBypass is a different number from 44, so the two opcodes are not aliases.
    EXPECT_NE(static_cast<int>(effSetBypass), kHostSetBypass);
    // Sent under the header's number, the request gets 0 and leaves bypass off.
    EXPECT_EQ(effect.dispatch(effSetBypass, 0, 1), 0);
    EXPECT_EQ(effect.getParameter(kBypass), 0.0f);
}

// ---------------------------------------------------------------------------
// Parameters

TEST(Vst2Parameters, NamesFollowThePublicationOrderCutToSevenBytes)
{
    // Ids 0..7, 32768..32770, 2056, 2048, 2050, 2051, 2049, 2052, 2054, 2053,
    // 2055; each name in 8 bytes with its terminator.
    const char* names[kParameterCount] = {"Rate",    "Wavefor", "Frequen", "Resonan", "Depth",
                                          "Dry/Wet", "ORDER",   "Mod Sou", "B1",      "B2",
                                          "B3",      "Bypass",  "PitchBe", "MIDI Vo", "MIDI Pa",
                                          "MIDI Mo", "MIDI Ex", "MIDI Ch", "MIDI Su", "All Not"};
    // The names list follows index order 0..19, not the id order given in the comment above.
    Module module(Vst2Host::lumenfoldModulePath());
    Effect effect(module);
    ASSERT_NE(effect.record(), nullptr);
    ASSERT_EQ(effect.record()->numParams, kParameterCount);
    for (int i = 0; i < kParameterCount; ++i) {
        // effect.text reads the name the dispatcher wrote; each is at most seven characters, for
        // example "Frequency" arrives as "Frequen".
        EXPECT_EQ(effect.text(effGetParamName, i), names[i]) << "index " << i;
        // Each of the 20 parameters, including the MIDI ones, answers 1 to effCanBeAutomated.
        EXPECT_EQ(effect.dispatch(effCanBeAutomated, i), 1) << "index " << i;
    }
}

TEST(Vst2Parameters, LabelsAndDisplays)
{
    const struct
    {
        const char* name;
        int index;
        float value;
        const char* label;
        const char* display;
    } cases[] = {
        // Units padded with spaces lose the spaces.
        {"RateTop", kRate, 1.0f, "Hz", "10.00"},
        {"FrequencyTopCut", kFrequency, 1.0f, "Hz", "20000.0"}, // "20000.00" in 7 bytes
        {"FrequencyBottom", kFrequency, 0.0f, "Hz", "1.00"},
        {"DepthSixty", kDepth, 0.6f, "", "60.00"}, // all-space units
        {"DryWetSeventy", kDryWet, 0.7f, "", "70.00"},
        {"WaveformLast", kWaveform, 1.0f, "", "square"},
        {"OrderSecond", kOrder, 1.0f, "", "SECOND"},
        {"ModSourceLfo", kModSource, 0.5f, "", "LFO"},
        {"BypassOn", kBypass, 1.0f, "", "1.0000"},
        {"MidiVolumeHalf", kMidiVolume, 0.5f, "", "0.5"},
    };
    // All rows share one effect; each row sets its own parameter before reading it back, so rows
    // do not depend on their order.
    Module module(Vst2Host::lumenfoldModulePath());
    Effect effect(module);
    ASSERT_NE(effect.record(), nullptr);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // For WaveformLast, a value of 1.0 selects the last waveform item, "square"; the chunk
        // test writes it as plain value 3.
        effect.setParameter(row.index, row.value);

        // The label is the parameter's unit with its spaces removed, so a unit made only of spaces
        // gives an empty label.
        EXPECT_EQ(effect.text(effGetParamLabel, row.index), row.label);
        EXPECT_EQ(effect.text(effGetParamDisplay, row.index), row.display);
    }
}

TEST(Vst2Parameters, SetIsReadBackAtOnceAndHeardInTheNextBlock)
{
    Module module(Vst2Host::lumenfoldModulePath());
    Effect effect(module);
    ASSERT_NE(effect.record(), nullptr);
    effect.start(kSampleRate, kBlockSize);
    apply(effect, kSweep);
    // Each value set is read back exactly, with no change from a round trip through plain values.
    for (const Setting& setting : kSweep) {
        EXPECT_EQ(effect.getParameter(setting.index), setting.value) << "index " << setting.index;
    }
    const Signal input = noise(kBlockSize, 6);
    EXPECT_FALSE(sameSignal(render(effect, input, {kBlockSize}), input));

    // The change is set between two blocks; the very next block already renders fully dry.
    effect.setParameter(kDryWet, 0.0f);

    EXPECT_EQ(effect.getParameter(kDryWet), 0.0f);
    EXPECT_TRUE(sameSignal(render(effect, input, {kBlockSize}), input));
    // A change the host made itself is not reported back to it.
    EXPECT_TRUE(effect.automations().empty());
}

// Each row gets a fresh effect, so a refused text leaves the default: Dry/Wet 0.5 for 50, and
// ORDER 0.
TEST(Vst2Parameters, TextIsParsedByTheParameter)
{
    const struct
    {
        const char* name;
        int index;
        const char* text;
        VstIntPtr answer;
        float value; // afterwards
    } cases[] = {
        {"DryWetNumber", kDryWet, "70", 1, 0.7f},           {"DepthNumber", kDepth, "25", 1, 0.25f},
        {"OrderItem", kOrder, "SECOND", 1, 1.0f},           {"ModSourceItem", kModSource, "SELF", 1, 1.0f},
        {"WaveformItem", kWaveform, "saw", 1, 1.0f / 3.0f}, {"DryWetWord", kDryWet, "loud", 0, 0.5f},
        {"OrderUnknownItem", kOrder, "THIRD", 0, 0.0f},     {"DryWetEmpty", kDryWet, "", 0, 0.5f},
    };
    Module module(Vst2Host::lumenfoldModulePath());
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Effect effect(module);
        ASSERT_NE(effect.record(), nullptr);
        std::string text = row.text;

        // The answer is 1 when the text parsed and 0 when it did not; a number such as "70" is
        // taken in the parameter's own units.
        EXPECT_EQ(effect.dispatch(effString2Parameter, row.index, 0, text.data()), row.answer);
        EXPECT_EQ(effect.getParameter(row.index), row.value);
    }
}

// ---------------------------------------------------------------------------
// MIDI

TEST(Vst2Midi, MessagesReachTheEffect)
{
    const struct
    {
        const char* name;
        const char* variant;
        std::vector<MidiMessage> messages;
        std::vector<std::string> expected;
    } cases[] = {
        // Controllers travel as the MIDI parameters, on channel 0 whatever their own.
        {"Volume", "Effect", {{0xB0, 7, 127, 0}}, {"midiMessage(0,176,7,127)"}},
        {"VolumeOnChannelSix", "Effect", {{0xB5, 7, 64, 0}}, {"midiMessage(0,176,7,64)"}},
        {"Pan", "Effect", {{0xB0, 10, 0, 0}}, {"midiMessage(0,176,10,0)"}},
        {"SustainDown", "Effect", {{0xB0, 64, 127, 0}}, {"midiMessage(0,176,64,127)"}},
        {"ModWheelTop", "Effect", {{0xB0, 1, 127, 0}}, {"modWheel(0,127)"}},
        {"AllNotesOff", "Effect", {{0xB0, 123, 0, 0}}, {"noteOff(0,0,0,1)"}},
        {"ChannelPressure", "Effect", {{0xD0, 100, 0, 0}}, {"midiMessage(0,208,100,0)"}},
        {"PitchBendTop", "Effect", {{0xE0, 127, 127, 0}}, {"pitchBend(0,8191,1)"}},
        {"PitchBendBottom", "Effect", {{0xE0, 0, 0, 0}}, {"pitchBend(0,-8192,-1)"}},
        // The last of the controls that learn controller 74 is "Learn B", id 19.
        {"LearnedController", "Effect", {{0xB0, 74, 127, 0}}, {"controlChanged(19)"}},
        // An effect takes no notes; an instrument takes them as they come.
        {"NoteOnToAnEffect", "Effect", {{0x90, 60, 100, 0}}, {}},
        {"NoteOnAndOff",
         "Instrument",
         {{0x92, 60, 100, 0}, {0x82, 60, 64, 10}},
         {"noteOn(2,60,100)", "noteOff(2,60,64,0)"}},
        {"NoteOnVelocityZero", "Instrument", {{0x90, 61, 0, 0}}, {"noteOff(0,61,0,0)"}},
        {"PolyPressure", "Instrument", {{0xA3, 62, 90, 0}}, {"midiMessage(3,160,62,90)"}},
        {"ProgramChange", "Instrument", {{0xC4, 5, 0, 0}}, {"midiMessage(4,192,5,0)"}},
        {"TimingClock", "Instrument", {{0xF8, 0, 0, 0}}, {"midiClock"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row loads its own module, so each row's log starts empty and the variant can differ
        // from row to row.
        Module module(testEffectPath(row.variant));
        ASSERT_TRUE(module.loaded()) << module.error();
        TestEffectLog& log = logOf(module);
        Effect effect(module);
        ASSERT_NE(effect.record(), nullptr);
        effect.start(kSampleRate, 64);
        const Signal input = sixteenths(64);
        log.count = 0;

        // sendMidi answers 1 for the list. The events only reach the effect in the render that
        // follows, so the log is read after that render.
        EXPECT_EQ(effect.sendMidi(row.messages), 1);
        render(effect, input, {64});

        EXPECT_EQ(calls(log, kMidiKinds), row.expected);
    }
}

TEST(Vst2Midi, EventInALongBlockArrivesInItsPiece)
{
    // Announced 64, handed 256: pieces start at 0, 64, 128 and 192. The
    // instrument renders 32-frame sub-blocks and takes an event before the
    // sub-block holding its offset, an offset on a sub-block's end included.
    const struct
    {
        const char* name;
        int deltaFrames;
        int frame;
    } cases[] = {
        {"FirstPiece", 5, 0},
        {"ThirdPieceFirstHalf", 150, 128},  // offset 22 in the piece at 128
        {"ThirdPieceSecondHalf", 170, 160}, // offset 42: the sub-block from 32
        {"PieceStart", 192, 192},
    };
    Module module(testEffectPath("Instrument"));
    ASSERT_TRUE(module.loaded()) << module.error();
    TestEffectLog& log = logOf(module);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A fresh effect per row makes the piece and sub-block positions start at frame 0 of this
        // render.
        Effect effect(module);
        ASSERT_NE(effect.record(), nullptr);
        effect.start(kSampleRate, 64);
        log.count = 0;

        // Traced through the pieces: delta 150 is offset 22 in the piece starting at 128, which
        // falls in sub-block 0..31, so the note is taken at 128; delta 170 is offset 42, in
        // sub-block 32..63, so it is taken at 160.
        effect.sendMidi({{0x90, 60, 100, row.deltaFrames}});
        render(effect, sixteenths(256), {256});

        // The block's first call comes before any of its frames.
        ASSERT_GT(log.count, 0);
        // Frames in the log count from the start of the render, so each note's frame is taken
        // relative to the first call.
        const int base = log.calls[0].frame;
        std::vector<int> frames;
        for (int i = 0; i < log.count; ++i) {
            if (log.calls[i].kind == TestEffectCall::kNoteOn) {
                frames.push_back(log.calls[i].frame - base);
            }
        }
        EXPECT_EQ(frames, std::vector<int>{row.frame});
    }
}

TEST(Vst2Midi, PitchBendCentreIsNoBend)
{
    Module module(testEffectPath("Effect"));
    ASSERT_TRUE(module.loaded()) << module.error();
    TestEffectLog& log = logOf(module);
    Effect effect(module);
    ASSERT_NE(effect.record(), nullptr);
    effect.start(kSampleRate, 64);
    log.count = 0;

    // The status byte is followed by the low 7 bits and then the high 7 bits: (0x40 << 7) | 0x00 =
    // 8192 = 0x2000.
    effect.sendMidi({{0xE0, 0x00, 0x40, 0}}); // 0x2000, the wheel at rest
    render(effect, sixteenths(64), {64});

    std::vector<TestEffectCall> bends;
    std::copy_if(log.calls, log.calls + log.count, std::back_inserter(bends),
                 [](const TestEffectCall& call) { return call.kind == TestEffectCall::kPitchBend; });
    ASSERT_EQ(bends.size(), 1u);
    // 0x2000 maps to the normalised centre 0.5, so 2 * 0.5 - 1 is exactly 0.
    EXPECT_EQ(bends[0].b, 0);
    EXPECT_EQ(bends[0].f, 0.0f);
}

// ---------------------------------------------------------------------------
// Chunks

TEST(Vst2Chunk, ChunkIsTheComponentState)
{
    // Exact plain values: Waveform 3 (square), Depth 25, Dry/Wet 75, ORDER 1,
    // Mod Source 1 (LFO), bypassed; the rest at their defaults.
    const std::vector<Setting> settings = {{kWaveform, 1.0f}, {kDepth, 0.25f},    {kDryWet, 0.75f},
                                           {kOrder, 1.0f},    {kModSource, 0.5f}, {kBypass, 1.0f}};
    // The plain values below are what the normalised settings above give: Depth 0.25 is 25,
    // Dry/Wet 0.75 is 75, Waveform 1.0 is item 3, and Mod Source 0.5 is item 1.
    PhaserState state;
    state.waveform = 3;
    state.depth = 25.0f;
    state.dryWet = 75.0f;
    state.order = 1;
    state.modSource = 1;
    state.bypass = 1;
    const ByteList expected = state.bytes();
    ASSERT_EQ(expected.size(), 42u);

    Module module(Vst2Host::lumenfoldModulePath());
    Effect effect(module);
    ASSERT_NE(effect.record(), nullptr);
    effect.start(kSampleRate, kBlockSize);
    apply(effect, settings);
    // A block is rendered before saving, as a host that plays between setting values and saving
    // would do.
    render(effect, noise(64, 8), {64});

    void* data = nullptr;
    // effGetChunk writes a pointer to the wrapper's own bytes into data and answers their size;
    // the host does not own that memory.
    const VstIntPtr size = effect.dispatch(effGetChunk, 0, 0, &data);
    ASSERT_EQ(size, 42);
    ASSERT_NE(data, nullptr);
    // The wrapper's memory stays readable across other calls until the next chunk.
    effect.text(effGetParamDisplay, kDryWet);
    effect.getParameter(kDryWet);
    render(effect, noise(64, 9), {64});
    const auto* bytes = static_cast<const uint8_t*>(data);
    EXPECT_EQ(ByteList(bytes, bytes + size), expected);
    // The same settings saved through VST3 give the same 42 bytes, so the chunk is the component
    // state and not a VST2-only format.
    EXPECT_EQ(vst3State(settings), expected);
}

TEST(Vst2Chunk, RoundTripBetweenTwoInstances)
{
    Module module(Vst2Host::lumenfoldModulePath());
    Effect source(module);
    Effect target(module);
    ASSERT_NE(source.record(), nullptr);
    ASSERT_NE(target.record(), nullptr);
    source.start(kSampleRate, kBlockSize);
    target.start(kSampleRate, kBlockSize);
    apply(source, {{kWaveform, 1.0f},
                   {kDepth, 0.25f},
                   {kDryWet, 0.75f},
                   {kOrder, 1.0f},
                   {kModSource, 0.5f},
                   {kBypass, 1.0f}});
    render(source, noise(64, 10), {64});
    // The chunk holds eight controls and a bypass flag; the loop below checks all 20 parameters
    // and their displays after loading it.
    const ByteList saved = source.chunk();
    ASSERT_EQ(saved.size(), 42u);

    // setChunk answers 1 on success, as the damaged-chunk cases show by answering 0.
    EXPECT_EQ(target.setChunk(saved), 1);

    EXPECT_EQ(target.chunk(), saved);
    for (int i = 0; i < kParameterCount; ++i) {
        EXPECT_EQ(target.getParameter(i), source.getParameter(i)) << "index " << i;
        EXPECT_EQ(target.text(effGetParamDisplay, i), source.text(effGetParamDisplay, i)) << "index " << i;
    }
    // Bypass came with the chunk.
    const Signal input = noise(kBlockSize, 11);
    // The source's bypass was set to 1, so after loading the target passes its input bit for bit.
    EXPECT_TRUE(sameSignal(render(target, input, {kBlockSize}), input));
}

TEST(Vst2Chunk, DamagedChunkIsRefused)
{
    // A well-formed state with Dry/Wet 75, used only as the source of the truncated case.
    const ByteList good = [] {
        PhaserState state;
        state.dryWet = 75.0f;
        return state.bytes();
    }();
    const struct
    {
        const char* name;
        ByteList bytes;
    } cases[] = {
        {"Empty", {}},
        {"ShorterThanTheHeader", ByteList(good.begin(), good.begin() + 7)},
    };
    Module module(Vst2Host::lumenfoldModulePath());
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Effect effect(module);
        ASSERT_NE(effect.record(), nullptr);
        effect.start(kSampleRate, kBlockSize);
        const ByteList before = effect.chunk();

        // A refused chunk answers 0 and changes nothing: the chunk, Dry/Wet at its default 0.5,
        // and finite output.
        EXPECT_EQ(effect.setChunk(row.bytes), 0);

        EXPECT_EQ(effect.chunk(), before);
        EXPECT_EQ(effect.getParameter(kDryWet), 0.5f);
        EXPECT_TRUE(finite(render(effect, noise(kBlockSize, 12), {kBlockSize})));
    }
}

// A host may save the moment after it set a value, with no block in between
// (suspended, or between blocks).
TEST(Vst2Chunk, ValueSetBeforeSavingIsInTheChunk)
{
    const struct
    {
        const char* name;
        // A captureless lambda converts to a plain function pointer, which lets each row carry its
        // action inside the table.
        void (*set)(Effect&);
        PhaserState expected;
    } cases[] = {
        {"SetParameter", [](Effect& effect) { effect.setParameter(kDryWet, 0.75f); },
         [] {
             PhaserState state;
             state.dryWet = 75.0f;
             return state;
         }()},
        {"String2Parameter",
         [](Effect& effect) {
             char text[] = "SECOND";
             effect.dispatch(effString2Parameter, kOrder, 0, text);
         },
         [] {
             PhaserState state;
             state.order = 1;
             return state;
         }()},
        {"SetBypass", [](Effect& effect) { effect.dispatch(kHostSetBypass, 0, 1); },
         [] {
             PhaserState state;
             state.bypass = 1;
             return state;
         }()},
    };
    Module module(Vst2Host::lumenfoldModulePath());
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Effect effect(module);
        ASSERT_NE(effect.record(), nullptr);
        effect.start(kSampleRate, kBlockSize);
        // Suspended right after start, so no block runs between the set and the save below.
        effect.dispatch(effMainsChanged, 0, 0);

        row.set(effect);

        // Each expected state differs from the defaults in exactly one field.
        EXPECT_EQ(effect.chunk(), row.expected.bytes());
    }
}

// Loading a chunk replaces whatever the host set before it.
TEST(Vst2Chunk, ChunkLoadedAfterASetPrevails)
{
    PhaserState loaded;
    loaded.dryWet = 75.0f;
    Module module(Vst2Host::lumenfoldModulePath());
    Effect effect(module);
    ASSERT_NE(effect.record(), nullptr);
    effect.start(kSampleRate, kBlockSize);
    // This value comes before the load, so the chunk's Dry/Wet 75 must replace it, and must not be
    // replaced by it during the next block.
    effect.setParameter(kDryWet, 0.0f);

    ASSERT_EQ(effect.setChunk(loaded.bytes()), 1);
    EXPECT_EQ(effect.getParameter(kDryWet), 0.75f);
    const Signal input = noise(kBlockSize, 13);
    const Signal output = render(effect, input, {kBlockSize});

    // After a block, both the parameter and the saved chunk still hold the loaded value.
    EXPECT_EQ(effect.getParameter(kDryWet), 0.75f);
    EXPECT_EQ(effect.chunk(), loaded.bytes());
    EXPECT_FALSE(sameSignal(output, input)); // Dry/Wet 0 would pass the input
}

// A chunk loaded while playing takes effect completely at the next block: the
// effect sounds as one that had the chunk before it was switched on.
TEST(Vst2Chunk, ChunkLoadedWhilePlayingSoundsAsLoadedBeforeResume)
{
    // The loaded state sets frequency, resonance, dry/wet and order; the other fields keep their
    // defaults.
    PhaserState loaded; // second order at 5000 Hz, no source, fully wet
    loaded.frequency = 5000.0f;
    loaded.resonance = 50.0f;
    loaded.dryWet = 100.0f;
    loaded.order = 1;
    Module module(Vst2Host::lumenfoldModulePath());
    Effect playing(module);
    Effect fresh(module);
    ASSERT_NE(playing.record(), nullptr);
    ASSERT_NE(fresh.record(), nullptr);
    playing.start(kSampleRate, kBlockSize);
    // Silence first, so the section's history is silence in both.
    Signal silence;
    silence[0].assign(kBlockSize, 0.0f);
    silence[1].assign(kBlockSize, 0.0f);
    // The playing effect has already processed a block before the chunk arrives, which is what
    // puts this load in the middle of playback.
    render(playing, silence, {kBlockSize});
    ASSERT_EQ(playing.setChunk(loaded.bytes()), 1);
    ASSERT_EQ(fresh.setChunk(loaded.bytes()), 1);
    // The fresh effect gets the chunk before start; the playing one gets it while resumed, and
    // both must then render the same four blocks bit for bit.
    fresh.start(kSampleRate, kBlockSize);

    const Signal input = noise(4 * kBlockSize, 15);
    EXPECT_TRUE(sameSignal(render(playing, input, {kBlockSize, kBlockSize, kBlockSize, kBlockSize}),
                           render(fresh, input, {kBlockSize, kBlockSize, kBlockSize, kBlockSize})));
}

// ---------------------------------------------------------------------------
// Threads

TEST(Vst2Threads, ParameterChangesFromAnotherThreadWhileBlocksAreProcessed)
{
    Module module(Vst2Host::lumenfoldModulePath());
    Effect effect(module);
    ASSERT_NE(effect.record(), nullptr);
    effect.start(kSampleRate, 256);
    apply(effect, kSweep);
    const Signal input = noise(256, 14);
    // The writer keeps going until 200 blocks were processed beside it.
    std::atomic<int> blocks{0};
    std::atomic<bool> done{false};

    // The writer automates two parameters from its own thread, while the test's thread renders.
    std::thread writer([&effect, &blocks, &done] {
        std::mt19937 random(15);
        std::uniform_real_distribution<float> value(0.0f, 1.0f);
        // The loop ends only once 200 blocks have been counted, so it is the render loop's
        // progress that decides how long the writer runs.
        while (blocks.load() < 200) {
            effect.setParameter(kDryWet, value(random));
            effect.setParameter(kDepth, value(random));
        }
        // The last write is fully dry and comes before done is set, so after the join both the
        // parameter and the next render are known.
        effect.setParameter(kDryWet, 0.0f);
        done.store(true);
    });
    bool allFinite = true;
    while (!done.load()) {
        // Once a block is not finite, && skips further renders but the count still rises, so the
        // writer still reaches 200 and stops.
        allFinite = allFinite && finite(render(effect, input, {256}));
        ++blocks;
    }
    writer.join();
    EXPECT_TRUE(allFinite);

    EXPECT_EQ(effect.getParameter(kDryWet), 0.0f);
    EXPECT_TRUE(sameSignal(render(effect, input, {256}), input));
}

// ---------------------------------------------------------------------------
// What a careless host may send

TEST(Vst2Robustness, NullPointersToOpcodesThatTakeOne)
{
    const struct
    {
        const char* name;
        int opcode;
        // The value argument; SetChunk gets 42, a valid chunk size, so only the null pointer is
        // wrong.
        VstIntPtr value;
    } cases[] = {
        {"GetParamName", effGetParamName, 0},
        {"GetParamLabel", effGetParamLabel, 0},
        {"GetParamDisplay", effGetParamDisplay, 0},
        {"String2Parameter", effString2Parameter, 0},
        {"GetEffectName", effGetEffectName, 0},
        {"GetVendorString", effGetVendorString, 0},
        {"GetProductString", effGetProductString, 0},
        {"GetProgramName", effGetProgramName, 0},
        {"SetProgramName", effSetProgramName, 0},
        {"GetProgramNameIndexed", effGetProgramNameIndexed, 0},
        {"CanDo", effCanDo, 0},
        {"GetChunk", effGetChunk, 0},
        {"SetChunk", effSetChunk, 42},
        {"ProcessEvents", effProcessEvents, 0},
        {"GetInputProperties", effGetInputProperties, 0},
        {"GetOutputProperties", effGetOutputProperties, 0},
        {"SetSpeakerArrangement", effSetSpeakerArrangement, 0},
    };
    Module module(Vst2Host::lumenfoldModulePath());
    Effect effect(module);
    ASSERT_NE(effect.record(), nullptr);
    effect.start(kSampleRate, kBlockSize);
    const ByteList before = effect.chunk();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Apart from the two chunk opcodes, answers are not checked; those calls only have to
        // return without harm.
        const VstIntPtr answer = effect.dispatch(row.opcode, 0, row.value, nullptr);
        if (row.opcode == effGetChunk || row.opcode == effSetChunk) {
            EXPECT_EQ(answer, 0);
        }
    }
    // No null-pointer call changed the state or stopped the effect rendering finite output.
    EXPECT_EQ(effect.chunk(), before);
    EXPECT_TRUE(finite(render(effect, noise(kBlockSize, 16), {kBlockSize})));
}

TEST(Vst2Robustness, IndexOutOfRange)
{
    const struct
    {
        const char* name;
        int index;
    } cases[] = {
        {"MinusOne", -1},
        {"ParameterCount", kParameterCount},
        {"Largest", std::numeric_limits<int>::max()},
        {"Smallest", std::numeric_limits<int>::min()},
    };
    Module module(Vst2Host::lumenfoldModulePath());
    Effect effect(module);
    ASSERT_NE(effect.record(), nullptr);
    effect.start(kSampleRate, kBlockSize);
    std::vector<float> values;
    for (int i = 0; i < kParameterCount; ++i) {
        values.push_back(effect.getParameter(i));
    }
    const ByteList before = effect.chunk();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The write is sent to the out-of-range index, and a render follows so that anything it
        // changed would take effect.
        effect.setParameter(row.index, 1.0f);
        render(effect, noise(64, 17), {64});

        // Each query on an out-of-range index answers 0 or the empty string.
        EXPECT_EQ(effect.getParameter(row.index), 0.0f);
        EXPECT_EQ(effect.text(effGetParamName, row.index), "");
        EXPECT_EQ(effect.text(effGetParamLabel, row.index), "");
        EXPECT_EQ(effect.text(effGetParamDisplay, row.index), "");
        char text[] = "1";
        EXPECT_EQ(effect.dispatch(effString2Parameter, row.index, 0, text), 0);
        EXPECT_EQ(effect.dispatch(effCanBeAutomated, row.index), 0);
        VstPinProperties pin{};
        // The effect has two inputs, so pin index 2 is one past the end, and -1 is tried for the
        // MinusOne row only.
        EXPECT_EQ(effect.dispatch(effGetInputProperties, row.index == -1 ? -1 : 2, 0, &pin), 0);
    }
    for (int i = 0; i < kParameterCount; ++i) {
        // None of the out-of-range writes changed any of the 20 parameters or the chunk.
        EXPECT_EQ(effect.getParameter(i), values[static_cast<std::size_t>(i)]) << "index " << i;
    }
    EXPECT_EQ(effect.chunk(), before);
}

TEST(Vst2Robustness, NonFiniteParameterValueIsIgnored)
{
    const struct
    {
        const char* name;
        float value;
    } cases[] = {
        {"NaN", std::numeric_limits<float>::quiet_NaN()},
        {"PlusInfinity", std::numeric_limits<float>::infinity()},
        {"MinusInfinity", -std::numeric_limits<float>::infinity()},
    };
    Module module(Vst2Host::lumenfoldModulePath());
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Effect effect(module);
        ASSERT_NE(effect.record(), nullptr);
        effect.start(kSampleRate, kBlockSize);
        // Dry/Wet is first set to 0, so an ignored value shows as input passed through bit for
        // bit, while an accepted one would not.
        effect.setParameter(kDryWet, 0.0f);

        effect.setParameter(kDryWet, row.value);

        EXPECT_EQ(effect.getParameter(kDryWet), 0.0f);
        const Signal input = noise(kBlockSize, 18);
        EXPECT_TRUE(sameSignal(render(effect, input, {kBlockSize}), input));
    }
}

TEST(Vst2Robustness, ProcessingWhileNotResumedGivesSilence)
{
    const struct
    {
        const char* name;
        bool opened;
        bool resumedAndSuspended;
    } cases[] = {
        {"BeforeOpen", false, false},
        {"OpenedOnly", true, false},
        {"AfterSuspend", true, true},
    };
    Module module(Vst2Host::lumenfoldModulePath());
    const Signal input = noise(kBlockSize, 19);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Effect effect(module);
        ASSERT_NE(effect.record(), nullptr);
        // This opens the effect and gives it a rate and block size without resuming it.
        if (row.opened) {
            effect.dispatch(effOpen);
            effect.dispatch(effSetSampleRate, 0, 0, nullptr, kSampleRate);
            effect.dispatch(effSetBlockSize, 0, kBlockSize);
        }
        if (row.resumedAndSuspended) {
            effect.dispatch(effMainsChanged, 0, 1);
            effect.dispatch(effMainsChanged, 0, 0);
        }
        // The 0.5 marker tells the two process calls apart: processReplacing must overwrite it
        // with silence, while the accumulating call must leave it as it is.
        Signal replaced = filled(kBlockSize, 0.5f);
        Signal accumulated = replaced;

        render(effect, input, replaced, {kBlockSize});
        render(effect, input, accumulated, {kBlockSize}, true);

        EXPECT_TRUE(sameSignal(replaced, filled(kBlockSize, 0.0f)));
        EXPECT_TRUE(sameSignal(accumulated, filled(kBlockSize, 0.5f)));
    }
}

TEST(Vst2Robustness, OddEventLists)
{
    Module module(testEffectPath("Instrument"));
    ASSERT_TRUE(module.loaded()) << module.error();
    TestEffectLog& log = logOf(module);
    Effect effect(module);
    ASSERT_NE(effect.record(), nullptr);
    effect.start(kSampleRate, 64);
    log.count = 0;

    // A null event list is answered with 1, as an empty list is on the next line.
    EXPECT_EQ(effect.dispatch(effProcessEvents, 0, 0, nullptr), 1);
    EXPECT_EQ(effect.sendMidi({}), 1);
    // A list holding a null entry and a system-exclusive event around one note.
    VstMidiEvent note{};
    note.type = kVstMidiType;
    note.byteSize = sizeof note;
    note.midiData[0] = 0x90;
    note.midiData[1] = 64;
    note.midiData[2] = 127;
    VstMidiSysexEvent sysex{};
    sysex.type = kVstSysExType;
    sysex.byteSize = sizeof sysex;
    // VstEvents declares only a short events array, so this storage provides room for three
    // pointers after numEvents; the VstIntPtr elements keep it aligned for pointers.
    std::vector<VstIntPtr> storage(sizeof(VstEvents) / sizeof(VstIntPtr) + 4, 0);
    auto* list = reinterpret_cast<VstEvents*>(storage.data());
    list->numEvents = 3;
    list->events[0] = nullptr;
    list->events[1] = reinterpret_cast<VstEvent*>(&sysex);
    list->events[2] = reinterpret_cast<VstEvent*>(&note);
    EXPECT_EQ(effect.dispatch(effProcessEvents, 0, 0, list), 1);
    EXPECT_TRUE(finite(render(effect, sixteenths(64), {64})));

    // The null entry and the system-exclusive event leave no trace; only the note reaches the
    // instrument, on channel 0.
    EXPECT_EQ(calls(log, kMidiKinds), std::vector<std::string>{"noteOn(0,64,127)"});
}

TEST(Vst2Robustness, ZeroOrNegativeFrameCountLeavesTheOutput)
{
    Module module(Vst2Host::lumenfoldModulePath());
    Effect effect(module);
    ASSERT_NE(effect.record(), nullptr);
    effect.start(kSampleRate, kBlockSize);
    const Signal input = noise(16, 20);
    // The extreme negative count makes sure the count is not used before it has been checked.
    for (int frames : {0, -1, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(frames);
        Signal output = filled(16, 0.5f);
        // Both process calls must leave the 0.5 marker untouched.
        render(effect, input, output, {frames});
        render(effect, input, output, {frames}, true);
        EXPECT_TRUE(sameSignal(output, filled(16, 0.5f)));
    }
}

// A host should announce a new block size only while suspended; one that
// does so while resumed must still get whole, correct blocks. Run in a child
// process, so that an overrun fails this test rather than ending the run.
TEST(Vst2Robustness, BlockSizeRaisedWhileResumed)
{
    // The threadsafe style runs the death test by executing the test binary again, which avoids
    // forking a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto raiseAndAccumulate = [] {
        Module module(testEffectPath("Effect"));
        Effect effect(module);
        if (!effect.record()) {
            // Exit code 2 marks a missing record, so it is told apart from a wrong result (1) in
            // the child's exit status.
            std::exit(2);
        }
        effect.start(kSampleRate, 64);
        // The announced size goes from 64 to 4096 while resumed, and a 4096-frame block follows
        // straight away.
        effect.dispatch(effSetBlockSize, 0, 4096);
        const Signal input = sixteenths(4096);
        Signal output = filled(4096, 0.25f);

        render(effect, input, output, {4096}, true);

        // Gain 1, offset 0: the input added onto 0.25.
        Signal expected = input;
        for (auto& channel : expected) {
            for (float& x : channel) {
                x += 0.25f;
            }
        }
        const bool right = sameSignal(output, expected);
        effect.close();
        // Only a result that is right bit for bit exits 0, the code EXPECT_EXIT waits for; an
        // overrun that crashes the child fails the same way.
        std::exit(right ? 0 : 1);
    };
    EXPECT_EXIT(raiseAndAccumulate(), ::testing::ExitedWithCode(0), "");
}

} // namespace

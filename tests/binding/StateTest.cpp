// The component state through the built modules: its bytes, built here by
// hand from the control lists, how damaged streams are read, and the
// controller catching up with a stored state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "HostProcessData.h"
#include "LumenfoldStateBytes.h"
#include "ModuleHost.h"
#include "TestEffectLog.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "public.sdk/source/common/memorystream.h"

namespace {

using namespace TestHost;

constexpr ParamID kBypass = 2056;

struct Plugin
{
    explicit Plugin(const std::string& path) : module(path), instance(module) {}

    Module module;
    Instance instance;
};

void start(Plugin& plugin)
{
    ASSERT_TRUE(plugin.module.loaded()) << plugin.module.error();
    ASSERT_NE(plugin.instance.component, nullptr);
    ASSERT_EQ(plugin.instance.initialize(), kResultOk);
    ASSERT_EQ(plugin.instance.setArrangement(SpeakerArr::kStereo, SpeakerArr::kStereo), kResultTrue);
    ASSERT_EQ(plugin.instance.setup(44100.0), kResultOk);
    ASSERT_EQ(plugin.instance.activate(), kResultOk);
}

tresult loadController(IEditController* controller, ByteList bytes)
{
    MemoryStream stream(bytes.data(), static_cast<TSize>(bytes.size()));
    return controller->setComponentState(&stream);
}

// Parameter changes through a process call, as a host automates.
void automate(Plugin& plugin, const std::vector<std::pair<ParamID, ParamValue>>& values)
{
    struct Changes
    {
        ParameterChanges list;
    };
    auto changes = std::make_unique<Changes>();
    for (const auto& value : values) {
        changes->list.add(value.first, value.second);
    }
    AudioBuffers buffers(2, 32);
    ProcessData data;
    buffers.attach(data, 32);
    data.inputParameterChanges = &changes->list;
    ASSERT_EQ(plugin.instance.processor->process(data), kResultOk);
}

// One block of `frames` of a fixed signal (or silence), its left and right
// outputs after it.
std::vector<float> render(Plugin& plugin, int32 frames, bool silent = false)
{
    AudioBuffers buffers(2, frames);
    for (int32 i = 0; i < frames && !silent; ++i) {
        buffers.in[0][i] = static_cast<float>(std::sin(0.05 * i)) * 0.5f;
        buffers.in[1][i] = static_cast<float>(std::cos(0.031 * i)) * 0.5f;
    }
    ProcessData data;
    buffers.attach(data, frames);
    EXPECT_EQ(plugin.instance.processor->process(data), kResultOk);
    std::vector<float> out = buffers.out[0];
    out.insert(out.end(), buffers.out[1].begin(), buffers.out[1].end());
    return out;
}

ByteList withLength(ByteList bytes, std::size_t length)
{
    bytes.resize(length);
    return bytes;
}

// ---------------------------------------------------------------------------
// Layout

TEST(StateLayout, LumenfoldWritesHeaderEightValuesAndBypass)
{
    Plugin plugin(lumenfoldModulePath());
    start(plugin);

    const ByteList defaults = saved(plugin.instance.component);
    EXPECT_EQ(defaults.size(), 42u); // 8 + 8 * 4 + 2
    EXPECT_EQ(defaults, lumenfoldState(kDefaults, 0));

    automate(plugin, {{kBypass, 1.0}});
    EXPECT_EQ(saved(plugin.instance.component), lumenfoldState(kDefaults, 1));
}

TEST(StateLayout, EveryControlWithAVariableIsStoredByItsKind)
{
    Plugin plugin(testEffectModulePath("Effect"));
    start(plugin);

    // int Steps, float Gain, double Offset, uint Mode, log-scale float Cutoff,
    // the meter (nothing), uint Toggle, the unpublished float Hidden, floats
    // Learn A and Learn B: 8 + 4 + 4 + 8 + 4 + 4 + 0 + 4 + 4 + 4 + 4 + 2 = 50.
    const ByteList expected = Bytes()
                                  .u64(0)
                                  .i32(3)
                                  .f32(1.0f)
                                  .f64(0.0)
                                  .u32(0)
                                  .f32(2020.0f)
                                  .u32(0)
                                  .f32(0.25f)
                                  .f32(0.0f)
                                  .f32(0.0f)
                                  .u16(0)
                                  .data;
    const ByteList state = saved(plugin.instance.component);
    EXPECT_EQ(state.size(), 50u);
    EXPECT_EQ(state, expected);
}

// ---------------------------------------------------------------------------
// Restoring

TEST(StateRestore, RoundTripBetweenInstancesIsBitExact)
{
    Plugin source(lumenfoldModulePath());
    Plugin target(lumenfoldModulePath());
    start(source);
    start(target);
    automate(source, {{0, 0.3},
                      {1, 0.7},
                      {2, 0.123456789},
                      {3, 0.9},
                      {4, 0.2},
                      {5, 0.61},
                      {6, 1.0},
                      {7, 0.5},
                      {kBypass, 1.0}});
    const ByteList state = saved(source.instance.component);
    ASSERT_NE(state, lumenfoldState(kDefaults, 0));

    EXPECT_EQ(load(target.instance.component, state), kResultOk);

    EXPECT_EQ(saved(target.instance.component), state);
}

TEST(StateRestore, HeaderValueIsIgnored)
{
    Plugin plugin(lumenfoldModulePath());
    start(plugin);

    EXPECT_EQ(load(plugin.instance.component, lumenfoldState(kStored, 1, 0x0102030405060708ull)), kResultOk);

    EXPECT_EQ(saved(plugin.instance.component), lumenfoldState(kStored, 1));
}

TEST(StateRestore, ShortOrLongStreamsRestoreWhatTheyHold)
{
    // The instance holds kOriginal with bypass on; the stream brings kStored
    // with bypass off, cut or extended.
    constexpr LumenfoldValues kOriginal = {2.5f, 3, 440.0f, 50.0f, 60.0f, 20.0f, 0, 2};
    const ByteList incoming = lumenfoldState(kStored, 0);
    const ByteList original = lumenfoldState(kOriginal, 1);
    // A value cut short keeps what it was, whatever its kind.
    LumenfoldValues firstTwo = kOriginal; // Rate and Waveform read, Frequency cut
    firstTwo.rate = kStored.rate;
    firstTwo.waveform = kStored.waveform;
    LumenfoldValues firstOnly = kOriginal; // Rate read, Waveform (unsigned) cut
    firstOnly.rate = kStored.rate;
    const LumenfoldValues noneRead = kOriginal; // header only: Rate (float) cut
    ByteList longer = incoming;
    longer.insert(longer.end(), {1, 2, 3, 4, 5});

    const struct
    {
        const char* name;
        ByteList stream;
        tresult result;
        ByteList expected;
    } cases[] = {
        {"Empty", ByteList(), kResultFalse, original},
        {"InsideHeader", withLength(incoming, 7), kResultFalse, original},
        {"HeaderOnly", withLength(incoming, 8), kResultFalse, lumenfoldState(noneRead, 1)},
        {"InsideUnsigned", withLength(incoming, 14), kResultFalse, lumenfoldState(firstOnly, 1)},
        {"InsideFloat", withLength(incoming, 18), kResultFalse, lumenfoldState(firstTwo, 1)},
        {"BeforeBypass", withLength(incoming, 40), kResultFalse, lumenfoldState(kStored, 0)},
        {"InsideBypass", withLength(lumenfoldState(kStored, 1), 41), kResultFalse,
         lumenfoldState(kStored, 0)},
        {"ExtraBytes", longer, kResultOk, lumenfoldState(kStored, 0)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Plugin plugin(lumenfoldModulePath());
        start(plugin);
        ASSERT_EQ(load(plugin.instance.component, original), kResultOk);

        EXPECT_EQ(load(plugin.instance.component, row.stream), row.result);

        EXPECT_EQ(saved(plugin.instance.component), row.expected);
    }
}

TEST(StateRestore, NonFiniteValueRefusesTheWholeStream)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    LumenfoldValues nanRate = kStored;
    nanRate.rate = nan;
    LumenfoldValues infDryWet = kStored;
    infDryWet.dryWet = inf;
    LumenfoldValues minusInfDepth = kStored;
    minusInfDepth.depth = -inf;
    // Test effect: the double Offset not finite, everything else fine.
    const auto effectState = [](double offset) {
        return Bytes()
            .u64(0)
            .i32(7)
            .f32(1.5f)
            .f64(offset)
            .u32(2)
            .f32(300.0f)
            .u32(1)
            .f32(0.5f)
            .f32(0.75f)
            .f32(0.125f)
            .u16(1)
            .data;
    };

    const struct
    {
        const char* name;
        bool lumenfold;
        ByteList stream;
    } cases[] = {
        {"FloatNaN", true, lumenfoldState(nanRate, 1)},
        {"FloatInfinity", true, lumenfoldState(infDryWet, 1)},
        {"FloatMinusInfinity", true, lumenfoldState(minusInfDepth, 1)},
        {"DoubleNaN", false, effectState(std::numeric_limits<double>::quiet_NaN())},
        {"DoubleInfinity", false, effectState(std::numeric_limits<double>::infinity())},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Plugin plugin(row.lumenfold ? lumenfoldModulePath() : testEffectModulePath("Effect"));
        start(plugin);
        const ByteList before = saved(plugin.instance.component);

        EXPECT_EQ(load(plugin.instance.component, row.stream), kResultFalse);

        EXPECT_EQ(saved(plugin.instance.component), before);
    }
}

// What the component holds, read back from its own state.
struct ComponentHolds
{
    std::vector<double> plain; // by control position
    bool bypass;
};

ComponentHolds holds(IComponent* component)
{
    const ByteList bytes = saved(component);
    EXPECT_EQ(bytes.size(), 42u);
    ComponentHolds result{{}, bytes.size() == 42 && bytes[40] != 0};
    for (std::size_t offset = 8; offset + 4 <= 40 && bytes.size() == 42; offset += 4) {
        uint32_t bits = 0;
        std::memcpy(&bits, &bytes[offset], 4); // little-endian, as this machine
        const bool list = offset == 12 || offset == 32 || offset == 36;
        float value;
        std::memcpy(&value, &bits, 4);
        result.plain.push_back(list ? static_cast<double>(bits) : static_cast<double>(value));
    }
    return result;
}

TEST(StateController, ShowsWhatTheComponentHoldsWhateverTheStream)
{
    // Both sides hold kOriginal with bypass on; then both are given the same
    // stream, as a host restores a project. Whatever the component takes or
    // refuses, the parameters show exactly what it then holds.
    constexpr LumenfoldValues kOriginal = {2.5f, 3, 440.0f, 50.0f, 60.0f, 20.0f, 0, 2};
    LumenfoldValues infiniteFrequency = kStored;
    infiniteFrequency.frequency = std::numeric_limits<float>::infinity();
    LumenfoldValues outOfRange = kStored;
    outOfRange.resonance = 30000.0f;
    outOfRange.dryWet = -5.0f;
    outOfRange.waveform = 7;
    const ByteList incoming = lumenfoldState(kStored, 0);
    const struct
    {
        const char* name;
        ByteList stream;
        tresult result;
    } cases[] = {
        {"Complete", incoming, kResultOk},
        {"NonFiniteRefusedWithBypassOff", lumenfoldState(infiniteFrequency, 0), kResultFalse},
        {"HeaderOnly", withLength(incoming, 8), kResultFalse},
        {"InsideUnsigned", withLength(incoming, 14), kResultFalse},
        {"InsideFloat", withLength(incoming, 18), kResultFalse},
        {"BeforeBypass", withLength(incoming, 40), kResultFalse},
        {"OutOfRangeShownClamped", lumenfoldState(outOfRange, 0), kResultOk},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Plugin plugin(lumenfoldModulePath());
        start(plugin);
        IEditController* controller = plugin.instance.controller;
        ASSERT_EQ(load(plugin.instance.component, lumenfoldState(kOriginal, 1)), kResultOk);
        ASSERT_EQ(loadController(controller, lumenfoldState(kOriginal, 1)), kResultOk);

        EXPECT_EQ(load(plugin.instance.component, row.stream), row.result);
        EXPECT_EQ(loadController(controller, row.stream), row.result);

        const ComponentHolds now = holds(plugin.instance.component);
        ASSERT_EQ(now.plain.size(), 8u);
        for (ParamID id = 0; id < 8; ++id) {
            EXPECT_EQ(controller->getParamNormalized(id),
                      controller->plainParamToNormalized(id, now.plain[id]))
                << "parameter " << id;
        }
        EXPECT_EQ(controller->getParamNormalized(kBypass), now.bypass ? 1.0 : 0.0);
    }
}

// A state restored while the plug-in plays takes effect completely at the next
// block: the instance sounds exactly like one that had the state before it
// was activated (where set-up computes everything from the variables). It
// plays silence first, so the section's history is silence in both.
TEST(StateRestore, RestoredWhilePlayingSoundsAsRestoredBeforeStart)
{
    const struct
    {
        const char* name;
        LumenfoldValues values;
    } cases[] = {
        // Rate, Waveform, Frequency, Resonance, Depth, Dry/Wet, ORDER, source.
        {"SecondOrderAt5000WithoutASource", {0.01f, 0, 5000.0f, 50.0f, 0.0f, 100.0f, 1, 0}},
        {"SawLFOAt5Hz", {5.0f, 1, 1.0f, 20.0f, 80.0f, 100.0f, 1, 1}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Plugin playing(lumenfoldModulePath());
        start(playing);
        render(playing, 256, true);
        ASSERT_EQ(load(playing.instance.component, lumenfoldState(row.values, 0)), kResultOk);

        Plugin fresh(lumenfoldModulePath());
        ASSERT_EQ(fresh.instance.initialize(), kResultOk);
        ASSERT_EQ(load(fresh.instance.component, lumenfoldState(row.values, 0)), kResultOk);
        ASSERT_EQ(fresh.instance.setArrangement(SpeakerArr::kStereo, SpeakerArr::kStereo), kResultTrue);
        ASSERT_EQ(fresh.instance.setup(44100.0), kResultOk);
        ASSERT_EQ(fresh.instance.activate(), kResultOk);

        for (int block = 0; block < 4; ++block) {
            ASSERT_EQ(render(playing, 512), render(fresh, 512)) << "block " << block;
        }
    }
}

TEST(StateRestore, NextBlockNotifiesEveryControlInListOrderOnce)
{
    Plugin plugin(testEffectModulePath("Effect"));
    start(plugin);
    auto logOf = reinterpret_cast<TestEffectLogFunction>(plugin.module.symbol("lumenfoldTestEffectLog"));
    TestEffectLog& log = *logOf();
    const ByteList state = saved(plugin.instance.component);
    ASSERT_EQ(load(plugin.instance.component, state), kResultOk);
    log.count = 0;

    render(plugin, 32);
    render(plugin, 32);

    // Control ids 10 to 19 in list order, before the first frame; the second
    // block has nothing to catch up with.
    std::vector<int> kinds;
    std::vector<int> changed;
    for (int i = 0; i < log.count; ++i) {
        kinds.push_back(log.calls[i].kind);
        if (log.calls[i].kind == TestEffectCall::kControlChanged) {
            changed.push_back(log.calls[i].a);
        }
    }
    EXPECT_EQ(changed, (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    ASSERT_GE(kinds.size(), 11u);
    EXPECT_EQ(kinds[10], TestEffectCall::kProcessFrame);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), TestEffectCall::kControlChanged), 10);
}

TEST(StateRestore, NullStreamIsAnInvalidArgument)
{
    Plugin plugin(lumenfoldModulePath());
    start(plugin);

    EXPECT_EQ(plugin.instance.component->setState(nullptr), kInvalidArgument);
    EXPECT_EQ(plugin.instance.component->getState(nullptr), kInvalidArgument);
    EXPECT_EQ(plugin.instance.controller->setComponentState(nullptr), kInvalidArgument);
}

// ---------------------------------------------------------------------------
// The controller's view of the state

TEST(StateController, ComponentStateSetsTheParametersFromThePlainValues)
{
    Plugin plugin(lumenfoldModulePath());
    start(plugin);
    IEditController* controller = plugin.instance.controller;

    ASSERT_EQ(loadController(controller, lumenfoldState(kStored, 1)), kResultOk);

    // Range parameters: (plain - min) / (max - min) over the controls' float
    // ranges; lists: item / (items - 1).
    const auto range = [](float plain, float min, float max) {
        return (static_cast<double>(plain) - min) / (static_cast<double>(max) - min);
    };
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(0), range(5.0f, 0.01f, 10.0f));
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(1), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(2), range(1000.0f, 1.0f, 20000.0f));
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(3), 0.1);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(4), 0.25);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(5), 0.75);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(6), 1.0);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(7), 0.5);
    EXPECT_EQ(controller->getParamNormalized(kBypass), 1.0);
    // The parameters only: the effect keeps its values.
    EXPECT_EQ(saved(plugin.instance.component), lumenfoldState(kDefaults, 0));
}

TEST(StateController, ComponentStateReadsEveryKindAndSkipsTheMeter)
{
    Plugin plugin(testEffectModulePath("Effect"));
    start(plugin);
    IEditController* controller = plugin.instance.controller;
    const ParamValue meterBefore = controller->getParamNormalized(5);

    // Steps 7, Gain 1.5, Offset 0.5, Mode 1, Cutoff 2020, Toggle 1, Hidden
    // 0.125 (stored, no parameter), Learn A 0.75, Learn B 0.25, bypassed.
    const ByteList state = Bytes()
                               .u64(0)
                               .i32(7)
                               .f32(1.5f)
                               .f64(0.5)
                               .u32(1)
                               .f32(2020.0f)
                               .u32(1)
                               .f32(0.125f)
                               .f32(0.75f)
                               .f32(0.25f)
                               .u16(1)
                               .data;
    ASSERT_EQ(loadController(controller, state), kResultOk);

    EXPECT_DOUBLE_EQ(controller->getParamNormalized(0), 0.7);  // 7 of 0..10
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(1), 0.75); // 1.5 of 0..2
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(2), 0.75); // 0.5 of -1..1
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(3), 1.0 / 3.0);
    // The log curve puts min + (max - min) / 10 at the midpoint; single precision.
    EXPECT_NEAR(controller->getParamNormalized(4), 0.5, 1e-6);
    EXPECT_EQ(controller->getParamNormalized(5), meterBefore);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(6), 1.0);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(8), 0.75);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(9), 0.25);
    EXPECT_EQ(controller->getParamNormalized(kBypass), 1.0);
}

TEST(StateController, ParametersAndVariablesStayApartUntilTheControllerReads)
{
    Plugin plugin(lumenfoldModulePath());
    start(plugin);
    IEditController* controller = plugin.instance.controller;

    ASSERT_EQ(load(plugin.instance.component, lumenfoldState(kStored, 1)), kResultOk);

    // Still the defaults: Rate and Frequency at their minimum, Resonance 0.1
    // of 100, Dry/Wet 50 of 100, not bypassed.
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(0), 0.0);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(2), 0.0);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(3), static_cast<double>(0.1f) / 100.0);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(5), 0.5);
    EXPECT_EQ(controller->getParamNormalized(kBypass), 0.0);

    // And the state is the variables', whatever the parameter objects show.
    ASSERT_EQ(controller->setParamNormalized(5, 0.0), kResultOk);
    EXPECT_EQ(saved(plugin.instance.component), lumenfoldState(kStored, 1));
}

TEST(StateController, ControllerHasNoStateOfItsOwn)
{
    Plugin plugin(lumenfoldModulePath());
    start(plugin);
    MemoryStream stream;

    EXPECT_EQ(plugin.instance.controller->getState(&stream), kNotImplemented);
    EXPECT_EQ(plugin.instance.controller->setState(&stream), kNotImplemented);
}

} // namespace

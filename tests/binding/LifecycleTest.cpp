// The processor's life as a host drives it through the built module: buses,
// arrangements, processing set-up, activation, the controller's fixed answers
// and the orders of calls hosts are known to use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "HostProcessData.h"
#include "ModuleHost.h"
#include "TestEffectLog.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "public.sdk/source/common/memorystream.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using TestHost::Instance;
using TestHost::Module;

// "" is the phaser itself; anything else names a test-effect variant.
std::string modulePath(const std::string& variant)
{
    // An empty variant loads the phaser module; any other string loads that test-effect build.
    return variant.empty() ? TestHost::lumenfoldModulePath() : TestHost::testEffectModulePath(variant);
}

using Calls = std::vector<std::pair<int, int>>; // kind and first argument

// Reads the call log that the test-effect module exports. For the phaser, or any module without
// the symbol, log stays null and available() is false. clear() and calls() dereference log without
// checking, so call them only after available() has been checked.
class EffectLog
{
public:
    explicit EffectLog(const Module& module)
    {
        // The exported function returns a pointer to the module's own log, so calls recorded
        // inside the module show up here at once.
        auto function = reinterpret_cast<TestEffectLogFunction>(module.symbol("lumenfoldTestEffectLog"));
        log = function ? function() : nullptr;
    }

    bool available() const { return log != nullptr; }
    void clear() { log->count = 0; }

    // Copies the kind and first argument of each recorded call, in the order recorded, up to
    // count.
    Calls calls() const
    {
        Calls out;
        for (int i = 0; i < log->count; ++i) {
            out.emplace_back(log->calls[i].kind, log->calls[i].a);
        }
        return out;
    }

private:
    TestEffectLog* log = nullptr;
};

const std::pair<int, int> kActivateCall{TestEffectCall::kActivate, 0};

// Prepare records carry the integer sample rate as their first argument.
std::pair<int, int> prepareAt(int rate) { return {TestEffectCall::kPrepare, rate}; }

// Everything a host learns from an initialized instance, one line per item,
// so two publications compare line by line.
std::vector<std::string> publication(const Instance& instance)
{
    // Writes the four bus counts first, then one line per parameter, so a difference names the
    // exact item.
    std::vector<std::string> lines;
    // Lines longer than 512 bytes are cut off by snprintf, not overflowed.
    char line[512];
    for (auto [type, direction, name] :
         {std::make_tuple(kAudio, kInput, "audio in"), std::make_tuple(kAudio, kOutput, "audio out"),
          std::make_tuple(kEvent, kInput, "event in"), std::make_tuple(kEvent, kOutput, "event out")}) {
        std::snprintf(line, sizeof line, "%s: %d", name, instance.component->getBusCount(type, direction));
        lines.push_back(line);
    }
    const int32 count = instance.controller->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        // The result is not checked. The info starts zeroed, so a refused index shows up as a line
        // of zeros rather than as stale data.
        instance.controller->getParameterInfo(i, info);
        // %.17g prints each double with enough digits to round-trip, so any change in a default or
        // range shows as a text difference.
        std::snprintf(line, sizeof line,
                      "%u '%s' units '%s' flags %d steps %d default %.17g plain %.17g..%.17g", info.id,
                      TestHost::toUtf8(info.title).c_str(), TestHost::toUtf8(info.units).c_str(), info.flags,
                      info.stepCount, info.defaultNormalizedValue,
                      instance.controller->normalizedParamToPlain(info.id, 0.0),
                      instance.controller->normalizedParamToPlain(info.id, 1.0));
        lines.push_back(line);
    }
    return lines;
}

// The first line where two publications part, or "" when they agree.
std::string firstDifference(const std::vector<std::string>& actual, const std::vector<std::string>& expected)
{
    for (std::size_t i = 0; i < actual.size() || i < expected.size(); ++i) {
        const std::string a = i < actual.size() ? actual[i] : "<none>";
        const std::string e = i < expected.size() ? expected[i] : "<none>";
        if (a != e) {
            return "line " + std::to_string(i) + ": got " + a + ", expected " + e;
        }
    }
    return "";
}

// A host context that is only there to be held.
class HostContext : public FUnknown
{
public:
    VST3HOST_UNCOUNTED(FUnknown)
};

// One module with one instance of its class, for most tests.
class Hosted
{
public:
    // Members are built in declaration order, so the instance is created from an already loaded
    // module, and it is destroyed before the module.
    explicit Hosted(const std::string& variant) : module(modulePath(variant)), instance(module), log(module)
    {
    }

    Module module;
    Instance instance;
    EffectLog log;
};

class LifecycleOf : public testing::Test
{
protected:
    // Replaces any earlier module. The ASSERTs return only from this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void load(const std::string& variant)
    {
        hosted.reset(new Hosted(variant));
        ASSERT_TRUE(hosted->module.loaded()) << hosted->module.error();
        ASSERT_NE(hosted->instance.component, nullptr);
        ASSERT_NE(hosted->instance.processor, nullptr);
        ASSERT_NE(hosted->instance.controller, nullptr);
        ASSERT_NE(hosted->instance.controller2, nullptr);
    }

    // The test effect, initialized, with an empty log.
    void loadTestEffect(const std::string& variant = "Effect")
    {
        ASSERT_NO_FATAL_FAILURE(load(variant));
        // Only the test-effect builds export the log, so loading the phaser here fails at this
        // check.
        ASSERT_TRUE(hosted->log.available());
        ASSERT_EQ(instance().initialize(), kResultOk);
        // Clearing after initialize means each test's log starts with the calls that follow
        // initialization.
        hosted->log.clear();
    }

    Instance& instance() { return hosted->instance; }
    EffectLog& log() { return hosted->log; }

    std::unique_ptr<Hosted> hosted;
};

// ---------------------------------------------------------------- buses

struct BusRow
{
    const char* name;
    const char* variant;
    MediaType type;
    BusDirection direction;
    const char16_t* busName;
    int32 channels;
};

// Lets googletest print a row by its name instead of its raw bytes.
void PrintTo(const BusRow& row, std::ostream* os) { *os << row.name; }

// Each row is one bus the named variant must publish, with its exact name and channel count; the
// event input has 16 channels.
const BusRow kBuses[] = {
    {"PhaserAudioInput", "", kAudio, kInput, u"AudioInput", 2},
    {"PhaserAudioOutput", "", kAudio, kOutput, u"Audio Output", 2},
    {"PhaserEventInput", "", kEvent, kInput, u"Event Input", 16},
    {"InstrumentAudioOutput", "Instrument", kAudio, kOutput, u"Audio Output", 2},
    {"InstrumentEventInput", "Instrument", kEvent, kInput, u"Event Input", 16},
};

class LifecycleBus : public LifecycleOf, public testing::WithParamInterface<BusRow>
{
};

TEST_P(LifecycleBus, IsTheOneMainDefaultActiveBusOfItsKind)
{
    const BusRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(load(row.variant));
    ASSERT_EQ(instance().initialize(), kResultOk);

    // Exactly one bus of the kind; its info must match the row field by field, with kDefaultActive
    // as the only flag set.
    ASSERT_EQ(instance().component->getBusCount(row.type, row.direction), 1);
    BusInfo info{};
    ASSERT_EQ(instance().component->getBusInfo(row.type, row.direction, 0, info), kResultOk);
    EXPECT_EQ(info.mediaType, row.type);
    EXPECT_EQ(info.direction, row.direction);
    EXPECT_EQ(info.channelCount, row.channels);
    // TChar and char16_t are both 16-bit, so the published name compares directly with the u""
    // literal.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(info.name)), row.busName);
    EXPECT_EQ(info.busType, kMain);
    EXPECT_EQ(info.flags, static_cast<uint32>(BusInfo::kDefaultActive));
    EXPECT_EQ(instance().component->activateBus(row.type, row.direction, 0, true), kResultOk);
}

INSTANTIATE_TEST_SUITE_P(Buses, LifecycleBus, testing::ValuesIn(kBuses),
                         [](const testing::TestParamInfo<BusRow>& info) { return info.param.name; });

TEST_F(LifecycleOf, PhaserHasNoEventOutput)
{
    ASSERT_NO_FATAL_FAILURE(load(""));
    ASSERT_EQ(instance().initialize(), kResultOk);
    EXPECT_EQ(instance().component->getBusCount(kEvent, kOutput), 0);
}

TEST_F(LifecycleOf, InstrumentHasNoAudioInput)
{
    ASSERT_NO_FATAL_FAILURE(load("Instrument"));
    ASSERT_EQ(instance().initialize(), kResultOk);
    EXPECT_EQ(instance().component->getBusCount(kAudio, kInput), 0);
    EXPECT_EQ(instance().component->getBusCount(kEvent, kOutput), 0);
}

struct MissingBus
{
    const char* name;
    MediaType type;
    BusDirection direction;
    int32 index;
};

void PrintTo(const MissingBus& row, std::ostream* os) { *os << row.name; }

// The rows cover an index one past the single bus, a negative index, the event output the phaser
// lacks, a media type equal to kNumMediaTypes (one past the last), and directions past or below
// the two valid ones.
const MissingBus kMissingBuses[] = {
    {"SecondAudioInput", kAudio, kInput, 1},   {"NegativeAudioInput", kAudio, kInput, -1},
    {"SecondAudioOutput", kAudio, kOutput, 1}, {"SecondEventInput", kEvent, kInput, 1},
    {"EventOutput", kEvent, kOutput, 0},       {"MediaTypePastEvent", kNumMediaTypes, kInput, 0},
    {"NegativeMediaType", -1, kOutput, 0},     {"DirectionPastOutput", kAudio, 5, 0},
    {"NegativeDirection", kEvent, -1, 0},
};

class LifecycleMissingBus : public LifecycleOf, public testing::WithParamInterface<MissingBus>
{
};

TEST_P(LifecycleMissingBus, IsAnInvalidArgument)
{
    const MissingBus& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(load(""));
    ASSERT_EQ(instance().initialize(), kResultOk);
    BusInfo info{};
    // Both calls must return kInvalidArgument specifically, not just any failure.
    EXPECT_EQ(instance().component->getBusInfo(row.type, row.direction, row.index, info), kInvalidArgument);
    EXPECT_EQ(instance().component->activateBus(row.type, row.direction, row.index, true), kInvalidArgument);
}

INSTANTIATE_TEST_SUITE_P(Buses, LifecycleMissingBus, testing::ValuesIn(kMissingBuses),
                         [](const testing::TestParamInfo<MissingBus>& info) { return info.param.name; });

// ---------------------------------------------------------------- arrangements

struct ArrangementRow
{
    const char* name;
    const char* variant;
    std::vector<SpeakerArrangement> inputs;
    std::vector<SpeakerArrangement> outputs;
    bool accepted;
};

void PrintTo(const ArrangementRow& row, std::ostream* os) { *os << row.name; }

// The phaser accepts only one input bus and one output bus with the same layout. The instrument
// accepts only a single stereo output with no input.
const ArrangementRow kArrangements[] = {
    {"MonoToMono", "", {SpeakerArr::kMono}, {SpeakerArr::kMono}, true},
    {"StereoToStereo", "", {SpeakerArr::kStereo}, {SpeakerArr::kStereo}, true},
    {"SurroundToSurround", "", {SpeakerArr::k51}, {SpeakerArr::k51}, true},
    {"MonoToStereo", "", {SpeakerArr::kMono}, {SpeakerArr::kStereo}, false},
    {"StereoToMono", "", {SpeakerArr::kStereo}, {SpeakerArr::kMono}, false},
    {"TwoInputs", "", {SpeakerArr::kStereo, SpeakerArr::kStereo}, {SpeakerArr::kStereo}, false},
    {"NoOutput", "", {SpeakerArr::kStereo}, {}, false},
    {"NoInput", "", {}, {SpeakerArr::kStereo}, false},
    {"InstrumentStereoOut", "Instrument", {}, {SpeakerArr::kStereo}, true},
    {"InstrumentMonoOut", "Instrument", {}, {SpeakerArr::kMono}, false},
    {"InstrumentWithInput", "Instrument", {SpeakerArr::kStereo}, {SpeakerArr::kStereo}, false},
    {"InstrumentTwoOutputs", "Instrument", {}, {SpeakerArr::kStereo, SpeakerArr::kStereo}, false},
    {"InstrumentNoOutput", "Instrument", {}, {}, false},
};

class LifecycleArrangement : public LifecycleOf, public testing::WithParamInterface<ArrangementRow>
{
};

TEST_P(LifecycleArrangement, IsAcceptedOnlyWhereTheEffectCanRun)
{
    const ArrangementRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(load(row.variant));
    ASSERT_EQ(instance().initialize(), kResultOk);
    // Copied because setBusArrangements takes non-const pointers.
    std::vector<SpeakerArrangement> inputs = row.inputs;
    std::vector<SpeakerArrangement> outputs = row.outputs;

    // An empty list is passed as a null pointer with count 0.
    const tresult result = instance().processor->setBusArrangements(
        inputs.empty() ? nullptr : inputs.data(), static_cast<int32>(inputs.size()),
        outputs.empty() ? nullptr : outputs.data(), static_cast<int32>(outputs.size()));

    // A refused arrangement leaves the buses stereo, as published.
    const bool hasInput = instance().component->getBusCount(kAudio, kInput) == 1;
    // Traced: MonoToMono is accepted, so both sides expect mono; StereoToMono is refused, so both
    // sides expect the published stereo.
    const SpeakerArrangement expectedIn = row.accepted && hasInput ? row.inputs[0] : SpeakerArr::kStereo;
    const SpeakerArrangement expectedOut = row.accepted ? row.outputs[0] : SpeakerArr::kStereo;
    EXPECT_EQ(result, row.accepted ? kResultOk : kResultFalse);
    SpeakerArrangement arrangement = 0;
    if (hasInput) {
        ASSERT_EQ(instance().processor->getBusArrangement(kInput, 0, arrangement), kResultOk);
        EXPECT_EQ(arrangement, expectedIn);
    }
    ASSERT_EQ(instance().processor->getBusArrangement(kOutput, 0, arrangement), kResultOk);
    EXPECT_EQ(arrangement, expectedOut);
    BusInfo info{};
    ASSERT_EQ(instance().component->getBusInfo(kAudio, kOutput, 0, info), kResultOk);
    // The output bus's channel count follows its arrangement: 6 after an accepted k51, 2 after any
    // refusal.
    EXPECT_EQ(info.channelCount, SpeakerArr::getChannelCount(expectedOut));
}

INSTANTIATE_TEST_SUITE_P(Arrangements, LifecycleArrangement, testing::ValuesIn(kArrangements),
                         [](const testing::TestParamInfo<ArrangementRow>& info) { return info.param.name; });

// ---------------------------------------------------------------- processing set-up

TEST_F(LifecycleOf, ProcessesSinglePrecisionSamplesOnly)
{
    ASSERT_NO_FATAL_FAILURE(load(""));
    EXPECT_EQ(instance().processor->canProcessSampleSize(kSample32), kResultOk);
    EXPECT_EQ(instance().processor->canProcessSampleSize(kSample64), kResultFalse);
    // 7 is neither of the two defined sample sizes.
    EXPECT_EQ(instance().processor->canProcessSampleSize(7), kResultFalse);
}

TEST_F(LifecycleOf, HasNoLatencyAndNoTail)
{
    ASSERT_NO_FATAL_FAILURE(load(""));
    ASSERT_EQ(instance().initialize(), kResultOk);
    ASSERT_EQ(instance().setup(48000.0), kResultOk);
    ASSERT_EQ(instance().activate(), kResultOk);
    EXPECT_EQ(instance().processor->getLatencySamples(), 0u);
    EXPECT_EQ(instance().processor->getTailSamples(), 0u);
}

struct RateRow
{
    const char* name;
    double rate;
    int truncated;
};

void PrintTo(const RateRow& row, std::ostream* os) { *os << row.name; }

// Rates are truncated toward zero: 44100.9 reaches prepare as 44100 and 1.999 as 1. 2147483647 is
// the largest int32.
const RateRow kAcceptedRates[] = {
    {"Whole", 48000.0, 48000}, {"FractionDropped", 44100.9, 44100},          {"JustBelowTwo", 1.999, 1},
    {"One", 1.0, 1},           {"LargestInteger", 2147483647.0, 2147483647},
};

class LifecycleRate : public LifecycleOf, public testing::WithParamInterface<RateRow>
{
};

TEST_P(LifecycleRate, ReachesPrepareTruncatedAtSetupAndAgainAfterActivate)
{
    const RateRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(loadTestEffect());

    // Setup alone must reach prepare exactly once, with the truncated rate.
    EXPECT_EQ(instance().setup(row.rate), kResultOk);
    EXPECT_EQ(log().calls(), Calls({prepareAt(row.truncated)}));

    log().clear();
    EXPECT_EQ(instance().activate(), kResultOk);
    // Activation logs activate and then a second prepare at the same rate, in that order.
    EXPECT_EQ(log().calls(), Calls({kActivateCall, prepareAt(row.truncated)}));
}

INSTANTIATE_TEST_SUITE_P(Rates, LifecycleRate, testing::ValuesIn(kAcceptedRates),
                         [](const testing::TestParamInfo<RateRow>& info) { return info.param.name; });

// The truncated column is unused here. 0.999 would truncate to 0, and 2147483648 does not fit in
// an int32.
const RateRow kRefusedRates[] = {
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), 0},
    {"Infinite", std::numeric_limits<double>::infinity(), 0},
    {"NegativeInfinite", -std::numeric_limits<double>::infinity(), 0},
    {"Zero", 0.0, 0},
    {"BelowOne", 0.999, 0},
    {"Negative", -44100.0, 0},
    {"PastLargestInteger", 2147483648.0, 0},
};

class LifecycleRefusedRate : public LifecycleOf, public testing::WithParamInterface<RateRow>
{
};

TEST_P(LifecycleRefusedRate, ChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(loadTestEffect());
    ASSERT_EQ(instance().setup(48000.0), kResultOk);
    log().clear();

    // A refused rate must reach the effect not at all: the log stays empty.
    EXPECT_EQ(instance().setup(GetParam().rate), kInvalidArgument);
    EXPECT_EQ(log().calls(), Calls());

    // The stored set-up is still the last accepted one.
    EXPECT_EQ(instance().activate(), kResultOk);
    EXPECT_EQ(log().calls(), Calls({kActivateCall, prepareAt(48000)}));
}

INSTANTIATE_TEST_SUITE_P(Rates, LifecycleRefusedRate, testing::ValuesIn(kRefusedRates),
                         [](const testing::TestParamInfo<RateRow>& info) { return info.param.name; });

TEST_F(LifecycleOf, DeactivationLeavesTheEffectAlone)
{
    ASSERT_NO_FATAL_FAILURE(loadTestEffect());
    ASSERT_EQ(instance().setup(48000.0), kResultOk);
    ASSERT_EQ(instance().activate(), kResultOk);
    log().clear();

    EXPECT_EQ(instance().activate(false), kResultOk);
    EXPECT_EQ(instance().activate(false), kResultOk);
    // Neither deactivation reaches the effect, including the second one while already inactive.
    EXPECT_EQ(log().calls(), Calls());
}

TEST_F(LifecycleOf, EachActivationPreparesAgain)
{
    ASSERT_NO_FATAL_FAILURE(loadTestEffect());
    ASSERT_EQ(instance().setup(96000.0), kResultOk);
    log().clear();

    ASSERT_EQ(instance().activate(), kResultOk);
    ASSERT_EQ(instance().activate(false), kResultOk);
    ASSERT_EQ(instance().activate(), kResultOk);
    // Each activation repeats the pair: activate, then prepare at the 96 kHz stored by setup.
    EXPECT_EQ(log().calls(), Calls({kActivateCall, prepareAt(96000), kActivateCall, prepareAt(96000)}));
}

// ---------------------------------------------------------------- fixed answers

TEST_F(LifecycleOf, LeavesOptionalComponentCallsUnimplemented)
{
    ASSERT_NO_FATAL_FAILURE(load(""));
    ASSERT_EQ(instance().initialize(), kResultOk);
    RoutingInfo in{};
    RoutingInfo out{};
    TUID controllerClass = {};
    EXPECT_EQ(instance().component->setIoMode(kAdvanced), kNotImplemented);
    EXPECT_EQ(instance().component->getRoutingInfo(in, out), kNotImplemented);
    EXPECT_EQ(instance().component->getControllerClassId(controllerClass), kNotImplemented);
    EXPECT_EQ(instance().processor->setProcessing(true), kNotImplemented);
}

TEST_F(LifecycleOf, ComponentKeepsStateAndControllerKeepsNone)
{
    ASSERT_NO_FATAL_FAILURE(load(""));
    ASSERT_EQ(instance().initialize(), kResultOk);

    // Same C++ signature, different interfaces: each must answer for itself.
    MemoryStream controllerState;
    EXPECT_EQ(instance().controller->getState(&controllerState), kNotImplemented);
    // The refused getState must also write nothing to the stream.
    EXPECT_EQ(controllerState.getSize(), 0);
    EXPECT_EQ(instance().controller->setState(&controllerState), kNotImplemented);

    MemoryStream componentState;
    ASSERT_EQ(instance().component->getState(&componentState), kResultOk);
    EXPECT_GT(componentState.getSize(), 0);
    // getState leaves the stream positioned at its end; without rewinding, setState would read
    // from the end and see no data.
    componentState.seek(0, IBStream::kIBSeekSet, nullptr);
    EXPECT_EQ(instance().component->setState(&componentState), kResultOk);
}

TEST_F(LifecycleOf, SecondControllerInterfaceTakesTheKnobModeOnly)
{
    ASSERT_NO_FATAL_FAILURE(load(""));
    ASSERT_EQ(instance().initialize(), kResultOk);
    EXPECT_EQ(instance().controller2->setKnobMode(kLinearMode), kResultOk);
    EXPECT_EQ(instance().controller2->setKnobMode(kCircularMode), kResultOk);
    for (TBool onlyCheck : {false, true}) {
        // Both help and about are refused, whether only checking or asking for them to open.
        EXPECT_EQ(instance().controller2->openHelp(onlyCheck), kResultFalse);
        EXPECT_EQ(instance().controller2->openAboutBox(onlyCheck), kResultFalse);
    }
}

TEST_F(LifecycleOf, OffersOnlyTheEditorView)
{
    ASSERT_NO_FATAL_FAILURE(load(""));
    ASSERT_EQ(instance().initialize(), kResultOk);
    IPlugView* editor = instance().controller->createView("editor");
    EXPECT_NE(editor, nullptr);
    if (editor) {
        // The view is returned with a reference that the caller owns, so it is released here.
        editor->release();
    }
    // Both an unknown name and a null name must give no view.
    for (const char* name : {"other", static_cast<const char*>(nullptr)}) {
        IPlugView* view = instance().controller->createView(name);
        EXPECT_EQ(view, nullptr) << (name ? name : "no name");
        if (view) {
            view->release();
        }
    }
}

// ---------------------------------------------------------------- unusual orders

TEST_F(LifecycleOf, ProcessBeforeActivationRendersThroughTheEffect)
{
    ASSERT_NO_FATAL_FAILURE(loadTestEffect());
    constexpr int32 kFrames = 16;
    TestHost::AudioBuffers buffers(2, kFrames);
    for (int32 i = 0; i < kFrames; ++i) {
        // The left input ramps from 0.01 to 0.16 and the right from -0.02 to -0.32, so every frame
        // carries a distinct, nonzero value.
        buffers.in[0][i] = 0.01f * static_cast<float>(i + 1);
        buffers.in[1][i] = -0.02f * static_cast<float>(i + 1);
    }
    ProcessData data{};
    buffers.attach(data, kFrames);

    // Processing with no setup or activation since initialize.
    EXPECT_EQ(instance().processor->process(data), kResultOk);

    // The test effect at its defaults (gain 1, offset 0) passes its input.
    EXPECT_EQ(buffers.out[0], buffers.in[0]);
    EXPECT_EQ(buffers.out[1], buffers.in[1]);
    ASSERT_FALSE(log().calls().empty());
    // The first logged call is a frame of processing: no prepare or activate was slipped in before
    // it.
    EXPECT_EQ(log().calls()[0].first, TestEffectCall::kProcessFrame);
}

TEST_F(LifecycleOf, PhaserProcessesBeforeActivation)
{
    ASSERT_NO_FATAL_FAILURE(load(""));
    ASSERT_EQ(instance().initialize(), kResultOk);
    constexpr int32 kFrames = 64;
    TestHost::AudioBuffers buffers(2, kFrames);
    for (int32 i = 0; i < kFrames; ++i) {
        // Samples alternate between +0.5 and -0.5, a signal at the Nyquist frequency, on both
        // channels.
        buffers.in[0][i] = buffers.in[1][i] = i % 2 ? 0.5f : -0.5f;
    }
    ProcessData data{};
    buffers.attach(data, kFrames);

    EXPECT_EQ(instance().processor->process(data), kResultOk);
    for (int32 c = 0; c < 2; ++c) {
        for (int32 i = 0; i < kFrames; ++i) {
            ASSERT_TRUE(std::isfinite(buffers.out[c][i])) << "channel " << c << " frame " << i;
        }
    }
}

TEST_F(LifecycleOf, TerminateWhileActiveDropsParametersAndBuses)
{
    ASSERT_NO_FATAL_FAILURE(load("Effect"));
    ASSERT_EQ(instance().initialize(), kResultOk);
    const std::vector<std::string> first = publication(instance());
    ASSERT_EQ(instance().setup(44100.0), kResultOk);
    ASSERT_EQ(instance().activate(), kResultOk);

    EXPECT_EQ(instance().component->terminate(), kResultOk);
    // After terminate, even while active, no parameters and no buses of any kind remain.
    EXPECT_EQ(instance().controller->getParameterCount(), 0);
    EXPECT_EQ(instance().component->getBusCount(kAudio, kInput), 0);
    EXPECT_EQ(instance().component->getBusCount(kAudio, kOutput), 0);
    EXPECT_EQ(instance().component->getBusCount(kEvent, kInput), 0);

    ASSERT_EQ(instance().initialize(), kResultOk);
    // Initializing again must restore exactly the publication taken before activation.
    EXPECT_EQ(firstDifference(publication(instance()), first), "");
}

class LifecycleModule : public LifecycleOf, public testing::WithParamInterface<const char*>
{
};

TEST_P(LifecycleModule, InitializeAfterTerminatePublishesTheSameSet)
{
    ASSERT_NO_FATAL_FAILURE(load(GetParam()));
    ASSERT_EQ(instance().initialize(), kResultOk);
    const std::vector<std::string> first = publication(instance());

    ASSERT_EQ(instance().component->terminate(), kResultOk);
    ASSERT_EQ(instance().initialize(), kResultOk);
    EXPECT_EQ(firstDifference(publication(instance()), first), "");
}

// Without a host context the base cannot tell a second initialize from the
// first, so the processor must publish afresh rather than add to what it has.
TEST_P(LifecycleModule, SecondInitializePublishesTheSameSet)
{
    ASSERT_NO_FATAL_FAILURE(load(GetParam()));
    ASSERT_EQ(instance().initialize(), kResultOk);
    const std::vector<std::string> first = publication(instance());

    ASSERT_EQ(instance().initialize(), kResultOk);
    // Publication after a second initialize must match line for line, with no duplicate buses or
    // parameters.
    EXPECT_EQ(firstDifference(publication(instance()), first), "");
}

TEST_F(LifecycleOf, SecondInitializeReportsEachMeterOnce)
{
    ASSERT_NO_FATAL_FAILURE(loadTestEffect());
    // The fixture has already initialized once; this is the second initialize.
    ASSERT_EQ(instance().initialize(), kResultOk);
    constexpr int32 kFrames = 8;
    TestHost::AudioBuffers buffers(2, kFrames);
    TestHost::ParameterChanges outputChanges;
    ProcessData data{};
    buffers.attach(data, kFrames);
    data.outputParameterChanges = &outputChanges;

    ASSERT_EQ(instance().processor->process(data), kResultOk);
    const ParamID level = 5; // the test effect's one meter
    int32 points = 0;
    // Adds up points from every queue carrying the meter id, so either a second queue or a second
    // point in one queue fails the count.
    for (int32 q = 0; q < outputChanges.count; ++q) {
        if (outputChanges.queues[q].id == level) {
            points += outputChanges.queues[q].count;
        }
    }
    EXPECT_EQ(points, 1);
}

TEST_P(LifecycleModule, SecondInitializeWithAHostIsRefusedAndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(load(GetParam()));
    HostContext host;
    // The host context lives on the stack and is only held by the component, not used.
    ASSERT_EQ(instance().component->initialize(&host), kResultOk);
    const std::vector<std::string> first = publication(instance());

    // With a context present, a second initialize must be refused as kResultFalse and leave the
    // publication as it was.
    EXPECT_EQ(instance().component->initialize(&host), kResultFalse);
    EXPECT_EQ(firstDifference(publication(instance()), first), "");
    EXPECT_EQ(instance().component->terminate(), kResultOk);
}

// What a plug-in validator checks of every parameter.
TEST_P(LifecycleModule, ParametersPassAValidatorScan)
{
    ASSERT_NO_FATAL_FAILURE(load(GetParam()));
    ASSERT_EQ(instance().initialize(), kResultOk);
    const int32 count = instance().controller->getParameterCount();
    ASSERT_GT(count, 0);
    std::set<ParamID> ids;
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        ASSERT_EQ(instance().controller->getParameterInfo(i, info), kResultOk) << "index " << i;
        SCOPED_TRACE(TestHost::toUtf8(info.title));
        // insert reports false for an id already seen, so duplicates fail here.
        EXPECT_TRUE(ids.insert(info.id).second) << "id " << info.id << " twice";
        EXPECT_NE(info.title[0], 0);
        // The short title must be left empty.
        EXPECT_EQ(info.shortTitle[0], 0);
        EXPECT_GE(info.defaultNormalizedValue, 0.0);
        EXPECT_LE(info.defaultNormalizedValue, 1.0);
        EXPECT_GE(info.stepCount, 0);
        EXPECT_EQ(info.unitId, kRootUnitId);
    }
}

// A hundred instances through a host's whole cycle; the sanitizer build
// checks that each gives back what it took.
TEST_P(LifecycleModule, HundredFullCycles)
{
    // Each test loads its own module copy; the buffers are shared by all 100 cycles and reattached
    // each time.
    Module module(modulePath(GetParam()));
    ASSERT_TRUE(module.loaded()) << module.error();
    PClassInfo info;
    ASSERT_EQ(module.factory()->getClassInfo(0, &info), kResultOk);
    constexpr int32 kFrames = 128;
    TestHost::AudioBuffers buffers(2, kFrames);
    for (int cycle = 0; cycle < 100; ++cycle) {
        SCOPED_TRACE(cycle);
        void* object = nullptr;
        ASSERT_EQ(module.factory()->createInstance(info.cid, IComponent::iid, &object), kResultOk);
        auto* component = static_cast<IComponent*>(object);
        {
            // FUnknownPtr queries the processor and drops its reference at the end of this scope,
            // before the component's own release below.
            FUnknownPtr<IAudioProcessor> processor(component);
            ASSERT_TRUE(processor);
            ProcessSetup setup{kRealtime, kSample32, kFrames, 48000.0};
            ProcessData data{};
            buffers.attach(data, kFrames);
            EXPECT_EQ(component->initialize(nullptr), kResultOk);
            EXPECT_EQ(processor->setupProcessing(setup), kResultOk);
            EXPECT_EQ(component->setActive(true), kResultOk);
            EXPECT_EQ(processor->process(data), kResultOk);
            EXPECT_EQ(component->setActive(false), kResultOk);
            EXPECT_EQ(component->terminate(), kResultOk);
        }
        // Releases the reference that createInstance returned.
        component->release();
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, LifecycleModule,
                         testing::Values("", "Effect", "Instrument", "InstrumentBlocks", "Blocks", "Bare"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Test names may not be empty, so the phaser variant "" is shown as
                             // Phaser.
                             return std::string(info.param).empty() ? std::string("Phaser")
                                                                    : std::string(info.param);
                         });

} // namespace

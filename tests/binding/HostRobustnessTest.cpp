// What a careless or hostile host may do to the Lumenfold module: repeated
// lifecycles, instances coming and going while another one processes, the
// module loaded twice, and malformed arguments. Every call must answer or
// cope, never crash or throw, and the audio must stay finite.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "HostProcessData.h"
#include "ModuleHost.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "public.sdk/source/common/memorystream.h"

using namespace TestHost;

namespace {

constexpr int32 kFrames = 128;
constexpr double kSampleRate = 48000.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32 kIntMax = std::numeric_limits<int32>::max();
constexpr int32 kIntMin = std::numeric_limits<int32>::min();

// One host block: stereo in and out, the input a fixed finite signal, with
// parameter and event lists attached.
struct Block
{
    // Fills the left input with a sine advancing 0.07 radians per frame and the right with a
    // falling ramp that restarts every 16 frames, running from 0.5 down to 0.5 - 15/16 = -0.4375.
    // Both stay inside [-1, 1], so any non-finite output comes from the module and not from the
    // input.
    Block() : buffers(2, kFrames)
    {
        for (int32 i = 0; i < kFrames; ++i) {
            buffers.in[0][static_cast<std::size_t>(i)] = std::sin(0.07f * static_cast<float>(i));
            buffers.in[1][static_cast<std::size_t>(i)] = 0.5f - static_cast<float>(i % 16) / 16.0f;
        }
        // The parameter and event lists are set after attach, so every block carries all three
        // lists even when nothing is queued in them.
        buffers.attach(data, kFrames);
        data.inputParameterChanges = &changes;
        data.outputParameterChanges = &outputChanges;
        data.inputEvents = &events;
    }
    // data holds pointers into this block's own buffers and lists, so a copy would point back at
    // the original; copying is therefore ruled out.
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    ::testing::AssertionResult outputFinite() const
    {
        // Scans every output channel and frame and stops at the first NaN or infinity, naming its
        // channel and frame so a failure points at the exact sample.
        for (std::size_t c = 0; c < buffers.out.size(); ++c) {
            for (std::size_t i = 0; i < buffers.out[c].size(); ++i) {
                if (!std::isfinite(buffers.out[c][i])) {
                    return ::testing::AssertionFailure()
                           << "channel " << c << " frame " << i << " is " << buffers.out[c][i];
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    AudioBuffers buffers;
    ParameterChanges changes;
    ParameterChanges outputChanges;
    EventList events;
    // Initialized last, after the buffers and lists whose addresses the constructor body stores in
    // it.
    ProcessData data{};
};

::testing::AssertionResult rendersFinite(Instance& instance)
{
    // A fresh block on each call, so a block spoiled by an earlier check never carries over. The
    // result of process is ignored and only the output is judged.
    Block block;
    instance.processor->process(block.data);
    return block.outputFinite();
}

// Joins left then right into one vector of 2 × 128 = 256 samples, so two renders compare with a
// single equality.
std::vector<float> render(Instance& instance)
{
    Block block;
    instance.processor->process(block.data);
    std::vector<float> out = block.buffers.out[0];
    out.insert(out.end(), block.buffers.out[1].begin(), block.buffers.out[1].end());
    return out;
}

::testing::AssertionResult startUp(Instance& instance)
{
    // All three interfaces must be present before any call is made through them.
    if (!instance.component || !instance.processor || !instance.controller) {
        return ::testing::AssertionFailure() << "no instance";
    }
    // Initialize, set up at 48 kHz with 128-frame blocks, then activate, in that order. The first
    // refusal stops the chain, so a failure tells only that some step refused.
    if (instance.initialize() != kResultOk || instance.setup(kSampleRate, kFrames) != kResultOk ||
        instance.activate(true) != kResultOk) {
        return ::testing::AssertionFailure() << "set-up refused";
    }
    return ::testing::AssertionSuccess();
}

// An empty vector stands for a refused getState, which is why callers assert that the saved state
// is not empty before comparing against it.
std::vector<uint8_t> savedState(Instance& instance)
{
    MemoryStream stream;
    if (instance.component->getState(&stream) != kResultOk) {
        return {};
    }
    return std::vector<uint8_t>(stream.getData(), stream.getData() + stream.getSize());
}

// The Lumenfold component state: a zero header, the eight controls in order
// (floats and unsigned integers), a 16-bit bypass flag; little-endian.
struct StateValues
{
    float rate = 0.01f;
    uint32_t waveform = 0;
    float frequency = 1.0f;
    float resonance = 0.1f;
    float depth = 0.0f;
    float dryWet = 50.0f;
    uint32_t order = 0;
    uint32_t modSource = 0;
};

// Layout traced: 8 zero header bytes, then eight 32-bit words of 4 bytes each, then 2 bypass
// bytes, giving 8 + 32 + 2 = 42 bytes. The random-size test probes lengths around this 42.
std::vector<uint8_t> stateBytes(const StateValues& v)
{
    std::vector<uint8_t> bytes(8, 0);
    // Writes the low byte first, so put(1) appends 01 00 00 00.
    auto put = [&bytes](uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(word >> shift));
        }
    };
    // memcpy copies the float's bit pattern into the integer without an aliasing cast. For
    // example, 1.0f gives 0x3F800000 and is written as 00 00 80 3F.
    auto bits = [](float f) {
        uint32_t word;
        std::memcpy(&word, &f, sizeof word);
        return word;
    };
    put(bits(v.rate));
    put(v.waveform);
    put(bits(v.frequency));
    put(bits(v.resonance));
    put(bits(v.depth));
    put(bits(v.dryWet));
    put(v.order);
    put(v.modSource);
    // The two trailing zero bytes are the 16-bit bypass flag, left off.
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// Keeps only the low 8 bits of each draw. A seeded generator makes every run produce the same
// bytes, so a failing round can be repeated.
std::vector<uint8_t> randomBytes(std::mt19937& random, std::size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (auto& byte : bytes) {
        byte = static_cast<uint8_t>(random());
    }
    return bytes;
}

// The bytes parameter is taken by value, so the buffer the stream reads from stays alive for the
// whole setState call.
tresult restoreComponent(Instance& instance, std::vector<uint8_t> bytes)
{
    MemoryStream stream(bytes.data(), static_cast<TSize>(bytes.size()));
    return instance.component->setState(&stream);
}

// Feeds the same component-state format to the controller, which must map it onto its own
// parameters.
tresult restoreController(Instance& instance, std::vector<uint8_t> bytes)
{
    MemoryStream stream(bytes.data(), static_cast<TSize>(bytes.size()));
    return instance.controller->setComponentState(&stream);
}

// Exactly one terminator is appended, so the buffer ends right after the text. The empty case
// becomes a lone zero.
std::vector<TChar> terminated(const std::u16string& text)
{
    std::vector<TChar> out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

class HostRobustness : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(module.loaded()) << module.error();
        ASSERT_TRUE(startUp(instance));
    }

    // Declared before instance, so the module is loaded first and unloaded only after the instance
    // is gone.
    Module module{lumenfoldModulePath()};
    Instance instance{module};
};

} // namespace

TEST(HostRobustnessLifecycle, HundredFullCyclesEachRenderTheSameFiniteAudio)
{
    Module module(lumenfoldModulePath());
    ASSERT_TRUE(module.loaded()) << module.error();
    PClassInfo info;
    // Class index 0 is the one instantiated on every cycle.
    ASSERT_EQ(module.factory()->getClassInfo(0, &info), kResultOk);

    std::vector<float> first;
    for (int cycle = 0; cycle < 100; ++cycle) {
        SCOPED_TRACE(cycle);
        void* object = nullptr;
        ASSERT_EQ(module.factory()->createInstance(info.cid, IComponent::iid, &object), kResultOk);
        auto* component = static_cast<IComponent*>(object);
        IAudioProcessor* processor = nullptr;
        // queryInterface adds its own reference, which is released at the end of the cycle before
        // the component's last release.
        ASSERT_EQ(component->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&processor)),
                  kResultOk);

        EXPECT_EQ(component->initialize(nullptr), kResultOk);
        ProcessSetup setup{kRealtime, kSample32, kFrames, kSampleRate};
        EXPECT_EQ(processor->setupProcessing(setup), kResultOk);
        EXPECT_EQ(component->setActive(true), kResultOk);
        Block block;
        processor->process(block.data);
        EXPECT_TRUE(block.outputFinite());
        // A fresh instance fed the same block renders the same: nothing is
        // left behind by an earlier instance.
        std::vector<float> out = block.buffers.out[0];
        // Cycle 0 sets the reference output; every later cycle must match it sample for sample on
        // the left channel.
        if (cycle == 0) {
            first = out;
        } else {
            EXPECT_EQ(out, first);
        }
        EXPECT_EQ(component->setActive(false), kResultOk);
        EXPECT_EQ(component->terminate(), kResultOk);
        processor->release();
        // A count of 0 after the final release means neither this cycle nor the interfaces queried
        // in it kept a reference.
        EXPECT_EQ(component->release(), 0u);
    }
}

TEST(HostRobustnessLifecycle, InstancesComeAndGoWhileAnotherProcesses)
{
    Module module(lumenfoldModulePath());
    ASSERT_TRUE(module.loaded()) << module.error();
    Instance playing(module);
    ASSERT_TRUE(startUp(playing));

    // Both threads touch these flags, so they are atomics. allFinite is only ever cleared, never
    // set back.
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::atomic<bool> allFinite{true};
    std::thread audio([&] {
        Block block;
        // The same block is reused for every pass; process overwrites its output each time and the
        // check reads it right after.
        while (!stop) {
            playing.processor->process(block.data);
            if (!block.outputFinite()) {
                allFinite = false;
            }
            ++blocks;
        }
    });
    // Waits until the audio thread has finished one block, so the instances below come and go
    // while processing is already under way.
    while (blocks == 0) {
        std::this_thread::yield();
    }
    // Each of the 30 instances is created, started, rendered and destroyed at the end of its
    // iteration, all while the other thread keeps processing.
    for (int i = 0; i < 30; ++i) {
        Instance other(module);
        EXPECT_TRUE(startUp(other));
        EXPECT_TRUE(rendersFinite(other));
    }
    // Joining before the checks makes allFinite final and leaves playing used by this thread alone
    // for the last render.
    stop = true;
    audio.join();

    EXPECT_TRUE(allFinite);
    EXPECT_TRUE(rendersFinite(playing));
}

TEST(HostRobustnessLifecycle, ModuleLoadedTwiceGivesWorkingInstances)
{
    // Held on the heap so this copy can be unloaded partway through while the second stays loaded.
    auto first = std::make_unique<Module>(lumenfoldModulePath());
    Module second(lumenfoldModulePath());
    ASSERT_TRUE(first->loaded()) << first->error();
    ASSERT_TRUE(second.loaded()) << second.error();
    ASSERT_NE(first->factory(), nullptr);
    ASSERT_NE(second.factory(), nullptr);
    std::vector<ParamID> published;
    std::vector<float> rendered;
    {
        Instance a(*first);
        Instance b(second);
        ASSERT_TRUE(startUp(a));
        ASSERT_TRUE(startUp(b));
        published = a.parameterIds();
        // Both copies must publish the same parameter ids and render identical output from the
        // identical input block.
        EXPECT_EQ(b.parameterIds(), published);
        rendered = render(a);
        EXPECT_EQ(render(b), rendered);
    }

    // The host lets go of one copy; the other keeps working.
    first.reset();
    // An instance built after the first copy is unloaded must still match what was published and
    // rendered before.
    Instance c(second);
    ASSERT_TRUE(startUp(c));
    EXPECT_EQ(c.parameterIds(), published);
    EXPECT_EQ(render(c), rendered);
}

TEST_F(HostRobustness, SetStateWithOutOfRangeValuesKeepsTheAudioFinite)
{
    constexpr float kMax = std::numeric_limits<float>::max();
    struct Case
    {
        const char* name;
        StateValues values;
    };
    StateValues resonanceAboveNyquist;
    resonanceAboveNyquist.resonance = 30000.0f;
    resonanceAboveNyquist.order = 1;
    resonanceAboveNyquist.dryWet = 1000.0f;
    StateValues sweepFarOutside;
    sweepFarOutside.modSource = 2;
    sweepFarOutside.depth = 1.0e9f;
    sweepFarOutside.dryWet = 1.0e6f;
    // Every float at its largest and every unsigned field at its largest value, all at once.
    StateValues largest{kMax, 0xFFFFFFFFu, kMax, kMax, kMax, kMax, 0xFFFFFFFFu, 0xFFFFFFFFu};
    // mostNegative sets the last unsigned field to 1 rather than 0, unlike the other unsigned
    // fields.
    StateValues mostNegative{-kMax, 0, -kMax, -kMax, -kMax, -kMax, 0, 1};
    StateValues denormals;
    // denorm_min is the smallest positive subnormal float.
    denormals.rate = denormals.frequency = denormals.resonance = std::numeric_limits<float>::denorm_min();
    const Case cases[] = {
        {"second-order resonance above the Nyquist frequency, dry/wet 1000", resonanceAboveNyquist},
        {"self-modulation with a depth of 1e9", sweepFarOutside},
        {"every value at its largest", largest},
        {"every value at its most negative", mostNegative},
        {"denormal rate, frequency and resonance", denormals},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Instance fresh(module);
        ASSERT_TRUE(startUp(fresh));
        const tresult result = restoreComponent(fresh, stateBytes(c.values));
        // Either accepting or refusing the values is allowed, but only as kResultOk or
        // kResultFalse; any other code fails.
        EXPECT_TRUE(result == kResultOk || result == kResultFalse) << result;
        EXPECT_TRUE(rendersFinite(fresh));
        // A host activates after restoring; the effect then prepares from the restored values.
        fresh.activate(false);
        fresh.activate(true);
        EXPECT_TRUE(rendersFinite(fresh));
    }
}

TEST_F(HostRobustness, SetStateWithRandomBytesNeverBreaksTheAudio)
{
    // A fixed seed keeps the 200 byte strings the same on every run.
    std::mt19937 random(20240611);
    // 8 is the header alone and 9 is one byte into the first control. 12 is the header plus one
    // word. 41, 42 and 43 are one short of, equal to and one past the 42-byte state.
    for (std::size_t size : {0u, 1u, 7u, 8u, 9u, 12u, 41u, 42u, 43u, 300u}) {
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE("size " + std::to_string(size) + ", round " + std::to_string(round));
            Instance fresh(module);
            ASSERT_TRUE(startUp(fresh));
            // Only "no exception" is required here; the result code is not checked, since random
            // bytes may be accepted or refused.
            EXPECT_NO_THROW(restoreComponent(fresh, randomBytes(random, size)));
            EXPECT_TRUE(rendersFinite(fresh));
            fresh.activate(false);
            fresh.activate(true);
            EXPECT_TRUE(rendersFinite(fresh));
        }
    }
}

TEST_F(HostRobustness, SetStateWithANonFiniteValueIsRefusedWithoutChange)
{
    const std::vector<uint8_t> before = savedState(instance);
    ASSERT_FALSE(before.empty());
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        StateValues values;
        // Only dryWet is non-finite, so the refusal has to come from that one field. The default
        // frequency is also replaced by 440.
        values.frequency = 440.0f;
        values.dryWet = bad;
        EXPECT_NE(restoreComponent(instance, stateBytes(values)), kResultOk);
        // Byte-for-byte equality with the earlier state shows the refused restore left nothing
        // behind, not even the finite fields.
        EXPECT_EQ(savedState(instance), before);
    }
    EXPECT_TRUE(rendersFinite(instance));
}

TEST_F(HostRobustness, SetComponentStateWithRandomBytesKeepsParametersInRange)
{
    std::mt19937 random(7);
    // The same instance takes all 120 restores, so each round starts from whatever the previous
    // round left.
    const std::vector<ParamID> ids = instance.parameterIds();
    for (std::size_t size : {0u, 5u, 8u, 20u, 42u, 64u}) {
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE("size " + std::to_string(size) + ", round " + std::to_string(round));
            EXPECT_NO_THROW(restoreController(instance, randomBytes(random, size)));
            for (ParamID id : ids) {
                const ParamValue value = instance.controller->getParamNormalized(id);
                // Every published parameter must stay within the normalized range [0, 1] after
                // each restore, whether it was accepted or refused.
                EXPECT_TRUE(value >= 0.0 && value <= 1.0) << "parameter " << id << " is " << value;
            }
        }
    }
    EXPECT_TRUE(rendersFinite(instance));
}

TEST_F(HostRobustness, GarbageTextIsRefusedOrParsedIntoRange)
{
    // 128 nines form a number far beyond the range of a double; 128 letters form a long string
    // with no number in it.
    const std::u16string digits(128, u'9');
    const std::u16string letters(128, u'x');
    const struct
    {
        const char* name;
        std::u16string text;
    } cases[] = {
        {"empty", u""},
        {"letters", u"abc"},
        {"not a number", u"nan"},
        {"infinity", u"inf"},
        {"minus infinity", u"-inf"},
        {"exponent beyond double", u"1e999"},
        {"lone high surrogate", std::u16string(1, static_cast<char16_t>(0xD800))},
        {"digits then a lone low surrogate", u"12" + std::u16string(1, static_cast<char16_t>(0xDC00))},
        {"non-ASCII", u"\u00BD \u2212\u221E"},
        {"128 digits then the terminator", digits},
        {"128 letters then the terminator", letters},
    };
    for (const auto& c : cases) {
        for (ParamID id : instance.parameterIds()) {
            SCOPED_TRACE(std::string(c.name) + ", parameter " + std::to_string(id));
            // Exactly as long as the text and its terminator, so a read past it is caught.
            std::vector<TChar> text = terminated(c.text);
            // Starting at -1, outside the range, means a parse that reports success without
            // writing a value still fails the check.
            ParamValue value = -1.0;
            tresult result = kResultFalse;
            EXPECT_NO_THROW(result = instance.controller->getParamValueByString(id, text.data(), value));
            // A refusal is acceptable; only a value the controller claims to have parsed must lie
            // in [0, 1].
            if (result == kResultOk) {
                EXPECT_TRUE(value >= 0.0 && value <= 1.0) << value;
            }
        }
    }
}

TEST_F(HostRobustness, TextOfNonFiniteValuesIsRefusedAndOutOfRangeValuesShowTheEnds)
{
    for (ParamID id : instance.parameterIds()) {
        SCOPED_TRACE(instance.title(id));
        for (double bad : {kNaN, kInf, -kInf}) {
            String128 text{};
            // Non-finite inputs must get kInvalidArgument specifically, not merely some failure
            // code.
            EXPECT_EQ(instance.controller->getParamStringByValue(id, bad, text), kInvalidArgument) << bad;
        }
        // Values outside [0, 1] must display like the nearest end: -1 like 0 and 2 like 1.
        EXPECT_EQ(instance.text(id, -1.0), instance.text(id, 0.0));
        EXPECT_EQ(instance.text(id, 2.0), instance.text(id, 1.0));
        // If a refusal shows as "<refused>", the two equalities above could pass with both sides
        // refused; this check rules that out at 0.
        EXPECT_NE(instance.text(id, 0.0), "<refused>");
    }
}

TEST_F(HostRobustness, SetParamNormalizedRefusesNaN)
{
    for (ParamID id : instance.parameterIds()) {
        SCOPED_TRACE(instance.title(id));
        const ParamValue before = instance.controller->getParamNormalized(id);
        // Any result but kResultOk is accepted. The stored value must then be exactly what it was
        // before, compared as doubles.
        EXPECT_NE(instance.controller->setParamNormalized(id, kNaN), kResultOk);
        EXPECT_EQ(instance.controller->getParamNormalized(id), before);
    }
}

TEST_F(HostRobustness, MalformedBusArrangementsAreRefused)
{
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    SpeakerArrangement mono = SpeakerArr::kMono;
    const struct
    {
        const char* name;
        SpeakerArrangement* inputs;
        int32 numIns;
        SpeakerArrangement* outputs;
        int32 numOuts;
    } cases[] = {
        {"null inputs", nullptr, 1, &mono, 1},
        {"null outputs", &mono, 1, nullptr, 1},
        {"both null", nullptr, 1, nullptr, 1},
        {"negative input count", &mono, -1, &mono, 1},
        {"negative output count", &mono, 1, &mono, -1},
        {"most negative counts", &mono, kIntMin, &mono, kIntMin},
        {"more inputs than buses", &stereo, kIntMax, &stereo, 1},
        {"no buses at all", nullptr, 0, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(instance.processor->setBusArrangements(c.inputs, c.numIns, c.outputs, c.numOuts),
                  kResultOk);
        // Reset to 0 so a value left over from the previous case cannot pass the stereo check.
        SpeakerArrangement in = 0;
        SpeakerArrangement out = 0;
        // After each refused call the single bus in each direction must still report stereo.
        EXPECT_EQ(instance.processor->getBusArrangement(kInput, 0, in), kResultOk);
        EXPECT_EQ(instance.processor->getBusArrangement(kOutput, 0, out), kResultOk);
        EXPECT_EQ(in, SpeakerArr::kStereo);
        EXPECT_EQ(out, SpeakerArr::kStereo);
    }
    EXPECT_TRUE(rendersFinite(instance));
}

TEST_F(HostRobustness, OutOfRangeIndexesAreRefused)
{
    const int32 parameterCount = instance.controller->getParameterCount();
    // -1 is just below the range, parameterCount is one past the last index, and the int32
    // extremes probe overflow.
    for (int32 index : {-1, parameterCount, kIntMax, kIntMin}) {
        SCOPED_TRACE(index);
        ParameterInfo info{};
        EXPECT_NE(instance.controller->getParameterInfo(index, info), kResultOk);
    }
    const struct
    {
        const char* name;
        MediaType type;
        BusDirection direction;
    } buses[] = {
        {"audio input", kAudio, kInput},
        {"audio output", kAudio, kOutput},
        {"event input", kEvent, kInput},
        {"event output", kEvent, kOutput},
    };
    for (const auto& bus : buses) {
        // Uses each kind's own count, so a kind with no buses is probed at index 0 as well.
        const int32 count = instance.component->getBusCount(bus.type, bus.direction);
        for (int32 index : {-1, count, kIntMax, kIntMin}) {
            SCOPED_TRACE(std::string(bus.name) + " " + std::to_string(index));
            BusInfo info{};
            EXPECT_NE(instance.component->getBusInfo(bus.type, bus.direction, index, info), kResultOk);
            EXPECT_NE(instance.component->activateBus(bus.type, bus.direction, index, true), kResultOk);
        }
    }
    BusInfo info{};
    // 99 is not one of the media types, so no bus is found and the count is 0.
    EXPECT_NE(instance.component->getBusInfo(99, kInput, 0, info), kResultOk);
    EXPECT_EQ(instance.component->getBusCount(99, kInput), 0);
    // Index 1 is one past the single output bus.
    for (int32 index : {-1, 1, kIntMax, kIntMin}) {
        SCOPED_TRACE(index);
        SpeakerArrangement arrangement = 0;
        EXPECT_NE(instance.processor->getBusArrangement(kOutput, index, arrangement), kResultOk);
    }
}

TEST_F(HostRobustness, ProcessCopesWithMissingBuffers)
{
    const struct
    {
        const char* name;
        // A plain function pointer; lambdas without captures convert to it.
        void (*spoil)(Block&);
    } cases[] = {
        {"no output buses", [](Block& b) { b.data.outputs = nullptr; }},
        {"no input buses", [](Block& b) { b.data.inputs = nullptr; }},
        {"zero output buses", [](Block& b) { b.data.numOutputs = 0; }},
        {"zero input buses", [](Block& b) { b.data.numInputs = 0; }},
        {"zero channels",
         [](Block& b) { b.buffers.inputBus.numChannels = b.buffers.outputBus.numChannels = 0; }},
        {"negative channel count", [](Block& b) { b.buffers.outputBus.numChannels = -2; }},
        {"no output channel array", [](Block& b) { b.buffers.outputBus.channelBuffers32 = nullptr; }},
        {"no input channel array", [](Block& b) { b.buffers.inputBus.channelBuffers32 = nullptr; }},
        {"null left input channel", [](Block& b) { b.buffers.inPointers[0] = nullptr; }},
        {"null right output channel", [](Block& b) { b.buffers.outPointers[1] = nullptr; }},
        {"zero frames", [](Block& b) { b.data.numSamples = 0; }},
        {"negative frame count", [](Block& b) { b.data.numSamples = -64; }},
        {"everything absent", [](Block& b) { b.data = ProcessData{}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Block block;
        c.spoil(block);
        // The spoiled block must be handled without throwing. Its outputs, if still attached, must
        // stay finite, and a following clean block must render finite audio too.
        EXPECT_NO_THROW(instance.processor->process(block.data));
        EXPECT_TRUE(block.outputFinite());
        EXPECT_TRUE(rendersFinite(instance));
    }
}

TEST_F(HostRobustness, NonFiniteParameterChangesAreIgnored)
{
    const std::vector<uint8_t> before = savedState(instance);
    ASSERT_FALSE(before.empty());
    for (double bad : {kNaN, kInf, -kInf}) {
        SCOPED_TRACE(bad);
        Block block;
        for (ParamID id : instance.parameterIds()) {
            // Every published parameter gets the bad value in the same block.
            block.changes.add(id, bad);
        }
        instance.processor->process(block.data);
        EXPECT_TRUE(block.outputFinite());
        // Comparing the saved state byte for byte shows that none of the non-finite changes
        // reached a stored control.
        EXPECT_EQ(savedState(instance), before);
    }
    EXPECT_TRUE(rendersFinite(instance));
}

TEST_F(HostRobustness, UnusableSampleRatesAreRefusedAndTheOldOneKept)
{
    // 0.5 is below one, 2147483648 is one past the largest int32, and 1e300 is far beyond it.
    for (double rate : {kNaN, kInf, -kInf, 0.0, 0.5, -48000.0, 2147483648.0, 1.0e300}) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(instance.setup(rate, kFrames), kInvalidArgument);
    }
    // Reactivating makes the effect prepare from the stored set-up, which must still be the
    // accepted 48 kHz one.
    instance.activate(false);
    instance.activate(true);
    const std::vector<float> afterRefusals = render(instance);

    Instance fresh(module);
    ASSERT_TRUE(startUp(fresh));
    // Output identical to a fresh instance set up at 48 kHz shows that the refused rates left the
    // old rate in place.
    EXPECT_EQ(afterRefusals, render(fresh));
}

// The LV2 entry around the test effect: MIDI on the atom port and the slicing
// of long blocks seen in the calls the effect logs (for MIDI, the calls the
// VST2 entry gives for the same bytes, tests/vst2/Vst2Test.cpp), and its meter
// on a control output.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Lv2Host.h"
#include "lv2/core/lv2.h"
#include "TestEffectCalls.h"
#include "TestEffectLog.h"

namespace {

constexpr double kSampleRate = 48000.0;

std::string bundleOf(const std::string& variant)
{
    return std::string(LUMENFOLD_TEST_MODULE_DIR) + "/TestEffect" + variant + ".lv2";
}

// The log of the module lilv loaded for the bundle.
TestEffectLog* logOf(const std::string& variant)
{
    const std::string module = bundleOf(variant) + "/TestEffect" + variant + "_dsp.so";
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) {
        return nullptr;
    }
    auto function = reinterpret_cast<TestEffectLogFunction>(dlsym(handle, "lumenfoldTestEffectLog"));
    dlclose(handle); // lilv's own handle keeps it loaded
    return function ? function() : nullptr;
}

// What reaches the effect from the host's events: its control changes and
// MIDI, without the per-block calls.
const std::vector<int> kEventCalls = {TestEffectCall::kControlChanged, TestEffectCall::kNoteOn,
                                      TestEffectCall::kNoteOff,        TestEffectCall::kModWheel,
                                      TestEffectCall::kPitchBend,      TestEffectCall::kMidiClock,
                                      TestEffectCall::kMidiMessage};

std::vector<std::string> calls(const TestEffectLog& log, bool buffersOnly)
{
    return TestHost::calls(log, buffersOnly ? std::vector<int>{TestEffectCall::kProcessBuffers} : kEventCalls);
}

struct Buffers
{
    explicit Buffers(int frames) : in(2, std::vector<float>(frames, 0.25f)), out(2, std::vector<float>(frames)) {}
    std::vector<std::vector<float>> in;
    std::vector<std::vector<float>> out;
    void through(Lv2Test::Instance& instance, const std::vector<Lv2Test::MidiMessage>& midi = {})
    {
        const float* inputs[2] = {in[0].data(), in[1].data()};
        float* outputs[2] = {out[0].data(), out[1].data()};
        instance.run(inputs, outputs, static_cast<int>(in[0].size()), midi);
    }
};

TEST(Lv2Midi, MessagesReachTheEffectAsThroughTheVst2Entry)
{
    const struct
    {
        const char* name;
        std::vector<Lv2Test::MidiMessage> messages;
        std::vector<std::string> expected;
    } cases[] = {
        // Controllers travel as the MIDI parameters, on channel 0 whatever their own.
        {"Volume", {{0, {0xB0, 7, 127}}}, {"midiMessage(0,176,7,127)"}},
        {"VolumeOnChannelSix", {{3, {0xB5, 7, 64}}}, {"midiMessage(0,176,7,64)"}},
        {"Pan", {{0, {0xB0, 10, 0}}}, {"midiMessage(0,176,10,0)"}},
        {"SustainDown", {{0, {0xB0, 64, 127}}}, {"midiMessage(0,176,64,127)"}},
        {"ModWheelTop", {{0, {0xB0, 1, 127}}}, {"modWheel(0,127)"}},
        {"AllNotesOff", {{0, {0xB0, 123, 0}}}, {"noteOff(0,0,0,1)"}},
        {"ChannelPressure", {{0, {0xD0, 100}}}, {"midiMessage(0,208,100,0)"}}, // two bytes, as sent
        {"PitchBendTop", {{0, {0xE0, 127, 127}}}, {"pitchBend(0,8191,1)"}},
        {"PitchBendBottom", {{0, {0xE0, 0, 0}}}, {"pitchBend(0,-8192,-1)"}},
        {"PitchBendCentre", {{0, {0xE0, 0, 64}}}, {"pitchBend(0,0,0)"}},
        // The last of the controls that learn controller 74 is "Learn B", id 19.
        {"LearnedController", {{0, {0xB0, 74, 127}}}, {"controlChanged(19)"}},
        // An effect takes no notes; system exclusive is not a message a VST2 host sends as MIDI.
        {"NoteOnToAnEffect", {{0, {0x90, 60, 100}}}, {}},
        {"SystemExclusive", {{0, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}}, {}},
    };
    Lv2Test::World world(bundleOf("Effect"));
    ASSERT_NE(world.plugin(), nullptr);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Lv2Test::Instance instance(world, kSampleRate);
        ASSERT_TRUE(instance.made());
        TestEffectLog* log = logOf("Effect");
        ASSERT_NE(log, nullptr);
        instance.activate();
        Buffers(64).through(instance); // the ports' first values go first
        log->count = 0;
        Buffers(64).through(instance, row.messages);
        EXPECT_EQ(calls(*log, false), row.expected);
    }
}

// Without urid:map the module cannot know MIDI among the port's atoms.
TEST(Lv2Midi, HostWithoutUridMapSendsNoMidi)
{
    Lv2Test::World world(bundleOf("Effect"));
    Lv2Test::Instance instance(world, kSampleRate, 0, false);
    ASSERT_TRUE(instance.made());
    TestEffectLog* log = logOf("Effect");
    ASSERT_NE(log, nullptr);
    instance.activate();
    Buffers(64).through(instance);
    log->count = 0;
    Buffers(64).through(instance, {{0, {0xB0, 1, 127}}});
    EXPECT_EQ(calls(*log, false), std::vector<std::string>{});
}

TEST(Lv2Processing, BlockLongerThanAnnouncedIsProcessedInAnnouncedPieces)
{
    const struct
    {
        const char* name;
        int announced; // 0: none, the module's own 4096
        int frames;
        std::vector<std::string> expected;
    } cases[] = {
        {"Longer", 256, 1000,
         {"processBuffers(2,256)", "processBuffers(2,256)", "processBuffers(2,256)", "processBuffers(2,232)"}},
        {"Announced", 256, 256, {"processBuffers(2,256)"}},
        {"Shorter", 256, 100, {"processBuffers(2,100)"}},
        {"NoneAnnounced", 0, 5000, {"processBuffers(2,4096)", "processBuffers(2,904)"}},
    };
    Lv2Test::World world(bundleOf("Blocks"));
    ASSERT_NE(world.plugin(), nullptr);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Lv2Test::Instance instance(world, kSampleRate, row.announced);
        ASSERT_TRUE(instance.made());
        TestEffectLog* log = logOf("Blocks");
        ASSERT_NE(log, nullptr);
        instance.activate();
        log->count = 0;
        Buffers(row.frames).through(instance);
        EXPECT_EQ(calls(*log, true), row.expected);
    }
}

TEST(Lv2Meters, LevelPortShowsTheMeterAtTheEndOfEachBlock)
{
    Lv2Test::World world(bundleOf("Effect"));
    ASSERT_NE(world.plugin(), nullptr);
    LilvNode* symbol = lilv_new_string(world.world(), "level");
    const LilvPort* port = lilv_plugin_get_port_by_symbol(world.plugin(), symbol);
    lilv_node_free(symbol);
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(lilv_port_is_a(world.plugin(), port, world.uri(LV2_CORE__OutputPort)));
    EXPECT_TRUE(lilv_port_is_a(world.plugin(), port, world.uri(LV2_CORE__ControlPort)));

    Lv2Test::Instance instance(world, kSampleRate, 64);
    ASSERT_TRUE(instance.made());
    instance.set("gain", 1.0f);
    instance.set("offset", 0.25f);
    instance.activate();
    Buffers block(100); // in pieces of 64 and 36: the last piece's level counts
    block.in[0][99] = 0.5f;
    block.through(instance);
    EXPECT_EQ(instance.value("level"), 0.75f); // 0.5 * 1 + 0.25 from the last frame
    instance.set("enabled", 0.0f);
    block.through(instance);
    EXPECT_EQ(instance.value("level"), 0.0f); // bypassed: silence
}

} // namespace

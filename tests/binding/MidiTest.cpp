// MIDI through the built modules: the controller mapping a host asks for, the
// MIDI parameters turned back into MIDI calls, and events for instruments.
// The test effects record each MIDI call they get.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "HostProcessData.h"
#include "ModuleHost.h"
#include "TestEffectCalls.h"
#include "pluginterfaces/vst/vstspeaker.h"

namespace {

using namespace TestHost;

constexpr int32 kFrames = 64;

// Raw MIDI travels in chord events carrying exactly this text.
const TChar kMarker[] = u"VIREMIDI";

struct Plugin
{
    explicit Plugin(const std::string& path) : module(path), instance(module) {}

    // Looks up the exported log function in the loaded module on every call and returns what it
    // points to, so tests read and reset the log that lives inside the plugin's own module.
    TestEffectLog& log() const
    {
        auto function = reinterpret_cast<TestEffectLogFunction>(module.symbol("lumenfoldTestEffectLog"));
        return *function();
    }

    // Declared before instance so it is built first and can be handed to it, and destroyed after
    // it.
    Module module;
    Instance instance;
};

// Brings a plugin to the processing state in the order initialize, bus arrangement, sample rate
// setup, activate. Instruments get no input bus and one stereo output; effects get stereo in and
// stereo out.
void start(Plugin& plugin, bool instrument)
{
    ASSERT_TRUE(plugin.module.loaded()) << plugin.module.error();
    ASSERT_NE(plugin.instance.component, nullptr);
    ASSERT_EQ(plugin.instance.initialize(), kResultOk);
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    if (instrument) {
        ASSERT_EQ(plugin.instance.processor->setBusArrangements(nullptr, 0, &stereo, 1), kResultTrue);
    } else {
        ASSERT_EQ(plugin.instance.setArrangement(stereo, stereo), kResultTrue);
    }
    // Every test here runs at 44.1 kHz with kFrames-sized blocks.
    ASSERT_EQ(plugin.instance.setup(44100.0), kResultOk);
    ASSERT_EQ(plugin.instance.activate(), kResultOk);
}

// One process call: tests fill changes and events, then call run; the lists are owned here, so the
// pointers set in run stay valid for the whole call.
struct Block
{
    // Two channels of kFrames samples; instruments pass false because they have no input bus.
    explicit Block(bool withInput) : buffers(2, kFrames, withInput) {}

    tresult run(IAudioProcessor* processor)
    {
        // Starts from a fresh ProcessData on every run so nothing set by an earlier block carries
        // over before the buffers and lists are attached again.
        data = ProcessData();
        buffers.attach(data, kFrames);
        data.inputParameterChanges = &changes;
        data.inputEvents = &events;
        return processor->process(data);
    }

    ParameterChanges changes;
    EventList events;
    AudioBuffers buffers;
    ProcessData data;
};

// Passes only the six MIDI call kinds to calls, so any other entries in the log never enter the
// comparisons below.
std::vector<std::string> midiCalls(const TestEffectLog& log)
{
    return calls(log, {TestEffectCall::kNoteOn, TestEffectCall::kNoteOff, TestEffectCall::kModWheel,
                       TestEffectCall::kPitchBend, TestEffectCall::kMidiClock, TestEffectCall::kMidiMessage});
}

Event noteOn(int16 channel, int16 pitch, float velocity)
{
    // Value-initialised, so bus index, sample offset and every other field not set below are zero.
    Event event{};
    event.type = Event::kNoteOnEvent;
    event.noteOn.channel = channel;
    event.noteOn.pitch = pitch;
    event.noteOn.velocity = velocity;
    return event;
}

Event noteOff(int16 channel, int16 pitch, float velocity)
{
    Event event{};
    event.type = Event::kNoteOffEvent;
    event.noteOff.channel = channel;
    event.noteOff.pitch = pitch;
    event.noteOff.velocity = velocity;
    return event;
}

Event polyPressure(int16 channel, int16 pitch, float pressure)
{
    Event event{};
    event.type = Event::kPolyPressureEvent;
    event.polyPressure.channel = channel;
    event.polyPressure.pitch = pitch;
    event.polyPressure.pressure = pressure;
    return event;
}

// A chord event carrying one raw message: root = channel, bass note = status,
// mask = first data byte, text length = second data byte.
Event chord(int16 channel, int16 status, int16 data1, uint16 data2, const TChar* text = kMarker)
{
    // Value-initialised like the other builders. Only the text pointer is stored, so text must
    // outlive the block that carries the event.
    Event event{};
    event.type = Event::kChordEvent;
    event.chord.root = channel;
    event.chord.bassNote = status;
    event.chord.mask = data1;
    event.chord.textLen = data2;
    event.chord.text = text;
    return event;
}

// ---------------------------------------------------------------------------
// Controller assignment

TEST(MidiControllerAssignment, FixedControllersMapToTheMidiParametersOnEveryChannel)
{
    // Controllers 128 and 129 are the SDK's aftertouch and pitch-bend numbers, which map to the
    // channel-pressure and pitch-bend parameters.
    const struct
    {
        const char* name;
        CtrlNumber controller;
        ParamID expected;
    } cases[] = {
        {"ModWheel", 1, 2049},          {"Volume", 7, 2050},      {"Pan", 10, 2051},
        {"Expression", 11, 2052},       {"Sustain", 64, 2053},    {"AllNotesOff", 123, 2055},
        {"ChannelPressure", 128, 2054}, {"PitchBend", 129, 2048},
    };
    Plugin plugin(lumenfoldModulePath());
    start(plugin, false);
    for (const auto& row : cases) {
        // First, a middle and the last of the 16 channels: the mapping must not depend on the
        // channel.
        for (int16 channel : {0, 5, 15}) {
            SCOPED_TRACE(std::string(row.name) + " on channel " + std::to_string(channel));
            // Sentinel that no expected id equals, so a call that reports success without writing
            // the id fails the next check.
            ParamID id = 4242;
            EXPECT_EQ(
                plugin.instance.midiMapping->getMidiControllerAssignment(0, channel, row.controller, id),
                kResultTrue);
            EXPECT_EQ(id, row.expected);
        }
    }
}

TEST(MidiControllerAssignment, OtherControllersMapOnlyToLearningControls)
{
    const struct
    {
        const char* name;
        std::string (*path)();
        CtrlNumber controller;
        tresult result;
        ParamID expected;
    } cases[] = {
        // Positions 8 and 9 both learn controller 74: the last one wins.
        {"TestEffectController74", [] { return testEffectModulePath("Effect"); }, 74, kResultTrue, 9},
        {"LumenfoldController74", [] { return lumenfoldModulePath(); }, 74, kResultFalse, 0},
        // Lumenfold's controls name controller 3 but have learning off.
        {"LumenfoldController3", [] { return lumenfoldModulePath(); }, 3, kResultFalse, 0},
    };
    // Each row loads its own module, so the two variants never share state.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Plugin plugin(row.path());
        start(plugin, false);
        ParamID id = 4242;
        EXPECT_EQ(plugin.instance.midiMapping->getMidiControllerAssignment(0, 0, row.controller, id),
                  row.result);
        // A refused controller comes back as 0, not the 4242 sentinel, while a refused bus in the
        // next test leaves the id untouched.
        EXPECT_EQ(id, row.expected);
    }
}

TEST(MidiControllerAssignment, BusOtherThanZeroIsRefusedWithTheIdUntouched)
{
    Plugin plugin(lumenfoldModulePath());
    start(plugin, false);
    // One bus above zero and one negative: both must be refused.
    for (int32 bus : {1, -1}) {
        SCOPED_TRACE(bus);
        ParamID id = 4242;
        EXPECT_EQ(plugin.instance.midiMapping->getMidiControllerAssignment(bus, 0, 7, id), kResultFalse);
        EXPECT_EQ(id, 4242u);
    }
}

// ---------------------------------------------------------------------------
// MIDI parameters back to MIDI calls (effect mode; always on channel 0)

TEST(MidiParameters, ValueOfTheBlockBecomesTheEffectsMidiCall)
{
    // Expected values by hand: v * 127 truncated; bend b = 2 v - 1, b * 8191
    // truncated toward zero, -8192 at the bottom; values outside 0..1 are
    // taken as the nearest end.
    const struct
    {
        const char* name;
        ParamID id;
        double value;
        const char* expected;
    } cases[] = {
        {"PitchBendBottom", 2048, 0.0, "pitchBend(0,-8192,-1)"},
        {"PitchBendQuarter", 2048, 0.25, "pitchBend(0,-4095,-0.5)"}, // -4095.5
        {"PitchBendCentre", 2048, 0.5, "pitchBend(0,0,0)"},
        {"PitchBendThreeQuarters", 2048, 0.75, "pitchBend(0,4095,0.5)"}, // 4095.5
        {"PitchBendTop", 2048, 1.0, "pitchBend(0,8191,1)"},
        {"PitchBendAboveOne", 2048, 1.5, "pitchBend(0,8191,1)"},
        {"PitchBendBelowZero", 2048, -0.5, "pitchBend(0,-8192,-1)"},
        {"ModWheelHalf", 2049, 0.5, "modWheel(0,63)"}, // 63.5
        {"ModWheelFull", 2049, 1.0, "modWheel(0,127)"},
        {"ModWheelAboveOne", 2049, 1.5, "modWheel(0,127)"},
        {"ModWheelBelowZero", 2049, -0.5, "modWheel(0,0)"},
        {"VolumeFull", 2050, 1.0, "midiMessage(0,176,7,127)"},
        {"VolumeHalf", 2050, 0.5, "midiMessage(0,176,7,63)"},
        {"VolumeAboveOne", 2050, 1.5, "midiMessage(0,176,7,127)"},
        {"VolumeBelowZero", 2050, -0.5, "midiMessage(0,176,7,0)"},
        {"PanQuarter", 2051, 0.25, "midiMessage(0,176,10,31)"},              // 31.75
        {"ExpressionThreeQuarters", 2052, 0.75, "midiMessage(0,176,11,95)"}, // 95.25
        {"SustainHalfIsOff", 2053, 0.5, "midiMessage(0,176,64,0)"},
        {"SustainAboveHalfIsOn", 2053, 0.51, "midiMessage(0,176,64,127)"},
        {"ChannelPressureHalf", 2054, 0.5, "midiMessage(0,208,63,0)"},
        {"ChannelPressureAboveOne", 2054, 1.5, "midiMessage(0,208,127,0)"},
        {"AllNotesOffAtZero", 2055, 0.0, "noteOff(0,0,0,1)"},
        {"AllNotesOffAtOne", 2055, 1.0, "noteOff(0,0,0,1)"},
    };
    // The Effect variant has an input bus, so the block below is built with input buffers.
    Plugin plugin(testEffectModulePath("Effect"));
    start(plugin, false);
    auto block = std::make_unique<Block>(true);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Cleared per row so the block carries just this row's single value.
        block->changes.clear();
        block->changes.add(row.id, row.value);
        // Reset after the queue is filled and before the call, so the log holds only this block's
        // MIDI calls.
        plugin.log().count = 0;

        ASSERT_EQ(block->run(plugin.instance.processor), kResultOk);

        // Each row yields exactly one call. Pitch bend at 0.25 gives b = -0.5, and -0.5 * 8191 =
        // -4095.5 truncates to -4095. Sustain sends 0 at 0.5 and 127 at 0.51, so it switches on
        // only above half. Channel pressure (status 208) puts its value in the first data byte.
        // All notes off sends the same noteOff at 0 and at 1, so the value is not consulted.
        EXPECT_EQ(midiCalls(plugin.log()), std::vector<std::string>{row.expected});
    }
}

// ---------------------------------------------------------------------------
// Events

TEST(MidiEvents, InstrumentGetsEachEventAsItsMidiCall)
{
    // Neither text equals the marker; the second begins with it, so a chord is raw MIDI only when
    // its whole text matches, not just a prefix.
    const TChar otherText[] = u"CHORD";
    const TChar longerText[] = u"VIREMIDIX";
    const struct
    {
        const char* name;
        Event event;
        std::vector<std::string> expected;
    } cases[] = {
        {"NoteOn", noteOn(3, 60, 0.5f), {"noteOn(3,60,63)"}}, // 63.5
        {"NoteOnFullVelocity", noteOn(0, 127, 1.0f), {"noteOn(0,127,127)"}},
        {"NoteOnVelocityTruncated", noteOn(0, 1, 0.999f), {"noteOn(0,1,126)"}}, // 126.87
        {"NoteOnVelocityAboveOne", noteOn(0, 60, 1.5f), {"noteOn(0,60,127)"}},
        {"NoteOnVelocityBelowZero", noteOn(0, 60, -0.5f), {"noteOn(0,60,0)"}},
        {"NoteOff", noteOff(2, 61, 0.25f), {"noteOff(2,61,31,0)"}}, // 31.75
        {"NoteOffVelocityAboveOne", noteOff(2, 61, 3.0f), {"noteOff(2,61,127,0)"}},
        {"PolyPressure", polyPressure(4, 64, 0.5f), {"midiMessage(4,160,64,63)"}},
        {"PolyPressureAboveOne", polyPressure(4, 64, 2.0f), {"midiMessage(4,160,64,127)"}},
        {"PolyPressureBelowZero", polyPressure(4, 64, -1.0f), {"midiMessage(4,160,64,0)"}},
        {"RawModWheel", chord(1, 176, 1, 100), {"modWheel(1,100)"}},
        {"RawClock", chord(0, 248, 0, 0), {"midiClock"}},
        {"RawAllNotesOff", chord(9, 176, 123, 0), {"noteOff(9,0,0,1)"}},
        // Bend value = (d2 & 127) * 128 + (d1 & 127), centred on 8192.
        {"RawBendCentre", chord(2, 224, 0, 64), {"pitchBend(2,0,0)"}},
        {"RawBendBottom", chord(2, 224, 0, 0), {"pitchBend(2,-8192,-1)"}},
        {"RawBendTop", chord(2, 224, 127, 127), {"pitchBend(2,8191,1)"}},
        {"RawBendHighBitsIgnored", chord(2, 224, 128, 192), {"pitchBend(2,0,0)"}},
        {"RawNoteOnForwarded", chord(5, 144, 60, 100), {"midiMessage(5,144,60,100)"}},
        {"RawControlChangeForwarded", chord(5, 176, 7, 90), {"midiMessage(5,176,7,90)"}},
        {"UnmarkedChord", chord(1, 176, 1, 100, otherText), {}},
        {"MarkerWithTrailingText", chord(1, 176, 1, 100, longerText), {}},
        {"ChordWithoutText", chord(1, 176, 1, 100, nullptr), {}},
    };
    // The Instrument variant has no input bus, so its block has output buffers only.
    Plugin plugin(testEffectModulePath("Instrument"));
    start(plugin, true);
    auto block = std::make_unique<Block>(false);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        block->events.clear();
        // Copied because addEvent takes a non-const reference and the row is const.
        Event event = row.event;
        block->events.addEvent(event);
        plugin.log().count = 0;

        ASSERT_EQ(block->run(plugin.instance.processor), kResultOk);

        // For RawBendHighBitsIgnored, 128 & 127 = 0 and 192 & 127 = 64, so the value is 64 * 128 =
        // 8192, the centre, giving a bend of 0.
        EXPECT_EQ(midiCalls(plugin.log()), row.expected);
    }
}

TEST(MidiEvents, OtherRawMessagesReachTheEffectOnlyWhenItAsksForThem)
{
    const struct
    {
        const char* name;
        // The two variants differ only in whether unrecognised raw messages are passed on.
        const char* variant; // Instrument forwards other MIDI, InstrumentBlocks does not
        std::vector<std::string> expected;
    } cases[] = {
        {"Forwarding", "Instrument", {"midiMessage(0,144,60,100)", "modWheel(0,5)"}},
        {"NotForwarding", "InstrumentBlocks", {"modWheel(0,5)"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Plugin plugin(testEffectModulePath(row.variant));
        start(plugin, true);
        auto block = std::make_unique<Block>(false);
        // A raw note-on is not turned into a noteOn call, so it can only arrive as a forwarded
        // midiMessage; the mod wheel is converted in both variants.
        Event note = chord(0, 144, 60, 100);
        Event wheel = chord(0, 176, 1, 5);
        block->events.addEvent(note);
        block->events.addEvent(wheel);
        plugin.log().count = 0;

        ASSERT_EQ(block->run(plugin.instance.processor), kResultOk);

        // Calls must appear in the order the events were queued, note first.
        EXPECT_EQ(midiCalls(plugin.log()), row.expected);
    }
}

TEST(MidiEvents, EffectModeIgnoresEventsButNotMidiParameters)
{
    Plugin plugin(testEffectModulePath("Effect"));
    start(plugin, false);
    auto block = std::make_unique<Block>(true);
    // Iterates by value so each event is a non-const copy addEvent can take; both plain and raw
    // MIDI events are queued.
    for (Event event : {noteOn(0, 60, 1.0f), noteOff(0, 60, 1.0f), polyPressure(0, 60, 1.0f),
                        chord(0, 176, 1, 5), chord(0, 248, 0, 0)}) {
        block->events.addEvent(event);
    }
    // The volume parameter is the only change, and the one call expected.
    block->changes.add(2050, 1.0);
    plugin.log().count = 0;

    ASSERT_EQ(block->run(plugin.instance.processor), kResultOk);

    EXPECT_EQ(midiCalls(plugin.log()), std::vector<std::string>{"midiMessage(0,176,7,127)"});
}

} // namespace

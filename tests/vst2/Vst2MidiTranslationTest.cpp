// What each VST2 MIDI message becomes for the VST3 processor: the controller
// it moves (for a parameter assigned to it) and the event it is otherwise,
// worked out by hand from the MIDI byte layout.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "binding/RawMidiMarker.h"
#include "binding/Vst2MidiTranslation.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Quillon::translateVst2Midi;

constexpr CtrlNumber kNone = -1;

Event atOffset(Event e, int32 offset)
{
    e.sampleOffset = offset;
    return e;
}

Event noteOn(int16 channel, int16 pitch, float velocity, int32 offset)
{
    Event e{};
    e.type = Event::kNoteOnEvent;
    e.noteOn = {channel, pitch, 0.0f, velocity, 0, -1};
    return atOffset(e, offset);
}

Event noteOff(int16 channel, int16 pitch, float velocity, int32 offset)
{
    Event e{};
    e.type = Event::kNoteOffEvent;
    e.noteOff = {channel, pitch, velocity, -1, 0.0f};
    return atOffset(e, offset);
}

Event polyPressure(int16 channel, int16 pitch, float pressure, int32 offset)
{
    Event e{};
    e.type = Event::kPolyPressureEvent;
    e.polyPressure = {channel, pitch, pressure, -1};
    return atOffset(e, offset);
}

// Raw MIDI: root = channel, bass note = status, mask and text length = data bytes.
Event raw(int16 channel, int16 status, int16 data1, uint16 data2, int32 offset)
{
    Event e{};
    e.type = Event::kChordEvent;
    e.chord.root = channel;
    e.chord.bassNote = status;
    e.chord.mask = data1;
    e.chord.textLen = data2;
    e.chord.text = Quillon::kRawMidiMarker;
    return atOffset(e, offset);
}

struct MidiCase
{
    const char* name;
    unsigned char bytes[3];
    int32 deltaFrames;
    int16 channel;
    CtrlNumber controller;
    double controllerValue;
    Event event;
};

const MidiCase kMidiCases[] = {
    {"NoteOn", {0x93, 60, 100}, 7, 3, kNone, 0.0, noteOn(3, 60, 100 / 127.0f, 7)},
    {"NoteOnAtVelocityZeroIsANoteOff", {0x90, 64, 0}, 0, 0, kNone, 0.0, noteOff(0, 64, 0.0f, 0)},
    {"NoteOffKeepsItsReleaseVelocity", {0x85, 62, 127}, 3, 5, kNone, 0.0, noteOff(5, 62, 1.0f, 3)},
    // 0xC0 & 0x7F = 64, 0xFF & 0x7F = 127.
    {"DataBytesLoseTheirTopBit", {0x91, 0xC0, 0xFF}, 0, 1, kNone, 0.0, noteOn(1, 64, 1.0f, 0)},
    {"PolyPressure", {0xA2, 60, 64}, 0, 2, kNone, 0.0, polyPressure(2, 60, 64 / 127.0f, 0)},
    {"ControlChangeTop", {0xB4, 1, 127}, 9, 4, 1, 1.0, raw(4, 0xB0, 1, 127, 9)},
    {"ControlChangeBottom", {0xB0, 7, 0}, 0, 0, 7, 0.0, raw(0, 0xB0, 7, 0, 0)},
    {"ControlChangeMiddle", {0xBF, 74, 64}, 0, 15, 74, 64 / 127.0, raw(15, 0xB0, 74, 64, 0)},
    // Channel pressure has one data byte: data1 is the pressure.
    {"ChannelPressure", {0xD6, 127, 0}, 0, 6, kAfterTouch, 1.0, raw(6, 0xD0, 127, 0, 0)},
    // Pitch bend = data2 * 128 + data1; up to the rest 8192 it is bend / 16384,
    // above it 0.5 + (bend - 8192) / 16382, so both ends and the rest are exact.
    {"PitchBendRest", {0xE0, 0x00, 0x40}, 0, 0, kPitchBend, 0.5, raw(0, 0xE0, 0, 64, 0)},
    {"PitchBendBottom", {0xE1, 0, 0}, 0, 1, kPitchBend, 0.0, raw(1, 0xE0, 0, 0, 0)},
    // 127 * 128 + 127 = 16383: 0.5 + 8191 / 16382 = 1.
    {"PitchBendTop", {0xEF, 0x7F, 0x7F}, 0, 15, kPitchBend, 1.0, raw(15, 0xE0, 127, 127, 0)},
    // 63 * 128 + 127 = 8191.
    {"PitchBendBelowRest", {0xE0, 0x7F, 0x3F}, 0, 0, kPitchBend, 8191 / 16384.0, raw(0, 0xE0, 127, 63, 0)},
    // 64 * 128 + 1 = 8193.
    {"PitchBendAboveRest", {0xE0, 0x01, 0x40}, 0, 0, kPitchBend, 0.5 + 1 / 16382.0, raw(0, 0xE0, 1, 64, 0)},
    {"ProgramChangeIsRaw", {0xC9, 5, 0}, 2, 9, kNone, 0.0, raw(9, 0xC0, 5, 0, 2)},
    // System messages keep their whole status byte and no channel.
    {"TimingClock", {0xF8, 0, 0}, 0, 8, kNone, 0.0, raw(0, 0xF8, 0, 0, 0)},
    {"SongPosition", {0xF2, 0x10, 0x20}, 0, 2, kNone, 0.0, raw(0, 0xF2, 16, 32, 0)},
    // A data byte where the status belongs (running status is not VST2's):
    // passed on raw with its top nibble as the "status", for the processor to ignore.
    {"RunningStatusDataByteIsRaw", {0x45, 0x40, 0}, 0, 5, kNone, 0.0, raw(5, 0x40, 64, 0, 0)},
    {"NegativeOffsetIsTheBlockStart", {0x90, 60, 100}, -5, 0, kNone, 0.0, noteOn(0, 60, 100 / 127.0f, 0)},
    // Past the block's end: kept, for the slicing to place on the last frame.
    {"OffsetPastTheBlockIsKept", {0xB2, 1, 0}, 100000, 2, 1, 0.0, raw(2, 0xB0, 1, 0, 100000)},
};

void PrintTo(const MidiCase& c, std::ostream* os) { *os << c.name; }

class Vst2MidiTranslationTest : public ::testing::TestWithParam<MidiCase>
{
};

TEST_P(Vst2MidiTranslationTest, GivesTheControllerAndTheEvent)
{
    const MidiCase& c = GetParam();
    const Quillon::Vst2MidiTranslation t = translateVst2Midi(c.bytes, c.deltaFrames);
    EXPECT_EQ(t.channel, c.channel);
    EXPECT_EQ(t.controller, c.controller);
    // Bit for bit: each expected value is exact or the same single division.
    EXPECT_EQ(t.controllerValue, c.controllerValue);

    const Event& e = t.event;
    const Event& want = c.event;
    EXPECT_EQ(e.busIndex, 0);
    EXPECT_EQ(e.flags, 0);
    EXPECT_EQ(e.sampleOffset, want.sampleOffset);
    ASSERT_EQ(e.type, want.type);
    switch (want.type) {
    case Event::kNoteOnEvent:
        EXPECT_EQ(e.noteOn.channel, want.noteOn.channel);
        EXPECT_EQ(e.noteOn.pitch, want.noteOn.pitch);
        EXPECT_EQ(e.noteOn.tuning, 0.0f);
        EXPECT_EQ(e.noteOn.velocity, want.noteOn.velocity);
        EXPECT_EQ(e.noteOn.length, 0);
        EXPECT_EQ(e.noteOn.noteId, -1);
        break;
    case Event::kNoteOffEvent:
        EXPECT_EQ(e.noteOff.channel, want.noteOff.channel);
        EXPECT_EQ(e.noteOff.pitch, want.noteOff.pitch);
        EXPECT_EQ(e.noteOff.velocity, want.noteOff.velocity);
        EXPECT_EQ(e.noteOff.noteId, -1);
        EXPECT_EQ(e.noteOff.tuning, 0.0f);
        break;
    case Event::kPolyPressureEvent:
        EXPECT_EQ(e.polyPressure.channel, want.polyPressure.channel);
        EXPECT_EQ(e.polyPressure.pitch, want.polyPressure.pitch);
        EXPECT_EQ(e.polyPressure.pressure, want.polyPressure.pressure);
        EXPECT_EQ(e.polyPressure.noteId, -1);
        break;
    case Event::kChordEvent:
        EXPECT_EQ(e.chord.root, want.chord.root);
        EXPECT_EQ(e.chord.bassNote, want.chord.bassNote);
        EXPECT_EQ(e.chord.mask, want.chord.mask);
        EXPECT_EQ(e.chord.textLen, want.chord.textLen);
        EXPECT_EQ(e.chord.text, Quillon::kRawMidiMarker);
        break;
    default:
        ADD_FAILURE() << "unexpected event type " << want.type;
    }
}

INSTANTIATE_TEST_SUITE_P(Vst2Midi, Vst2MidiTranslationTest, ::testing::ValuesIn(kMidiCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

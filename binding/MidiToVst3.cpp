/*
 * Turns one short MIDI message into one of two things: a parameter change when the mapping assigns
 * its controller, channel pressure or pitch bend, or else a VST3 event. Notes and polyphonic
 * pressure become their own event types, and any other message becomes a chord event that carries
 * the raw status and data bytes, marked by kRawMidiMarker.
 */
#include "MidiToVst3.h"

#include <algorithm>

#include "RawMidiMarker.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

namespace {

constexpr int kLongestMessage = 3;

} // namespace

void translateMidi(const unsigned char* bytes, int size, int32 offset, IMidiMapping* mapping,
                   BlockParameterChanges& changes, BlockEventList& events)
{
    if (!bytes || size < 1 || size > kLongestMessage) {
        return;
    }
    // Zero-filled, so one- and two-byte messages read 0 for their missing data bytes.
    unsigned char message[kLongestMessage] = {0, 0, 0};
    std::copy_n(bytes, size, message);
    const int status = message[0] & 0xF0;
    const auto channel = static_cast<int16>(message[0] & 0x0F);
    const int data1 = message[1] & 0x7F;
    const int data2 = message[2] & 0x7F;
    // A negative offset is placed at the block's start.
    offset = std::max<int32>(0, offset);

    CtrlNumber controllerNumber = -1;
    double controllerValue = 0.0;
    if (status == 0xB0) {
        controllerNumber = static_cast<CtrlNumber>(data1);
        controllerValue = data2 / 127.0;
    } else if (status == 0xD0) {
        controllerNumber = kAfterTouch;
        controllerValue = data1 / 127.0;
    } else if (status == 0xE0) {
        controllerNumber = kPitchBend;
        // Rest (8192) lands on 0.5 exactly and both ends on 0 and 1.
        const int bend = (data2 << 7) | data1;
        // Bend 16383 gives 0.5 + 8191/16382 = 1.0, and bend 0 gives 0.
        controllerValue = bend <= 8192 ? bend / 16384.0 : 0.5 + (bend - 8192) / 16382.0;
    }
    ParamID id = 0;
    if (controllerNumber >= 0 && mapping &&
        mapping->getMidiControllerAssignment(0, channel, controllerNumber, id) == kResultTrue) {
        changes.set(id, controllerValue, offset);
        return;
    }

    Event e{};
    e.busIndex = 0;
    e.sampleOffset = offset;
    // A note on with velocity 0 falls through to the note-off branch below.
    if (status == 0x90 && data2 > 0) {
        e.type = Event::kNoteOnEvent;
        e.noteOn = {channel, static_cast<int16>(data1), 0.0f, data2 / 127.0f, 0, -1};
    } else if (status == 0x80 || status == 0x90) {
        e.type = Event::kNoteOffEvent;
        e.noteOff = {channel, static_cast<int16>(data1), data2 / 127.0f, -1, 0.0f};
    } else if (status == 0xA0) {
        e.type = Event::kPolyPressureEvent;
        e.polyPressure = {channel, static_cast<int16>(data1), data2 / 127.0f, -1};
    } else {
        // For system messages the whole status byte goes into bassNote, since its low nibble is
        // not a channel; mask and textLen carry the two data bytes.
        const bool system = status == 0xF0;
        e.type = Event::kChordEvent;
        e.chord.root = system ? 0 : channel;
        e.chord.bassNote = static_cast<int16>(system ? message[0] : status);
        e.chord.mask = static_cast<int16>(data1);
        e.chord.textLen = static_cast<uint16>(data2);
        e.chord.text = kRawMidiMarker;
    }
    events.addEvent(e);
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

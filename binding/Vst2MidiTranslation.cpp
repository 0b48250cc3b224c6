// Vst2MidiTranslation: VST2 MIDI bytes to a controller value and a VST3
// event. Nothing here allocates, locks or throws.
#include "Vst2MidiTranslation.h"

#include <algorithm>

#include "RawMidiMarker.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

Vst2MidiTranslation translateVst2Midi(const unsigned char bytes[3], int32 deltaFrames)
{
    // Status is the high nibble and channel the low one; the data bytes are masked to 7 bits.
    const int status = bytes[0] & 0xF0;
    const int16 channel = static_cast<int16>(bytes[0] & 0x0F);
    const int data1 = bytes[1] & 0x7F;
    const int data2 = bytes[2] & 0x7F;

    Vst2MidiTranslation result;
    result.channel = channel;
    if (status == 0xB0) {
        result.controller = static_cast<CtrlNumber>(data1);
        // Control change: data1 is the controller and data2 / 127 maps 0..127 onto 0..1.
        result.controllerValue = data2 / 127.0;
    } else if (status == 0xD0) {
        result.controller = kAfterTouch;
        // Channel pressure has one data byte, so its value comes from data1.
        result.controllerValue = data1 / 127.0;
    } else if (status == 0xE0) {
        result.controller = kPitchBend;
        // Rest (8192) lands on 0.5 exactly and both ends on 0 and 1.
        const int bend = (data2 << 7) | data1;
        // Fourteen bits, LSB first; the upper half has one step fewer. Example: 12288 gives 0.5 +
        // 4096/16382, about 0.75.
        result.controllerValue = bend <= 8192 ? bend / 16384.0 : 0.5 + (bend - 8192) / 16382.0;
    }

    Event& e = result.event;
    e.busIndex = 0;
    // A negative offset lands at the block start.
    e.sampleOffset = std::max(0, deltaFrames);
    // Note-on with velocity 0 falls through to note-off, with velocity 0.
    if (status == 0x90 && data2 > 0) {
        e.type = Event::kNoteOnEvent;
        // Tuning 0, length 0 and note id -1.
        e.noteOn = {channel, static_cast<int16>(data1), 0.0f, data2 / 127.0f, 0, -1};
    } else if (status == 0x80 || status == 0x90) {
        e.type = Event::kNoteOffEvent;
        e.noteOff = {channel, static_cast<int16>(data1), data2 / 127.0f, -1, 0.0f};
    } else if (status == 0xA0) {
        e.type = Event::kPolyPressureEvent;
        e.polyPressure = {channel, static_cast<int16>(data1), data2 / 127.0f, -1};
    } else {
        // Every other message, controller messages included, is carried raw. For system messages
        // bassNote is the whole status byte and root is 0; otherwise bassNote is the status nibble
        // and root is the channel. data1 goes into mask and data2 into textLen.
        const bool system = status == 0xF0;
        e.type = Event::kChordEvent;
        e.chord.root = system ? 0 : channel;
        e.chord.bassNote = static_cast<int16>(system ? bytes[0] : status);
        e.chord.mask = static_cast<int16>(data1);
        e.chord.textLen = static_cast<uint16>(data2);
        e.chord.text = kRawMidiMarker;
    }
    return result;
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

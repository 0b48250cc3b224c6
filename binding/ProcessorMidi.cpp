// Processor: MIDI controller mapping for the host, MIDI parameters turned
// into the effect's MIDI operations, and events for instruments.
#include <cstring>

#include "Processor.h"
#include "ProcessorIds.h"
#include "RawMidiMarker.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

namespace {

struct ControllerAssignment
{
    CtrlNumber controller;
    ParamID id;
};

// Fixed controller pairs, checked before the effect's own controls, so a control mapped to one of
// these controllers is never reported.
const ControllerAssignment kAssignments[] = {
    {kCtrlModWheel, kModWheelId},      {kCtrlVolume, kVolumeId},        {kCtrlPan, kPanId},
    {kCtrlExpression, kExpressionId},  {kCtrlSustainOnOff, kSustainId}, {kCtrlAllNotesOff, kAllNotesOffId},
    {kAfterTouch, kChannelPressureId}, {kPitchBend, kPitchBendId},
};

// MIDI status bytes for channel 0 in decimal: 176 control change, 208 channel pressure, 160
// polyphonic pressure, 248 timing clock, 224 pitch bend.
constexpr unsigned char kControlChange = 176;
constexpr unsigned char kChannelPressure = 208;
constexpr unsigned char kPolyPressure = 160;
constexpr int kTimingClock = 248;
constexpr int kPitchBendStatus = 224;

// Host values outside 0..1 (or NaN) would make the conversions below
// undefined; they are brought to the nearest end first.
double unitRange(double value) { return value > 0.0 ? (value < 1.0 ? value : 1.0) : 0.0; }

// value * 127 truncated toward zero, for velocities and pressures.
unsigned scaledTo127(float value)
{
    // For example 0.5 gives 63.5, truncated to 63; 1.0 gives 127; NaN gives 0.
    return static_cast<unsigned>(static_cast<float>(unitRange(value)) * 127);
}

// A MIDI data byte from a normalised value: float, times 127, low 8 bits.
unsigned char dataByte(ParamValue value)
{
    // No clamping here; applyMidiParameter passes values already in 0..1, so 0.5 gives 63 and 1.0
    // gives 127.
    return static_cast<unsigned char>(static_cast<int>(static_cast<float>(value) * 127));
}

bool isRawMidiMarker(const ChordEvent& chord)
{
    if (!chord.text) {
        return false;
    }
    // Compares the leading kRawMidiMarkerSize characters one by one; a chord with no text is never
    // raw MIDI.
    for (int i = 0; i < kRawMidiMarkerSize; ++i) {
        if (chord.text[i] != kRawMidiMarker[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

tresult PLUGIN_API Processor::getMidiControllerAssignment(int32 busIndex, int16,
                                                          CtrlNumber midiControllerNumber, ParamID& id)
{
    // Only bus 0 is mapped, and the channel is ignored, so every channel maps alike.
    if (!effect || busIndex != 0) {
        return kResultFalse;
    }
    id = 0;
    for (const ControllerAssignment& assignment : kAssignments) {
        if (assignment.controller == midiControllerNumber) {
            id = assignment.id;
            return kResultTrue;
        }
    }
    bool found = false;
    for (int i = 0; i < effect->controls.count(); ++i) {
        const CControlDesc* control = effect->controls.get(i);
        if (control->midiEnabled && control->midiController == midiControllerNumber) {
            id = static_cast<ParamID>(i); // the last match wins
            found = true;
        }
    }
    return found ? kResultTrue : kResultFalse;
}

void Processor::applyMidiParameter(ParamID id, ParamValue hostValue)
{
    const ParamValue value = unitRange(hostValue);
    switch (id) {
    case kPitchBendId: {
        // Maps 0..1 onto -1..+1; 0.75 gives 0.5, sent as 4095 after truncating 4095.5.
        const double bend = 2.0 * value - 1.0;
        // Only full down gets -8192, since -1 times 8191 reaches just -8191; full up gives 8191.
        if (bend == -1.0) {
            effect->pitchBend(0, -8192, -1.0f);
        } else {
            effect->pitchBend(0, static_cast<int>(bend * 8191), static_cast<float>(bend));
        }
        break;
    }
    case kModWheelId:
        // For example 0.5 gives 63.5, truncated to 63.
        effect->modWheel(0, static_cast<unsigned>(static_cast<double>(static_cast<float>(value)) * 127));
        break;
    case kVolumeId:
        effect->midiMessage(0, kControlChange, 7, dataByte(value));
        break;
    case kPanId:
        effect->midiMessage(0, kControlChange, 10, dataByte(value));
        break;
    case kExpressionId:
        effect->midiMessage(0, kControlChange, 11, dataByte(value));
        break;
    case kSustainId:
        // Sustain is a switch: above one half sends 127, anything else, exactly 0.5 included,
        // sends 0.
        effect->midiMessage(0, kControlChange, 64, value > 0.5 ? 127 : 0);
        break;
    case kChannelPressureId:
        // Channel pressure carries its amount in the first data byte; the second is 0.
        effect->midiMessage(0, kChannelPressure, dataByte(value), 0);
        break;
    case kAllNotesOffId:
        // Any value of this parameter, 0 included, releases every note on channel 0.
        effect->noteOff(0, 0, 0, true);
        break;
    default:
        break;
    }
}

void Processor::dispatchEvent(const Event& event)
{
    switch (event.type) {
    case Event::kNoteOnEvent:
        // Channel and pitch pass through unchanged; velocity becomes 0..127 through scaledTo127.
        effect->noteOn(static_cast<unsigned>(event.noteOn.channel), static_cast<unsigned>(event.noteOn.pitch),
                       scaledTo127(event.noteOn.velocity));
        break;
    case Event::kNoteOffEvent:
        effect->noteOff(static_cast<unsigned>(event.noteOff.channel),
                        static_cast<unsigned>(event.noteOff.pitch), scaledTo127(event.noteOff.velocity),
                        false);
        break;
    case Event::kPolyPressureEvent:
        effect->midiMessage(static_cast<unsigned char>(event.polyPressure.channel), kPolyPressure,
                            static_cast<unsigned char>(event.polyPressure.pitch),
                            static_cast<unsigned char>(scaledTo127(event.polyPressure.pressure)));
        break;
    case Event::kChordEvent:
        if (isRawMidiMarker(event.chord)) {
            dispatchRawMidi(event.chord);
        }
        break;
    default:
        break;
    }
}

void Processor::dispatchRawMidi(const ChordEvent& chord)
{
    // A marked chord event carries raw MIDI: root is the channel, bassNote the status, mask the
    // first data byte and textLen the second.
    const int channel = chord.root;
    const int status = chord.bassNote;
    const int data1 = chord.mask;
    const int data2 = chord.textLen;
    // Controller 1 is the mod wheel and controller 123 is all notes off.
    if (status == kControlChange && data1 == 1) {
        effect->modWheel(static_cast<unsigned>(channel), static_cast<unsigned>(data2));
    } else if (status == kTimingClock) {
        effect->midiClock();
    } else if (status == kControlChange && data1 == 123) {
        effect->noteOff(static_cast<unsigned>(channel), 0, 0, true);
    } else if (status == kPitchBendStatus) {
        // Joins two 7-bit bytes, low one first: data1 0 and data2 64 give 8192, the centre, so
        // offset 0 and normalized 0.0; 16383 gives 8191 and 1.0.
        const int value = (data2 & 127) * 128 + (data1 & 127);
        // Value 0 is pinned to exactly -1, since -8192 / 8191 would fall just below it.
        const float normalized = value == 0 ? -1.0f : static_cast<float>((value - 8192) / 8191.0);
        effect->pitchBend(static_cast<unsigned>(channel), value - 8192, normalized);
    } else if (effect->forwardOtherMidi) {
        effect->midiMessage(static_cast<unsigned char>(channel), static_cast<unsigned char>(status),
                            static_cast<unsigned char>(data1), static_cast<unsigned char>(data2));
    }
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

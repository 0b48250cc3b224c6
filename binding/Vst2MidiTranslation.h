#pragma once

// Vst2MidiTranslation: what one VST2 MIDI message becomes for the VST3
// processor. Pure; the audio thread runs it as a host hands events in.
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

// A message that moves a controller (control change, channel pressure, pitch
// bend) goes to the parameter assigned to that controller, if one is; every
// message, those included when none is, can go to the processor as `event`:
// notes and poly pressure as themselves, the rest as raw MIDI in a marked
// chord (RawMidiMarker.h).
struct Vst2MidiTranslation
{
    int16 channel = 0;
    CtrlNumber controller = -1; // -1: the message moves no controller
    ParamValue controllerValue = 0.0;
    Event event{}; // its sampleOffset is also where a controller's change lands
};

// `bytes`: the status and two data bytes as the host gave them; `deltaFrames`:
// the message's offset in the host's block (a negative one counts as 0).
Vst2MidiTranslation translateVst2Midi(const unsigned char bytes[3], int32 deltaFrames);

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

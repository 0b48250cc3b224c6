#pragma once

// One MIDI message in bytes, as the processor takes MIDI from any format that
// hands it bytes: parameter changes and events. Audio thread; nothing here
// allocates, locks or throws.
#include "HostChanges.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

// Controllers (pressure and pitch bend too) with an assignment become
// parameter changes; notes and polyphonic pressure become events, and every
// other message raw MIDI in a marked chord. `size` counts the message's
// bytes (1 to 3); longer messages (system exclusive) are not taken.
void translateMidi(const unsigned char* bytes, int size, int32 offset, IMidiMapping* mapping,
                   BlockParameterChanges& changes, BlockEventList& events);

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

#pragma once

#include "pluginterfaces/vst/vsttypes.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

// The text that marks a chord event as one raw MIDI message in disguise:
// root = channel, bass note = status, mask and text length = data bytes.
inline constexpr TChar kRawMidiMarker[] = {'V', 'I', 'R', 'E', 'M', 'I', 'D', 'I', 0};
inline constexpr int kRawMidiMarkerSize = sizeof kRawMidiMarker / sizeof kRawMidiMarker[0];

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

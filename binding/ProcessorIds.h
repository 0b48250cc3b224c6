#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/vsttypes.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

// The one class the module publishes; fixed for every build so hosts find
// their saved instances again.
static const FUID kProcessorClassId(0x4C4D4644, 0x51756C6C, 0x6F6E5068, 0x61736572);

// Extra parameters. Controls take the ids 0 up to their count, so a control
// list holds fewer than 2048 controls.
enum ExtraParameterId : ParamID {
    kPitchBendId = 2048,
    kModWheelId = 2049,
    kVolumeId = 2050,
    kPanId = 2051,
    kExpressionId = 2052,
    kSustainId = 2053,
    kChannelPressureId = 2054,
    kAllNotesOffId = 2055,
    kBypassId = 2056,
    kFirstButtonId = 32768,
    kLastButtonId = 32770,
    kAlphaWheelId = 32771,
    kLcdValueId = 32772,
    kJoystickXId = 32773,
    kJoystickYId = 32774,
};

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

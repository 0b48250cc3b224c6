#pragma once

// The processor a format's wrapper presents, made by class id through the
// module's own factory and started without a host context. Main thread only.
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

// Its component, audio processor and controller (the MIDI mapping where it
// has one), initialised. False when any step fails; whatever was obtained is
// left in the references for the caller to release, as it does on success.
bool makeProcessor(IPluginFactory* factory, const TUID classId, IComponent*& component,
                   IAudioProcessor*& processor, IEditController*& controller, IMidiMapping*& midiMapping);

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

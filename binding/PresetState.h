#pragma once

// The component state a factory preset stands for, as a project would store
// it: the same bytes a host gets from getState after setting those values.
// Made at build time for the preset files and by tools; never on the audio
// thread.
#include <string>
#include <vector>

#include "framework/ControlList.h"
#include "framework/FactoryPreset.h"
#include "pluginterfaces/base/ibstream.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

// A plain value for every control in position order: the preset's where it
// names the control, the default elsewhere. False, with the reason, when the
// preset names a control the effect lacks or a value outside its range.
bool presetPlainValues(const FactoryPreset& preset, const CControlList& controls, std::vector<double>& values,
                       std::string& error);

// The component state of the preset, bypass off.
bool writePresetState(IBStream* stream, const FactoryPreset& preset, const CControlList& controls,
                      std::string& error);

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

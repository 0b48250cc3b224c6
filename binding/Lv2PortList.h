#pragma once

// The LV2 ports of the processor, read from the parameters it publishes (and
// so from the effect's control list): the one list the bundle's description
// is generated from and the DSP module indexes its ports by. Made on the
// host's main thread only; it allocates.
#include <string>
#include <vector>

#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

// The plug-in's one URI: a name of our own, fixed for every build so hosts
// find their saved instances again.
constexpr const char* kLv2PluginUri = "urn:lumenfold:phaser";
// Its window's (ui:X11UI), as fixed.
constexpr const char* kLv2WindowUri = "urn:lumenfold:phaser:ui";

struct Lv2Port
{
    enum Kind { kAudioInput, kAudioOutput, kMidiInput, kEnabled, kControlInput, kControlOutput };

    Kind kind = kControlInput;
    std::string symbol;
    std::string name;
    ParamID id = 0; // the parameter a control port (or the enabled port) stands for
    // Control ports, in the parameter's plain units (a meter's level for outputs).
    double minimum = 0.0;
    double maximum = 1.0;
    double defaultValue = 0.0;
    std::string units;              // the parameter's own, trimmed; empty for none
    std::vector<std::string> items; // a list control's items: item n is the value n
    bool logarithmic = false;
};

// Audio in (left, right), audio out (left, right), MIDI in, enabled, one
// control input per effect control in publication order, then one control
// output per meter.
std::vector<Lv2Port> lv2Ports(IEditController& controller);

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

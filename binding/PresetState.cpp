/*
 * Turns a factory preset into component state bytes. presetPlainValues starts every control at its
 * default, then writes each preset value at the position of the control whose label matches;
 * writePresetState hands those values to writeComponentState. An unknown title or an out-of-range
 * value stops the work with an error naming the preset.
 */
#include "PresetState.h"

#include <cstring>

#include "ComponentState.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

namespace {

// Linear search for the first control that has a variable and whose label equals the title, or -1;
// controls without a variable never match.
int positionOf(const CControlList& controls, const char* title)
{
    for (int i = 0; i < controls.count(); ++i) {
        const CControlDesc& control = *controls.get(i);
        if (control.hasVariable() && control.label && std::strcmp(control.label, title) == 0) {
            return i;
        }
    }
    return -1;
}

} // namespace

bool presetPlainValues(const FactoryPreset& preset, const CControlList& controls, std::vector<double>& values,
                       std::string& error)
{
    // Cleared first so the vector holds exactly one value per control in position order, even when
    // reused.
    values.clear();
    for (int i = 0; i < controls.count(); ++i) {
        values.push_back(controls.get(i)->defaultValue());
    }
    for (const FactoryPreset::Value& value : preset.values) {
        const int position = positionOf(controls, value.title);
        if (position < 0) {
            error = std::string("preset \"") + preset.name + "\": no control titled \"" + value.title + "\"";
            return false;
        }
        const CControlDesc& control = *controls.get(position);
        // A value the control would bring into range is a typing error in
        // the table, not a setting anyone chose.
        if (control.clampedToRange(value.plain) != value.plain) {
            error = std::string("preset \"") + preset.name + "\": " + value.title + " " +
                    std::to_string(value.plain) + " is outside its range";
            return false;
        }
        // If the preset names a title twice, the later value overwrites the earlier one.
        values[static_cast<std::size_t>(position)] = value.plain;
    }
    return true;
}

bool writePresetState(IBStream* stream, const FactoryPreset& preset, const CControlList& controls,
                      std::string& error)
{
    std::vector<double> values;
    if (!presetPlainValues(preset, controls, values, error)) {
        return false;
    }
    // The false argument is the bypass flag, so preset state always has bypass off.
    if (!writeComponentState(stream, controls, values, false)) {
        error = std::string("preset \"") + preset.name + "\": the state could not be written";
        return false;
    }
    return true;
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

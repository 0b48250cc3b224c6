/*
 * Turns a VST3 parameter description into the VST2 properties record: it zeroes the record, copies
 * the title and short title as UTF-8, and gives stepped parameters an integer range with single
 * steps.
 */
#include "Vst2ParameterProperties.h"

#include <cstring>
#include <string>

#include "TextConversion.h"

namespace Steinberg {
namespace Vst {

void describeParameter(const ParameterInfo& info, Vst2ParameterProperties& properties)
{
    std::memset(&properties, 0, sizeof properties);
    const std::string title = Quillon::string128ToUtf8(info.title);
    const std::string shortTitle = Quillon::string128ToUtf8(info.shortTitle);
    Quillon::copyUtf8Field(properties.label, Vst2ParameterProperties::kLabelSize, title);
    // An empty short title falls back to the title, cut to 8 bytes.
    Quillon::copyUtf8Field(properties.shortLabel, Vst2ParameterProperties::kShortLabelSize,
                           shortTitle.empty() ? title : shortTitle);
    // With stepCount 0 no flags are set, so the record claims no integer range. Example: stepCount
    // 3 gives items 0 to 3.
    if (info.stepCount > 0) {
        // Items 0 to stepCount, one at a time: a host's wheel or arrow keys
        // move exactly one item.
        properties.flags =
            Vst2ParameterProperties::kUsesIntegerMinMax | Vst2ParameterProperties::kUsesIntStep;
        properties.minInteger = 0;
        properties.maxInteger = info.stepCount;
        properties.stepInteger = 1;
        properties.largeStepInteger = 1;
        // One step means two items, marked as a switch.
        if (info.stepCount == 1) {
            properties.flags |= Vst2ParameterProperties::kIsSwitch;
        }
    }
}

} // namespace Vst
} // namespace Steinberg

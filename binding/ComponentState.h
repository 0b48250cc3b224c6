#pragma once

#include <vector>

#include "framework/ControlList.h"
#include "pluginterfaces/base/ibstream.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

// The component state stream: a zero header, every bound variable in control
// order, the bypass flag; little-endian. A stream is read in full before any
// of it is applied, so the component and the controller take the same values.
struct ComponentState
{
    // No header, or a value no control can hold (an infinity or NaN from a
    // damaged project): nothing of it applies.
    bool refused = true;
    // Plain values by position from 0, brought into each control's range; a
    // stream cut short holds fewer than there are controls.
    std::vector<double> values;
    // Every control was read, so the bypass field applies; unreadable, it
    // counts as off.
    bool bypassApplies = false;
    bool bypass = false;
    // Nothing was missing.
    bool complete = false;
};

ComponentState readComponentState(IBStream* stream, const CControlList& controls);
// `values` holds a plain value for every control, in position order.
bool writeComponentState(IBStream* stream, const CControlList& controls, const std::vector<double>& values,
                         bool bypass);

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

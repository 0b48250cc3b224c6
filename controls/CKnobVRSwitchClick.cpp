// A switch knob's click: pressed and released in place, it steps one item,
// wrapping round. A press is held back until the pointer moves, so a click
// reaches the host as one edit with the new item only, and a drag as the
// base knob's.
#include <cmath>

#include "CKnobVR.h"
#include "gui/ControlValueStep.h"

namespace VSTGUI {

CMouseEventResult CKnobVR::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!switchMode || !buttons.isLeftButton()) {
        return CAnimKnob::onMouseDown(where, buttons);
    }
    if (checkDefaultValue(buttons)) {
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    pressHeld = true;
    heldPoint = where;
    heldButtons = buttons;
    return kMouseEventHandled;
}

CMouseEventResult CKnobVR::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!pressHeld) {
        return CAnimKnob::onMouseMoved(where, buttons);
    }
    if (where == heldPoint) {
        return kMouseEventHandled;
    }
    pressHeld = false;
    CPoint pressPoint = heldPoint;
    CAnimKnob::onMouseDown(pressPoint, heldButtons);
    return CAnimKnob::onMouseMoved(where, buttons);
}

CMouseEventResult CKnobVR::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    if (!pressHeld) {
        return CAnimKnob::onMouseUp(where, buttons);
    }
    pressHeld = false;
    stepItem(heldButtons & kShift);
    return kMouseEventHandled;
}

CMouseEventResult CKnobVR::onMouseCancel()
{
    if (!pressHeld) {
        return CAnimKnob::onMouseCancel();
    }
    pressHeld = false;
    return kMouseEventHandled;
}

void CKnobVR::stepItem(bool backwards)
{
    // The items are the whole numbers of the range, as a stepped
    // parameter's binding sets it.
    const float item = std::round(value);
    float next = backwards ? item - 1.f : item + 1.f;
    if (next > getMax()) {
        next = getMin();
    } else if (next < getMin()) {
        next = getMax();
    }
    stepValueAsOneEdit(*this, next - value);
}

} // namespace VSTGUI

#pragma once

#include "CControl.h"

namespace VSTGUI {

// A wheel turn or arrow key: the value moves by step, clamped, and the
// listener hears it as one complete edit. Nothing is reported when the
// value stays where it was, at an end.
inline bool stepValueAsOneEdit(CControl& control, float step)
{
    const float before = control.getValue();
    control.setValue(before + step);
    if (control.getValue() == before) {
        return false;
    }
    control.beginEdit();
    control.valueChanged();
    control.endEdit();
    control.invalid();
    return true;
}

// A wheel turn moves by the control's wheel step, zoomFactor times finer
// while kZoomModifier is held.
inline void wheelStep(CControl& control, float distance, const CButtonState& buttons, float zoomFactor)
{
    const float fine = (buttons & CControl::kZoomModifier) ? zoomFactor : 1.f;
    stepValueAsOneEdit(control, distance * control.getWheelInc() / fine);
}

// A drag that ends closes the edit it opened.
inline CMouseEventResult endDragEdit(CControl& control)
{
    if (control.isEditing()) {
        control.endEdit();
    }
    return kMouseEventHandled;
}

// A drag that is cancelled puts the value back where it started, tells the
// listener, and closes the edit.
inline CMouseEventResult cancelDragEdit(CControl& control, float valueBeforeDrag)
{
    if (!control.isEditing()) {
        return kMouseEventHandled;
    }
    control.setValue(valueBeforeDrag);
    control.setDirty();
    control.valueChanged();
    control.invalid();
    control.endEdit();
    return kMouseEventHandled;
}

} // namespace VSTGUI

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

} // namespace VSTGUI

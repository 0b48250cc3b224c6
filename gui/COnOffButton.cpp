/*
 * Flips a control between its minimum and maximum on a left click, or on Return or Space, and
 * wraps each flip in one begin/end edit. It draws the top or the bottom half of a two-image
 * background to match.
 */
#include "COnOffButton.h"

#include "CDrawContext.h"

namespace VSTGUI {

COnOffButton::COnOffButton(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background)
    : CControl(size, listener, tag, background)
{
}

void COnOffButton::draw(CDrawContext* context)
{
    if (CBitmap* bitmap = getDrawBackground()) {
        // On shows the second image, one view height below the first.
        const CCoord offset = getValue() >= getMax() ? getHeight() : 0;
        context->drawBitmap(bitmap, size, CPoint(0, offset));
    }
    setDirty(false);
}

CMouseEventResult COnOffButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton()) {
        return kMouseEventNotHandled;
    }
    toggle();
    // The flip happens on the press itself, so no move or release events are asked for.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

int32_t COnOffButton::onKeyDown(VstKeyCode& keyCode)
{
    if (keyCode.virt != VKEY_RETURN && keyCode.virt != VKEY_SPACE) {
        return -1;
    }
    toggle();
    return 1;
}

void COnOffButton::toggle()
{
    beginEdit();
    // Any value at or above the maximum counts as on and goes to the minimum. Anything below it,
    // including values in between, goes to the maximum.
    setValue(getValue() >= getMax() ? getMin() : getMax());
    valueChanged();
    endEdit();
    // Redraws only when the value change left the view dirty.
    if (isDirty()) {
        invalid();
    }
}

} // namespace VSTGUI

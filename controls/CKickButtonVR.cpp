// The momentary button's press and release, each reported at once.
#include "CKickButtonVR.h"

namespace VSTGUI {

CKickButtonVR::CKickButtonVR(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                             const CPoint& offset)
    : CKickButton(size, listener, tag, background, offset)
{
}

CMouseEventResult CKickButtonVR::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton()) {
        return kMouseEventNotHandled;
    }
    setValue(1.f);
    beginEdit();
    valueChanged();
    if (isDirty()) {
        invalid();
    }
    // From here on the base only shows pressed or not as the mouse moves in and out.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CKickButtonVR::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    (void)where;
    (void)buttons;
    setValue(getMin());
    valueChanged();
    if (isDirty()) {
        invalid();
    }
    endEdit();
    return kMouseEventHandled;
}

} // namespace VSTGUI

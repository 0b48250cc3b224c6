// The kick button: pressed while held over itself, one kick on release.
#include "CKickButton.h"

#include "CDrawContext.h"

namespace VSTGUI {

// By default one image is the control's full height, so the pressed image starts that far below
// offset.
CKickButton::CKickButton(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                         const CPoint& offset)
    : CControl(size, listener, tag, background), offset(offset), heightOfOneImage(size.getHeight())
{
}

bool CKickButton::isOver(const CPoint& where) const
{
    return where.x >= size.left && where.x <= size.right && where.y >= size.top && where.y <= size.bottom;
}

void CKickButton::draw(CDrawContext* context)
{
    if (CBitmap* background = getDrawBackground()) {
        CPoint source = offset;
        // Only the maximum selects the pressed image; any other value shows the released one.
        if (value == getMax()) {
            source.y += heightOfOneImage;
        }
        context->drawBitmap(background, size, source);
    }
    setDirty(false);
}

CMouseEventResult CKickButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton()) {
        return kMouseEventNotHandled;
    }
    beginEdit();
    // Reuses the move handler so that the pressed image shows at once when the press lands on the
    // button.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CKickButton::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isEditing() || !buttons.isLeftButton()) {
        return kMouseEventNotHandled;
    }
    // Only the picture follows the mouse; the listener waits for the release.
    const float shown = isOver(where) ? getMax() : getMin();
    if (shown != value) {
        setValue(shown);
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    (void)buttons;
    if (!isEditing()) {
        return kMouseEventHandled;
    }
    // A release over the button sends the maximum and then the minimum, each through valueChanged.
    // A release elsewhere only resets the value to the minimum and does not tell the listener.
    if (isOver(where)) {
        setValue(getMax());
        valueChanged();
        setValue(getMin());
        valueChanged();
    } else {
        setValue(getMin());
    }
    invalid();
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseCancel()
{
    if (!isEditing()) {
        return kMouseEventHandled;
    }
    setValue(getMin());
    // A cancel never reaches the listener; the button only goes back to the released image.
    if (isDirty()) {
        invalid();
    }
    endEdit();
    return kMouseEventHandled;
}

} // namespace VSTGUI

// The slider: its travel, drawing the handle where the value puts it, and
// dragging it with the mouse or the wheel.
#include "CSlider.h"

#include <algorithm>

#include "CDrawContext.h"
#include "ControlValueStep.h"

namespace VSTGUI {

CSlider::CSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t iMinPos, int32_t iMaxPos,
                 CBitmap* handle, CBitmap* background, const CPoint& offset, int32_t style)
    : CControl(size, listener, tag, background), offset(offset), pHandle(handle), style(style),
      iMinPos(iMinPos), iMaxPos(iMaxPos)
{
    // The travel depends on the view size, the handle and its offset, so it is computed before
    // first use. Each setter that changes one of these computes it again.
    updateTravel();
}

bool CSlider::isReversed() const { return isVertical() ? (style & kBottom) != 0 : (style & kRight) != 0; }

CCoord CSlider::handleLength() const
{
    CBitmap* handle = pHandle.get();
    if (!handle) {
        return 0;
    }
    return isVertical() ? handle->getHeight() : handle->getWidth();
}

void CSlider::updateTravel()
{
    // The handle offset along the travel axis is kept clear at both ends, hence twice the inset
    // below.
    const CCoord inset = isVertical() ? offsetHandle.y : offsetHandle.x;
    const CCoord length = isVertical() ? size.getHeight() : size.getWidth();
    minPos = inset;
    // Clamped at 0 for a handle that fills the view. For example, a 100-wide view with a 20-wide
    // handle and an inset of 5 gives a range of 70, with the handle's start running from 5 to 75.
    rangeHandle = std::max<CCoord>(0, length - handleLength() - 2 * inset);
}

void CSlider::setViewSize(const CRect& rect, bool doInvalid)
{
    CControl::setViewSize(rect, doInvalid);
    updateTravel();
}

void CSlider::setHandle(CBitmap* bitmap)
{
    pHandle.reset(bitmap);
    updateTravel();
    setDirty();
}

void CSlider::setOffsetHandle(const CPoint& point)
{
    offsetHandle = point;
    updateTravel();
    setDirty();
}

void CSlider::setStyle(int32_t newStyle)
{
    style = newStyle;
    updateTravel();
    setDirty();
}

CRect CSlider::handleRect() const
{
    const float normalized = getValueNormalized();
    // A reversed slider puts the minimum at the far end, so the fraction is mirrored.
    const double fraction = isReversed() ? 1.0 - normalized : normalized;
    const CCoord travelled = minPos + fraction * rangeHandle;
    CPoint corner = size.getTopLeft();
    if (isVertical()) {
        corner.offset(offsetHandle.x, travelled);
    } else {
        corner.offset(travelled, offsetHandle.y);
    }
    CBitmap* handle = pHandle.get();
    // Without a handle bitmap the rectangle has no size, so pointInside never hits it.
    return CRect(corner, handle ? handle->getSize() : CPoint());
}

double CSlider::normalizedAt(CCoord handleStart) const
{
    const CCoord viewStart = isVertical() ? size.top : size.left;
    // Reached only with rangeHandle above zero, because onMouseDown grabs in place otherwise. For
    // example, a handle start 40 past the view's edge, with minPos 5 and a range of 70, gives (40
    // - 5) / 70 = 0.5.
    const double fraction = (handleStart - viewStart - minPos) / rangeHandle;
    return isReversed() ? 1.0 - fraction : fraction;
}

void CSlider::changeValueNormalized(double normalized)
{
    const float before = value;
    // Clamped to 0..1, since clicks near the ends and drags past them compute values outside that
    // range.
    setValueNormalized(static_cast<float>(std::min(1.0, std::max(0.0, normalized))));
    bounceValue();
    // The listener and the redraw follow only a real change, so dragging beyond an end stops
    // notifying.
    if (value != before) {
        valueChanged();
        invalid();
    }
}

void CSlider::draw(CDrawContext* context)
{
    if (CBitmap* background = getDrawBackground()) {
        context->drawBitmap(background, size, offset);
    }
    if (CBitmap* handle = pHandle.get()) {
        context->drawBitmap(handle, handleRect());
    }
    setDirty(false);
}

CMouseEventResult CSlider::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton()) {
        return kMouseEventNotHandled;
    }
    // A click that checkDefaultValue accepts is finished here, with no drag and no begun edit.
    if (checkDefaultValue(buttons)) {
        invalid();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    beginEdit();
    // Kept so that a cancel can put back the value from before the drag.
    valueBeforeDrag = value;
    zoomHeld = buttons & kZoomModifier;
    anchorPos = along(where);
    // With no travel, or with the click on the handle, the drag starts from the current value, so
    // the handle does not jump.
    if (rangeHandle <= 0 || handleRect().pointInside(where)) {
        // Grabbed: the handle keeps its place under the mouse.
        anchorValue = getValueNormalized();
        return kMouseEventHandled;
    }
    // A click beside the handle brings the handle's centre there.
    anchorValue = normalizedAt(anchorPos - handleLength() / 2);
    changeValueNormalized(anchorValue);
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // Moves outside a drag begun by onMouseDown are ignored.
    if (!isEditing() || !buttons.isLeftButton()) {
        return kMouseEventNotHandled;
    }
    if (rangeHandle <= 0) {
        return kMouseEventHandled;
    }
    const bool zoom = buttons & kZoomModifier;
    // A change of fineness starts afresh from here, so the value does not jump.
    if (zoom != zoomHeld) {
        anchorPos = along(where);
        anchorValue = getValueNormalized();
        zoomHeld = zoom;
    }
    const double fine = zoom ? zoomFactor : 1.0;
    const double direction = isReversed() ? -1.0 : 1.0;
    // A pixel of mouse travel moves the value by 1/rangeHandle, divided by fine. For example, with
    // a range of 70, moving 14 pixels while zoomed with factor 10 adds 0.02.
    changeValueNormalized(anchorValue + direction * (along(where) - anchorPos) / rangeHandle / fine);
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseUp(CPoint&, const CButtonState&) { return endDragEdit(*this); }

// The value from before the drag is what a cancel restores.
CMouseEventResult CSlider::onMouseCancel() { return cancelDragEdit(*this, valueBeforeDrag); }

bool CSlider::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                      const CButtonState& buttons)
{
    (void)where;
    (void)axis;
    // Always returns true, even when the value is already at its limit.
    wheelStep(*this, distance, buttons, zoomFactor);
    return true;
}

} // namespace VSTGUI

// The rotary control: the arc's geometry, the three ways the mouse turns it,
// the wheel and arrow keys, and drawing the background with a handle.
#include "CKnob.h"

#include <algorithm>
#include <cmath>

#include "CDrawContext.h"
#include "CFrame.h"
#include "ControlValueStep.h"

namespace VSTGUI {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFullTurn = 2 * kPi;
// 7:30 o'clock, and three quarters of a turn from there to 4:30.
constexpr float kDefaultStartAngle = static_cast<float>(3 * kPi / 4);
constexpr float kDefaultRangeAngle = static_cast<float>(3 * kPi / 2);
// A linear drag across this many pixels sweeps the whole range.
constexpr double kLinearRangePixels = 200;
constexpr CCoord kHandleLineWidth = 2;

// With y growing downward, angles grow clockwise on screen, so a point straight below the center
// is at pi/2.
double angleOf(const CPoint& where, const CPoint& center)
{
    return std::atan2(where.y - center.y, where.x - center.x);
}

// Into (-pi, pi], so that a move across nine o'clock is a small turn.
double wrapTurn(double angle)
{
    // For example, a move from 170 degrees to -170 degrees gives a raw difference of -340 degrees,
    // which wraps to +20, a short clockwise turn.
    while (angle > kPi) {
        angle -= kFullTurn;
    }
    while (angle <= -kPi) {
        angle += kFullTurn;
    }
    return angle;
}

float clampNormalized(double v) { return static_cast<float>(std::min(1.0, std::max(0.0, v))); }

} // namespace

CKnob::CKnob(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background, CBitmap* handle,
             const CPoint& offset)
    : CControl(size, listener, tag, background), offset(offset), handleBitmap(handle),
      startAngle(kDefaultStartAngle), rangeAngle(kDefaultRangeAngle)
{
}

float CKnob::valueFromPoint(const CPoint& where) const
{
    // A zero or negative range cannot map a point to a value, so the value stays as it is.
    if (rangeAngle <= 0) {
        return getValueNormalized();
    }
    double along = angleOf(where, size.getCenter()) - startAngle;
    // Brings along into [0, 2pi). With the default arc, a point straight above the center gives
    // -pi/2 - 3pi/4 = -5pi/4. That is raised to 3pi/4, half of 3pi/2, so the value is 0.5.
    along -= std::floor(along / kFullTurn) * kFullTurn;
    if (along <= rangeAngle) {
        return static_cast<float>(along / rangeAngle);
    }
    // In the dead zone the nearer end of the arc wins.
    const double pastEnd = along - rangeAngle;
    const double beforeStart = kFullTurn - along;
    // Straight below the center both distances are pi/4, and the tie goes to 0.
    return pastEnd < beforeStart ? 1.f : 0.f;
}

CPoint CKnob::pointOnArc(float normalized, CCoord radius) const
{
    const double angle = startAngle + normalized * static_cast<double>(rangeAngle);
    const CPoint center = size.getCenter();
    return {center.x + std::cos(angle) * radius, center.y + std::sin(angle) * radius};
}

CCoord CKnob::handleRadius() const
{
    // Half the shorter side less insetValue, never below zero: a 40 by 30 knob with an inset of 3
    // gives 12.
    return std::max<CCoord>(0, std::min(size.getWidth(), size.getHeight()) / 2 - insetValue);
}

void CKnob::changeValueNormalized(float normalized)
{
    const float before = value;
    setValueNormalized(normalized);
    bounceValue();
    // The listener and the redraw only hear of a real change, so moves that land on the same value
    // send nothing.
    if (value != before) {
        valueChanged();
        invalid();
    }
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton()) {
        return kMouseEventNotHandled;
    }
    // A press that restores the default value ends here, before beginEdit, and asks for no further
    // moved or up events.
    if (checkDefaultValue(buttons)) {
        invalid();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    beginEdit();
    // Without a frame the knob turns circularly. Only circular mode jumps to the pressed point;
    // the other two modes wait for movement.
    dragMode = getFrame() ? getFrame()->getKnobMode() : kCircularMode;
    valueBeforeDrag = value;
    anchorPoint = where;
    lastPoint = where;
    anchorValue = getValueNormalized();
    zoomHeld = buttons & kZoomModifier;
    if (dragMode != kLinearMode && dragMode != kRelativCircularMode) {
        changeValueNormalized(valueFromPoint(where));
    }
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isEditing() || !buttons.isLeftButton()) {
        return kMouseEventNotHandled;
    }
    const bool zoom = buttons & kZoomModifier;
    const double fine = zoom ? zoomFactor : 1.0;
    if (dragMode == kLinearMode) {
        // A change of fineness starts afresh from here, so the value does not jump.
        if (zoom != zoomHeld) {
            anchorPoint = where;
            anchorValue = getValueNormalized();
            zoomHeld = zoom;
        }
        // Moving right or up both increase the value. 50 pixels right and 50 up make 100 pixels,
        // half the range when not zoomed, and zoomFactor divides that further.
        const double moved = (where.x - anchorPoint.x) - (where.y - anchorPoint.y);
        changeValueNormalized(clampNormalized(anchorValue + moved / kLinearRangePixels / fine));
    } else if (dragMode == kRelativCircularMode) {
        const CPoint center = size.getCenter();
        // Measured from the previous point, not the anchor, so each move adds only its own turn:
        // pi/4 over the default 3pi/2 range adds 1/6.
        const double turned = wrapTurn(angleOf(where, center) - angleOf(lastPoint, center));
        if (rangeAngle > 0) {
            changeValueNormalized(clampNormalized(getValueNormalized() + turned / rangeAngle / fine));
        }
    } else {
        changeValueNormalized(valueFromPoint(where));
    }
    lastPoint = where;
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint&, const CButtonState&) { return endDragEdit(*this); }

CMouseEventResult CKnob::onMouseCancel() { return cancelDragEdit(*this, valueBeforeDrag); }

bool CKnob::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                    const CButtonState& buttons)
{
    (void)where;
    (void)axis;
    wheelStep(*this, distance, buttons, zoomFactor);
    return true;
}

int32_t CKnob::onKeyDown(VstKeyCode& keyCode)
{
    if (keyCode.virt != VKEY_UP && keyCode.virt != VKEY_DOWN) {
        // Other keys return -1 so that the frame reports them as unhandled.
        return -1;
    }
    // Shift divides each wheelInc step by zoomFactor.
    const float fine = (keyCode.modifier & MODIFIER_SHIFT) ? zoomFactor : 1.f;
    const float direction = keyCode.virt == VKEY_UP ? 1.f : -1.f;
    stepValueAsOneEdit(*this, direction * wheelInc / fine);
    return 1;
}

void CKnob::draw(CDrawContext* context)
{
    if (CBitmap* background = getDrawBackground()) {
        context->drawBitmap(background, size, offset);
    }
    drawHandle(context);
    setDirty(false);
}

void CKnob::drawHandle(CDrawContext* context)
{
    const CPoint tip = pointOnArc(getValueNormalized(), handleRadius());
    if (CBitmap* handle = handleBitmap.get()) {
        // The handle bitmap is centred on the arc point, with its corner rounded to whole units.
        const CPoint corner(std::round(tip.x - handle->getWidth() / 2),
                            std::round(tip.y - handle->getHeight() / 2));
        context->drawBitmap(handle, CRect(corner, handle->getSize()));
        return;
    }
    // Without a handle bitmap, a 2-unit anti-aliased line in colorHandle runs from the center to
    // that point.
    context->setDrawMode(kAntiAliasing);
    context->setLineWidth(kHandleLineWidth);
    context->setFrameColor(colorHandle);
    context->drawLine(size.getCenter(), tip);
}

} // namespace VSTGUI

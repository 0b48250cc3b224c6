// The XY pad: packing two coordinates into one value, dragging the handle
// and drawing it.
#include "CXYPad.h"

#include <algorithm>
#include <cmath>

#include "CDrawContext.h"

namespace VSTGUI {

namespace {

// The packed value's top: x of 1 with y of 1 packs to about 1.0001, still within this top.
constexpr float kPackedMax = 2.f;

float clampUnit(double v) { return static_cast<float>(std::min(1.0, std::max(0.0, v))); }

} // namespace

CXYPad::CXYPad(const CRect& size) : CParamDisplay(size)
{
    setMin(0.f);
    setMax(kPackedMax);
}

float CXYPad::calculateValue(float x, float y)
{
    // x keeps three decimals, truncated; y is truncated to thousandths and scaled to 1e-7 per
    // thousandth, below x's last digit: x 0.25 and y 0.5 pack to 0.25 + 500 × 1e-7 = 0.25005.
    x = std::floor(static_cast<float>(static_cast<int32_t>(x * 1000.f))) * 0.001f;
    y = std::floor(static_cast<float>(static_cast<int32_t>(y * 1000.f))) * 0.0000001f;
    return x + y;
}

void CXYPad::calculateXY(float value, float& x, float& y)
{
    // Unpacking reverses it: 0.25005 gives floor(250.05) × 0.001 = 0.25 for x, and 0.00005 × 10000
    // = 0.5 for y, up to float rounding.
    x = std::floor(value * 1000.f) * 0.001f;
    y = (value - x) * 10000.f;
}

CMouseEventResult CXYPad::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isOnlyLeftButton()) {
        return kMouseEventNotHandled;
    }
    // The edit opens first because onMouseMoved ignores moves while no edit is open; the press
    // itself then places the handle.
    beginEdit();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CXYPad::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isOnlyLeftButton() || !isEditing()) {
        return kMouseEventNotHandled;
    }
    if (stopTrackingOnMouseExit && !hitTest(where, buttons)) {
        endEdit();
        return kMouseMoveEventHandledButDontNeedMoreEvents;
    }
    // The handle's centre follows the mouse, kept half a handle inside the pad.
    const CCoord handle = roundRectRadius;
    // Example: a pad 100 wide with a handle of 10 and the mouse 55 from its left gives (55 − 5) /
    // 90 ≈ 0.555. drawHandle then puts the dot's corner near 50 and its centre near 55.
    const float x = clampUnit((where.x - size.left - handle / 2) / (size.getWidth() - handle));
    const float y = clampUnit((where.y - size.top - handle / 2) / (size.getHeight() - handle));
    const float before = value;
    setValue(calculateValue(x, y));
    // The listener hears only real changes, since truncation to thousandths maps small moves to
    // the same value.
    if (value != before) {
        valueChanged();
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CXYPad::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    (void)where;
    (void)buttons;
    // The edit may already have ended when the mouse left the pad.
    if (isEditing()) {
        endEdit();
    }
    return kMouseEventHandled;
}

void CXYPad::draw(CDrawContext* context)
{
    drawBack(context);
    drawHandle(context);
    setDirty(false);
}

void CXYPad::drawHandle(CDrawContext* context)
{
    float x = 0;
    float y = 0;
    calculateXY(value, x, y);
    const CCoord handle = roundRectRadius;
    const CPoint corner(size.left + x * (size.getWidth() - handle),
                        size.top + y * (size.getHeight() - handle));
    context->setDrawMode(kAntiAliasing);
    context->setFillColor(fontColor);
    context->drawEllipse(CRect(corner, CPoint(handle, handle)), kDrawFilled);
}

} // namespace VSTGUI

// The pad's own work: the orientation flip between the stored and the
// reported value, the joystick's diamond, dragging and drawing.
#include "CXYPadVR.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gui/CDrawContext.h"

namespace VSTGUI {

namespace {

float clampUnit(float v) { return std::min(1.f, std::max(0.f, v)); }

// Screen orientation (0 at the top) from upward (0 at the bottom) and back.
float flipped(float y) { return 1.f - y; }

} // namespace

CXYPadVR::CXYPadVR(const CRect& size) : CXYPad(size) {}

bool CXYPadVR::isInsideJoystickRegion(float x, float y) const
{
    const PadPoint& a = joystickRegion[0];
    const PadPoint& b = joystickRegion[1];
    const PadPoint& c = joystickRegion[2];
    const PadPoint& d = joystickRegion[3];
    const PadPoint edges[4][2] = {{a, d}, {b, a}, {c, b}, {d, c}};
    bool inside = false;
    for (const auto& edge : edges) {
        const PadPoint& p = edge[0];
        const PadPoint& q = edge[1];
        if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x) {
            inside = !inside;
        }
    }
    return inside;
}

CXYPadVR::PadPoint CXYPadVR::padPointAt(const CPoint& where) const
{
    const CCoord handle = roundRectRadius;
    return {static_cast<float>((where.x - size.left - handle / 2) / (size.getWidth() - handle)),
            static_cast<float>((where.y - size.top - handle / 2) / (size.getHeight() - handle))};
}

void CXYPadVR::setValue(float v)
{
    // As the base control, which has no coordinates for it either.
    if (std::isnan(v)) {
        return;
    }
    // Turned even during a drag: a host that echoes edits back may set a
    // value between the drag's moves, and the handle must show it the right
    // way up.
    float x = 0;
    float upward = 0;
    calculateXY(v, x, upward);
    // Turned to screen orientation in double precision.
    const float y = static_cast<float>(1.0 - static_cast<double>(upward));
    if (joystickMode) {
        if (!isInsideJoystickRegion(x, y)) {
            return;
        }
        CXYPad::setValue(calculateValue(x, y));
        return;
    }
    CXYPad::setValue(calculateValue(clampUnit(x), clampUnit(y)));
}

CMouseEventResult CXYPadVR::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isOnlyLeftButton()) {
        return kMouseEventNotHandled;
    }
    tracking = true;
    onMouseMoved(where, buttons);
    // After the move: the drag's first value reaches the listener before beginEdit.
    if (!isEditing()) {
        beginEdit();
    }
    return kMouseEventHandled;
}

CMouseEventResult CXYPadVR::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isOnlyLeftButton()) {
        tracking = false;
        return kMouseEventNotHandled;
    }
    if (stopTrackingOnMouseExit && !hitTest(where, buttons)) {
        endEdit();
        return kMouseMoveEventHandledButDontNeedMoreEvents;
    }
    PadPoint point = padPointAt(where);
    if (!joystickMode) {
        point = {clampUnit(point.x), clampUnit(point.y)};
    } else if (isInsideJoystickRegion(point.x, point.y)) {
        lastInside = {clampUnit(point.x), clampUnit(point.y)};
        point = lastInside;
    } else {
        point = lastInside;
    }
    if (tracking) {
        // The listener hears y upward; the control keeps it in screen orientation.
        CXYPad::setValue(calculateValue(point.x, flipped(point.y)));
        if (listener && isDirty()) {
            listener->valueChanged(this);
        }
        CXYPad::setValue(calculateValue(point.x, flipped(flipped(point.y))));
    }
    invalid();
    tracking = true;
    return kMouseEventHandled;
}

CMouseEventResult CXYPadVR::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    CXYPad::onMouseUp(where, buttons);
    tracking = false;
    return kMouseEventHandled;
}

void CXYPadVR::drawJoystickRegion(CDrawContext* context)
{
    const CCoord left = size.left;
    const CCoord top = size.top;
    const CCoord right = size.right;
    const CCoord bottom = size.bottom;
    // The diamond halves the size rounded to single precision; the cross
    // stands on the midpoints rounded so.
    const CCoord diamondX = left + static_cast<float>(size.getWidth()) / 2;
    const CCoord diamondY = top + static_cast<float>(size.getHeight()) / 2;
    const std::vector<CPoint> diamond = {CPoint(left, diamondY), CPoint(diamondX, top),
                                         CPoint(right, diamondY), CPoint(diamondX, bottom),
                                         CPoint(left, diamondY)};
    context->setLineWidth(2);
    context->setFillColor(backColor);
    context->setFrameColor(frameColor);
    context->drawPolygon(diamond, kDrawFilledAndStroked);

    const CCoord crossX = static_cast<float>(left + size.getWidth() / 2);
    const CCoord crossY = static_cast<float>(top + size.getHeight() / 2);
    context->setLineWidth(1);
    context->drawLine(CPoint(crossX, top), CPoint(crossX, bottom));
    context->drawLine(CPoint(left, crossY), CPoint(right, crossY));
}

void CXYPadVR::draw(CDrawContext* context)
{
    if (joystickMode) {
        drawJoystickRegion(context);
    } else {
        drawBack(context);
    }
    drawHandle(context);
    setDirty(false);
}

} // namespace VSTGUI

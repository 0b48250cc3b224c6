#pragma once

#include "gui/CXYPad.h"

namespace VSTGUI {

// The editor's two-dimensional pad: both coordinates of the handle packed
// into one value as by CXYPad::calculateValue. The stored value keeps y in
// screen orientation (0 at the top); values handed to the listener and
// values set from outside keep it upward (0 at the bottom). As a trackpad
// the handle goes anywhere; as a joystick it stays inside the diamond whose
// corners are the midpoints of the pad's edges, and the pad draws that
// diamond and a centre cross.
class CXYPadVR : public CXYPad
{
public:
    // A position in the pad, x to the right and y downwards, both 0..1.
    struct PadPoint
    {
        float x;
        float y;
    };

    explicit CXYPadVR(const CRect& size);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    // The value is taken as upward, turned to screen orientation and, as a
    // joystick, ignored outside the diamond, during a drag as at any time.
    void setValue(float value) override;

    void setJoystickMode(bool state)
    {
        joystickMode = state;
        setDirty();
    }
    bool getJoystickMode() const { return joystickMode; }
    // The last handle position inside the diamond; a drag outside it keeps the handle there.
    PadPoint getLastInside() const { return lastInside; }

private:
    // Even-odd crossing rule over the diamond's edges, in single precision.
    bool isInsideJoystickRegion(float x, float y) const;
    // The mouse point in pad coordinates: the handle's centre is kept half a
    // handle inside the pad.
    PadPoint padPointAt(const CPoint& where) const;
    void drawJoystickRegion(CDrawContext* context);

    bool tracking = false;
    bool joystickMode = false;
    PadPoint joystickRegion[4] = {{0.f, 0.5f}, {0.5f, 0.f}, {1.f, 0.5f}, {0.5f, 1.f}};
    PadPoint lastInside = {0.f, 0.f};
};

} // namespace VSTGUI

#pragma once

#include "CColor.h"
#include "CControl.h"

namespace VSTGUI {

// A rotary control. Angles are in radians, clockwise from three o'clock as
// y grows downwards; the default arc runs from 7:30 round to 4:30.
// How the mouse turns it is the frame's knob mode.
class CKnob : public CControl
{
public:
    CKnob(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background, CBitmap* handle,
          const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

    virtual void setStartAngle(float radians) { startAngle = radians; }
    float getStartAngle() const { return startAngle; }
    virtual void setRangeAngle(float radians) { rangeAngle = radians; }
    float getRangeAngle() const { return rangeAngle; }
    // How far inside the knob's edge the handle runs.
    virtual void setInsetValue(CCoord inset) { insetValue = inset; }
    CCoord getInsetValue() const { return insetValue; }
    // How many times finer a drag or a wheel step is with kZoomModifier.
    virtual void setZoomFactor(float factor) { zoomFactor = factor; }
    float getZoomFactor() const { return zoomFactor; }
    virtual void setHandleBitmap(CBitmap* bitmap) { handleBitmap.reset(bitmap); }
    CBitmap* getHandleBitmap() const { return handleBitmap.get(); }
    virtual void setColorHandle(const CColor& color) { colorHandle = color; }
    const CColor& getColorHandle() const { return colorHandle; }
    const CPoint& getOffset() const { return offset; }

    VSTGUI_CLASS_TYPE(CKnob, CControl)
    CView* newCopy() const override { return new CKnob(*this); }

protected:
    // The mouse point's angle mapped onto the arc, 0..1.
    virtual float valueFromPoint(const CPoint& where) const;
    // Where the handle points for a normalized value, at the given distance from the centre.
    CPoint pointOnArc(float normalized, CCoord radius) const;
    CCoord handleRadius() const;
    virtual void drawHandle(CDrawContext* context);
    // Sets the normalized value and tells the listener, if that changes it.
    void changeValueNormalized(float normalized);

    CPoint offset;
    SharedPointer<CBitmap> handleBitmap;
    CColor colorHandle = kWhiteCColor;
    float startAngle;
    float rangeAngle;
    CCoord insetValue = 3;
    float zoomFactor = 10.f;

    // The drag under way
    int32_t dragMode = 0;
    float valueBeforeDrag = 0;
    CPoint anchorPoint;
    float anchorValue = 0;
    CPoint lastPoint;
    bool zoomHeld = false;
};

} // namespace VSTGUI

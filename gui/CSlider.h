#pragma once

#include "CControl.h"
#include "CSliderStyle.h"

namespace VSTGUI {

// A handle bitmap travelling over a background, along x or y by the style.
// The travel follows from the view size, the handle's size and its offset.
class CSlider : public CControl
{
public:
    // iMinPos and iMaxPos are kept for callers that pass them; the travel
    // computed from the sizes replaces them.
    CSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t iMinPos, int32_t iMaxPos,
            CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(0, 0),
            int32_t style = kLeft | kHorizontal);

    void draw(CDrawContext* context) override;
    void setViewSize(const CRect& rect, bool doInvalid = true) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

    virtual void setHandle(CBitmap* bitmap);
    CBitmap* getHandle() const { return pHandle.get(); }
    // Keeps the handle this far from the ends and from the other edge.
    virtual void setOffsetHandle(const CPoint& point);
    const CPoint& getOffsetHandle() const { return offsetHandle; }
    // Where in the background bitmap drawing starts.
    virtual void setOffset(const CPoint& point) { offset = point; }
    const CPoint& getOffset() const { return offset; }
    virtual void setStyle(int32_t newStyle);
    int32_t getStyle() const { return style; }
    virtual void setZoomFactor(float factor) { zoomFactor = factor; }
    float getZoomFactor() const { return zoomFactor; }

    VSTGUI_CLASS_TYPE(CSlider, CControl)
    CView* newCopy() const override { return new CSlider(*this); }

protected:
    bool isVertical() const { return (style & kVertical) != 0; }
    // The minimum sits at the right or the bottom end.
    bool isReversed() const;
    CCoord handleLength() const;
    // Recomputes minPos and rangeHandle from the sizes.
    void updateTravel();
    // The handle's rectangle for the current value.
    CRect handleRect() const;
    // The mouse point's coordinate along the travel.
    CCoord along(const CPoint& where) const { return isVertical() ? where.y : where.x; }
    // The normalized value that puts the handle's start at this coordinate, unclamped.
    double normalizedAt(CCoord handleStart) const;
    void changeValueNormalized(double normalized);

    CPoint offset;
    CPoint offsetHandle;
    SharedPointer<CBitmap> pHandle;
    int32_t style;
    int32_t iMinPos;
    int32_t iMaxPos;
    // Travel of the handle's start, from the view's own edge.
    CCoord minPos = 0;
    CCoord rangeHandle = 0;
    float zoomFactor = 10.f;

    // The drag under way: the value follows the mouse from an anchor.
    float valueBeforeDrag = 0;
    CCoord anchorPos = 0;
    double anchorValue = 0;
    bool zoomHeld = false;
};

} // namespace VSTGUI

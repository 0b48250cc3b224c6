#pragma once

#include "CParamDisplay.h"

namespace VSTGUI {

// A pad whose one value packs two coordinates, x in the thousandths and y
// below them; the value runs from 0 to 2. The handle is a dot of the round
// rect radius's size, in the font colour.
class CXYPad : public CParamDisplay
{
public:
    explicit CXYPad(const CRect& size);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

    // Ends the edit when the mouse leaves the pad, instead of pinning the handle to the edge.
    virtual void setStopTrackingOnMouseExit(bool state) { stopTrackingOnMouseExit = state; }
    bool getStopTrackingOnMouseExit() const { return stopTrackingOnMouseExit; }

    // x and y, each 0..1, packed into one value, in exactly this single
    // precision arithmetic so that stored values unpack alike everywhere.
    static float calculateValue(float x, float y);
    static void calculateXY(float value, float& x, float& y);

    VSTGUI_CLASS_TYPE(CXYPad, CParamDisplay)
    CView* newCopy() const override { return new CXYPad(*this); }

protected:
    // The dot where the value puts it.
    void drawHandle(CDrawContext* context);

    bool stopTrackingOnMouseExit = false;
};

} // namespace VSTGUI

#pragma once

#include "CControl.h"
#include "CSliderStyle.h"

namespace VSTGUI {

// A row of LEDs lit up to the value: the lit bitmap is the background, the
// unlit one is drawn over the LEDs above the value (or right of it). The
// shown level falls by at most decreaseValue a frame, redrawn on idle.
class CVuMeter : public CControl
{
public:
    CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t nbLed,
             int32_t style = kVertical);

    void draw(CDrawContext* context) override;
    bool attached(CView* parent) override;
    void onIdle() override;

    virtual void setOffBitmap(CBitmap* bitmap)
    {
        offBitmap.reset(bitmap);
        setDirty();
    }
    CBitmap* getOffBitmap() const { return offBitmap.get(); }
    virtual void setNbLed(int32_t count)
    {
        nbLed = count;
        setDirty();
    }
    int32_t getNbLed() const { return nbLed; }
    virtual void setStyle(int32_t newStyle)
    {
        style = newStyle;
        setDirty();
    }
    int32_t getStyle() const { return style; }
    // The most the shown level falls in one frame, in value units.
    virtual void setDecreaseStepValue(float step) { decreaseValue = step; }
    float getDecreaseStepValue() const { return decreaseValue; }

    VSTGUI_CLASS_TYPE(CVuMeter, CControl)
    CView* newCopy() const override { return new CVuMeter(*this); }

protected:
    SharedPointer<CBitmap> offBitmap;
    int32_t nbLed;
    int32_t style;
    float decreaseValue = 0.1f;
};

} // namespace VSTGUI

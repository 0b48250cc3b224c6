#pragma once

#include "CSlider.h"

namespace VSTGUI {

// A slider along y; by default its minimum is at the bottom, as a fader's.
class CVerticalSlider : public CSlider
{
public:
    CVerticalSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t iMinPos,
                    int32_t iMaxPos, CBitmap* handle, CBitmap* background,
                    const CPoint& offset = CPoint(0, 0), int32_t style = kBottom);

    VSTGUI_CLASS_TYPE(CVerticalSlider, CSlider)
    CView* newCopy() const override { return new CVerticalSlider(*this); }
};

} // namespace VSTGUI

#pragma once

#include "CSlider.h"

namespace VSTGUI {

// A slider along x; by default its minimum is at the left.
class CHorizontalSlider : public CSlider
{
public:
    CHorizontalSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t iMinPos,
                      int32_t iMaxPos, CBitmap* handle, CBitmap* background,
                      const CPoint& offset = CPoint(0, 0), int32_t style = kLeft);

    VSTGUI_CLASS_TYPE(CHorizontalSlider, CSlider)
    CView* newCopy() const override { return new CHorizontalSlider(*this); }
};

} // namespace VSTGUI

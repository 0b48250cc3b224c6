#pragma once

#include "gui/CVerticalSlider.h"

namespace VSTGUI {

// The editor's vertical bitmap slider: the base slider under the framework's
// own class name, which is all it adds.
class CVerticalSliderVR : public CVerticalSlider
{
public:
    CVerticalSliderVR(const CRect& size, IControlListener* listener, int32_t tag, int32_t iMinPos,
                      int32_t iMaxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
                      int32_t style);

    // Its own name, "CControl", "CView" and "CBaseObject"; not the toolkit's
    // slider names, so nothing treats it as one of those.
    bool isTypeOf(IdStringPtr name) const override;
    CView* newCopy() const override { return new CVerticalSliderVR(*this); }
};

} // namespace VSTGUI

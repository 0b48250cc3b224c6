// The vertical slider's answer to the type query.
#include "CVerticalSliderVR.h"

#include <cstring>

namespace VSTGUI {

CVerticalSliderVR::CVerticalSliderVR(const CRect& size, IControlListener* listener, int32_t tag,
                                     int32_t iMinPos, int32_t iMaxPos, CBitmap* handle, CBitmap* background,
                                     const CPoint& offset, int32_t style)
    : CVerticalSlider(size, listener, tag, iMinPos, iMaxPos, handle, background, offset, style)
{
}

bool CVerticalSliderVR::isTypeOf(IdStringPtr name) const
{
    // Skips the slider bases; the toolkit's CBaseObject has no type query.
    return std::strcmp(name, "CVerticalSliderVR") == 0 || std::strcmp(name, "CBaseObject") == 0 ||
           CControl::isTypeOf(name);
}

} // namespace VSTGUI

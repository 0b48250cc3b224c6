// The horizontal slider's answer to the type query.
#include "CHorizontalSliderVR.h"

#include <cstring>

namespace VSTGUI {

CHorizontalSliderVR::CHorizontalSliderVR(const CRect& size, IControlListener* listener, int32_t tag,
                                         int32_t iMinPos, int32_t iMaxPos, CBitmap* handle,
                                         CBitmap* background, const CPoint& offset, int32_t style)
    : CHorizontalSlider(size, listener, tag, iMinPos, iMaxPos, handle, background, offset, style)
{
}

bool CHorizontalSliderVR::isTypeOf(IdStringPtr name) const
{
    // Skips the slider bases; the toolkit's CBaseObject has no type query.
    return std::strcmp(name, "CHorizontalSliderVR") == 0 || std::strcmp(name, "CBaseObject") == 0 ||
           CControl::isTypeOf(name);
}

} // namespace VSTGUI

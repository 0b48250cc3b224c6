// The horizontal slider differs from its base only in its orientation bit.
#include "CHorizontalSlider.h"

namespace VSTGUI {

CHorizontalSlider::CHorizontalSlider(const CRect& size, IControlListener* listener, int32_t tag,
                                     int32_t iMinPos, int32_t iMaxPos, CBitmap* handle, CBitmap* background,
                                     const CPoint& offset, int32_t style)
    : CSlider(size, listener, tag, iMinPos, iMaxPos, handle, background, offset,
              (style & ~kVertical) | kHorizontal)
{
}

} // namespace VSTGUI

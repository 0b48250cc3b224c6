// The VU meter: the falling level, rounded to whole LEDs, and the split
// between the lit and the unlit bitmap.
#include "CVuMeter.h"

#include <algorithm>

#include "CDrawContext.h"

namespace VSTGUI {

CVuMeter::CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t nbLed, int32_t style)
    : CControl(size, nullptr, 0, onBitmap), offBitmap(offBitmap), nbLed(nbLed), style(style)
{
}

bool CVuMeter::attached(CView* parent)
{
    const bool result = CControl::attached(parent);
    // Asked after the base attach, so the view is already attached and the frame registers it for
    // idle at once.
    setWantsIdle(true);
    return result;
}

void CVuMeter::onIdle()
{
    // Keeps invalidating while the shown level differs from the value, so the fall continues
    // between value changes.
    if (getOldValue() != value) {
        invalid();
    }
}

void CVuMeter::draw(CDrawContext* context)
{
    bounceValue();
    // Rises at once to the value but falls by at most decreaseValue per draw: old 0.8, value 0.2,
    // decrease 0.1 shows 0.7.
    const float shown = std::max(value, getOldValue() - decreaseValue);
    setOldValue(shown);
    CBitmap* onBitmap = getDrawBackground();
    if (nbLed <= 0 || !onBitmap || getRange() <= 0) {
        setDirty(false);
        return;
    }
    // The unlit share, rounded to whole LEDs.
    const float unlit =
        static_cast<float>(static_cast<int32_t>(nbLed * (getMax() - shown) / getRange() + 0.5f)) / nbLed;
    if (style & kHorizontal) {
        const CCoord lit = (1.f - unlit) * onBitmap->getWidth();
        const CCoord split = size.left + lit;
        context->drawBitmap(onBitmap, CRect(size.left, size.top, split, size.bottom), CPoint(0, 0));
        context->drawBitmap(offBitmap.get(), CRect(split, size.top, size.right, size.bottom), CPoint(lit, 0));
    } else {
        const CCoord dark = unlit * onBitmap->getHeight();
        const CCoord split = size.top + dark;
        context->drawBitmap(offBitmap.get(), CRect(size.left, size.top, size.right, split), CPoint(0, 0));
        // The lit part is the bottom, drawn from the on bitmap at the same offset so both bitmaps
        // line up.
        context->drawBitmap(onBitmap, CRect(size.left, split, size.right, size.bottom), CPoint(0, dark));
    }
    setDirty(false);
}

} // namespace VSTGUI

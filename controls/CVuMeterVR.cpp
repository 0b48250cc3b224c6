// The meter's drawing: the LED bar split between the lit and the unlit
// bitmap, and the needle strip's frame.
#include "CVuMeterVR.h"

#include <algorithm>
#include <cmath>

#include "controls/FilmStripOffset.h"
#include "gui/CDrawContext.h"

namespace VSTGUI {

CVuMeterVR::CVuMeterVR(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t nbLed,
                       bool invertedMode, bool analogMode, int32_t style)
    : CVuMeter(size, onBitmap, offBitmap, nbLed, style), invertedMode(invertedMode), analogMode(analogMode)
{
}

void CVuMeterVR::draw(CDrawContext* context)
{
    CBitmap* onBitmap = getBackground();
    if (!onBitmap) {
        return;
    }
    if (analogMode) {
        drawNeedle(context);
    } else {
        drawLeds(context, onBitmap);
    }
    setDirty(false);
}

void CVuMeterVR::drawLeds(CDrawContext* context, CBitmap* onBitmap)
{
    bounceValue();
    // A falling value drops by at most one decay step a redraw; a rising one shows at once.
    const float shown = std::max(value, getOldValue() - decreaseValue);
    setOldValue(shown);
    if (nbLed <= 0) {
        return;
    }
    // The unlit share, in whole LEDs.
    const float leds = static_cast<float>(nbLed);
    const float unlit = static_cast<float>(static_cast<int32_t>(leds * (getMax() - shown) + 0.5f)) / leds;
    const double unlitHeight = unlit * onBitmap->getHeight();
    const CCoord left = size.left;
    const CCoord right = size.right;
    const CCoord top = size.top;
    if (!invertedMode) {
        context->drawBitmap(offBitmap.get(), CRect(left, top, right, top + unlitHeight), CPoint(0, 0), 1.0f);
        context->drawBitmap(onBitmap, CRect(left, top + unlitHeight, right, size.bottom),
                            CPoint(0, unlitHeight), 1.0f);
        return;
    }
    // Lit from the top: whole pixels, so the two parts meet on a pixel edge.
    const double litHeight = std::trunc(size.bottom - top - unlitHeight);
    const double unlitWhole = std::trunc(unlitHeight);
    context->drawBitmap(offBitmap.get(), CRect(left, top + litHeight, right, top + litHeight + unlitWhole),
                        CPoint(0, litHeight), 1.0f);
    context->drawBitmap(onBitmap, CRect(left, top, right, top + litHeight), CPoint(0, 0), 1.0f);
}

double CVuMeterVR::needleOffset() const
{
    if (!(value >= 0.f) || !(frameHeight > 0) || !(frameCount > 0)) {
        return 0.0;
    }
    // Inverted: value 0 rests on zeroFrame, value 1 on the first frame.
    const double rest = zeroFrame / frameCount;
    const double share = invertedMode ? rest - value * zeroFrame / frameCount : value;
    const double position = std::floor((frameCount - 1) * frameHeight * share);
    return filmStripFrameTop(position, frameHeight);
}

void CVuMeterVR::drawNeedle(CDrawContext* context)
{
    CBitmap* strip = getDrawBackground();
    if (!strip) {
        return;
    }
    context->drawBitmap(strip, size, CPoint(0, needleOffset()), 1.0f);
}

} // namespace VSTGUI

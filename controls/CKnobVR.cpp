// The film-strip knob's own drawing: the frame for switch and alpha-wheel
// knobs, and the LCD controllers it keeps up to date.
#include "CKnobVR.h"

#include <algorithm>
#include <cmath>

#include "controls/FilmStripOffset.h"
#include "gui/CDrawContext.h"

namespace VSTGUI {

CKnobVR::CKnobVR(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
                 CCoord heightOfOneImage, CBitmap* background, const CPoint& offset, bool switchMode,
                 bool alphaWheelMode)
    : CAnimKnob(size, listener, tag, subPixmaps, heightOfOneImage, background, offset),
      switchMode(switchMode), alphaWheelMode(alphaWheelMode)
{
}

CKnobVR::~CKnobVR()
{
    // Taken out first: a controller told may unregister itself meanwhile.
    std::vector<AlphaWheelListener*> registered;
    registered.swap(lcdControllers);
    for (AlphaWheelListener* controller : registered) {
        controller->knobDestroyed(this);
    }
    if (destroyedCallback) {
        destroyedCallback(this);
    }
}

void CKnobVR::registerLCDController(AlphaWheelListener* controller)
{
    if (!controller) {
        return;
    }
    lcdControllers.push_back(controller);
    // The controller then unregisters itself when it goes first.
    controller->attachToKnob(this);
}

void CKnobVR::unregisterLCDController(AlphaWheelListener* controller)
{
    const auto kept = std::remove(lcdControllers.begin(), lcdControllers.end(), controller);
    if (kept == lcdControllers.end()) {
        return;
    }
    lcdControllers.erase(kept, lcdControllers.end());
    // No longer told when the knob goes, so it must let go of the knob now.
    controller->knobDestroyed(this);
}

void CKnobVR::foldIntoOneTurn()
{
    if (value > 1.f) {
        value -= 1.f;
    }
    if (value < 0.f) {
        value += 1.f;
    }
}

double CKnobVR::frameOffset() const
{
    // Single precision, as the control keeps its value; a maximum of 0
    // gives NaN or an infinity, which fall to the first frame.
    const float v = switchMode ? value / getMax() : value;
    if (!(v >= 0.f) || !std::isfinite(v) || !(heightOfOneImage > 0)) {
        return 0.0;
    }
    const float u = bInverseBitmap ? 1.f - v : v;
    const double position = std::floor(heightOfOneImage * (subPixmaps - 1) * static_cast<double>(u));
    return filmStripFrameTop(position, heightOfOneImage);
}

void CKnobVR::draw(CDrawContext* context)
{
    CBitmap* strip = getDrawBackground();
    if (!strip) {
        setDirty(false);
        return;
    }
    if (alphaWheelMode) {
        foldIntoOneTurn();
    }
    context->drawBitmap(strip, size, CPoint(0, frameOffset()), 1.0f);
    if (alphaWheelMode) {
        // By index: a controller may register or unregister others meanwhile.
        for (size_t i = 0; i < lcdControllers.size(); ++i) {
            lcdControllers[i]->knobRedrawn(this);
        }
    }
    setDirty(false);
}

} // namespace VSTGUI

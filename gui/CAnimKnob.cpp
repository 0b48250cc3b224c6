// The film-strip knob: which image of the strip a value shows.
#include "CAnimKnob.h"

#include <algorithm>

#include "CDrawContext.h"

namespace VSTGUI {

CAnimKnob::CAnimKnob(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
                     CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CKnob(size, listener, tag, background, nullptr, offset)
{
    this->subPixmaps = subPixmaps;
    this->heightOfOneImage = heightOfOneImage;
    // A height of zero or less means the image height is derived from the background strip.
    if (heightOfOneImage <= 0) {
        autoComputeHeightOfOneImage();
    }
}

void CAnimKnob::setBackground(CBitmap* bitmap)
{
    CKnob::setBackground(bitmap);
    if (heightOfOneImage <= 0) {
        autoComputeHeightOfOneImage();
    }
}

int32_t CAnimKnob::currentImage() const
{
    if (subPixmaps <= 1) {
        return 0;
    }
    float v = getValueNormalized();
    if (bInverseBitmap) {
        v = 1.f - v;
    }
    // Rounds to the nearest image. With 5 images, v = 0.6 gives 2.9, so image 2. Inverted, v = 0.7
    // becomes 0.3 and gives 1.7, so image 1.
    const auto image = static_cast<int32_t>(v * static_cast<float>(subPixmaps - 1) + 0.5f);
    // Keeps the index within the strip even when the value lies outside 0..1.
    return std::min(subPixmaps - 1, std::max(0, image));
}

void CAnimKnob::draw(CDrawContext* context)
{
    if (CBitmap* strip = getDrawBackground()) {
        // Shifting the source down by image x height selects that frame of a vertical strip.
        context->drawBitmap(strip, size, CPoint(0, currentImage() * heightOfOneImage));
    }
    setDirty(false);
}

} // namespace VSTGUI

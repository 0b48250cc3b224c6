#pragma once

#include <cstdint>

#include "CView.h"

namespace VSTGUI {

// A control whose background is a strip of equally tall images, one per state.
class IMultiBitmapControl
{
public:
    virtual ~IMultiBitmapControl() = default;

    virtual void setHeightOfOneImage(const CCoord& height) { heightOfOneImage = height; }
    virtual CCoord getHeightOfOneImage() const { return heightOfOneImage; }
    virtual void setNumSubPixmaps(int32_t count) { subPixmaps = count; }
    virtual int32_t getNumSubPixmaps() const { return subPixmaps; }

    // The strip's height shared out over the images; left alone without a
    // background or a count to share by.
    virtual void autoComputeHeightOfOneImage()
    {
        auto* view = dynamic_cast<CView*>(this);
        CBitmap* strip = view ? view->getBackground() : nullptr;
        if (strip && subPixmaps > 0) {
            heightOfOneImage = strip->getHeight() / subPixmaps;
        }
    }

protected:
    CCoord heightOfOneImage = 0;
    int32_t subPixmaps = 0;
};

} // namespace VSTGUI

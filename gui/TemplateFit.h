#pragma once

#include "CPoint.h"

namespace VSTGUI {

// Where a template sits in a window of any shape. One zoom serves both
// axes, so the panel keeps its shape: the largest that fits the window,
// within the template's size limits. Whatever the panel leaves of the
// window is margin, split evenly on each side: a host that grows the window
// from one corner would otherwise leave all of it on that side.
class TemplateFit
{
public:
    // The limits are sizes at display scale 1; a zero size never fits.
    TemplateFit(const CPoint& templateSize, const CPoint& minSize, const CPoint& maxSize);

    bool isValid() const { return templateSize.x > 0 && templateSize.y > 0; }
    // The user's zoom (the display's scale apart) held within the limits.
    double clampZoom(double zoom) const;

    struct Placement
    {
        // Pixels per template unit, the display's scale included.
        double zoom = 1;
        // Never smaller than the panel on either axis.
        CPoint windowPixels;
        // The panel's top-left corner in template units, at a whole pixel
        // so that no bitmap of it is blurred across two.
        CPoint panelOrigin;
    };
    // The panel in a window of the given pixels at the display's scale.
    Placement place(const CPoint& windowPixels, double contentScale) const;

private:
    CPoint templateSize;
    double lowestZoom;
    double highestZoom;
};

} // namespace VSTGUI

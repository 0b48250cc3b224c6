// The arithmetic of fitting the template to a window; the editor applies it.
#include "TemplateFit.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

TemplateFit::TemplateFit(const CPoint& templateSize, const CPoint& minSize, const CPoint& maxSize)
    : templateSize(templateSize), lowestZoom(1), highestZoom(1)
{
    if (!isValid()) {
        return;
    }
    // Each limit's tighter axis decides, so the panel itself stays within both.
    const double lowest = std::max(minSize.x / templateSize.x, minSize.y / templateSize.y);
    const double highest = std::min(maxSize.x / templateSize.x, maxSize.y / templateSize.y);
    lowestZoom = std::min(lowest, highest);
    highestZoom = std::max(lowest, highest);
}

double TemplateFit::clampZoom(double zoom) const { return std::clamp(zoom, lowestZoom, highestZoom); }

TemplateFit::Placement TemplateFit::place(const CPoint& windowPixels, double contentScale) const
{
    Placement placement;
    placement.windowPixels = windowPixels;
    if (!isValid() || !(contentScale > 0)) {
        return placement;
    }
    const double fitting = std::min(windowPixels.x / (templateSize.x * contentScale),
                                    windowPixels.y / (templateSize.y * contentScale));
    placement.zoom = clampZoom(fitting) * contentScale;
    const double panelWidth = templateSize.x * placement.zoom;
    const double panelHeight = templateSize.y * placement.zoom;
    // Rounded as the size limits are, so a window the editor asked for is
    // the window it gets.
    placement.windowPixels = CPoint(std::max(windowPixels.x, std::round(panelWidth)),
                                    std::max(windowPixels.y, std::round(panelHeight)));
    const double left = std::max(0.0, std::floor((placement.windowPixels.x - panelWidth) / 2));
    const double top = std::max(0.0, std::floor((placement.windowPixels.y - panelHeight) / 2));
    placement.panelOrigin = CPoint(left / placement.zoom, top / placement.zoom);
    return placement;
}

} // namespace VSTGUI

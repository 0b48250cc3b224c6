// Drawing a view tree into an image, without a window.
#include "OffscreenRender.h"

#include <cairo.h>

#include <cmath>

#include "CDrawContext.h"
#include "CView.h"

namespace VSTGUI {

cairo_surface_t* renderOffscreen(CView* root, double scale)
{
    // The negated test also rejects a NaN scale.
    if (!root || !(scale > 0)) {
        return nullptr;
    }
    const CRect rect = root->getViewSize();
    // Rounding up covers partial pixels: 100.5 wide at scale 2 gives 201, and a negative width
    // gives 0.
    const int width = static_cast<int>(std::ceil(std::max(0.0, rect.getWidth()) * scale));
    const int height = static_cast<int>(std::ceil(std::max(0.0, rect.getHeight()) * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through an error surface, which still has to be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    {
        CDrawContext context(cr, scale);
        // View coordinates start at the rect's corner, not at zero, so drawing is shifted back by
        // that corner.
        cairo_translate(cr, -rect.left, -rect.top);
        context.setClipRect(rect);
        root->drawRect(&context, rect);
    }
    cairo_destroy(cr);
    // Pending drawing is written out before the pixels are read or saved.
    cairo_surface_flush(surface);
    return surface;
}

bool writePng(cairo_surface_t* surface, const std::string& path)
{
    if (!surface) {
        return false;
    }
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace VSTGUI

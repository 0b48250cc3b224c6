// Drawing into an X11 window: an image buffer the size of the invalid
// pixels, drawn by the frame and then copied to the window's cairo surface.
#include "X11Surface.h"

#include <cairo-xcb.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "../CDrawContext.h"
#include "IPlatformFrame.h"

namespace VSTGUI {

X11Surface::X11Surface(xcb_connection_t* connection, xcb_window_t window, xcb_visualtype_t* visual, int width,
                       int height, double scaleFactor)
    : surface(cairo_xcb_surface_create(connection, window, visual, width, height)), width(width),
      height(height), scale(scaleFactor)
{
}

X11Surface::~X11Surface()
{
    // cairo's data for the connection can outlive the surface (its caches
    // hold references); it must be finished before the connection closes.
    cairo_device_t* device = cairo_device_reference(cairo_surface_get_device(surface));
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    if (device) {
        cairo_device_finish(device);
        cairo_device_destroy(device);
    }
}

bool X11Surface::isValid() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }

void X11Surface::setPixelSize(int newWidth, int newHeight)
{
    if (newWidth == width && newHeight == height) {
        return;
    }
    width = newWidth;
    height = newHeight;
    cairo_xcb_surface_set_size(surface, width, height);
    invalidateAll();
}

void X11Surface::setScaleFactor(double newScale)
{
    scale = newScale;
    invalidateAll();
}

void X11Surface::invalidate(const CRect& rect) { dirty.unite(rect); }

void X11Surface::invalidatePixels(int x, int y, int pixelWidth, int pixelHeight)
{
    dirty.unite(CRect(x / scale, y / scale, (x + pixelWidth) / scale, (y + pixelHeight) / scale));
}

void X11Surface::invalidateAll() { invalidatePixels(0, 0, width, height); }

void X11Surface::paint(IPlatformFrameCallback* callback)
{
    const CRect rect = dirty;
    // Cleared first: drawing may invalidate again, for the next paint.
    dirty = CRect();
    const int left = std::max(0, static_cast<int>(std::floor(rect.left * scale)));
    const int top = std::max(0, static_cast<int>(std::floor(rect.top * scale)));
    const int right = std::min(width, static_cast<int>(std::ceil(rect.right * scale)));
    const int bottom = std::min(height, static_cast<int>(std::ceil(rect.bottom * scale)));
    if (right <= left || bottom <= top || !isValid()) {
        return;
    }

    cairo_surface_t* buffer = cairo_image_surface_create(CAIRO_FORMAT_RGB24, right - left, bottom - top);
    cairo_t* cr = cairo_create(buffer);
    cairo_translate(cr, -left, -top);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_clip(cr);
    {
        // Every pixel of the buffer is drawn, so the whole pixels' rectangle.
        CDrawContext context(cr, scale);
        callback->platformDrawRect(&context, CRect(left / scale, top / scale, right / scale, bottom / scale));
    }
    cairo_destroy(cr);
    cairo_surface_flush(buffer);

    cairo_t* target = cairo_create(surface);
    cairo_set_operator(target, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(target, buffer, left, top);
    cairo_rectangle(target, left, top, right - left, bottom - top);
    cairo_fill(target);
    cairo_destroy(target);
    cairo_surface_destroy(buffer);
    cairo_surface_flush(surface);
}

} // namespace VSTGUI

#pragma once

#include <xcb/xcb.h>

#include "../CRect.h"

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

class IPlatformFrameCallback;

// A window's pixels through cairo, and what of them needs drawing again.
// Rectangles are in view coordinates; the scale factor maps them to pixels.
class X11Surface
{
public:
    X11Surface(xcb_connection_t* connection, xcb_window_t window, xcb_visualtype_t* visual, int width,
               int height, double scaleFactor);
    // Also lets go of what cairo keeps for the connection, which is about to close.
    ~X11Surface();
    X11Surface(const X11Surface&) = delete;
    X11Surface& operator=(const X11Surface&) = delete;

    bool isValid() const;
    void setPixelSize(int width, int height);
    void setScaleFactor(double scale);

    void invalidate(const CRect& rect);
    void invalidatePixels(int x, int y, int width, int height);
    void invalidateAll();
    bool needsPaint() const { return !dirty.isEmpty(); }

    // Has the callback draw what is invalid into a buffer, then shows it in
    // one go so the window never shows a half-drawn frame.
    void paint(IPlatformFrameCallback* callback);

private:
    cairo_surface_t* surface;
    int width;
    int height;
    double scale;
    CRect dirty;
};

} // namespace VSTGUI

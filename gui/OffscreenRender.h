#pragma once

#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

class CView;

// A new ARGB32 image of the view (a frame or any other) at the given scale,
// its top-left corner at the image's origin; null without a view or with a
// scale that is not positive. The caller destroys it.
cairo_surface_t* renderOffscreen(CView* root, double scale = 1.0);

// False when the file cannot be written.
bool writePng(cairo_surface_t* surface, const std::string& path);

} // namespace VSTGUI

#pragma once

#include <string>

#include "CBaseObject.h"
#include "CPoint.h"

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

// A PNG image, with an optional twice-as-large version for scale 2 read from
// "name@2x.png" beside it. Sizes are those of the scale-1 image.
class CBitmap : public CBaseObject
{
public:
    // A new bitmap, or null when the file cannot be read as a PNG.
    static CBitmap* load(const std::string& directory, const std::string& fileName);
    // Takes a reference to each surface given.
    CBitmap(cairo_surface_t* image, cairo_surface_t* doubleImage = nullptr);
    ~CBitmap() override;

    CCoord getWidth() const { return width; }
    CCoord getHeight() const { return height; }
    CPoint getSize() const { return {width, height}; }
    const std::string& getName() const { return name; }
    void setName(const std::string& n) { name = n; }

    // The image that best serves the given scale; its own scale in imageScale.
    cairo_surface_t* surfaceFor(double scale, double& imageScale) const;

private:
    cairo_surface_t* image = nullptr;
    // Read on first use from doubleImagePath, which is then cleared.
    mutable cairo_surface_t* doubleImage = nullptr;
    mutable std::string doubleImagePath;
    CCoord width = 0;
    CCoord height = 0;
    std::string name;
};

} // namespace VSTGUI

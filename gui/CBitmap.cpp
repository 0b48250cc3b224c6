// Loading PNG files into cairo image surfaces; nothing here draws.
#include "CBitmap.h"

#include <cairo.h>

namespace VSTGUI {

namespace {

constexpr double kDoubleImageScale = 2.0;

// Null unless the file is a readable PNG.
cairo_surface_t* readPng(const std::string& path)
{
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

std::string doubleImageName(const std::string& fileName)
{
    const std::string suffix = ".png";
    std::string stem = fileName;
    if (stem.size() > suffix.size() &&
        stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0) {
        stem.resize(stem.size() - suffix.size());
    }
    return stem + "@2x.png";
}

} // namespace

CBitmap* CBitmap::load(const std::string& directory, const std::string& fileName)
{
    if (fileName.empty()) {
        return nullptr;
    }
    const std::string prefix = directory.empty() ? std::string() : directory + "/";
    cairo_surface_t* image = readPng(prefix + fileName);
    if (!image) {
        return nullptr;
    }
    auto* bitmap = new CBitmap(image);
    cairo_surface_destroy(image);
    // Film strips are tall: the larger image is read only when a scale
    // above 1 first asks for it, so opening at scale 1 decodes half as much.
    bitmap->doubleImagePath = prefix + doubleImageName(fileName);
    bitmap->setName(fileName);
    return bitmap;
}

CBitmap::CBitmap(cairo_surface_t* image, cairo_surface_t* doubleImage)
{
    if (image) {
        this->image = cairo_surface_reference(image);
        width = cairo_image_surface_get_width(image);
        height = cairo_image_surface_get_height(image);
    }
    if (doubleImage) {
        this->doubleImage = cairo_surface_reference(doubleImage);
    }
}

CBitmap::~CBitmap()
{
    if (image) {
        cairo_surface_destroy(image);
    }
    if (doubleImage) {
        cairo_surface_destroy(doubleImage);
    }
}

cairo_surface_t* CBitmap::surfaceFor(double scale, double& imageScale) const
{
    if (scale > 1.0 && !doubleImage && !doubleImagePath.empty()) {
        doubleImage = readPng(doubleImagePath);
        doubleImagePath.clear();
    }
    if (scale > 1.0 && doubleImage) {
        imageScale = kDoubleImageScale;
        return doubleImage;
    }
    imageScale = 1.0;
    return image;
}

} // namespace VSTGUI

#pragma once

#include <cairo.h>

#include <string>

#include "gui/CBitmap.h"

// What the fuzzed descriptions load in place of image files: a blank image
// whose size follows the name, or none for names starting with 'x', so that
// missing bitmaps are fuzzed too. Larger images would only slow the run.
inline VSTGUI::CBitmap* madeUpBitmap(const std::string& fileName)
{
    constexpr int kMaxBitmapSide = 32;
    if (fileName.empty() || fileName[0] == 'x') {
        return nullptr;
    }
    const int width = 1 + static_cast<int>(fileName.size() % kMaxBitmapSide);
    const int height = 1 + static_cast<int>(static_cast<unsigned char>(fileName[0]) % kMaxBitmapSide);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    auto* bitmap = new VSTGUI::CBitmap(surface);
    cairo_surface_destroy(surface);
    return bitmap;
}

// Rendering a film strip at each scale and writing it as PNG; what the frames
// look like is decided elsewhere.
#include "FilmStrip.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kScales[] = {1, 2};

std::string fileName(const std::string& name, int scale)
{
    return scale == 1 ? name + ".png" : name + "@" + std::to_string(scale) + "x.png";
}

bool writeAtScale(const std::string& path, const FilmStrip& strip, int scale, std::string& error)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, strip.frameWidth * scale,
                                                          strip.frameHeight * strip.frames * scale);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    for (int frame = 0; frame < strip.frames; ++frame) {
        cairo_save(cr);
        cairo_translate(cr, 0, frame * strip.frameHeight);
        // A soft edge must never bleed into the neighbouring frame.
        cairo_rectangle(cr, 0, 0, strip.frameWidth, strip.frameHeight);
        cairo_clip(cr);
        strip.drawFrame(cr, frame);
        cairo_restore(cr);
    }
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // Written under another name first: an interrupted build must not leave
    // a cut-off image that looks up to date.
    const std::string unfinished = path + ".new";
    if (status == CAIRO_STATUS_SUCCESS) {
        status = cairo_surface_write_to_png(surface, unfinished.c_str());
    }
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::remove(unfinished.c_str());
        error = path + ": " + cairo_status_to_string(status);
        return false;
    }
    if (std::rename(unfinished.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        std::remove(unfinished.c_str());
        return false;
    }
    return true;
}

} // namespace

bool writeFilmStrip(const std::string& directory, const FilmStrip& strip, std::string& error)
{
    for (int scale : kScales) {
        if (!writeAtScale(directory + "/" + fileName(strip.name, scale), strip, scale, error)) {
            return false;
        }
    }
    return true;
}

#pragma once

// A film strip: frames stacked top to bottom in one PNG, written twice from
// the same drawing, at scale 1 ("name.png") and at scale 2 ("name@2x.png").
#include <cairo.h>

#include <functional>
#include <string>

struct FilmStrip
{
    std::string name;
    int frameWidth;
    int frameHeight;
    int frames;
    // Draws one frame in scale-1 units with its top left corner at 0, 0.
    std::function<void(cairo_t*, int frame)> drawFrame;
};

// False, with a message naming the file, when a file cannot be written.
bool writeFilmStrip(const std::string& directory, const FilmStrip& strip, std::string& error);

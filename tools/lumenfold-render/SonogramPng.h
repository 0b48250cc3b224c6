#pragma once

// writeSonogramPng: the spectrogram picture from columns of row powers:
// the plot, its axes, the dB colour legend and a title. Runs on the thread
// that renders.
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

// What the picture shows: columns of SonogramLayout::kPlotHeight row
// powers (1 is 0 dB), each with the frame its analysis is centred on, over a
// signal of `frames` frames at `sampleRate`.
struct SonogramColumns
{
    std::vector<const float*> rows;
    std::vector<double> centres;
    double frames = 0.0;
    int sampleRate = 1;
};

struct SurfaceDestroy
{
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SonogramSurface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;
struct ContextDestroy
{
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// Text in the current font at (x, y), its ink box aligned there by the
// fractions given: 0 left or top, 0.5 centred, 1 right or bottom.
void drawAlignedText(cairo_t* cr, double x, double y, const char* text, double alignX = 0.0, double alignY = 0.0);

// The picture drawn in memory, SonogramLayout::kWidth by kHeight; null, with
// cairo's reason, when it cannot be.
SonogramSurface drawSonogram(const SonogramColumns& columns, const std::string& title, std::string& error);

// False with a message naming the file.
bool writeSonogramPng(const SonogramColumns& columns, const std::string& path, const std::string& title,
                         std::string& error);

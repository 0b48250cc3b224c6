// writeSonogramPng: row powers to pixels through the dB colour scale, and
// the furniture around the plot, with cairo.
#include "SonogramPng.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>

#include "SonogramLayout.h"
#include "dsp/Pi.h"

using namespace SonogramLayout;

namespace {

// The dB range maps onto colour position 0..1: -100 dB is 0 and 0 dB is 1.
constexpr double kFloorDb = -100.0;
constexpr double kCeilingDb = 0.0;
// Below the floor, so silence draws as the floor colour rather than log(0).
constexpr double kLeastPower = 1e-12;

// Each channel runs from 0 to 1.
struct Colour
{
    double r, g, b;
};

// A perceptually ordered dark-to-bright map (blue, purple, orange, yellow).
// NaN draws as the top: it can only come from powers too large to hold.
Colour colourAt(double t)
{
    static const Colour stops[] = {{0.02, 0.02, 0.08}, {0.20, 0.05, 0.45}, {0.55, 0.10, 0.50},
                                   {0.90, 0.35, 0.20}, {0.99, 0.75, 0.15}, {0.99, 0.99, 0.75}};
    // Six stops make five segments.
    constexpr int kSegments = static_cast<int>(std::size(stops)) - 1;
    // As a worked example, t = 0.5 scales to 2.5, so i = 2 and f = 0.5, halfway between the third
    // and fourth stops. Capping i makes t = 1 use the last segment with f = 1 instead of indexing
    // past the stops.
    t = (std::isnan(t) ? 1.0 : std::clamp(t, 0.0, 1.0)) * kSegments;
    const int i = std::min(static_cast<int>(t), kSegments - 1);
    const double f = t - i;
    return {stops[i].r + (stops[i + 1].r - stops[i].r) * f, stops[i].g + (stops[i + 1].g - stops[i].g) * f,
            stops[i].b + (stops[i + 1].b - stops[i].b) * f};
}

// Each pixel column shows the mean of the columns centred within it, or,
// where none is, the column centred nearest.
void paintPlot(unsigned char* pixels, int stride, const std::vector<const float*>& columns,
               const std::vector<double>& centres, double frames)
{
    // With no columns, every mean stays 0 and the whole plot draws in the floor colour.
    const std::size_t count = columns.size();
    std::vector<double> mean(kPlotHeight);
    std::size_t first = 0;
    for (int x = 0; x < kPlotWidth; ++x) {
        std::fill(mean.begin(), mean.end(), 0.0);
        if (count > 0) {
            // Pixel x covers frames [from, to). For example, with 48000 frames and a 1070-pixel
            // plot, x = 0 covers frames 0 to about 44.9.
            const double from = frames * x / kPlotWidth;
            const double to = frames * (x + 1) / kPlotWidth;
            // first only moves forward across x, which relies on the centres ascending.
            while (first < count && centres[first] < from) {
                ++first;
            }
            std::size_t begin = first;
            std::size_t end = first;
            while (end < count && centres[end] < to) {
                ++end;
            }
            // When no centre falls in this pixel, the nearer neighbour is used. Past the last
            // centre the last column is used, before the first centre the first column is used,
            // and a tie goes to the later column.
            if (begin == end) {
                const double middle = 0.5 * (from + to);
                const bool earlier =
                    first == count || (first > 0 && middle - centres[first - 1] < centres[first] - middle);
                begin = earlier ? first - 1 : first;
                end = begin + 1;
            }
            for (std::size_t c = begin; c < end; ++c) {
                for (std::size_t row = 0; row < kPlotHeight; ++row) {
                    mean[row] += columns[c][row];
                }
            }
            for (double& power : mean) {
                power /= static_cast<double>(end - begin);
            }
        }
        for (int row = 0; row < kPlotHeight; ++row) {
            // Silence clamps to kLeastPower, which is -120 dB, below the floor, so colourAt clamps
            // it to 0.
            const double level =
                10.0 * std::log10(std::max(mean[static_cast<std::size_t>(row)], kLeastPower));
            const Colour c = colourAt((level - kFloorDb) / (kCeilingDb - kFloorDb));
            // RGB24 keeps four bytes per pixel with the fourth unused. Rows lie `stride` bytes
            // apart, which may be more than the width times 4.
            unsigned char* p = pixels + (kTop + row) * stride + (kLeft + x) * 4;
            p[0] = static_cast<unsigned char>(c.b * 255);
            p[1] = static_cast<unsigned char>(c.g * 255);
            p[2] = static_cast<unsigned char>(c.r * 255);
        }
    }
}

void drawFrequencyAxis(cairo_t* cr, int sampleRate)
{
    const FrequencyScale scale(sampleRate);
    const double top = highestHz(sampleRate);
    cairo_set_font_size(cr, 12);
    // 1-2-5 ticks on the log scale.
    for (double decade = 10.0; decade < top; decade *= 10.0) {
        for (double step : {1.0, 2.0, 5.0}) {
            const double hz = decade * step;
            if (hz < kLowestHz || hz > top) {
                continue;
            }
            const double y = kTop + scale.rowOf(hz);
            cairo_move_to(cr, kLeft - 5, y);
            cairo_line_to(cr, kLeft, y);
            cairo_stroke(cr);
            char label[32];
            // Labels of 1000 Hz and above use k, so 2000 prints as "2k".
            std::snprintf(label, sizeof label, hz >= 1000 ? "%gk" : "%g", hz >= 1000 ? hz / 1000 : hz);
            drawAlignedText(cr, kLeft - 8, y, label, 1.0, 0.5);
        }
    }
}

void drawTimeAxis(cairo_t* cr, double seconds)
{
    // A tick every whole second (or tenth, for short signals); nothing added has only its 0.
    const double tick = seconds > 2.0 ? std::ceil(seconds / 12.0) : 0.1;
    // The epsilon keeps exact multiples: 0.3/0.1 computes as 2.9999999999999996 but still counts 3
    // ticks.
    const int ticks = seconds > 0.0 ? static_cast<int>(std::floor(seconds / tick + 1e-9)) : 0;
    for (int i = 0; i <= ticks; ++i) {
        const double t = i * tick;
        // A zero-length signal gets a single tick at the left edge.
        const double x = kLeft + (seconds > 0.0 ? kPlotWidth * (t / seconds) : 0.0);
        cairo_move_to(cr, x, kTop + kPlotHeight);
        cairo_line_to(cr, x, kTop + kPlotHeight + 5);
        cairo_stroke(cr);
        char label[32];
        std::snprintf(label, sizeof label, tick < 1.0 ? "%.1f" : "%.0f", t);
        drawAlignedText(cr, x, kTop + kPlotHeight + 8, label, 0.5, 0.0);
    }
}

void drawAxisTitles(cairo_t* cr)
{
    cairo_set_font_size(cr, 13);
    drawAlignedText(cr, kLeft + kPlotWidth / 2.0, kHeight - 18, "time (s)", 0.5, 0.5);
    // Saving and restoring confines the rotation to the vertical title.
    cairo_save(cr);
    cairo_translate(cr, 18, kTop + kPlotHeight / 2.0);
    cairo_rotate(cr, -kPi / 2);
    drawAlignedText(cr, 0, 0, "frequency (Hz)", 0.5, 0.5);
    cairo_restore(cr);
}

// The colour bar with its dB scale.
void drawLegend(cairo_t* cr)
{
    const double barX = kLeft + kPlotWidth + 30;
    for (int row = 0; row < kPlotHeight; ++row) {
        // The top row is 1 (0 dB) and the bottom row is 0, matching the plot's mapping.
        const Colour c = colourAt(1.0 - static_cast<double>(row) / (kPlotHeight - 1));
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_rectangle(cr, barX, kTop + row, 18, 1);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_font_size(cr, 12);
    // Labels run 0, -20, …, -100 at the rows those levels colour, with -100 on the bottom row.
    for (double db = kCeilingDb; db >= kFloorDb; db -= 20.0) {
        const double y = kTop + (kPlotHeight - 1) * (kCeilingDb - db) / (kCeilingDb - kFloorDb);
        char label[16];
        std::snprintf(label, sizeof label, "%.0f", db);
        drawAlignedText(cr, barX + 24, y, label, 0.0, 0.5);
    }
    drawAlignedText(cr, barX + 9, kTop - 10, "dB", 0.5, 0.5);
}

} // namespace

void drawAlignedText(cairo_t* cr, double x, double y, const char* text, double alignX, double alignY)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    // alignX and alignY are fractions of the ink box: 0 aligns left or top, 0.5 centres, 1 aligns
    // right or bottom. Subtracting the bearings aligns the drawn ink instead of the text origin.
    cairo_move_to(cr, x - extents.width * alignX - extents.x_bearing,
                  y - extents.height * alignY - extents.y_bearing);
    cairo_show_text(cr, text);
}

SonogramSurface drawSonogram(const SonogramColumns& columns, const std::string& title, std::string& error)
{
    // A failed create still returns a surface, whose status carries the reason.
    SonogramSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(cairo_surface_status(surface.get()));
        return nullptr;
    }
    // The context is destroyed on return, while the surface itself is handed to the caller.
    const std::unique_ptr<cairo_t, ContextDestroy> context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.96);
    cairo_paint(cr);

    // Flushing before the direct pixel writes, and marking the surface dirty after them, keeps
    // cairo's own drawing consistent with the pixels. Changing that order could lose or overwrite
    // the plot.
    cairo_surface_flush(surface.get());
    paintPlot(cairo_image_surface_get_data(surface.get()), cairo_image_surface_get_stride(surface.get()),
              columns.rows, columns.centres, columns.frames);
    cairo_surface_mark_dirty(surface.get());

    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_line_width(cr, 1.0);
    // The half-pixel offset centres the 1-pixel frame on the pixels just outside the plot, so it
    // draws crisp and leaves the plot uncovered.
    cairo_rectangle(cr, kLeft - 0.5, kTop - 0.5, kPlotWidth + 1, kPlotHeight + 1);
    cairo_stroke(cr);
    drawFrequencyAxis(cr, columns.sampleRate);
    drawTimeAxis(cr, columns.frames / columns.sampleRate);
    drawAxisTitles(cr);
    drawLegend(cr);
    cairo_set_font_size(cr, 15);
    drawAlignedText(cr, kLeft, kTop / 2.0 - 2, title.c_str(), 0.0, 0.5);
    return surface;
}

bool writeSonogramPng(const SonogramColumns& columns, const std::string& path, const std::string& title,
                         std::string& error)
{
    const SonogramSurface surface = drawSonogram(columns, title, error);
    if (!surface) {
        // The drawing error is prefixed with the path, so the message names the file.
        error = path + ": cannot draw the picture (" + error + ")";
        return false;
    }
    const cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = path + ": cannot write the picture (" + cairo_status_to_string(status) + ")";
        return false;
    }
    return true;
}

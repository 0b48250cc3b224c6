// The bypass switch's two faces. A lamp lit only when bypassed (amber, not
// the accent, as it warns), and a little signal path that either runs
// through the effect's box or takes the bridge round it, so the state reads
// without knowing which way a lamp is meant.
#include "ButtonArt.h"

#include "ArcGeometry.h"
#include "Palette.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 28;
constexpr int kFrames = 2;
constexpr double kCornerRadius = 6.0;
constexpr double kLampX = 14.0;
constexpr double kLampY = 14.0;
constexpr double kLampRadius = 3.5;
constexpr double kSignalWidth = 2.0; // whole pixels on either side of the lines below
// The path and the effect's box, right of the lamp.
constexpr double kPathLeft = 26.0;
constexpr double kPathRight = 54.0;
constexpr double kPathY = 14.0;
constexpr double kBridgeLeft = 31.0;
constexpr double kBridgeRight = 49.0;
constexpr double kBridgeY = 7.0;
constexpr double kBoxLeft = 35.0;
constexpr double kBoxTop = 10.0;
constexpr double kBoxWidth = 10.0;
constexpr double kBoxHeight = 8.0;

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    const double pi = ArcGeometry::kPi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void drawBody(cairo_t* cr, bool bypassed)
{
    // Half-pixel inset: a 1-pixel edge falls on whole pixels.
    roundedRect(cr, 1.5, 1.5, kWidth - 3, kHeight - 3, kCornerRadius);
    cairo_pattern_t* face = cairo_pattern_create_linear(0, 0, 0, kHeight);
    Palette::addStop(face, 0, Palette::kButtonTop);
    Palette::addStop(face, 1, Palette::kButtonBottom);
    cairo_set_source(cr, face);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(face);
    if (bypassed) {
        Palette::use(cr, Palette::kWarning, 0.65);
    } else {
        Palette::use(cr, Palette::kButtonEdge);
    }
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

void drawLamp(cairo_t* cr, bool bypassed)
{
    cairo_new_path(cr);
    if (bypassed) {
        cairo_arc(cr, kLampX, kLampY, 2 * kLampRadius, 0, 2 * ArcGeometry::kPi);
        Palette::use(cr, Palette::kWarning, 0.15);
        cairo_fill(cr);
        cairo_arc(cr, kLampX, kLampY, 1.4 * kLampRadius, 0, 2 * ArcGeometry::kPi);
        Palette::use(cr, Palette::kWarning, 0.3);
        cairo_fill(cr);
    }
    cairo_arc(cr, kLampX, kLampY, kLampRadius, 0, 2 * ArcGeometry::kPi);
    if (bypassed) {
        Palette::use(cr, Palette::kWarning);
    } else {
        Palette::use(cr, Palette::kGroove);
    }
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_stroke(cr);
}

void drawSignalPath(cairo_t* cr, bool bypassed)
{
    cairo_set_line_width(cr, kSignalWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, kPathLeft, kPathY);
    if (bypassed) {
        cairo_line_to(cr, kBridgeLeft, kPathY);
        cairo_line_to(cr, kBridgeLeft, kBridgeY);
        cairo_line_to(cr, kBridgeRight, kBridgeY);
        cairo_line_to(cr, kBridgeRight, kPathY);
    }
    cairo_line_to(cr, kPathRight, kPathY);
    Palette::use(cr, bypassed ? Palette::kWarning : Palette::kSignal);
    cairo_stroke(cr);

    if (bypassed) {
        // Half-pixel inset: the outline falls on whole pixels.
        cairo_rectangle(cr, kBoxLeft + 0.5, kBoxTop + 0.5, kBoxWidth - 1, kBoxHeight - 1);
        Palette::use(cr, Palette::kButtonBottom);
        cairo_fill_preserve(cr);
        Palette::use(cr, Palette::kDim);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    } else {
        cairo_rectangle(cr, kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight);
        Palette::use(cr, Palette::kAccent);
        cairo_fill(cr);
    }
}

void drawBypassFrame(cairo_t* cr, int frame)
{
    const bool bypassed = frame == 1;
    drawBody(cr, bypassed);
    drawLamp(cr, bypassed);
    drawSignalPath(cr, bypassed);
}

} // namespace

FilmStrip bypassStrip(const char* name) { return {name, kWidth, kHeight, kFrames, drawBypassFrame}; }

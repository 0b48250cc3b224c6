// The knob's body: a soft shadow, a gently lit dome and a rim that catches
// light on top; and the pointer drawn over it.
#include "KnobBody.h"

#include <cmath>

#include "ArcGeometry.h"
#include "Palette.h"

namespace {

constexpr int kShadowRings = 3;
constexpr double kShadowDrop = 1.5; // light from above: the shadow falls below

void drawShadow(cairo_t* cr, double centre, double radius)
{
    // Cairo has no blur; stacked translucent discs fade out the same way.
    for (int ring = kShadowRings; ring >= 1; --ring) {
        cairo_arc(cr, centre, centre + kShadowDrop, radius + ring * 0.8, 0, 2 * ArcGeometry::kPi);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.10);
        cairo_fill(cr);
    }
}

void drawDome(cairo_t* cr, double centre, double radius)
{
    cairo_pattern_t* light = cairo_pattern_create_radial(centre - 0.3 * radius, centre - 0.45 * radius, 0,
                                                         centre, centre, 1.1 * radius);
    Palette::addStop(light, 0, Palette::kBodyLight);
    Palette::addStop(light, 1, Palette::kBodyDark);
    cairo_arc(cr, centre, centre, radius, 0, 2 * ArcGeometry::kPi);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}

void drawRim(cairo_t* cr, double centre, double radius)
{
    cairo_pattern_t* edge = cairo_pattern_create_linear(0, centre - radius, 0, centre + radius);
    cairo_pattern_add_color_stop_rgba(edge, 0, 1, 1, 1, 0.22);
    cairo_pattern_add_color_stop_rgba(edge, 1, 0, 0, 0, 0.35);
    cairo_arc(cr, centre, centre, radius - 0.5, 0, 2 * ArcGeometry::kPi);
    cairo_set_line_width(cr, 1.0);
    cairo_set_source(cr, edge);
    cairo_stroke(cr);
    cairo_pattern_destroy(edge);
}

// A faint turned face inside the rim, lit the other way, so the top reads flat.
void drawFace(cairo_t* cr, double centre, double radius)
{
    const double face = 0.78 * radius;
    cairo_pattern_t* turn = cairo_pattern_create_linear(0, centre - face, 0, centre + face);
    cairo_pattern_add_color_stop_rgba(turn, 0, 0, 0, 0, 0.10);
    cairo_pattern_add_color_stop_rgba(turn, 1, 1, 1, 1, 0.06);
    cairo_arc(cr, centre, centre, face, 0, 2 * ArcGeometry::kPi);
    cairo_set_source(cr, turn);
    cairo_fill(cr);
    cairo_pattern_destroy(turn);
}

} // namespace

void drawKnobBody(cairo_t* cr, const KnobGeometry& knob)
{
    const double centre = knob.size / 2.0;
    drawShadow(cr, centre, knob.bodyRadius);
    drawDome(cr, centre, knob.bodyRadius);
    drawFace(cr, centre, knob.bodyRadius);
    drawRim(cr, centre, knob.bodyRadius);
}

void drawPointer(cairo_t* cr, const KnobGeometry& knob, double angle)
{
    const double centre = knob.size / 2.0;
    const double inner = 0.35 * knob.bodyRadius;
    const double outer = knob.bodyRadius - 2 * knob.pointerWidth;
    cairo_move_to(cr, centre + inner * std::cos(angle), centre + inner * std::sin(angle));
    cairo_line_to(cr, centre + outer * std::cos(angle), centre + outer * std::sin(angle));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, knob.pointerWidth);
    Palette::use(cr, Palette::kPointer);
    cairo_stroke(cr);
}

// A continuous knob's frames: a dark groove along the arc, lit in the accent
// from the lowest value up to the frame's value, and the body turned to it.
#include "KnobStrip.h"

#include "ArcGeometry.h"
#include "Palette.h"

namespace {

constexpr double kGlowWidthFactor = 2.2;
constexpr double kGlowAlpha = 0.18;

void strokeArc(cairo_t* cr, const KnobGeometry& knob, double toAngle, double width)
{
    const double centre = knob.size / 2.0;
    cairo_new_path(cr);
    cairo_arc(cr, centre, centre, knob.trackRadius, ArcGeometry::kStart, toAngle);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void drawKnobFrame(cairo_t* cr, const KnobGeometry& knob, double fraction)
{
    Palette::use(cr, Palette::kGroove);
    strokeArc(cr, knob, ArcGeometry::angleOf(1), knob.trackWidth);
    // At the lowest value nothing is lit: a dot there would read as "a little".
    if (fraction > 0) {
        const double end = ArcGeometry::angleOf(fraction);
        Palette::use(cr, Palette::kAccent, kGlowAlpha);
        strokeArc(cr, knob, end, kGlowWidthFactor * knob.trackWidth);
        Palette::use(cr, Palette::kAccent);
        strokeArc(cr, knob, end, knob.trackWidth);
    }
    drawKnobBody(cr, knob);
    drawPointer(cr, knob, ArcGeometry::angleOf(fraction));
}

} // namespace

FilmStrip knobStrip(const char* name, const KnobGeometry& knob)
{
    return {name, knob.size, knob.size, kKnobFrames,
            [knob](cairo_t* cr, int frame) { drawKnobFrame(cr, knob, frame / double(kKnobFrames - 1)); }};
}

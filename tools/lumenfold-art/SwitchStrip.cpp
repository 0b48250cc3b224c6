// A stepped knob's frames: a dot for each position along the knob arc, the
// chosen one lit, and the pointer snapped to it.
#include "SwitchStrip.h"

#include <cmath>

#include "ArcGeometry.h"
#include "Palette.h"

namespace {

constexpr double kDotRadius = 2.0;
// The chosen position gets a translucent accent disc of this radius beneath its dot, wider than
// the dot so it reads as a glow.
constexpr double kGlowRadius = 3.6;
constexpr double kGlowAlpha = 0.25;

void fillDot(cairo_t* cr, double x, double y, double radius)
{
    cairo_new_path(cr);
    cairo_arc(cr, x, y, radius, 0, 2 * ArcGeometry::kPi);
    cairo_fill(cr);
}

// Draws the frame for `chosen`: every position's dot, then the body, then a pointer at the chosen
// dot's angle.
void drawSwitchFrame(cairo_t* cr, const KnobGeometry& knob, int positions, int chosen)
{
    const double centre = knob.size / 2.0;
    for (int position = 0; position < positions; ++position) {
        // Positions are spread evenly over the arc. With 3 positions the fractions are 0, 0.5 and
        // 1, so the first and last positions sit at the arc's ends.
        const double angle = ArcGeometry::angleOf(position / double(positions - 1));
        const double x = centre + knob.trackRadius * std::cos(angle);
        const double y = centre + knob.trackRadius * std::sin(angle);
        if (position == chosen) {
            // The glow goes down first, and the opaque accent dot is then filled over it at the
            // smaller radius.
            Palette::use(cr, Palette::kAccent, kGlowAlpha);
            fillDot(cr, x, y, kGlowRadius);
            Palette::use(cr, Palette::kAccent);
        } else {
            Palette::use(cr, Palette::kTickOff);
        }
        fillDot(cr, x, y, kDotRadius);
    }
    drawKnobBody(cr, knob);
    drawPointer(cr, knob, ArcGeometry::angleOf(chosen / double(positions - 1)));
}

} // namespace

FilmStrip switchStrip(const char* name, const KnobGeometry& knob, int positions)
{
    // There is one frame per position, so frame k shows position k chosen.
    return {name, knob.size, knob.size, positions,
            [knob, positions](cairo_t* cr, int frame) { drawSwitchFrame(cr, knob, positions, frame); }};
}

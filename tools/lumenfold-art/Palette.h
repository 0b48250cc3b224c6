#pragma once

// The art's colours, one home for each. The editor description's "accent"
// is the same teal, and its panels are a shade lighter than the groove, so a
// knob's unlit track reads as cut into the panel it sits on.
#include <cairo.h>

#include <cstdint>

namespace Palette {

struct Colour
{
    double red;
    double green;
    double blue;
};

constexpr Colour fromHex(uint32_t rgb)
{
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

constexpr Colour kGroove = fromHex(0x15181d);    // an unlit track, cut into the section
constexpr Colour kBodyLight = fromHex(0x4b535f); // the knob's top, where the light falls
constexpr Colour kBodyDark = fromHex(0x272b32);
constexpr Colour kPointer = fromHex(0xe9edf1);
constexpr Colour kAccent = fromHex(0x4fc8d0);  // what a value lights: the same teal everywhere
constexpr Colour kTickOff = fromHex(0x4a515c); // a stepped knob's positions not chosen
constexpr Colour kWarning = fromHex(0xf2a33a); // bypass engaged: amber, not the accent
constexpr Colour kButtonTop = fromHex(0x363c46);
constexpr Colour kButtonBottom = fromHex(0x2a2f37);
constexpr Colour kButtonEdge = fromHex(0x474e59);
constexpr Colour kSignal = fromHex(0xc9d1d9);
constexpr Colour kDim = fromHex(0x5a626d);

inline void use(cairo_t* cr, const Colour& c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, alpha);
}

inline void addStop(cairo_pattern_t* pattern, double offset, const Colour& c, double alpha = 1.0)
{
    cairo_pattern_add_color_stop_rgba(pattern, offset, c.red, c.green, c.blue, alpha);
}

} // namespace Palette

#pragma once

// The round body and pointer every knob shares, continuous or stepped.
#include <cairo.h>

struct KnobGeometry
{
    int size;           // frame width and height
    double trackRadius; // the arc (or the tick dots) around the body
    double trackWidth;
    double bodyRadius;
    double pointerWidth;
};

// Room between body and arc, so the lit arc reads apart from the pointer.
constexpr KnobGeometry kLargeKnob{64, 26.0, 4.0, 19.0, 3.0};
constexpr KnobGeometry kSmallKnob{48, 19.5, 3.0, 14.0, 2.5};

void drawKnobBody(cairo_t* cr, const KnobGeometry& knob);
void drawPointer(cairo_t* cr, const KnobGeometry& knob, double angle);

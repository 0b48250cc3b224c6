#pragma once

#include "FilmStrip.h"
#include "KnobBody.h"

// A continuous knob: 101 frames, frame i showing the value i / 100.
constexpr int kKnobFrames = 101;

FilmStrip knobStrip(const char* name, const KnobGeometry& knob);

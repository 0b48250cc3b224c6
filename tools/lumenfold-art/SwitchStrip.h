#pragma once

#include "FilmStrip.h"
#include "KnobBody.h"

// A stepped knob with `positions` frames, frame k pointing at position k.
FilmStrip switchStrip(const char* name, const KnobGeometry& knob, int positions);

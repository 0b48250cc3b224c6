#pragma once

#include "FilmStrip.h"

// The bypass switch: frame 0 the effect in the signal path, frame 1 bypassed
// (the parameter "Bypass" is 1 when bypassed).
FilmStrip bypassStrip(const char* name);

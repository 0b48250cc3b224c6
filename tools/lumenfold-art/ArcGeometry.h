#pragma once

// Where a knob's values lie: on an arc from 7:30 round the top to 4:30, as
// on hardware, so the lowest and highest values read at a glance. Angles in
// cairo's sense: radians from 3 o'clock, clockwise (y grows downwards).
#include <cmath>

namespace ArcGeometry {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStart = 0.75 * kPi; // 7:30
constexpr double kSweep = 1.5 * kPi;  // 270 degrees, to 4:30

// The angle of a value between 0 and 1.
inline double angleOf(double fraction) { return kStart + kSweep * fraction; }

} // namespace ArcGeometry

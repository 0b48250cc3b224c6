#pragma once

// The doubles nearest pi and 2 pi, as every formula of the effect and its
// tools uses them.
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

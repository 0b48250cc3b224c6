#pragma once

#include "Lanes.h"

// Rounds `value` to float when every double within `bound` of it rounds to
// the same float. Rounding to nearest is monotone, so the floats of the two
// ends enclose the float of everything between them: any other evaluation of
// the same quantity that is known to lie within `bound` rounds to this float
// too. `bound` must exceed that error by the rounding of value -/+ bound
// (twice the error and at least 2^-50 |value| is ample). NaN never rounds.
inline bool roundsToOneFloat(double value, double bound, float& rounded)
{
    const float low = static_cast<float>(value - bound);
    const float high = static_cast<float>(value + bound);
    // The value itself, not an end, so that nothing waits for the bound.
    rounded = static_cast<float>(value);
    return low == high;
}

// roundsToOneFloat for four values, given as two pairs: the floats, and
// all ones in each lane whose ends agreed (there the value's float is theirs).
inline Mask4 roundsToOneFloat(Doubles2 low, Doubles2 high, Doubles2 lowBound, Doubles2 highBound,
                              Floats4& rounded)
{
    const Floats4 below = narrow(low - lowBound, high - highBound);
    const Floats4 above = narrow(low + lowBound, high + highBound);
    rounded = below;
    return below == above;
}

// v rounded to the nearest whole number (ties to even) for |v| < 2^51,
// without a conversion to an integer: adding 1.5 * 2^52 leaves no fraction
// bits, and taking it away again is exact. Lane by lane for Doubles2.
template <typename Value> Value nearestWhole(Value v)
{
    constexpr double kShift = 0x1.8p52;
    return (v + kShift) - kShift;
}

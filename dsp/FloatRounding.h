#pragma once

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

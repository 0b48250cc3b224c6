/*
 * Fills in the four-lane all-pass coefficients. The run functions pass pairs of fours to the
 * eight-lane copies when kEightLaneCorners is set, and finish any odd four singly. The two library
 * fallbacks overwrite only the lanes the fast paths could not vouch for.
 */
#include "AllPassCorner.h"

int AllPassCorner::firstOrderFromLibrary(Floats4 fc, Mask4 fast, Floats4& c) const
{
    int served = 0;
    for (int j = 0; j < 4; ++j) {
        // Only unvouched lanes are overwritten, and with the clamped corner, as firstOrder would
        // use it; vouched lanes keep the fast c.
        if (!fast[j]) {
            c[j] = libraryC(firstOrderCorner(fc[j]));
            ++served;
        }
    }
    return served;
}

int AllPassCorner::secondOrderFromLibrary(Floats4 fc, Mask4 fast, float scale, Floats4& b) const
{
    int served = 0;
    for (int j = 0; j < 4; ++j) {
        if (!fast[j]) {
            b[j] = scale * libraryD(fc[j]);
            ++served;
        }
    }
    return served;
}

// AllPassCornerWide.cpp: whether this processor runs the eight-lane copies.
extern const bool kEightLaneCorners;

void AllPassCorner::firstOrderRun(const Floats4* fc, Floats4* c, int groups) const
{
    int i = 0;
    if (kEightLaneCorners) {
        // For groups = 5, the eight-lane copy takes 2 pairs (fours 0 to 3), i starts at 4, and the
        // loop does four 4 alone.
        i = groups / 2 * 2;
        firstOrderEights(fc, c, groups / 2);
    }
    for (; i < groups; ++i) {
        firstOrderFour(fc[i], c[i]);
    }
}

void AllPassCorner::secondOrderRun(const Floats4* fc, float bandwidth, Floats4* b, int groups)
{
    int i = 0;
    if (kEightLaneCorners) {
        i = groups / 2 * 2;
        // The scale is worked out once for every pair. bandwidthC may refresh its cache, which is
        // why this run is not const.
        secondOrderEights(fc, -(1.0f - bandwidthC(bandwidth)), b, groups / 2);
    }
    for (; i < groups; ++i) {
        secondOrderFour(fc[i], bandwidth, b[i]);
    }
}

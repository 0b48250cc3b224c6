#include "SweepRun.h"

// SweepRunWide.cpp: whether this processor runs the eight-lane copy.
extern const bool kEightLaneSweeps;

void SweepRun::corners(Floats4* values, int groups) const
{
    int i = 0;
    if (kEightLaneSweeps) {
        i = groups / 2 * 2;
        eights(values, groups / 2);
    }
    for (; i < groups; ++i) {
        values[i] = four(values[i]);
    }
}

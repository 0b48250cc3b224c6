#pragma once

#include "Lanes.h"

// Where a swept corner lands for each modulation: span * mod rounded to
// float, times the depth's share plus the lowest corner in double, rounded to
// float once, as one corner at a time works it out. Runs of corners go eight
// at a time where the processor has AVX-512 (SweepRunWide.cpp), the same
// operations lane by lane, so the same bits. Run on the audio thread.
class SweepRun
{
public:
    SweepRun(float span, double share, double lowest) : span(span), share(share), lowest(lowest) {}

    Floats4 four(Floats4 mod) const
    {
        const Floats4 spanned = span * mod;
        return narrow(widenLow(spanned) * share + lowest, widenHigh(spanned) * share + lowest);
    }

    // `groups` fours of modulations, replaced by their corners.
    void corners(Floats4* values, int groups) const;

private:
    // corners for `pairs` pairs of fours: AVX-512 only.
    void eights(Floats4* values, int pairs) const;

    float span;
    double share;
    double lowest;
};

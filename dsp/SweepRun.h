#pragma once

#include "Lanes.h"

// Where a swept corner lands for each modulation: span * mod rounded to
// float, times the depth's share plus the lowest corner in double, rounded to
// float once. Fours and runs of corners take the same operations lane by
// lane, so the same bits; runs go eight at a time where the processor has
// AVX-512 (SweepRunWide.cpp). Run on the audio thread.
class SweepRun
{
public:
    SweepRun(float span, double share, double lowest) : span(span), share(share), lowest(lowest) {}

    float one(float mod) const
    {
        const float spanned = span * mod;
        return static_cast<float>(spanned * share + lowest);
    }

    // one for four modulations, lane by lane.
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

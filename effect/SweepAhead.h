#pragma once

#include <cstdint>

#include "dsp/BiQuad.h"
#include "dsp/Lanes.h"
#include "dsp/WaveTableLFO.h"

// The LFO's sweep worked out for a run of frames ahead, where the corners'
// arithmetic is cheaper four at a time. A run holds only while every input it
// was worked out from stays as it was; whoever changes one, the next frame
// starts a new run from the LFO's phase at that frame. Runs are whole groups
// of four; they double in length while they are heard to the end, and start
// short again after one is cut.
class SweepAhead
{
public:
    static constexpr int kShortestRun = 4;
    static constexpr int kLongestRun = 32;

    // Everything a run's corners follow from, besides the LFO's phase.
    struct Inputs
    {
        float sweepMinHz;
        float sweepMaxHz;
        float depth;
        float bandwidth;
        uint32_t order;
        int32_t sampleRate;
        float increment;
        uint32_t waveform;
        uint32_t bandLimited;
        uint32_t unipolar;
        bool invert;

        bool operator==(const Inputs& o) const
        {
            return sweepMinHz == o.sweepMinHz && sweepMaxHz == o.sweepMaxHz && depth == o.depth &&
                   bandwidth == o.bandwidth && order == o.order && sampleRate == o.sampleRate &&
                   increment == o.increment && waveform == o.waveform && bandLimited == o.bandLimited &&
                   unipolar == o.unipolar && invert == o.invert;
        }
    };

    bool holds(const Inputs& now) const { return next < count && now == inputs; }

    // Ends the current run: the LFO goes back to where the first frame not
    // yet heard began, and the next run's length is chosen.
    int endRun(CWaveTableLFO& lfo)
    {
        if (next < count) {
            lfo.setPhase(phases[next]);
            length = kShortestRun;
        } else if (count != 0 && length < kLongestRun) {
            length *= 2;
        }
        next = 0;
        count = 0;
        return length;
    }

    // Room for a run's LFO phases, and its terms by fours, filled by the
    // owner before start.
    CWaveTableLFO::Phase* phaseSlots() { return phases; }
    Floats4* termGroups() { return terms; }

    // A run of `runLength` frames begins: first order terms are each frame's c;
    // second order terms are each frame's b, with the bandwidth's c for all.
    void start(const Inputs& from, int runLength, bool secondOrder, float bandwidthC)
    {
        inputs = from;
        count = runLength;
        second = secondOrder;
        c = bandwidthC;
    }

    // Writes the next frame's coefficients into `section`.
    void nextInto(CBiQuad& section)
    {
        const float t = terms[next / 4][next % 4];
        ++next;
        if (second) {
            section.ff0 = -c;
            section.ff1 = t;
            section.ff2 = 1.0f;
            section.fb1 = t;
            section.fb2 = -c;
        } else {
            section.ff0 = t;
            section.ff1 = 1.0f;
            section.ff2 = 0.0f;
            section.fb1 = t;
            section.fb2 = 0.0f;
        }
    }

private:
    Inputs inputs{};
    int next = 0;
    int count = 0;
    int length = kShortestRun;
    bool second = false;
    float c = 0.0f;
    Floats4 terms[kLongestRun / 4];
    CWaveTableLFO::Phase phases[kLongestRun];
};

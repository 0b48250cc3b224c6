#pragma once

#include <cstdint>

#include "dsp/AllPassCorner.h"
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

    // What a run's corners follow from that a host may write between any two
    // frames, compared on every frame.
    struct Inputs
    {
        float depth;
        float bandwidth;
        uint32_t order;
        int32_t sampleRate;

        bool operator==(const Inputs& o) const
        {
            return depth == o.depth && bandwidth == o.bandwidth && order == o.order &&
                   sampleRate == o.sampleRate;
        }
    };

    bool holds(const Inputs& now) const { return next < heard && now == inputs; }

    // The LFO's settings change only through the owner, who calls this after
    // setting them: a run worked out with others is heard no further.
    void followLFO(const CWaveTableLFO& lfo)
    {
        if (!(LFOSettings::of(lfo) == lfoSettings)) {
            heard = 0;
        }
    }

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
        heard = 0;
        return length;
    }

    // Room for a run's LFO phases, and its terms by fours, filled by the
    // owner before start.
    CWaveTableLFO::Phase* phaseSlots() { return phases; }
    Floats4* termGroups() { return terms; }

    // A run of `runLength` frames begins: first order terms are each frame's c;
    // second order terms are each frame's b, with the bandwidth's c for all.
    // The section takes the run's first frame whole now, the moving
    // coefficients frame by frame. Whoever else writes the section (a fixed
    // or a self-modulated corner) writes the same fixed ones for the same
    // order, bandwidth and rate, which a run holds to.
    void start(CBiQuad& section, const Inputs& from, const CWaveTableLFO& lfo, int runLength,
               bool secondOrder, float bandwidthC)
    {
        inputs = from;
        lfoSettings = LFOSettings::of(lfo);
        count = runLength;
        heard = runLength;
        second = secondOrder;
        if (second) {
            AllPassCorner::writeSecondOrder(section, bandwidthC, terms[0][0]);
        } else {
            AllPassCorner::writeFirstOrder(section, terms[0][0]);
        }
    }

    // Writes the next frame's moving coefficients into `section`.
    void nextInto(CBiQuad& section)
    {
        const float t = terms[next / 4][next % 4];
        ++next;
        section.fb1 = t;
        (second ? section.ff1 : section.ff0) = t;
    }

private:
    struct LFOSettings
    {
        float increment;
        uint32_t waveform;
        uint32_t bandLimited;
        uint32_t unipolar;
        bool invert;

        static LFOSettings of(const CWaveTableLFO& lfo)
        {
            return {lfo.increment, lfo.waveform, lfo.bandLimited, lfo.unipolar, lfo.invert};
        }
        bool operator==(const LFOSettings& o) const
        {
            return increment == o.increment && waveform == o.waveform && bandLimited == o.bandLimited &&
                   unipolar == o.unipolar && invert == o.invert;
        }
    };

    Inputs inputs{};
    LFOSettings lfoSettings{};
    // Frames heard, worked out, and still to be heard, of the current run.
    unsigned next = 0;
    unsigned count = 0;
    unsigned heard = 0;
    int length = kShortestRun;
    bool second = false;
    Floats4 terms[kLongestRun / 4];
    CWaveTableLFO::Phase phases[kLongestRun];
};

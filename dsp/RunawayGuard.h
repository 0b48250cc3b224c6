#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "BiQuad.h"

// Keeps a section whose moving coefficients pump up its state from reaching
// the output. Each frame follows the input's recent peak; the section's
// output passes untouched, bit for bit, while it stays within kHeadroom times
// that peak. A frame past it is held at that ceiling, the section's ringing
// (what its past outputs add to its past inputs) fades within a few
// milliseconds, and a gentle leak on the ringing stays until the section's
// shape has changed and then held still for a second. Runs on the audio
// thread: nothing here allocates, locks or waits.
class RunawayGuard
{
public:
    // +12 dB. A fixed all-pass section gives at most the sum of its impulse
    // response's magnitudes times the largest input it has had: under 3.6
    // for corners from 20 Hz at the bandwidths up to 10 Hz that run away.
    static constexpr float kHeadroom = 4.0f;
    // After the input stops an all-pass section rings on, under 2.6 times the
    // input's level, halving in 0.11 s / Resonance: no faster than this for
    // every Resonance from 0.06 Hz up, and for the first order at 1 Hz.
    static constexpr double kHalfLifeSeconds = 2.0;
    // Fast enough that only a few frames are held at the ceiling, slow
    // enough that the fall is no click: the ringing shrinks by 2% a frame
    // at 48 kHz.
    static constexpr double kFadeSeconds = 0.001;
    static constexpr double kFadeTimeConstants = 5.0;
    // As if the ringing were 8 Hz wider: it outpaces the pumping of every
    // swept setting measured. The notches that run away, a few hertz wide at
    // most, are left shallower while it stays.
    static constexpr double kLeakSeconds = 0.02;
    // Automation moves a control every block: lifting the leak at each move
    // would let a runaway swell again and again while it plays.
    static constexpr double kSettleSeconds = 1.0;
    // A frame quieter than this counts as silence; it keeps the release's
    // products clear of denormals.
    static constexpr float kQuietest = 1e-30f;

    RunawayGuard() { setSampleRate(44100); }

    void setSampleRate(int32_t sampleRate);

    // A new start: no input heard, no runaway seen.
    void reset()
    {
        peak = kQuietest;
        passing = kHeadroom;
        fadeLeft = 0;
        settleLeft = 0;
    }

    // The section's shape has changed, which may have ended the runaway: once
    // it has held still, with no frame past the ceiling, the leak lifts.
    void shapeChanged() { settleLeft = settleFrames; }

    // Before the section, with the frame's input.
    void follow(float left, float right)
    {
        const float level = std::max(std::fabs(left), std::fabs(right));
        // A non-finite input restarts the section from silence; it is no level.
        const float heard = level <= std::numeric_limits<float>::max() ? level : 0.0f;
        peak = std::max(std::max(peak * release, heard), kQuietest);
    }

    // After the section, with its outputs: whether they go out as they are.
    // Each output is compared on its own: which is the louder is a coin toss,
    // and a branch on it would be mispredicted every other frame. While the
    // leak stays the threshold is below zero, so no frame passes.
    bool passes(float left, float right) const
    {
        const float threshold = passing * peak;
        return std::fabs(left) <= threshold && std::fabs(right) <= threshold;
    }

    struct Outputs
    {
        float left;
        float right;
    };

    // A frame that does not pass: held at the ceiling if past it, and the
    // section's ringing faded or leaked.
    Outputs rein(CBiQuad& section, float left, float right);

    float recentPeak() const { return peak; }

private:
    // No output is at or below a threshold under zero.
    static constexpr float kLeaking = -1.0f;

    // Per frame, at the sample rate.
    float release = 1.0f;
    float fadeKeep = 1.0f;
    float leakKeep = 1.0f;
    int fadeFrames = 0;
    int settleFrames = 0;

    float peak = kQuietest;
    // kHeadroom, or kLeaking while the leak stays.
    float passing = kHeadroom;
    int fadeLeft = 0;
    int settleLeft = 0;
};

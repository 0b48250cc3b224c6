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
    // After the input stops, an all-pass section rings on at up to twice its
    // level: this release stays above that for every Resonance from 0.06 Hz
    // (whose ringing halves in 2 s) and for the first order's lowest corner.
    static constexpr double kHalfLifeSeconds = 2.0;
    // Fast enough that only a few frames are held at the ceiling, slow
    // enough that the fall is no click: the ringing shrinks by 2% a frame
    // at 48 kHz.
    static constexpr double kFadeSeconds = 0.001;
    static constexpr double kFadeTimeConstants = 5.0;
    // As if the ringing were 8 Hz wider: it outpaces the pumping of every
    // swept setting measured, and takes little from a notch that narrow.
    static constexpr double kLeakSeconds = 0.02;
    // Automation moves a control every block: lifting the leak at each move
    // would let a runaway swell again and again while it plays.
    static constexpr double kSettleSeconds = 1.0;
    // A frame quieter than this counts as silence; it keeps the release's
    // products clear of denormals.
    static constexpr float kQuietest = 1e-30f;

    RunawayGuard() { setSampleRate(44100); }

    void setSampleRate(int32_t sampleRate)
    {
        const double rate = sampleRate;
        release = static_cast<float>(std::exp2(-1.0 / (kHalfLifeSeconds * rate)));
        fadeKeep = static_cast<float>(std::exp(-1.0 / (kFadeSeconds * rate)));
        fadeFrames = static_cast<int>(std::ceil(kFadeTimeConstants * kFadeSeconds * rate));
        leakKeep = static_cast<float>(std::exp(-1.0 / (kLeakSeconds * rate)));
        settleFrames = static_cast<int>(std::ceil(kSettleSeconds * rate));
    }

    // A new start: no input heard, no runaway seen.
    void reset()
    {
        peak = kQuietest;
        reining = false;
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
        ceiling = kHeadroom * peak;
    }

    // After the section, with its outputs: whether they go out as they are.
    bool passes(float left, float right) const
    {
        return std::max(std::fabs(left), std::fabs(right)) <= ceiling && !reining;
    }

    // A frame that does not pass: held at the ceiling if past it, and the
    // section's ringing faded or leaked.
    void rein(CBiQuad& section, float& left, float& right)
    {
        if (!(std::max(std::fabs(left), std::fabs(right)) <= ceiling)) {
            left = std::clamp(left, -ceiling, ceiling);
            right = std::clamp(right, -ceiling, ceiling);
            reining = true;
            fadeLeft = fadeFrames;
            settleLeft = 0;
        } else if (settleLeft > 0 && --settleLeft == 0) {
            reining = false;
            return;
        }
        float keep = leakKeep;
        if (fadeLeft > 0) {
            --fadeLeft;
            keep = fadeKeep;
        }
        // Scaling the past outputs alone would move the poles, not damp
        // them: near 0 Hz the section would then boost. Their difference
        // from the past inputs is the ringing; it decays as a whole.
        section.yDelay1 = section.xDelay1 + keep * (section.yDelay1 - section.xDelay1);
        section.yDelay2 = section.xDelay2 + keep * (section.yDelay2 - section.xDelay2);
    }

    float recentPeak() const { return peak; }

private:
    float release = 1.0f;
    float fadeKeep = 1.0f;
    float leakKeep = 1.0f;
    int fadeFrames = 0;
    int settleFrames = 0;
    float peak = kQuietest;
    float ceiling = kHeadroom * kQuietest;
    bool reining = false;
    int fadeLeft = 0;
    int settleLeft = 0;
};

#pragma once

#include <cmath>

// Second-order IIR section in direct form I. The owner writes the
// coefficients and decides which samples share the state.
class CBiQuad
{
public:
    CBiQuad() = default;
    virtual ~CBiQuad() = default;

    void clearState()
    {
        xDelay1 = 0.0f;
        xDelay2 = 0.0f;
        yDelay1 = 0.0f;
        yDelay2 = 0.0f;
    }

    float filterSample(float x)
    {
        // Summed left to right: tests compare against this order bit for bit.
        float y = ff0 * x + ff1 * xDelay1 + ff2 * xDelay2 - fb1 * yDelay1 - fb2 * yDelay2;
        if (!std::isfinite(y)) {
            // An unstable section never recovers on its own; restart from silence.
            clearState();
            return 0.0f;
        }
        if (y > 0.0f && static_cast<double>(y) < kDenormalThreshold) {
            y = 0.0f;
        } else if (y < 0.0f && static_cast<double>(y) > -kDenormalThreshold) {
            y = 0.0f;
        }
        xDelay2 = xDelay1;
        xDelay1 = x;
        yDelay2 = yDelay1;
        yDelay1 = y;
        return y;
    }

    // A hair above the smallest normal float, so that one is flushed too.
    static constexpr double kDenormalThreshold = 1.175494351e-38;

    float xDelay1 = 0.0f;
    float xDelay2 = 0.0f;
    float yDelay1 = 0.0f;
    float yDelay2 = 0.0f;
    float ff0 = 0.0f;
    float ff1 = 0.0f;
    float ff2 = 0.0f;
    float fb1 = 0.0f;
    float fb2 = 0.0f;
};

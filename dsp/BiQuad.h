#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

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
        // |y| by its bits: integer compares, off the floating-point units the
        // filter and the corners share, and no branch on the output's sign.
        uint32_t bits;
        std::memcpy(&bits, &y, sizeof bits);
        const uint32_t magnitude = bits & 0x7FFFFFFFu;
        if (magnitude - 1u < kFlushedBits) {
            // 0 < |y| < kDenormalThreshold: for a float, |y| <= FLT_MIN.
            y = 0.0f;
        } else if (magnitude >= kInfinityBits) {
            // An unstable section never recovers on its own; restart from silence.
            clearState();
            return 0.0f;
        }
        xDelay2 = xDelay1;
        xDelay1 = x;
        yDelay2 = yDelay1;
        yDelay1 = y;
        return y;
    }

    // A hair above the smallest normal float, so that one is flushed too.
    static constexpr double kDenormalThreshold = 1.175494351e-38;
    // The bits of FLT_MIN, the largest magnitude below the threshold, and of
    // infinity, the smallest that is not finite.
    static constexpr uint32_t kFlushedBits = 0x00800000u;
    static constexpr uint32_t kInfinityBits = 0x7F800000u;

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

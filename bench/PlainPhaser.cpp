/*
 * Runs a stereo phaser over interleaved frames. For each frame, an optional modulation value sets
 * the all-pass corner: either a 1024-entry sine table read at an advancing position, or the input
 * itself. setCoefficients turns that corner into five filter coefficients, one filter pass runs
 * per channel, and the result is mixed with the dry input. The constructor fills the table and
 * sets the starting coefficients from cornerFreq, so process can run right after construction.
 */
#include "PlainPhaser.h"

#include <cmath>

#include "dsp/Pi.h"

PlainPhaser::PlainPhaser(const Settings& settings) : s(settings)
{
    for (int i = 0; i < 1024; ++i) {
        // Entry i holds sin(2π·i/1024), so the table spans exactly one cycle.
        table[i] = static_cast<float>(std::sin(static_cast<double>(i) * 0.0009765625 * kTwoPi));
    }
    // Table steps per frame: 0.5 Hz at 48000 gives about 0.010667, one full cycle every 96000
    // frames.
    increment = static_cast<float>(s.rate * 1024.0 / s.sampleRate);
    setCoefficients(s.cornerFreq);
}

void PlainPhaser::setCoefficients(float fc)
{
    // The float casts fix where rounding happens, so changing them changes the output bits that
    // BM_ProcessFrame compares with memcmp against the effect.
    const double fs = static_cast<float>(s.sampleRate);
    if (s.order == 0) {
        const float highest = static_cast<float>(0.49 * fs);
        fc = fc < 1.0f ? 1.0f : fc > highest ? highest : fc;
        const double k = std::tan(kPi * fc / fs);
        // For example, fc 1000 at 48000 gives k ≈ 0.0655 and c ≈ -0.877.
        const float c = static_cast<float>(k - 1.0) / static_cast<float>(k + 1.0);
        ff0 = c, ff1 = 1.0f, ff2 = 0.0f, fb1 = c, fb2 = 0.0f;
    } else {
        const double k = std::tan(kPi * s.resonance / fs);
        const float c = static_cast<float>(k - 1.0) / static_cast<float>(k + 1.0);
        const double w = static_cast<float>(kTwoPi * fc / fs);
        const float d = static_cast<float>(std::cos(w));
        const float b = -(1.0f - c) * d;
        ff0 = -c, ff1 = b, ff2 = 1.0f, fb1 = b, fb2 = -c;
    }
}

void PlainPhaser::process(const float* in, float* out, std::size_t frames)
{
    const double w = s.dryWet / 100.0;
    for (std::size_t n = 0; n < frames; ++n) {
        const float xL = in[2 * n];
        const float xR = in[2 * n + 1];
        if (s.source != kNone) {
            float mod;
            if (s.source == kLFO) {
                const int i0 = static_cast<int>(position);
                const int i1 = i0 == 1023 ? 0 : i0 + 1;
                const float f = position - static_cast<float>(i0);
                // Interpolates linearly between neighbouring entries, then maps the sine's -1..1
                // onto 0..1.
                mod = ((1.0f - f) * table[i0] + f * table[i1]) * 0.5f + 0.5f;
                position += increment;
                if (position >= 1024.0f) {
                    position -= 1024.0f;
                }
            } else {
                mod = (xL + xR) / 10.0f;
            }
            const double span = (18000.0f - 20.0f) * mod;
            // Corner = 20 + 17980·mod·depth/100, so mod 0.5 at depth 100 gives 9010 Hz.
            setCoefficients(static_cast<float>(span * (s.depth / 100.0) + 20.0f));
        }
        float y[2];
        const float x[2] = {xL, xR};
        // Both channels share x1, x2, y1 and y2, updated left then right, so the order of the two
        // passes matters.
        for (int c = 0; c < 2; ++c) {
            float v = ff0 * x[c] + ff1 * x1 + ff2 * x2 - fb1 * y1 - fb2 * y2;
            // A non-finite result clears the whole history and outputs silence for that channel,
            // leaving nothing non-finite to feed back.
            if (!std::isfinite(v)) {
                x1 = x2 = y1 = y2 = 0.0f;
                y[c] = 0.0f;
                continue;
            }
            // Magnitudes below the smallest normal float become zero, so subnormal values never
            // enter the history.
            if ((v > 0.0f && static_cast<double>(v) < 1.175494351e-38) ||
                (v < 0.0f && static_cast<double>(v) > -1.175494351e-38)) {
                v = 0.0f;
            }
            x2 = x1, x1 = x[c], y2 = y1, y1 = v;
            y[c] = v;
        }
        // With w = dryWet/100, a setting of 50 gives half dry and half filtered.
        out[2 * n] = static_cast<float>((1.0 - w) * xL + w * y[0]);
        out[2 * n + 1] = static_cast<float>((1.0 - w) * xR + w * y[1]);
    }
}

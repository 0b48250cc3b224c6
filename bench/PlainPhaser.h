#pragma once

#include <cstddef>
#include <cstdint>

// The phaser's arithmetic as one plain, non-virtual loop over a block: the
// yardstick processFrame is measured against. It must stay bit-identical to
// the effect (the benchmark checks this before timing).
struct PlainPhaser
{
    enum Source : uint32_t { kNone = 0, kLFO = 1, kSelf = 2 };

    struct Settings
    {
        uint32_t source;
        uint32_t order;
        float rate;
        float cornerFreq;
        float resonance;
        float depth;
        float dryWet;
        int32_t sampleRate;
    };

    explicit PlainPhaser(const Settings& settings);

    // Interleaved stereo in and out.
    void process(const float* in, float* out, std::size_t frames);

private:
    void setCoefficients(float fc);

    Settings s;
    float table[1024];
    float position = 0.0f;
    float increment;
    float ff0 = 0, ff1 = 0, ff2 = 0, fb1 = 0, fb2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

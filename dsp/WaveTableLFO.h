#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Lanes.h"

// WaveTableLFOWide.cpp: whether this processor runs the eight-lane reads.
extern const bool kEightLaneTables;

// Low-frequency oscillator reading seven precomputed single-period tables with
// linear interpolation. Each step yields a normal output and a quadrature
// output a quarter period ahead. All trigonometry happens in the constructor.
class CWaveTableLFO
{
public:
    static constexpr int kTableSize = 1024;

    enum Waveform : uint32_t { kSine = 0, kSaw = 1, kTriangle = 2, kSquare = 3 };

    CWaveTableLFO();

    bool reset()
    {
        readIndex = 0.0f;
        quadReadIndex = 256.0f;
        increment = static_cast<float>(frequency * 1024.0 / oscSampleRate);
        return true;
    }

    void nextSample(float* out, float* quadratureOut)
    {
        const float* table = selectedTable();
        *out = outputAt(table, readIndex);
        *quadratureOut = outputAt(table, quadReadIndex);
        advance();
    }

    // Where the two read positions stand between steps.
    struct Phase
    {
        float read;
        float quad;
    };
    Phase phase() const { return {readIndex, quadReadIndex}; }
    void setPhase(Phase p)
    {
        readIndex = p.read;
        quadReadIndex = p.quad;
    }

    // nextSample's normal output for `groups` fours of steps, noting the
    // phase before each step in `before` (4 * groups of them): the same
    // outputs and steps, four reads side by side, the quadrature output
    // (which the effect never uses) not read.
    void nextNormalFours(Phase* before, Floats4* out, int groups)
    {
        const int steps = 4 * groups;
        const float step = stepSize();
        Phase p = phase();
        float readDelta;
        float quadDelta;
        if (evenSteps(p.read, step, steps, readDelta) && evenSteps(p.quad, step, steps, quadDelta)) {
            // Each position is then the start plus k deltas, exactly.
            for (int g = 0; g < groups; ++g) {
                const Floats4 taken = Floats4{0.0f, 1.0f, 2.0f, 3.0f} + static_cast<float>(4 * g);
                const Floats4 reads = p.read + taken * readDelta;
                const Floats4 quads = p.quad + taken * quadDelta;
                const Floats4 first = _mm_unpacklo_ps(reads, quads);
                const Floats4 second = _mm_unpackhi_ps(reads, quads);
                std::memcpy(before + 4 * g, &first, sizeof first);
                std::memcpy(before + 4 * g + 2, &second, sizeof second);
            }
            p.read += static_cast<float>(steps) * readDelta;
            p.quad += static_cast<float>(steps) * quadDelta;
        } else {
            for (int i = 0; i < steps; ++i) {
                before[i] = p;
                p.read = wrapPosition(p.read + step);
                p.quad = wrapPosition(p.quad + step);
            }
        }
        setPhase(p);

        const float* table = selectedTable();
        if (unipolar != 1) {
            for (int g = 0; g < groups; ++g) {
                const Phase* at = before + 4 * g;
                out[g] = Floats4{outputAt(table, at[0].read), outputAt(table, at[1].read),
                                 outputAt(table, at[2].read), outputAt(table, at[3].read)};
            }
            return;
        }
        // (-v) * 0.5 is -(v * 0.5) exactly: inverting is a sign on the scale.
        const float scale = invert ? -0.5f : 0.5f;
        int g = 0;
        if (kEightLaneTables) {
            g = groups / 2 * 2;
            unipolarEights(table, before, out, groups / 2, scale);
        }
        for (; g < groups; ++g) {
            const Phase* at = before + 4 * g;
            const Floats4 position = {at[0].read, at[1].read, at[2].read, at[3].read};
            out[g] = readInterpolated(table, position) * scale + 0.5f;
        }
    }

    // nextNormalFours' outputs for the next `frames` steps, the last four
    // filled out with the steps after them, leaving the LFO after `frames`
    // steps. Where each step adds the same amount the positions go straight
    // to the table's reads; `scratch` holds 4 * ceil(frames / 4) phases for
    // the other steps.
    void nextNormalRun(Floats4* out, int frames, Phase* scratch)
    {
        const int groups = (frames + 3) / 4;
        const Phase p = phase();
        float readDelta;
        float quadDelta;
        if (unipolar == 1 && kEightLaneTables && evenSteps(p.read, stepSize(), 4 * groups, readDelta) &&
            evenSteps(p.quad, stepSize(), 4 * groups, quadDelta)) {
            const float taken = static_cast<float>(frames);
            setPhase({p.read + taken * readDelta, p.quad + taken * quadDelta});
            const float* table = selectedTable();
            const float scale = invert ? -0.5f : 0.5f;
            unipolarEvenEights(table, p.read, readDelta, out, groups / 2, scale);
            if (groups % 2 != 0) {
                const Floats4 last = Floats4{0.0f, 1.0f, 2.0f, 3.0f} + static_cast<float>(4 * (groups - 1));
                out[groups - 1] = readInterpolated(table, p.read + last * readDelta) * scale + 0.5f;
            }
            return;
        }
        nextNormalFours(scratch, out, groups);
        if (frames % 4 != 0) {
            setPhase(scratch[frames]);
        }
    }

    float sineTable[kTableSize];
    float sawTable[kTableSize];
    float triangleTable[kTableSize];
    float squareTable[kTableSize];
    float bandLimitedSawTable[kTableSize];
    float bandLimitedTriangleTable[kTableSize];
    float bandLimitedSquareTable[kTableSize];
    float readIndex = 0.0f;
    float quadReadIndex = 256.0f;
    float increment = 0.0f;
    int32_t oscSampleRate = 44100;
    float frequency = 440.0f;
    bool invert = false;
    uint32_t waveform = kSine;
    uint32_t bandLimited = 0;
    uint32_t unipolar = 0;

private:
    // nextNormalFours' unipolar outputs for `pairs` pairs of fours, eight
    // lanes at a time: AVX2 only (WaveTableLFOWide.cpp).
    static void unipolarEights(const float* table, const Phase* before, Floats4* out, int pairs, float scale);
    // The same from `start` by even steps of `delta`, the positions never stored.
    static void unipolarEvenEights(const float* table, float start, float delta, Floats4* out, int pairs,
                                   float scale);

    // A restored project may hold any increment; never read outside the table.
    float stepSize() const { return std::isfinite(increment) ? increment : 0.0f; }

    void advance()
    {
        const float step = stepSize();
        readIndex = wrapPosition(readIndex + step);
        quadReadIndex = wrapPosition(quadReadIndex + step);
    }

    const float* selectedTable() const
    {
        switch (waveform) {
        case kSaw:
            return bandLimited ? bandLimitedSawTable : sawTable;
        case kTriangle:
            return bandLimited ? bandLimitedTriangleTable : triangleTable;
        case kSquare:
            return bandLimited ? bandLimitedSquareTable : squareTable;
        default:
            return sineTable;
        }
    }

    float outputAt(const float* table, float position) const
    {
        float v = readInterpolated(table, position);
        if (invert) {
            v = -v;
        }
        if (unipolar == 1) {
            v = v * 0.5f + 0.5f;
        }
        return v;
    }

    static float readInterpolated(const float* table, float position)
    {
        const int i0 = static_cast<int>(position);
        const int i1 = i0 + 1 > kTableSize - 1 ? 0 : i0 + 1;
        const float f = position - static_cast<float>(i0);
        return (1.0f - f) * table[i0] + f * table[i1];
    }

    // readInterpolated for four positions in [0, 1024).
    static Floats4 readInterpolated(const float* table, Floats4 position)
    {
        const Mask4 i0 = __builtin_convertvector(position, Mask4);
        const Mask4 i1 = (i0 + 1) & (kTableSize - 1);
        const Floats4 f = position - __builtin_convertvector(i0, Floats4);
        const Floats4 a = {table[i0[0]], table[i0[1]], table[i0[2]], table[i0[3]]};
        const Floats4 b = {table[i1[0]], table[i1[1]], table[i1[2]], table[i1[3]]};
        return (1.0f - f) * a + f * b;
    }

    // Whether `steps` steps of a positive `step` from `position` each add
    // the same `delta`, found by the first. They do while every sum stays
    // inside the position's binade [2^e, 2^(e+1)), below the table's end:
    // there floats are the multiples of one spacing u, the position is one,
    // so each sum rounds to the multiple nearest the step, unless the step
    // lies exactly halfway between two, where rounding to even alternates.
    // The positions taken, position + k * delta, are then exact too.
    static bool evenSteps(float position, float step, int steps, float& delta)
    {
        if (!(step > 0.0f && position >= 0x1p-100f && position < 1024.0f)) {
            return false;
        }
        uint32_t bits;
        std::memcpy(&bits, &position, sizeof bits);
        bits &= 0x7F800000u;
        float binadeStart;
        std::memcpy(&binadeStart, &bits, sizeof binadeStart);
        const float spacing = binadeStart * 0x1p-23f;
        delta = (position + step) - position;
        // Wherever the steps stay inside, both differences are exact: the
        // step is then smaller than the position (Fast2Sum), and step and
        // delta lie within a factor of two of each other, or delta is 0.
        if (std::fabs(step - delta) == 0.5f * spacing) {
            return false;
        }
        return position + static_cast<float>(steps) * delta < 2.0f * binadeStart;
    }

    // Brings a position into [0, 1024). Inside [1024, 2048) fmod is exactly
    // the single subtraction of 1024; beyond and below it is a true remainder.
    static float wrapPosition(float position)
    {
        if (position >= 0.0f && position < 1024.0f) {
            return position;
        }
        float wrapped = std::fmod(position, 1024.0f);
        if (wrapped < 0.0f) {
            wrapped += 1024.0f;
        }
        // A tiny negative remainder rounds up to the top; its nearest place is 0.
        return wrapped < 1024.0f ? wrapped : 0.0f;
    }
};

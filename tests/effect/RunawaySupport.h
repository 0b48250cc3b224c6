#pragma once

// The phaser beside the plain arithmetic it is made of, for the runaway
// tests: the settings, the plain section frame by frame, the input's recent
// peak and the bound of four times it, and a run of both side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "dsp/BiQuad.h"
#include "dsp/WaveTableLFO.h"
#include "framework/PlugIn.h"

namespace RunawaySupport {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

enum Position { kRate, kWaveform, kFrequency, kResonance, kDepth, kDryWet, kOrder, kModSource };
enum Source { kNone = 0, kLFO = 1, kSelf = 2 };
enum Order { kFirst = 0, kSecond = 1 };

// The bound: four times the input's recent peak, which is the larger |sample|
// of either channel, falling by half every two seconds (an all-pass section
// 0.06 Hz wide rings on as long), worked out frame by frame in float.
constexpr float kHeadroom = 4.0f;

class RecentPeak
{
public:
    explicit RecentPeak(int fs) : release(static_cast<float>(std::exp2(-1.0 / (2.0 * fs)))) {}

    float next(float left, float right)
    {
        peak = std::max(std::max(peak * release, std::fabs(left)), std::fabs(right));
        return peak;
    }

private:
    float release;
    float peak = 0.0f;
};

// c = (K - 1) / (K + 1) with K = tan(pi f / fs), the division in float: the
// first order's at its corner f, the second order's at its bandwidth f.
inline float allPassC(float f, int fs)
{
    const double k = std::tan(kPi * f / static_cast<double>(fs));
    return static_cast<float>(k - 1.0) / static_cast<float>(k + 1.0);
}

struct Settings
{
    Source source;
    Order order;
    uint32_t waveform;
    float rate;
    float resonance;
    float depth; // as the effect holds it: SELF's is limited
    float frequency;
    int fs;
};

// The effect's arithmetic without the guard, frame by frame from the
// formulas: the LFO's table read one frame at a time (where the effect works
// runs of frames out ahead), the corner, the all-pass coefficients from the
// C library's tan and cos, one direct form I section, Dry/Wet 100.
class PlainPhaser
{
public:
    explicit PlainPhaser(const Settings& s)
        : s(s), resonanceC(allPassC(s.resonance, s.fs)), increment(static_cast<float>(s.rate * 1024.0 / s.fs))
    {
        const float* const tables[] = {lfo.sineTable, lfo.sawTable, lfo.triangleTable, lfo.squareTable};
        table = tables[s.waveform];
    }

    void setDepth(float depth) { s.depth = depth; }
    void setOrder(Order order) { s.order = order; }

    std::array<float, 2> frame(float left, float right)
    {
        if (s.source == kNone) {
            setCorner(s.frequency);
        } else {
            const float mod = s.source == kLFO ? nextLFO() : (left + right) / 10.0f;
            const double span = (18000.0f - 20.0f) * mod;
            setCorner(static_cast<float>(span * (s.depth / 100.0) + 20.0f));
        }
        const float yL = section.filterSample(left);
        const float yR = section.filterSample(right);
        return {static_cast<float>((1.0 - 1.0) * left + 1.0 * yL),
                static_cast<float>((1.0 - 1.0) * right + 1.0 * yR)};
    }

private:
    // The table read between its two nearest entries, made unipolar; then
    // the step, wrapped at the table's end.
    float nextLFO()
    {
        const int i0 = static_cast<int>(position);
        const int i1 = i0 == 1023 ? 0 : i0 + 1;
        const float f = position - static_cast<float>(i0);
        const float mod = ((1.0f - f) * table[i0] + f * table[i1]) * 0.5f + 0.5f;
        position += increment;
        if (position >= 1024.0f) {
            position -= 1024.0f;
        }
        return mod;
    }

    void setCorner(float fc)
    {
        if (s.order == kFirst) {
            const float highest = static_cast<float>(0.49 * s.fs);
            const float c = allPassC(fc < 1.0f ? 1.0f : fc > highest ? highest : fc, s.fs);
            section.ff0 = c, section.ff1 = 1.0f, section.ff2 = 0.0f, section.fb1 = c, section.fb2 = 0.0f;
            return;
        }
        const float c = resonanceC;
        const float w = static_cast<float>(kTwoPi * fc / s.fs);
        const float b = -(1.0f - c) * static_cast<float>(std::cos(static_cast<double>(w)));
        section.ff0 = -c, section.ff1 = b, section.ff2 = 1.0f, section.fb1 = b, section.fb2 = -c;
    }

    Settings s;
    float resonanceC;
    float increment;
    float position = 0.0f;
    // Only its tables: as the effect's LFO reads them.
    CWaveTableLFO lfo;
    const float* table;
    CBiQuad section;
};

inline bool sameBits(const std::array<float, 2>& a, const std::array<float, 2>& b)
{
    return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

inline float louder(const std::array<float, 2>& frame)
{
    return std::max(std::fabs(frame[0]), std::fabs(frame[1]));
}

// Three notes of a chord at 0.15 each over noise at 0.1: peak under 0.55.
inline std::vector<float> chordWithNoise(int fs, int frames)
{
    std::mt19937 generator(5);
    std::uniform_real_distribution<float> noise(-0.1f, 0.1f);
    std::vector<float> samples(2 * static_cast<size_t>(frames));
    for (int n = 0; n < frames; ++n) {
        double chord = 0.0;
        for (double hz : {220.0, 277.18, 329.63}) {
            chord += 0.15 * std::sin(kTwoPi * hz * n / fs);
        }
        samples[2 * n] = static_cast<float>(chord) + noise(generator);
        samples[2 * n + 1] = static_cast<float>(chord) + noise(generator);
    }
    return samples;
}

inline std::vector<float> fullScaleNoise(int frames)
{
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> samples(2 * static_cast<size_t>(frames));
    for (float& s : samples) {
        s = noise(generator);
    }
    return samples;
}

class Runaway : public testing::Test
{
protected:
    // Depth last, so that SELF's limit applies; returns the settings as the
    // effect holds them.
    Settings start(Settings s)
    {
        effect.reset(createEffect());
        effect->sampleRate = s.fs;
        effect->prepare();
        set(kDryWet, 100.0f);
        set(kRate, s.rate);
        set(kWaveform, static_cast<float>(s.waveform));
        set(kFrequency, s.frequency);
        set(kResonance, s.resonance);
        set(kOrder, static_cast<float>(s.order));
        set(kModSource, static_cast<float>(s.source));
        set(kDepth, s.depth);
        s.depth = *effect->controls.get(kDepth)->floatVariable;
        return s;
    }

    void set(int position, float plain)
    {
        CControlDesc* control = effect->controls.get(position);
        if (control->dataKind == CControlDesc::kFloat) {
            *control->floatVariable = plain;
        } else {
            *control->uintVariable = static_cast<uint32_t>(plain);
        }
        effect->controlChanged(control->controlId);
    }

    std::array<float, 2> frame(const float* in)
    {
        std::array<float, 2> out;
        effect->processFrame(in, out.data(), 2, 2);
        return out;
    }

    std::unique_ptr<CPlugIn> effect;
};

// What a run shows: the first frame past the bound and the largest ratio to
// the recent peak there, the first frame the output differs from the plain
// arithmetic while that stays within the bound, and the first frame the
// plain arithmetic leaves it (-1: none).
struct Outcome
{
    long pastBound = -1;
    float largest = 0.0f;
    long different = -1;
    long plainLeaves = -1;
};

inline Outcome runBeside(CPlugIn& effect, const Settings& settings, const std::vector<float>& in, long frames)
{
    PlainPhaser plain(settings);
    RecentPeak recent(settings.fs);
    Outcome r;
    for (long n = 0; n < frames; ++n) {
        const float* x = &in[2 * n];
        const float peak = recent.next(x[0], x[1]);
        std::array<float, 2> out;
        effect.processFrame(x, out.data(), 2, 2);
        if (!(louder(out) <= kHeadroom * peak)) {
            r.pastBound = r.pastBound < 0 ? n : r.pastBound;
            r.largest = std::max(r.largest, louder(out) / peak);
        }
        // Past its first frame out of bounds the plain arithmetic is no
        // longer what the output must be; it is run no further.
        if (r.plainLeaves >= 0) {
            continue;
        }
        const auto expected = plain.frame(x[0], x[1]);
        if (!(louder(expected) <= kHeadroom * peak)) {
            r.plainLeaves = n;
        } else if (r.different < 0 && !sameBits(out, expected)) {
            r.different = n;
        }
    }
    return r;
}

} // namespace RunawaySupport

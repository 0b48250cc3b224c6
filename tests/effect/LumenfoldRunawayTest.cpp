// The phaser where its sweep pumps the section up, checked through CPlugIn
// beside the plain arithmetic it is made of: the output never exceeds four
// times the input's recent peak, and wherever the plain arithmetic stays
// within that, the output is the plain arithmetic's, bit for bit.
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

namespace {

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
float allPassC(float f, int fs)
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
        : s(s), resonanceC(allPassC(s.resonance, s.fs)),
          increment(static_cast<float>(s.rate * 1024.0 / s.fs))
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

bool sameBits(const std::array<float, 2>& a, const std::array<float, 2>& b)
{
    return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

float louder(const std::array<float, 2>& frame) { return std::max(std::fabs(frame[0]), std::fabs(frame[1])); }

// Three notes of a chord at 0.15 each over noise at 0.1: peak under 0.55.
std::vector<float> chordWithNoise(int fs, int frames)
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

std::vector<float> fullScaleNoise(int frames)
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

Outcome runBeside(CPlugIn& effect, const Settings& settings, const std::vector<float>& in, long frames)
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

#ifdef LUMENFOLD_SANITIZED
// The sanitizers make a frame some ten times dearer: one rate, shorter runs.
constexpr int kTableRates[] = {48000};
constexpr double kTableSeconds = 1.5;
#else
// Without the guard 204 of the 414 rows leave the bound within ten seconds,
// 170 of them within three (185 within four, for a third more time).
constexpr int kTableRates[] = {44100, 48000, 96000};
constexpr double kTableSeconds = 3.0;
#endif

// Every waveform, Resonance from none to 3 Hz, Rate 2 and 10 Hz, Depth 50 and
// 100, second order, and SELF in both orders, each on a chord with noise and
// on full-scale noise: the bound holds on every frame, and the output is the
// plain arithmetic's until that leaves the bound.
TEST_F(Runaway, EveryFrameStaysWithinTheBoundAndPlainWhereThatDoes)
{
    std::vector<Settings> rows;
    for (uint32_t waveform : {0u, 1u, 2u, 3u}) {
        for (float resonance : {0.0f, 0.1f, 1.0f, 3.0f}) {
            for (float rate : {2.0f, 10.0f}) {
                for (float depth : {50.0f, 100.0f}) {
                    rows.push_back({kLFO, kSecond, waveform, rate, resonance, depth, 1.0f, 0});
                }
            }
        }
    }
    for (float resonance : {0.0f, 0.1f, 1.0f, 3.0f}) {
        rows.push_back({kSelf, kSecond, 0, 0.01f, resonance, 100.0f, 1.0f, 0});
    }
    rows.push_back({kSelf, kFirst, 0, 0.01f, 0.1f, 100.0f, 1.0f, 0});

    const char* const waveforms[] = {"sine", "saw", "tri", "square"};
    for (int fs : kTableRates) {
        const int frames = static_cast<int>(kTableSeconds * fs);
        const std::vector<float> inputs[] = {chordWithNoise(fs, frames), fullScaleNoise(frames)};
        for (int input = 0; input < 2; ++input) {
            for (Settings row : rows) {
                SCOPED_TRACE(testing::Message()
                             << fs << " Hz, " << (input == 0 ? "chord with noise" : "full-scale noise") << ", "
                             << (row.source == kLFO ? waveforms[row.waveform] : "SELF") << ", "
                             << (row.order == kFirst ? "first order" : "second order") << ", Rate " << row.rate
                             << ", Resonance " << row.resonance << ", Depth " << row.depth);
                row.fs = fs;
                const Settings settings = start(row);
                const Outcome r = runBeside(*effect, settings, inputs[input], frames);
                EXPECT_EQ(r.pastBound, -1) << "largest ratio " << r.largest;
                EXPECT_EQ(r.different, -1) << "the plain arithmetic leaves the bound at frame " << r.plainLeaves;
            }
        }
    }
}

// The settings that used to blow up in the demo: after one swell to the
// ceiling the same settings keep pumping, and the output stays near the
// input's level, with no swell at the LFO's rate.
TEST_F(Runaway, AfterOneSwellTheSameSettingsStayNearTheInputLevel)
{
    const struct
    {
        const char* name;
        int fs;
        uint32_t waveform;
        float resonance;
    } cases[] = {
        {"sine", 48000, 0, 1.0f},           {"saw", 48000, 1, 1.0f},    {"tri", 48000, 2, 1.0f},
        {"square", 48000, 3, 1.0f},         {"sine at 44.1 kHz, Resonance 0.1", 44100, 0, 0.1f},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const int frames = 6 * tc.fs;
        const std::vector<float> in = chordWithNoise(tc.fs, frames);
        const Settings settings = start({kLFO, kSecond, tc.waveform, 10.0f, tc.resonance, 50.0f, 1.0f, tc.fs});
        PlainPhaser plain(settings);
        RecentPeak recent(tc.fs);
        float plainLargest = 0.0f;
        long swell = -1;
        float afterSwell = 0.0f;
        for (long n = 0; n < frames; ++n) {
            const float* x = &in[2 * n];
            const float peak = recent.next(x[0], x[1]);
            const float ratio = louder(frame(x)) / peak;
            plainLargest = std::max(plainLargest, louder(plain.frame(x[0], x[1])) / peak);
            ASSERT_LE(ratio, kHeadroom) << "frame " << n;
            if (swell < 0 && ratio == kHeadroom) {
                swell = n;
            } else if (swell >= 0 && n > swell + tc.fs / 20) {
                afterSwell = std::max(afterSwell, ratio);
            }
        }
        EXPECT_GT(plainLargest, 10.0f * kHeadroom) << "the plain arithmetic runs away";
        EXPECT_GE(swell, 0);
        EXPECT_LT(afterSwell, 2.0f) << "50 ms after the swell, to the end";
    }
}

// A host automating a control moves it every block: the leak stays, and the
// runaway does not swell again. Once the controls hold still for a second
// the leak lifts: after a restart of the section (a non-finite input) the
// output is the plain arithmetic's again.
TEST_F(Runaway, TheLeakStaysWhileControlsMoveAndLiftsOnceTheyHoldStill)
{
    constexpr int kFs = 48000;
    constexpr int kBlock = 512;
    const int frames = 7 * kFs;
    std::vector<float> in = chordWithNoise(kFs, frames);
    const long restart = static_cast<long>(5.5 * kFs);
    in[2 * restart] = std::numeric_limits<float>::quiet_NaN();
    // Saw, Resonance 0.1: without the leak it swells to the ceiling every
    // half second or so.
    PlainPhaser plain(start({kLFO, kSecond, 1, 10.0f, 0.1f, 50.0f, 1.0f, kFs}));
    RecentPeak recent(kFs);
    bool swelled = false;
    float whileMoving = 0.0f;
    long different = -1;
    for (long n = 0; n < frames; ++n) {
        if (n >= kFs && n < 4 * kFs && n % kBlock == 0) {
            const float depth = (n / kBlock) % 2 ? 50.5f : 50.0f;
            set(kDepth, depth);
            plain.setDepth(depth);
        } else if (n == 4 * kFs) {
            set(kOrder, kFirst);
            plain.setOrder(kFirst);
        }
        const float* x = &in[2 * n];
        const float peak = recent.next(x[0], x[1]);
        const auto out = frame(x);
        const auto expected = plain.frame(x[0], x[1]);
        if (n < kFs) {
            swelled = swelled || louder(out) == kHeadroom * peak;
        } else if (n < 4 * kFs) {
            whileMoving = std::max(whileMoving, louder(out) / peak);
        } else if (n > restart && different < 0 && !sameBits(out, expected)) {
            different = n;
        }
    }
    EXPECT_TRUE(swelled) << "in the first second";
    EXPECT_LT(whileMoving, 2.0f) << "from 1 s to 4 s";
    EXPECT_EQ(different, -1);
}

// After the input stops, a fixed all-pass section rings on at up to twice
// its level, for seconds at the narrowest bandwidths: the guard leaves all of
// it alone, bit for bit.
TEST_F(Runaway, RingingAfterTheInputStopsIsLeftAlone)
{
    constexpr int kFs = 48000;
    const struct
    {
        const char* name;
        Order order;
        float frequency;
        float resonance;
    } cases[] = {
        {"Resonance 0.06, ringing halves in 1.84 s", kSecond, 1000.0f, 0.06f},
        {"Resonance 0.1, the default", kSecond, 1000.0f, 0.1f},
        {"Resonance 1", kSecond, 1000.0f, 1.0f},
        {"Resonance 10", kSecond, 1000.0f, 10.0f},
        {"first order at 1 Hz, its slowest", kFirst, 1.0f, 0.1f},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // One second of a sine at the corner, in the stream of left and right
        // samples the section sees, then four of silence.
        const int frames = 5 * kFs;
        std::vector<float> in(2 * static_cast<size_t>(frames), 0.0f);
        for (int k = 0; k < 2 * kFs; ++k) {
            in[k] = static_cast<float>(0.5 * std::cos(kTwoPi * tc.frequency / kFs * k));
        }
        const Settings settings = start({kNone, tc.order, 0, 0.01f, tc.resonance, 0.0f, tc.frequency, kFs});
        const Outcome r = runBeside(*effect, settings, in, frames);
        EXPECT_EQ(r.plainLeaves, -1);
        EXPECT_EQ(r.different, -1);
    }
}

} // namespace

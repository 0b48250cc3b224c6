// The phaser's sound, checked through CPlugIn: controls are set through their
// bound variables (or normalised values) and frames go through processFrame.
// Expected values follow from the all-pass formulas by hand, in the comments.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "framework/PlugIn.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

enum Position { kRate, kWaveform, kFrequency, kResonance, kDepth, kDryWet, kOrder, kModSource };
enum Source { kNone = 0, kLFO = 1, kSelf = 2 };

// c = (K - 1) / (K + 1) with K = tan(pi fc / fs), the division in float.
float firstOrderC(float fc, int fs)
{
    const double k = std::tan(kPi * fc / static_cast<double>(fs));
    return static_cast<float>(k - 1.0) / static_cast<float>(k + 1.0);
}

// Second order: ff0 = fb2 = -c, ff1 = fb1 = b = -(1 - c) d, ff2 = 1, with c
// from the bandwidth ("Resonance" in Hz) and d = cos(2 pi fc / fs).
struct SecondOrder
{
    float c;
    float b;
};

// d = (float)cos((double)(float)(2 pi fc / fs)): the cosine is taken in
// double precision of the float angle.
float secondOrderD(float fc, int fs)
{
    const float w = static_cast<float>(kTwoPi * fc / fs);
    return static_cast<float>(std::cos(static_cast<double>(w)));
}

SecondOrder secondOrder(float fc, float bandwidth, int fs)
{
    const float c = firstOrderC(bandwidth, fs);
    return {c, -(1.0f - c) * secondOrderD(fc, fs)};
}

class Phaser : public testing::Test
{
protected:
    void SetUp() override { prepareAt(44100); }

    void prepareAt(int fs)
    {
        effect->sampleRate = fs;
        effect->prepare();
    }

    // Writes a plain value into the control's variable and notifies, exactly
    // what a normalised set does, without the rounding of the normalised path.
    void set(int position, float plain)
    {
        CControlDesc* control = effect->controls.get(position);
        ASSERT_NE(control, nullptr);
        if (control->dataKind == CControlDesc::kFloat) {
            *control->floatVariable = plain;
        } else {
            *control->uintVariable = static_cast<uint32_t>(plain);
        }
        effect->controlChanged(control->controlId);
    }

    float plain(int position) const { return *effect->controls.get(position)->floatVariable; }

    std::array<float, 2> frame(float left, float right, unsigned inputs = 2, unsigned outputs = 2)
    {
        const float in[2] = {left, right};
        std::array<float, 2> out = {kUntouched, kUntouched};
        effect->processFrame(in, out.data(), inputs, outputs);
        return out;
    }

    void silence(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            frame(0.0f, 0.0f);
        }
    }

    static constexpr float kUntouched = 12345.0f;
    std::unique_ptr<CPlugIn> effect{createEffect()};
};

std::vector<float> noise(int count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> samples(count);
    for (float& s : samples) {
        s = uniform(generator);
    }
    return samples;
}

TEST_F(Phaser, DefaultsMixHalfOfAFirstOrderAllPassAtOneHertz)
{
    // Defaults: no source, first order, Frequency 1 Hz, Dry/Wet 50.
    const float c = firstOrderC(1.0f, 44100);
    EXPECT_GT(c, -1.0f);
    EXPECT_LT(c, -0.9998f);

    // Left impulse. Left: y = c*1. Right (x = 0) sees the left sample as its
    // previous input: y = 1*1 - c*c. Each output averages input and section.
    const auto first = frame(1.0f, 0.0f);
    const float yL = c;
    const float yR = 1.0f - c * c;
    EXPECT_EQ(first[0], static_cast<float>(0.5 * 1.0 + 0.5 * yL));
    EXPECT_EQ(first[1], static_cast<float>(0.5 * yR));

    // Next left sample, silent input: y = 1*0 - c*yR.
    const auto second = frame(0.0f, 0.0f);
    EXPECT_EQ(second[0], static_cast<float>(0.5 * (0.0f - c * yR)));
}

TEST_F(Phaser, DryWetZeroGivesTheInputExactly)
{
    for (Source source : {kNone, kLFO, kSelf}) {
        SCOPED_TRACE(source);
        set(kModSource, source);
        set(kDepth, 100.0f);
        set(kDryWet, 0.0f);
        const std::vector<float> in = noise(2000, 7);
        for (size_t i = 0; i < in.size(); i += 2) {
            const auto out = frame(in[i], in[i + 1]);
            ASSERT_EQ(out[0], in[i]);
            ASSERT_EQ(out[1], in[i + 1]);
        }
    }
}

// The section filters the interleaved stream L, R, L, R with one state, so a
// double-precision direct form I over that stream is an independent model.
struct InterleavedModel
{
    double ff0, ff1, ff2, fb1, fb2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double step(double x)
    {
        const double y = ff0 * x + ff1 * x1 + ff2 * x2 - fb1 * y1 - fb2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

TEST_F(Phaser, DryWetHundredGivesTheSectionAloneForBothOrders)
{
    struct Case
    {
        const char* name;
        unsigned order;
    };
    for (const Case& tc : {Case{"first", 0}, Case{"second", 1}}) {
        SCOPED_TRACE(tc.name);
        set(kOrder, static_cast<float>(tc.order));
        set(kResonance, 300.0f);
        set(kFrequency, 2000.0f);
        set(kDryWet, 100.0f);
        prepareAt(44100);

        InterleavedModel model{};
        if (tc.order == 0) {
            const double c = firstOrderC(2000.0f, 44100);
            model = {c, 1.0, 0.0, c, 0.0};
        } else {
            const SecondOrder s = secondOrder(2000.0f, 300.0f, 44100);
            model = {-s.c, s.b, 1.0, s.b, -s.c};
        }
        const std::vector<float> in = noise(4000, 11);
        for (size_t i = 0; i < in.size(); i += 2) {
            const auto out = frame(in[i], in[i + 1]);
            ASSERT_NEAR(out[0], model.step(in[i]), 1e-5) << "frame " << i / 2;
            ASSERT_NEAR(out[1], model.step(in[i + 1]), 1e-5) << "frame " << i / 2;
        }
    }
}

TEST_F(Phaser, SectionKeepsTheEnergyOfAnImpulse)
{
    // An all-pass passes all energy: over the interleaved stream the squared
    // wet outputs of a unit impulse sum to 1, in either order.
    for (unsigned order : {0u, 1u}) {
        SCOPED_TRACE(order);
        set(kOrder, static_cast<float>(order));
        set(kResonance, 2000.0f);
        set(kFrequency, 5000.0f);
        set(kDryWet, 100.0f);
        prepareAt(48000);
        double energy = 0.0;
        auto out = frame(1.0f, 0.0f);
        energy += double(out[0]) * out[0] + double(out[1]) * out[1];
        for (int i = 0; i < 5000; ++i) {
            out = frame(0.0f, 0.0f);
            energy += double(out[0]) * out[0] + double(out[1]) * out[1];
        }
        EXPECT_NEAR(energy, 1.0, 1e-5);
    }
}

TEST_F(Phaser, ChannelLayouts)
{
    set(kFrequency, 700.0f);
    const std::vector<float> in = noise(512, 3);

    // Mono in, stereo out: the host passes 0 as the second input; both outputs
    // carry the left result.
    for (float x : in) {
        const auto out = frame(x, 0.0f, 1, 2);
        ASSERT_EQ(out[1], out[0]);
    }
    // Mono out, or more inputs than outputs: the second output is not written.
    EXPECT_EQ(frame(0.5f, 0.25f, 1, 1)[1], kUntouched);
    EXPECT_EQ(frame(0.5f, 0.25f, 2, 1)[1], kUntouched);
}

TEST_F(Phaser, SecondOrderFirstSamplesFollowTheDifferenceEquation)
{
    set(kOrder, 1.0f);
    set(kResonance, 250.0f);
    set(kFrequency, 3000.0f);
    set(kDryWet, 100.0f);
    prepareAt(48000);
    const SecondOrder s = secondOrder(3000.0f, 250.0f, 48000);

    // Left impulse: y = -c. Right, x = 0, x1 = 1, y1 = -c: y = b*1 - b*(-c).
    const auto out = frame(1.0f, 0.0f);
    EXPECT_EQ(out[0], -s.c);
    EXPECT_EQ(out[1], s.b - s.b * -s.c);
}

// Angles where the float cosine and the double cosine round to different
// floats (found by search): the coefficient must be the double one.
TEST_F(Phaser, SecondOrderTakesTheCosineInDoublePrecision)
{
    const struct
    {
        int fs;
        float fc;
    } cases[] = {{44100, 6295.25f}, {48000, 5447.0f}, {48000, 6395.0f}, {96000, 18617.5f}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.fc);
        const float w = static_cast<float>(kTwoPi * tc.fc / tc.fs);
        ASSERT_NE(std::cos(w), secondOrderD(tc.fc, tc.fs)) << "the case no longer tells the two apart";
        set(kOrder, 1.0f);
        set(kResonance, 50.0f);
        set(kDryWet, 100.0f);
        set(kFrequency, tc.fc);
        prepareAt(tc.fs);
        const SecondOrder s = secondOrder(tc.fc, 50.0f, tc.fs);

        const auto out = frame(1.0f, 0.0f);
        EXPECT_EQ(out[0], -s.c);
        EXPECT_EQ(out[1], s.b - s.b * -s.c);
    }
}

TEST(PhaserBeforeSetUp, HoldsTheDefaultFrequencyAtTheDefaultRate)
{
    // A host may process before it sets up processing. The section already
    // holds the first-order all-pass at 1 Hz and 44100 Hz, so the defaults
    // (Dry/Wet 50) give the average of input and section, not half the input.
    std::unique_ptr<CPlugIn> effect{createEffect()};
    const float in[2] = {1.0f, 0.0f};
    float out[2] = {0.0f, 0.0f};
    effect->processFrame(in, out, 2, 2);
    const float c = firstOrderC(1.0f, 44100);
    EXPECT_EQ(out[0], static_cast<float>(0.5 * 1.0 + 0.5 * c));
}

// A host's list parameter shows item min(items - 1, floor(value x items));
// between list positions the effect plays that same item.
TEST_F(Phaser, ListControlsPlayTheItemTheirParameterShows)
{
    const struct
    {
        const char* name;
        int position;
        float normalized;
        uint32_t item;
    } cases[] = {
        {"Waveform 0.9 shows square", kWaveform, 0.9f, 3},
        {"Waveform 0.7 shows tri", kWaveform, 0.7f, 2},
        {"ORDER 0.6 shows SECOND", kOrder, 0.6f, 1},
        {"ORDER 0.49 shows FIRST", kOrder, 0.49f, 0},
        {"Mod Source 0.75 shows SELF", kModSource, 0.75f, 2},
        {"Mod Source 0.4 shows LFO", kModSource, 0.4f, 1},
        // Exact positions k / (items - 1), as stored projects hold them.
        {"Waveform one third is saw", kWaveform, 1.0f / 3.0f, 1},
        {"Waveform two thirds is tri", kWaveform, 2.0f / 3.0f, 2},
        {"Mod Source half is LFO", kModSource, 0.5f, 1},
        {"ORDER one is SECOND", kOrder, 1.0f, 1},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        effect->setControlNormalized(tc.position, tc.normalized);
        EXPECT_EQ(*effect->controls.get(tc.position)->uintVariable, tc.item);
    }
}

TEST_F(Phaser, ControlsTakeEffectAtOnceWithoutASource)
{
    // After enough silence the denormal flush leaves the state exactly zero, so
    // the next left impulse shows the coefficients in force: c in first order,
    // -c of the bandwidth in second. No prepare in between: it would recompute.
    const auto impulseAfterSilence = [this] {
        silence(3000);
        return frame(1.0f, 0.0f)[0];
    };
    set(kDryWet, 100.0f);
    set(kFrequency, 1500.0f);
    const float c1 = firstOrderC(1500.0f, 44100);
    EXPECT_EQ(impulseAfterSilence(), c1);

    set(kResonance, 800.0f); // no part in the first order
    EXPECT_EQ(impulseAfterSilence(), c1);

    set(kOrder, 1.0f);
    EXPECT_EQ(impulseAfterSilence(), -secondOrder(1500.0f, 800.0f, 44100).c);

    set(kResonance, 2000.0f);
    EXPECT_EQ(impulseAfterSilence(), -secondOrder(1500.0f, 2000.0f, 44100).c);

    set(kOrder, 0.0f);
    EXPECT_EQ(impulseAfterSilence(), c1);
}

// The swept second order keeps its bandwidth term from frame to frame; a
// value written straight into a variable, with no notification (as a
// restored project or a host's bulk set may), must still reach the next
// frame, and so must a new rate before any prepare.
TEST_F(Phaser, SweptCoefficientsFollowValuesWrittenWithoutNotice)
{
    set(kDryWet, 100.0f);
    set(kOrder, 1.0f);
    set(kResonance, 100.0f);
    set(kModSource, kSelf);
    set(kDepth, 0.0f); // the corner stays at 20 Hz whatever the input
    // A narrow band rings too long for silence to clear it; a non-finite
    // input restarts the section from silence at once.
    const auto impulseAfterSilence = [this] {
        frame(std::numeric_limits<float>::quiet_NaN(), 0.0f);
        return frame(1.0f, 0.0f)[0];
    };
    EXPECT_EQ(impulseAfterSilence(), -secondOrder(20.0f, 100.0f, 44100).c);

    *effect->controls.get(kResonance)->floatVariable = 40.0f;
    EXPECT_EQ(impulseAfterSilence(), -secondOrder(20.0f, 40.0f, 44100).c);

    effect->sampleRate = 96000;
    EXPECT_EQ(impulseAfterSilence(), -secondOrder(20.0f, 40.0f, 96000).c);

    // Depth the same way. First order, a left impulse: mod = (1 + 0) / 10,
    // fc = 20 + (18000 - 20) mod depth / 100, rounded as the sweep rounds.
    set(kOrder, 0.0f);
    *effect->controls.get(kDepth)->floatVariable = 4.0f;
    const float span = (18000.0f - 20.0f) * (1.0f / 10.0f);
    const float fc = static_cast<float>(span * (4.0f / 100.0) + 20.0f);
    EXPECT_EQ(impulseAfterSilence(), firstOrderC(fc, 96000));

    // Dry/Wet the same way: at 0 the output is the input exactly.
    *effect->controls.get(kDryWet)->floatVariable = 0.0f;
    EXPECT_EQ(frame(0.25f, -0.5f), (std::array<float, 2>{0.25f, -0.5f}));
}

TEST_F(Phaser, SwitchingToNoneReturnsToFrequency)
{
    set(kDryWet, 100.0f);
    set(kFrequency, 1500.0f);
    set(kDepth, 100.0f);
    set(kModSource, kLFO);
    silence(64);
    set(kModSource, kNone);
    silence(3000);
    EXPECT_EQ(frame(1.0f, 0.0f)[0], firstOrderC(1500.0f, 44100));
}

TEST_F(Phaser, PrepareKeepsTheSecondOrder)
{
    set(kResonance, 800.0f);
    set(kFrequency, 1500.0f);
    set(kOrder, 1.0f);
    set(kDryWet, 100.0f);
    prepareAt(48000); // a host re-activation at another rate
    EXPECT_EQ(frame(1.0f, 0.0f)[0], -secondOrder(1500.0f, 800.0f, 48000).c);
}

// LFO at the top rate at fs = 40960: the increment 10 * 1024 / 40960 = 0.25 is
// exact, so the read position after n frames is n / 4 and the sine table's
// peak (entry 256) is read at frame 1024, its trough (768) at frame 3072.
class PhaserLFO : public Phaser
{
protected:
    void SetUp() override
    {
        prepareAt(40960);
        effect->setControlNormalized(kRate, 1.0f);
        ASSERT_EQ(plain(kRate), 10.0f); // 9.99f + 0.01f rounds to 10 exactly
        set(kDepth, 100.0f);
        set(kDryWet, 100.0f);
        set(kModSource, kLFO);
    }

    // Clears the section (the LFO phase runs on) and returns the wet response
    // of the next frame to a left impulse: the frame's coefficient c.
    float impulseResponse()
    {
        prepareAt(effect->sampleRate);
        return frame(1.0f, 0.0f)[0];
    }
};

TEST_F(PhaserLFO, SweepsBetweenTwentyHertzAndEighteenKilohertz)
{
    // Frame 0 reads sin(0) = 0, unipolar 0.5: 20 + 17980 * 0.5 = 9010 Hz.
    EXPECT_EQ(impulseResponse(), firstOrderC(9010.0f, 40960));
    silence(1023);
    // Frame 1024: the peak, unipolar 1: 18000 Hz.
    EXPECT_EQ(impulseResponse(), firstOrderC(18000.0f, 40960));
    silence(2047);
    // Frame 3072: the trough, unipolar 0: 20 Hz.
    EXPECT_EQ(impulseResponse(), firstOrderC(20.0f, 40960));
}

TEST_F(PhaserLFO, SecondOrderSweepsTheCentre)
{
    set(kOrder, 1.0f);
    set(kResonance, 100.0f);
    silence(1024);
    // Frame 1024 reads the peak, 18000 Hz. Its left output is -c of the
    // bandwidth, which does not move with the sweep; the right one carries
    // the centre: x1 = 1, y1 = -c, so y = b - b * (-c) with b from 18000 Hz.
    prepareAt(40960);
    const SecondOrder peak = secondOrder(18000.0f, 100.0f, 40960);
    const auto out = frame(1.0f, 0.0f);
    EXPECT_EQ(out[0], -peak.c);
    EXPECT_EQ(out[1], peak.b - peak.b * -peak.c);
}

TEST_F(PhaserLFO, IncrementFollowsTheSampleRate)
{
    // Doubling the rate halves the increment to 0.125: frame 1024 now reads
    // entry 128, sin(pi/4), instead of the peak.
    prepareAt(81920);
    silence(1024);
    const float t128 = static_cast<float>(std::sin(128 * 0.0009765625 * kTwoPi));
    const float unipolar = t128 * 0.5f + 0.5f;
    const float fc = static_cast<float>(static_cast<double>(17980.0f * unipolar) * 1.0 + 20.0);
    EXPECT_EQ(impulseResponse(), firstOrderC(fc, 81920));
}

// The sweep is worked out a run of frames ahead. Whatever changes between
// two frames, by a control's notice or by a variable written without one,
// the next frame must follow it, and the LFO must stand where the frames
// actually heard have taken it. A model of the LFO and the sweep, from their
// formulas, says what each frame's corner must be.
class SweepModel
{
public:
    explicit SweepModel(int fs) : fs(fs)
    {
        for (int i = 0; i < 1024; ++i) {
            sine[i] = static_cast<float>(std::sin(i * 0.0009765625 * kTwoPi));
            square[i] = i < 512 ? 1.0f : -1.0f;
        }
    }

    void setRate(float hz) { increment = static_cast<float>(hz * 1024.0 / fs); }
    void setSquare(bool on) { table = on ? square : sine; }

    // The corner of this frame, the LFO then steps.
    float nextCorner(float depth)
    {
        const int i0 = static_cast<int>(position);
        const int i1 = i0 == 1023 ? 0 : i0 + 1;
        const float f = position - static_cast<float>(i0);
        const float mod = ((1.0f - f) * table[i0] + f * table[i1]) * 0.5f + 0.5f;
        position += increment;
        if (position >= 1024.0f) {
            position -= 1024.0f;
        }
        const double span = (18000.0f - 20.0f) * mod;
        return static_cast<float>(span * (depth / 100.0) + 20.0f);
    }

private:
    int fs;
    float sine[1024];
    float square[1024];
    const float* table = sine;
    float position = 0.0f;
    float increment = 0.0f;
};

TEST_F(PhaserLFO, EveryFrameFollowsWhatChangedBeforeIt)
{
    SweepModel model(40960);
    model.setRate(10.0f);
    float depth = 100.0f;
    float bandwidth = 100.0f;
    int rate = 40960;
    bool lfo = true;
    bool second = false;
    for (int n = 0; n < 200; ++n) {
        SCOPED_TRACE(testing::Message() << "frame " << n);
        switch (n) {
        case 9: // two changes on consecutive frames, then one after a long run
        case 10:
        case 120:
            depth = n == 9 ? 50.0f : n == 10 ? 70.0f : 100.0f;
            set(kDepth, depth);
            break;
        case 13:
            depth = 30.0f;
            *effect->controls.get(kDepth)->floatVariable = depth;
            break;
        case 20:
            set(kRate, 5.0f);
            model.setRate(5.0f);
            break;
        case 24:
        case 40:
            set(kWaveform, n == 24 ? 3.0f : 0.0f);
            model.setSquare(n == 24);
            break;
        case 30: // the LFO rests while another source serves
            set(kModSource, kNone);
            lfo = false;
            break;
        case 34:
            set(kModSource, kLFO);
            lfo = true;
            break;
        case 50:
            set(kOrder, 1.0f);
            set(kResonance, 100.0f);
            second = true;
            break;
        case 70:
            bandwidth = 300.0f;
            *effect->controls.get(kResonance)->floatVariable = bandwidth;
            break;
        case 90:
            set(kOrder, 0.0f);
            second = false;
            break;
        case 150: // the rate written with no set-up after it; the LFO's increment stays
            rate = 48000;
            effect->sampleRate = rate;
            break;
        default:
            break;
        }
        // A non-finite input clears the section, so the impulse after it
        // shows the frame's coefficients; the LFO steps on both frames.
        frame(std::numeric_limits<float>::quiet_NaN(), 0.0f);
        const auto out = frame(1.0f, 0.0f);
        if (!lfo) {
            EXPECT_EQ(out[0], firstOrderC(1.0f, rate)); // "Frequency" at its default
            continue;
        }
        model.nextCorner(depth);
        const float fc = model.nextCorner(depth);
        if (second) {
            const SecondOrder s = secondOrder(fc, bandwidth, rate);
            ASSERT_EQ(out[0], -s.c);
            ASSERT_EQ(out[1], s.b - s.b * -s.c) << fc << " Hz";
        } else {
            ASSERT_EQ(out[0], firstOrderC(fc, rate)) << fc << " Hz";
        }
    }
}

TEST_F(Phaser, LFOHasTheIncrementOfRateBeforeRateIsEverChanged)
{
    // Default Rate 0.01 Hz: after one frame the position is only 0.01*1024/40960
    // = 0.00025, so frame 1 still sits at about 9010 Hz. An increment left over
    // from another rate (440 Hz at 44.1 kHz: 10.2 entries a frame) would put it
    // near 9572 Hz.
    prepareAt(40960);
    set(kDepth, 100.0f);
    set(kDryWet, 100.0f);
    set(kModSource, kLFO);
    frame(0.0f, 0.0f);
    prepareAt(40960);
    const double position = 0.01 * 1024 / 40960;
    const double fc = 20 + 17980 * (0.5 + 0.5 * std::sin(kTwoPi * position / 1024));
    EXPECT_NEAR(frame(1.0f, 0.0f)[0], firstOrderC(static_cast<float>(fc), 40960), 1e-6);
}

TEST_F(Phaser, SelfModulationUsesTheInputAsTheSource)
{
    set(kModSource, kSelf);
    set(kDepth, 4.0f);
    set(kDryWet, 100.0f);
    // mod = (0.5 + 0.5) / 10 = 0.1f; 17980 * 0.1f = 1798.0000268 rounds to 1798
    // in float; 1798 * 0.04 + 20 = 91.92. Left: y = c * 0.5.
    const float fc = static_cast<float>(1798.0 * (4.0f / 100.0) + 20.0);
    EXPECT_NEAR(fc, 91.92, 1e-5);
    EXPECT_EQ(frame(0.5f, 0.5f)[0], firstOrderC(fc, 44100) * 0.5f);
}

TEST_F(Phaser, DepthIsLimitedOnlyForSelfModulation)
{
    struct Case
    {
        const char* name;
        Source source;
        unsigned order;
        float depth;
        float expected;
    };
    const Case cases[] = {
        {"self second order", kSelf, 1, 50.0f, 0.4f},
        {"self first order", kSelf, 0, 50.0f, 4.0f},
        {"self below the limit", kSelf, 0, 3.0f, 3.0f},
        {"lfo", kLFO, 1, 50.0f, 50.0f},
        {"none", kNone, 0, 50.0f, 50.0f},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        set(kModSource, tc.source);
        set(kOrder, static_cast<float>(tc.order));
        set(kDepth, tc.depth);
        EXPECT_EQ(plain(kDepth), tc.expected);
    }
}

// However Depth, ORDER and Mod Source are reached, SELF never sweeps past
// Depth 4 (first order) or 0.4 (second order).
TEST_F(Phaser, SelfDepthLimitHoldsWhateverTheOrderOfChanges)
{
    struct Step
    {
        int position;
        float plain;
    };
    const struct
    {
        const char* name;
        std::vector<Step> steps;
        float depth;
    } cases[] = {
        {"Depth under LFO, then SELF", {{kModSource, kLFO}, {kDepth, 100.0f}, {kModSource, kSelf}}, 4.0f},
        {"Depth under LFO in second order, then SELF",
         {{kOrder, 1.0f}, {kModSource, kLFO}, {kDepth, 100.0f}, {kModSource, kSelf}},
         0.4f},
        {"SELF at 4 in first order, then second order",
         {{kModSource, kSelf}, {kDepth, 4.0f}, {kOrder, 1.0f}},
         0.4f},
        {"Below the limit stays", {{kDepth, 0.3f}, {kOrder, 1.0f}, {kModSource, kSelf}}, 0.3f},
        {"NONE keeps any depth", {{kDepth, 100.0f}, {kModSource, kNone}}, 100.0f},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        effect.reset(createEffect());
        prepareAt(48000);
        for (const Step& step : tc.steps) {
            set(step.position, step.plain);
        }
        EXPECT_EQ(plain(kDepth), tc.depth);
    }
}

// The first-order corner stays between 1 Hz and 0.49 fs, so the section is
// stable at every rate and for every input; a fresh impulse after silence
// shows the coefficient in force: y = c * x.
TEST_F(Phaser, FirstOrderCornerStaysWhereTheSectionIsStable)
{
    const struct
    {
        const char* name;
        int fs;
        Source source;
        float frequency;
        float input;
        float corner;
    } cases[] = {
        // 0.49 * 32000 = 15680 exactly.
        {"Frequency past half of 32 kHz", 32000, kNone, 20000.0f, 1.0f, 15680.0f},
        {"Top Frequency at 44.1 kHz unchanged", 44100, kNone, 20000.0f, 1.0f, 20000.0f},
        {"Lowest Frequency unchanged", 44100, kNone, 1.0f, 1.0f, 1.0f},
        // mod = (-0.9 - 0.9) / 10 = -0.18: 20 - 17980 * 0.18 * 0.04 is about
        // -109 Hz, below 0: the corner is 1 Hz.
        {"SELF below 0 Hz", 44100, kSelf, 1000.0f, -0.9f, 1.0f},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        effect.reset(createEffect());
        set(kDryWet, 100.0f);
        set(kFrequency, tc.frequency);
        set(kDepth, 4.0f);
        set(kModSource, tc.source);
        prepareAt(tc.fs);
        EXPECT_EQ(frame(tc.input, tc.input)[0], firstOrderC(tc.corner, tc.fs) * tc.input);
    }
}

// What a user hears: settings that used to blow up to 1e7 .. 1e38 stay at the
// level of their input.
TEST_F(Phaser, SettingsThatUsedToBlowUpStayAtTheInputLevel)
{
    struct Step
    {
        int position;
        float plain;
    };
    const struct
    {
        const char* name;
        int fs;
        std::vector<Step> steps;
        bool noise; // else a 440 Hz sine at 0.5
    } cases[] = {
        {"Frequency 20000 at 32 kHz", 32000, {{kFrequency, 20000.0f}}, false},
        {"LFO at Depth 100 at 22.05 kHz",
         22050,
         {{kRate, 2.0f}, {kDepth, 100.0f}, {kModSource, kLFO}},
         false},
        {"SELF at Depth 4 with loud noise", 44100, {{kDepth, 4.0f}, {kModSource, kSelf}}, true},
        {"SELF reached after Depth 100, second order",
         48000,
         {{kOrder, 1.0f}, {kModSource, kLFO}, {kDepth, 100.0f}, {kModSource, kSelf}},
         false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        effect.reset(createEffect());
        prepareAt(tc.fs);
        set(kDryWet, 100.0f);
        for (const Step& step : tc.steps) {
            set(step.position, step.plain);
        }
        const std::vector<float> loud = noise(2 * tc.fs, 3);
        float peak = 0.0f;
        for (int i = 0; i < tc.fs; ++i) {
            const float sine = static_cast<float>(0.5 * std::sin(kTwoPi * 440.0 * i / tc.fs));
            const float left = tc.noise ? 0.891f * loud[2 * i] : sine;
            const float right = tc.noise ? 0.891f * loud[2 * i + 1] : sine;
            const auto out = frame(left, right);
            peak = std::max({peak, std::fabs(out[0]), std::fabs(out[1])});
        }
        EXPECT_LT(peak, 2.0f);
    }
}

TEST_F(Phaser, OutOfRangeRateFromAHostStaysInsideTheTables)
{
    set(kDepth, 100.0f);
    set(kModSource, kLFO);
    for (float normalized : {1e6f, -1e6f, NAN, INFINITY}) {
        SCOPED_TRACE(normalized);
        effect->setControlNormalized(kRate, normalized);
        for (int i = 0; i < 256; ++i) {
            const auto out = frame(0.25f, -0.25f);
            ASSERT_TRUE(std::isfinite(out[0]) && std::isfinite(out[1]));
        }
    }
}

TEST_F(Phaser, ProcessingAllocatesNothing)
{
    const std::vector<float> in = noise(4096, 1);
    for (Source source : {kNone, kLFO, kSelf}) {
        set(kModSource, source);
        set(kOrder, source == kLFO ? 1.0f : 0.0f);
        const int64_t before = AllocationCounter::allocations();
        for (size_t i = 0; i < in.size(); i += 2) {
            frame(in[i], in[i + 1]);
        }
        EXPECT_EQ(AllocationCounter::allocations(), before) << "source " << source;
    }
    // The block path too, on a block longer than its scratch and on a bus
    // with more channels than a frame holds.
    std::vector<float> channel(in);
    std::vector<float> out(in.size());
    float* inputs[6] = {channel.data(), channel.data(), channel.data(),
                        channel.data(), channel.data(), channel.data()};
    float* outputs[6] = {out.data(), out.data(), out.data(), out.data(), out.data(), out.data()};
    for (Source source : {kNone, kLFO, kSelf}) {
        for (float order : {0.0f, 1.0f}) {
            set(kModSource, source);
            set(kOrder, order);
            const int64_t before = AllocationCounter::allocations();
            effect->processBuffers(inputs, outputs, 2, static_cast<unsigned>(in.size()));
            effect->processBuffers(inputs, outputs, 6, static_cast<unsigned>(in.size()));
            EXPECT_EQ(AllocationCounter::allocations(), before) << "source " << source << ", order " << order;
        }
    }
}

// processBuffers is the block path, checked against processFrame in
// LumenfoldBlockTest.cpp.
TEST(PhaserPassThrough, SampleBufferCopiesAreVerbatim)
{
    std::unique_ptr<CPlugIn> effect(createEffect());
    float right[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    float copy[4] = {};
    EXPECT_TRUE(effect->processSampleBuffer(right, copy, 0, 0, 3));
    EXPECT_EQ(std::vector<float>(copy, copy + 4), (std::vector<float>{1.0f, 2.0f, 3.0f, 0.0f}));
}

} // namespace

// The built-in demo as a user hears it: a just major chord on A, eight
// harmonics a note falling as 1/k, over white noise, faded in and out. It is
// rendered dry (Dry/Wet 0 passes the input through bit for bit), so the file
// is the demo itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "RenderToolHarness.h"

namespace {

using namespace RenderToolHarness;

constexpr double kTwoPi = 6.283185307179586;

// The demo as described: notes, harmonics, gains, fades.
constexpr int kNotes[] = {110, 220, 275, 330, 440};
constexpr int kHarmonics = 8;
constexpr double kChordGain = 0.06;
constexpr double kNoiseGain = 0.12; // white, uniform in [-1, 1)
constexpr double kFadeSeconds = 0.05;
// The loudest the demo can be: 0.06 x 5 notes x (1 + 1/2 + ... + 1/8 =
// 761/280) of chord, plus the noise's 0.12.
constexpr double kPeak = kChordGain * 5 * 761.0 / 280.0 + kNoiseGain;
// Uniform noise of gain a has an RMS of a / sqrt(3).
const double kNoiseRms = kNoiseGain / std::sqrt(3.0);

// The chord at `seconds`, term by term.
double chordAt(double seconds)
{
    double sum = 0.0;
    for (int note : kNotes) {
        for (int k = 1; k <= kHarmonics; ++k) {
            sum += std::sin(kTwoPi * k * note * seconds) / k;
        }
    }
    return kChordGain * sum;
}

// The amplitude of a whole number of hertz in `count` samples from `first`,
// a whole number of seconds: 2 |X(f)| / N, with the phase's turns counted in
// integers so that it stays exact.
double amplitudeAt(const std::vector<float>& samples, long first, long count, int rate, long hertz)
{
    double re = 0.0;
    double im = 0.0;
    for (long n = 0; n < count; ++n) {
        const double phase = kTwoPi * static_cast<double>((hertz * n) % rate) / rate;
        re += samples[first + n] * std::cos(phase);
        im -= samples[first + n] * std::sin(phase);
    }
    return 2.0 * std::hypot(re, im) / count;
}

struct RateCase
{
    const char* name;
    int rate;
    int windowSeconds; // whole seconds, so every partial fills whole cycles
    long frames;       // of windowSeconds + 0.2 s, by hand
};

const RateCase kRates[] = {
    {"At48kHz", 48000, 1, 57600},
    {"At44k1Hz", 44100, 1, 52920},
    // A multiple of 55 Hz: the chord repeats every 800 samples.
    {"At44kHz", 44000, 1, 52800},
    // Prime, so no factor shared with 55 Hz: the chord repeats every second.
    // Five seconds keep the noise per frequency as low as at 48 kHz;
    // 8009 x 5.2 = 41646.8.
    {"At8009Hz", 8009, 5, 41646},
};

void PrintTo(const RateCase& c, std::ostream* out) { *out << c.name; }

class DemoAtRate : public RenderTool, public testing::WithParamInterface<RateCase>
{
protected:
    // The dry demo, checked to be stereo with both channels the same.
    std::vector<float> renderDemo()
    {
        const RateCase& c = GetParam();
        const ToolRun run =
            runTool("--quiet --rate " + std::to_string(c.rate) + " --seconds " +
                    std::to_string(c.windowSeconds) + ".2 --set Dry/Wet=0 --demo " + path("demo.wav"));
        EXPECT_EQ(run.status, 0) << run.output;
        const Sound demo = readSound(path("demo.wav"));
        EXPECT_EQ(demo.rate, c.rate);
        if (demo.channels.size() != 2) {
            ADD_FAILURE() << "expected stereo";
            return {};
        }
        EXPECT_EQ(demo.channels[1], demo.channels[0]);
        return demo.channels[0];
    }
};

// Each partial at its frequency and level, nothing between: the levels are
// 0.06 times the sum of 1/k over the harmonics k of the notes that land there.
TEST_P(DemoAtRate, HasTheChordsPartialsAtTheirLevels)
{
    const RateCase& c = GetParam();
    const std::vector<float> demo = renderDemo();
    ASSERT_EQ(static_cast<long>(demo.size()), c.frames);
    const struct
    {
        const char* what;
        long hertz;
        double level;
    } partials[] = {
        {"110 alone", 110, kChordGain},
        {"110's 2nd (1/2) and 220", 220, kChordGain * 1.5},
        {"275 alone", 275, kChordGain},
        {"110's 3rd (1/3) and 330", 330, kChordGain * 4.0 / 3.0},
        {"110's 4th (1/4), 220's 2nd (1/2) and 440", 440, kChordGain * 1.75},
        {"110's 5th (1/5) and 275's 2nd (1/2)", 550, kChordGain * 0.7},
        {"110's 6th (1/6), 220's 3rd (1/3), 330's 2nd (1/2)", 660, kChordGain},
        {"275's 3rd (1/3)", 825, kChordGain / 3.0},
        {"110's 8th (1/8), 220's 4th (1/4), 440's 2nd (1/2)", 880, kChordGain * 0.875},
        {"220's 5th (1/5) and 275's 4th (1/4)", 1100, kChordGain * 0.45},
        {"275's 8th (1/8) and 440's 5th (1/5)", 2200, kChordGain * 0.325},
        {"440's 8th (1/8), the top", 3520, kChordGain / 8.0},
        {"55, below the root", 55, 0.0},
        {"165, no note's harmonic", 165, 0.0},
        {"385, no note's harmonic", 385, 0.0},
        {"1000, no multiple of 55", 1000, 0.0},
        {"3575, above the top", 3575, 0.0},
    };
    // The noise in one frequency of N samples is about 0.0693 x sqrt(2 / N):
    // under 0.0005 for the 40000 samples or more of each window.
    constexpr double kTolerance = 0.003;
    const long first = c.rate / 10;
    const long count = static_cast<long>(c.windowSeconds) * c.rate;
    for (const auto& p : partials) {
        SCOPED_TRACE(p.what);
        EXPECT_NEAR(amplitudeAt(demo, first, count, c.rate, p.hertz), p.level, kTolerance);
    }
}

// Past the fades the demo is the chord, term by term, plus noise within its
// gain, centred, at the level of uniform noise.
TEST_P(DemoAtRate, IsTheChordOverWhiteNoise)
{
    const RateCase& c = GetParam();
    const std::vector<float> demo = renderDemo();
    ASSERT_EQ(static_cast<long>(demo.size()), c.frames);
    const long first = static_cast<long>(std::ceil(kFadeSeconds * c.rate));
    const long last = c.frames - first;
    double sum = 0.0;
    double squares = 0.0;
    double largest = 0.0;
    for (long n = first; n < last; ++n) {
        const double noise = demo[n] - chordAt(static_cast<double>(n) / c.rate);
        sum += noise;
        squares += noise * noise;
        largest = std::max(largest, std::fabs(noise));
    }
    const double count = static_cast<double>(last - first);
    // A float's rounding of the sum is well under 1e-5.
    EXPECT_LE(largest, kNoiseGain + 1e-5);
    EXPECT_NEAR(sum / count, 0.0, 0.002);
    EXPECT_NEAR(std::sqrt(squares / count), kNoiseRms, 0.02 * kNoiseRms);
}

// The demo at `seconds`: silence at both ends, and within the 50 ms fades
// the chord and its noise scaled by the fade, linear in time.
void expectFades(const std::vector<float>& demo, int rate, double seconds)
{
    ASSERT_FALSE(demo.empty());
    EXPECT_EQ(demo.front(), 0.0f);
    for (std::size_t n = 0; n < demo.size(); ++n) {
        const double t = static_cast<double>(n) / rate;
        const double edge = std::min({1.0, t / kFadeSeconds, (seconds - t) / kFadeSeconds});
        ASSERT_LE(std::fabs(demo[n] - edge * chordAt(t)), edge * kNoiseGain + 1e-5) << n;
    }
    // The last frame is within two frames of the end.
    EXPECT_LE(std::fabs(demo.back()), 2.0 * kPeak / (rate * kFadeSeconds));
}

TEST_P(DemoAtRate, FadesInAndOutOfSilence)
{
    const RateCase& c = GetParam();
    const std::vector<float> demo = renderDemo();
    ASSERT_EQ(static_cast<long>(demo.size()), c.frames);
    expectFades(demo, c.rate, c.windowSeconds + 0.2);
}

// Shorter than its two fades: each frame is faded once, by the nearer end.
TEST_F(RenderTool, AShortDemoFadesOnce)
{
    const ToolRun run = runTool("--quiet --seconds 0.06 --set Dry/Wet=0 --demo " + path("demo.wav"));
    ASSERT_EQ(run.status, 0) << run.output;
    const Sound demo = readSound(path("demo.wav"));
    ASSERT_EQ(demo.channels.size(), 2u);
    // 0.06 x 48000
    ASSERT_EQ(demo.channels[0].size(), 2880u);
    expectFades(demo.channels[0], 48000, 0.06);
}

INSTANTIATE_TEST_SUITE_P(RenderTool, DemoAtRate, testing::ValuesIn(kRates),
                         [](const testing::TestParamInfo<RateCase>& info) { return info.param.name; });

} // namespace

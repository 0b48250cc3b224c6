// The phaser where its sweep pumps the section up, checked through CPlugIn
// beside the plain arithmetic it is made of: the output never exceeds four
// times the input's recent peak, and wherever the plain arithmetic stays
// within that, the output is the plain arithmetic's, bit for bit.
#include "RunawaySupport.h"

namespace {

using namespace RunawaySupport;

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
        {"sine", 48000, 0, 1.0f},
        {"saw", 48000, 1, 1.0f},
        {"tri", 48000, 2, 1.0f},
        {"square", 48000, 3, 1.0f},
        {"sine at 44.1 kHz, Resonance 0.1", 44100, 0, 0.1f},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const int frames = 6 * tc.fs;
        const std::vector<float> in = chordWithNoise(tc.fs, frames);
        const Settings settings =
            start({kLFO, kSecond, tc.waveform, 10.0f, tc.resonance, 50.0f, 1.0f, tc.fs});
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

// The runaway guard on its own: what it follows, when a frame passes, and
// what it does to a section that does not, with the factors worked out from
// their time constants by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "dsp/RunawayGuard.h"

namespace {

constexpr int kRate = 48000;

// Per frame: the peak halves in 2 s, the fade keeps e^(-1/48) (1 ms), the
// leak e^(-1/960) (20 ms); the fade lasts 5 ms, 240 frames, and the leak a
// second, 48000 frames, after the last change.
const float kRelease = static_cast<float>(std::exp2(-1.0 / (2.0 * kRate)));
const float kFadeKeep = static_cast<float>(std::exp(-1.0 / 48.0));
const float kLeakKeep = static_cast<float>(std::exp(-1.0 / 960.0));
constexpr int kFadeFrames = 240;
constexpr int kSettleFrames = 48000;

class Guard : public testing::Test
{
protected:
    void SetUp() override
    {
        guard.setSampleRate(kRate);
        guard.reset();
    }

    // The section's past inputs and outputs, as the guard finds them.
    void setState(float x1, float x2, float y1, float y2)
    {
        section.xDelay1 = x1;
        section.xDelay2 = x2;
        section.yDelay1 = y1;
        section.yDelay2 = y2;
    }

    // One frame as the effect runs it, with the section's outputs given.
    std::pair<float, float> frame(float inLeft, float inRight, float outLeft, float outRight)
    {
        guard.follow(inLeft, inRight);
        if (guard.passes(outLeft, outRight)) {
            return {outLeft, outRight};
        }
        const RunawayGuard::Outputs held = guard.rein(section, outLeft, outRight);
        return {held.left, held.right};
    }

    RunawayGuard guard;
    CBiQuad section;
};

TEST_F(Guard, FollowsTheLouderChannelAndHalvesInTwoSeconds)
{
    guard.follow(0.5f, -0.75f);
    EXPECT_EQ(guard.recentPeak(), 0.75f);
    guard.follow(0.25f, 0.0f);
    EXPECT_EQ(guard.recentPeak(), 0.75f * kRelease);
    // 96000 frames: 0.375, within the roundings of as many products.
    for (int i = 1; i < 2 * kRate; ++i) {
        guard.follow(0.0f, 0.0f);
    }
    EXPECT_NEAR(guard.recentPeak(), 0.375f, 0.375f * 1e-3f);
    guard.follow(0.0f, 0.5f);
    EXPECT_EQ(guard.recentPeak(), 0.5f);
}

TEST_F(Guard, NonFiniteInputIsNoLevelAndSilenceHasAFloor)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    guard.follow(0.125f, 0.0f);
    guard.follow(kInf, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(guard.recentPeak(), 0.125f * kRelease);
    guard.follow(-kInf, 0.0f);
    EXPECT_LT(guard.recentPeak(), 0.125f);

    // At 1 Hz the peak halves every two frames: 2^-150 after 300 of them,
    // were there no floor, and its products would be denormal long before.
    guard.setSampleRate(1);
    for (int i = 0; i < 300; ++i) {
        guard.follow(0.0f, 0.0f);
    }
    EXPECT_EQ(guard.recentPeak(), RunawayGuard::kQuietest);
}

TEST_F(Guard, OutputsUpToFourTimesThePeakPass)
{
    const struct
    {
        const char* name;
        float left;
        float right;
        bool passes;
    } cases[] = {
        // Peak 0.25: the ceiling is 1 exactly.
        {"at the ceiling", 1.0f, -1.0f, true},
        {"below it", 0.5f, 0.0f, true},
        {"left past it by one ulp", std::nextafter(1.0f, 2.0f), 0.0f, false},
        {"right past it below", 0.0f, -std::nextafter(1.0f, 2.0f), false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        guard.reset();
        guard.follow(0.25f, 0.125f);
        EXPECT_EQ(guard.passes(tc.left, tc.right), tc.passes);
    }
}

// Past the ceiling the frame is held there and the ringing, each past
// output's difference from its past input, shrinks: by the fade's factor for
// 240 frames, then by the leak's.
TEST_F(Guard, AFramePastTheCeilingIsHeldAndTheRingingFadesThenLeaks)
{
    setState(0.5f, 0.25f, 3.0f, -1.0f);
    const auto held = frame(0.25f, 0.0f, 5.0f, -7.0f);
    EXPECT_EQ(held.first, 1.0f);
    EXPECT_EQ(held.second, -1.0f);
    EXPECT_EQ(section.yDelay1, 0.5f + kFadeKeep * 2.5f);
    EXPECT_EQ(section.yDelay2, 0.25f + kFadeKeep * -1.25f);

    for (int i = 1; i < kFadeFrames; ++i) {
        frame(0.25f, 0.0f, 0.0f, 0.0f);
    }
    setState(0.5f, 0.25f, 3.0f, -1.0f);
    const auto within = frame(0.25f, 0.0f, 0.75f, 0.5f);
    EXPECT_EQ(within.first, 0.75f) << "a frame within the ceiling is not held";
    EXPECT_EQ(within.second, 0.5f);
    EXPECT_EQ(section.yDelay1, 0.5f + kLeakKeep * 2.5f);
    EXPECT_EQ(section.yDelay2, 0.25f + kLeakKeep * -1.25f);
}

// The leak stays until the shape has changed and then held still for a
// second with no frame past the ceiling; after that frames pass untouched.
TEST_F(Guard, TheLeakLiftsASecondAfterTheLastChange)
{
    const struct
    {
        const char* name;
        std::vector<int> changes; // frames after the trip
        int tripAgain;            // frames after the trip, or 0
        bool lifted;              // a second and a half after the trip
    } cases[] = {
        {"no change", {}, 0, false},
        {"one change", {100}, 0, true},
        {"changed again 0.75 s later", {100, 36000}, 0, false},
        {"past the ceiling in the second after", {100}, 24000, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        guard.reset();
        frame(0.25f, 0.0f, 2.0f, 0.0f);
        for (int i = 1; i < kSettleFrames * 3 / 2; ++i) {
            if (std::find(tc.changes.begin(), tc.changes.end(), i) != tc.changes.end()) {
                guard.shapeChanged();
            }
            frame(0.25f, 0.0f, i == tc.tripAgain ? 2.0f : 0.0f, 0.0f);
        }
        guard.follow(0.25f, 0.0f);
        EXPECT_EQ(guard.passes(0.5f, 0.5f), tc.lifted);
    }
}

// Holding the frame and fading the ringing moves each frame away from what
// the section would give had the guard left it alone since the last frame by
// far less than the input's level; clearing its state at once would jump by
// the whole ringing, four times that level.
TEST_F(Guard, TheFallFromTheCeilingIsNoClick)
{
    // A resonance at an eighth of the stream's rate (b = -2 cos(pi / 4)),
    // its poles a hair inside the unit circle, ringing at 1.05: just past
    // the ceiling of an input at 0.25.
    section.ff0 = 1.0f;
    section.fb1 = -1.4142135f;
    section.fb2 = 0.99999f;
    setState(0.0f, 0.0f, 1.05f, 0.7425f);
    constexpr float kInput = 0.25f;
    float largestStep = 0.0f;
    float latePeak = 0.0f;
    CBiQuad untouched = section;
    for (int i = 0; i < 4 * kFadeFrames; ++i) {
        const float x = i % 2 ? kInput : -kInput;
        const float aloneLeft = untouched.filterSample(x);
        const float aloneRight = untouched.filterSample(0.0f);
        const float left = section.filterSample(x);
        const float right = section.filterSample(0.0f);
        untouched = section;
        const auto out = frame(x, 0.0f, left, right);
        ASSERT_LE(std::max(std::fabs(out.first), std::fabs(out.second)), 4.0f * kInput) << "frame " << i;
        largestStep =
            std::max({largestStep, std::fabs(out.first - aloneLeft), std::fabs(out.second - aloneRight)});
        if (i >= 3 * kFadeFrames) {
            latePeak = std::max({latePeak, std::fabs(out.first), std::fabs(out.second)});
        }
    }
    EXPECT_LT(largestStep, 0.25f * kInput);
    EXPECT_LT(latePeak, 2.0f * kInput) << "the ringing has faded";
}

} // namespace

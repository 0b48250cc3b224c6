// The all-pass coefficients for a corner, with golden values worked out by
// hand from the formulas; that they equal the C library's for every corner
// the effect makes is AllPassCornerEveryFloatTest's business.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "dsp/AllPassCorner.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The formulas with the C library.
float libraryFirstOrderC(float fc, double fs)
{
    const double k = std::tan(3.141592653589793 * fc / fs);
    return static_cast<float>(k - 1.0) / static_cast<float>(k + 1.0);
}

TEST(AllPassCorner, FirstOrderAtAQuarterOfTheRate)
{
    // pi / 4 in double is 7.7e-17 short of pi / 4, so K = tan is 1.5e-16
    // short of 1 and rounds to 1 - 2^-53: (float)(K - 1) = -2^-53,
    // (float)(K + 1) = 2, c = -2^-54. So near 0 no fast value of K - 1 can
    // vouch for its float: the library serves.
    AllPassCorner corner;
    corner.setSampleRate(48000);
    CBiQuad section;
    EXPECT_FALSE(corner.firstOrder(section, 12000.0f));
    EXPECT_EQ(section.ff0, -0x1p-54f);
    EXPECT_EQ(section.fb1, -0x1p-54f);
    EXPECT_EQ(section.ff1, 1.0f);
    EXPECT_EQ(section.ff2, 0.0f);
    EXPECT_EQ(section.fb2, 0.0f);
}

TEST(AllPassCorner, FirstOrderCornerIsHeldWhereThePoleIsStable)
{
    AllPassCorner corner;
    corner.setSampleRate(32000);
    CBiQuad section;
    const struct
    {
        float asked;
        float held; // 1 Hz below, (float)(0.49 * 32000) = 15680 above
    } cases[] = {
        {0.25f, 1.0f}, {-300.0f, 1.0f}, {15680.0f, 15680.0f}, {16000.0f, 15680.0f}, {1e9f, 15680.0f}};
    for (const auto& c : cases) {
        corner.firstOrder(section, c.asked);
        EXPECT_EQ(section.ff0, libraryFirstOrderC(c.held, 32000.0)) << c.asked;
        EXPECT_LT(std::fabs(section.ff0), 1.0f) << c.asked;
    }
    EXPECT_FALSE(corner.firstOrder(section, kNaN)) << "the library serves a NaN";
    EXPECT_TRUE(std::isnan(section.ff0));
}

TEST(AllPassCorner, SecondOrderAtAQuarterOfTheRate)
{
    // Bandwidth fs / 4: c = -2^-54 as above, so 1 - c rounds to 1 and
    // b = -d. Corner fs / 4: w = (float)(pi / 2) = 1.57079637050628662109375,
    // 4.37113883e-8 past pi / 2, so d = cos w = -4.37113883e-8 and b = -d.
    // Floats that small are closer together than the fast cos's bound: the
    // library serves.
    AllPassCorner corner;
    corner.setSampleRate(48000);
    CBiQuad section;
    EXPECT_FALSE(corner.secondOrder(section, 12000.0f, 12000.0f));
    EXPECT_EQ(section.ff0, 0x1p-54f);
    EXPECT_EQ(section.fb2, 0x1p-54f);
    EXPECT_EQ(section.ff2, 1.0f);
    EXPECT_FLOAT_EQ(section.ff1, 4.37113883e-8f);
    EXPECT_EQ(section.ff1, section.fb1);
}

TEST(AllPassCorner, SecondOrderFollowsTheBandwidthAndTheRate)
{
    // c depends on the bandwidth and the rate only; it is kept between
    // calls, so each change must show at once.
    AllPassCorner corner;
    corner.setSampleRate(44100);
    CBiQuad section;
    corner.secondOrder(section, 1000.0f, 100.0f);
    EXPECT_EQ(section.ff0, -libraryFirstOrderC(100.0f, 44100.0));
    corner.secondOrder(section, 1000.0f, 250.0f);
    EXPECT_EQ(section.ff0, -libraryFirstOrderC(250.0f, 44100.0));
    corner.setSampleRate(96000);
    corner.secondOrder(section, 1000.0f, 250.0f);
    EXPECT_EQ(section.ff0, -libraryFirstOrderC(250.0f, 96000.0));
}

TEST(AllPassCorner, SecondOrderCornersPastTheFastDomainComeFromTheLibrary)
{
    // Self-modulation can take the corner anywhere, even below 0 Hz.
    AllPassCorner corner;
    corner.setSampleRate(22050);
    CBiQuad section;
    for (float fc : {18000.0f, -30000.0f, 1e7f}) {
        const float w = static_cast<float>(6.283185307179586 * fc / 22050.0);
        const float d = static_cast<float>(std::cos(static_cast<double>(w)));
        EXPECT_FALSE(corner.secondOrder(section, fc, 100.0f)) << fc;
        const float c = -section.ff0;
        EXPECT_EQ(section.ff1, -(1.0f - c) * d) << fc;
    }
}

// A corner that has not moved keeps its coefficients; one that has, or the
// same corner at another rate or bandwidth, does not.
TEST(AllPassCorner, ARepeatedCornerKeepsItsCoefficientsAndNothingElse)
{
    AllPassCorner corner;
    corner.setSampleRate(48000);
    CBiQuad section;
    const struct
    {
        int32_t rate;
        float fc;
        float bandwidth;
    } steps[] = {{48000, 1000.0f, 100.0f}, {48000, 1000.0f, 100.0f}, {48000, 2000.0f, 100.0f},
                 {48000, 1000.0f, 100.0f}, {96000, 1000.0f, 100.0f}, {96000, 1000.0f, 300.0f},
                 {96000, -5.0f, 300.0f},   {96000, -7.0f, 300.0f},   {96000, kNaN, 300.0f}};
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.rate << " Hz, " << step.fc << " Hz, " << step.bandwidth);
        corner.setSampleRate(step.rate);
        corner.firstOrder(section, step.fc);
        const float held = std::isnan(step.fc) ? step.fc : std::max(step.fc, 1.0f);
        const float c = libraryFirstOrderC(held, step.rate);
        EXPECT_TRUE(std::isnan(c) ? std::isnan(section.ff0) : section.ff0 == c);
        corner.secondOrder(section, step.fc, step.bandwidth);
        const float w = static_cast<float>(6.283185307179586 * step.fc / step.rate);
        const float d = static_cast<float>(std::cos(static_cast<double>(w)));
        const float b = -(1.0f - libraryFirstOrderC(step.bandwidth, step.rate)) * d;
        EXPECT_TRUE(std::isnan(b) ? std::isnan(section.ff1) : section.ff1 == b);
    }
}

// The LFO's sweep asks for its corners four at a time. Each lane gives what
// its corner alone gives, bit for bit, whatever the corner and whatever
// its neighbours: clamped, unstable, past the fast domains, where the
// library must serve.
TEST(AllPassCornerFour, GivesWhatEachCornerGivesAlone)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float corners[] = {
        9010.0f, 12000.0f, 0.0f,     -0.0f,    0.25f,    -300.0f,  15680.0f, 1e9f,     kNaN,
        kInf,    -kInf,    20.0f,    0.004f,   1.0f,     187.5f,   562.5f,   18000.0f, 3e-42f,
        1e30f,   -1e30f,   23520.0f, 24000.0f, 30000.0f, 96000.0f, 7.5f,     440.0f,   1234.5f,
    };
    constexpr int kCount = sizeof corners / sizeof corners[0];
    const auto bits = [](float x) {
        uint32_t b;
        std::memcpy(&b, &x, sizeof b);
        return b;
    };
    for (int32_t rate : {44100, 48000}) {
        AllPassCorner corner;
        corner.setSampleRate(rate);
        for (int start = 0; start + 4 <= kCount; ++start) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, corners " << start << " to " << start + 3);
            const Floats4 fc = {corners[start], corners[start + 1], corners[start + 2], corners[start + 3]};
            Floats4 c;
            Floats4 b;
            int served = corner.firstOrderFour(fc, c);
            served += corner.secondOrderFour(fc, 800.0f, b);
            int servedAlone = 0;
            for (int j = 0; j < 4; ++j) {
                CBiQuad section;
                servedAlone += corner.firstOrder(section, fc[j]) ? 0 : 1;
                EXPECT_EQ(bits(c[j]), bits(section.ff0)) << fc[j];
                servedAlone += corner.secondOrder(section, fc[j], 800.0f) ? 0 : 1;
                EXPECT_EQ(bits(b[j]), bits(section.ff1)) << fc[j];
                EXPECT_EQ(corner.bandwidthC(800.0f), -section.ff0);
            }
            EXPECT_EQ(served, servedAlone);
        }
    }
}

} // namespace

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "dsp/BiQuad.h"

namespace {

template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// The flush threshold as a double, a hair above the smallest normal float.
constexpr double kFlushThreshold = 1.175494351e-38;

class BiQuadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setCoefficients(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        section.clearState();
    }

    void setCoefficients(float ff0, float ff1, float ff2, float fb1, float fb2)
    {
        section.ff0 = ff0;
        section.ff1 = ff1;
        section.ff2 = ff2;
        section.fb1 = fb1;
        section.fb2 = fb2;
    }

    void setState(float x1, float x2, float y1, float y2)
    {
        section.xDelay1 = x1;
        section.xDelay2 = x2;
        section.yDelay1 = y1;
        section.yDelay2 = y2;
    }

    void expectStateCleared() const
    {
        EXPECT_EQ(section.xDelay1, 0.0f);
        EXPECT_EQ(section.xDelay2, 0.0f);
        EXPECT_EQ(section.yDelay1, 0.0f);
        EXPECT_EQ(section.yDelay2, 0.0f);
    }

    CBiQuad section;
};

TEST_F(BiQuadTest, UnitFeedForwardPassesInputThrough)
{
    setCoefficients(1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    const float inputs[] = {0.5f, -0.25f, 1e-3f, 3.0e7f, -1.0f, 0.1f, FLT_MAX, -FLT_MAX};
    for (float x : inputs) {
        EXPECT_EQ(section.filterSample(x), x);
        EXPECT_EQ(section.xDelay1, x);
        EXPECT_EQ(section.yDelay1, x);
    }
}

TEST_F(BiQuadTest, FirstOrderAllPassImpulseResponseWithExactCoefficient)
{
    // H(z) = (c + z^-1) / (1 + c z^-1): h0 = c, then h_n = (-c)^(n-1) (1 - c^2).
    // With c = 0.5 every step is exact in float.
    setCoefficients(0.5f, 1.0f, 0.0f, 0.5f, 0.0f);
    const float expected[] = {0.5f, 0.75f, -0.375f, 0.1875f, -0.09375f, 0.046875f};
    float x = 1.0f;
    for (float h : expected) {
        EXPECT_EQ(section.filterSample(x), h);
        x = 0.0f;
    }
}

TEST_F(BiQuadTest, FirstOrderAllPassImpulseResponseWithInexactCoefficient)
{
    const float c = -0.7f;
    setCoefficients(c, 1.0f, 0.0f, c, 0.0f);
    const double cd = c;

    // Each step after the first rounds one product and one sum of exact
    // terms, so the relative error of sample n stays below (n + 2) * 2^-24.
    float x = 1.0f;
    for (int n = 0; n < 24; ++n) {
        const double expected = n == 0 ? cd : std::pow(-cd, n - 1) * (1.0 - cd * cd);
        const double tolerance = (n + 2) * 0x1p-24 * std::fabs(expected);
        EXPECT_NEAR(section.filterSample(x), expected, tolerance) << "sample " << n;
        x = 0.0f;
    }
}

TEST_F(BiQuadTest, TermsAreSummedLeftToRightInFloat)
{
    // x = 2^24, xDelay1 = xDelay2 = 1, yDelay1 = 2^24, yDelay2 = 1, all
    // coefficients 1, so every product is exact:
    //   2^24 + 1 = 2^24 (tie, to even); + 1 = 2^24; - 2^24 = 0; - 1 = -1.
    // The exact sum is 1, ff - (fb1 y1 + fb2 y2) gives 0, right to left gives 2.
    setCoefficients(1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    setState(1.0f, 1.0f, 16777216.0f, 1.0f);

    EXPECT_EQ(section.filterSample(16777216.0f), -1.0f);
}

TEST_F(BiQuadTest, ClearStateZeroesTheDelaysAndKeepsTheCoefficients)
{
    setCoefficients(0.1f, 0.2f, 0.3f, 0.4f, 0.5f);
    setState(1.0f, -2.0f, 3.0f, -4.0f);

    section.clearState();

    expectStateCleared();
    EXPECT_EQ(section.ff0, 0.1f);
    EXPECT_EQ(section.ff1, 0.2f);
    EXPECT_EQ(section.ff2, 0.3f);
    EXPECT_EQ(section.fb1, 0.4f);
    EXPECT_EQ(section.fb2, 0.5f);
}

struct FlushCase
{
    const char* name;
    float ff0;
    float x;
    bool flushed;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const FlushCase& c, std::ostream* os) { *os << c.name; }

// FLT_MIN (1.17549435082e-38) lies below the threshold, the float after it
// (1.17549449e-38) above.
const float kJustAboveThreshold = std::nextafter(FLT_MIN, 1.0f);

const FlushCase kFlushCases[] = {
    {"PositiveDenormal", 1.0f, 1e-39f, true},
    {"NegativeDenormal", 1.0f, -1e-39f, true},
    {"SmallestNormal", 1.0f, FLT_MIN, true},
    {"NegativeSmallestNormal", 1.0f, -FLT_MIN, true},
    {"NextFloatAboveThreshold", 1.0f, kJustAboveThreshold, false},
    {"NegativeNextFloatAboveThreshold", 1.0f, -kJustAboveThreshold, false},
    // Normal operands whose product is denormal: the output is what counts.
    {"DenormalProductOfNormalOperands", 1e-20f, 1e-19f, true},
    {"OrdinarySmallValue", 1.0f, 1e-30f, false},
};

class BiQuadFlushTest : public BiQuadTest, public ::testing::WithParamInterface<FlushCase>
{
};

TEST_P(BiQuadFlushTest, FlushesOutputsAtOrBelowTheThresholdAndStoresTheInputAsIs)
{
    const FlushCase& c = GetParam();
    setCoefficients(c.ff0, 0.0f, 0.0f, 0.0f, 0.0f);
    setState(0.125f, 0.0f, 0.25f, 0.0f);

    // Guards the table: the nearest float above the threshold is the first kept.
    const double product = std::fabs(static_cast<double>(c.ff0 * c.x));
    ASSERT_EQ(c.flushed, product <= kFlushThreshold);

    const float y = section.filterSample(c.x);

    const float expected = c.flushed ? 0.0f : c.ff0 * c.x;
    EXPECT_EQ(y, expected);
    if (c.flushed) {
        EXPECT_FALSE(std::signbit(y));
    }
    EXPECT_EQ(section.yDelay1, expected);
    EXPECT_EQ(section.yDelay2, 0.25f);
    EXPECT_EQ(section.xDelay1, c.x);
    EXPECT_EQ(section.xDelay2, 0.125f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BiQuadFlushTest, ::testing::ValuesIn(kFlushCases), caseName<FlushCase>);

// Zero is no denormal: -0 goes out and into the state as -0. With a silent
// state every term is a signed zero: -0 + (0 * -0.125 = -0) + (0 * -0.25 =
// -0) - (0 * 0.5 = +0) - (0 * 0.5 = +0) = -0.
TEST_F(BiQuadTest, ANegativeZeroOutputKeepsItsSign)
{
    setCoefficients(1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    setState(-0.125f, -0.25f, 0.5f, 0.5f);

    const float y = section.filterSample(-0.0f);

    EXPECT_EQ(y, 0.0f);
    EXPECT_TRUE(std::signbit(y));
    EXPECT_TRUE(std::signbit(section.yDelay1));
}

struct NonFiniteCase
{
    const char* name;
    float ff0;
    float fb1;
    float yDelay1;
    float x;
};

void PrintTo(const NonFiniteCase& c, std::ostream* os) { *os << c.name; }

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

const NonFiniteCase kNonFiniteCases[] = {
    // -fb1 * yDelay1 = -(-1e60) overflows to +inf.
    {"OverflowToPlusInfinity", 0.5f, -1e30f, 1e30f, 1.0f},
    {"OverflowToMinusInfinity", 0.5f, 1e30f, 1e30f, 1.0f},
    // +inf - +inf.
    {"InfinityMinusInfinityIsNaN", 1e30f, 1e30f, 1e30f, 1e30f},
    {"NaNInput", 1.0f, 0.0f, 0.0f, kNaN},
    {"InfiniteInput", 1.0f, 0.0f, 0.0f, kInf},
};

class BiQuadNonFiniteTest : public BiQuadTest, public ::testing::WithParamInterface<NonFiniteCase>
{
};

TEST_P(BiQuadNonFiniteTest, ReturnsZeroAndRestartsFromSilence)
{
    const NonFiniteCase& c = GetParam();
    setCoefficients(c.ff0, 0.0f, 0.0f, c.fb1, 0.0f);
    setState(0.5f, 0.25f, c.yDelay1, 0.125f);

    const float y = section.filterSample(c.x);

    EXPECT_EQ(y, 0.0f);
    EXPECT_FALSE(std::signbit(y));
    expectStateCleared();

    // With the state silent only the current input contributes.
    EXPECT_EQ(section.filterSample(0.25f), c.ff0 * 0.25f);
    EXPECT_EQ(section.xDelay1, 0.25f);
    EXPECT_EQ(section.xDelay2, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BiQuadNonFiniteTest, ::testing::ValuesIn(kNonFiniteCases),
                         caseName<NonFiniteCase>);

} // namespace

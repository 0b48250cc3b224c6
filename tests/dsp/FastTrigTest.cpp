// The fast tan and cos against the long-double library (some 11 more bits
// than double): within their stated bounds over their whole domains, and
// refusing to vouch for a float rounding they cannot be sure of.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "dsp/FastCos.h"
#include "dsp/FastTan.h"
#include "dsp/FloatRounding.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Dense random points, the table's own points and their neighbours, the
// series' end and the domain's end.
std::vector<double> pointsUpTo(double end, int steps, double seriesEnd)
{
    std::vector<double> points;
    // A fixed seed draws the same 200000 points on every run, so any x a failure prints can be
    // tried again.
    std::mt19937_64 generator(7);
    std::uniform_real_distribution<double> uniform(0.0, end);
    for (int i = 0; i < 200000; ++i) {
        points.push_back(uniform(generator));
    }
    // Each table step k/steps below end is tried with the half steps on either side, and each of
    // those with its neighbouring doubles; with steps 4 and end 1, k runs 0 to 3 and the -0.125
    // around k = 0 is dropped by the x >= 0 check.
    for (int k = 0; k * (1.0 / steps) < end; ++k) {
        const double at = k * (1.0 / steps);
        for (double half : {-0.5, 0.0, 0.5}) {
            const double x = at + half / steps;
            if (x >= 0.0 && x < end) {
                points.push_back(std::nextafter(x, 0.0));
                points.push_back(x);
                points.push_back(std::nextafter(x, end));
            }
        }
    }
    // The series' end and the double just below it are added, and the double just below the
    // domain's end, which the refusal test treats as outside; 1e-300 checks the relative error
    // right next to zero.
    points.push_back(std::nextafter(seriesEnd, 0.0));
    points.push_back(seriesEnd);
    points.push_back(std::nextafter(end, 0.0));
    points.push_back(1e-300);
    return points;
}

TEST(FastTan, StaysWithinItsRelativeBoundOverItsDomain)
{
    double worst = 0.0;
    for (double x : pointsUpTo(FastTan::kDomainEnd, FastTan::kStepsPerRadian, FastTan::kSeriesEnd)) {
        // tan(0) is 0, so a relative error cannot be formed there, and exact zero is asserted
        // instead.
        if (x == 0.0) {
            ASSERT_EQ(FastTan::evaluate(x), 0.0);
            continue;
        }
        // The long-double reference rounds far below the bound, so the measured error is the fast
        // tan's own.
        const long double exact = std::tan(static_cast<long double>(x));
        const double error = static_cast<double>(std::fabs((FastTan::evaluate(x) - exact) / exact));
        worst = std::max(worst, error);
        ASSERT_LE(error, FastTan::kRelativeError) << "x = " << x;
    }
    // The bound is not slack by orders of magnitude either: the worst case
    // is some rounding errors, not none.
    EXPECT_GT(worst, FastTan::kRelativeError / 64);
}

TEST(FastCos, StaysWithinItsAbsoluteBoundOverItsDomain)
{
    for (double point : pointsUpTo(FastCos::kDomainEnd, FastCos::kStepsPerRadian, 0.0)) {
        // Each point is narrowed to float and tried with both signs; narrowing can round up onto
        // the end, and NaN also fails the comparison, so both are skipped.
        for (float w : {static_cast<float>(point), -static_cast<float>(point)}) {
            if (!(std::fabs(w) < FastCos::kDomainEnd)) {
                continue;
            }
            const long double exact = std::cos(static_cast<long double>(w));
            ASSERT_LE(std::fabs(FastCos::evaluate(w) - exact), FastCos::kAbsoluteError) << "w = " << w;
        }
    }
}

TEST(FastTrig, LeaveWhatIsOutsideTheirDomainsToTheLibrary)
{
    // Both outputs start at 7 so the checks after the loops can see whether a refused call wrote
    // anything.
    float minusOne = 7.0f;
    float plusOne = 7.0f;
    // A negative angle, the domain's end, the double nearest pi/2, far past the domain, NaN and
    // infinity must all be refused.
    for (double x : {-1e-9, FastTan::kDomainEnd, 1.5707963267948966, 100.0, kNaN,
                     std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(FastTan::floatTerms(x, minusOne, plusOne)) << x;
    }
    EXPECT_EQ(minusOne, 7.0f) << "nothing is written on a refusal";
    float d = 7.0f;
    for (float w :
         {static_cast<float>(FastCos::kDomainEnd), -4.0f, 1e6f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_FALSE(FastCos::floatCos(w, d)) << w;
    }
    EXPECT_EQ(d, 7.0f);
}

// Where they vouch, they give the library's floats.
TEST(FastTrig, FloatsTheyVouchForAreTheLibrarys)
{
    std::mt19937 generator(3);
    std::uniform_real_distribution<double> angle(0.0, FastTan::kDomainEnd);
    int vouched = 0;
    for (int i = 0; i < 100000; ++i) {
        const double x = angle(generator);
        float minusOne;
        float plusOne;
        // When floatTerms vouches, its two floats must be exactly tan(x) - 1 and tan(x) + 1
        // rounded once from double; the doubled angle puts the cos through its range too.
        if (FastTan::floatTerms(x, minusOne, plusOne)) {
            ++vouched;
            const double k = std::tan(x);
            ASSERT_EQ(minusOne, static_cast<float>(k - 1.0)) << x;
            ASSERT_EQ(plusOne, static_cast<float>(k + 1.0)) << x;
        }
        const float w = static_cast<float>(2.0 * x);
        float d;
        if (FastCos::floatCos(w, d)) {
            ASSERT_EQ(d, static_cast<float>(std::cos(static_cast<double>(w)))) << w;
        }
    }
    // At most 100 of the 100000 angles, 0.1%, may be refused.
    EXPECT_GT(vouched, 99900);
}

// The cases set the halfway point 1 + 2^-24 inside or outside value ± bound: 2^-40 away with a
// bound of 2^-50 is outside and vouched, while 2^-52 away lies inside and is refused.
struct RoundingCase
{
    const char* name;
    double value;
    double bound;
    bool vouched;
    float rounded; // when vouched
};

// gtest prints a failing parameter by its name instead of its raw bytes.
void PrintTo(const RoundingCase& c, std::ostream* os) { *os << c.name; }

// 1 + 2^-24 lies halfway between the floats 1 and 1 + 2^-23.
const RoundingCase kRoundingCases[] = {
    {"Exactly1", 1.0, 0x1p-50, true, 1.0f},
    {"JustBelowHalfway", 1.0 + 0x1p-24 - 0x1p-40, 0x1p-50, true, 1.0f},
    {"JustAboveHalfway", 1.0 + 0x1p-24 + 0x1p-40, 0x1p-50, true, 1.0f + 0x1p-23f},
    {"HalfwayWithinTheBoundBelow", 1.0 + 0x1p-24 - 0x1p-52, 0x1p-50, false, 0.0f},
    {"HalfwayWithinTheBoundAbove", 1.0 + 0x1p-24 + 0x1p-52, 0x1p-50, false, 0.0f},
    {"NegativeHalfwayWithinTheBound", -(1.0 + 0x1p-24), 0x1p-50, false, 0.0f},
    {"BelowAPowerOfTwoStillRoundsUp", 2.0 - 0x1p-52, 0x1p-48, true, 2.0f},
    {"NotANumber", kNaN, 0x1p-50, false, 0.0f},
};

class FloatRounding : public testing::TestWithParam<RoundingCase>
{
};

TEST_P(FloatRounding, VouchesOnlyWhenTheWholeIntervalRoundsToOneFloat)
{
    const RoundingCase& c = GetParam();
    // rounded is only compared when the case is vouched, so what a refusal leaves there goes
    // unchecked.
    float rounded = 0.0f;
    EXPECT_EQ(roundsToOneFloat(c.value, c.bound, rounded), c.vouched);
    if (c.vouched) {
        EXPECT_EQ(rounded, c.rounded);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatRounding, testing::ValuesIn(kRoundingCases),
                         [](const testing::TestParamInfo<RoundingCase>& info) { return info.param.name; });

} // namespace

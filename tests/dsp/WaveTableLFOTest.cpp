/*
 * Checks the wave-table LFO: the seven 1024-entry tables it builds, its defaults and reset, and
 * how nextSample reads a normal and a quadrature position a quarter period apart. Each read
 * interpolates linearly between neighbouring entries, picks a table by waveform and bandLimited,
 * inverts and then maps to unipolar, and wraps both advanced positions back into the table. The
 * tables are built once in a shared static and copied into the tests that need them.
 * nextNormalFours and nextNormalRun are compared step for step with repeated nextSample calls on a
 * copy, both the outputs and the phases left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "dsp/WaveTableLFO.h"

namespace {

// gtest appends the returned name to each instantiated test, so every case name must be unique and
// made only of letters, digits and underscores.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

using Table = float (CWaveTableLFO::*)[CWaveTableLFO::kTableSize];

constexpr int kSize = 1024;
constexpr double kTwoPi = 6.283185307179586;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The tables are built once; each test gets its own oscillator state.
const CWaveTableLFO& tables()
{
    // Built on the first call and kept for the whole run; tests copy it so each copy has its own
    // positions and increment.
    static const CWaveTableLFO lfo;
    return lfo;
}

struct Output
{
    float out;
    float quadrature;
};

// One nextSample call writes both outputs and advances both positions; the zero start keeps
// unwritten fields defined.
Output step(CWaveTableLFO& lfo)
{
    Output o{};
    lfo.nextSample(&o.out, &o.quadrature);
    return o;
}

// table points to a member array, so one list of cases can name entries in any of the tables.
struct EntryCase
{
    const char* name;
    Table table;
    int index;
    float expected;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

// Index 256 is a quarter period and 768 three quarters; the saw's 511 holds 511/512 = 0.998046875,
// and the triangle's 1023 holds -1/256 = -0.00390625.
const EntryCase kEntryCases[] = {
    {"SinePeak", &CWaveTableLFO::sineTable, 256, 1.0f},
    {"SineTrough", &CWaveTableLFO::sineTable, 768, -1.0f},
    {"SineStart", &CWaveTableLFO::sineTable, 0, 0.0f},
    {"SawStart", &CWaveTableLFO::sawTable, 0, 0.0f},
    {"SawTop", &CWaveTableLFO::sawTable, 511, 0.998046875f},
    {"SawBottom", &CWaveTableLFO::sawTable, 512, -0.998046875f},
    {"SawEnd", &CWaveTableLFO::sawTable, 1023, 0.0f},
    {"TrianglePeak", &CWaveTableLFO::triangleTable, 256, 1.0f},
    {"TriangleMiddle", &CWaveTableLFO::triangleTable, 512, 0.0f},
    {"TriangleTrough", &CWaveTableLFO::triangleTable, 768, -1.0f},
    {"TriangleEnd", &CWaveTableLFO::triangleTable, 1023, -0.00390625f},
    {"SquareFirstHalf", &CWaveTableLFO::squareTable, 511, 1.0f},
    {"SquareSecondHalf", &CWaveTableLFO::squareTable, 512, -1.0f},
    {"BandLimitedTrianglePeak", &CWaveTableLFO::bandLimitedTriangleTable, 256, 1.0f},
};

class WaveTableEntryTest : public ::testing::TestWithParam<EntryCase>
{
};

TEST_P(WaveTableEntryTest, HoldsItsExactValue)
{
    const EntryCase& c = GetParam();
    // .* picks the member array out of the shared object before it is indexed.
    EXPECT_EQ((tables().*c.table)[c.index], c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveTableEntryTest, ::testing::ValuesIn(kEntryCases), caseName<EntryCase>);

TEST(WaveTableLFOTablesTest, PiecewiseLinearTablesMatchTheirClosedForms)
{
    // All these values are multiples of 2^-9 below 1 in magnitude, so exact.
    for (int i = 0; i < kSize; ++i) {
        SCOPED_TRACE(i);
        // The saw rises by 1/512 per entry and jumps from 511/512 to -511/512.
        const double saw = i < 512 ? i / 512.0 : (i - 512) / 512.0 - 511.0 / 512.0;
        // The triangle: slope 1/256, peak at 256, trough at 768, periodic in 1024.
        const double triangle = i <= 256 ? i / 256.0 : i <= 768 ? (512 - i) / 256.0 : (i - 1024) / 256.0;
        const float square = i < 512 ? 1.0f : -1.0f;
        EXPECT_EQ(tables().sawTable[i], static_cast<float>(saw));
        EXPECT_EQ(tables().triangleTable[i], static_cast<float>(triangle));
        EXPECT_EQ(tables().squareTable[i], square);
    }
}

TEST(WaveTableLFOTablesTest, SineTableIsOnePeriod)
{
    const double pi = std::acos(-1.0);
    for (int i = 0; i < kSize; ++i) {
        // 1e-7 allows for each entry's float rounding: floats in [0.5, 1) are 2^-24 apart, a half
        // step of about 3e-8.
        EXPECT_NEAR(tables().sineTable[i], std::sin(2.0 * pi * i / 1024.0), 1e-7) << "entry " << i;
    }
}

// expectedMaximum pins the series' largest sample, so a wrong series fails before any table entry
// is compared.
struct BandLimitedCase
{
    const char* name;
    Table table;
    double expectedMaximum;
    // Fourier series of the shape at phase theta, before normalisation.
    double (*series)(double theta);
};

void PrintTo(const BandLimitedCase& c, std::ostream* os) { *os << c.name; }

// The saw sums harmonics 1 to 6 at 1/n with alternating signs, the triangle odd harmonics up to 7
// at 1/n^2 alternating, and the square odd harmonics up to 7 at 1/n.
double sawSeries(double t)
{
    return std::sin(t) - std::sin(2 * t) / 2 + std::sin(3 * t) / 3 - std::sin(4 * t) / 4 +
           std::sin(5 * t) / 5 - std::sin(6 * t) / 6;
}

double triangleSeries(double t)
{
    return std::sin(t) - std::sin(3 * t) / 9 + std::sin(5 * t) / 25 - std::sin(7 * t) / 49;
}

double squareSeries(double t)
{
    return std::sin(t) + std::sin(3 * t) / 3 + std::sin(5 * t) / 5 + std::sin(7 * t) / 7;
}

const BandLimitedCase kBandLimitedCases[] = {
    {"Saw", &CWaveTableLFO::bandLimitedSawTable, 1.62218, sawSeries},
    {"Triangle", &CWaveTableLFO::bandLimitedTriangleTable, 1.17152, triangleSeries},
    {"Square", &CWaveTableLFO::bandLimitedSquareTable, 0.93009, squareSeries},
};

class BandLimitedTableTest : public ::testing::TestWithParam<BandLimitedCase>
{
};

TEST_P(BandLimitedTableTest, IsItsFourierSumScaledToAPeakOfExactlyOne)
{
    const BandLimitedCase& c = GetParam();
    const float* table = tables().*c.table;

    std::vector<double> series(kSize);
    for (int i = 0; i < kSize; ++i) {
        // Sampled at the table's own phases 2 pi i / 1024, so series[i] lines up with entry i.
        series[i] = c.series(kTwoPi * i / kSize);
    }
    const double maximum = *std::max_element(series.begin(), series.end());
    ASSERT_NEAR(maximum, c.expectedMaximum, 1e-5);

    // Dividing by the largest of these same samples is what lands the table's peak exactly on 1.
    EXPECT_EQ(*std::max_element(table, table + kSize), 1.0f);
    for (int i = 0; i < kSize; ++i) {
        EXPECT_NEAR(table[i], series[i] / maximum, 1e-6) << "entry " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BandLimitedTableTest, ::testing::ValuesIn(kBandLimitedCases),
                         caseName<BandLimitedCase>);

// Every saw term is odd in theta, and the sample phases i and 1024 - i are mirror images, so the
// sampled minimum is minus the maximum and scales to exactly -1.
TEST(WaveTableLFOTablesTest, BandLimitedSawTroughIsExactlyMinusOne)
{
    const float* table = tables().bandLimitedSawTable;
    EXPECT_EQ(*std::min_element(table, table + kSize), -1.0f);
}

TEST(WaveTableLFOTest, ConstructorSetsTheDefaults)
{
    const CWaveTableLFO lfo;

    EXPECT_EQ(lfo.readIndex, 0.0f);
    // A quarter of the 1024 entries ahead of readIndex.
    EXPECT_EQ(lfo.quadReadIndex, 256.0f);
    EXPECT_EQ(lfo.frequency, 440.0f);
    EXPECT_EQ(lfo.oscSampleRate, 44100);
    // Entries per step are frequency * 1024 / rate: 440 * 1024 / 44100 is about 10.217.
    EXPECT_EQ(lfo.increment, static_cast<float>(440.0 * 1024.0 / 44100.0));
    EXPECT_EQ(lfo.waveform, 0u);
    EXPECT_EQ(lfo.bandLimited, 0u);
    EXPECT_EQ(lfo.unipolar, 0u);
    EXPECT_FALSE(lfo.invert);
}

TEST(WaveTableLFOTest, ResetRewindsAndDerivesTheIncrement)
{
    CWaveTableLFO lfo;
    lfo.readIndex = 517.25f;
    lfo.quadReadIndex = 9.5f;
    lfo.frequency = 0.37f;
    lfo.oscSampleRate = 48000;

    // reset keeps frequency and rate and rederives increment from them: 0.37 * 1024 / 48000 is
    // about 0.00789, with the expected value worked out in double and rounded once.
    EXPECT_TRUE(lfo.reset());

    EXPECT_EQ(lfo.readIndex, 0.0f);
    EXPECT_EQ(lfo.quadReadIndex, 256.0f);
    EXPECT_EQ(lfo.increment, static_cast<float>(static_cast<double>(0.37f) * 1024.0 / 48000.0));
}

TEST(WaveTableLFOTest, FreshTriangleAtHalfIncrementReadsBeforeAdvancing)
{
    CWaveTableLFO lfo;
    lfo.waveform = CWaveTableLFO::kTriangle;
    lfo.increment = 0.5f;

    // Entry 0 is 0; half way to entry 1 (1/256) is 1/512. The quadrature
    // starts on the peak and then lies half way down to 255/256.
    const Output first = step(lfo);
    const Output second = step(lfo);
    EXPECT_EQ(first.out, 0.0f);
    EXPECT_EQ(first.quadrature, 1.0f);
    EXPECT_EQ(second.out, 0.001953125f);
    EXPECT_EQ(second.quadrature, 0.998046875f);
}

TEST(WaveTableLFOTest, QuadratureRunsAQuarterPeriodAhead)
{
    // Per the selection cases below, 0 to 3 are sine, saw, triangle and square.
    for (uint32_t waveform : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(waveform);
        CWaveTableLFO lfo;
        lfo.waveform = waveform;
        lfo.increment = 1.0f;

        std::vector<Output> outputs;
        // With an increment of 1 every read lands on an entry, and kSize + 256 steps let each of
        // the first 1024 quadratures be matched with the normal output 256 steps later.
        for (int n = 0; n < kSize + 256; ++n) {
            outputs.push_back(step(lfo));
        }
        for (int n = 0; n < kSize; ++n) {
            ASSERT_EQ(outputs[n].quadrature, outputs[n + 256].out) << "step " << n;
        }
    }
}

struct InterpolationCase
{
    const char* name;
    uint32_t waveform;
    float position;
    float expected;
};

void PrintTo(const InterpolationCase& c, std::ostream* os) { *os << c.name; }

// Each expected value is exact: the weights are powers of two and the
// entries multiples of 2^-9.
const InterpolationCase kInterpolationCases[] = {
    // Half of entry 1023 (-1/256) and half of entry 0 (0).
    {"TriangleAcrossTheEnd", CWaveTableLFO::kTriangle, 1023.5f, -0.001953125f},
    // A quarter of entry 1023 (-1) and three quarters of entry 0 (1).
    {"SquareAcrossTheEnd", CWaveTableLFO::kSquare, 1023.75f, 0.5f},
    // 0.75 * 100/512 + 0.25 * 101/512 = 100.25/512.
    {"SawInside", CWaveTableLFO::kSaw, 100.25f, 100.25f / 512.0f},
    {"SquareAcrossTheJump", CWaveTableLFO::kSquare, 511.5f, 0.0f},
};

class WaveTableInterpolationTest : public ::testing::TestWithParam<InterpolationCase>
{
};

TEST_P(WaveTableInterpolationTest, InterpolatesLinearlyBetweenNeighbours)
{
    const InterpolationCase& c = GetParam();
    CWaveTableLFO lfo;
    lfo.waveform = c.waveform;
    // A zero increment makes the read exactly at position, and both positions are set alike so
    // both outputs must agree.
    lfo.increment = 0.0f;
    lfo.readIndex = c.position;
    lfo.quadReadIndex = c.position;

    const Output o = step(lfo);

    // At 511.5 the square is half 1 and half -1, so 0: the jump is interpolated, not stepped.
    EXPECT_EQ(o.out, c.expected);
    EXPECT_EQ(o.quadrature, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveTableInterpolationTest, ::testing::ValuesIn(kInterpolationCases),
                         caseName<InterpolationCase>);

struct SelectionCase
{
    const char* name;
    uint32_t waveform;
    uint32_t bandLimited;
    Table expected;
};

void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

const SelectionCase kSelectionCases[] = {
    {"Sine", 0, 0, &CWaveTableLFO::sineTable},
    {"SineIgnoresBandLimited", 0, 1, &CWaveTableLFO::sineTable},
    {"Saw", 1, 0, &CWaveTableLFO::sawTable},
    {"BandLimitedSaw", 1, 1, &CWaveTableLFO::bandLimitedSawTable},
    {"Triangle", 2, 0, &CWaveTableLFO::triangleTable},
    {"BandLimitedTriangle", 2, 1, &CWaveTableLFO::bandLimitedTriangleTable},
    {"Square", 3, 0, &CWaveTableLFO::squareTable},
    {"BandLimitedSquare", 3, 1, &CWaveTableLFO::bandLimitedSquareTable},
    {"AnyNonZeroFlagIsBandLimited", 3, 5, &CWaveTableLFO::bandLimitedSquareTable},
    {"Waveform7ReadsSine", 7, 0, &CWaveTableLFO::sineTable},
    {"Waveform4BandLimitedReadsSine", 4, 1, &CWaveTableLFO::sineTable},
};

class WaveTableSelectionTest : public ::testing::TestWithParam<SelectionCase>
{
};

TEST_P(WaveTableSelectionTest, ReadsTheSelectedTable)
{
    const SelectionCase& c = GetParam();
    CWaveTableLFO lfo;
    lfo.waveform = c.waveform;
    lfo.bandLimited = c.bandLimited;
    lfo.increment = 0.0f;
    // Entry 37 differs between all seven tables.
    lfo.readIndex = 37.0f;
    // 293 is 37 + 256, a quarter period on.
    lfo.quadReadIndex = 293.0f;

    const Output o = step(lfo);

    // The expected entries come from the same object, so only the choice of table is tested:
    // waveforms past 3 fall back to sine, sine ignores bandLimited, and any nonzero bandLimited
    // selects the band-limited table.
    EXPECT_EQ(o.out, (lfo.*c.expected)[37]);
    EXPECT_EQ(o.quadrature, (lfo.*c.expected)[293]);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveTableSelectionTest, ::testing::ValuesIn(kSelectionCases),
                         caseName<SelectionCase>);

struct MappingCase
{
    const char* name;
    bool invert;
    uint32_t unipolar;
    float peakOut;
    float troughOut;
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }

// The normal output reads the sine peak (1.0), the quadrature the trough (-1.0).
const MappingCase kMappingCases[] = {
    {"Bipolar", false, 0, 1.0f, -1.0f},
    {"Unipolar", false, 1, 1.0f, 0.0f},
    {"Inverted", true, 0, -1.0f, 1.0f},
    // Inverted first, then mapped: the peak becomes the bottom.
    {"InvertedThenUnipolar", true, 1, 0.0f, 1.0f},
    {"OnlyExactlyOneIsUnipolar", false, 2, 1.0f, -1.0f},
};

class WaveTableMappingTest : public ::testing::TestWithParam<MappingCase>
{
};

TEST_P(WaveTableMappingTest, InvertsBeforeMappingToUnipolar)
{
    const MappingCase& c = GetParam();
    CWaveTableLFO lfo;
    lfo.invert = c.invert;
    lfo.unipolar = c.unipolar;
    lfo.increment = 0.0f;
    lfo.readIndex = 256.0f;
    // The sine's 256 and 768 hold 1 and -1; unipolar takes 1 to 1 and -1 to 0, and only the value
    // 1 turns it on.
    lfo.quadReadIndex = 768.0f;

    const Output o = step(lfo);

    EXPECT_EQ(o.out, c.peakOut);
    EXPECT_EQ(o.quadrature, c.troughOut);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveTableMappingTest, ::testing::ValuesIn(kMappingCases),
                         caseName<MappingCase>);

struct WrapCase
{
    const char* name;
    float start;
    float increment;
    float expected;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

// After one step, start plus increment in float is brought into [0, 1024) by whole periods: 1000 +
// 100 = 1100 gives 76, 0 + 1536 gives 512, 5 + 3072 gives 5 and 0 - 1 gives 1023, while a
// non-finite increment leaves the position where it was.
const WrapCase kWrapCases[] = {
    {"InsideTheTable", 10.5f, 0.25f, 10.75f},
    {"ExactlyAtTheTop", 1023.0f, 1.0f, 0.0f},
    {"SingleSubtraction", 1000.0f, 100.0f, 76.0f},
    // The float sum 1024.199951171875 minus 1024, exactly as one subtraction.
    {"SingleSubtractionOfAnInexactSum", 1000.3f, 23.9f, (1000.3f + 23.9f) - 1024.0f},
    // 2048 - 2^-14 needs a finer step than floats near 2048 have: the sum
    // rounds (to even) to 2048, a whole number of periods.
    {"SumRoundingUpTo2048", 1023.99993896484375f, 1024.0f, 0.0f},
    {"IncrementOf1536", 0.0f, 1536.0f, 512.0f},
    {"SeveralPeriods", 5.0f, 3.0f * 1024.0f, 5.0f},
    // 1e30f is a multiple of 2^76; the 5 is lost in the sum.
    {"HugeIncrement", 5.0f, 1e30f, 0.0f},
    {"NegativeIncrementWrapsFromTheTop", 0.0f, -1.0f, 1023.0f},
    {"NegativeIncrementInside", 10.0f, -2.5f, 7.5f},
    // 100 - 2098 = -1998 = -2 * 1024 + 50.
    {"NegativeIncrementOfSeveralPeriods", 100.0f, -2098.0f, 50.0f},
    {"NaNIncrementHolds", 12.5f, kNaN, 12.5f},
    {"PlusInfinityHolds", 12.5f, kInf, 12.5f},
    {"MinusInfinityHolds", 12.5f, -kInf, 12.5f},
};

class WaveTableWrapTest : public ::testing::TestWithParam<WrapCase>
{
};

TEST_P(WaveTableWrapTest, BringsBothPositionsIntoTheTable)
{
    const WrapCase& c = GetParam();
    CWaveTableLFO lfo;
    lfo.readIndex = c.start;
    lfo.quadReadIndex = c.start;
    lfo.increment = c.increment;

    step(lfo);

    EXPECT_EQ(lfo.readIndex, c.expected);
    EXPECT_EQ(lfo.quadReadIndex, c.expected);
    // The next read must come out finite, so the wrapped or held position must be one a read can
    // use.
    const Output next = step(lfo);
    EXPECT_TRUE(std::isfinite(next.out));
    EXPECT_TRUE(std::isfinite(next.quadrature));
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveTableWrapTest, ::testing::ValuesIn(kWrapCases), caseName<WrapCase>);

TEST(WaveTableLFOTest, TinyNegativeStepStaysBelowTheTop)
{
    // 1024 - 2^-30 is not a float; whatever the remainder rounds to must
    // still be a position inside the table.
    CWaveTableLFO lfo;
    lfo.readIndex = 0.0f;
    lfo.quadReadIndex = 0.0f;
    // The nearest float to 1024 - 2^-30 is 1024 itself, so the check is that the position still
    // ends below 1024.
    lfo.increment = -0x1p-30f;

    step(lfo);

    EXPECT_GE(lfo.readIndex, 0.0f);
    EXPECT_LT(lfo.readIndex, 1024.0f);
    EXPECT_GE(lfo.quadReadIndex, 0.0f);
    EXPECT_LT(lfo.quadReadIndex, 1024.0f);
}

// The effect works the sweep out four frames at a time; the four must be the
// very steps they replace, and the noted phases where each step began.
TEST(WaveTableLFOFour, GivesNextSamplesOutputsAndNotesEachPhase)
{
    for (uint32_t waveform : {0u, 1u, 2u, 3u}) {
        for (int variant = 0; variant < 4; ++variant) {
            // The low bit sets invert, and variants 0 and 1 are unipolar, so the four variants
            // cover every pairing.
            const bool invert = variant & 1;
            const uint32_t unipolar = variant < 2 ? 1 : 0;
            SCOPED_TRACE(testing::Message() << "waveform " << waveform << (invert ? " inverted" : "")
                                            << (unipolar ? " unipolar" : " bipolar"));
            // Copying the shared object gives single the built tables; four is copied from single
            // after setup so both start alike.
            CWaveTableLFO single = tables();
            single.waveform = waveform;
            single.invert = invert;
            single.unipolar = unipolar;
            single.increment = 300.7f; // wraps every few steps
            CWaveTableLFO four = single;
            for (int group = 0; group < 4; ++group) {
                CWaveTableLFO::Phase before[4];
                Floats4 out;
                // With one group, four outputs are written and before records the read and quad
                // positions each step began from.
                four.nextNormalFours(before, &out, 1);
                for (int j = 0; j < 4; ++j) {
                    ASSERT_EQ(before[j].read, single.readIndex) << group << " " << j;
                    ASSERT_EQ(before[j].quad, single.quadReadIndex) << group << " " << j;
                    ASSERT_EQ(out[j], step(single).out) << group << " " << j;
                }
                // After each group both copies must be left at the same positions.
                EXPECT_EQ(four.readIndex, single.readIndex);
                EXPECT_EQ(four.quadReadIndex, single.quadReadIndex);
            }
        }
    }
}

// Runs of steps inside one binade take each position as start + k * delta;
// they must be the very floats the steps one by one reach, across binades,
// wraps, and steps that round to even.
struct RunCase
{
    const char* name;
    float read;
    float increment;
    int steps;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

const RunCase kRunCases[] = {
    // 0.5 Hz at 48 kHz: through every binade from 2^-7 up, and a wrap.
    {"SlowSweepThroughEveryBinade", 0.0f, static_cast<float>(0.5 * 1024.0 / 48000.0), 100000},
    {"FastSweep", 3.0f, static_cast<float>(10.0 * 1024.0 / 44100.0), 20000},
    // In [512, 1024) floats are 2^-14 apart: 3 * 2^-15 lies halfway between
    // two, so each step rounds to even. From an odd multiple of 2^-14 the
    // first step adds 2^-14 and every later one 2^-13.
    {"StepsHalfwayBetweenFloats", 600.0f + 0x1p-14f, 0x3p-15f, 4000},
    // A quarter of the spacing at 600: no step moves the position.
    {"StepsTooSmallToMove", 600.0f, 0x1p-16f, 2000},
    {"WrapsEveryFewSteps", 10.0f, 300.7f, 2000},
    {"NegativeIncrement", 700.0f, -0.37f, 4000},
    {"ZeroIncrement", 700.0f, 0.0f, 64},
};

class WaveTableLFORunTest : public ::testing::TestWithParam<RunCase>
{
protected:
    // The effect's LFO (unipolar) where the case starts.
    static CWaveTableLFO startingAt(const RunCase& c, uint32_t waveform)
    {
        CWaveTableLFO lfo = tables();
        lfo.unipolar = 1;
        lfo.waveform = waveform;
        lfo.increment = c.increment;
        lfo.readIndex = c.read;
        // The quadrature starts a quarter period ahead of read, as the constructor and reset place
        // it.
        lfo.quadReadIndex = c.read + 256.0f;
        return lfo;
    }
};

TEST_P(WaveTableLFORunTest, GivesNextSamplesStepsInRunsOfEveryLength)
{
    const RunCase& c = GetParam();
    CWaveTableLFO single = startingAt(c, CWaveTableLFO::kTriangle);
    CWaveTableLFO runs = single;
    CWaveTableLFO::Phase before[32];
    Floats4 out[8];
    // groups cycles 1 to 8 and back, so runs of 4 to 32 steps alternate; before and out are sized
    // for the 32 steps of eight groups, and taken numbers each step for failure messages.
    for (int taken = 0, groups = 1; taken < c.steps; taken += 4 * groups, groups = groups % 8 + 1) {
        runs.nextNormalFours(before, out, groups);
        for (int i = 0; i < 4 * groups; ++i) {
            ASSERT_EQ(before[i].read, single.readIndex) << "step " << taken + i;
            ASSERT_EQ(before[i].quad, single.quadReadIndex) << "step " << taken + i;
            // Step i is lane i % 4 of group i / 4.
            ASSERT_EQ(out[i / 4][i % 4], step(single).out) << "step " << taken + i;
        }
        ASSERT_EQ(runs.readIndex, single.readIndex);
        ASSERT_EQ(runs.quadReadIndex, single.quadReadIndex);
    }
}

// Runs of any length, positions straight to the reads where steps are even:
// each output and where the LFO is left are nextSample's.
TEST_P(WaveTableLFORunTest, GivesNextSamplesOutputsAndPhaseForRunsOfAnyLength)
{
    const RunCase& c = GetParam();
    CWaveTableLFO single = startingAt(c, CWaveTableLFO::kSine);
    CWaveTableLFO runs = single;
    CWaveTableLFO::Phase scratch[40];
    Floats4 out[10];
    // frames cycles 1 to 37, so runs that are not whole groups of four are covered, the longest
    // beyond 32; out holds 10 groups, 40 frames, and scratch 40 phases, room for 37.
    for (int taken = 0, frames = 1; taken < c.steps; taken += frames, frames = frames % 37 + 1) {
        // scratch is working space the run is given for its phases.
        runs.nextNormalRun(out, frames, scratch);
        for (int i = 0; i < frames; ++i) {
            ASSERT_EQ(out[i / 4][i % 4], step(single).out) << "step " << taken + i;
        }
        ASSERT_EQ(runs.readIndex, single.readIndex) << "after step " << taken + frames;
        ASSERT_EQ(runs.quadReadIndex, single.quadReadIndex) << "after step " << taken + frames;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveTableLFORunTest, ::testing::ValuesIn(kRunCases), caseName<RunCase>);

TEST(WaveTableLFOFour, TreatsANonFiniteIncrementAsNoStep)
{
    CWaveTableLFO lfo = tables();
    lfo.increment = std::numeric_limits<float>::infinity();
    lfo.readIndex = 100.5f;
    CWaveTableLFO::Phase before[4];
    Floats4 out;
    // With an infinite increment the position stays at 100.5, so every step of the four reads the
    // same place and the first and last outputs match.
    lfo.nextNormalFours(before, &out, 1);
    EXPECT_EQ(lfo.readIndex, 100.5f);
    EXPECT_EQ(out[3], out[0]);
}

} // namespace

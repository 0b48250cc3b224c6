// The meter: the LED bar's split between lit and unlit rows, its decay, and
// the needle strip's frame in both analog looks.
#include <string>

#include "ControlTestFrame.h"
#include "controls/CVuMeterVR.h"

namespace GuiTest {
namespace {

constexpr int32_t kVerticalStyle = 2;
constexpr int kWidth = 10;
const CColor kNothing(0, 0, 0, 0);

// LED bitmaps of 200 rows in ten bands of 20, every band its own colour,
// the on-bitmap's distinct from the off-bitmap's. The meter is 200 high
// and stands 10 below the frame's top.
constexpr int kBands = 10;
constexpr int kBandHeight = 20;
constexpr int kMeterTop = 10;
const CRect kLedRect(0, kMeterTop, kWidth, kMeterTop + kBands * kBandHeight);
CColor onColour(int band) { return stripColour(band); }
CColor offColour(int band) { return stripColour(band + kBands); }

struct LedCase
{
    const char* name;
    bool inverted;
    bool withOffBitmap;
    float oldValue;
    float value;
    float expectedShown;
    int litBands; // at the bottom, or at the top when inverted
};

// f = trunc(10 * (1 - d) + 0.5) / 10, t = f * 200. Not inverted: rows
// [0, t) show the off-bitmap's rows [0, t), the rest the on-bitmap's rows
// below t. Inverted: h = trunc(200 - t); rows [0, h) show the on-bitmap's
// rows [0, h), the next trunc(t) rows the off-bitmap's from h on.
const LedCase kLedCases[] = {
    // d = 0.5: f = trunc(5.5) / 10 = 0.5, t = 100.
    {"HalfLit", false, true, 0.f, 0.5f, 0.5f, 5},
    // d = 0.6: f = trunc(4.4999998) / 10 = 0.4, t = 80.
    {"SixTenthsLit", false, true, 0.f, 0.6f, 0.6f, 6},
    // f = trunc(10.5) / 10 = 1, t = 200.
    {"NothingLit", false, true, 0.f, 0.f, 0.f, 0},
    {"AllLit", false, true, 0.f, 1.f, 1.f, 10},
    // h = trunc(200 - 100) = 100: on rows 0..99 above, off rows 100..199 below.
    {"InvertedHalfLit", true, true, 0.f, 0.5f, 0.5f, 5},
    // t = 80.0000012: h = trunc(119.9999988) = 119, bands 0..5 lit.
    {"InvertedSixTenthsLit", true, true, 0.f, 0.6f, 0.6f, 6},
    {"InvertedAllLit", true, true, 0.f, 1.f, 1.f, 10},
    // Rising: shown at once; d = 0.9, f = trunc(1.5000002) / 10 = 0.1.
    {"RisingShowsAtOnce", false, true, 0.2f, 0.9f, 0.9f, 9},
    // Falling: d = 0.8 - 0.1 = 0.7, f = trunc(3.4999995) / 10 = 0.3.
    {"FallingDropsOneStep", false, true, 0.8f, 0.f, 0.7f, 7},
    // Clamped into 0..1 first: as 1.
    {"AboveMaximumBounced", false, true, 0.f, 1.5f, 1.f, 10},
};

class VuMeterLedTest : public ::testing::TestWithParam<LedCase>
{
};

TEST_P(VuMeterLedTest, SplitsTheBarBetweenLitAndUnlitRows)
{
    const LedCase& c = GetParam();
    std::vector<CColor> on;
    std::vector<CColor> off;
    for (int band = 0; band < kBands; ++band) {
        on.push_back(onColour(band));
        off.push_back(offColour(band));
    }
    Owned<CBitmap> onBitmap(makeStripBitmap(kWidth, kBandHeight, kBands, on));
    Owned<CBitmap> offBitmap(makeStripBitmap(kWidth, kBandHeight, kBands, off));
    auto* meter = new CVuMeterVR(kLedRect, onBitmap.get(), c.withOffBitmap ? offBitmap.get() : nullptr,
                                 kBands, c.inverted, false, kVerticalStyle);
    Owned<CFrame> frame = frameWith(meter, kWidth, kMeterTop + kBands * kBandHeight + 10);
    meter->setMax(2.f); // lets the value above 1 in, for the bounce
    meter->setValue(c.value);
    meter->setMax(1.f);
    meter->setOldValue(c.oldValue);

    Surface image = render(frame.get());
    EXPECT_NEAR(meter->getOldValue(), c.expectedShown, 1e-6);
    EXPECT_FALSE(meter->isDirty());
    for (int band = 0; band < kBands; ++band) {
        const bool lit = c.inverted ? band < c.litBands : band >= kBands - c.litBands;
        const int y = kMeterTop + band * kBandHeight + kBandHeight / 2;
        EXPECT_PIXEL(image.get(), kWidth / 2, y, lit ? onColour(band) : offColour(band)) << "band " << band;
    }
}

INSTANTIATE_TEST_SUITE_P(Meter, VuMeterLedTest, ::testing::ValuesIn(kLedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VuMeterVRTest, WithoutOffBitmapOnlyTheLitRowsAreDrawn)
{
    Owned<CBitmap> onBitmap(makeStripBitmap(kWidth, kBandHeight, kBands));
    auto* meter = new CVuMeterVR(kLedRect, onBitmap.get(), nullptr, kBands, false, false, kVerticalStyle);
    Owned<CFrame> frame = frameWith(meter, kWidth, 220);
    meter->setOldValue(0.f);
    meter->setValue(0.5f);
    Surface image = render(frame.get());
    EXPECT_PIXEL(image.get(), 5, kMeterTop + 50, kNothing);
    EXPECT_PIXEL(image.get(), 5, kMeterTop + 150, stripColour(7));
}

TEST(VuMeterVRTest, NewMeterFallsFromOneByOneStepPerRedraw)
{
    Owned<CBitmap> onBitmap(makeStripBitmap(kWidth, kBandHeight, kBands));
    auto* meter = new CVuMeterVR(kLedRect, onBitmap.get(), nullptr, kBands, false, false, kVerticalStyle);
    Owned<CFrame> frame = frameWith(meter, kWidth, 220);
    EXPECT_FLOAT_EQ(meter->getOldValue(), 1.f);
    meter->setValue(0.f);
    // 1.0 - 0.1 k per redraw, down to 0, where it stays.
    for (int redraw = 1; redraw <= 12; ++redraw) {
        render(frame.get());
        EXPECT_NEAR(meter->getOldValue(), std::max(0.0, 1.0 - 0.1 * redraw), 1e-5) << "redraw " << redraw;
    }
}

TEST(VuMeterVRTest, FallsFromEightTenthsInTenthsThenRisesAtOnce)
{
    Owned<CBitmap> onBitmap(makeStripBitmap(kWidth, kBandHeight, kBands));
    auto* meter = new CVuMeterVR(kLedRect, onBitmap.get(), nullptr, kBands, false, false, kVerticalStyle);
    Owned<CFrame> frame = frameWith(meter, kWidth, 220);
    meter->setValue(0.8f);
    render(frame.get()); // 0.9: still falling from the initial 1.0
    render(frame.get()); // 0.8
    EXPECT_NEAR(meter->getOldValue(), 0.8, 1e-6);
    meter->setValue(0.f);
    for (int redraw = 1; redraw <= 9; ++redraw) {
        render(frame.get());
        EXPECT_NEAR(meter->getOldValue(), std::max(0.0, 0.8 - 0.1 * redraw), 1e-5) << "redraw " << redraw;
    }
    meter->setValue(0.6f);
    render(frame.get());
    EXPECT_FLOAT_EQ(meter->getOldValue(), 0.6f);
}

TEST(VuMeterVRTest, NoLedsDrawsNothing)
{
    Owned<CBitmap> onBitmap(makeStripBitmap(kWidth, kBandHeight, kBands));
    Owned<CBitmap> offBitmap(makeStripBitmap(kWidth, kBandHeight, kBands));
    auto* meter = new CVuMeterVR(kLedRect, onBitmap.get(), offBitmap.get(), 0, false, false, kVerticalStyle);
    Owned<CFrame> frame = frameWith(meter, kWidth, 220);
    meter->setValue(0.5f);
    Surface image = render(frame.get());
    EXPECT_PIXEL(image.get(), 5, kMeterTop + 5, kNothing);
    EXPECT_PIXEL(image.get(), 5, kMeterTop + 195, kNothing);
    EXPECT_FALSE(meter->isDirty());
}

TEST(VuMeterVRTest, NoOnBitmapDrawsNothingAndStaysDirty)
{
    Owned<CBitmap> offBitmap(makeStripBitmap(kWidth, kBandHeight, kBands));
    auto* meter = new CVuMeterVR(kLedRect, nullptr, offBitmap.get(), kBands, false, false, kVerticalStyle);
    Owned<CFrame> frame = frameWith(meter, kWidth, 220);
    meter->setDirty();
    Surface image = render(frame.get());
    EXPECT_PIXEL(image.get(), 5, kMeterTop + 5, kNothing);
    EXPECT_TRUE(meter->isDirty());
    EXPECT_FLOAT_EQ(meter->getOldValue(), 1.f);
}

// The needle strip: 80 frames of 65 pixels, the meter one frame high.
constexpr int kNeedleFrames = 80;
constexpr int kNeedleFrameHeight = 65;

struct NeedleCase
{
    const char* name;
    bool inverted;
    double frameHeight;
    double frameCount;
    float value;
    int expectedFrame;
};

// p = floor((count - 1) * height * s), offset = p - (p mod 65); s = value,
// or inverted s = 52/80 - value * 52/80 = 0.65 (1 - value).
const NeedleCase kNeedleCases[] = {
    {"Zero", false, 65, 80, 0.f, 0},
    // floor(5135 * 0.5) = 2567, 2567 - 32 = 2535 -> frame 39.
    {"Half", false, 65, 80, 0.5f, 39},
    // 5135 - 0 -> frame 79.
    {"One", false, 65, 80, 1.f, 79},
    // floor(5135 * 0.65) = 3337, 3337 - 22 = 3315 -> frame 51.
    {"InvertedZeroRestsBelowZeroFrame", true, 65, 80, 0.f, 51},
    // floor(5135 * 0.325) = 1668, 1668 - 43 = 1625 -> frame 25.
    {"InvertedHalf", true, 65, 80, 0.5f, 25},
    // s = 0.
    {"InvertedOne", true, 65, 80, 1.f, 0},
    {"NegativeValue", false, 65, 80, -0.5f, 0},
    {"FrameHeightZero", false, 0, 80, 0.5f, 0},
    // floor(79 * 0.5 * 0.5) = 19 would be snapped modulo trunc(0.5) = 0.
    {"FrameHeightBelowOnePixel", false, 0.5, 80, 0.5f, 0},
    // 52 / 0 is infinite.
    {"InvertedFrameCountZero", true, 65, 0, 0.5f, 0},
    {"FrameCountZero", false, 65, 0, 0.5f, 0},
};

class VuMeterNeedleTest : public ::testing::TestWithParam<NeedleCase>
{
};

TEST_P(VuMeterNeedleTest, ShowsTheFrameTheValueSelects)
{
    const NeedleCase& c = GetParam();
    Owned<CBitmap> strip(makeStripBitmap(kWidth, kNeedleFrameHeight, kNeedleFrames));
    auto* meter = new CVuMeterVR(CRect(0, kMeterTop, kWidth, kMeterTop + kNeedleFrameHeight), strip.get(),
                                 nullptr, kNeedleFrames, c.inverted, true, kVerticalStyle);
    Owned<CFrame> frame = frameWith(meter, kWidth, kMeterTop + kNeedleFrameHeight);
    EXPECT_EQ(meter->getZeroFrame(), 52.0);
    EXPECT_EQ(meter->getFrameHeight(), 65.0);
    EXPECT_EQ(meter->getFrameCount(), 80.0);
    meter->setFrameHeight(c.frameHeight);
    meter->setFrameCount(c.frameCount);
    meter->setMin(-1.f);
    meter->setValue(c.value);

    Surface image = render(frame.get());
    // Top and bottom row: the offset is exactly the frame's top.
    EXPECT_PIXEL(image.get(), 5, kMeterTop, stripColour(c.expectedFrame));
    EXPECT_PIXEL(image.get(), 5, kMeterTop + kNeedleFrameHeight - 1, stripColour(c.expectedFrame));
    // No decay, no clamping: the displayed value keeps its initial 1.0.
    EXPECT_FLOAT_EQ(meter->getOldValue(), 1.f);
    EXPECT_FLOAT_EQ(meter->getValue(), c.value);
    EXPECT_FALSE(meter->isDirty());
}

INSTANTIATE_TEST_SUITE_P(Meter, VuMeterNeedleTest, ::testing::ValuesIn(kNeedleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VuMeterVRTest, InvertedRestFrameFollowsZeroFrame)
{
    // zeroFrame 45 of 90 frames of 70: s = 0.5, floor(89 * 70 * 0.5) = 3115,
    // 3115 - 35 = 3080 -> frame 44.
    Owned<CBitmap> strip(makeStripBitmap(kWidth, 70, 90));
    auto* meter =
        new CVuMeterVR(CRect(0, 0, kWidth, 70), strip.get(), nullptr, 90, true, true, kVerticalStyle);
    Owned<CFrame> frame = frameWith(meter, kWidth, 70);
    meter->setFrameHeight(70);
    meter->setZeroFrame(45);
    meter->setFrameCount(90);
    meter->setValue(0.f);
    Surface image = render(frame.get());
    EXPECT_PIXEL(image.get(), 5, 0, stripColour(44));
    EXPECT_PIXEL(image.get(), 5, 69, stripColour(44));
}

TEST(VuMeterVRTest, AnswersTypeQueryAsTheMeter)
{
    Owned<CVuMeterVR> meter(new CVuMeterVR(kLedRect, nullptr, nullptr, kBands, true, true, kVerticalStyle));
    EXPECT_TRUE(meter->isInvertedMode());
    EXPECT_TRUE(meter->isAnalogMode());
    EXPECT_TRUE(meter->isTypeOf("CVuMeter"));
    EXPECT_FALSE(meter->isTypeOf("CVuMeterVR"));
}

} // namespace
} // namespace GuiTest

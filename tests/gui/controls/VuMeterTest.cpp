// The VU meter's drawing: which LED rows are lit for a value, along y and
// along x, and the shown level falling on the frame's idle ticks.
#include <string>

#include "CVuMeter.h"
#include "ControlTestFrame.h"

namespace GuiTest {
namespace {

const CColor kLit = kGreenCColor;
const CColor kUnlit = kGreyCColor;
constexpr int kLeds = 10;
constexpr int kLength = 200;
constexpr int kThickness = 10;
// The meter sits at (5, 5) in the frame.
constexpr int kOrigin = 5;

struct MeterSetup
{
    explicit MeterSetup(int32_t style)
    {
        const bool vertical = style == kVertical;
        const int width = vertical ? kThickness : kLength;
        const int height = vertical ? kLength : kThickness;
        Owned<CBitmap> on(makeSolidBitmap(width, height, kLit));
        Owned<CBitmap> off(makeSolidBitmap(width, height, kUnlit));
        meter = new CVuMeter(CRect(kOrigin, kOrigin, kOrigin + width, kOrigin + height), on.get(), off.get(),
                             kLeds, style);
        frame = frameWith(meter, kLength + 2 * kOrigin, kLength + 2 * kOrigin);
    }

    // The first lit pixel along the meter, in meter coordinates; kLength if none.
    int firstLit(bool vertical)
    {
        Surface image = render(frame.get());
        const int across = kOrigin + kThickness / 2;
        for (int along = 0; along < kLength; ++along) {
            const int pixel = vertical ? along : kLength - 1 - along;
            const CColor c = vertical ? pixelAt(image.get(), across, kOrigin + pixel)
                                      : pixelAt(image.get(), kOrigin + pixel, across);
            if (closeTo(c, kLit)) {
                return along;
            }
        }
        return kLength;
    }

    CVuMeter* meter;
    Owned<CFrame> frame;
};

struct LevelCase
{
    const char* name;
    float value;
    // Rows from the top (or columns from the right) that stay unlit.
    int unlit;
};

// unlit rows = (int)(10 * (1 - value) + 0.5) / 10 * 200.
const LevelCase kLevels[] = {
    {"Half", 0.5f, 100},                // 5 + 0.5 -> 5 LEDs off
    {"RoundsToNearestLed", 0.26f, 140}, // 7.4 + 0.5 -> 7
    {"AlmostFull", 0.94f, 20},          // 0.6 + 0.5 -> 1
    {"Full", 0.96f, 0},                 // 0.4 + 0.5 -> 0
    {"AlmostEmpty", 0.04f, 200},        // 9.6 + 0.5 -> 10
};

class VuMeterLevelTest : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P(VuMeterLevelTest, LightsTheLedsUpToTheValueVertically)
{
    MeterSetup setup(kVertical);
    setup.meter->setOldValue(0.f); // nothing left to fall from
    setup.meter->setValue(GetParam().value);
    EXPECT_EQ(setup.firstLit(true), GetParam().unlit);
}

TEST_P(VuMeterLevelTest, LightsTheLedsFromTheLeftHorizontally)
{
    MeterSetup setup(kHorizontal);
    setup.meter->setOldValue(0.f);
    setup.meter->setValue(GetParam().value);
    EXPECT_EQ(setup.firstLit(false), GetParam().unlit);
}

INSTANTIATE_TEST_SUITE_P(Levels, VuMeterLevelTest, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VuMeterTest, LitLedsShowTheLitBitmapsOwnRows)
{
    // A lit bitmap of two halves tells whether rows 100..199 come from its own rows 100..199.
    Owned<CBitmap> on(makeStripBitmap(kThickness, kLength / 2, 2, {kRedCColor, kLit}));
    Owned<CBitmap> off(makeSolidBitmap(kThickness, kLength, kUnlit));
    auto* meter = new CVuMeter(CRect(kOrigin, kOrigin, kOrigin + kThickness, kOrigin + kLength), on.get(),
                               off.get(), kLeds);
    Owned<CFrame> frame = frameWith(meter, 20, 210);
    meter->setOldValue(0.f);
    meter->setValue(0.5f);
    Surface image = render(frame.get());
    EXPECT_TRUE(pixelIs(image.get(), 10, kOrigin + 99, kUnlit));
    EXPECT_TRUE(pixelIs(image.get(), 10, kOrigin + 100, kLit));
    EXPECT_TRUE(pixelIs(image.get(), 10, kOrigin + 199, kLit));
}

TEST(VuMeterTest, FallsByOneStepAFrameOnIdleTicks)
{
    ManualRunLoop loop;
    MeterSetup setup(kVertical);
    setup.frame->setRunLoop(&loop);
    setup.meter->setValue(1.f);
    EXPECT_EQ(setup.firstLit(true), 0);

    // From 1 down to 0 by 0.1 a drawing: one more LED (20 rows) off each time.
    setup.meter->setValue(0.f);
    for (int frameNumber = 1; frameNumber <= kLeds; ++frameNumber) {
        setup.frame->takeInvalidRect();
        loop.fireTimers();
        EXPECT_TRUE(setup.frame->takeInvalidRect().rectOverlap(setup.meter->getViewSize())) << frameNumber;
        EXPECT_EQ(setup.firstLit(true), frameNumber * 20) << frameNumber;
    }
    // Once the shown level has reached the value the meter stops asking to
    // be redrawn; rounding may leave one more tiny step.
    bool settled = false;
    for (int extra = 0; extra < 3 && !settled; ++extra) {
        setup.frame->takeInvalidRect();
        loop.fireTimers();
        settled = setup.frame->takeInvalidRect().isEmpty();
        setup.firstLit(true);
    }
    EXPECT_TRUE(settled);
}

} // namespace
} // namespace GuiTest

// LED meters built by the factory inside the plug-in's editor, drawn again
// and again offscreen as the window's idle redraws would: the shown level
// falls by one decay step a drawing, in whole LEDs, and settles on the
// value. Strips of solid colours tell the LEDs apart.
#include "InProcessSupport.h"

namespace FactoryTests {
namespace {

constexpr int kLeds = 8;
constexpr int kLedHeight = 12; // strips 96 pixels high
constexpr int kMeterX = 0, kInvertedMeterX = 20, kMeterWidth = 10;
constexpr Steinberg::Vst::ParamID kShown = 0; // the effect's first control, 0..1

const char* const kMeters = R"(
    <view class="CVuMeter" custom-view-name="MeterView" origin="0, 0" size="10, 96" bitmap="on" off-bitmap="off" num-led="8" control-tag="0"/>
    <view class="CVuMeter" custom-view-name="InvertedMeterView" origin="20, 0" size="10, 96" bitmap="on" off-bitmap="off" num-led="8" control-tag="0"/>
)";

CColor onColour(int led) { return CColor(static_cast<uint8_t>(40 + 25 * led), 200, 40); }
CColor offColour(int led) { return CColor(40, 40, static_cast<uint8_t>(40 + 25 * led)); }

class LedMeters : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(processor.get());
        std::vector<CColor> on, off;
        for (int led = 0; led < kLeds; ++led) {
            on.push_back(onColour(led));
            off.push_back(offColour(led));
        }
        writeStrip(directory, "on", kMeterWidth, kLedHeight, on);
        writeStrip(directory, "off", kMeterWidth, kLedHeight, off);
        editor = std::make_unique<OffscreenEditor>(processor.get(), directory,
                                                   descriptionText(kMeters, "40, 100"));
        ASSERT_TRUE(editor->open());
    }

    // How many LEDs, counted from the unlit end, show their unlit colour;
    // -1 if an LED shows neither of its colours.
    int unlitLeds(cairo_surface_t* picture, bool inverted) const
    {
        int unlit = 0;
        for (int step = 0; step < kLeds; ++step) {
            const int led = inverted ? kLeds - 1 - step : step;
            const int x = (inverted ? kInvertedMeterX : kMeterX) + kMeterWidth / 2;
            const CColor found = GuiTest::pixelAt(picture, x, led * kLedHeight + kLedHeight / 2);
            if (GuiTest::closeTo(found, offColour(led))) {
                ++unlit;
            } else if (!GuiTest::closeTo(found, onColour(led))) {
                return -1;
            }
        }
        return unlit;
    }

    ProcessorHolder processor;
    GuiTest::TempDirectory directory;
    std::unique_ptr<OffscreenEditor> editor;
};

// From the meter's first shown level 1, with step 0.1 towards 0.5:
// 0.9, 0.8, 0.7, 0.6, 0.5, 0.5 are unlit shares 0.1, 0.2, 0.3, 0.4, 0.5, 0.5,
// rounded to whole LEDs of 8: trunc(8 s + 0.5) = 1, 2, 2, 3, 4, 4.
TEST_F(LedMeters, FallOneStepADrawingInWholeLeds)
{
    processor->setParamNormalized(kShown, 0.5);
    const int expected[] = {1, 2, 2, 3, 4, 4};
    for (int drawing = 0; drawing < 6; ++drawing) {
        GuiTest::Surface picture = GuiTest::render(editor->frame());
        EXPECT_EQ(unlitLeds(picture.get(), false), expected[drawing]) << "drawing " << drawing;
        EXPECT_EQ(unlitLeds(picture.get(), true), expected[drawing]) << "drawing " << drawing;
    }
}

// Settled at 0.5: rows 0..47 of the off strip above rows 48..95 of the on
// strip; inverted, rows 0..47 of the on strip above rows 48..95 of the off
// strip. So each LED shows its own row of either strip.
TEST_F(LedMeters, ShowTheirOwnRowsOfEitherStripOnceSettled)
{
    processor->setParamNormalized(kShown, 0.5);
    GuiTest::Surface picture;
    for (int drawing = 0; drawing < 8; ++drawing) {
        picture = GuiTest::render(editor->frame());
    }
    for (int led = 0; led < kLeds; ++led) {
        const int y = led * kLedHeight + kLedHeight / 2;
        EXPECT_PIXEL(picture.get(), kMeterX + 5, y, led < 4 ? offColour(led) : onColour(led));
        EXPECT_PIXEL(picture.get(), kInvertedMeterX + 5, y, led < 4 ? onColour(led) : offColour(led));
    }
}

// A rising level shows at once: 0.6 after 0.5 is unlit share 0.4, 3 LEDs.
TEST_F(LedMeters, ShowARisingLevelAtOnce)
{
    processor->setParamNormalized(kShown, 0.5);
    for (int drawing = 0; drawing < 8; ++drawing) {
        GuiTest::render(editor->frame());
    }
    processor->setParamNormalized(kShown, 0.6);
    GuiTest::Surface picture = GuiTest::render(editor->frame());
    EXPECT_EQ(unlitLeds(picture.get(), false), 3);
    EXPECT_EQ(unlitLeds(picture.get(), true), 3);
}

} // namespace
} // namespace FactoryTests

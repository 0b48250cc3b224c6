// The film-strip knob: which image a value shows, the inverted strip, the
// image height shared out from the strip, and turning it like any knob.
#include <string>

#include "CAnimKnob.h"
#include "ControlTestFrame.h"

namespace GuiTest {
namespace {

// Eleven images of 20 x 10 make a strip 110 pixels high, and each image exactly fills the 20 x 10
// knob rectangle.
constexpr int kImages = 11;
constexpr int kImageWidth = 20;
constexpr int kImageHeight = 10;
// The knob sits at (10, 10) in a 40 x 30 frame; (20, 15) is its middle.
const CRect kKnobRect(10, 10, 30, 20);
constexpr int kProbeX = 20;
constexpr int kProbeY = 15;

// One row of kImageCases; name also becomes the test's name suffix, so each must be a unique
// identifier.
struct ImageCase
{
    const char* name;
    float value;
    bool inverse;
    int expectedImage;
};

// image = (int)(v * (11 - 1) + 0.5), with v = 1 - value when inverted.
const ImageCase kImageCases[] = {
    {"Minimum", 0.f, false, 0},         {"Maximum", 1.f, false, 10},
    {"Middle", 0.5f, false, 5},      // 5.0 + 0.5 -> 5
    {"RoundsDown", 0.14f, false, 1}, // 1.4 + 0.5 = 1.9 -> 1
    {"RoundsUp", 0.16f, false, 2},   // 1.6 + 0.5 = 2.1 -> 2
    {"InvertedMinimum", 0.f, true, 10}, {"InvertedMaximum", 1.f, true, 0},
    {"Inverted", 0.26f, true, 7}, // 1 - 0.26 = 0.74: 7.4 + 0.5 = 7.9 -> 7
};

class AnimKnobImageTest : public ::testing::TestWithParam<ImageCase>
{
};

// Renders the frame and checks the knob's middle pixel against the colour stripColour gives for
// the expected image index.
TEST_P(AnimKnobImageTest, ShowsTheImageTheValueSelects)
{
    const ImageCase& c = GetParam();
    Owned<CBitmap> strip(makeStripBitmap(kImageWidth, kImageHeight, kImages));
    auto* knob = new CAnimKnob(kKnobRect, nullptr, 1, kImages, kImageHeight, strip.get());
    Owned<CFrame> frame = frameWith(knob, 40, 30);
    knob->setInverseBitmap(c.inverse);
    knob->setValue(c.value);
    Surface image = render(frame.get());
    EXPECT_TRUE(pixelIs(image.get(), kProbeX, kProbeY, stripColour(c.expectedImage)));
}

// The name lambda turns each row into its own test, such as Strip/AnimKnobImageTest.RoundsUp.
INSTANTIATE_TEST_SUITE_P(Strip, AnimKnobImageTest, ::testing::ValuesIn(kImageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An image height of 0 makes the knob derive it from the strip: 110 / 11 = 10.
TEST(AnimKnobTest, SharesTheStripHeightOutWhenNoImageHeightIsGiven)
{
    Owned<CBitmap> strip(makeStripBitmap(kImageWidth, kImageHeight, kImages));
    auto* knob = new CAnimKnob(kKnobRect, nullptr, 1, kImages, 0, strip.get());
    Owned<CFrame> frame = frameWith(knob, 40, 30);
    EXPECT_EQ(knob->getHeightOfOneImage(), kImageHeight); // 110 / 11

    // This knob gets its strip only after construction, so the height must still be derived once
    // the background is set; value 1 then shows the last image, 10.
    auto* later = new CAnimKnob(kKnobRect, nullptr, 2, kImages, 0, nullptr);
    frame->addView(later);
    later->setBackground(strip.get());
    later->setValue(1.f);
    Surface image = render(frame.get());
    EXPECT_TRUE(pixelIs(image.get(), kProbeX, kProbeY, stripColour(10)));
}

// In linear mode a 100-pixel upward drag gives 0.5, which selects image 5 (5.0 + 0.5 -> 5).
TEST(AnimKnobTest, TurnsWithTheMouseLikeAKnob)
{
    Owned<CBitmap> strip(makeStripBitmap(kImageWidth, kImageHeight, kImages));
    auto* knob = new CAnimKnob(kKnobRect, nullptr, 1, kImages, kImageHeight, strip.get());
    Owned<CFrame> frame = frameWith(knob, 40, 30);
    frame->setKnobMode(kLinearMode);
    drag(frame.get(), CPoint(kProbeX, kProbeY), CPoint(kProbeX, kProbeY - 100)); // 100 of 200 pixels
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
    Surface image = render(frame.get());
    EXPECT_TRUE(pixelIs(image.get(), kProbeX, kProbeY, stripColour(5)));

    // Checked through a CView pointer: the knob answers as a CKnob and also offers
    // IMultiBitmapControl.
    const CView* view = knob;
    EXPECT_TRUE(view->isTypeOf("CKnob"));
    EXPECT_NE(dynamic_cast<const IMultiBitmapControl*>(view), nullptr);
}

} // namespace
} // namespace GuiTest

// The attributes each control class adds, read through the class's creator
// chain: a knob also reads what every control and view reads.
#include <gtest/gtest.h>

#include <string>

#include "CAnimKnob.h"
#include "CKickButton.h"
#include "CSlider.h"
#include "CTextEdit.h"
#include "CVuMeter.h"
#include "CXYPad.h"
#include "DescriptionTestSupport.h"

namespace {

using namespace DescriptionTest;

// Each parameter is an AttributeCase made of a name, the view's XML and a check run against the
// view built from that XML.
class ControlAttributes : public AttributeCases
{
};

TEST_P(ControlAttributes, BuildAsDescribed) { buildAndCheck(); }

// Angles: 90 degrees = pi / 2 = 1.5707963 rad, 180 degrees = pi = 3.1415927 rad.
// The strip bitmap is 12 tall: three images of 4, or two of 6.
INSTANTIATE_TEST_SUITE_P(
    Knobs, ControlAttributes,
    ::testing::Values(
        AttributeCase{"KnobAttributes",
                      R"(<view class="CKnob" handle-color="#ff8000" angle-start="90" angle-range="180"
                             value-inset="4" zoom-factor="5" handle-bitmap="handle" min-value="2"/>)",
                      [](CView& v) {
                          auto& knob = as<CKnob>(v);
                          // "#ff8000" reads as red 0xff = 255, green 0x80 = 128, blue 0x00 = 0.
                          EXPECT_EQ(knob.getColorHandle(), CColor(255, 128, 0));
                          // Angles are given in degrees and stored in radians, so 90 becomes pi /
                          // 2.
                          EXPECT_FLOAT_EQ(knob.getStartAngle(), 1.5707963f);
                          EXPECT_FLOAT_EQ(knob.getRangeAngle(), 3.1415927f);
                          EXPECT_EQ(knob.getInsetValue(), 4);
                          EXPECT_EQ(knob.getZoomFactor(), 5);
                          ASSERT_NE(knob.getHandleBitmap(), nullptr);
                          // "handle" names a 10 x 10 bitmap from the description; the CVuMeter
                          // case sees the same size through its off-bitmap.
                          EXPECT_EQ(knob.getHandleBitmap()->getSize(), CPoint(10, 10));
                          // min-value is a control attribute, so this shows the knob reading
                          // through the control part of its creator chain.
                          EXPECT_EQ(knob.getMin(), 2);
                      }},
        AttributeCase{"KnobZoomMustBePositive", R"(<view class="CKnob" zoom-factor="0"/>)",
                      [](CView& v) { EXPECT_EQ(as<CKnob>(v).getZoomFactor(), 10); }},
        AttributeCase{"KnobBackgroundOffset", R"(<view class="CKnob" background-offset="2, 3"/>)",
                      [](CView& v) { EXPECT_EQ(as<CKnob>(v).getOffset(), CPoint(2, 3)); }},
        AttributeCase{"AnimKnobSharesTheStripOut",
                      R"(<view class="CAnimKnob" bitmap="strip" sub-pixmaps="3"/>)",
                      [](CView& v) {
                          // With no height-of-one-image, the height comes from the 12-tall strip
                          // divided by sub-pixmaps: 12 / 3 = 4.
                          auto& knob = as<CAnimKnob>(v);
                          EXPECT_EQ(knob.getNumSubPixmaps(), 3);
                          EXPECT_EQ(knob.getHeightOfOneImage(), 4);
                          EXPECT_FALSE(knob.getInverseBitmap());
                      }},
        AttributeCase{"AnimKnobExplicitHeightWins",
                      R"(<view class="CAnimKnob" bitmap="strip" sub-pixmaps="3" height-of-one-image="6"
                             inverse-bitmap="true"/>)",
                      [](CView& v) {
                          // An explicit height of 6 replaces the 12 / 3 = 4 that would otherwise
                          // be derived.
                          auto& knob = as<CAnimKnob>(v);
                          EXPECT_EQ(knob.getHeightOfOneImage(), 6);
                          EXPECT_TRUE(knob.getInverseBitmap());
                      }},
        AttributeCase{"AnimKnobReadsKnobAttributes",
                      R"(<view class="CAnimKnob" angle-range="180" background-offset="0, 4"/>)",
                      [](CView& v) {
                          // CAnimKnob accepts the CKnob attributes: 180 degrees gives pi, and the
                          // offset is read as a point.
                          EXPECT_FLOAT_EQ(as<CAnimKnob>(v).getRangeAngle(), 3.1415927f);
                          EXPECT_EQ(as<CAnimKnob>(v).getOffset(), CPoint(0, 4));
                      }}),
    caseName);

// Style combines an orientation bit with a start-side bit. A plain CSlider starts horizontal from
// the left and CVerticalSlider from the bottom. Reversal flips the side (left to right, top to
// bottom), and an orientation value the reader does not know leaves the class default untouched.
INSTANTIATE_TEST_SUITE_P(
    Sliders, ControlAttributes,
    ::testing::Values(
        AttributeCase{"SliderDefaultsToHorizontalFromTheLeft", R"(<view class="CSlider"/>)",
                      [](CView& v) { EXPECT_EQ(as<CSlider>(v).getStyle(), kHorizontal | kLeft); }},
        AttributeCase{"SliderVerticalReversed",
                      R"(<view class="CSlider" orientation="vertical" reverse-orientation="true"/>)",
                      [](CView& v) { EXPECT_EQ(as<CSlider>(v).getStyle(), kVertical | kBottom); }},
        AttributeCase{"VerticalSliderKeepsItsBottomStart", R"(<view class="CVerticalSlider"/>)",
                      [](CView& v) { EXPECT_EQ(as<CSlider>(v).getStyle(), kVertical | kBottom); }},
        AttributeCase{"VerticalSliderNotReversed",
                      R"(<view class="CVerticalSlider" reverse-orientation="false"/>)",
                      [](CView& v) { EXPECT_EQ(as<CSlider>(v).getStyle(), kVertical | kTop); }},
        AttributeCase{"HorizontalSliderReversed",
                      R"(<view class="CHorizontalSlider" reverse-orientation="true"/>)",
                      [](CView& v) { EXPECT_EQ(as<CSlider>(v).getStyle(), kHorizontal | kRight); }},
        AttributeCase{"TurningKeepsTheReversal", R"(<view class="CSlider" orientation="vertical"/>)",
                      [](CView& v) { EXPECT_EQ(as<CSlider>(v).getStyle(), kVertical | kTop); }},
        AttributeCase{"UnknownOrientationIgnored",
                      R"(<view class="CVerticalSlider" orientation="diagonal"/>)",
                      [](CView& v) { EXPECT_EQ(as<CSlider>(v).getStyle(), kVertical | kBottom); }},
        AttributeCase{
            "SliderOffsetsHandleAndZoom",
            R"(<view class="CSlider" handle-bitmap="handle" handle-offset="2, 3" bitmap-offset="4, 5"
                             zoom-factor="4"/>)",
            [](CView& v) {
                // handle-offset and bitmap-offset land in separate fields, the first in
                // getOffsetHandle and the second in getOffset.
                auto& slider = as<CSlider>(v);
                ASSERT_NE(slider.getHandle(), nullptr);
                EXPECT_EQ(slider.getOffsetHandle(), CPoint(2, 3));
                EXPECT_EQ(slider.getOffset(), CPoint(4, 5));
                EXPECT_EQ(slider.getZoomFactor(), 4);
            }}),
    caseName);

// The kick button's two images share its height unless told otherwise.
INSTANTIATE_TEST_SUITE_P(
    ButtonMeterPad, ControlAttributes,
    ::testing::Values(
        AttributeCase{"KickButtonImageIsTheViewHeight", R"(<view class="CKickButton" size="20, 40"/>)",
                      [](CView& v) { EXPECT_EQ(as<CKickButton>(v).getHeightOfOneImage(), 40); }},
        AttributeCase{"KickButtonExplicitHeightAndOffset",
                      R"(<view class="CKickButton" size="20, 40" height-of-one-image="20"
                             background-offset="1, 2"/>)",
                      [](CView& v) {
                          // The explicit 20 replaces the default of the view's height of 40, so
                          // the button's two images can stack in one bitmap of 40.
                          EXPECT_EQ(as<CKickButton>(v).getHeightOfOneImage(), 20);
                          EXPECT_EQ(as<CKickButton>(v).getOffset(), CPoint(1, 2));
                      }},
        AttributeCase{"VuMeter",
                      R"(<view class="CVuMeter" bitmap="red" off-bitmap="handle" num-led="12"
                             orientation="horizontal" decrease-step-value="0.05"/>)",
                      [](CView& v) {
                          // orientation "horizontal" yields kHorizontal alone, with no start-side
                          // bit. 0.05 is compared exactly because the expected literal is the same
                          // float value.
                          auto& meter = as<CVuMeter>(v);
                          ASSERT_NE(meter.getOffBitmap(), nullptr);
                          EXPECT_EQ(meter.getOffBitmap()->getSize(), CPoint(10, 10));
                          EXPECT_EQ(meter.getNbLed(), 12);
                          EXPECT_EQ(meter.getStyle(), kHorizontal);
                          EXPECT_EQ(meter.getDecreaseStepValue(), 0.05f);
                      }},
        AttributeCase{"VuMeterBadValuesIgnored",
                      R"(<view class="CVuMeter" num-led="-2" orientation="up" decrease-step-value="fast"/>)",
                      [](CView& v) {
                          // None of the three values is taken, so the expected values are 0 LEDs,
                          // kVertical and a step of 0.1.
                          auto& meter = as<CVuMeter>(v);
                          EXPECT_EQ(meter.getNbLed(), 0);
                          EXPECT_EQ(meter.getStyle(), kVertical);
                          EXPECT_EQ(meter.getDecreaseStepValue(), 0.1f);
                      }},
        AttributeCase{"XYPadStopsTrackingOnExit",
                      R"(<view class="CXYPad" stop-tracking-on-mouse-exit="true" font-color="ink"/>)",
                      [](CView& v) {
                          EXPECT_TRUE(as<CXYPad>(v).getStopTrackingOnMouseExit());
                          // "ink" is a named colour that the description resolves to (0x10, 0x20,
                          // 0x30); the same name gives the same colour in the CParamDisplay cases.
                          EXPECT_EQ(as<CXYPad>(v).getFontColor(), CColor(0x10, 0x20, 0x30));
                      }}),
    caseName);

// Style bits: round rect 0x8000, no frame 0x4000, no text 0x0800.
INSTANTIATE_TEST_SUITE_P(
    Text, ControlAttributes,
    ::testing::Values(
        AttributeCase{"ParamDisplay",
                      R"(<view class="CParamDisplay" back-color="panel" frame-color="#010203" font-color="ink"
                             font="label" frame-width="2" round-rect-radius="3" style-round-rect="true"
                             style-no-frame="true" text-alignment="left" value-precision="2"
                             transparent="true"/>)",
                      [](CView& v) {
                          // Colours may be named ("panel", "ink") or hex ("#010203"), and the font
                          // name "label" resolves to a Serif font of size 11.
                          auto& display = as<CParamDisplay>(v);
                          EXPECT_EQ(display.getBackColor(), CColor(0x20, 0x24, 0x2a));
                          EXPECT_EQ(display.getFrameColor(), CColor(1, 2, 3));
                          EXPECT_EQ(display.getFontColor(), CColor(0x10, 0x20, 0x30));
                          EXPECT_EQ(display.getFont().name, "Serif");
                          EXPECT_EQ(display.getFont().size, 11);
                          EXPECT_EQ(display.getFrameWidth(), 2);
                          EXPECT_EQ(display.getRoundRectRadius(), 3);
                          // 0xC000 is round rect 0x8000 together with no frame 0x4000.
                          EXPECT_EQ(display.getStyle(), 0xC000);
                          EXPECT_EQ(display.getHoriAlign(), kLeftText);
                          EXPECT_EQ(display.getPrecision(), 2);
                          EXPECT_TRUE(display.getTransparency());
                      }},
        AttributeCase{"ParamDisplayStyleFalseLeavesBitClear",
                      R"(<view class="CParamDisplay" style-no-text="true" style-round-rect="false"/>)",
                      [](CView& v) { EXPECT_EQ(as<CParamDisplay>(v).getStyle(), 0x0800); }},
        AttributeCase{
            "ParamDisplayBadValuesIgnored",
            R"(<view class="CParamDisplay" font="title" text-alignment="middle" value-precision="300"
                             frame-width="-1" back-color="#12"/>)",
            [](CView& v) {
                // Each bad value keeps the default. The unknown font name gives a default
                // CFontDesc, "middle" keeps centred text, a precision of 300 keeps 4, a width of
                // -1 keeps 1, and the too-short "#12" keeps black.
                auto& display = as<CParamDisplay>(v);
                EXPECT_EQ(display.getFont(), CFontDesc());
                EXPECT_EQ(display.getHoriAlign(), kCenterText);
                EXPECT_EQ(display.getPrecision(), 4);
                EXPECT_EQ(display.getFrameWidth(), 1);
                EXPECT_EQ(display.getBackColor(), kBlackCColor);
            }},
        AttributeCase{"TextLabelTitle", R"(<view class="CTextLabel" title="Rate" text-alignment="right"/>)",
                      [](CView& v) {
                          EXPECT_EQ(as<CTextLabel>(v).getText(), "Rate");
                          EXPECT_EQ(as<CTextLabel>(v).getHoriAlign(), kRightText);
                      }},
        AttributeCase{"TextEditIsALabelAndAControl",
                      R"(<view class="CTextEdit" title="12.5" control-tag="Rate"/>)",
                      [](CView& v) {
                          EXPECT_EQ(as<CTextEdit>(v).getText(), "12.5");
                          // The tag "Rate" is looked up by name and resolves to 3; as text it
                          // would fail as a leading integer.
                          EXPECT_EQ(as<CTextEdit>(v).getTag(), 3);
                      }}),
    caseName);

// Renders described views rather than only reading their attributes.
class SliderTravel : public ::testing::Test
{
protected:
    DescriptionFiles files;
};

// A 10 x 40 vertical slider with its minimum at the bottom shows its 10 x 10
// handle at the bottom end for value 0. With a handle offset of 5 the travel
// is 40 - 10 - 2 * 5 = 20 from y = 5, so the handle spans y = 25..35.
TEST_F(SliderTravel, HandleFollowsTheDescribedSizesAndOffset)
{
    // The second slider is the first moved 20 to the right with a handle offset of 5, so both can
    // be checked in one image at x = 5 and x = 25.
    Owned<UIDescription> description = files.loadTemplate(R"(
        <view class="CVerticalSlider" origin="0, 0" size="10, 40" handle-bitmap="handle"/>
        <view class="CVerticalSlider" origin="20, 0" size="10, 40" handle-bitmap="handle" handle-offset="0, 5"/>)");
    ASSERT_TRUE(description);
    Owned<CView> root(description->createView("T", nullptr));
    ASSERT_TRUE(root);
    Surface image = render(root.get());
    // At value 0 the handle fills the bottom 10 of the 40-tall travel, y = 30..40, so y = 35 is
    // green. y = 25 has alpha 0 because nothing is drawn there.
    EXPECT_TRUE(looksLike(pixelAt(image.get(), 5, 35), kGreen));
    EXPECT_EQ(pixelAt(image.get(), 5, 25).alpha, 0);

    // The offset handle spans y = 25..35, so y = 27 is green, while y = 37 below it and y = 22
    // above it stay transparent.
    EXPECT_TRUE(looksLike(pixelAt(image.get(), 25, 27), kGreen));
    EXPECT_EQ(pixelAt(image.get(), 25, 37).alpha, 0);
    EXPECT_EQ(pixelAt(image.get(), 25, 22).alpha, 0);
}

} // namespace

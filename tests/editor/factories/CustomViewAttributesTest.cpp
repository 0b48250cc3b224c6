// The custom view factory's reading of a node's attributes, asked directly
// of an in-process processor: sizes and places, tags and listeners, bitmaps
// by their stem, colours, style flags, whole and real numbers, orientation.
#include "CustomViewFixture.h"
#include "InProcessSupport.h"
#include "controls/CHorizontalSliderVR.h"
#include "controls/CKickButtonVR.h"
#include "controls/CKnobVR.h"
#include "controls/CVerticalSliderVR.h"
#include "controls/CXYPadVR.h"
#include "editor/FactoryAttributes.h"
#include "gui/CParamDisplay.h"
#include "gui/CSliderStyle.h"

namespace FactoryTests {
namespace {

using GuiTest::Owned;
using Steinberg::Vst::Quillon::parseCoordinatePair;

// Coordinate pairs

struct PairCase
{
    // One pair case: the text and the x and y it should read as.
    const char* name;
    const char* text;
    double x, y;
};

// Lets gtest print the case by its name.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class CoordinatePair : public testing::TestWithParam<PairCase>
{
};

// The parser reads whole numbers on each side of the first comma. "100.7,20" gives 100,20, "x,4"
// gives 0,4 and "3," gives 3,0. Without a comma, even the first number is dropped: "100" gives
// 0,0.
TEST_P(CoordinatePair, ReadsTwoWholeNumbersAroundTheFirstComma)
{
    const CPoint point = parseCoordinatePair(GetParam().text);
    EXPECT_EQ(point.x, GetParam().x);
    EXPECT_EQ(point.y, GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(
    Factory, CoordinatePair,
    testing::Values(PairCase{"TwoNumbers", "100,20", 100, 20}, PairCase{"NoComma", "100", 0, 0},
                    PairCase{"FractionCut", "100.7,20", 100, 20}, PairCase{"SpacesSkipped", " 7, 9", 7, 9},
                    PairCase{"ThirdNumberIgnored", "10,5,3", 10, 5}, PairCase{"TextReadsAsZero", "x,4", 0, 4},
                    PairCase{"Negative", "-3,2", -3, 2}, PairCase{"NothingAfterComma", "3,", 3, 0},
                    PairCase{"Empty", "", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Rectangle, tag, listener, bitmap

TEST_F(CustomViews, TheRectangleRunsFromTheOriginToTheOriginPlusTheSize)
{
    // The right and bottom edges are the origin plus the size: 10 + 100 = 110 and 5 + 20 = 25.
    Owned<CView> button =
        build("VireKickButton", attributesOf({{"size", "100,20"}, {"origin", "10,5"}, {"bitmap", "fader"}}));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getViewSize(), CRect(10, 5, 110, 25));
}

TEST_F(CustomViews, ASizeWithoutACommaIsAnEmptyRectangleAtTheOrigin)
{
    // The size without a comma reads as 0,0, so the rectangle collapses to the origin point.
    Owned<CView> button =
        build("VireKickButton", attributesOf({{"size", "100"}, {"origin", "10,5"}, {"bitmap", "fader"}}));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getViewSize(), CRect(10, 5, 10, 5));
}

TEST_F(CustomViews, ANumericControlTagIsTheTagAndTheDescriptionGivesTheListener)
{
    // The numeric text becomes the tag. The description is still asked for a listener under the
    // text "7".
    Owned<CView> view = build(
        "KnobSwitchView",
        attributesOf({{"size", "20,20"}, {"origin", "0,0"}, {"bitmap", "strip"}, {"control-tag", "7"}}));
    auto* knob = dynamic_cast<CKnobVR*>(view.get());
    ASSERT_TRUE(knob);
    EXPECT_EQ(knob->getTag(), 7);
    EXPECT_EQ(knob->getListener(), description->listener());
    EXPECT_EQ(description->listenerNames, std::vector<std::string>{"7"});
}

TEST_F(CustomViews, ANamedControlTagIsTagZeroWithTheDescriptionsListenerForTheName)
{
    // A name that is not a number gives tag 0, but the listener is still asked for under the name.
    Owned<CView> view = build(
        "KnobSwitchView",
        attributesOf({{"size", "20,20"}, {"origin", "0,0"}, {"bitmap", "strip"}, {"control-tag", "Rate"}}));
    auto* knob = dynamic_cast<CKnobVR*>(view.get());
    ASSERT_TRUE(knob);
    EXPECT_EQ(knob->getTag(), 0);
    EXPECT_EQ(knob->getListener(), description->listener());
    EXPECT_EQ(description->listenerNames, std::vector<std::string>{"Rate"});
}

TEST_F(CustomViews, WithoutAControlTagAControlHasNoTagAndNoListener)
{
    // Without control-tag, the tag is -1 and the description is never asked for a listener.
    Owned<CView> view =
        build("KnobSwitchView", attributesOf({{"size", "20,20"}, {"origin", "0,0"}, {"bitmap", "strip"}}));
    auto* knob = dynamic_cast<CKnobVR*>(view.get());
    ASSERT_TRUE(knob);
    EXPECT_EQ(knob->getTag(), -1);
    EXPECT_EQ(knob->getListener(), nullptr);
    EXPECT_TRUE(description->listenerNames.empty());
}

TEST_F(CustomViews, ABitmapIsTheResourceNamedByTheStemWithPngNotTheBitmapTablesEntry)
{
    // "fader" is looked up as the file fader.png. The background's 13x40 is the image's own size,
    // not the view's 13x20.
    Owned<CView> button =
        build("VireKickButton", attributesOf({{"size", "13,20"}, {"origin", "0,0"}, {"bitmap", "fader"}}));
    ASSERT_TRUE(button);
    EXPECT_EQ(description->bitmapFiles, std::vector<std::string>{"fader.png"});
    ASSERT_TRUE(button->getBackground());
    EXPECT_EQ(button->getBackground()->getSize(), CPoint(13, 40));
}

TEST_F(CustomViews, AKickButtonTakesItsBackgroundOffset)
{
    // background-offset is read as a coordinate pair, like origin.
    Owned<CView> view = build("VireKickButton", attributesOf({{"size", "13,20"},
                                                              {"origin", "0,0"},
                                                              {"bitmap", "fader"},
                                                              {"background-offset", "0,20"},
                                                              {"control-tag", "9"}}));
    auto* button = dynamic_cast<CKickButtonVR*>(view.get());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getOffset(), CPoint(0, 20));
    EXPECT_EQ(button->getTag(), 9);
}

// XY pad

struct StyleCase
{
    // One style case: the attribute's text (null when the attribute is absent) and whether the
    // style bit should be set.
    const char* name;
    const char* text; // null: attribute absent
    bool set;
};

void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class PadStyleFlag : public CustomViews, public testing::WithParamInterface<StyleCase>
{
protected:
    // The attribute is set only when the case has text, so Absent builds the pad without it. If
    // the view is not a pad, the function returns 0 after a failed expectation instead of
    // crashing.
    int32_t styleWith(const char* attribute)
    {
        UIAttributes attributes = attributesOf({{"size", "50,50"}, {"origin", "0,0"}});
        if (GetParam().text) {
            attributes.setAttribute(attribute, GetParam().text);
        }
        Owned<CView> view = build("TrackPad", attributes);
        auto* pad = dynamic_cast<CXYPadVR*>(view.get());
        EXPECT_TRUE(pad);
        return pad ? pad->getStyle() : 0;
    }
};

// Only the exact text "true" sets a style bit; anything else clears it.
TEST_P(PadStyleFlag, RoundedCornersOnlyForExactlyTrue)
{
    // The other flag must stay clear, so one attribute never sets both bits.
    const int32_t style = styleWith("style-round-rect");
    EXPECT_EQ((style & kRoundRectStyle) != 0, GetParam().set);
    EXPECT_EQ(style & kNoFrame, 0);
}

TEST_P(PadStyleFlag, NoFrameOnlyForExactlyTrue)
{
    const int32_t style = styleWith("style-no-frame");
    EXPECT_EQ((style & kNoFrame) != 0, GetParam().set);
    EXPECT_EQ(style & kRoundRectStyle, 0);
}

// Only exactly "true" sets a bit. Other capitalisations, "1", "false" and an absent attribute all
// leave it clear.
INSTANTIATE_TEST_SUITE_P(Factory, PadStyleFlag,
                         testing::Values(StyleCase{"LowerCaseTrue", "true", true},
                                         StyleCase{"CapitalTrue", "TRUE", false},
                                         StyleCase{"TitleCaseTrue", "True", false},
                                         StyleCase{"One", "1", false}, StyleCase{"False", "false", false},
                                         StyleCase{"Absent", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both values are truncated rather than rounded: 1.5 becomes 1 and 7.9 becomes 7.
TEST_F(CustomViews, PadFrameWidthAndRadiusAreWholeNumbers)
{
    Owned<CView> view = build(
        "TrackPad",
        attributesOf(
            {{"size", "50,50"}, {"origin", "0,0"}, {"frame-width", "1.5"}, {"round-rect-radius", "7.9"}}));
    auto* pad = dynamic_cast<CXYPadVR*>(view.get());
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->getFrameWidth(), 1.0);
    EXPECT_EQ(pad->getRoundRectRadius(), 7.0);
}

TEST_F(CustomViews, PadColoursComeFromTheDescriptionAndAreWhiteWhereItHasNone)
{
    // back-color names a colour in the description. An unknown name falls back to white, and
    // "#00ff00ff" is read as a literal colour (green).
    Owned<CView> view = build("Joystick", attributesOf({{"size", "50,50"},
                                                        {"origin", "0,0"},
                                                        {"back-color", "pad-back"},
                                                        {"frame-color", "no-such-colour"},
                                                        {"font-color", "#00ff00ff"}}));
    auto* pad = dynamic_cast<CXYPadVR*>(view.get());
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->getBackColor(), CColor(0x30, 0x50, 0xa0, 0xff));
    EXPECT_EQ(pad->getFrameColor(), kWhiteCColor);
    EXPECT_EQ(pad->getFontColor(), kGreenCColor);

    // With no colour attributes, all three colours default to white.
    Owned<CView> plain = build("Joystick", attributesOf({{"size", "50,50"}, {"origin", "0,0"}}));
    auto* plainPad = dynamic_cast<CXYPadVR*>(plain.get());
    ASSERT_TRUE(plainPad);
    EXPECT_EQ(plainPad->getBackColor(), kWhiteCColor);
    EXPECT_EQ(plainPad->getFrameColor(), kWhiteCColor);
    EXPECT_EQ(plainPad->getFontColor(), kWhiteCColor);
}

// The two names build the same pad type and differ only in joystick mode. Without control-tag,
// neither gets a tag or a listener.
TEST_F(CustomViews, AJoystickConfinesItsHandleAndATrackPadDoesNot)
{
    Owned<CView> joystick = build("Joystick", attributesOf({{"size", "50,50"}, {"origin", "0,0"}}));
    Owned<CView> trackPad = build("TrackPad", attributesOf({{"size", "50,50"}, {"origin", "0,0"}}));
    ASSERT_TRUE(dynamic_cast<CXYPadVR*>(joystick.get()) && dynamic_cast<CXYPadVR*>(trackPad.get()));
    EXPECT_TRUE(static_cast<CXYPadVR*>(joystick.get())->getJoystickMode());
    EXPECT_FALSE(static_cast<CXYPadVR*>(trackPad.get())->getJoystickMode());
    EXPECT_EQ(static_cast<CXYPadVR*>(joystick.get())->getTag(), -1);
    EXPECT_EQ(static_cast<CXYPadVR*>(joystick.get())->getListener(), nullptr);
}

// Knobs

TEST_F(CustomViews, ASwitchKnobTakesItsStripFramesAndOffset)
{
    // height-of-one-image keeps its fraction (20.5), unlike the pad's whole-number sizes. A switch
    // knob is not an alpha wheel and is never given to the processor.
    Owned<CView> view = build("KnobSwitchView", attributesOf({{"size", "20,20"},
                                                              {"origin", "0,0"},
                                                              {"bitmap", "strip"},
                                                              {"sub-pixmaps", "4"},
                                                              {"height-of-one-image", "20.5"},
                                                              {"background-offset", "3,4"}}));
    auto* knob = dynamic_cast<CKnobVR*>(view.get());
    ASSERT_TRUE(knob);
    EXPECT_TRUE(knob->isSwitchMode());
    EXPECT_FALSE(knob->isAlphaWheelMode());
    EXPECT_EQ(knob->getNumSubPixmaps(), 4);
    EXPECT_EQ(knob->getHeightOfOneImage(), 20.5);
    EXPECT_EQ(knob->getOffset(), CPoint(3, 4));
    EXPECT_EQ(processor->getAlphaWheelKnob(), nullptr);
}

// Each alpha-wheel knob built replaces the processor's pointer.
TEST_F(CustomViews, TheLastAlphaWheelKnobBuiltIsTheProcessorsAlphaWheel)
{
    const UIAttributes attributes = attributesOf({{"size", "20,20"}, {"origin", "0,0"}, {"bitmap", "strip"}});
    Owned<CView> first = build("AlphaWheelKnobView", attributes);
    auto* firstKnob = dynamic_cast<CKnobVR*>(first.get());
    ASSERT_TRUE(firstKnob);
    EXPECT_TRUE(firstKnob->isAlphaWheelMode());
    EXPECT_FALSE(firstKnob->isSwitchMode());
    EXPECT_EQ(processor->getAlphaWheelKnob(), firstKnob);

    Owned<CView> second = build("AlphaWheelKnobView", attributes);
    ASSERT_TRUE(second);
    EXPECT_EQ(processor->getAlphaWheelKnob(), second.get());
    // The replaced knob going does not touch the newer one.
    first.reset();
    // Destroying the older knob leaves the pointer to the newer one in place.
    EXPECT_EQ(processor->getAlphaWheelKnob(), second.get());
}

TEST_F(CustomViews, TheLcdValueKnobGetsNoViewOfItsOwn)
{
    // The factory returns no view for this name.
    EXPECT_FALSE(
        build("LCDValueKnobView", attributesOf({{"size", "20,20"}, {"origin", "0,0"}, {"bitmap", "strip"}})));
}

// Sliders

struct OrientationCase
{
    // One orientation case: the attribute's text (null when absent) and whether a vertical slider
    // should be built.
    const char* name;
    const char* text; // null: attribute absent
    bool vertical;
};

void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.name; }

class SliderOrientation : public CustomViews, public testing::WithParamInterface<OrientationCase>
{
};

// Only the exact text "vertical" builds the vertical slider: minimum at the
// bottom (64) for it, at the right end (16) for the horizontal one.
TEST_P(SliderOrientation, OnlyExactlyVerticalBuildsAVerticalSlider)
{
    // handle-offset becomes the slider's offset, and handle names the handle's bitmap. The test
    // expects that bitmap to be 8x6.
    UIAttributes attributes = attributesOf({{"size", "20,100"},
                                            {"origin", "0,0"},
                                            {"bitmap", "fader"},
                                            {"handle-bitmap", "handle"},
                                            {"handle-offset", "2,3"},
                                            {"control-tag", "5"}});
    if (GetParam().text) {
        attributes.setAttribute("orientation", GetParam().text);
    }
    Owned<CView> view = build("SliderSwitchView", attributes);
    ASSERT_TRUE(view);
    auto* slider = dynamic_cast<CSlider*>(view.get());
    ASSERT_TRUE(slider);
    // Exactly one of the two slider classes is built for each case.
    EXPECT_EQ(dynamic_cast<CVerticalSliderVR*>(view.get()) != nullptr, GetParam().vertical);
    EXPECT_EQ(dynamic_cast<CHorizontalSliderVR*>(view.get()) != nullptr, !GetParam().vertical);
    // The vertical slider takes the bottom and vertical style bits, the horizontal one the right
    // and horizontal bits.
    EXPECT_NE(slider->getStyle() & (GetParam().vertical ? kBottom : kRight), 0);
    EXPECT_NE(slider->getStyle() & (GetParam().vertical ? kVertical : kHorizontal), 0);
    EXPECT_EQ(slider->getOffset(), CPoint(2, 3));
    EXPECT_EQ(slider->getTag(), 5);
    ASSERT_TRUE(slider->getHandle() && slider->getBackground());
    EXPECT_EQ(slider->getHandle()->getSize(), CPoint(8, 6));
    EXPECT_EQ(slider->getBackground()->getSize(), CPoint(13, 40));
}

// Only lowercase "vertical" builds the vertical slider. "Vertical", "horizontal" and an absent
// attribute all build the horizontal one.
INSTANTIATE_TEST_SUITE_P(Factory, SliderOrientation,
                         testing::Values(OrientationCase{"LowerCaseVertical", "vertical", true},
                                         OrientationCase{"CapitalVertical", "Vertical", false},
                                         OrientationCase{"Horizontal", "horizontal", false},
                                         OrientationCase{"Absent", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace FactoryTests

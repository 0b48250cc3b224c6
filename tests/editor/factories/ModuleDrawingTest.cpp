// The factories' controls as the TestEffectFactories module draws them
// offscreen through its view's own snapshot interface, at values the host
// sets: the frame of a film strip a value selects, lit LED rows, needle
// frames, slider handles, the kick button's face, and the pads' handle and
// diamond. Places are those of tests/effects/factories/Vireo.uidesc.
#include "ModuleSupport.h"

namespace FactoryTests {
namespace {

// The art tool's strips: knob-small and the switches 48 pixels a frame,
// bypass 64 by 28 a frame (two frames), switch-2 48 by 96.
constexpr int kSmallFrame = 48;

constexpr int kSwitchKnobX = 570, kSwitchKnobY = 10;
constexpr int kFirstWheelX = 10, kSecondWheelX = 340, kWheelY = 300;
constexpr int kFirstPanelKnobX = 70, kFirstPanelKnobY = 300;
constexpr int kKickButtonX = 490, kKickButtonY = 10;
constexpr int kMeterX = 10, kInvertedMeterX = 70, kMeterY = 140;
constexpr int kAnalogX = 130, kInvertedAnalogX = 190, kAnalogY = 140;
constexpr int kHorizontalSliderX = 250, kHorizontalSliderY = 140, kHorizontalSliderWidth = 200;
constexpr int kVerticalSliderX = 470, kVerticalSliderY = 140, kVerticalSliderHeight = 150;
constexpr int kHandleWidth = 64, kHandleHeight = 56; // bypass.png, both frames
constexpr int kVectorPadX = 10, kVectorPadY = 10;    // 111 by 111, corner radius 10
constexpr int kTrackPadX = 130, kTrackPadY = 10;     // 110 by 110, corner radius 10

const VSTGUI::CColor kPanel(0x20, 0x20, 0x20);
const VSTGUI::CColor kPadBack(0x30, 0x50, 0xa0);
const VSTGUI::CColor kPadFrame(0xe0, 0xe0, 0xe0);
const VSTGUI::CColor kPadDot(0xff, 0x80, 0x00);

class FactoriesDrawing : public FactoriesModule
{
};

// A switch knob picks its frame from value / maximum. Mode's 4 items give
// the range 0..3: item 2 is v = 2/3, p = floor(48 * 3 * 2/3) = 96, frame 2.
TEST_F(FactoriesDrawing, TheSwitchKnobShowsTheFrameOfItsParametersItem)
{
    IPtr<IPlugView> view = createEditor();
    ASSERT_TRUE(view);
    Image strip = art("switch-4.png");
    for (int item = 0; item < 4; ++item) {
        instance.controller->setParamNormalized(kMode, item / 3.0);
        Image picture = snapshot(view);
        EXPECT_TRUE(EditorTests::showsStripFrame(picture.get(), kSwitchKnobX, kSwitchKnobY, strip.get(),
                                                 kSmallFrame, item))
            << "item " << item;
    }
}

// The wheel is continuous over 0..1: 0.5 is p = floor(48 * 100 * 0.5) = 2400,
// frame 50 of 101. Both wheels are bound to it.
TEST_F(FactoriesDrawing, BothAlphaWheelsShowTheWheelsPosition)
{
    IPtr<IPlugView> view = createEditor();
    instance.controller->setParamNormalized(kAlphaWheel, 0.5);
    Image picture = snapshot(view);
    Image strip = art("knob-small.png");
    EXPECT_TRUE(
        EditorTests::showsStripFrame(picture.get(), kFirstWheelX, kWheelY, strip.get(), kSmallFrame, 50));
    EXPECT_TRUE(
        EditorTests::showsStripFrame(picture.get(), kSecondWheelX, kWheelY, strip.get(), kSmallFrame, 50));
}

// A panel built while the wheel stands at plain 0 shows Steps (3 of 0..10,
// normalised 0.3: frame 30); at 0.75 (plain 1.5, position 1) Gain (1 of
// 0..2, normalised 0.5: frame 50).
TEST_F(FactoriesDrawing, TheLcdPanelsKnobShowsTheValueOfTheParameterTheWheelSelects)
{
    IPtr<IPlugView> view = createEditor();
    Image strip = art("knob-small.png");
    Image atFirst = snapshot(view);
    EXPECT_TRUE(EditorTests::showsStripFrame(atFirst.get(), kFirstPanelKnobX, kFirstPanelKnobY, strip.get(),
                                             kSmallFrame, 30));

    instance.controller->setParamNormalized(kAlphaWheel, 0.75);
    Image atSecond = snapshot(view);
    EXPECT_TRUE(EditorTests::showsStripFrame(atSecond.get(), kFirstPanelKnobX, kFirstPanelKnobY, strip.get(),
                                             kSmallFrame, 50));
}

TEST_F(FactoriesDrawing, TheKickButtonShowsItsReleasedFace)
{
    IPtr<IPlugView> view = createEditor();
    Image picture = snapshot(view);
    EXPECT_TRUE(showsImageRows(picture.get(), kKickButtonX, kKickButtonY, art("bypass.png").get(), 0, 28));
}

// The vertical slider's minimum is at the bottom, the horizontal one's at the
// right end: 150 - 56 = 94 and 200 - 64 = 136 pixels of travel.
TEST_F(FactoriesDrawing, SlidersShowTheirMinimumAtTheBottomAndAtTheRightEnd)
{
    IPtr<IPlugView> view = createEditor();
    Image handle = art("bypass.png");
    instance.controller->setParamNormalized(kGain, 0.0);
    instance.controller->setParamNormalized(kLearnB, 0.0);
    Image atMinimum = snapshot(view);
    EXPECT_TRUE(showsImageRows(atMinimum.get(), kVerticalSliderX,
                               kVerticalSliderY + kVerticalSliderHeight - kHandleHeight, handle.get(), 0,
                               kHandleHeight));
    EXPECT_TRUE(showsImageRows(atMinimum.get(), kHorizontalSliderX + kHorizontalSliderWidth - kHandleWidth,
                               kHorizontalSliderY, handle.get(), 0, kHandleHeight));

    instance.controller->setParamNormalized(kGain, 1.0);
    instance.controller->setParamNormalized(kLearnB, 1.0);
    Image atMaximum = snapshot(view);
    EXPECT_TRUE(
        showsImageRows(atMaximum.get(), kVerticalSliderX, kVerticalSliderY, handle.get(), 0, kHandleHeight));
    EXPECT_TRUE(showsImageRows(atMaximum.get(), kHorizontalSliderX, kHorizontalSliderY, handle.get(), 0,
                               kHandleHeight));
}

// Each picture builds new meters, whose last shown value starts at 1 and
// falls by at most 0.1 a drawing. At 1: f = trunc(8 * 0 + 0.5) / 8 = 0, all
// 96 rows of switch-2 lit, in either direction.
TEST_F(FactoriesDrawing, LedMetersAtFullScaleAreLitAllTheWay)
{
    IPtr<IPlugView> view = createEditor();
    instance.controller->setParamNormalized(kLevel, 1.0);
    Image picture = snapshot(view);
    Image on = art("switch-2.png");
    EXPECT_TRUE(showsImageRows(picture.get(), kMeterX, kMeterY, on.get(), 0, 96));
    EXPECT_TRUE(showsImageRows(picture.get(), kInvertedMeterX, kMeterY, on.get(), 0, 96));
}

// At 0 a new meter first shows 1 - 0.1 = 0.9: f = trunc(8 * 0.1 + 0.5) / 8 =
// 1/8, t = 96 / 8 = 12. Lit from the bottom: off rows 0..11 over on rows
// 12..95. Inverted: h = 96 - 12 = 84, on rows 0..83 over off rows 84..95.
TEST_F(FactoriesDrawing, NewLedMetersAtZeroLeaveOneLedUnlitAtTheFarEnd)
{
    IPtr<IPlugView> view = createEditor();
    instance.controller->setParamNormalized(kLevel, 0.0);
    Image picture = snapshot(view);
    Image on = art("switch-2.png");
    Image off = art("knob-small.png");
    EXPECT_TRUE(showsImageRows(picture.get(), kMeterX, kMeterY, off.get(), 0, 12));
    EXPECT_TRUE(showsImageRows(picture.get(), kMeterX, kMeterY + 12, on.get(), 12, 84));
    EXPECT_TRUE(showsImageRows(picture.get(), kInvertedMeterX, kMeterY, on.get(), 0, 84));
    EXPECT_TRUE(showsImageRows(picture.get(), kInvertedMeterX, kMeterY + 84, off.get(), 84, 12));
}

// Needles from the names' numbers: frames 48 pixels high, 101 of them
// (num-led), rest frame 51. Plain: p = floor(100 * 48 * v). Inverted:
// s = 51/101 - v * 51/101, p = floor(100 * 48 * s), snapped down to a frame.
//   v = 0.5: plain p = 2400, frame 50; inverted s = 0.25248, p = 1211, frame 25.
//   v = 0:   plain frame 0;              inverted s = 0.50495, p = 2423, frame 50.
TEST_F(FactoriesDrawing, AnalogMetersShowTheNeedleFrameOfTheirValue)
{
    IPtr<IPlugView> view = createEditor();
    Image strip = art("knob-small.png");
    instance.controller->setParamNormalized(kLevel, 0.5);
    Image half = snapshot(view);
    EXPECT_TRUE(EditorTests::showsStripFrame(half.get(), kAnalogX, kAnalogY, strip.get(), kSmallFrame, 50));
    EXPECT_TRUE(
        EditorTests::showsStripFrame(half.get(), kInvertedAnalogX, kAnalogY, strip.get(), kSmallFrame, 25));

    instance.controller->setParamNormalized(kLevel, 0.0);
    Image rest = snapshot(view);
    EXPECT_TRUE(EditorTests::showsStripFrame(rest.get(), kAnalogX, kAnalogY, strip.get(), kSmallFrame, 0));
    EXPECT_TRUE(
        EditorTests::showsStripFrame(rest.get(), kInvertedAnalogX, kAnalogY, strip.get(), kSmallFrame, 50));
}

// The vector joystick, 111 wide with a handle of 10: the diamond's corners
// are the edges' midpoints, the cross runs through the centre (55.5, 55.5),
// and x = 0.5, y = 0.75 upward (0.25 down the screen) puts the handle's box
// at (0.5 * 101, 0.25 * 101) = (50.5, 25.25), its centre at (55.5, 30.25).
TEST_F(FactoriesDrawing, TheJoystickDrawsItsDiamondCrossAndHandle)
{
    IPtr<IPlugView> view = createEditor();
    instance.controller->setParamNormalized(kJoystickX, 0.5);
    instance.controller->setParamNormalized(kJoystickY, 0.75);
    Image picture = snapshot(view);
    cairo_surface_t* p = picture.get();
    ASSERT_TRUE(p);
    EXPECT_PIXEL(p, kVectorPadX + 55, kVectorPadY + 30, kPadDot);   // the handle
    EXPECT_PIXEL(p, kVectorPadX + 30, kVectorPadY + 70, kPadBack);  // inside the diamond
    EXPECT_PIXEL(p, kVectorPadX + 80, kVectorPadY + 40, kPadBack);  // inside, on the other side
    EXPECT_PIXEL(p, kVectorPadX + 5, kVectorPadY + 5, kPanel);      // outside: the corners stay clear
    EXPECT_PIXEL(p, kVectorPadX + 105, kVectorPadY + 105, kPanel);  // outside
    EXPECT_PIXEL(p, kVectorPadX + 55, kVectorPadY + 95, kPadFrame); // the cross, below the centre
    EXPECT_PIXEL(p, kVectorPadX + 20, kVectorPadY + 55, kPadFrame); // the cross, left of the centre
}

// The track pad, 110 wide with a handle of 10: x = 0.25 and y = 0.75 upward
// put the handle's box at (25, 25), its centre at (30, 30); the rest of the
// pad is its back colour.
TEST_F(FactoriesDrawing, TheTrackPadDrawsItsHandleOverItsBack)
{
    IPtr<IPlugView> view = createEditor();
    instance.controller->setParamNormalized(kLearnA, 0.25);
    instance.controller->setParamNormalized(kLearnB, 0.75);
    Image picture = snapshot(view);
    cairo_surface_t* p = picture.get();
    ASSERT_TRUE(p);
    EXPECT_PIXEL(p, kTrackPadX + 30, kTrackPadY + 30, kPadDot);
    EXPECT_PIXEL(p, kTrackPadX + 80, kTrackPadY + 80, kPadBack);
    EXPECT_PIXEL(p, kTrackPadX + 5, kTrackPadY + 80, kPadBack);
}

} // namespace
} // namespace FactoryTests

// The knob through its own events: the three mouse modes, fine adjustment,
// the wheel and keys, the default on a modified click, cancelling a drag,
// and where the handle is drawn.
#include <string>
#include <vector>

#include "CKnob.h"
#include "ControlTestFrame.h"

namespace GuiTest {
namespace {

constexpr int32_t kTag = 7;
// The knob spans 50..150 in a 200 x 200 frame: its centre is (100, 100).
const CRect kKnobRect(50, 50, 150, 150);

class KnobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        knob = new CKnob(kKnobRect, &listener, kTag, nullptr, nullptr);
        frame = frameWith(knob, 200, 200);
    }

    RecordingListener listener;
    CKnob* knob = nullptr;
    Owned<CFrame> frame;
};

struct DragCase
{
    const char* name;
    int32_t mode;
    float start;
    int32_t buttons;
    CPoint from;
    CPoint to;
    float expected;
};

// Angles are clockwise from three o'clock; the arc starts at 135 degrees and
// spans 270, so value = ((angle - 135) mod 360) / 270.
const DragCase kDragCases[] = {
    // Circular: the press alone sets the value from the angle.
    // Nine o'clock is 180 degrees: 45 / 270 = 1/6.
    {"CircularNineOClock", kCircularMode, 0.3f, kLButton, {60, 100}, {60, 100}, 1.f / 6},
    // Twelve o'clock is 270 degrees: 135 / 270 = 0.5.
    {"CircularTwelveOClock", kCircularMode, 0.3f, kLButton, {100, 60}, {100, 60}, 0.5f},
    // Three o'clock is 360 degrees: 225 / 270 = 5/6.
    {"CircularThreeOClock", kCircularMode, 0.3f, kLButton, {140, 100}, {140, 100}, 5.f / 6},
    // 7:30 is the arc's start.
    {"CircularStartOfArc", kCircularMode, 0.3f, kLButton, {70, 130}, {70, 130}, 0.f},
    // Just left of six o'clock, about 97 degrees: 38 before the start, 52
    // past the end, so the start is nearer.
    {"CircularDeadZoneNearStart", kCircularMode, 0.3f, kLButton, {95, 140}, {95, 140}, 0.f},
    {"CircularDeadZoneNearEnd", kCircularMode, 0.3f, kLButton, {105, 140}, {105, 140}, 1.f},
    // Dragging from nine to three o'clock.
    {"CircularFollowsDrag", kCircularMode, 0.3f, kLButton, {60, 100}, {140, 100}, 5.f / 6},
    // A mode the knob does not know counts as circular.
    {"UnknownModeIsCircular", 7, 0.3f, kLButton, {140, 100}, {140, 100}, 5.f / 6},
    // Linear: 200 pixels are the whole range; up and right increase.
    {"LinearHundredUp", kLinearMode, 0.f, kLButton, {100, 140}, {100, 40}, 0.5f},
    {"LinearFiftyRight", kLinearMode, 0.f, kLButton, {60, 100}, {110, 100}, 0.25f},
    {"LinearUpAndLeftCancel", kLinearMode, 0.5f, kLButton, {100, 100}, {60, 60}, 0.5f},
    // Ten times finer: 100 / 2000.
    {"LinearFine", kLinearMode, 0.f, kLButton | kShift, {100, 140}, {100, 40}, 0.05f},
    {"LinearPastTheEndStops", kLinearMode, 0.9f, kLButton, {100, 140}, {100, 40}, 1.f},
    // Relative: from nine to twelve o'clock is a quarter turn clockwise,
    // 90 / 270 = 1/3 of the range, whatever the point's own angle means.
    {"RelativeQuarterTurn", kRelativCircularMode, 0.5f, kLButton, {60, 100}, {100, 60}, 0.5f + 1.f / 3},
    {"RelativeQuarterTurnBack", kRelativCircularMode, 0.5f, kLButton, {100, 60}, {60, 100}, 0.5f - 1.f / 3},
    {"RelativeFine", kRelativCircularMode, 0.5f, kLButton | kShift, {60, 100}, {100, 60}, 0.5f + 1.f / 30},
};

class KnobDragTest : public KnobTest, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(KnobDragTest, EndsAtTheExpectedValueAsOneEdit)
{
    const DragCase& c = GetParam();
    frame->setKnobMode(c.mode);
    knob->setValue(c.start);
    drag(frame.get(), c.from, c.to, 4, c.buttons);

    EXPECT_NEAR(knob->getValue(), c.expected, 1e-5);
    ASSERT_GE(listener.events().size(), 2u);
    EXPECT_EQ(listener.events().front().kind, RecordingListener::Kind::BeginEdit);
    EXPECT_EQ(listener.events().back().kind, RecordingListener::Kind::EndEdit);
    EXPECT_EQ(listener.count(RecordingListener::Kind::BeginEdit), 1u);
    if (c.expected != c.start) {
        EXPECT_NEAR(listener.lastValue(), c.expected, 1e-5);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, KnobDragTest, ::testing::ValuesIn(kDragCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KnobTest, PressingTheFineModifierMidDragDoesNotJump)
{
    frame->setKnobMode(kLinearMode);
    mouseDown(frame.get(), 100, 140);
    mouseMoved(frame.get(), 100, 40); // 100 up: 0.5
    mouseMoved(frame.get(), 100, 40, kLButton | kShift);
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-6);
    mouseMoved(frame.get(), 100, -60, kLButton | kShift); // 100 more, ten times finer: 0.55
    mouseUp(frame.get(), 100, -60, kLButton | kShift);
    EXPECT_NEAR(knob->getValue(), 0.55f, 1e-6);
}

TEST_F(KnobTest, ReportsEachChangeOnlyOnce)
{
    frame->setKnobMode(kCircularMode);
    knob->setValue(0.3f);
    mouseDown(frame.get(), 60, 100);
    mouseMoved(frame.get(), 60, 100);
    mouseMoved(frame.get(), 140, 100);
    mouseUp(frame.get(), 140, 100);
    const std::vector<std::string> expected = {"begin 7", "value 7 0.166667", "value 7 0.833333", "end 7"};
    EXPECT_EQ(listener.log(), expected);
}

struct DefaultCase
{
    const char* name;
    int32_t buttons;
};

class KnobDefaultTest : public KnobTest, public ::testing::WithParamInterface<DefaultCase>
{
};

TEST_P(KnobDefaultTest, ResetsToTheDefaultAsOneEditAndIgnoresTheDrag)
{
    frame->setKnobMode(kLinearMode);
    knob->setDefaultValue(0.25f);
    knob->setValue(0.8f);
    EXPECT_EQ(mouseDown(frame.get(), 100, 100, GetParam().buttons),
              kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    mouseMoved(frame.get(), 100, 0, GetParam().buttons);
    mouseUp(frame.get(), 100, 0, GetParam().buttons);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.25f);
    const std::vector<std::string> expected = {"begin 7", "value 7 0.25", "end 7"};
    EXPECT_EQ(listener.log(), expected);
}

INSTANTIATE_TEST_SUITE_P(Clicks, KnobDefaultTest,
                         ::testing::Values(DefaultCase{"DoubleClick", kLButton | kDoubleClick},
                                           DefaultCase{"ControlClick", kLButton | kControl}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KnobTest, OtherButtonsAreNotHandled)
{
    EXPECT_EQ(mouseDown(frame.get(), 100, 100, kRButton), kMouseEventNotHandled);
    EXPECT_TRUE(listener.events().empty());
}

TEST_F(KnobTest, CancelRestoresTheValueFromBeforeTheDrag)
{
    frame->setKnobMode(kLinearMode);
    knob->setValue(0.2f);
    mouseDown(frame.get(), 100, 140);
    mouseMoved(frame.get(), 100, 40); // 100 up: 0.2 + 0.5
    frame->onMouseCancel();
    EXPECT_FLOAT_EQ(knob->getValue(), 0.2f);
    const std::vector<std::string> expected = {"begin 7", "value 7 0.7", "value 7 0.2", "end 7"};
    EXPECT_EQ(listener.log(), expected);
}

struct StepCase
{
    const char* name;
    float start;
    float distance;
    int32_t buttons;
    float expected;
};

// The default wheel step is 0.1; the fine modifier makes it 0.01.
const StepCase kWheelCases[] = {
    {"NotchUp", 0.5f, 1.f, 0, 0.6f},
    {"TwoNotchesDown", 0.5f, -2.f, 0, 0.3f},
    {"FineNotch", 0.5f, 1.f, kShift, 0.51f},
    {"StopsAtTheMaximum", 0.95f, 1.f, 0, 1.f},
};

class KnobWheelTest : public KnobTest, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(KnobWheelTest, StepsAsOneEdit)
{
    const StepCase& c = GetParam();
    knob->setValue(c.start);
    EXPECT_TRUE(wheel(frame.get(), 100, 100, c.distance, c.buttons));
    EXPECT_NEAR(knob->getValue(), c.expected, 1e-6);
    ASSERT_EQ(listener.events().size(), 3u);
    EXPECT_EQ(listener.events()[0].kind, RecordingListener::Kind::BeginEdit);
    EXPECT_NEAR(listener.events()[1].value, c.expected, 1e-6);
    EXPECT_EQ(listener.events()[2].kind, RecordingListener::Kind::EndEdit);
}

INSTANTIATE_TEST_SUITE_P(Wheel, KnobWheelTest, ::testing::ValuesIn(kWheelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KnobTest, WheelAtAnEndReportsNothing)
{
    knob->setValue(1.f);
    EXPECT_TRUE(wheel(frame.get(), 100, 100, 1.f));
    EXPECT_TRUE(listener.events().empty());
}

TEST_F(KnobTest, ArrowKeysStepLikeTheWheel)
{
    knob->setValue(0.5f);
    VstKeyCode up = namedKey(VKEY_UP);
    VstKeyCode fineDown = namedKey(VKEY_DOWN, MODIFIER_SHIFT);
    VstKeyCode left = namedKey(VKEY_LEFT);
    EXPECT_EQ(knob->onKeyDown(up), 1);
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-6);
    EXPECT_EQ(knob->onKeyDown(fineDown), 1);
    EXPECT_NEAR(knob->getValue(), 0.59f, 1e-6);
    EXPECT_EQ(knob->onKeyDown(left), -1);
    EXPECT_EQ(listener.count(RecordingListener::Kind::BeginEdit), 2u);
    EXPECT_EQ(listener.count(RecordingListener::Kind::EndEdit), 2u);
}

struct HandleCase
{
    const char* name;
    float value;
    // A pixel on the handle and one well off it.
    int onX, onY, offX, offY;
};

// The handle runs at radius 50 - 3 (the inset) = 47 from (100, 100).
const HandleCase kLineCases[] = {
    // 0.5 points straight up: the 2-pixel line covers columns 99 and 100.
    {"LineAtMiddlePointsUp", 0.5f, 99, 80, 80, 80},
    // 0 points to 7:30: 20 along the line is (100 - 14.1, 100 + 14.1),
    // the centre of pixel (85, 114).
    {"LineAtMinimumPointsToStart", 0.f, 85, 114, 114, 114},
};

class KnobLineTest : public KnobTest, public ::testing::WithParamInterface<HandleCase>
{
};

TEST_P(KnobLineTest, DrawsTheLineInTheHandleColour)
{
    const HandleCase& c = GetParam();
    frame->setBackgroundColor(kBlackCColor);
    knob->setColorHandle(kRedCColor);
    knob->setValue(c.value);
    Surface image = render(frame.get());
    EXPECT_TRUE(pixelIs(image.get(), c.onX, c.onY, kRedCColor));
    EXPECT_TRUE(pixelIs(image.get(), c.offX, c.offY, kBlackCColor));
}

INSTANTIATE_TEST_SUITE_P(Line, KnobLineTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A 6 x 6 handle centred on the arc point: at 1 (4:30) the point is
// (100 + 33.2, 100 + 33.2), so the handle covers 130..135; at 0 (7:30) it
// is (66.8, 133.2), so it covers x 64..69, y 130..135.
const HandleCase kBitmapCases[] = {
    {"BitmapAtMaximum", 1.f, 132, 132, 128, 132},
    {"BitmapAtMinimum", 0.f, 66, 132, 62, 132},
};

class KnobHandleBitmapTest : public KnobTest, public ::testing::WithParamInterface<HandleCase>
{
};

TEST_P(KnobHandleBitmapTest, CentresTheHandleOnTheArc)
{
    const HandleCase& c = GetParam();
    Owned<CBitmap> handle(makeSolidBitmap(6, 6, kGreenCColor));
    Owned<CBitmap> background(makeSolidBitmap(100, 100, kBlueCColor));
    knob->setHandleBitmap(handle.get());
    knob->setBackground(background.get());
    knob->setValue(c.value);
    Surface image = render(frame.get());
    EXPECT_TRUE(pixelIs(image.get(), c.onX, c.onY, kGreenCColor));
    EXPECT_TRUE(pixelIs(image.get(), c.offX, c.offY, kBlueCColor));
}

INSTANTIATE_TEST_SUITE_P(Bitmap, KnobHandleBitmapTest, ::testing::ValuesIn(kBitmapCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace GuiTest

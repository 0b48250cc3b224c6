// The slider through its own events and drawing: where the handle is drawn
// for each direction, the travel after a resize, dragging the handle,
// clicking beside it, fine adjustment, the wheel, the default and cancelling.
#include <string>
#include <vector>

#include "CHorizontalSlider.h"
#include "CSlider.h"
#include "CVerticalSlider.h"
#include "ControlTestFrame.h"

namespace GuiTest {
namespace {

constexpr int32_t kTag = 4;
// With the 10-pixel handle, the handle's start has 74 - 10 = 64 pixels of travel. The drag and
// placement numbers below all divide by 64.
constexpr CCoord kLength = 74;
constexpr CCoord kThickness = 20;
constexpr int kHandleLength = 10;
const CColor kHandleColour = kRedCColor;
const CColor kBackColour = kBlueCColor;

// A 74-pixel slider at (10, 10) with a 10-pixel handle: the handle's
// start travels over 74 - 10 = 64 pixels, from 10 to 74 in the frame.
struct SliderSetup
{
    // The vertical bit swaps the extent and the handle size. A vertical slider spans x 10..30 and
    // y 10..84, and a horizontal one spans the same ranges the other way round.
    SliderSetup(int32_t style, IControlListener* listener = nullptr)
    {
        const bool vertical = (style & kVertical) != 0;
        const CPoint extent = vertical ? CPoint(kThickness, kLength) : CPoint(kLength, kThickness);
        const CPoint handleSize =
            vertical ? CPoint(kThickness, kHandleLength) : CPoint(kHandleLength, kThickness);
        // Solid, distinct colours let handleAt find the handle by colour against the background.
        Owned<CBitmap> handle(
            makeSolidBitmap(static_cast<int>(handleSize.x), static_cast<int>(handleSize.y), kHandleColour));
        Owned<CBitmap> back(
            makeSolidBitmap(static_cast<int>(extent.x), static_cast<int>(extent.y), kBackColour));
        // The zero handle offset gives the full 64-pixel travel. RecomputesTheTravelWhenResized
        // sets an offset to shrink it.
        slider = new CSlider(CRect(CPoint(10, 10), extent), listener, kTag, 0, 0, handle.get(), back.get(),
                             CPoint(0, 0), style);
        // The frame is larger than the slider, so drags that leave the slider still reach it.
        frame = frameWith(slider, 130, 130);
    }

    CSlider* slider;
    Owned<CFrame> frame;
};

// The handle covers start..start+9 along the slider, and nothing beside.
::testing::AssertionResult handleAt(CFrame* frame, bool vertical, int start)
{
    Surface image = render(frame);
    auto at = [&](int along) {
        return vertical ? pixelAt(image.get(), 20, along) : pixelAt(image.get(), along, 20);
    };
    // The handle's first and last pixels must both show the handle colour.
    if (!closeTo(at(start), kHandleColour) || !closeTo(at(start + kHandleLength - 1), kHandleColour)) {
        return ::testing::AssertionFailure() << "no handle at " << start;
    }
    // The pixels just outside must not, so a handle one pixel off fails here.
    if (closeTo(at(start - 1), kHandleColour) || closeTo(at(start + kHandleLength), kHandleColour)) {
        return ::testing::AssertionFailure() << "handle reaches beyond " << start;
    }
    return ::testing::AssertionSuccess();
}

struct PlaceCase
{
    const char* name;
    int32_t style;
    float value;
    int expectedStart;
};

// The expected start is 10 + value * 64 with the minimum at the top or left, and 10 + (1 - value)
// * 64 when it is reversed. For example, a quarter at the right is 10 + 0.75 * 64 = 58.
const PlaceCase kPlaceCases[] = {
    {"VerticalTopMinimum", kVertical | kTop, 0.f, 10},
    {"VerticalTopMaximum", kVertical | kTop, 1.f, 74},
    {"VerticalTopQuarter", kVertical | kTop, 0.25f, 26}, // 10 + 0.25 * 64
    // Style 64 puts the minimum at the bottom.
    {"VerticalBottomMinimum", kVertical | kBottom, 0.f, 74},
    {"VerticalBottomMaximum", kVertical | kBottom, 1.f, 10},
    {"VerticalBottomQuarter", kVertical | kBottom, 0.25f, 58}, // 10 + 0.75 * 64
    {"HorizontalLeftMinimum", kHorizontal | kLeft, 0.f, 10},
    {"HorizontalLeftMaximum", kHorizontal | kLeft, 1.f, 74},
    // Style 16 puts the minimum at the right.
    {"HorizontalRightMinimum", kHorizontal | kRight, 0.f, 74},
    {"HorizontalRightMaximum", kHorizontal | kRight, 1.f, 10},
    {"HorizontalRightQuarter", kHorizontal | kRight, 0.25f, 58},
};

class SliderPlaceTest : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(SliderPlaceTest, DrawsTheHandleWhereTheValuePutsIt)
{
    const PlaceCase& c = GetParam();
    SliderSetup setup(c.style);
    setup.slider->setValue(c.value);
    EXPECT_TRUE(handleAt(setup.frame.get(), (c.style & kVertical) != 0, c.expectedStart));
}

INSTANTIATE_TEST_SUITE_P(Styles, SliderPlaceTest, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SliderTest, RecomputesTheTravelWhenResized)
{
    SliderSetup setup(kVertical | kBottom);
    setup.slider->setOffsetHandle(CPoint(0, 5));
    // 60 tall now: the handle's start runs from 10 + 5 = 15 over
    // 60 - 10 - 2 * 5 = 40 pixels, to 55.
    setup.slider->setViewSize(CRect(10, 10, 30, 70));
    // Value 0 with the minimum at the bottom puts the start at the end of the shrunk travel.
    EXPECT_TRUE(handleAt(setup.frame.get(), true, 55));
    setup.slider->setValue(1.f);
    EXPECT_TRUE(handleAt(setup.frame.get(), true, 15));
}

TEST(SliderTest, OrientationClassesSetTheirOrientation)
{
    Owned<CBitmap> handle(makeSolidBitmap(20, 10, kHandleColour));
    // The slider is 100 tall with a 10-pixel handle, so the travel is 90. Value 0 with the minimum
    // at the bottom puts the start at 10 + 90 = 100.
    auto* vertical = new CVerticalSlider(CRect(10, 10, 30, 110), nullptr, 1, 0, 0, handle.get(), nullptr);
    Owned<CFrame> frame = frameWith(vertical, 130, 130);
    EXPECT_EQ(vertical->getStyle(), kVertical | kBottom);
    EXPECT_TRUE(vertical->isTypeOf("CSlider"));
    // The default: minimum at the bottom.
    EXPECT_TRUE(handleAt(frame.get(), true, 100));

    // The kVertical bit passed in is replaced by the class's own orientation, and kRight is kept.
    CHorizontalSlider horizontal(CRect(0, 0, 100, 20), nullptr, 2, 0, 0, nullptr, nullptr, CPoint(0, 0),
                                 kVertical | kRight);
    EXPECT_EQ(horizontal.getStyle(), kHorizontal | kRight);
    EXPECT_TRUE(horizontal.isTypeOf("CHorizontalSlider"));
}

struct DragCase
{
    const char* name;
    int32_t style;
    float start;
    int32_t buttons;
    CPoint from;
    CPoint to;
    float expected;
};

// Fine drags take ten times the pixels: 32 / 64 / 10 = 0.05. Past the end, the value stops at 1.
// With the minimum at the top, a grab at 15 inside the handle at 10..19, moved down 32, gives 0.5.
const DragCase kDragCases[] = {
    // The handle of 0 sits at 74..83 with the minimum at the bottom:
    // grabbed and moved up 32 of 64 pixels.
    {"GrabVerticalBottom", kVertical | kBottom, 0.f, kLButton, {20, 78}, {20, 46}, 0.5f},
    {"GrabVerticalBottomFine", kVertical | kBottom, 0.f, kLButton | kShift, {20, 78}, {20, 46}, 0.05f},
    {"GrabVerticalBottomPastTheEnd", kVertical | kBottom, 0.f, kLButton, {20, 78}, {20, -100}, 1.f},
    {"GrabVerticalTop", kVertical | kTop, 0.f, kLButton, {20, 15}, {20, 47}, 0.5f},
    {"GrabHorizontalRight", kHorizontal | kRight, 0.f, kLButton, {78, 20}, {46, 20}, 0.5f},
    {"GrabHorizontalLeft", kHorizontal | kLeft, 0.f, kLButton, {15, 20}, {47, 20}, 0.5f},
    // A click at 40 puts the handle's centre there: its start at 35, which
    // is 25 of 64 pixels from the top, so 1 - 25/64 with the minimum at the bottom.
    {"ClickBesideVerticalBottom", kVertical | kBottom, 0.f, kLButton, {20, 40}, {20, 40}, 0.609375f},
    {"ClickBesideHorizontalLeft", kHorizontal | kLeft, 0.f, kLButton, {40, 20}, {40, 20}, 0.390625f},
    // After the jump the handle follows the mouse: 16 more pixels, 0.25.
    {"ClickBesideThenDrag", kHorizontal | kLeft, 0.f, kLButton, {40, 20}, {56, 20}, 0.640625f},
};

class SliderDragTest : public ::testing::TestWithParam<DragCase>
{
};

TEST_P(SliderDragTest, EndsAtTheExpectedValueAsOneEdit)
{
    const DragCase& c = GetParam();
    RecordingListener listener;
    SliderSetup setup(c.style, &listener);
    setup.slider->setValue(c.start);
    drag(setup.frame.get(), c.from, c.to, 3, c.buttons);
    EXPECT_NEAR(setup.slider->getValue(), c.expected, 1e-5);
    // There must be at least a begin, one value and an end. Each case reports a value because it
    // either moves or jumps.
    ASSERT_GE(listener.events().size(), 3u);
    EXPECT_EQ(listener.events().front().kind, RecordingListener::Kind::BeginEdit);
    EXPECT_EQ(listener.events().back().kind, RecordingListener::Kind::EndEdit);
    EXPECT_NEAR(listener.lastValue(), c.expected, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Mouse, SliderDragTest, ::testing::ValuesIn(kDragCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SliderTest, GrabbingWithoutMovingReportsNoValue)
{
    RecordingListener listener;
    SliderSetup setup(kVertical | kBottom, &listener);
    // At value 0 the handle covers 74..83, so a press at 78 grabs it without a jump, and no value
    // is reported.
    click(setup.frame.get(), 20, 78);
    const std::vector<std::string> expected = {"begin 4", "end 4"};
    EXPECT_EQ(listener.log(), expected);
}

TEST(SliderTest, CancelRestoresTheValueFromBeforeTheDrag)
{
    RecordingListener listener;
    SliderSetup setup(kHorizontal | kLeft, &listener);
    setup.slider->setValue(0.5f); // handle at 10 + 32 = 42..51
    mouseDown(setup.frame.get(), 46, 20);
    mouseMoved(setup.frame.get(), 78, 20); // 32 of 64 pixels further
    // Cancelling reports the restored value as a second value before the edit ends.
    setup.frame->onMouseCancel();
    EXPECT_FLOAT_EQ(setup.slider->getValue(), 0.5f);
    const std::vector<std::string> expected = {"begin 4", "value 4 1", "value 4 0.5", "end 4"};
    EXPECT_EQ(listener.log(), expected);
}

TEST(SliderTest, ModifiedClickResetsToTheDefault)
{
    RecordingListener listener;
    SliderSetup setup(kHorizontal | kLeft, &listener);
    setup.slider->setDefaultValue(0.75f);
    // The handled-but-no-further-events result means no drag follows, so the default is the only
    // value in the edit.
    EXPECT_EQ(mouseDown(setup.frame.get(), 40, 20, kLButton | kControl),
              kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    const std::vector<std::string> expected = {"begin 4", "value 4 0.75", "end 4"};
    EXPECT_EQ(listener.log(), expected);
}

TEST(SliderTest, WheelStepsAsOneEdit)
{
    RecordingListener listener;
    SliderSetup setup(kVertical | kBottom, &listener);
    setup.slider->setValue(0.5f);
    // One notch up adds 0.1, giving 0.6. The fine notch down subtracts 0.01, giving 0.59. Each
    // wheel event is its own edit.
    EXPECT_TRUE(wheel(setup.frame.get(), 20, 60, 1.f));
    EXPECT_TRUE(wheel(setup.frame.get(), 20, 60, -1.f, kShift)); // a tenth of 0.1
    EXPECT_NEAR(setup.slider->getValue(), 0.59f, 1e-6);
    EXPECT_EQ(listener.count(RecordingListener::Kind::BeginEdit), 2u);
    EXPECT_EQ(listener.count(RecordingListener::Kind::Value), 2u);
    EXPECT_EQ(listener.count(RecordingListener::Kind::EndEdit), 2u);
}

} // namespace
} // namespace GuiTest

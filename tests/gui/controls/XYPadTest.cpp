// The XY pad: packing two coordinates into one value and back, dragging the
// handle with the left button only, stopping at the pad's edge when asked,
// and the handle drawn where the value puts it.
#include <string>
#include <vector>

#include "CXYPad.h"
#include "ControlTestFrame.h"

namespace GuiTest {
namespace {

struct PackCase
{
    const char* name;
    float x;
    float y;
    float packed;
};

// packed = floor(1000 x) / 1000 + floor(1000 y) / 10^7.
const PackCase kPackCases[] = {
    {"Middle", 0.5f, 0.5f, 0.50005f},
    {"Origin", 0.f, 0.f, 0.f},
    {"FarCorner", 1.f, 1.f, 1.0001f},
    {"Quarters", 0.25f, 0.75f, 0.250075f},
    // Below a thousandth is dropped: 0.1239 -> 0.123, 0.9999 -> 0.999.
    {"Truncates", 0.1239f, 0.9999f, 0.1230999f},
};

class XYPadPackTest : public ::testing::TestWithParam<PackCase>
{
};

TEST_P(XYPadPackTest, PacksAndUnpacks)
{
    const PackCase& c = GetParam();
    EXPECT_FLOAT_EQ(CXYPad::calculateValue(c.x, c.y), c.packed);
    float x = -1;
    float y = -1;
    CXYPad::calculateXY(c.packed, x, y);
    // y comes back from the value's last digits, times 10^4: a float's
    // 6e-8 resolution near 1 becomes about 6e-4 there.
    EXPECT_NEAR(x, static_cast<int>(c.x * 1000) / 1000.f, 1e-6);
    EXPECT_NEAR(y, static_cast<int>(c.y * 1000) / 1000.f, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Values, XYPadPackTest, ::testing::ValuesIn(kPackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The pad spans (10, 10)..(110, 110) in a 200 x 200 frame. With the handle
// of 6 (the round rect radius) x = (px - 10 - 3) / 94, and y likewise.
class XYPadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pad = new CXYPad(CRect(10, 10, 110, 110));
        pad->setListener(&listener);
        frame = frameWith(pad, 200, 200);
    }

    RecordingListener listener;
    CXYPad* pad = nullptr;
    Owned<CFrame> frame;
};

TEST_F(XYPadTest, RangeIsZeroToTwo)
{
    EXPECT_EQ(pad->getMin(), 0.f);
    EXPECT_EQ(pad->getMax(), 2.f);
}

TEST_F(XYPadTest, PressPlacesTheHandleCentreUnderTheMouse)
{
    // (60 - 13) / 94 = 0.5 both ways.
    mouseDown(frame.get(), 60, 60);
    EXPECT_FLOAT_EQ(pad->getValue(), 0.50005f);
    // Beyond the far corner: both clamp to 1.
    mouseMoved(frame.get(), 180, 180);
    mouseUp(frame.get(), 180, 180);
    EXPECT_FLOAT_EQ(pad->getValue(), 1.0001f);
    const std::vector<std::string> expected = {"begin -1", "value -1 0.50005", "value -1 1.0001", "end -1"};
    EXPECT_EQ(listener.log(), expected);
}

struct ButtonCase
{
    const char* name;
    int32_t buttons;
};

class XYPadButtonTest : public XYPadTest, public ::testing::WithParamInterface<ButtonCase>
{
};

TEST_P(XYPadButtonTest, OnlyTheLeftButtonAloneDrags)
{
    EXPECT_EQ(mouseDown(frame.get(), 60, 60, GetParam().buttons), kMouseEventNotHandled);
    EXPECT_TRUE(listener.events().empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, XYPadButtonTest,
                         ::testing::Values(ButtonCase{"Right", kRButton},
                                           ButtonCase{"LeftAndRight", kLButton | kRButton},
                                           ButtonCase{"Middle", kMButton}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(XYPadTest, StopsTrackingWhenTheMouseLeavesIfAsked)
{
    pad->setStopTrackingOnMouseExit(true);
    mouseDown(frame.get(), 60, 60);
    EXPECT_EQ(mouseMoved(frame.get(), 150, 60), kMouseMoveEventHandledButDontNeedMoreEvents);
    // Back inside: the pad no longer follows.
    mouseMoved(frame.get(), 30, 30);
    mouseUp(frame.get(), 30, 30);
    EXPECT_FLOAT_EQ(pad->getValue(), 0.50005f);
    const std::vector<std::string> expected = {"begin -1", "value -1 0.50005", "end -1"};
    EXPECT_EQ(listener.log(), expected);
}

TEST_F(XYPadTest, KeepsTrackingOutsideByDefault)
{
    mouseDown(frame.get(), 60, 60);
    // x clamps to 1: 1 + 0.5 / 10^4.
    EXPECT_EQ(mouseMoved(frame.get(), 150, 60), kMouseEventHandled);
    mouseUp(frame.get(), 150, 60);
    EXPECT_FLOAT_EQ(pad->getValue(), 1.00005f);
    EXPECT_EQ(listener.count(RecordingListener::Kind::EndEdit), 1u);
}

TEST_F(XYPadTest, DrawsTheHandleWhereTheValuePutsIt)
{
    pad->setBackColor(kBlueCColor);
    pad->setFontColor(kGreenCColor);
    pad->setValue(CXYPad::calculateValue(0.5f, 0.5f));
    // The dot's box is (10 + 0.5 * 94, same) = (57, 57), 6 wide: centre (60, 60), radius 3.
    Surface image = render(frame.get());
    EXPECT_TRUE(pixelIs(image.get(), 59, 59, kGreenCColor));
    EXPECT_TRUE(pixelIs(image.get(), 60, 60, kGreenCColor));
    EXPECT_TRUE(pixelIs(image.get(), 64, 60, kBlueCColor));
    EXPECT_TRUE(pixelIs(image.get(), 30, 30, kBlueCColor));
}

} // namespace
} // namespace GuiTest

// The XY pad: dragging in trackpad and joystick mode, the two orientations
// of the packed value, values set from outside, and drawing.
#include <string>
#include <vector>

#include "ControlTestFrame.h"
#include "controls/CXYPadVR.h"

namespace GuiTest {
namespace {

// A 110 x 110 pad at the frame's origin with a handle of R = 10: a mouse
// point p gives the pad coordinate (p - 5) / 100 on either axis.
const CRect kPadRect(0, 0, 110, 110);
constexpr CCoord kRadius = 10;
const CColor kBack(20, 40, 160);
const CColor kFrameColour(240, 240, 240);
const CColor kHandle(250, 120, 0);
const CColor kNothing(0, 0, 0, 0);

using Kind = RecordingListener::Kind;

class XYPadVRTest : public ::testing::Test
{
protected:
    XYPadVRTest()
    {
        pad = new CXYPadVR(kPadRect);
        pad->setBackColor(kBack);
        pad->setFrameColor(kFrameColour);
        pad->setFontColor(kHandle);
        pad->setFrameWidth(1);
        pad->setRoundRectRadius(kRadius);
        pad->setListener(&listener);
        frame = frameWith(pad, 110, 110);
    }

    // The values the listener heard, each within float precision of the expected.
    void expectReported(const std::vector<float>& expected) const
    {
        std::vector<float> values;
        for (const auto& event : listener.events()) {
            if (event.kind == Kind::Value) {
                values.push_back(event.value);
            }
        }
        ASSERT_EQ(values.size(), expected.size());
        for (size_t i = 0; i < values.size(); ++i) {
            EXPECT_FLOAT_EQ(values[i], expected[i]) << "value " << i;
        }
    }

    RecordingListener listener;
    CXYPadVR* pad = nullptr;
    Owned<CFrame> frame;
};

// pack(x, y) = trunc(1000 x) * 0.001 + trunc(1000 y) * 0.0000001.

TEST_F(XYPadVRTest, TrackpadClickAtTheCentre)
{
    // (55 - 5) / 100 = 0.5 both ways: pack(0.5, 1 - 0.5) = 0.5 + 500e-7 = 0.50005.
    EXPECT_EQ(mouseDown(frame.get(), 55, 55), kMouseEventHandled);
    ASSERT_EQ(listener.events().size(), 2u);
    // The drag's first value reaches the listener before beginEdit.
    EXPECT_EQ(listener.events()[0].kind, Kind::Value);
    EXPECT_FLOAT_EQ(listener.events()[0].value, 0.50005f);
    EXPECT_EQ(listener.events()[1].kind, Kind::BeginEdit);
    EXPECT_FLOAT_EQ(pad->getValue(), 0.50005f);

    EXPECT_EQ(mouseUp(frame.get(), 55, 55), kMouseEventHandled);
    EXPECT_EQ(listener.events().back().kind, Kind::EndEdit);
    EXPECT_EQ(listener.count(Kind::BeginEdit), 1u);
    EXPECT_FALSE(pad->isEditing());
}

TEST_F(XYPadVRTest, TrackpadReportsYUpwardAndKeepsItOnScreen)
{
    // y = (30 - 5) / 100 = 0.25 from the top: the listener hears
    // pack(0.5, 0.75) = 0.500075, the pad keeps pack(0.5, 0.25) = 0.500025.
    mouseDown(frame.get(), 55, 30);
    expectReported({0.500075f});
    EXPECT_FLOAT_EQ(pad->getValue(), 0.500025f);
    mouseUp(frame.get(), 55, 30);
}

TEST_F(XYPadVRTest, TrackpadClampsToTheEdges)
{
    // (200 - 5) / 100 = 1.95 -> 1; (-20 - 5) / 100 < 0 -> 0 from the top:
    // the listener hears pack(1, 1) = 1.0001, the pad keeps pack(1, 0) = 1.
    mouseDown(frame.get(), 55, 55);
    listener.clear();
    mouseMoved(frame.get(), 200, -20);
    expectReported({1.0001f});
    EXPECT_FLOAT_EQ(pad->getValue(), 1.f);
    mouseUp(frame.get(), 200, -20);
}

TEST_F(XYPadVRTest, OnlyTheLeftButtonAloneDrags)
{
    EXPECT_EQ(mouseDown(frame.get(), 55, 55, kRButton), kMouseEventNotHandled);
    EXPECT_EQ(mouseDown(frame.get(), 55, 55, kLButton | kRButton), kMouseEventNotHandled);
    EXPECT_TRUE(listener.events().empty());
    EXPECT_FLOAT_EQ(pad->getValue(), 0.f);
    EXPECT_FALSE(pad->isEditing());
    // Modifier keys do not matter.
    EXPECT_EQ(mouseDown(frame.get(), 55, 55, kLButton | kShift), kMouseEventHandled);
    EXPECT_FLOAT_EQ(pad->getValue(), 0.50005f);
    mouseUp(frame.get(), 55, 55, kLButton | kShift);
}

struct InsideCase
{
    const char* name;
    CCoord mouseX;
    CCoord mouseY;
    float expectedStored;   // screen orientation
    float expectedReported; // upward
};

// Crossing rule over the edges (A, D), (B, A), (C, B), (D, C) with A = (0, 0.5),
// B = (0.5, 0), C = (1, 0.5), D = (0.5, 1). A point outside leaves the handle
// at the initial last inside position (0, 0): stored pack(0, 0) = 0,
// reported pack(0, 1) = 0.0001.
const InsideCase kInsideCases[] = {
    // (0.5, 0.5): only (D, C) crosses (x < 1).
    {"Centre", 55, 55, 0.50005f, 0.50005f},
    // (0.3, 0.3): (B, A) at 0.2 does not, (C, B) at 0.8 does. pack(0.3, 0.3) =
    // 0.30003; 1 - 0.3 = 0.7 -> 700: 0.30007.
    {"InsideNearTopLeftEdge", 35, 35, 0.30003f, 0.30007f},
    {"OutsideTopLeft", 15, 15, 0.f, 0.0001f},
    {"OutsideCorner", 5, 5, 0.f, 0.0001f},
    // (0.25, 0.25) on the edge: (B, A) crosses at 0.25, not below it; (C, B) at 0.75.
    {"OnTopLeftEdgeIsInside", 30, 30, 0.250025f, 0.250075f},
    // (0.75, 0.75): (A, D) crosses at 0.25 and (D, C) at 0.75, neither below x.
    {"OnBottomRightEdgeIsOutside", 80, 80, 0.f, 0.0001f},
    // (0, 0.5): (D, C) crosses at 1.
    {"LeftCornerIsInside", 5, 55, 0.00005f, 0.00005f},
    {"RightCornerIsOutside", 105, 55, 0.f, 0.0001f},
    {"TopCornerIsOutside", 55, 5, 0.f, 0.0001f},
    {"BottomCornerIsOutside", 55, 105, 0.f, 0.0001f},
};

class XYPadInsideTest : public XYPadVRTest, public ::testing::WithParamInterface<InsideCase>
{
};

TEST_P(XYPadInsideTest, JoystickTakesOnlyPointsInsideTheDiamond)
{
    const InsideCase& c = GetParam();
    pad->setJoystickMode(true);
    EXPECT_EQ(mouseDown(frame.get(), c.mouseX, c.mouseY), kMouseEventHandled);
    EXPECT_FLOAT_EQ(pad->getValue(), c.expectedStored);
    expectReported({c.expectedReported});
    mouseUp(frame.get(), c.mouseX, c.mouseY);
}

INSTANTIATE_TEST_SUITE_P(Joystick, XYPadInsideTest, ::testing::ValuesIn(kInsideCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(XYPadVRTest, JoystickDraggedOutKeepsTheLastInsidePosition)
{
    pad->setJoystickMode(true);
    // (0.25, 0.5), inside: pack(0.25, 0.5) = 0.25005 either way up.
    mouseDown(frame.get(), 30, 55);
    EXPECT_FLOAT_EQ(pad->getValue(), 0.25005f);
    // (0, 0), outside: the handle stays.
    mouseMoved(frame.get(), 5, 5);
    EXPECT_FLOAT_EQ(pad->getValue(), 0.25005f);
    EXPECT_FLOAT_EQ(pad->getLastInside().x, 0.25f);
    EXPECT_FLOAT_EQ(pad->getLastInside().y, 0.5f);
    // Back inside at the centre.
    mouseMoved(frame.get(), 55, 55);
    EXPECT_FLOAT_EQ(pad->getValue(), 0.50005f);
    mouseUp(frame.get(), 55, 55);
    // The move outside left the value as it was: the view stayed clean, so
    // the listener did not hear it again.
    expectReported({0.25005f, 0.50005f});
}

TEST_F(XYPadVRTest, JoystickDragStartingOutsidePutsTheHandleTopLeft)
{
    pad->setJoystickMode(true);
    mouseDown(frame.get(), 100, 100);
    EXPECT_FLOAT_EQ(pad->getValue(), 0.f);
    mouseUp(frame.get(), 100, 100);
    // Handle rectangle (0, 0)-(10, 10), outside the diamond's drawing.
    Surface image = render(frame.get());
    EXPECT_PIXEL(image.get(), 5, 5, kHandle);
}

TEST_F(XYPadVRTest, ValueFromOutsideIsTurnedToScreenOrientation)
{
    // 0.500075: x = 0.5, upward y = 0.7498 -> screen 0.2502 -> 250: 0.500025.
    pad->setValue(0.500075f);
    EXPECT_FLOAT_EQ(pad->getValue(), 0.500025f);
    EXPECT_TRUE(listener.events().empty());
}

TEST_F(XYPadVRTest, TrackpadTopCentreFromOutsideIsClamped)
{
    // pack(0.5, 1) = 0.5001: x = 0.5, screen y = 1 - 1.0002 < 0 -> 0,
    // stored pack(0.5, 0) = 0.5; the handle (50, 0)-(60, 10) at the top centre.
    pad->setValue(0.5001f);
    EXPECT_FLOAT_EQ(pad->getValue(), 0.5f);
    Surface image = render(frame.get());
    EXPECT_PIXEL(image.get(), 55, 5, kHandle);
    EXPECT_PIXEL(image.get(), 55, 60, kBack);
}

TEST_F(XYPadVRTest, JoystickIgnoresValuesFromOutsideBeyondTheDiamond)
{
    pad->setJoystickMode(true);
    // Screen y just below 0 at x = 0.5: beyond the top corner.
    pad->setValue(0.5001f);
    EXPECT_FLOAT_EQ(pad->getValue(), 0.f);
    // x = 0.5, screen y 0.2502: inside.
    pad->setValue(0.500075f);
    EXPECT_FLOAT_EQ(pad->getValue(), 0.500025f);
}

// A host may echo edits back between a drag's moves.
TEST_F(XYPadVRTest, ValueFromOutsideDuringADragIsTurnedAsAtAnyTime)
{
    mouseDown(frame.get(), 55, 55);
    // As above: upward 0.75 is 0.25 down, the handle (50, 25)-(60, 35).
    pad->setValue(0.500075f);
    EXPECT_FLOAT_EQ(pad->getValue(), 0.500025f);
    Surface image = render(frame.get());
    EXPECT_PIXEL(image.get(), 55, 30, kHandle);
    EXPECT_PIXEL(image.get(), 55, 80, kBack);
    // The next move replaces it.
    mouseMoved(frame.get(), 55, 55);
    EXPECT_FLOAT_EQ(pad->getValue(), 0.50005f);
    mouseUp(frame.get(), 55, 55);
    pad->setValue(0.500075f);
    EXPECT_FLOAT_EQ(pad->getValue(), 0.500025f);
}

TEST_F(XYPadVRTest, JoystickIgnoresValuesBeyondTheDiamondDuringADragToo)
{
    pad->setJoystickMode(true);
    mouseDown(frame.get(), 55, 55);
    pad->setValue(0.5001f);
    EXPECT_FLOAT_EQ(pad->getValue(), 0.50005f);
    pad->setValue(0.500075f);
    EXPECT_FLOAT_EQ(pad->getValue(), 0.500025f);
    mouseUp(frame.get(), 55, 55);
}

TEST_F(XYPadVRTest, StopsTrackingWhenTheMouseLeavesIfAsked)
{
    pad->setStopTrackingOnMouseExit(true);
    mouseDown(frame.get(), 55, 55);
    EXPECT_TRUE(pad->isEditing());
    EXPECT_EQ(mouseMoved(frame.get(), 150, 55), kMouseMoveEventHandledButDontNeedMoreEvents);
    EXPECT_FALSE(pad->isEditing());
    EXPECT_FLOAT_EQ(pad->getValue(), 0.50005f);
    EXPECT_EQ(listener.count(Kind::EndEdit), 1u);
}

TEST_F(XYPadVRTest, TrackpadDrawsBackFrameAndHandle)
{
    mouseDown(frame.get(), 55, 55);
    mouseUp(frame.get(), 55, 55);
    Surface image = render(frame.get());
    EXPECT_PIXEL(image.get(), 55, 55, kHandle); // handle (50, 50)-(60, 60)
    EXPECT_PIXEL(image.get(), 5, 5, kBack);
    EXPECT_PIXEL(image.get(), 20, 90, kBack);
    EXPECT_PIXEL(image.get(), 0, 90, kFrameColour);
    EXPECT_FALSE(pad->isDirty());
}

TEST_F(XYPadVRTest, JoystickDrawsDiamondCrossAndHandle)
{
    pad->setJoystickMode(true);
    mouseDown(frame.get(), 55, 55);
    mouseUp(frame.get(), 55, 55);
    Surface image = render(frame.get());
    EXPECT_PIXEL(image.get(), 55, 55, kHandle);
    EXPECT_PIXEL(image.get(), 5, 5, kNothing);       // outside the diamond
    EXPECT_PIXEL(image.get(), 104, 104, kNothing);   // outside the diamond
    EXPECT_PIXEL(image.get(), 30, 40, kBack);        // inside, off the cross
    EXPECT_PIXEL(image.get(), 55, 30, kFrameColour); // vertical line x = 55
    EXPECT_PIXEL(image.get(), 30, 55, kFrameColour); // horizontal line y = 55
    EXPECT_PIXEL(image.get(), 27, 27, kFrameColour); // edge x + y = 55
    EXPECT_FALSE(pad->isDirty());
}

TEST_F(XYPadVRTest, AnswersTypeQueryAsTheBasePad)
{
    EXPECT_TRUE(pad->isTypeOf("CXYPad"));
    EXPECT_FALSE(pad->isTypeOf("CXYPadVR"));
}

} // namespace
} // namespace GuiTest

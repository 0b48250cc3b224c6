// The factories' controls in a real window of the TestEffectFactories module
// (an Xvfb of the test's own, the host's run loop), driven by real input
// sent through the XTest extension: the kick button, the pads and the LCD
// panels with their wheels. Places are those of
// tests/effects/factories/Vireo.uidesc.
#include <algorithm>
#include <memory>
#include <tuple>

#include "EditorWindowFixture.h"
#include "ModuleSupport.h"

namespace FactoryTests {
namespace {

constexpr int kKickButtonX = 490, kKickButtonY = 10; // 64 by 28
constexpr int kVectorPadX = 10, kVectorPadY = 10;    // 111 by 111, corner radius 10
constexpr int kTrackPadX = 130, kTrackPadY = 10;     // 110 by 110, corner radius 10
constexpr int kUnboundPadX = 370, kUnboundPadY = 10; // parameters 10 and 11 do not exist
constexpr int kFirstWheelX = 10, kWheelY = 300;      // 48 by 48
constexpr int kPanelKnobY = 300;
constexpr int kFirstPanelKnobX = 70, kSecondPanelKnobX = 400; // 48 by 48
constexpr int kThirdPanelKnobX = 70, kThirdPanelKnobY = 360;
constexpr int kKnobCentre = 24;

class FactoriesWindow : public EditorTests::EditorWindowFixture
{
protected:
    FactoriesWindow() : EditorWindowFixture(factoriesModulePath()) {}

    void openEditor()
    {
        EditorWindowFixture::openEditor(plugFrame);
        handler.calls.clear();
        handler.performedValues.clear();
    }

    void drag(int fromX, int fromY, int toX, int toY)
    {
        EditorWindowFixture::drag(runLoop, fromX, fromY, toX, toY);
    }

    // A knob dragged straight up; linear knobs span their range over 200 pixels.
    void dragUp(int knobX, int knobY, int pixels)
    {
        drag(knobX + kKnobCentre, knobY + kKnobCentre, knobX + kKnobCentre, knobY + kKnobCentre - pixels);
    }
};

TEST_F(FactoriesWindow, TheKickButtonHoldsItsParameterAtOneForAsLongAsItIsPressed)
{
    openEditor();
    input->movePointer(parent, kKickButtonX + 32, kKickButtonY + 14);
    runLoop.runFor(30);
    input->pressButton(1);
    runLoop.runFor(50);
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"begin 32770", "perform 32770 1"}));
    EXPECT_EQ(instance.controller->getParamNormalized(kHold), 1.0);

    input->releaseButton(1);
    runLoop.runFor(50);
    EXPECT_EQ(handler.calls,
              (std::vector<std::string>{"begin 32770", "perform 32770 1", "perform 32770 0", "end 32770"}));
    EXPECT_EQ(instance.controller->getParamNormalized(kHold), 0.0);
}

// Every edit of a pad drag lies in one group edit of both parameters, and
// each move edits x, then y.
::testing::AssertionResult isGroupEditOf(const std::vector<std::string>& calls, ParamID x, ParamID y)
{
    const std::string beginX = "begin " + std::to_string(x), beginY = "begin " + std::to_string(y);
    const std::string performX = "perform " + std::to_string(x) + " ",
                      performY = "perform " + std::to_string(y) + " ";
    const std::size_t start = std::find(calls.begin(), calls.end(), "group start") - calls.begin();
    if (start + 2 >= calls.size() || calls[start + 1] != beginX || calls[start + 2] != beginY) {
        return ::testing::AssertionFailure() << "no group start, begin x, begin y";
    }
    const std::size_t n = calls.size();
    if (n < 3 || calls[n - 3] != "end " + std::to_string(x) || calls[n - 2] != "end " + std::to_string(y) ||
        calls[n - 1] != "group finish") {
        return ::testing::AssertionFailure() << "does not end with end x, end y, group finish";
    }
    int moves = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (calls[i].rfind(performX, 0) == 0) {
            if (i + 1 >= n || calls[i + 1].rfind(performY, 0) != 0) {
                return ::testing::AssertionFailure() << "x at " << i << " is not followed by y";
            }
            ++moves;
        } else if (calls[i].rfind(performY, 0) == 0 && (i == 0 || calls[i - 1].rfind(performX, 0) != 0)) {
            return ::testing::AssertionFailure() << "y at " << i << " without x before it";
        }
    }
    if (moves == 0) {
        return ::testing::AssertionFailure() << "no edit";
    }
    return ::testing::AssertionSuccess();
}

// A point p of the 110-pixel pad with handle 10 is (p - 5) / 100 of the way:
// (55, 30) is x = 0.5 and 0.25 down the screen, y = 0.75 upward.
TEST_F(FactoriesWindow, DraggingTheTrackPadEditsBothOfItsParametersXBeforeY)
{
    openEditor();
    drag(kTrackPadX + 80, kTrackPadY + 80, kTrackPadX + 55, kTrackPadY + 30);
    EXPECT_TRUE(isGroupEditOf(handler.calls, kLearnA, kLearnB));
    EXPECT_NEAR(instance.controller->getParamNormalized(kLearnA), 0.5, 1e-3);
    EXPECT_NEAR(instance.controller->getParamNormalized(kLearnB), 0.75, 1e-3);
}

// The vector joystick is 111 wide: the point (60, 35) is x = 55 / 101 =
// 0.5446 and 30 / 101 = 0.2970 down the screen, 0.7030 upward, inside the
// diamond; the pad keeps whole thousandths of each: 0.544 and 0.702.
TEST_F(FactoriesWindow, DraggingTheVectorJoystickEditsItsTwoParameters)
{
    openEditor();
    drag(kVectorPadX + 55, kVectorPadY + 55, kVectorPadX + 60, kVectorPadY + 35);
    EXPECT_TRUE(isGroupEditOf(handler.calls, kJoystickX, kJoystickY));
    EXPECT_NEAR(instance.controller->getParamNormalized(kJoystickX), 0.544, 1e-3);
    EXPECT_NEAR(instance.controller->getParamNormalized(kJoystickY), 0.702, 1e-3);
}

struct PadDragCase
{
    const char* name;
    int left, top;              // the pad's corner; its handle is 10 pixels
    int fromX, fromY, toX, toY; // in the pad
    ParamID xId, yId;
    double x, y; // the parameters at the end
    int dotRow;  // the dot's centre row in the window, at column left + toX
};

void PrintTo(const PadDragCase& c, std::ostream* os) { *os << c.name; }

// Trackpad, 110 wide: (55, 30) is (55 - 5) / 100 = 0.5 across and
// (30 - 5) / 100 = 0.25 down, 0.75 upward; the dot's centre is at the pad
// point, 10 + 5 + 0.25 x 100 = 40 down. Joystick, 111 wide: (60, 35) is
// 0.544 across and 0.297 down (0.702 upward), as above; its dot's centre is
// 10 + 5 + 0.297 x 101 = 45.0 down. Both drags stay inside the diamond.
const PadDragCase kPadDrags[] = {
    {"TrackPad", kTrackPadX, kTrackPadY, 80, 80, 55, 30, kLearnA, kLearnB, 0.5, 0.75, 40},
    {"Joystick", kVectorPadX, kVectorPadY, 55, 55, 60, 35, kJoystickX, kJoystickY, 0.544, 0.702, 45},
};

class PadDrag : public FactoriesWindow,
                public testing::WithParamInterface<std::tuple<PadDragCase, EditorTests::EchoCase>>
{
};

TEST_P(PadDrag, TheDotEndsWhereTheParametersAre)
{
    const PadDragCase& pad = std::get<0>(GetParam());
    const VSTGUI::CColor kDot(0xff, 0x80, 0x00);
    echoEdits(std::get<1>(GetParam()).echo);
    openEditor();

    EditorWindowFixture::drag(runLoop, pad.left + pad.fromX, pad.top + pad.fromY, pad.left + pad.toX,
                              pad.top + pad.toY, 25);
    runLoop.runFor(100);

    EXPECT_NEAR(instance.controller->getParamNormalized(pad.xId), pad.x, 1e-3);
    EXPECT_NEAR(instance.controller->getParamNormalized(pad.yId), pad.y, 1e-3);
    // Inside the pad's edges.
    EXPECT_NEAR(dotCentreRow(pad.left + pad.toX, pad.top + 2, pad.top + 108, kDot), pad.dotRow, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Factories, PadDrag,
                         testing::Combine(testing::ValuesIn(kPadDrags),
                                          testing::ValuesIn(EditorTests::kEchoCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_F(FactoriesWindow, APadWhoseParametersDoNotExistEditsNothing)
{
    openEditor();
    drag(kUnboundPadX + 55, kUnboundPadY + 55, kUnboundPadX + 30, kUnboundPadY + 30);
    EXPECT_TRUE(handler.calls.empty());
}

// The panels start on the LCD list's first entry, Steps (3 of 0..10,
// normalised 0.3): 40 pixels up makes it 0.5. The wheel 140 pixels up is 0.7,
// plain 1.4, the list's second entry Gain (normalised 0.5): 40 pixels up on
// any panel's knob makes it 0.7, each drag one group edit of Gain.
TEST_F(FactoriesWindow, TheWheelChoosesWhatEveryLcdPanelsKnobEdits)
{
    instance.controller2->setKnobMode(kLinearMode);
    openEditor();

    dragUp(kFirstPanelKnobX, kPanelKnobY, 40);
    ASSERT_GE(handler.calls.size(), 5u);
    EXPECT_EQ(handler.calls[0], "group start");
    EXPECT_EQ(handler.calls[1], "begin 0");
    EXPECT_EQ(handler.calls[handler.calls.size() - 2], "end 0");
    EXPECT_EQ(handler.calls.back(), "group finish");
    EXPECT_NEAR(instance.controller->getParamNormalized(kSteps), 0.5, 1e-6);

    dragUp(kFirstWheelX, kWheelY, 140);
    EXPECT_NEAR(instance.controller->getParamNormalized(kAlphaWheel), 0.7, 1e-6);
    runLoop.runFor(100);

    const struct
    {
        int x, y;
        double expected;
    } panels[] = {{kFirstPanelKnobX, kPanelKnobY, 0.7},
                  {kSecondPanelKnobX, kPanelKnobY, 0.9},
                  {kThirdPanelKnobX, kThirdPanelKnobY, 1.0}};
    for (const auto& panel : panels) {
        handler.calls.clear();
        dragUp(panel.x, panel.y, 40);
        ASSERT_GE(handler.calls.size(), 5u) << panel.x << ", " << panel.y;
        EXPECT_EQ(handler.calls[0], "group start");
        EXPECT_EQ(handler.calls[1], "begin 1");
        for (std::size_t i = 2; i + 2 < handler.calls.size(); ++i) {
            EXPECT_EQ(handler.calls[i].rfind("perform 1 ", 0), 0u) << handler.calls[i];
        }
        EXPECT_EQ(handler.calls[handler.calls.size() - 2], "end 1");
        EXPECT_EQ(handler.calls.back(), "group finish");
        EXPECT_NEAR(instance.controller->getParamNormalized(kGain), panel.expected, 1e-6);
    }
}

// Each cycle builds every custom view and sub-controller of the description
// and lets them go; the sanitizer build checks nothing is left behind.
TEST_F(FactoriesWindow, OpensAndClosesAHundredTimesLeavingNothingBehind) { openAndCloseAHundredTimes(); }

} // namespace
} // namespace FactoryTests

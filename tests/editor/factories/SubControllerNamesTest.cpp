// The sub-controller factory's names, asked directly of an in-process
// processor: the LCD panel's names, the vector joystick, and pads whose two
// parameter ids are written into the name. A pad controller shows its ids
// when its pad starts an edit: a group edit of x, then y.
#include <memory>

#include "InProcessSupport.h"
#include "controls/CKnobVR.h"
#include "controls/CXYPadVR.h"
#include "editor/CPadControllerVR.h"
#include "editor/LCDController.h"
#include "gui/CTextLabel.h"
#include "gui/PadController.h"

namespace FactoryTests {
namespace {

using GuiTest::Owned;

constexpr int kNoController = -1;

struct PadNameCase
{
    const char* name;
    const char* controllerName;
    int xId; // kNoController: null expected
    int yId;
};

class PadName : public testing::TestWithParam<PadNameCase>
{
protected:
    ProcessorHolder processor;
};

// Each case runs on a fresh ProcessorHolder, so no state from an earlier name carries over into
// the next one.
TEST_P(PadName, BuildsAPadControllerOnTheIdsInTheName)
{
    ASSERT_TRUE(processor.get());
    // Only the name is given; the other two arguments are null, so the factory must decide from
    // the name string alone.
    std::unique_ptr<IController> controller(
        processor->createSubController(GetParam().controllerName, nullptr, nullptr));
    // Refused names expect no controller and end the test there; yId is unused for them, which is
    // why those cases give 0.
    if (GetParam().xId == kNoController) {
        EXPECT_FALSE(controller);
        return;
    }
    ASSERT_TRUE(controller);
    // The controller must be the pad class itself, not just any IController.
    EXPECT_TRUE(dynamic_cast<CPadControllerVR*>(controller.get()));

    Owned<CXYPadVR> pad(new CXYPadVR(CRect(0, 0, 110, 110)));
    const UIAttributes none;
    // verifyView attaches the pad to the controller; without it, the edit calls below would have
    // no pad to report parameters for.
    controller->verifyView(pad.get(), none, nullptr);
    controller->controlBeginEdit(pad.get());
    controller->controlEndEdit(pad.get());
    const std::string x = std::to_string(GetParam().xId), y = std::to_string(GetParam().yId);
    // Begins and ends each come x first, inside one group. For example, "Joystick_X3_Y4" must
    // record group start, begin 3, begin 4, end 3, end 4, group finish.
    EXPECT_EQ(processor.handler.calls, (std::vector<std::string>{"group start", "begin " + x, "begin " + y,
                                                                 "end " + x, "end " + y, "group finish"}));
}

// The effect has parameters 0 to 11. "_X" and "_Y" are looked for in the
// whole name, the "_X" first; each id reads up to its first non-digit.
INSTANTIATE_TEST_SUITE_P(
    Factory, PadName,
    testing::Values(PadNameCase{"Joystick", "Joystick_X3_Y4", 3, 4},
                    PadNameCase{"TrackPad", "TrackPad_X10_Y11", 10, 11},
                    PadNameCase{"PrefixedTrackPad", "MyTrackPad_X1_Y2", 1, 2},
                    PadNameCase{"VectorJoystickWithIds", "VectorJoystick_X1_Y2", 1, 2},
                    PadNameCase{"IdsEndAtTheFirstNonDigit", "Joystick_X7abc_Y8", 7, 8},
                    PadNameCase{"MarksBeforeThePrefix", "Pad_X5_Y6_Joystick_", 5, 6},
                    PadNameCase{"NoMarks", "Joystick_3_4", kNoController, 0},
                    PadNameCase{"YBeforeX", "Joystick_Y4_X3", kNoController, 0},
                    PadNameCase{"YBeforeXInBothPrefixes", "TrackPad_Joystick_Y1_X2", kNoController, 0},
                    PadNameCase{"TrackPadYBeforeX", "TrackPad_Y2_X1", kNoController, 0},
                    PadNameCase{"NoY", "Joystick_X3", kNoController, 0},
                    PadNameCase{"NoPrefix", "Pad_X3_Y4", kNoController, 0},
                    PadNameCase{"PrefixWithoutUnderscore", "TrackPadX3_Y4", kNoController, 0},
                    PadNameCase{"PlainTrackPad", "TrackPad", kNoController, 0},
                    PadNameCase{"PlainJoystick", "Joystick", kNoController, 0},
                    PadNameCase{"Empty", "", kNoController, 0},
                    // Parameters that do not exist: refused.
                    PadNameCase{"NeitherIdExists", "Joystick_X900_Y901", kNoController, 0},
                    PadNameCase{"YIdDoesNotExist", "TrackPad_X3_Y900", kNoController, 0},
                    PadNameCase{"NegativeId", "Joystick_X-1_Y2", kNoController, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The vector joystick is the toolkit's own pad controller on 32773 and 32774.
TEST(VectorJoystick, IsTheToolkitsPadControllerOnTheJoystickParameters)
{
    ProcessorHolder processor;
    ASSERT_TRUE(processor.get());
    std::unique_ptr<IController> controller(
        processor->createSubController("VectorJoystick", nullptr, nullptr));
    // The vector joystick is the toolkit's PadController, but not its CPadControllerVR subclass
    // that the named pads build.
    ASSERT_TRUE(dynamic_cast<PadController*>(controller.get()));
    EXPECT_FALSE(dynamic_cast<CPadControllerVR*>(controller.get()));
    Owned<CXYPadVR> pad(new CXYPadVR(CRect(0, 0, 110, 110)));
    const UIAttributes none;
    controller->verifyView(pad.get(), none, nullptr);
    controller->controlBeginEdit(pad.get());
    // Only a begin edit was made, so the record stops after the two begins, with no ends and no
    // group finish.
    EXPECT_EQ(processor.handler.calls,
              (std::vector<std::string>{"group start", "begin 32773", "begin 32774"}));
}

TEST(VectorJoystick, IsRefusedByAnEffectWithoutTheJoystick)
{
    FactoryEffectOptions options;
    // With the joystick turned off in the effect's options, the same name that builds a controller
    // above yields null.
    options.vectorJoystick = false;
    ProcessorHolder processor(options);
    ASSERT_TRUE(processor.get());
    EXPECT_EQ(processor->createSubController("VectorJoystick", nullptr, nullptr), nullptr);
}

// LCD panels

const char* const kLcdNames[] = {"LCDController", "LCDControllerControlName", "LCDControllerIndexCount"};

// Every test in this group runs once for each of the three exact names in kLcdNames.
class LcdName : public testing::TestWithParam<const char*>
{
};

// The panel's list is the processor's LCD list: 5 entries, the first (wheel
// at 0) the control at position 1, "P1".
TEST_P(LcdName, BuildsAnLcdControllerOnTheProcessorsLcdList)
{
    ProcessorHolder processor;
    ASSERT_TRUE(processor.get());
    std::unique_ptr<IController> controller(processor->createSubController(GetParam(), nullptr, nullptr));
    ASSERT_TRUE(dynamic_cast<LCDController*>(controller.get()));
    // The labels start with placeholder texts; the assertions below only pass if verifyView
    // rewrote both of them.
    Owned<CTextLabel> index(new CTextLabel(CRect(0, 0, 50, 14), "1/N"));
    Owned<CTextLabel> name(new CTextLabel(CRect(0, 0, 50, 14), "LCD Control Name"));
    const UIAttributes none;
    controller->verifyView(index.get(), none, nullptr);
    controller->verifyView(name.get(), none, nullptr);
    // Index over count: the first entry of a 5-entry list shows as "1/5".
    EXPECT_EQ(index->getText(), "1/5");
    EXPECT_EQ(name->getText(), "P1");
}

TEST_P(LcdName, IsRefusedByAnEffectWithoutTheAlphaWheel)
{
    FactoryEffectOptions options;
    // Turning off the alpha wheel refuses all three LCD names, not just the plain "LCDController".
    options.alphaWheel = false;
    ProcessorHolder processor(options);
    ASSERT_TRUE(processor.get());
    EXPECT_EQ(processor->createSubController(GetParam(), nullptr, nullptr), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Factory, LcdName, testing::ValuesIn(kLcdNames),
                         [](const auto& info) { return std::string(info.param); });

TEST(LcdNames, AreExact)
{
    ProcessorHolder processor;
    ASSERT_TRUE(processor.get());
    // A different case, a trailing space, an added suffix and a shortened prefix are each refused,
    // so only an exact match builds a panel.
    for (const char* name : {"lcdcontroller", "LCDController ", "LCDControllerX", "LCD"}) {
        EXPECT_EQ(processor->createSubController(name, nullptr, nullptr), nullptr) << name;
    }
}

class LcdRegistration : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(processor.get());
        // The knob view built by wheel() needs a bitmap named "strip" that the description can
        // find in the temporary directory.
        writeStrip(directory, "strip", 20, 20, {kRedCColor, kBlueCColor});
        description.reset(new RecordingDescription(directory, descriptionText("")));
    }

    // Each call builds a new wheel view, so a test can make several wheels and order them against
    // the creation of panels.
    Owned<CView> wheel()
    {
        return Owned<CView>(processor->createCustomView(
            "AlphaWheelKnobView", attributesOf({{"size", "20,20"}, {"origin", "0,0"}, {"bitmap", "strip"}}),
            description.get(), nullptr));
    }

    // Members are destroyed in reverse order of declaration, so the description goes first, then
    // the directory, and the processor last.
    ProcessorHolder processor;
    GuiTest::TempDirectory directory;
    Owned<RecordingDescription> description;
};

TEST_F(LcdRegistration, PanelsBuiltAfterTheWheelAreRegisteredWithItInOrder)
{
    Owned<CView> knob = wheel();
    ASSERT_TRUE(knob);
    std::unique_ptr<IController> first(processor->createSubController("LCDController", nullptr, nullptr));
    std::unique_ptr<IController> second(
        processor->createSubController("LCDControllerIndexCount", nullptr, nullptr));
    ASSERT_TRUE(first && second);
    // Each panel is cast to LCDController before it becomes an AlphaWheelListener pointer, so that
    // the pointers compare equal to what the knob stores.
    const std::vector<AlphaWheelListener*> expected{static_cast<LCDController*>(first.get()),
                                                    static_cast<LCDController*>(second.get())};
    // The knob lists the panels in the order they were created: first, then second.
    EXPECT_EQ(static_cast<CKnobVR*>(knob.get())->getLCDControllers(), expected);
}

TEST_F(LcdRegistration, APanelBuiltBeforeAnyWheelIsRegisteredWithNone)
{
    // The panel is built while no wheel exists, so the wheel made after it starts with an empty
    // list.
    std::unique_ptr<IController> early(processor->createSubController("LCDController", nullptr, nullptr));
    ASSERT_TRUE(early);
    Owned<CView> knob = wheel();
    ASSERT_TRUE(knob);
    EXPECT_TRUE(static_cast<CKnobVR*>(knob.get())->getLCDControllers().empty());
}

TEST_F(LcdRegistration, PanelsAreRegisteredWithTheNewestWheelOnly)
{
    Owned<CView> older = wheel();
    Owned<CView> newer = wheel();
    std::unique_ptr<IController> panel(processor->createSubController("LCDController", nullptr, nullptr));
    ASSERT_TRUE(older && newer && panel);
    // The older wheel gets nothing; a panel registers only with the most recently built wheel.
    EXPECT_TRUE(static_cast<CKnobVR*>(older.get())->getLCDControllers().empty());
    // The newer wheel holds exactly the one panel.
    EXPECT_EQ(static_cast<CKnobVR*>(newer.get())->getLCDControllers().size(), 1u);
}

} // namespace
} // namespace FactoryTests

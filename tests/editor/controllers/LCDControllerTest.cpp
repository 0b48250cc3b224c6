// The LCD panel's controller on an edit controller of the test's own: the
// wheel's choice of parameter, what the panel shows, the knob's edits, the
// empty panel, and the ties with the alpha-wheel knob.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "controls/CKnobVR.h"
#include "editor/LCDController.h"
#include "gui/CAnimKnob.h"
#include "gui/CTextEdit.h"
#include "gui/CTextLabel.h"

namespace {

using namespace ControllerTest;

constexpr ParamID kWheel = 100;
// The LCD list, in this order.
constexpr ParamID kRate = 1;
constexpr ParamID kDepth = 2;
constexpr ParamID kStages = 3; // four steps over plain 0..4
constexpr ParamID kFeedback = 4;
constexpr ParamID kMix = 5;
// Not in the list: a control bound to it shows what reaches the editor.
constexpr ParamID kOutside = 6;

// Five fills the LCD list with the five parameters above, Empty leaves the list initialised but
// with nothing in it, and Absent gives the controller no list at all (a null pointer).
enum class List { Five, Empty, Absent };

// The test's edit controller: it owns all six parameters and, as the editor's delegate, builds the
// LCDController. Because it inherits the logging setParamNormalized, writes made through it appear
// in the handler's log.
class LcdOwner : public LoggingEditController
{
public:
    // All six parameters always go into the controller's own container. addToList keeps the five
    // list parameters in lcdParameters only for List::Five, so one constructor serves all three
    // cases.
    explicit LcdOwner(List list) : list(list)
    {
        // Plain -1..7 reaches below and beyond the five positions.
        parameters.addParameter(new RangeParameter(STR16("Alpha Wheel"), kWheel, nullptr, -1, 7, 0));
        addToList(parameters.addParameter(STR16("Rate"), nullptr, 0, 0, ParameterInfo::kCanAutomate, kRate));
        addToList(
            parameters.addParameter(STR16("Depth"), nullptr, 0, 0, ParameterInfo::kCanAutomate, kDepth));
        addToList(parameters.addParameter(new RangeParameter(STR16("Stages"), kStages, nullptr, 0, 4, 0, 4)));
        addToList(parameters.addParameter(STR16("Feedback"), nullptr, 0, 0, ParameterInfo::kCanAutomate,
                                          kFeedback));
        addToList(parameters.addParameter(STR16("Mix"), nullptr, 0, 0, ParameterInfo::kCanAutomate, kMix));
        parameters.addParameter(STR16("Outside"), nullptr, 0, 0, ParameterInfo::kCanAutomate, kOutside);
        // For Empty, init() is called while no parameter has been added. This differs from Absent,
        // where lcdParameters is never handed over.
        if (list == List::Empty) {
            lcdParameters.init();
        }
    }

    // Any other name gets nullptr, so only the container marked sub-controller="LCDController"
    // gets a controller. Each call overwrites lcd, and the tests read the last one built.
    IController* createSubController(const char* name, const IUIDescription*, VST3Editor* editor) override
    {
        if (std::string(name) != "LCDController") {
            return nullptr;
        }
        // For Absent, the controller receives nullptr instead of the list. It also gets the
        // wheel's parameter object and this owner as its last argument.
        lcd = new LCDController(editor, list == List::Absent ? nullptr : &lcdParameters,
                                getParameterObject(kWheel), this);
        return lcd;
    }

    // The plain value is mapped through the wheel's own range, -1..7. For example, 2.9 becomes
    // (2.9 + 1) / 8 = 0.4875. It then goes through setParamNormalized, so the write is also
    // logged.
    void setWheel(double plain)
    {
        setParamNormalized(kWheel, getParameterObject(kWheel)->toNormalized(plain));
    }

    // Not owned here. It stays null until the editor asks for the sub-controller, and open()
    // asserts that it was set.
    LCDController* lcd = nullptr;

private:
    void addToList(Parameter* parameter)
    {
        if (list == List::Five) {
            // Shared with the controller's own container, which also releases it.
            parameter->addRef();
            lcdParameters.addParameter(parameter);
        }
    }

    List list;
    // For Five, this holds the same Parameter objects as the controller's own container. Each one
    // carries the extra reference taken in addToList.
    ParameterContainer lcdParameters;
};

// The panel: knob, text edit, the two marked labels and one of its own. A
// test may put views before them.
std::string panel(const std::string& before = "")
{
    // before is spliced in as the first children of the sub-controller's container, which shifts
    // the panel's views by one. The tests expect "LCD Control Name" to become the target's title
    // and "1/N" its position, while "Volume" is left alone. The text edit starts with tag -1.
    return R"(<vstgui-ui-description version="1">
  <template name="Editor" class="CViewContainer" size="400, 100">
    <view class="CViewContainer" origin="0, 0" size="400, 100" sub-controller="LCDController">)" +
           before + R"(
      <view class="CAnimKnob" origin="0, 0" size="40, 40"/>
      <view class="CTextEdit" origin="50, 0" size="90, 20" control-tag="-1"/>
      <view class="CTextLabel" origin="50, 30" size="90, 20" title="LCD Control Name"/>
      <view class="CTextLabel" origin="150, 30" size="40, 20" title="1/N"/>
      <view class="CTextLabel" origin="200, 30" size="60, 20" title="Volume"/>
    </view>
  </template>
</vstgui-ui-description>
)";
}

// Each test opens its own panel. The raw view pointers are valid only between open() and TearDown.
class LcdPanel : public testing::Test
{
protected:
    // record() runs before the window opens, so the handler is already attached and logging while
    // the editor builds the controller.
    void open(List list = List::Five, const std::string& before = "")
    {
        owner = owned(new LcdOwner(list));
        owner->record(handler);
        ASSERT_TRUE(window.open(owner, panel(before)));
        ASSERT_NE(owner->lcd, nullptr);
        // The views are found by child index under the template's top container (index 0). This
        // assumes before adds at most one view.
        const int first = before.empty() ? 0 : 1;
        knob = static_cast<CAnimKnob*>(window.view({0, first}));
        edit = static_cast<CTextEdit*>(window.view({0, first + 1}));
        name = static_cast<CTextLabel*>(window.view({0, first + 2}));
        index = static_cast<CTextLabel*>(window.view({0, first + 3}));
        volume = static_cast<CTextLabel*>(window.view({0, first + 4}));
    }
    // Closing here runs while owner, handler and strip are all still alive. The fields are
    // destroyed only after TearDown.
    void TearDown() override { window.close(); }

    // A turn of the panel's knob as the knob reports it.
    static void turn(CControl* control, float value)
    {
        // This is the order a real knob reports in. The begin/end pair is what frames the logged
        // perform in AKnobTurnIsOneGroupEditOfTheTarget.
        control->beginEdit();
        control->setValue(value);
        control->valueChanged();
        control->endEdit();
    }
    // One strip is shared by every wheel in a test: 10x10 with five frames, matching the knob's
    // five sub-pixmaps of height 10. The knob has tag -1, is in alpha-wheel mode and not in switch
    // mode. The caller owns it.
    CKnobVR* makeAlphaWheel()
    {
        if (!strip) {
            strip.reset(GuiTest::makeStripBitmap(10, 10, 5));
        }
        return new CKnobVR(CRect(0, 0, 10, 10), nullptr, -1, 5, 10, strip.get(), CPoint(), false, true);
    }

    TestHost::RecordingComponentHandler handler;
    IPtr<LcdOwner> owner;
    OffscreenEditor window;
    GuiTest::Owned<CBitmap> strip;
    CAnimKnob* knob = nullptr;
    CTextEdit* edit = nullptr;
    CTextLabel* name = nullptr;
    CTextLabel* index = nullptr;
    CTextLabel* volume = nullptr;
};

// The panel is filled when it opens, before any selectTarget call.
TEST_F(LcdPanel, ShowsTheFirstParameterForTheWheelAtZero)
{
    open();
    EXPECT_EQ(name->getText(), "Rate");
    // The text reads position over list size, counting from 1.
    EXPECT_EQ(index->getText(), "1/5");
    EXPECT_EQ(volume->getText(), "Volume");
    EXPECT_EQ(edit->getTag(), static_cast<int32_t>(kRate));
    EXPECT_EQ(knob->getListener(), static_cast<IControlListener*>(owner->lcd));
}

TEST_F(LcdPanel, AnswersToItsOwnNameAndAsFObject)
{
    open();
    EXPECT_STREQ(owner->lcd->isA(), "LCDController");
    EXPECT_TRUE(owner->lcd->isTypeOf("FObject"));
    // With the second argument false, only the class's own name is checked, so the FObject base no
    // longer matches.
    EXPECT_FALSE(owner->lcd->isTypeOf("FObject", false));
}

// One wheel position: plain is the wheel value, title and position are the texts the two labels
// should show.
struct WheelCase
{
    const char* name;
    double plain;
    const char* title;
    const char* position;
};

class LcdWheel : public LcdPanel, public testing::WithParamInterface<WheelCase>
{
};

// The plain value is truncated toward zero. For example, 2.9 becomes 2, the third entry (Stages),
// and -0.5 becomes 0 (Rate). Both 5 and -1 fall outside the indices 0..4.
TEST_P(LcdWheel, SelectsThePositionTruncatedTowardZero)
{
    open();
    owner->setWheel(GetParam().plain);
    owner->lcd->selectTarget();
    EXPECT_EQ(name->getText(), GetParam().title);
    EXPECT_EQ(index->getText(), GetParam().position);
}

// Outside the list there is no target: an empty title and position 0.
INSTANTIATE_TEST_SUITE_P(Cases, LcdWheel,
                         testing::Values(WheelCase{"Zero", 0.0, "Rate", "1/5"},
                                         WheelCase{"TwoPointNineIsTheThird", 2.9, "Stages", "3/5"},
                                         WheelCase{"FourIsTheLast", 4.0, "Mix", "5/5"},
                                         WheelCase{"MinusAHalfIsTheFirst", -0.5, "Rate", "1/5"},
                                         WheelCase{"FiveIsPastTheEnd", 5.0, "", "0/5"},
                                         WheelCase{"MinusOneIsBeforeTheStart", -1.0, "", "0/5"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Setting the wheel changes nothing shown. Only selectTarget reads it.
TEST_F(LcdPanel, TheWheelTakesEffectAtTheNextSelectTarget)
{
    open();
    owner->setWheel(2.9);
    EXPECT_EQ(index->getText(), "1/5");
    owner->lcd->selectTarget();
    EXPECT_EQ(index->getText(), "3/5");
    EXPECT_EQ(edit->getTag(), static_cast<int32_t>(kStages));
}

// 0.9 truncates to 0, the index already selected, so selectTarget stops early. The label is not
// rewritten, nothing is invalidated and nothing reaches the handler. The first takeInvalidRect
// clears what opening left pending.
TEST_F(LcdPanel, ASelectTargetOnTheSameIndexDoesNothing)
{
    open();
    owner->setWheel(0.9);
    index->setText("stale");
    window.frame()->takeInvalidRect();
    handler.calls.clear();
    owner->lcd->selectTarget();
    EXPECT_EQ(index->getText(), "stale");
    EXPECT_TRUE(window.frame()->takeInvalidRect().isEmpty());
    EXPECT_TRUE(handler.calls.empty());
}

// The logged "set 1 0.5" falls between perform and end, so the controller's own write happens
// inside the host edit.
TEST_F(LcdPanel, AKnobTurnIsOneGroupEditOfTheTarget)
{
    open();
    owner->setParamNormalized(kRate, 0.25);
    ASSERT_EQ(knob->getValue(), 0.25f);
    handler.calls.clear();
    turn(knob, 0.5f);
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"group start", "begin 1", "perform 1 0.5", "set 1 0.5",
                                                       "end 1", "group finish"}));
    EXPECT_EQ(owner->getParamNormalized(kRate), 0.5);
}

// One edit case: the wheel selects id, the host then writes normalized to it, and max and shown
// are what the text edit should report.
struct EditCase
{
    const char* name;
    double wheel;
    ParamID id;
    double normalized;
    float max;
    float shown;
};

class LcdValueEdit : public LcdPanel, public testing::WithParamInterface<EditCase>
{
};

// For a stepped target, the text edit's maximum is its step count and its value is plain. For a
// continuous target, the maximum is 1 and the value is normalised.
TEST_P(LcdValueEdit, RunsOverTheTargetsStepsOrOverOne)
{
    open();
    owner->setWheel(GetParam().wheel);
    owner->lcd->selectTarget();
    owner->setParamNormalized(GetParam().id, GetParam().normalized);
    EXPECT_EQ(edit->getTag(), static_cast<int32_t>(GetParam().id));
    EXPECT_EQ(edit->getMax(), GetParam().max);
    EXPECT_EQ(edit->getValue(), GetParam().shown);
}

// Four steps: plain = trunc(0.5 x 5) = 2. Continuous: the normalised value.
INSTANTIATE_TEST_SUITE_P(Cases, LcdValueEdit,
                         testing::Values(EditCase{"FourStepsShowPlain", 2.0, kStages, 0.5, 4.0f, 2.0f},
                                         EditCase{"ContinuousShowsNormalised", 0.0, kRate, 0.25, 1.0f,
                                                  0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the current target drives the knob and the edit.
TEST_F(LcdPanel, HostChangesMoveKnobAndEditOfTheTargetOnly)
{
    open();
    // The target chosen at construction is followed too.
    owner->setParamNormalized(kRate, 0.75);
    EXPECT_EQ(knob->getValue(), 0.75f);
    EXPECT_EQ(edit->getValue(), 0.75f);

    owner->setWheel(2.0);
    owner->lcd->selectTarget();
    owner->setParamNormalized(kStages, 0.25);
    EXPECT_EQ(knob->getValue(), 0.25f);
    EXPECT_EQ(edit->getValue(), 1.0f); // trunc(0.25 x 5)

    owner->setParamNormalized(kRate, 0.125);
    // Rate is no longer the target, so the knob keeps Stages' 0.25.
    EXPECT_EQ(knob->getValue(), 0.25f);
}

// The extra knob, tagged 6, comes first inside the container. So knob (index 1) is the panel's,
// and the extra one is the view at index 0.
TEST_F(LcdPanel, OfTwoKnobsTheSecondEditsTheTargetAndTheFirstGoesToTheParent)
{
    open(List::Five, R"(
      <view class="CAnimKnob" origin="300, 0" size="40, 40" control-tag="6"/>)");
    auto* first = static_cast<CControl*>(window.view({0, 0}));
    EXPECT_EQ(first->getListener(), static_cast<IControlListener*>(owner->lcd));

    first->setValue(0.5f);
    first->valueChanged();
    // The editor, as parent, edits the first knob's own parameter.
    EXPECT_NE(std::find(handler.calls.begin(), handler.calls.end(), "perform 6 0.5"), handler.calls.end());
    // The first knob's change never reaches the target, whose value stays 0.
    EXPECT_EQ(owner->getParamNormalized(kRate), 0.0);

    handler.calls.clear();
    turn(knob, 0.5f);
    EXPECT_EQ(handler.calls.front(), "group start");
    EXPECT_EQ(owner->getParamNormalized(kRate), 0.5);
}

// Runs the empty-panel checks once for an empty list and once for no list.
class LcdEmpty : public LcdPanel, public testing::WithParamInterface<List>
{
};

// With nothing to show, the count is 0 and the text edit keeps tag -1. Turns log nothing, and
// moving the wheel does not bring a target back.
TEST_P(LcdEmpty, ShowsNothingAndRefusesEdits)
{
    open(GetParam());
    EXPECT_EQ(name->getText(), "");
    EXPECT_EQ(index->getText(), "0/0");
    EXPECT_EQ(edit->getTag(), -1);
    handler.calls.clear();
    turn(knob, 0.5f);
    EXPECT_TRUE(handler.calls.empty());
    owner->setWheel(2.0);
    owner->lcd->selectTarget();
    EXPECT_EQ(name->getText(), "");
    EXPECT_EQ(index->getText(), "0/0");
}

INSTANTIATE_TEST_SUITE_P(Cases, LcdEmpty, testing::Values(List::Empty, List::Absent),
                         [](const auto& info) { return info.param == List::Empty ? "EmptyList" : "NoList"; });

// A wheel past the end clears the target and ignores turns. Once the wheel is back inside the
// list, the next selectTarget restores the target.
TEST_F(LcdPanel, AWheelPastTheListEmptiesThePanelUntilItComesBack)
{
    open();
    owner->setWheel(5.0);
    owner->lcd->selectTarget();
    EXPECT_EQ(edit->getTag(), -1);
    handler.calls.clear();
    turn(knob, 0.5f);
    EXPECT_TRUE(handler.calls.empty());

    owner->setWheel(1.0);
    owner->lcd->selectTarget();
    EXPECT_EQ(name->getText(), "Depth");
    EXPECT_EQ(index->getText(), "2/5");
    EXPECT_EQ(edit->getTag(), static_cast<int32_t>(kDepth));
}

// Drawing an alpha-wheel knob makes each registered controller run selectTarget, so 2.9 selects
// position 3.
TEST_F(LcdPanel, AnAlphaWheelRedrawSelectsTheTarget)
{
    open();
    GuiTest::Owned<CKnobVR> wheel(makeAlphaWheel());
    wheel->registerLCDController(owner->lcd);
    owner->setWheel(2.9);
    GuiTest::render(wheel.get());
    EXPECT_EQ(index->getText(), "3/5");
}

// Closing the window destroys the controller, which takes itself off the knob's list. The render
// afterwards would otherwise reach a controller that is gone.
TEST_F(LcdPanel, ADestroyedControllerIsNoLongerRegisteredWithTheKnob)
{
    open();
    GuiTest::Owned<CKnobVR> wheel(makeAlphaWheel());
    wheel->registerLCDController(owner->lcd);
    window.close();
    EXPECT_TRUE(wheel->getLCDControllers().empty());
    GuiTest::render(wheel.get());
}

// Under a memory checker: the controller's destructor does not reach the knob.
TEST_F(LcdPanel, ADestroyedKnobIsNeverCalled)
{
    // The knob goes first, and only then does closing the window destroy the controller that was
    // registered with it.
    open();
    GuiTest::Owned<CKnobVR> wheel(makeAlphaWheel());
    wheel->registerLCDController(owner->lcd);
    wheel.reset();
    window.close();
}

// Registering with a second knob takes the controller off the first knob's list.
TEST_F(LcdPanel, AControllerFollowsOneWheelAtATime)
{
    open();
    GuiTest::Owned<CKnobVR> older(makeAlphaWheel());
    GuiTest::Owned<CKnobVR> newer(makeAlphaWheel());
    older->registerLCDController(owner->lcd);
    newer->registerLCDController(owner->lcd);
    EXPECT_TRUE(older->getLCDControllers().empty());
    EXPECT_EQ(newer->getLCDControllers(), std::vector<AlphaWheelListener*>{owner->lcd});
}

} // namespace

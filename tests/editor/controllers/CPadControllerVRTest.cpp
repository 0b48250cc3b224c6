// The joystick and track pads' controller on an edit controller of the
// test's own: the pad's value split into x and y, the two packed back into
// the pad, and a second pad in the same container.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "editor/CPadControllerVR.h"
#include "gui/CXYPad.h"

namespace {

using namespace ControllerTest;

constexpr ParamID kX = 10;
constexpr ParamID kY = 11;
// Not the pad's: a control bound to it shows what reaches the editor.
constexpr ParamID kOther = 12;

class PadOwner : public LoggingEditController
{
public:
    PadOwner()
    {
        parameters.addParameter(STR16("X"), nullptr, 0, 0, ParameterInfo::kCanAutomate, kX);
        parameters.addParameter(STR16("Y"), nullptr, 0, 0, ParameterInfo::kCanAutomate, kY);
        parameters.addParameter(STR16("Other"), nullptr, 0, 0, ParameterInfo::kCanAutomate, kOther);
    }
    IController* createSubController(const char* name, const IUIDescription*, VST3Editor* editor) override
    {
        if (std::string(name) != "TrackPad_X10_Y11") {
            return nullptr;
        }
        pad = new CPadControllerVR(editor, this, getParameterObject(kX), getParameterObject(kY));
        return pad;
    }

    CPadControllerVR* pad = nullptr;
};

// The pad; a test may put a view before it.
std::string container(const std::string& before = "")
{
    return R"(<vstgui-ui-description version="1">
  <template name="Editor" class="CViewContainer" size="300, 200">
    <view class="CViewContainer" origin="0, 0" size="300, 200" sub-controller="TrackPad_X10_Y11">)" +
           before + R"(
      <view class="CXYPad" origin="150, 0" size="110, 110" round-rect-radius="10"/>
    </view>
  </template>
</vstgui-ui-description>
)";
}

class Pad : public testing::Test
{
protected:
    void open(const std::string& before = "")
    {
        owner = owned(new PadOwner);
        owner->record(handler);
        ASSERT_TRUE(window.open(owner, container(before)));
        pad = static_cast<CXYPad*>(window.view({0, before.empty() ? 0 : 1}));
    }
    void TearDown() override { window.close(); }

    // A move of the pad as the pad reports it.
    static void move(CControl* control, float value)
    {
        control->beginEdit();
        control->setValue(value);
        control->valueChanged();
        control->endEdit();
    }

    TestHost::RecordingComponentHandler handler;
    IPtr<PadOwner> owner;
    OffscreenEditor window;
    CXYPad* pad = nullptr;
};

TEST_F(Pad, AnswersAsThePadControllerItIs)
{
    open();
    EXPECT_STREQ(owner->pad->isA(), "PadController");
    EXPECT_TRUE(owner->pad->isTypeOf("FObject"));
}

TEST_F(Pad, AMoveIsOneGroupEditXEditedAndSetBeforeY)
{
    open();
    handler.calls.clear();
    move(pad, 0.50005f);
    ASSERT_EQ(handler.calls.size(), 10u);
    const std::vector<std::string> head(handler.calls.begin(), handler.calls.begin() + 5);
    EXPECT_EQ(head, (std::vector<std::string>{"group start", "begin 10", "begin 11", "perform 10 0.5",
                                              "set 10 0.5"}));
    EXPECT_EQ(handler.calls[5].rfind("perform 11 ", 0), 0u);
    EXPECT_EQ(handler.calls[6].rfind("set 11 ", 0), 0u);
    const std::vector<std::string> tail(handler.calls.begin() + 7, handler.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"end 10", "end 11", "group finish"}));
}

struct UnpackCase
{
    const char* name;
    float value;
    double x;
    double y;
    double yTolerance;
};

void PrintTo(const UnpackCase& c, std::ostream* os) { *os << c.name; }

class PadUnpacking : public Pad, public testing::WithParamInterface<UnpackCase>
{
};

TEST_P(PadUnpacking, SplitsThePadsValueIntoTheParameters)
{
    open();
    handler.calls.clear();
    move(pad, GetParam().value);
    ASSERT_EQ(handler.performedValues.size(), 2u);
    EXPECT_EQ(handler.performedValues[0], GetParam().x);
    EXPECT_NEAR(handler.performedValues[1], GetParam().y, GetParam().yTolerance);
}

// y = (v - x) x 10000 keeps the float's rounding of v, magnified: near 0.5
// a float step is 6e-8, i.e. 6e-4 in y; near 1 it is 1.2e-7, 1.2e-3 in y.
// 0.5 and 1.0 are exact: floor(1000 v) x 0.001 in float rounds to them.
INSTANTIATE_TEST_SUITE_P(Cases, PadUnpacking,
                         testing::Values(UnpackCase{"HalfAndHalf", 0.50005f, 0.5, 0.5, 6e-4},
                                         UnpackCase{"BothOne", 1.0001f, 1.0, 1.0, 1.2e-3},
                                         UnpackCase{"Origin", 0.0f, 0.0, 0.0, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PackCase
{
    const char* name;
    double x;
    double y;
    float packed;
};

void PrintTo(const PackCase& c, std::ostream* os) { *os << c.name; }

class PadPacking : public Pad, public testing::WithParamInterface<PackCase>
{
};

TEST_P(PadPacking, HostChangesArePackedIntoThePadAndRedrawIt)
{
    open();
    window.frame()->takeInvalidRect();
    owner->setParamNormalized(kX, GetParam().x);
    owner->setParamNormalized(kY, GetParam().y);
    EXPECT_FLOAT_EQ(pad->getValue(), GetParam().packed);
    EXPECT_EQ(window.frame()->takeInvalidRect(), pad->getViewSize());
}

// trunc(1000 x) x 0.001 + trunc(1000 y) x 1e-7.
INSTANTIATE_TEST_SUITE_P(Cases, PadPacking,
                         testing::Values(PackCase{"QuarterAndThreeQuarters", 0.25, 0.75, 0.250075f},
                                         PackCase{"BothOne", 1.0, 1.0, 1.0001f},
                                         PackCase{"YOf0Point9999KeepsThousandths", 0.0, 0.9999, 0.0000999f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pad, AYOf0Point9999ReadsBackAs0Point999)
{
    open();
    owner->setParamNormalized(kY, 0.9999);
    handler.calls.clear();
    move(pad, pad->getValue());
    // 999 x 1e-7 x 10000, in float.
    ASSERT_EQ(handler.performedValues.size(), 2u);
    EXPECT_NEAR(handler.performedValues[1], 0.999, 1e-6);
}

TEST_F(Pad, ASecondPadReplacesTheFirstWhoseMovesGoToTheParent)
{
    open(R"(
      <view class="CXYPad" origin="0, 0" size="110, 110" round-rect-radius="10" control-tag="12"/>)");
    auto* first = static_cast<CXYPad*>(window.view({0, 0}));
    handler.calls.clear();
    first->setValue(0.5f);
    first->valueChanged();
    // The editor, as parent, edits the first pad's own parameter, bound over 0..1.
    EXPECT_NE(std::find(handler.calls.begin(), handler.calls.end(), "perform 12 0.5"), handler.calls.end());
    EXPECT_EQ(owner->getParamNormalized(kX), 0.0);

    handler.calls.clear();
    move(pad, 0.50005f);
    EXPECT_EQ(owner->getParamNormalized(kX), 0.5);
}

} // namespace

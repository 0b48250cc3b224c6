// An XY pad tied to two parameters by a pad controller that the editor's
// delegate hands out for a container, driven through the frame's events.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "CXYPad.h"
#include "EditorHost.h"
#include "GuiTestSupport.h"
#include "PadController.h"
#include "VST3Editor.h"
#include "VST3EditorDelegate.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

constexpr ParamID kX = 10;
constexpr ParamID kY = 11;

// Serves both as the editor's controller and as the delegate asked for the sub-controllers named
// in the description.
class PadOwner : public EditController, public VST3EditorDelegate
{
public:
    PadOwner()
    {
        parameters.addParameter(STR16("X"), nullptr, 0, 0.0, ParameterInfo::kCanAutomate, kX);
        parameters.addParameter(STR16("Y"), nullptr, 0, 0.0, ParameterInfo::kCanAutomate, kY);
    }
    IController* createSubController(const char* name, const IUIDescription*, VST3Editor* editor) override
    {
        // A container gets a controller when its sub-controller is Pad; any other name yields
        // null.
        if (std::string(name) != "Pad") {
            return nullptr;
        }
        // X is handed over before Y, which is the order the click test expects the two edits in.
        return new PadController(editor, this, getParameterObject(kX), getParameterObject(kY));
    }
};

// A pad 110 wide with corner radius 10: a point maps to (p - 5) / 100.
const char* const kDescription = R"(<vstgui-ui-description version="1">
  <template name="Editor" class="CViewContainer" size="200, 200">
    <view class="CViewContainer" origin="0, 0" size="110, 110" sub-controller="Pad">
      <view class="CXYPad" origin="0, 0" size="110, 110" round-rect-radius="10"/>
    </view>
  </template>
</vstgui-ui-description>
)";

class Pad : public testing::Test
{
protected:
    void SetUp() override
    {
        owner = owned(new PadOwner);
        owner->setComponentHandler(&handler);
        const std::string path = directory.path() + "/Vireo.uidesc";
        std::ofstream(path) << kDescription;
        editor = owned(new VST3Editor(owner, "Editor", path.c_str()));
        ASSERT_TRUE(editor->openOffscreen());
        // The casts rely on the description's order: the frame's first view is the template root,
        // its first child is the Pad container, and that container's first child is the pad.
        auto* root = static_cast<CViewContainer*>(editor->getFrame()->getView(0));
        pad = static_cast<CXYPad*>(static_cast<CViewContainer*>(root->getView(0))->getView(0));
    }
    void TearDown() override { editor->closeOffscreen(); }

    GuiTest::TempDirectory directory;
    IPtr<PadOwner> owner;
    IPtr<VST3Editor> editor;
    CXYPad* pad = nullptr;
    TestHost::RecordingComponentHandler handler;
};

// x = 0.25 and y = 0.75 pack as 250 thousandths plus 750 at 1e-7.
TEST_F(Pad, ShowsBothParametersPackedInItsValue)
{
    owner->setParamNormalized(kX, 0.25);
    owner->setParamNormalized(kY, 0.75);
    // One float carries both values: 0.25 gives 0.250 and 0.75 gives 0.000075, summing to
    // 0.250075.
    EXPECT_FLOAT_EQ(pad->getValue(), 0.250075f);
}

TEST_F(Pad, AClickIsOneGroupEditOfBothParametersXFirst)
{
    // Point 55 maps to (55 - 5) / 100 = 0.5 on each axis.
    GuiTest::click(editor->getFrame(), 55, 55); // x = y = 0.5
    // Eight calls: a group start, then a begin, perform and end for each parameter, then a group
    // finish.
    ASSERT_EQ(handler.calls.size(), 8u);
    EXPECT_EQ(handler.calls[0], "group start");
    EXPECT_EQ(handler.calls[1], "begin 10");
    EXPECT_EQ(handler.calls[2], "begin 11");
    EXPECT_EQ(handler.calls[3], "perform 10 0.5");
    // Y's perform line is matched by its prefix alone; its number is checked loosely through
    // performedValues below.
    EXPECT_EQ(handler.calls[4].rfind("perform 11 ", 0), 0u);
    EXPECT_EQ(handler.calls[5], "end 10");
    EXPECT_EQ(handler.calls[6], "end 11");
    EXPECT_EQ(handler.calls[7], "group finish");
    EXPECT_NEAR(handler.performedValues[1], 0.5, 1e-3);
    // X's value lands exactly on 0.5.
    EXPECT_EQ(owner->getParamNormalized(kX), 0.5);
}

} // namespace

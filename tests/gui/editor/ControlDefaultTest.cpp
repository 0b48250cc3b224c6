// Where a bound control resets to on a double click: its parameter's
// default, unless its description gives one of its own.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "CFrame.h"
#include "EditorHost.h"
#include "GuiTestSupport.h"
#include "VST3Editor.h"
#include "public.sdk/source/vst/vstparameters.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

constexpr ParamID kLevel = 0; // continuous, default 0.25
constexpr ParamID kShape = 1; // three items, default the last

// Offers two parameters: Level, continuous with a default of 0.25, and Shape, a three-item list
// whose normalised default of 1.0 is its last item.
class DefaultsController : public EditController
{
public:
    DefaultsController()
    {
        // Zero steps makes Level continuous; 0.25 is its default, stored normalised.
        parameters.addParameter(STR16("Level"), nullptr, 0, 0.25, ParameterInfo::kCanAutomate, kLevel);
        auto* shape = new StringListParameter(STR16("Shape"), kShape);
        shape->appendString(STR16("one"));
        shape->appendString(STR16("two"));
        shape->appendString(STR16("three"));
        // A list of three items runs over steps 0..2, so a normalised default of 1.0 is item 2,
        // the third.
        shape->getInfo().defaultNormalizedValue = 1.0;
        parameters.addParameter(shape);
    }
};

// Each parameter on a knob without a default and on one with its own; the
// stepped one's is an item, 1 of 0..2.
const char* const kDescription = R"(<vstgui-ui-description version="1">
  <control-tags><control-tag name="Level" tag="0"/><control-tag name="Shape" tag="1"/></control-tags>
  <template name="Editor" class="CViewContainer" size="200, 100" minSize="200, 100" maxSize="400, 200">
    <view class="CKnob" origin="0, 0" size="40, 40" control-tag="Level"/>
    <view class="CKnob" origin="50, 0" size="40, 40" control-tag="Level" default-value="0.75"/>
    <view class="CKnob" origin="100, 0" size="40, 40" control-tag="Shape"/>
    <view class="CKnob" origin="150, 0" size="40, 40" control-tag="Shape" default-value="1"/>
  </template>
</vstgui-ui-description>
)";

// One double click: which parameter, where on the row, the value set first, and the value the
// reset must reach.
struct DefaultCase
{
    const char* name;
    ParamID id;
    // x lands mid-knob: the knobs sit at 0, 50, 100 and 150 and are 40 wide, giving 20, 70, 120
    // and 170.
    CCoord x;
    // Set to something other than expected, so a click that changes nothing fails.
    double before;
    double expected; // normalised
};

void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.name; }

const DefaultCase kDefaultCases[] = {
    {"TheParametersOwn", kLevel, 20, 0.5, 0.25},
    {"TheDescriptionsOverTheParameters", kLevel, 70, 0.5, 0.75},
    {"TheParametersItem", kShape, 120, 0.5, 1.0},   // item 2 of 0..2
    {"TheDescriptionsItem", kShape, 170, 0.0, 0.5}, // item 1 of 0..2
};

class ControlDefault : public testing::TestWithParam<DefaultCase>
{
};

TEST_P(ControlDefault, ADoubleClickResetsTo)
{
    const DefaultCase& c = GetParam();
    GuiTest::TempDirectory directory;
    const std::string path = directory.path() + "/Vireo.uidesc";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // editor reads it.
    std::ofstream(path) << kDescription;
    IPtr<DefaultsController> controller = owned(new DefaultsController);
    TestHost::RecordingComponentHandler handler;
    controller->setComponentHandler(&handler);
    IPtr<VST3Editor> editor = owned(new VST3Editor(controller, "Editor", path.c_str()));
    ASSERT_TRUE(editor->openOffscreen());
    controller->setParamNormalized(c.id, c.before);

    // y = 20 is mid-height in the 40-pixel-tall knobs.
    GuiTest::mouseDown(editor->getFrame(), c.x, 20, kLButton | kDoubleClick);

    // The reset is one edit: the first recorded call begins it on this parameter and the last call
    // ends it.
    ASSERT_FALSE(handler.calls.empty());
    EXPECT_EQ(handler.calls.front(), "begin " + std::to_string(c.id));
    EXPECT_EQ(handler.calls.back(), "end " + std::to_string(c.id));
    EXPECT_NEAR(controller->getParamNormalized(c.id), c.expected, 1e-6);
    editor->closeOffscreen();
    // Detached before the function ends, because handler is destroyed before controller, which
    // would otherwise still hold a pointer to it.
    controller->setComponentHandler(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlDefault, testing::ValuesIn(kDefaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

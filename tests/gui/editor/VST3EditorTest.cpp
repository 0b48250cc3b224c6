// The toolkit's editor on an edit controller of the test's own: which
// descriptions open, and the binding of controls to parameters both ways,
// driven through the frame's own events.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "CFrame.h"
#include "CParamDisplay.h"
#include "CTextEdit.h"
#include "EditorHost.h"
#include "GuiTestSupport.h"
#include "VST3Editor.h"
#include "Vst3Module.h"
#include "public.sdk/source/vst/vstparameters.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

constexpr ParamID kLevel = 0; // continuous, default 0.5
constexpr ParamID kShape = 1; // three items, default the first

// Level's units are padded to a fixed width. Shape is a three-item list left at its first item.
class TestController : public EditController
{
public:
    TestController()
    {
        // Units padded with spaces, as the framework's fixed-width unit texts are.
        parameters.addParameter(STR16("Level"), STR16("dB   "), 0, 0.5, ParameterInfo::kCanAutomate, kLevel);
        // Three items give Shape the steps 0..2.
        auto* shape = new StringListParameter(STR16("Shape"), kShape);
        shape->appendString(STR16("one"));
        shape->appendString(STR16("two"));
        shape->appendString(STR16("three"));
        parameters.addParameter(shape);
    }
};

// Level as a knob, a display and a text edit; Shape as a knob.
const char* const kDescription = R"(<vstgui-ui-description version="1">
  <control-tags><control-tag name="Level" tag="0"/><control-tag name="Shape" tag="1"/></control-tags>
  <template name="Editor" class="CViewContainer" size="200, 100" minSize="200, 100" maxSize="400, 200">
    <view class="CKnob" origin="0, 0" size="40, 40" control-tag="Level"/>
    <view class="CKnob" origin="50, 0" size="40, 40" control-tag="Shape"/>
    <view class="CParamDisplay" origin="0, 50" size="90, 20" control-tag="Level"/>
    <view class="CTextEdit" origin="100, 50" size="90, 20" control-tag="Level"/>
  </template>
</vstgui-ui-description>
)";

// Each test gets a fresh controller already wired to the recording handler. open builds an editor,
// which the test then opens offscreen itself.
class Editor : public testing::Test
{
protected:
    void SetUp() override
    {
        controller = owned(new TestController);
        controller->setComponentHandler(&handler);
    }

    // Writes text as the description file in the temporary directory and builds an editor on it
    // without opening it. templateName picks the template to open.
    IPtr<VST3Editor> open(const char* text, const char* templateName = "Editor")
    {
        path = directory.path() + "/Vireo.uidesc";
        std::ofstream(path) << text;
        IPtr<VST3Editor> editor = owned(new VST3Editor(controller, templateName, path.c_str()));
        return editor;
    }

    // The index follows the description's order of children under the template root: 0 is the
    // Level knob, 1 the Shape knob, 2 the display and 3 the text edit.
    CView* viewAt(VST3Editor* editor, int index)
    {
        auto* root = static_cast<CViewContainer*>(editor->getFrame()->getView(0));
        return root->getView(index);
    }

    GuiTest::TempDirectory directory;
    std::string path;
    IPtr<TestController> controller;
    TestHost::RecordingComponentHandler handler;
    TestHost::HostRunLoop runLoop;
    // Built on the run loop, so any timer the editor registers through the plug frame can be
    // counted.
    TestHost::HostPlugFrame plugFrame{&runLoop};
};

struct BrokenCase
{
    const char* name;
    const char* text;
    const char* templateName;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class EditorWithBrokenDescription : public Editor, public testing::WithParamInterface<BrokenCase>
{
};

// Whatever breaks the description, the editor opens no frame offscreen and refuses to attach to a
// window through the host's plug frame.
TEST_P(EditorWithBrokenDescription, NeitherOpensNorAttaches)
{
    IPtr<VST3Editor> editor = open(GetParam().text, GetParam().templateName);
    EXPECT_FALSE(editor->openOffscreen());
    EXPECT_EQ(editor->getFrame(), nullptr);
    editor->setFrame(&plugFrame);
    EXPECT_EQ(editor->attached(reinterpret_cast<void*>(uintptr_t{0x400001}), kPlatformTypeX11EmbedWindowID),
              kResultFalse);
    // A failed attach must leave no timer on the host's run loop.
    EXPECT_EQ(runLoop.timerCount(), 0u);
    // The plug frame is cleared before the fixture member it points to is destroyed.
    editor->setFrame(nullptr);
}

// The four cases are a missing template, XML cut off mid-element, a root that is not a
// description, and an empty file.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorWithBrokenDescription,
    testing::Values(BrokenCase{"MissingTemplate", kDescription, "Other"},
                    BrokenCase{"MalformedXml",
                               "<vstgui-ui-description version=\"1\"><template name=\"Editor\">", "Editor"},
                    BrokenCase{"NotADescription", "<html><body/></html>", "Editor"},
                    BrokenCase{"EmptyFile", "", "Editor"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Editor, AMissingFileOpensNothing)
{
    IPtr<VST3Editor> editor = owned(new VST3Editor(controller, "Editor", "/nonexistent/Vireo.uidesc"));
    EXPECT_FALSE(editor->openOffscreen());
}

TEST_F(Editor, HostChangesMoveEveryControlBoundToTheParameter)
{
    IPtr<VST3Editor> editor = open(kDescription);
    ASSERT_TRUE(editor->openOffscreen());
    auto* level = static_cast<CControl*>(viewAt(editor, 0));
    auto* shape = static_cast<CControl*>(viewAt(editor, 1));
    auto* display = static_cast<CControl*>(viewAt(editor, 2));
    // Before any change, the knob shows Level's default of 0.5.
    EXPECT_EQ(level->getValue(), 0.5f);

    controller->setParamNormalized(kLevel, 0.25);
    EXPECT_EQ(level->getValue(), 0.25f);
    // The display is bound to the same parameter, so one host change moves both controls.
    EXPECT_EQ(display->getValue(), 0.25f);

    // A stepped parameter's controls run over its steps: item 2 of 0..2.
    controller->setParamNormalized(kShape, 1.0);
    // The range is counted in steps, 0..2, so normalised 1.0 shows as 2.
    EXPECT_EQ(shape->getMin(), 0.0f);
    EXPECT_EQ(shape->getMax(), 2.0f);
    EXPECT_EQ(shape->getValue(), 2.0f);
    editor->closeOffscreen();
}

// A linear knob spans its range over 200 pixels: 50 pixels up from 0.5 is 0.75.
TEST_F(Editor, AKnobDragIsOneEditOfItsParameter)
{
    // Linear mode turns the drag below into a straight vertical measure.
    controller->setKnobMode(Steinberg::Vst::kLinearMode);
    IPtr<VST3Editor> editor = open(kDescription);
    ASSERT_TRUE(editor->openOffscreen());
    // Going from y = 20 to y = -30 is 50 pixels up, and 50 / 200 = 0.25 added to 0.5 gives 0.75.
    GuiTest::drag(editor->getFrame(), CPoint(20, 20), CPoint(20, -30));

    // At least a begin, one perform and an end.
    ASSERT_GE(handler.calls.size(), 3u);
    EXPECT_EQ(handler.calls.front(), "begin 0");
    EXPECT_EQ(handler.calls.back(), "end 0");
    EXPECT_NEAR(handler.performedValues.back(), 0.75, 1e-6);
    EXPECT_NEAR(controller->getParamNormalized(kLevel), 0.75, 1e-6);
    // Set back to circular so later tests don't start in linear mode.
    controller->setKnobMode(Steinberg::Vst::kCircularMode);
    editor->closeOffscreen();
}

TEST_F(Editor, TypedTextIsParsedByTheParameterAndSentAsOneEdit)
{
    IPtr<VST3Editor> editor = open(kDescription);
    ASSERT_TRUE(editor->openOffscreen());
    auto* edit = static_cast<CTextEdit*>(viewAt(editor, 3));
    CFrame* frame = editor->getFrame();
    // Point 140, 60 lies inside the text edit's 100..190 by 50..70, so the click gives it focus.
    GuiTest::click(frame, 140, 60);
    ASSERT_EQ(frame->getFocusView(), edit);
    // The backspaces clear whatever text the edit showed before the new value is typed.
    for (int i = 0; i < 12; ++i) {
        GuiTest::keyDown(frame, 0, VKEY_BACK);
    }
    for (char c : std::string("0.125")) {
        GuiTest::keyDown(frame, c);
    }
    // Return ends the edit and sends the parsed value.
    GuiTest::keyDown(frame, 0, VKEY_RETURN);

    // The SDK's plain parameter reads the text as its normalised value.
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"begin 0", "perform 0 0.125", "end 0"}));
    EXPECT_EQ(controller->getParamNormalized(kLevel), 0.125);
    editor->closeOffscreen();
}

// The parameter's own text with its units, as a musician reads it.
TEST_F(Editor, ADisplayShowsTheParametersOwnTextAndUnits)
{
    IPtr<VST3Editor> editor = open(kDescription);
    ASSERT_TRUE(editor->openOffscreen());
    auto* display = static_cast<CParamDisplay*>(viewAt(editor, 2));
    // Moving Shape as well shows that the display still reports Level alone.
    controller->setParamNormalized(kShape, 0.5);
    controller->setParamNormalized(kLevel, 0.25);
    String128 expected{};
    // The expected text comes from the controller's own conversion, so the test doesn't hard-code
    // a number format.
    controller->getParamStringByValue(kLevel, 0.25, expected);
    std::string shown;
    ASSERT_TRUE(display->getValueToStringFunction());
    ASSERT_TRUE(display->getValueToStringFunction()(display->getValue(), shown, display));
    // The padded unit shows as one space followed by dB after the value.
    EXPECT_EQ(shown, Vst3Host::toUtf8(expected) + " dB");
    editor->closeOffscreen();
}

TEST_F(Editor, RightClickOnABoundControlAsksTheHostForItsParametersMenu)
{
    IPtr<VST3Editor> editor = open(kDescription);
    ASSERT_TRUE(editor->openOffscreen());
    GuiTest::click(editor->getFrame(), 70, 20, kRButton);
    // Point 195, 95 is inside the 200 by 100 template but outside every view, so it asks for no
    // menu.
    GuiTest::click(editor->getFrame(), 195, 95, kRButton); // nothing there
    // Point 70, 20 hits the Shape knob at 50..90, which gives the single request, for parameter 1.
    EXPECT_EQ(handler.calls, std::vector<std::string>{"menu 1"});
    editor->closeOffscreen();
}

// Hosts ask which parameter lies under a point of the window, in pixels.
TEST_F(Editor, FindsTheParameterUnderAPoint)
{
    IPtr<VST3Editor> editor = open(kDescription);
    ASSERT_TRUE(editor->openOffscreen());
    // Starts at a value that no parameter has.
    ParamID found = 99;
    EXPECT_EQ(editor->findParameter(70, 20, found), kResultTrue);
    EXPECT_EQ(found, kShape);
    EXPECT_EQ(editor->findParameter(195, 95, found), kResultFalse);
    editor->closeOffscreen();
}

} // namespace

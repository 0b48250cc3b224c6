// The processor's pointer to the alpha-wheel knob and the knob's list of
// LCD panels never outlive what they point to: closing an editor clears the
// pointer, a panel of a later editor is never registered with a knob that is
// gone, and a knob never calls a panel that is gone. The sanitizer build
// turns any use after free here into a failure.
#include <memory>

#include "InProcessSupport.h"
#include "controls/CKnobVR.h"
#include "editor/LCDController.h"

namespace FactoryTests {
namespace {

using GuiTest::Owned;

// The wheel before one LCD panel, as the plug-in's window has them.
const char* const kWheelThenPanel = R"(
    <view class="CAnimKnob" custom-view-name="AlphaWheelKnobView" origin="0, 0" size="20, 20" bitmap="strip" sub-pixmaps="2" height-of-one-image="20" control-tag="32771"/>
    <view class="CViewContainer" origin="30, 0" size="200, 40" sub-controller="LCDController">
      <view class="CAnimKnob" custom-view-name="LCDValueKnobView" origin="0, 0" size="20, 20" bitmap="strip" sub-pixmaps="2" height-of-one-image="20"/>
      <view class="CTextLabel" origin="30, 0" size="100, 14" title="1/N"/>
    </view>
)";

// The panel first: it finds no wheel of its own editor to register with.
const char* const kPanelThenWheel = R"(
    <view class="CViewContainer" origin="30, 0" size="200, 40" sub-controller="LCDController">
      <view class="CAnimKnob" custom-view-name="LCDValueKnobView" origin="0, 0" size="20, 20" bitmap="strip" sub-pixmaps="2" height-of-one-image="20"/>
    </view>
    <view class="CAnimKnob" custom-view-name="AlphaWheelKnobView" origin="0, 0" size="20, 20" bitmap="strip" sub-pixmaps="2" height-of-one-image="20" control-tag="32771"/>
)";

class AlphaWheelLifetime : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(processor.get());
        writeStrip(directory, "strip", 20, 20, {kRedCColor, kBlueCColor});
    }

    CKnobVR* onlyWheel(const OffscreenEditor& editor)
    {
        std::vector<CKnobVR*> knobs = findViews<CKnobVR>(editor.frame());
        return knobs.size() == 1 ? knobs[0] : nullptr;
    }

    ProcessorHolder processor;
    GuiTest::TempDirectory directory;
    GuiTest::TempDirectory otherDirectory;
};

TEST_F(AlphaWheelLifetime, ClosingTheEditorClearsThePointer)
{
    OffscreenEditor editor(processor.get(), directory, descriptionText(kWheelThenPanel));
    ASSERT_TRUE(editor.open());
    CKnobVR* wheel = onlyWheel(editor);
    ASSERT_TRUE(wheel);
    EXPECT_EQ(processor->getAlphaWheelKnob(), wheel);
    EXPECT_EQ(wheel->getLCDControllers().size(), 1u);

    editor.close();
    EXPECT_EQ(processor->getAlphaWheelKnob(), nullptr);
}

// The delegate hears of a closing window before its views go; only the
// closing editor's knob is forgotten.
TEST_F(AlphaWheelLifetime, WillCloseForgetsOnlyTheClosingEditorsKnob)
{
    writeStrip(otherDirectory, "strip", 20, 20, {kRedCColor, kBlueCColor});
    OffscreenEditor first(processor.get(), directory, descriptionText(kWheelThenPanel));
    OffscreenEditor second(processor.get(), otherDirectory, descriptionText(kWheelThenPanel));
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(second.open());
    CKnobVR* secondWheel = onlyWheel(second);
    ASSERT_TRUE(secondWheel);
    EXPECT_EQ(processor->getAlphaWheelKnob(), secondWheel);

    processor->willClose(first.editor());
    EXPECT_EQ(processor->getAlphaWheelKnob(), secondWheel);
    processor->willClose(second.editor());
    EXPECT_EQ(processor->getAlphaWheelKnob(), nullptr);
}

TEST_F(AlphaWheelLifetime, APanelOfALaterEditorIsNotRegisteredWithTheClosedEditorsKnob)
{
    {
        OffscreenEditor closed(processor.get(), directory, descriptionText(kWheelThenPanel));
        ASSERT_TRUE(closed.open());
        ASSERT_TRUE(processor->getAlphaWheelKnob());
    }
    writeStrip(otherDirectory, "strip", 20, 20, {kRedCColor, kBlueCColor});
    OffscreenEditor later(processor.get(), otherDirectory, descriptionText(kPanelThenWheel));
    ASSERT_TRUE(later.open());
    CKnobVR* wheel = onlyWheel(later);
    ASSERT_TRUE(wheel);
    EXPECT_TRUE(wheel->getLCDControllers().empty());
    EXPECT_EQ(processor->getAlphaWheelKnob(), wheel);
}

// Two windows open at once: a panel of the second, built before the second's
// wheel, is not registered with the first window's wheel, which would then
// refresh a panel in another window.
TEST_F(AlphaWheelLifetime, APanelIsNeverRegisteredWithAnotherOpenWindowsWheel)
{
    writeStrip(otherDirectory, "strip", 20, 20, {kRedCColor, kBlueCColor});
    OffscreenEditor first(processor.get(), directory, descriptionText(kWheelThenPanel));
    ASSERT_TRUE(first.open());
    OffscreenEditor second(processor.get(), otherDirectory, descriptionText(kPanelThenWheel));
    ASSERT_TRUE(second.open());
    CKnobVR* firstWheel = onlyWheel(first);
    CKnobVR* secondWheel = onlyWheel(second);
    ASSERT_TRUE(firstWheel && secondWheel);
    EXPECT_EQ(firstWheel->getLCDControllers().size(), 1u);
    EXPECT_TRUE(secondWheel->getLCDControllers().empty());
}

// Each editor's panel lives in that editor's views: opening the same window
// again and again registers each panel with its own editor's wheel only.
TEST_F(AlphaWheelLifetime, ReopenedEditorsRegisterTheirPanelsWithTheirOwnWheel)
{
    for (int cycle = 0; cycle < 3; ++cycle) {
        OffscreenEditor editor(processor.get(), directory, descriptionText(kWheelThenPanel));
        ASSERT_TRUE(editor.open());
        CKnobVR* wheel = onlyWheel(editor);
        ASSERT_TRUE(wheel);
        EXPECT_EQ(wheel->getLCDControllers().size(), 1u) << "cycle " << cycle;
        GuiTest::render(editor.frame());
    }
    EXPECT_EQ(processor->getAlphaWheelKnob(), nullptr);
}

class KnobAndPanel : public AlphaWheelLifetime
{
protected:
    void SetUp() override
    {
        AlphaWheelLifetime::SetUp();
        description.reset(new RecordingDescription(directory, descriptionText("")));
        knob.reset(processor->createCustomView("AlphaWheelKnobView",
                                               attributesOf({{"size", "20,20"},
                                                             {"origin", "0,0"},
                                                             {"bitmap", "strip"},
                                                             {"sub-pixmaps", "2"},
                                                             {"height-of-one-image", "20"}}),
                                               description.get(), nullptr));
        ASSERT_TRUE(knob);
        panel.reset(processor->createSubController("LCDController", nullptr, nullptr));
        ASSERT_TRUE(panel);
        ASSERT_EQ(wheel()->getLCDControllers().size(), 1u);
    }

    CKnobVR* wheel() const { return static_cast<CKnobVR*>(knob.get()); }

    Owned<RecordingDescription> description;
    Owned<CView> knob;
    std::unique_ptr<IController> panel;
};

// Drawing the wheel afterwards would call the panel: it must have left the list.
TEST_F(KnobAndPanel, APanelThatGoesFirstLeavesTheKnobsList)
{
    panel.reset();
    EXPECT_TRUE(wheel()->getLCDControllers().empty());
    GuiTest::render(knob.get());
}

TEST_F(KnobAndPanel, AKnobThatGoesFirstIsForgottenByThePanelAndTheProcessor)
{
    knob.reset();
    EXPECT_EQ(processor->getAlphaWheelKnob(), nullptr);
    panel.reset();
}

} // namespace
} // namespace FactoryTests

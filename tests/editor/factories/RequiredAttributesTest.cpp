// What the kick button, pad, knob and slider need before the factory builds
// them: a size and an origin, and the bitmaps they draw with. Without one of
// them (an image that cannot be read counts as missing) the factory builds
// nothing and the node's declared class stands in; every other attribute
// takes a neutral value when absent.
#include "InProcessSupport.h"
#include "controls/CHorizontalSliderVR.h"
#include "controls/CKickButtonVR.h"
#include "controls/CKnobVR.h"
#include "controls/CVerticalSliderVR.h"
#include "controls/CXYPadVR.h"
#include "gui/CAnimKnob.h"
#include "gui/CKickButton.h"
#include "gui/CSlider.h"
#include "gui/CXYPad.h"

namespace FactoryTests {
namespace {

using GuiTest::Owned;

// One refused build: the custom view name asked of the factory and the single attribute taken from
// an otherwise complete set.
struct RequiredCase
{
    // Becomes the instantiated test's name and is what PrintTo prints.
    const char* name;
    const char* view;
    const char* attribute; // removed, or replaced by an unreadable image
    // When true, the attribute names an image the directory does not hold instead of being
    // removed.
    bool unreadable;
};

// Lets googletest print a failing case by its name rather than as raw bytes.
void PrintTo(const RequiredCase& c, std::ostream* os) { *os << c.name; }

// All a branch could read, so the one attribute a case takes away decides.
UIAttributes fullAttributes()
{
    // The control-tag 3 here gives built views a tag, while the NeutralDefaults cases leave it out
    // and get -1.
    return attributesOf({{"size", "20,40"},
                         {"origin", "1,2"},
                         {"bitmap", "strip"},
                         {"handle-bitmap", "handle"},
                         {"sub-pixmaps", "2"},
                         {"height-of-one-image", "20"},
                         {"control-tag", "3"}});
}

// Shared by NeutralDefaults and DeclaredClassStandsIn; each test gets a fresh processor, a
// temporary directory holding the strip and handle images, and a description that reads from it.
class RequiredAttribute : public testing::TestWithParam<RequiredCase>
{
protected:
    void SetUp() override
    {
        // Every test dereferences the processor, so a failed creation stops the test here.
        ASSERT_TRUE(processor.get());
        // These file names are the ones fullAttributes gives to bitmap and handle-bitmap.
        writeStrip(directory, "strip", 20, 20, {kRedCColor, kBlueCColor});
        writeImage(directory, "handle", 20, 6, kGreenCColor);
        // Given the same directory, so the names "strip" and "handle" resolve to the files just
        // written.
        description.reset(new RecordingDescription(directory, descriptionText("")));
    }

    // Members are destroyed in reverse order, so the description goes before the directory and the
    // processor.
    ProcessorHolder processor;
    GuiTest::TempDirectory directory;
    Owned<RecordingDescription> description;
};

TEST_P(RequiredAttribute, WithoutItNothingIsBuilt)
{
    // Kept as a copy so the second build uses the same set minus the case's one attribute.
    UIAttributes attributes = fullAttributes();
    // Building the full set first proves that a refusal later comes only from the attribute the
    // case changes.
    Owned<CView> complete(
        processor->createCustomView(GetParam().view, attributes, description.get(), nullptr));
    ASSERT_TRUE(complete) << "the complete node builds";
    // Released before the altered build, so only that build's outcome is left to check.
    complete.reset();

    // An unreadable image must count as missing, just as a removed attribute does.
    if (GetParam().unreadable) {
        attributes.setAttribute(GetParam().attribute, "no-such-image");
    } else {
        attributes.removeAttribute(GetParam().attribute);
    }
    Owned<CView> view(processor->createCustomView(GetParam().view, attributes, description.get(), nullptr));
    // A refused build returns a null view.
    EXPECT_FALSE(view);
    // The refused build must leave no wheel knob known to the processor.
    EXPECT_EQ(processor->getAlphaWheelKnob(), nullptr);
}

// Size and origin are taken from every branch, bitmap from those that draw one, and handle-bitmap
// from the slider as well; the pads read no bitmap, so they have no bitmap cases.
INSTANTIATE_TEST_SUITE_P(
    Factory, RequiredAttribute,
    testing::Values(RequiredCase{"KickButtonSize", "VireKickButton", "size", false},
                    RequiredCase{"KickButtonOrigin", "VireKickButton", "origin", false},
                    RequiredCase{"KickButtonBitmap", "VireKickButton", "bitmap", false},
                    RequiredCase{"KickButtonUnreadableBitmap", "VireKickButton", "bitmap", true},
                    RequiredCase{"TrackPadSize", "TrackPad", "size", false},
                    RequiredCase{"TrackPadOrigin", "TrackPad", "origin", false},
                    RequiredCase{"JoystickSize", "Joystick", "size", false},
                    RequiredCase{"JoystickOrigin", "Joystick", "origin", false},
                    RequiredCase{"SwitchKnobSize", "KnobSwitchView", "size", false},
                    RequiredCase{"SwitchKnobOrigin", "KnobSwitchView", "origin", false},
                    RequiredCase{"SwitchKnobBitmap", "KnobSwitchView", "bitmap", false},
                    RequiredCase{"SwitchKnobUnreadableBitmap", "KnobSwitchView", "bitmap", true},
                    RequiredCase{"AlphaWheelSize", "AlphaWheelKnobView", "size", false},
                    RequiredCase{"AlphaWheelOrigin", "AlphaWheelKnobView", "origin", false},
                    RequiredCase{"AlphaWheelBitmap", "AlphaWheelKnobView", "bitmap", false},
                    RequiredCase{"AlphaWheelUnreadableBitmap", "AlphaWheelKnobView", "bitmap", true},
                    RequiredCase{"SliderSize", "SliderSwitchView", "size", false},
                    RequiredCase{"SliderOrigin", "SliderSwitchView", "origin", false},
                    RequiredCase{"SliderBitmap", "SliderSwitchView", "bitmap", false},
                    RequiredCase{"SliderUnreadableBitmap", "SliderSwitchView", "bitmap", true},
                    RequiredCase{"SliderHandleBitmap", "SliderSwitchView", "handle-bitmap", false},
                    RequiredCase{"SliderUnreadableHandleBitmap", "SliderSwitchView", "handle-bitmap", true}),
    [](const auto& info) { return std::string(info.param.name); });

class NeutralDefaults : public RequiredAttribute
{
};

// With no control-tag, no listener and no offset given, the button gets tag -1, no listener and a
// zero offset.
TEST_F(NeutralDefaults, AKickButtonWithOnlyItsPlaceAndBitmapHasNoTagAndNoOffset)
{
    Owned<CView> view(processor->createCustomView(
        "VireKickButton", attributesOf({{"size", "20,20"}, {"origin", "0,0"}, {"bitmap", "strip"}}),
        description.get(), nullptr));
    // The cast checks that the factory built its own class and not the plain kick button.
    auto* button = dynamic_cast<CKickButtonVR*>(view.get());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getTag(), -1);
    EXPECT_EQ(button->getListener(), nullptr);
    EXPECT_EQ(button->getOffset(), CPoint(0, 0));
}

TEST_F(NeutralDefaults, AKnobWithOnlyItsPlaceAndBitmapHasNoFramesNoTagAndNoOffset)
{
    Owned<CView> view(processor->createCustomView(
        "KnobSwitchView", attributesOf({{"size", "20,20"}, {"origin", "0,0"}, {"bitmap", "strip"}}),
        description.get(), nullptr));
    auto* knob = dynamic_cast<CKnobVR*>(view.get());
    ASSERT_TRUE(knob);
    // Without sub-pixmaps the knob is left with zero frames.
    EXPECT_EQ(knob->getNumSubPixmaps(), 0);
    EXPECT_EQ(knob->getTag(), -1);
    EXPECT_EQ(knob->getListener(), nullptr);
    EXPECT_EQ(knob->getOffset(), CPoint(0, 0));
}

TEST_F(NeutralDefaults, ASliderWithOnlyItsPlaceAndBitmapsHasNoTagAndNoOffset)
{
    Owned<CView> view(processor->createCustomView(
        "SliderSwitchView",
        attributesOf(
            {{"size", "20,40"}, {"origin", "0,0"}, {"bitmap", "strip"}, {"handle-bitmap", "handle"}}),
        description.get(), nullptr));
    // For this 20 by 40 size the factory must build the horizontal class for the cast to succeed.
    auto* slider = dynamic_cast<CHorizontalSliderVR*>(view.get());
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->getTag(), -1);
    EXPECT_EQ(slider->getOffset(), CPoint(0, 0));
}

// Built by the editor from a description: where the factory refuses, the
// view in the frame is the declared class itself, with the declared class's
// own reading of the attributes.
class DeclaredClassStandsIn : public RequiredAttribute
{
};

TEST_F(DeclaredClassStandsIn, ForEveryBranchThatLacksWhatItNeeds)
{
    // The kick button's bitmap is unreadable, the joystick has no origin, the switch knob no
    // bitmap, the wheel no size and the slider no handle-bitmap.
    const std::string views = R"(
    <view class="CKickButton" custom-view-name="VireKickButton" origin="0, 0" size="20, 20" bitmap="no-such-image"/>
    <view class="CXYPad" custom-view-name="Joystick" size="50, 50"/>
    <view class="CAnimKnob" custom-view-name="KnobSwitchView" origin="60, 0" size="20, 20"/>
    <view class="CAnimKnob" custom-view-name="AlphaWheelKnobView" origin="90, 0" bitmap="strip"/>
    <view class="CAnimKnob" custom-view-name="LCDValueKnobView" origin="120, 0" size="20, 20" bitmap="strip"/>
    <view class="CSlider" custom-view-name="SliderSwitchView" origin="150, 0" size="20, 40" bitmap="strip"/>
)";
    // The editor builds its frame from this description, with the processor answering the custom
    // view names.
    OffscreenEditor editor(processor.get(), directory, descriptionText(views));
    ASSERT_TRUE(editor.open());
    // The description's top view, under which every node of the list lies.
    CView* root = editor.frame()->getView(0);
    EXPECT_EQ(findViews<CKickButton>(root).size(), 1u);
    EXPECT_TRUE(findViews<CKickButtonVR>(root).empty());
    EXPECT_EQ(findViews<CXYPad>(root).size(), 1u);
    EXPECT_TRUE(findViews<CXYPadVR>(root).empty());
    // All three knob nodes stand in as their declared class, and none is a CKnobVR.
    EXPECT_EQ(findViews<CAnimKnob>(root).size(), 3u);
    EXPECT_TRUE(findViews<CKnobVR>(root).empty());
    EXPECT_EQ(findViews<CSlider>(root).size(), 1u);
    // The slider node is built as neither orientation of the factory's slider.
    EXPECT_TRUE(findViews<CVerticalSliderVR>(root).empty());
    EXPECT_TRUE(findViews<CHorizontalSliderVR>(root).empty());
    // The wheel node was refused, so the processor holds no wheel knob.
    EXPECT_EQ(processor->getAlphaWheelKnob(), nullptr);
}

} // namespace
} // namespace FactoryTests

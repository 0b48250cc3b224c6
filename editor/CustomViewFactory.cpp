// EditorWindowDelegate: the custom view factory. Builds the program's own controls for
// the description's custom view names from a fixed set of each node's
// attributes; the description applies the node's declared class afterwards.
// A null answer lets the declared class stand in. Runs on the user-interface
// thread only, while an editor builds its frame.
#include <cstdlib>
#include <string>

#include "EditorWindowDelegate.h"
#include "FactoryAttributes.h"
#include "NameTests.h"
#include "controls/CHorizontalSliderVR.h"
#include "controls/CKickButtonVR.h"
#include "controls/CKnobVR.h"
#include "controls/CVerticalSliderVR.h"
#include "controls/CVuMeterVR.h"
#include "controls/CXYPadVR.h"
#include "gui/CParamDisplay.h"
#include "gui/CSliderStyle.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

using namespace VSTGUI;

namespace {

constexpr const char* kKickButtonName = "VireKickButton";
constexpr const char* kTrackPadName = "TrackPad";
constexpr const char* kJoystickName = "Joystick";
constexpr const char* kSwitchKnobName = "KnobSwitchView";
constexpr const char* kAlphaWheelKnobName = "AlphaWheelKnobView";
constexpr const char* kSliderName = "SliderSwitchView";
constexpr const char* kAnalogMeterName = "AnalogMeterView";
constexpr const char* kInvertedAnalogMeterName = "InvertedAnalogMeterView";
constexpr const char* kMeterName = "MeterView";
constexpr const char* kInvertedMeterName = "InvertedMeterView";

// The needle numbers inside an analog meter's name, as in AnalogMeterView_H70_Z45.
constexpr const char* kFrameHeightMark = "_H";
constexpr const char* kZeroFrameMark = "_Z";
constexpr std::string::size_type kMarkLength = 2;

// Minimum at the bottom of a vertical slider, at the right end of a
// horizontal one; the slider classes add their orientation bit.
constexpr int32_t kVerticalSliderStyle = kBottom;
constexpr int32_t kHorizontalSliderStyle = kRight;
// The sliders' handle travel comes from the view size; these are placeholders.
constexpr int32_t kSliderMinPos = 0;
constexpr int32_t kSliderMaxPos = 1;
constexpr const char* kVerticalOrientation = "vertical";
constexpr int32_t kMeterStyle = kVertical;

// Where a control cannot be what its name asks, the declared class stands in.
bool hasPlace(const FactoryAttributes& read) { return read.has("size") && read.has("origin"); }

CView* createKickButton(const FactoryAttributes& read)
{
    if (!hasPlace(read)) {
        return nullptr;
    }
    const SharedPointer<CBitmap> bitmap = read.bitmap("bitmap");
    if (!bitmap) {
        return nullptr;
    }
    return new CKickButtonVR(read.rect(), read.listener(), read.tag(), bitmap.get(),
                             read.point("background-offset"));
}

// The pad gets no tag and no listener here: a pad sub-controller or the
// declared class's attributes tie it to its parameters.
CView* createPad(const FactoryAttributes& read, bool joystick)
{
    if (!hasPlace(read)) {
        return nullptr;
    }
    auto* pad = new CXYPadVR(read.rect());
    pad->setJoystickMode(joystick);
    pad->setBackColor(read.color("back-color"));
    pad->setFrameColor(read.color("frame-color"));
    pad->setFontColor(read.color("font-color"));
    pad->setFrameWidth(read.atoiNumber("frame-width"));
    pad->setRoundRectRadius(read.atoiNumber("round-rect-radius"));
    int32_t style = pad->getStyle();
    style = read.flag("style-round-rect") ? style | kRoundRectStyle : style & ~kRoundRectStyle;
    pad->setStyle(style);
    style = read.flag("style-no-frame") ? style | kNoFrame : style & ~kNoFrame;
    pad->setStyle(style);
    return pad;
}

CKnobVR* createKnob(const FactoryAttributes& read, bool switchMode, bool alphaWheelMode)
{
    if (!hasPlace(read)) {
        return nullptr;
    }
    const SharedPointer<CBitmap> bitmap = read.bitmap("bitmap");
    if (!bitmap) {
        return nullptr;
    }
    return new CKnobVR(read.rect(), read.listener(), read.tag(), read.wholeNumber("sub-pixmaps"),
                       read.realNumber("height-of-one-image"), bitmap.get(), read.point("background-offset"),
                       switchMode, alphaWheelMode);
}

CView* createSlider(const FactoryAttributes& read)
{
    if (!hasPlace(read)) {
        return nullptr;
    }
    const SharedPointer<CBitmap> background = read.bitmap("bitmap");
    const SharedPointer<CBitmap> handle = read.bitmap("handle-bitmap");
    if (!background || !handle) {
        return nullptr;
    }
    const std::string* orientation = read.text("orientation");
    if (orientation && *orientation == kVerticalOrientation) {
        return new CVerticalSliderVR(read.rect(), read.listener(), read.tag(), kSliderMinPos, kSliderMaxPos,
                                     handle.get(), background.get(), read.point("handle-offset"),
                                     kVerticalSliderStyle);
    }
    return new CHorizontalSliderVR(read.rect(), read.listener(), read.tag(), kSliderMinPos, kSliderMaxPos,
                                   handle.get(), background.get(), read.point("handle-offset"),
                                   kHorizontalSliderStyle);
}

// Both meter looks need every one of these; the needle numbers come on top.
CVuMeterVR* createMeter(const FactoryAttributes& read, bool invertedMode, bool analogMode)
{
    for (const char* name : {"size", "origin", "bitmap", "off-bitmap", "num-led"}) {
        if (!read.has(name)) {
            return nullptr;
        }
    }
    return new CVuMeterVR(read.rect(), read.bitmap("bitmap").get(), read.bitmap("off-bitmap").get(),
                          read.wholeNumber("num-led"), invertedMode, analogMode, kMeterStyle);
}

// frameHeight is the number between "_H" and "_Z", zeroFrame the one after
// "_Z". A name without both marks, or with "_Z" first, keeps the defaults.
void readNeedleNumbers(CVuMeterVR& meter, const std::string& name, const FactoryAttributes& read)
{
    const std::string::size_type h = name.find(kFrameHeightMark);
    const std::string::size_type z = name.find(kZeroFrameMark);
    if (h != std::string::npos && z != std::string::npos && z >= h + kMarkLength) {
        meter.setFrameHeight(std::atof(name.substr(h + kMarkLength, z - h - kMarkLength).c_str()));
        meter.setZeroFrame(std::atof(name.substr(z + kMarkLength).c_str()));
    }
    meter.setFrameCount(std::atof(read.text("num-led")->c_str()));
}

CView* createAnalogMeter(const FactoryAttributes& read, const std::string& name)
{
    CVuMeterVR* meter = createMeter(read, contains(name, kInvertedAnalogMeterName), true);
    if (meter) {
        readNeedleNumbers(*meter, name, read);
    }
    return meter;
}

} // namespace

CView* EditorWindowDelegate::createCustomView(const char* name, const UIAttributes& attributes,
                                              const IUIDescription* description, VST3Editor*)
{
    if (!name) {
        return nullptr;
    }
    const std::string view(name);
    const FactoryAttributes read(attributes, description);

    if (view == kKickButtonName) {
        return createKickButton(read);
    }
    if (view == kTrackPadName || view == kJoystickName) {
        return createPad(read, view == kJoystickName);
    }
    if (view == kSwitchKnobName) {
        return createKnob(read, true, false);
    }
    if (view == kAlphaWheelKnobName) {
        CKnobVR* knob = createKnob(read, false, true);
        if (knob) {
            rememberAlphaWheelKnob(knob);
        }
        return knob;
    }
    // "LCDValueKnobView" gets no view of its own: the declared class (the
    // LCD panel's knob) stands in.
    if (view == kSliderName) {
        return createSlider(read);
    }
    if (contains(view, kAnalogMeterName)) {
        return createAnalogMeter(read, view);
    }
    if (view == kInvertedMeterName || view == kMeterName) {
        return createMeter(read, view == kInvertedMeterName, false);
    }
    return nullptr;
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

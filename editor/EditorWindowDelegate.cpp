// EditorWindowDelegate: what it is made from, and the pointer to the newest
// alpha-wheel knob. The knob belongs to the window's view tree, so the
// pointer is cleared where the knob dies and when the window closes; LCD
// controllers built later are then never registered with a knob that is gone.
#include "EditorWindowDelegate.h"

#include "controls/CKnobVR.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

EditorWindowDelegate::EditorWindowDelegate(EditController* controller, ParameterContainer* lcdParameters,
                                           const WindowParameterIds& ids)
    : controller(controller), lcdParameters(lcdParameters), ids(ids)
{
}

EditorWindowDelegate::~EditorWindowDelegate() { forgetAlphaWheelKnob(); }

void EditorWindowDelegate::rememberAlphaWheelKnob(VSTGUI::CKnobVR* knob)
{
    // A replaced knob no longer concerns the window.
    forgetAlphaWheelKnob();
    alphaWheelKnob = knob;
    // The callback is cleared before this delegate goes, so it never outlives it.
    knob->setDestroyedCallback([this](VSTGUI::CKnobVR* gone) {
        if (alphaWheelKnob == gone) {
            alphaWheelKnob = nullptr;
        }
    });
}

void EditorWindowDelegate::forgetAlphaWheelKnob()
{
    if (alphaWheelKnob) {
        alphaWheelKnob->setDestroyedCallback(nullptr);
        alphaWheelKnob = nullptr;
    }
}

void EditorWindowDelegate::willClose(VSTGUI::VST3Editor*) { forgetAlphaWheelKnob(); }

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

// Processor: the pointer to the newest alpha-wheel knob. The knob belongs to
// an editor's view tree and the processor outlives it, so the pointer is
// cleared where the knob dies and when its editor closes; LCD controllers
// built later are then never registered with a knob that is gone.
#include "binding/Processor.h"
#include "controls/CKnobVR.h"
#include "gui/VST3Editor.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

void Processor::rememberAlphaWheelKnob(VSTGUI::CKnobVR* knob)
{
    // A replaced knob no longer concerns the processor.
    if (alphaWheelKnob) {
        alphaWheelKnob->setDestroyedCallback(nullptr);
    }
    alphaWheelKnob = knob;
    // The editor holds a reference to this processor until its views are
    // gone, so the callback never outlives the processor.
    knob->setDestroyedCallback([this](VSTGUI::CKnobVR* gone) {
        if (alphaWheelKnob == gone) {
            alphaWheelKnob = nullptr;
        }
    });
}

void Processor::willClose(VSTGUI::VST3Editor* editor)
{
    // Another editor's knob stays: only the one of the closing frame goes.
    if (alphaWheelKnob && editor && editor->getFrame() && alphaWheelKnob->getFrame() == editor->getFrame()) {
        alphaWheelKnob->setDestroyedCallback(nullptr);
        alphaWheelKnob = nullptr;
    }
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

// Processor: the editor role in a module without a window (the LV2 DSP
// module, whose hosts load a window module of its own beside it): no view,
// no window delegate, nothing to refresh. Links nothing from editor/ or gui/,
// so hosts that only process never load the window's libraries.
#include "Processor.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

IPlugView* PLUGIN_API Processor::createView(FIDString) { return nullptr; }

tresult Processor::receiveText(const char*) { return kResultOk; }

VSTGUI::CView* Processor::createCustomView(const char*, const VSTGUI::UIAttributes&, const VSTGUI::IUIDescription*,
                                           VSTGUI::VST3Editor*)
{
    return nullptr;
}

VSTGUI::IController* Processor::createSubController(const char*, const VSTGUI::IUIDescription*,
                                                    VSTGUI::VST3Editor*)
{
    return nullptr;
}

void Processor::willClose(VSTGUI::VST3Editor*) {}

VSTGUI::CKnobVR* Processor::getAlphaWheelKnob() const { return nullptr; }

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

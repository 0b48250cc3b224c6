// Processor: the editor role. Builds the window on request, answers the
// window's idle ping by copying values the effect changed by itself into the
// parameters, and serves as the window's delegate. Runs on the user-interface
// thread only.
#include <cstring>

#include "Processor.h"
#include "editor/VST3EditorVR.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

namespace {
constexpr const char* kEditorViewName = "editor";
constexpr const char* kEditorTemplate = "Editor";
constexpr const char* kEditorDescription = "Vireo.uidesc";
} // namespace

IPlugView* PLUGIN_API Processor::createView(FIDString name)
{
    if (!effect || !name || std::strcmp(name, kEditorViewName) != 0 || !effect->hasEditor) {
        return nullptr;
    }
    return new VST3EditorVR(this, kEditorTemplate, kEditorDescription);
}

tresult Processor::receiveText(const char* text)
{
    if (effect && text && std::strcmp(text, VST3EditorVR::kTimerPingText) == 0 &&
        effect->editorRefreshPending.load(std::memory_order_relaxed) == 1) {
        for (int i = 0; i < effect->controls.count(); ++i) {
            setParamNormalized(static_cast<ParamID>(i), effect->getControlNormalized(i));
        }
        effect->editorRefreshPending.store(0, std::memory_order_relaxed);
    }
    return kResultOk;
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

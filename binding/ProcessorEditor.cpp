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

// The window's timer: what the effect asked the window to show, read from
// one block boundary while audio runs, never from the variables under it.
tresult Processor::receiveText(const char* text)
{
    if (!effect || !text || std::strcmp(text, VST3EditorVR::kTimerPingText) != 0) {
        return kResultOk;
    }
    // A host may process without activating: a block's request counts then too.
    bool asked = refreshAfterBoundary.exchange(false, std::memory_order_acquire);
    if (!active) {
        asked = effect->editorRefreshPending.exchange(0, std::memory_order_relaxed) == 1 || asked;
    }
    if (!asked) {
        return kResultOk;
    }
    const HeldState held = active ? handoff.saved() : heldNow();
    for (int i = 0; i < effect->controls.count(); ++i) {
        const CControlDesc* control = effect->controls.get(i);
        const float normalized = control->hasVariable()
                                     ? control->normalizedFromPlain(held.values[static_cast<std::size_t>(i)])
                                     : 0.0f;
        setParamNormalized(static_cast<ParamID>(i), normalized);
    }
    return kResultOk;
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

// Processor: the editor role. Builds the window on request, answers the
// window's idle ping by copying values the effect changed by itself into the
// parameters, and hands each window's delegate calls to that window's own
// delegate. Runs on the user-interface thread only.
#include <algorithm>
#include <cstring>

#include "Processor.h"
#include "ProcessorIds.h"
#include "editor/EditorWindowDelegate.h"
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

VSTGUI::VST3EditorDelegate& Processor::windowDelegate(VSTGUI::VST3Editor* editor)
{
    for (OpenWindow& window : windows) {
        if (window.editor == editor) {
            return *window.delegate;
        }
    }
    const WindowParameterIds ids{kAlphaWheelId, kLcdValueId, kJoystickXId, kJoystickYId};
    windows.push_back({editor, std::make_unique<EditorWindowDelegate>(this, &lcdParameters, ids)});
    return *windows.back().delegate;
}

VSTGUI::CView* Processor::createCustomView(const char* name, const VSTGUI::UIAttributes& attributes,
                                           const VSTGUI::IUIDescription* description, VSTGUI::VST3Editor* editor)
{
    if (!effect || !name) {
        return nullptr;
    }
    return windowDelegate(editor).createCustomView(name, attributes, description, editor);
}

VSTGUI::IController* Processor::createSubController(const char* name, const VSTGUI::IUIDescription* description,
                                                    VSTGUI::VST3Editor* editor)
{
    if (!effect || !name) {
        return nullptr;
    }
    return windowDelegate(editor).createSubController(name, description, editor);
}

void Processor::willClose(VSTGUI::VST3Editor* editor)
{
    const auto closing = std::find_if(windows.begin(), windows.end(),
                                      [editor](const OpenWindow& window) { return window.editor == editor; });
    if (closing != windows.end()) {
        closing->delegate->willClose(editor);
        windows.erase(closing);
    }
}

VSTGUI::CKnobVR* Processor::getAlphaWheelKnob() const
{
    // Every delegate here is a window's.
    return windows.empty() ? nullptr
                           : static_cast<const EditorWindowDelegate&>(*windows.back().delegate).getAlphaWheelKnob();
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

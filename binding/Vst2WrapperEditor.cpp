// Vst2Wrapper: the user-interface thread's side, the controller and its
// window. Host values set from any thread wait in a mailbox and reach the
// controller, and so the window, only here, at that thread's next dispatcher
// call: the window's parameter listeners must never run beside its building
// or tearing down.
#include "Vst2Wrapper.h"

#include <algorithm>

namespace Steinberg {
namespace Vst {

namespace {

short toShort(int32 v) { return static_cast<short>(std::clamp<int32>(v, -32768, 32767)); }

} // namespace

// Values are taken before a call, so texts and the window show the latest;
// after it the mailbox learns what the call changed in the controller
// (the window's edits and refresh, a loaded chunk), for getParameter. A host
// told of an edit may call back in: the controller is mid-edit then, so only
// the outermost call takes values.
VstIntPtr Vst2Wrapper::dispatch(int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    if (opcode == effOpen || opcode == effEditOpen) {
        claimUiThread();
    }
    if (!onUiThread() || uiCallDepth > 0) {
        return answer(opcode, index, value, ptr, opt);
    }
    ++uiCallDepth;
    showHostValues();
    const VstIntPtr result = answer(opcode, index, value, ptr, opt);
    noteControllerValues();
    --uiCallDepth;
    return result;
}

// A host makes, opens and shows the effect on its user-interface thread; the
// thread that opens the window surely is that thread.
void Vst2Wrapper::claimUiThread() { uiThread.store(std::this_thread::get_id(), std::memory_order_release); }

bool Vst2Wrapper::onUiThread() const
{
    return uiThread.load(std::memory_order_acquire) == std::this_thread::get_id();
}

void Vst2Wrapper::showHostValues()
{
    toController->drain([this](std::size_t i, double value) {
        controller->setParamNormalized(ids[i], value);
        toController->settle(i, controller->getParamNormalized(ids[i]));
    });
}

void Vst2Wrapper::noteControllerValues()
{
    for (std::size_t i = 0; i < ids.size(); ++i) {
        toController->settle(i, controller->getParamNormalized(ids[i]));
    }
}

VstIntPtr Vst2Wrapper::dispatchEditor(int opcode, void* ptr)
{
    if (!editor) {
        return 0;
    }
    switch (opcode) {
    case effEditGetRect: {
        if (!ptr) {
            return 0;
        }
        ViewRect size;
        if (!editor->size(size)) {
            *static_cast<ERect**>(ptr) = nullptr;
            return 0;
        }
        editorRect.left = toShort(size.left);
        editorRect.top = toShort(size.top);
        editorRect.right = toShort(size.right);
        editorRect.bottom = toShort(size.bottom);
        *static_cast<ERect**>(ptr) = &editorRect;
        return 1;
    }
    case effEditOpen:
        return editor->open(ptr) ? 1 : 0;
    case effEditClose:
        editor->close();
        return 1;
    case effEditIdle:
        editor->idle();
        return 1;
    default:
        return 0;
    }
}

} // namespace Vst
} // namespace Steinberg

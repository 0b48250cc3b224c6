// Vst2Wrapper: the window. Host values set while it is open reach the
// controller, and so the window, on the host's idle calls, the user-interface
// thread, whichever thread the host set them from.
#include "Vst2Wrapper.h"

namespace Steinberg {
namespace Vst {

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
        ERect* rect = editor->getRect();
        *static_cast<ERect**>(ptr) = rect;
        return rect ? 1 : 0;
    }
    case effEditOpen:
        if (!editor->open(ptr)) {
            return 0;
        }
        editorOpen.store(true, std::memory_order_release);
        return 1;
    case effEditClose:
        editorOpen.store(false, std::memory_order_release);
        showHostValues();
        editor->close();
        return 1;
    case effEditIdle:
        showHostValues();
        editor->idle();
        return 1;
    default:
        return 0;
    }
}

void Vst2Wrapper::showHostValues()
{
    if (!anyShown.exchange(false, std::memory_order_acq_rel)) {
        return;
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (shown[i].dirty.exchange(false, std::memory_order_acq_rel)) {
            controller->setParamNormalized(ids[i], shown[i].value.load(std::memory_order_relaxed));
        }
    }
}

} // namespace Vst
} // namespace Steinberg

// lv2ui_descriptor: the window module's entry, beside the DSP module in the
// same bundle. The host's user-interface thread calls every function here.
#include <cstring>

#include "Lv2PortList.h"
#include "Lv2Window.h"
#include "ModuleHooks.h"
#include "ProcessorIds.h"

using namespace Steinberg;
using Vst::Quillon::Lv2Window;

extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory();

namespace {

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* pluginUri, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features)
{
    if (!pluginUri || std::strcmp(pluginUri, Vst::Quillon::kLv2PluginUri) != 0 || !initModule()) {
        return nullptr;
    }
    IPluginFactory* factory = GetPluginFactory();
    Lv2Window* window = Lv2Window::create(factory, Vst::Quillon::kProcessorClassId.toTUID(), write, controller,
                                         widget, features);
    // The window took what it needs; the module keeps its own reference.
    if (factory) {
        factory->release();
    }
    return window;
}

void cleanup(LV2UI_Handle window) { delete static_cast<Lv2Window*>(window); }

void portEvent(LV2UI_Handle window, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
{
    static_cast<Lv2Window*>(window)->portEvent(port, size, format, buffer);
}

int idle(LV2UI_Handle window) { return static_cast<Lv2Window*>(window)->idle(); }

// Offered to the host, which calls it with the window as the handle.
int resize(LV2UI_Feature_Handle window, int width, int height)
{
    return static_cast<Lv2Window*>(window)->resize(width, height);
}

const LV2UI_Idle_Interface kIdle = {idle};
const LV2UI_Resize kResize = {nullptr, resize};

const void* extensionData(const char* uri)
{
    if (std::strcmp(uri, LV2_UI__idleInterface) == 0) {
        return &kIdle;
    }
    if (std::strcmp(uri, LV2_UI__resize) == 0) {
        return &kResize;
    }
    return nullptr;
}

const LV2UI_Descriptor kDescriptor = {
    Vst::Quillon::kLv2WindowUri, instantiate, cleanup, portEvent, extensionData,
};

} // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index)
{
    return index == 0 ? &kDescriptor : nullptr;
}

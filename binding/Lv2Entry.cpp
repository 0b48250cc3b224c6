// lv2_descriptor: the same processor class, presented to LV2 hosts. The
// host's main thread instantiates, activates and cleans up; its audio thread
// runs (Lv2Plugin says what each does).
#include "Lv2Plugin.h"
#include "ModuleHooks.h"
#include "ProcessorIds.h"

using namespace Steinberg;
using Vst::Quillon::Lv2Plugin;

extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory();

namespace {

LV2_Handle instantiate(const LV2_Descriptor*, double sampleRate, const char*, const LV2_Feature* const* features)
{
    if (!initModule()) {
        return nullptr;
    }
    IPluginFactory* factory = GetPluginFactory();
    Lv2Plugin* plugin =
        Lv2Plugin::create(factory, Vst::Quillon::kProcessorClassId.toTUID(), sampleRate, features);
    // The plug-in took what it needs; the module keeps its own reference.
    if (factory) {
        factory->release();
    }
    return plugin;
}

void connectPort(LV2_Handle instance, uint32_t port, void* data)
{
    static_cast<Lv2Plugin*>(instance)->connectPort(port, data);
}

void activate(LV2_Handle instance) { static_cast<Lv2Plugin*>(instance)->activate(); }

void run(LV2_Handle instance, uint32_t frames) { static_cast<Lv2Plugin*>(instance)->run(frames); }

void deactivate(LV2_Handle instance) { static_cast<Lv2Plugin*>(instance)->deactivate(); }

void cleanup(LV2_Handle instance) { delete static_cast<Lv2Plugin*>(instance); }

const void* extensionData(const char*) { return nullptr; }

const LV2_Descriptor kDescriptor = {
    Vst::Quillon::kLv2PluginUri, instantiate, connectPort, activate, run, deactivate, cleanup, extensionData,
};

} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    return index == 0 ? &kDescriptor : nullptr;
}

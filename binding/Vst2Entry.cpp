// VSTPluginMain: the same processor class, presented to VST2 hosts.
#include "ModuleHooks.h"
#include "ProcessorIds.h"
#include "Vst2Wrapper.h"

using namespace Steinberg;

namespace {

// 'Qlx3', first character in the most significant byte.
constexpr int32 kUniqueId = ('Q' << 24) | ('l' << 16) | ('x' << 8) | '3';

} // namespace

extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory();

extern "C" SMTG_EXPORT_SYMBOL AEffect* VSTPluginMain(audioMasterCallback host)
{
    if (!host || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) {
        return nullptr;
    }
    if (!initModule()) {
        return nullptr;
    }
    IPluginFactory* factory = GetPluginFactory();
    Vst::Vst2Wrapper* wrapper =
        Vst::Vst2Wrapper::create(factory, Vst::Quillon::kProcessorClassId.toTUID(), kUniqueId, host);
    // The wrapper took what it needs; the module keeps its own reference.
    if (factory) {
        factory->release();
    }
    return wrapper ? wrapper->getAEffect() : nullptr;
}

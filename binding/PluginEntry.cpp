// GetPluginFactory: the factory record and the one class record, filled once.
#include <cstring>
#include <mutex>

#include "PluginFactory.h"
#include "Processor.h"
#include "ProcessorIds.h"

using namespace Steinberg;

namespace {

const PFactoryInfo& factoryInfo()
{
    static PFactoryInfo info;
    static std::once_flag filled;
    // call_once fills the record on first use even when several threads ask at once; every later
    // call returns the same object.
    std::call_once(filled, [] { info = PFactoryInfo("Owlbright", "", "", PFactoryInfo::kUnicode); });
    return info;
}

const PClassInfo2& processorClassInfo()
{
    static PClassInfo2 info;
    static std::once_flag filled;
    std::call_once(filled, [] {
        info = PClassInfo2(Vst::Quillon::kProcessorClassId.toTUID(), PClassInfo::kManyInstances,
                           "Audio Module Class", "LMFD", 0, "Fx", "", "1.0.0.0", "VST 3.6.0");
    });
    return info;
}

} // namespace

SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
    // A live factory is shared, so its count goes up and each caller's release stays balanced; the
    // destructor clears the pointer when the last reference goes.
    if (gPluginFactory) {
        gPluginFactory->addRef();
        return gPluginFactory;
    }
    // A new factory starts at count 1, which is the reference this caller receives.
    gPluginFactory = new CPluginFactory(factoryInfo());
    gPluginFactory->registerClass(processorClassInfo(), Vst::Quillon::createProcessor);
    return gPluginFactory;
}

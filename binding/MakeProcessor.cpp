/*
 * Creates a component from the factory by class id, asks that same object for its audio processor,
 * edit controller and, if it has one, its MIDI mapping, then initialises it without a host
 * context.
 */
#include "MakeProcessor.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

bool makeProcessor(IPluginFactory* factory, const TUID classId, IComponent*& component,
                   IAudioProcessor*& processor, IEditController*& controller, IMidiMapping*& midiMapping)
{
    void* object = nullptr;
    if (factory->createInstance(reinterpret_cast<FIDString>(classId), IComponent::iid, &object) !=
            kResultOk ||
        !object) {
        return false;
    }
    component = static_cast<IComponent*>(object);
    if (component->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&processor)) != kResultOk ||
        component->queryInterface(IEditController::iid, reinterpret_cast<void**>(&controller)) != kResultOk) {
        return false;
    }
    // The MIDI mapping is optional, so its result goes unchecked; initialize runs only once the
    // required interfaces are in hand.
    component->queryInterface(IMidiMapping::iid, reinterpret_cast<void**>(&midiMapping));
    return component->initialize(nullptr) == kResultOk;
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

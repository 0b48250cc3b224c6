// Processor: the component state and the controller's catching up with it.
// Both read a stream the same way (ComponentState), so the parameters always
// show what the effect holds.
#include "ComponentState.h"
#include "Processor.h"
#include "ProcessorIds.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

tresult Processor::saveComponentState(IBStream* state)
{
    if (!state) {
        return kInvalidArgument;
    }
    ensureEffect();
    return writeComponentState(state, effect->controls, bypass) ? kResultOk : kResultFalse;
}

tresult Processor::loadComponentState(IBStream* state)
{
    if (!state) {
        return kInvalidArgument;
    }
    ensureEffect();
    const ComponentState restored = readComponentState(state, effect->controls);
    if (restored.refused) {
        return kResultFalse;
    }
    for (std::size_t i = 0; i < restored.values.size(); ++i) {
        effect->controls.get(static_cast<int>(i))->store(restored.values[i]);
    }
    if (restored.bypassApplies) {
        bypass = restored.bypass;
    }
    // What the effect derives from its variables follows at the next block.
    restoredStatePending.store(true, std::memory_order_relaxed);
    return restored.complete ? kResultOk : kResultFalse;
}

tresult PLUGIN_API Processor::setComponentState(IBStream* state)
{
    if (!effect) {
        return kResultFalse;
    }
    if (!state) {
        return kInvalidArgument;
    }
    const ComponentState restored = readComponentState(state, effect->controls);
    if (restored.refused) {
        return kResultFalse;
    }
    for (std::size_t i = 0; i < restored.values.size(); ++i) {
        const auto id = static_cast<ParamID>(i);
        Parameter* parameter = getParameterObject(id);
        if (parameter && effect->controls.get(static_cast<int>(i))->hasVariable()) {
            setParamNormalized(id, parameter->toNormalized(restored.values[i]));
        }
    }
    Parameter* bypassParameter = getParameterObject(kBypassId);
    if (restored.bypassApplies && bypassParameter) {
        setParamNormalized(kBypassId, bypassParameter->toNormalized(restored.bypass ? 1.0 : 0.0));
    }
    return restored.complete ? kResultOk : kResultFalse;
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

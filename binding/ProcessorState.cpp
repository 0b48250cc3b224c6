// Processor: the component state and the controller's catching up with it.
// Both read a stream the same way (ComponentState), so the parameters always
// show what the effect holds. While processing is active, a restore and a
// save reach the variables only through the audio thread (StateHandoff).
#include <algorithm>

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
    // While audio runs, the variables change under a reader: one block
    // boundary's values are saved whole instead.
    const HeldState held = active ? handoff.saved() : heldNow();
    return writeComponentState(state, effect->controls, held.values, held.bypass) ? kResultOk : kResultFalse;
}

tresult Processor::loadComponentState(IBStream* state)
{
    if (!state) {
        return kInvalidArgument;
    }
    ensureEffect();
    const ComponentState read = readComponentState(state, effect->controls);
    if (read.refused) {
        return kResultFalse;
    }
    // Only the values read count; the rest stay as the effect holds them.
    HeldState restored;
    restored.values.assign(static_cast<std::size_t>(effect->controls.count()), 0.0);
    restored.count = static_cast<int>(read.values.size());
    std::copy(read.values.begin(), read.values.end(), restored.values.begin());
    restored.bypassApplies = read.bypassApplies;
    restored.bypass = read.bypass;
    // The audio thread applies it, and brings what the effect derives from
    // the variables in line, at the start of its next block.
    handoff.postRestore(restored);
    if (!active) {
        for (int i = 0; i < restored.count; ++i) {
            effect->controls.get(i)->store(restored.values[static_cast<std::size_t>(i)]);
        }
        if (restored.bypassApplies) {
            bypass = restored.bypass;
        }
    }
    return read.complete ? kResultOk : kResultFalse;
}

HeldState Processor::heldNow() const
{
    HeldState held;
    const int count = effect->controls.count();
    held.values.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        held.values[static_cast<std::size_t>(i)] = effect->controls.get(i)->value();
    }
    held.count = count;
    held.bypassApplies = true;
    held.bypass = bypass;
    return held;
}

// Every control's handler brings what the effect derives from the variables
// (rates, tables, coefficients) in line; then the variables hold exactly what
// was restored, so no handler's limit overwrites a restored value (a limit
// acts at its control's next change).
void Processor::applyRestore(const HeldState& restored)
{
    CControlList& controls = effect->controls;
    for (int i = 0; i < restored.count; ++i) {
        controls.get(i)->store(restored.values[static_cast<std::size_t>(i)]);
    }
    if (restored.bypassApplies) {
        bypass = restored.bypass;
    }
    const int count = controls.count();
    for (int i = 0; i < count; ++i) {
        effect->controlChanged(controls.get(i)->controlId);
    }
    for (int i = 0; i < restored.count; ++i) {
        controls.get(i)->store(restored.values[static_cast<std::size_t>(i)]);
    }
}

// Audio thread, at the end of every block: nothing here allocates.
void Processor::publishBoundary()
{
    HeldState& slot = handoff.boundarySlot();
    const int count = effect->controls.count();
    for (int i = 0; i < count; ++i) {
        slot.values[static_cast<std::size_t>(i)] = effect->controls.get(i)->value();
    }
    slot.count = count;
    slot.bypassApplies = true;
    slot.bypass = bypass;
    handoff.publishBoundary();
    if (effect->editorRefreshPending.exchange(0, std::memory_order_relaxed) == 1) {
        refreshAfterBoundary.store(true, std::memory_order_release);
    }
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

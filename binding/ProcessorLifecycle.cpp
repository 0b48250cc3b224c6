// Processor: construction, initialisation with buses and parameters,
// termination and processing set-up.
#include <cstring>

#include "LogScaleMapping.h"
#include "Processor.h"
#include "pluginterfaces/vst/vstspeaker.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

Processor::Processor() { ensureEffect(); }

Processor::~Processor()
{
    delete effect;
    effect = nullptr;
    dropPublished();
}

FUnknown* createProcessor(void*) { return static_cast<IAudioProcessor*>(new Processor); }

tresult PLUGIN_API Processor::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IMidiMapping::iid, IMidiMapping)
    return SingleComponentEffect::queryInterface(iid, obj);
}

void Processor::ensureEffect()
{
    if (!effect) {
        effect = createEffect();
        if (effect) {
            handoff.reset(heldNow());
        }
    }
}

tresult PLUGIN_API Processor::initialize(FUnknown* context)
{
    const tresult result = SingleComponentEffect::initialize(context);
    if (result != kResultOk) {
        return result;
    }
    ensureEffect();
    // A host may initialize again without terminate; start from nothing.
    dropPublished();
    parameters.removeAll();
    removeAllBusses();

    addAudioOutput(STR16("Audio Output"), SpeakerArr::kStereo);
    if (!effect->instrumentMode) {
        addAudioInput(STR16("AudioInput"), SpeakerArr::kStereo);
    }
    addEventInput(STR16("Event Input"), 16);

    publishParameters();
    return kResultOk;
}

tresult PLUGIN_API Processor::terminate()
{
    dropPublished();
    return SingleComponentEffect::terminate();
}

void Processor::dropPublished()
{
    lcdParameters.removeAll();
    for (int32_t i = 0; logScaleMappings && i < logScaleCount; ++i) {
        delete logScaleMappings[i];
    }
    delete[] logScaleMappings;
    logScaleMappings = nullptr;
    meterIds.clear();
}

tresult PLUGIN_API Processor::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                 SpeakerArrangement* outputs, int32 numOuts)
{
    ensureEffect();
    if (effect->instrumentMode) {
        if (numIns == 0 && numOuts == 1 && outputs && outputs[0] == SpeakerArr::kStereo) {
            return SingleComponentEffect::setBusArrangements(inputs, 0, outputs, numOuts);
        }
        return kResultFalse;
    }
    if (numIns == 1 && numOuts == 1 && inputs && outputs && inputs[0] == outputs[0]) {
        return SingleComponentEffect::setBusArrangements(inputs, numIns, outputs, numOuts);
    }
    return kResultFalse;
}

tresult PLUGIN_API Processor::canProcessSampleSize(int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 ? kResultOk : kResultFalse;
}

tresult PLUGIN_API Processor::setupProcessing(ProcessSetup& setup)
{
    // Truncating a NaN or a huge rate to an integer is undefined: refuse it.
    if (!(setup.sampleRate >= 1.0 && setup.sampleRate <= 2147483647.0)) {
        return kInvalidArgument;
    }
    ensureEffect();
    effect->sampleRate = static_cast<int32_t>(setup.sampleRate);
    effect->prepare();
    return SingleComponentEffect::setupProcessing(setup);
}

// A host never processes while it activates or deactivates, so here the UI
// thread may take the audio thread's side of the state handoff.
tresult PLUGIN_API Processor::setActive(TBool state)
{
    ensureEffect();
    if (state) {
        effect->activate();
        effect->sampleRate = static_cast<int32_t>(processSetup.sampleRate);
        effect->prepare();
        handoff.seedBoundary(heldNow());
        active = true;
    } else if (active) {
        // A restore that no block took still counts.
        if (const HeldState* restored = handoff.takeRestore()) {
            applyRestore(*restored);
        }
        active = false;
    }
    return kResultOk;
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

/*
 * Declares one object that is the VST3 component, the audio processor and the edit controller at
 * once, so every interface a host asks for comes from the same instance. ComponentStateFace sends
 * IComponent's setState and getState to loadComponentState and saveComponentState, which leaves
 * EditController's setState and getState free to mean the controller's own state. Subclasses fill
 * the four protected bus lists through the add methods, and the IComponent and IAudioProcessor
 * calls declared here read those lists back. Reference counting and class identity name
 * EditController as the base, so the object keeps a single count across all of its faces.
 */
#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "public.sdk/source/vst/vstbus.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

namespace Steinberg {
namespace Vst {

// The component's state calls share their C++ signature with the
// controller's own setState and getState. This face gives them names of their
// own, so the component and the controller each answer for themselves.
class ComponentStateFace : public IComponent
{
public:
    // These are final, so a subclass cannot override the component's state calls under the shared
    // signature; it overrides loadComponentState or saveComponentState instead.
    tresult PLUGIN_API setState(IBStream* state) final { return loadComponentState(state); }
    tresult PLUGIN_API getState(IBStream* state) final { return saveComponentState(state); }

protected:
    // Both default to kNotImplemented, and setState or getState above return that unchanged to the
    // host.
    virtual tresult loadComponentState(IBStream*) { return kNotImplemented; }
    virtual tresult saveComponentState(IBStream*) { return kNotImplemented; }
};

// One object that is at once the audio component, the audio processor and the
// edit controller, with the component's bus lists and processing set-up.
class SingleComponentEffect : public EditController, public ComponentStateFace, public IAudioProcessor
{
public:
    SingleComponentEffect();
    ~SingleComponentEffect() override;

    // IPluginBase
    tresult PLUGIN_API initialize(FUnknown* context) SMTG_OVERRIDE;
    tresult PLUGIN_API terminate() SMTG_OVERRIDE;

    // IComponent
    tresult PLUGIN_API getControllerClassId(TUID classId) SMTG_OVERRIDE;
    tresult PLUGIN_API setIoMode(IoMode mode) SMTG_OVERRIDE;
    int32 PLUGIN_API getBusCount(MediaType type, BusDirection dir) SMTG_OVERRIDE;
    tresult PLUGIN_API getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) SMTG_OVERRIDE;
    tresult PLUGIN_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) SMTG_OVERRIDE;
    tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index, TBool state) SMTG_OVERRIDE;
    tresult PLUGIN_API setActive(TBool state) SMTG_OVERRIDE;

    // IAudioProcessor
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                          SpeakerArrangement* outputs, int32 numOuts) SMTG_OVERRIDE;
    tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index,
                                         SpeakerArrangement& arr) SMTG_OVERRIDE;
    tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) SMTG_OVERRIDE;
    // The latency is a fixed zero samples, whatever the subclass processes.
    uint32 PLUGIN_API getLatencySamples() SMTG_OVERRIDE { return 0; }
    tresult PLUGIN_API setupProcessing(ProcessSetup& setup) SMTG_OVERRIDE;
    tresult PLUGIN_API setProcessing(TBool state) SMTG_OVERRIDE;
    tresult PLUGIN_API process(ProcessData& data) SMTG_OVERRIDE;
    // kNoTail: output is declared to end with the input.
    uint32 PLUGIN_API getTailSamples() SMTG_OVERRIDE { return kNoTail; }

    // Both macros name EditController, so identity and the reference count come from that branch
    // of the multiple inheritance. queryInterface is overridden on its own between them.
    OBJ_METHODS(SingleComponentEffect, EditController)
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) SMTG_OVERRIDE;
    REFCOUNT_METHODS(EditController)

protected:
    // The flags default to kDefaultActive, so a bus starts active unless the caller passes other
    // flags.
    AudioBus* addAudioInput(const TChar* name, SpeakerArrangement arr, BusType type = kMain,
                            int32 flags = BusInfo::kDefaultActive);
    AudioBus* addAudioOutput(const TChar* name, SpeakerArrangement arr, BusType type = kMain,
                             int32 flags = BusInfo::kDefaultActive);
    EventBus* addEventInput(const TChar* name, int32 channels, BusType type = kMain,
                            int32 flags = BusInfo::kDefaultActive);
    // Picks one of the four lists below by media type and direction.
    BusList* getBusList(MediaType type, BusDirection dir);
    void removeAllBusses();

    // Value-initialised with {}, so every field reads zero until setupProcessing stores a setup.
    ProcessSetup processSetup{};
    BusList audioInputs;
    BusList audioOutputs;
    BusList eventInputs;
    BusList eventOutputs;
};

} // namespace Vst
} // namespace Steinberg

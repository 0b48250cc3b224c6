/*
 * Serves as a VST3 component and audio processor on top of the edit controller, so one object
 * plays all three roles. It holds four bus lists: audio and event, each for input and output.
 * getBusList picks one, and the bus count, info, activation and arrangement calls check their
 * index against it. Buses added through the add functions belong to these lists and are released,
 * together with the parameters, in terminate. setupProcessing keeps a setup only for 32-bit
 * samples, and process and setProcessing only answer kNotImplemented.
 */
#include "SingleComponentEffect.h"

namespace Steinberg {
namespace Vst {

SingleComponentEffect::SingleComponentEffect()
    : audioInputs(kAudio, kInput), audioOutputs(kAudio, kOutput), eventInputs(kEvent, kInput),
      eventOutputs(kEvent, kOutput)
{
    // These defaults hold until the host calls setupProcessing.
    processSetup.processMode = kRealtime;
    processSetup.symbolicSampleSize = kSample32;
    processSetup.maxSamplesPerBlock = 1024;
    processSetup.sampleRate = 44100.0;
}

SingleComponentEffect::~SingleComponentEffect() = default;

tresult PLUGIN_API SingleComponentEffect::initialize(FUnknown* context)
{
    return EditController::initialize(context);
}

tresult PLUGIN_API SingleComponentEffect::terminate()
{
    // Parameters and buses are released before the controller's own terminate runs.
    parameters.removeAll();
    removeAllBusses();
    return EditController::terminate();
}

tresult PLUGIN_API SingleComponentEffect::getControllerClassId(TUID) { return kNotImplemented; }

tresult PLUGIN_API SingleComponentEffect::setIoMode(IoMode) { return kNotImplemented; }

BusList* SingleComponentEffect::getBusList(MediaType type, BusDirection dir)
{
    // Any direction other than input or output, and any media type other than audio or event,
    // yields null.
    if (dir != kInput && dir != kOutput) {
        return nullptr;
    }
    if (type == kAudio) {
        return dir == kInput ? &audioInputs : &audioOutputs;
    }
    if (type == kEvent) {
        return dir == kInput ? &eventInputs : &eventOutputs;
    }
    return nullptr;
}

void SingleComponentEffect::removeAllBusses()
{
    audioInputs.clear();
    audioOutputs.clear();
    eventInputs.clear();
    eventOutputs.clear();
}

int32 PLUGIN_API SingleComponentEffect::getBusCount(MediaType type, BusDirection dir)
{
    const BusList* list = getBusList(type, dir);
    // An unknown type or direction counts as zero buses rather than an error.
    return list ? static_cast<int32>(list->size()) : 0;
}

tresult PLUGIN_API SingleComponentEffect::getBusInfo(MediaType type, BusDirection dir, int32 index,
                                                     BusInfo& info)
{
    BusList* list = getBusList(type, dir);
    if (!list || index < 0 || index >= static_cast<int32>(list->size())) {
        return kInvalidArgument;
    }
    // Type and direction are filled in from the arguments. The bus fills in the rest, and if it
    // fails the answer is kResultFalse.
    info.mediaType = type;
    info.direction = dir;
    return list->at(index)->getInfo(info) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::getRoutingInfo(RoutingInfo&, RoutingInfo&)
{
    return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::activateBus(MediaType type, BusDirection dir, int32 index,
                                                      TBool state)
{
    BusList* list = getBusList(type, dir);
    if (!list || index < 0 || index >= static_cast<int32>(list->size())) {
        return kInvalidArgument;
    }
    list->at(index)->setActive(state);
    return kResultTrue;
}

// Activation is accepted and changes nothing here.
tresult PLUGIN_API SingleComponentEffect::setActive(TBool) { return kResultOk; }

tresult PLUGIN_API SingleComponentEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                             SpeakerArrangement* outputs, int32 numOuts)
{
    // Negative counts, or a null array with a nonzero count, are rejected.
    if (numIns < 0 || numOuts < 0 || (numIns > 0 && !inputs) || (numOuts > 0 && !outputs)) {
        return kInvalidArgument;
    }
    // More arrangements than buses gives kResultFalse. Fewer are allowed: only the first numIns
    // and numOuts buses change, so numIns = 0 leaves the inputs as they were.
    if (numIns > static_cast<int32>(audioInputs.size()) ||
        numOuts > static_cast<int32>(audioOutputs.size())) {
        return kResultFalse;
    }
    for (int32 i = 0; i < numIns; ++i) {
        // The cast result is used unchecked. The audio lists are filled only by addAudioInput and
        // addAudioOutput, which add AudioBus objects.
        FCast<AudioBus>(audioInputs[i].get())->setArrangement(inputs[i]);
    }
    for (int32 i = 0; i < numOuts; ++i) {
        FCast<AudioBus>(audioOutputs[i].get())->setArrangement(outputs[i]);
    }
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::getBusArrangement(BusDirection dir, int32 index,
                                                            SpeakerArrangement& arr)
{
    BusList* list = getBusList(kAudio, dir);
    if (!list || index < 0 || index >= static_cast<int32>(list->size())) {
        return kInvalidArgument;
    }
    // Looks only in the audio lists, since event buses have no arrangement.
    arr = FCast<AudioBus>(list->at(index).get())->getArrangement();
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::canProcessSampleSize(int32 symbolicSampleSize)
{
    // Only 32-bit samples are accepted; 64-bit is refused.
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::setupProcessing(ProcessSetup& setup)
{
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue) {
        return kResultFalse;
    }
    // The whole setup is copied, including block size and sample rate.
    processSetup = setup;
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setProcessing(TBool) { return kNotImplemented; }

tresult PLUGIN_API SingleComponentEffect::process(ProcessData&) { return kNotImplemented; }

AudioBus* SingleComponentEffect::addAudioInput(const TChar* name, SpeakerArrangement arr, BusType type,
                                               int32 flags)
{
    // IPtr with false takes over the new object's reference without adding one, so the list owns
    // the bus. The returned pointer stays valid until removeAllBusses clears the list.
    auto* bus = new AudioBus(name, type, flags, arr);
    audioInputs.push_back(IPtr<Bus>(bus, false));
    return bus;
}

AudioBus* SingleComponentEffect::addAudioOutput(const TChar* name, SpeakerArrangement arr, BusType type,
                                                int32 flags)
{
    auto* bus = new AudioBus(name, type, flags, arr);
    audioOutputs.push_back(IPtr<Bus>(bus, false));
    return bus;
}

EventBus* SingleComponentEffect::addEventInput(const TChar* name, int32 channels, BusType type, int32 flags)
{
    // Event input buses carry a channel count instead of a speaker arrangement.
    auto* bus = new EventBus(name, type, flags, channels);
    eventInputs.push_back(IPtr<Bus>(bus, false));
    return bus;
}

tresult PLUGIN_API SingleComponentEffect::queryInterface(const TUID iid, void** obj)
{
    // The component and audio processor interfaces are answered here, and every other iid goes to
    // EditController.
    QUERY_INTERFACE(iid, obj, IComponent::iid, IComponent)
    QUERY_INTERFACE(iid, obj, IAudioProcessor::iid, IAudioProcessor)
    return EditController::queryInterface(iid, obj);
}

} // namespace Vst
} // namespace Steinberg

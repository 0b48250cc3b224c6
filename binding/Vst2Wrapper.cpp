/*
 * Adapts one VST3 component, processor and controller to the VST2 effect record. The constructor
 * fills the record with static entry points, which recover the wrapper through record.object;
 * create and start then build the VST3 parts, fix a stereo bus arrangement and map VST2 indexes to
 * parameter ids. Host values go into two mailboxes: toProcessor is drained into the block's
 * parameter changes at each render, and toController answers getParameter. Dispatcher opcodes end
 * in answer, which handles activation, chunks, MIDI and texts; resume must come before render does
 * any processing. Rendering cuts host buffers into slices for the set-up block size, and changes
 * and MIDI gathered between renders are cleared after each render.
 */
#include "Vst2Wrapper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "BlockSlices.h"
#include "MakeProcessor.h"
#include "ProcessorIds.h"
#include "TextConversion.h"
#include "Vst2MidiTranslation.h"
#include "Vst2ParameterProperties.h"
#include "pluginterfaces/vst/vstspeaker.h"

namespace Steinberg {
namespace Vst {

namespace {

// The record's pin counts, the bus arrangement, the scratch channels and render's buffer checks
// all assume two channels in and two out.
constexpr int kChannels = 2;
// Buffer size given to copyUtf8Field for the effect, product and vendor strings.
constexpr int kNameField = 64; // effect, vendor and product names
// Hosts switch bypass with this opcode once canDo("bypass") says yes. fst
// knows it only under a placeholder number that no host sends.
constexpr int kSetBypassOpcode = 44;

// record.object is set to the wrapper in the constructor; a null effect gives null, and every
// entry point then does nothing.
Vst2Wrapper* wrapperOf(AEffect* effect)
{
    return effect ? static_cast<Vst2Wrapper*>(effect->object) : nullptr;
}

// "1.2.3.4" as 1234: major thousands, minor hundreds, then tens and units.
int32 versionNumber(const char* version)
{
    // Parts missing from the string stay zero: "1.2" gives 1000 + 200 = 1200, and "2.0.1" gives
    // 2010.
    int parts[4] = {0, 0, 0, 0};
    // sscanf stops at the first part it cannot read; its return value is not needed because the
    // zeros stand in.
    std::sscanf(version, "%d.%d.%d.%d", &parts[0], &parts[1], &parts[2], &parts[3]);
    return parts[0] * 1000 + parts[1] * 100 + parts[2] * 10 + parts[3];
}

} // namespace

// The mailboxes are made later in start, once the parameter count is known; the constructing
// thread counts as the user-interface thread until effOpen or effEditOpen claims another.
Vst2Wrapper::Vst2Wrapper(audioMasterCallback hostCallback, int32 uniqueId)
    : host(hostCallback), changes(new Vst::Quillon::BlockParameterChanges),
      events(new Vst::Quillon::BlockEventList), pieceEvents(new Vst::Quillon::BlockEventList),
      uiThread(std::this_thread::get_id())
{
    record.magic = kEffectMagic;
    record.dispatcher = dispatcherProc;
    // The record's plain process entry adds into the outputs; processReplacing overwrites them.
    record.process = processAccumulatingProc;
    record.setParameter = setParameterProc;
    record.getParameter = getParameterProc;
    // Only one program, named "Default", is offered; the state travels as chunks.
    record.numPrograms = 1;
    record.numInputs = kChannels;
    record.numOutputs = kChannels;
    // effFlagsProgramChunks makes the host save and restore state through effGetChunk and
    // effSetChunk.
    record.flags = effFlagsCanReplacing | effFlagsProgramChunks;
    record.object = this;
    record.uniqueID = uniqueId;
    record.processReplacing = processReplacingProc;
    // Only 32-bit processing; effSetProcessPrecision accepts only kVstProcessPrecision32.
    record.processDoubleReplacing = nullptr;
}

// On failure the partly built wrapper is deleted, so the destructor releases whatever start had
// already obtained.
Vst2Wrapper* Vst2Wrapper::create(IPluginFactory* factory, const TUID classId, int32 uniqueId,
                                 audioMasterCallback hostCallback)
{
    if (!factory || !hostCallback) {
        return nullptr;
    }
    auto* wrapper = new Vst2Wrapper(hostCallback, uniqueId);
    if (!wrapper->start(factory, classId)) {
        delete wrapper;
        return nullptr;
    }
    return wrapper;
}

// Without IPluginFactory2, or without a matching class, classInfo stays zeroed, so the effect name
// is empty and the version is 0.
bool Vst2Wrapper::start(IPluginFactory* factory, const TUID classId)
{
    PFactoryInfo factoryInfo;
    if (factory->getFactoryInfo(&factoryInfo) == kResultOk) {
        // Copies the whole field, then terminates it in case the factory filled every byte.
        std::memcpy(vendor, factoryInfo.vendor, sizeof vendor);
        vendor[sizeof vendor - 1] = '\0';
    }
    IPluginFactory2* factory2 = nullptr;
    if (factory->queryInterface(IPluginFactory2::iid, reinterpret_cast<void**>(&factory2)) == kResultOk) {
        // The loop does not stop at a match, so the last entry with this class id wins.
        for (int32 i = 0; i < factory->countClasses(); ++i) {
            PClassInfo2 info;
            if (factory2->getClassInfo2(i, &info) == kResultOk &&
                FUnknownPrivate::iidEqual(info.cid, classId)) {
                classInfo = info;
            }
        }
        factory2->release();
    }

    // makeProcessor fills the four interface pointers; when it fails, the destructor's null checks
    // decide which ones are released.
    if (!Quillon::makeProcessor(factory, classId, component, processor, controller, midiMapping)) {
        return false;
    }
    // Edits from the plug-in's side come back through performEdit.
    controller->setComponentHandler(this);

    SpeakerArrangement stereo = SpeakerArr::kStereo;
    processor->setBusArrangements(&stereo, 1, &stereo, 1);

    // Parameters whose info cannot be read are left out, so VST2 index i means ids[i] and not
    // controller index i.
    const int32 count = controller->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        if (controller->getParameterInfo(i, info) == kResultOk) {
            ids.push_back(info.id);
        }
    }
    // One mailbox slot for each VST2 index.
    toProcessor = std::make_unique<Vst::Quillon::ValueMailbox>(ids.size());
    toController = std::make_unique<Vst::Quillon::ValueMailbox>(ids.size());
    // Seeds toController with the controller's current values, so getParameter can answer before
    // the first dispatcher call.
    noteControllerValues();
    // The window asks the host to resize it through audioMasterSizeWindow; it counts as granted
    // only when the host returns 1.
    editor = EmbeddedWindow::create(controller, [this](int32 width, int32 height) {
        return host && host(&record, audioMasterSizeWindow, width, height, nullptr, 0) == 1;
    });
    if (editor) {
        record.flags |= effFlagsHasEditor;
    }
    record.numParams = static_cast<int32>(ids.size());
    record.version = versionNumber(classInfo.version);
    return true;
}

// The window goes first, then processing stops, and the handler is detached before terminate, so
// the controller cannot call back into a half-destroyed wrapper.
Vst2Wrapper::~Vst2Wrapper()
{
    editor = nullptr;
    if (component) {
        if (active) {
            suspend();
        }
        if (controller) {
            controller->setComponentHandler(nullptr);
        }
        component->terminate();
    }
    if (midiMapping) {
        midiMapping->release();
    }
    if (controller) {
        controller->release();
    }
    if (processor) {
        processor->release();
    }
    if (component) {
        component->release();
    }
}

// --- the record's entry points -------------------------------------------

VstIntPtr Vst2Wrapper::dispatcherProc(AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr,
                                      float opt)
{
    Vst2Wrapper* wrapper = wrapperOf(effect);
    if (!wrapper) {
        return 0;
    }
    // The record lives inside the wrapper, so the effect pointer is dead after this. The call
    // returns here and never enters dispatch, whose depth bookkeeping would touch the deleted
    // object.
    if (opcode == effClose) {
        delete wrapper;
        return 1;
    }
    return wrapper->dispatch(opcode, index, value, ptr, opt);
}

void Vst2Wrapper::processReplacingProc(AEffect* effect, float** inputs, float** outputs, int frames)
{
    if (Vst2Wrapper* wrapper = wrapperOf(effect)) {
        wrapper->render(inputs, outputs, frames, false);
    }
}

void Vst2Wrapper::processAccumulatingProc(AEffect* effect, float** inputs, float** outputs, int frames)
{
    if (Vst2Wrapper* wrapper = wrapperOf(effect)) {
        wrapper->render(inputs, outputs, frames, true);
    }
}

void Vst2Wrapper::setParameterProc(AEffect* effect, int index, float value)
{
    Vst2Wrapper* wrapper = wrapperOf(effect);
    // Out-of-range indexes and NaN or infinite values are dropped before they reach either
    // mailbox.
    if (!wrapper || index < 0 || index >= static_cast<int>(wrapper->ids.size()) || !std::isfinite(value)) {
        return;
    }
    // Even on the user-interface thread it waits for that thread's next
    // call: a host may set a value from inside the window's own edit.
    wrapper->toController->post(static_cast<std::size_t>(index), value);
    // The same value also goes to the processor's mailbox for the next block.
    wrapper->queueChange(index, value);
}

float Vst2Wrapper::getParameterProc(AEffect* effect, int index)
{
    Vst2Wrapper* wrapper = wrapperOf(effect);
    if (!wrapper || index < 0 || index >= static_cast<int>(wrapper->ids.size())) {
        return 0.0f;
    }
    // Gives the latest value posted or settled in toController, which may be newer than the
    // controller's own.
    return static_cast<float>(wrapper->toController->latest(static_cast<std::size_t>(index)));
}

// --- dispatcher ------------------------------------------------------------

VstIntPtr Vst2Wrapper::answer(int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    // Does the work of each opcode; dispatch wraps it with the mailbox exchange on the
    // user-interface thread.
    switch (opcode) {
    case effOpen:
        return 0;
    case effEditGetRect:
    case effEditOpen:
    case effEditClose:
    case effEditIdle:
        return dispatchEditor(opcode, ptr);
    case effSetProgram:
        return 0;
    case effGetProgram:
        return 0;
    case effSetProgramName:
        return 0;
    case effGetProgramName:
        // The single program is always called "Default", whatever effSetProgramName was sent.
        if (ptr) {
            Vst::Quillon::copyUtf8Field(static_cast<char*>(ptr), kVstMaxProgNameLen, "Default");
        }
        return 0;
    case effGetProgramNameIndexed:
        if (ptr && index == 0) {
            Vst::Quillon::copyUtf8Field(static_cast<char*>(ptr), kVstMaxProgNameLen, "Default");
            return 1;
        }
        return 0;
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
        if (ptr) {
            parameterText(opcode, index, static_cast<char*>(ptr));
        }
        return 0;
    case effCanBeAutomated: {
        ParameterInfo info{};
        // && binds before ?:, so the result is 1 only when the parameter is found and flagged
        // kCanAutomate.
        return parameterInfo(index, info) && (info.flags & ParameterInfo::kCanAutomate) ? 1 : 0;
    }
    case Vst2ParameterProperties::kOpcode: {
        ParameterInfo info{};
        if (!ptr || !parameterInfo(index, info)) {
            return 0;
        }
        // Fills the host's Vst2ParameterProperties from the parameter's VST3 info.
        describeParameter(info, *static_cast<Vst2ParameterProperties*>(ptr));
        return 1;
    }
    case effString2Parameter:
        if (index < 0 || index >= static_cast<int>(ids.size())) {
            return 0;
        }
        // A null string answers 1 for a valid index, so a host can ask whether text input is
        // supported.
        return ptr ? (stringToParameter(index, static_cast<const char*>(ptr)) ? 1 : 0) : 1;
    case effSetSampleRate:
        // NaN and rates below 1 are ignored; a new rate reaches the processor only at the next
        // resume, where setupProcessing is called.
        if (std::isfinite(opt) && opt >= 1.0f) {
            sampleRate = opt;
        }
        return 0;
    case effSetBlockSize:
        // Block sizes outside 1..1048576 (1 << 20) frames are ignored.
        if (value > 0 && value <= (1 << 20)) {
            blockSize = static_cast<int32>(value);
        }
        return 0;
    case effMainsChanged:
        if (value) {
            resume();
        } else {
            suspend();
        }
        return 0;
    case effGetChunk:
        return ptr ? getChunk(static_cast<void**>(ptr)) : 0;
    case effSetChunk:
        // setChunk makes its own checks on data and size.
        return setChunk(ptr, value);
    case effProcessEvents:
        processMidiEvents(static_cast<const VstEvents*>(ptr));
        // Returns 1 even for a null list, which processMidiEvents ignores.
        return 1;
    case effGetInputProperties:
    case effGetOutputProperties:
        if (ptr && index >= 0 && index < kChannels) {
            auto* pin = static_cast<VstPinProperties*>(ptr);
            std::memset(pin, 0, sizeof *pin);
            // For example, output index 1 gets "Out R" as both label and short label.
            const std::string side = opcode == effGetInputProperties ? "In " : "Out ";
            Vst::Quillon::copyUtf8Field(pin->label, sizeof pin->label, side + (index == 0 ? "L" : "R"));
            Vst::Quillon::copyUtf8Field(pin->shortLabel, sizeof pin->shortLabel,
                                        side + (index == 0 ? "L" : "R"));
            return 1;
        }
        return 0;
    case effGetPlugCategory:
        return kPlugCategEffect;
    case effSetSpeakerArrangement: {
        const auto* in = reinterpret_cast<const VstSpeakerArrangement*>(value);
        const auto* out = static_cast<const VstSpeakerArrangement*>(ptr);
        // Only stereo in and stereo out are accepted; nothing changes, since start fixed the
        // buses.
        return in && out && in->numChannels == kChannels && out->numChannels == kChannels ? 1 : 0;
    }
    case effGetEffectName:
    case effGetProductString:
        if (ptr) {
            Vst::Quillon::copyUtf8Field(static_cast<char*>(ptr), kNameField, classInfo.name);
            return 1;
        }
        return 0;
    case effGetVendorString:
        if (ptr) {
            Vst::Quillon::copyUtf8Field(static_cast<char*>(ptr), kNameField, vendor);
            return 1;
        }
        return 0;
    case effGetVendorVersion:
        // Same number as record.version, built by versionNumber from the class version string.
        return record.version;
    case effCanDo: {
        if (!ptr) {
            return 0;
        }
        const std::string what = static_cast<const char*>(ptr);
        // 1 for what is supported, -1 for what is declined, 0 for anything not listed.
        for (const char* yes : {"receiveVstEvents", "receiveVstMidiEvent", "bypass", "2in2out",
                                "plugAsChannelInsert", "plugAsSend", "offline"}) {
            if (what == yes) {
                return 1;
            }
        }
        for (const char* no : {"sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo", "receiveVstTimeInfo",
                               "noRealTime", "1in1out", "1in2out", "2in1out"}) {
            if (what == no) {
                return -1;
            }
        }
        return 0;
    }
    case effGetVstVersion:
        return kVstVersion;
    case effStartProcess:
        processor->setProcessing(true);
        return 0;
    case effStopProcess:
        processor->setProcessing(false);
        return 0;
    case effSetProcessPrecision:
        return value == kVstProcessPrecision32 ? 1 : 0;
    case kSetBypassOpcode: {
        // Bypass goes through setParameterProc, so it takes the same path as a host value into
        // both mailboxes; any nonzero value means 1.0.
        const int bypassIndex = indexOf(Vst::Quillon::kBypassId);
        if (bypassIndex >= 0) {
            setParameterProc(&record, bypassIndex, value ? 1.0f : 0.0f);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

// The description of the parameter at a VST2 index; false for none.
bool Vst2Wrapper::parameterInfo(int index, ParameterInfo& info) const
{
    // The controller is searched by id, because ids skips parameters whose info failed and
    // positions can differ; each call scans all of its parameters.
    if (index < 0 || index >= static_cast<int>(ids.size())) {
        return false;
    }
    const ParamID id = ids[static_cast<std::size_t>(index)];
    for (int32 i = 0; i < controller->getParameterCount(); ++i) {
        if (controller->getParameterInfo(i, info) == kResultOk && info.id == id) {
            return true;
        }
    }
    return false;
}

void Vst2Wrapper::parameterText(int opcode, int index, char* text) const
{
    // The text stays empty when the index is out of range or a lookup fails.
    text[0] = '\0';
    if (index < 0 || index >= static_cast<int>(ids.size())) {
        return;
    }
    const ParamID id = ids[static_cast<std::size_t>(index)];
    std::string result;
    if (opcode == effGetParamDisplay) {
        // What the controller shows; the parameter's description alone turns
        // it into text, so any thread may ask.
        String128 display{};
        // held is the controller's value as last taken, not the latest posted one, so any thread
        // can ask without calling into the controller's state.
        const double shown = toController->held(static_cast<std::size_t>(index));
        if (controller->getParamStringByValue(id, shown, display) == kResultOk) {
            result = Vst::Quillon::string128ToUtf8(display);
        }
    } else {
        ParameterInfo info{};
        if (parameterInfo(index, info)) {
            // The label is the units string with trailing spaces trimmed.
            result = opcode == effGetParamName
                         ? Vst::Quillon::string128ToUtf8(info.title)
                         : Vst::Quillon::trimmedRight(Vst::Quillon::string128ToUtf8(info.units));
        }
    }
    // Cut to kVstMaxParamStrLen bytes, as VST2 parameter strings require.
    Vst::Quillon::copyUtf8Field(text, kVstMaxParamStrLen, result);
}

bool Vst2Wrapper::stringToParameter(int index, const char* text)
{
    // The caller has already checked the index against ids.
    String128 wide{};
    Vst::Quillon::utf8ToString128(text, wide);
    ParamValue normalized = 0.0;
    if (controller->getParamValueByString(ids[static_cast<std::size_t>(index)], wide, normalized) !=
        kResultOk) {
        return false;
    }
    // The parsed value goes through setParameterProc, so the same checks and both mailboxes apply.
    setParameterProc(&record, index, static_cast<float>(normalized));
    return true;
}

// A linear scan; -1 for an id that was not published.
int Vst2Wrapper::indexOf(ParamID id) const
{
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// --- activation and processing ---------------------------------------------

void Vst2Wrapper::resume()
{
    // Resuming while active suspends first, so setupProcessing always meets an inactive component.
    if (active) {
        suspend();
    }
    // Freezes the block size for slicing, so a later effSetBlockSize takes effect only at the next
    // resume.
    processingBlockSize = blockSize;
    ProcessSetup setup{kRealtime, kSample32, processingBlockSize, sampleRate};
    processor->setupProcessing(setup);
    // Scratch holds one slice at most, which in accumulating mode the processor writes into before
    // it is added to the outputs.
    for (auto& channel : scratch) {
        channel.assign(static_cast<std::size_t>(processingBlockSize), 0.0f);
    }
    component->setActive(true);
    processor->setProcessing(true);
    active = true;
}

void Vst2Wrapper::suspend()
{
    // Safe to call twice; the destructor and effMainsChanged both call it.
    if (!active) {
        return;
    }
    processor->setProcessing(false);
    component->setActive(false);
    active = false;
}

void Vst2Wrapper::queueChange(int index, double value)
{
    toProcessor->post(static_cast<std::size_t>(index), value);
}

// A change posted while a block runs is picked up by the next block.
void Vst2Wrapper::takePendingChanges()
{
    // Each posted index becomes a change for its id in the next ProcessData.
    toProcessor->drain([this](std::size_t i, double value) { changes->set(ids[i], value); });
}

void Vst2Wrapper::render(float** inputs, float** outputs, int frames, bool accumulate)
{
    // Without both output buffers or any frames there is nothing to write to.
    if (!outputs || !outputs[0] || !outputs[1] || frames <= 0) {
        return;
    }
    // When inactive, or when inputs are missing, replacing writes silence and accumulating leaves
    // the outputs as they are.
    if (!active || !inputs || !inputs[0] || !inputs[1]) {
        if (!accumulate) {
            std::memset(outputs[0], 0, sizeof(float) * static_cast<std::size_t>(std::max(frames, 0)));
            std::memset(outputs[1], 0, sizeof(float) * static_cast<std::size_t>(std::max(frames, 0)));
        }
        return;
    }
    // Pending host and window values are taken once for the whole render call.
    takePendingChanges();

    // A host may hand more frames than it announced: process them in pieces
    // of the size the processor was set up for.
    const Vst::Quillon::BlockSlices slices(frames, processingBlockSize);
    for (int32 s = 0; s < slices.count(); ++s) {
        const Vst::Quillon::BlockSlice slice = slices.at(s);
        const int start = slice.start;
        const int length = slice.length;
        pieceEvents->clear();
        for (int32 i = 0; i < events->getEventCount(); ++i) {
            Event e{};
            events->getEvent(i, e);
            // Only events that slice.place accepts go to this piece, with the offset it gives
            // back.
            if (slice.place(e.sampleOffset, e.sampleOffset)) {
                pieceEvents->addEvent(e);
            }
        }
        // Inputs are read in place at the slice's start.
        float* in[kChannels] = {inputs[0] + start, inputs[1] + start};
        float* out[kChannels];
        for (int c = 0; c < kChannels; ++c) {
            // Accumulating processes into scratch and adds afterwards; replacing writes straight
            // into the host's buffers.
            out[c] = accumulate ? scratch[c].data() : outputs[c] + start;
        }
        AudioBusBuffers inBus{};
        inBus.numChannels = kChannels;
        inBus.channelBuffers32 = in;
        AudioBusBuffers outBus{};
        outBus.numChannels = kChannels;
        outBus.channelBuffers32 = out;

        ProcessData data{};
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = length;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inBus;
        data.outputs = &outBus;
        // Parameter changes go only with the first slice, so each one reaches the processor once
        // per render.
        data.inputParameterChanges = start == 0 ? changes.get() : nullptr;
        data.inputEvents = pieceEvents.get();
        processor->process(data);

        if (accumulate) {
            for (int c = 0; c < kChannels; ++c) {
                for (int i = 0; i < length; ++i) {
                    outputs[c][start + i] += scratch[c][static_cast<std::size_t>(i)];
                }
            }
        }
    }
    // Both lists are emptied after all slices, so MIDI received before a render belongs to that
    // render only.
    changes->clear();
    events->clear();
}

// Controllers with an assignment become parameter changes; notes, pressure
// and everything else become events, the rest as raw MIDI in a marked chord.
void Vst2Wrapper::processMidiEvents(const VstEvents* midi)
{
    if (!midi) {
        return;
    }
    for (int i = 0; i < midi->numEvents; ++i) {
        const VstEvent* generic = midi->events[i];
        // Only VST2 MIDI events are translated; any other event type is skipped.
        if (!generic || generic->type != kVstMidiType) {
            continue;
        }
        const auto* message = reinterpret_cast<const VstMidiEvent*>(generic);
        const Vst::Quillon::Vst2MidiTranslation translated =
            Vst::Quillon::translateVst2Midi(message->midiData, generic->deltaFrames);
        ParamID id = 0;
        // A negative controller number means the message is not a controller change; only
        // kResultTrue from the mapping on bus 0 counts as assigned.
        if (translated.controller >= 0 && midiMapping &&
            midiMapping->getMidiControllerAssignment(0, translated.channel, translated.controller, id) ==
                kResultTrue) {
            // A mapped controller becomes a parameter change at the event's offset; it goes to the
            // processor only, not through either mailbox.
            changes->set(id, translated.controllerValue, translated.event.sampleOffset);
            continue;
        }
        Event e = translated.event;
        events->addEvent(e);
    }
}

// --- chunks -------------------------------------------------------------------

// While suspended no block will carry queued changes to the processor before
// it is asked for its state; a block without samples does. (While resumed the
// next block carries them, as it does for every other change.)
void Vst2Wrapper::applyPendingWhileSuspended()
{
    // While active, the next render carries the queued values.
    if (active) {
        return;
    }
    takePendingChanges();
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    // A block of zero samples with no buses only delivers the parameter changes.
    data.numSamples = 0;
    data.inputParameterChanges = changes.get();
    processor->process(data);
    changes->clear();
}

// A loaded state replaces what the host set before it, so changes still
// queued for the controls and bypass must not land on top of it, in the
// processor or in the controller.
void Vst2Wrapper::dropPendingStateChanges()
{
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Only ids below kPitchBendId and the bypass id are discarded; values queued for other ids
        // are still delivered.
        if (ids[i] < Vst::Quillon::kPitchBendId || ids[i] == Vst::Quillon::kBypassId) {
            toProcessor->discard(i);
            toController->discard(i);
        }
    }
}

VstIntPtr Vst2Wrapper::getChunk(void** data)
{
    // Queued values are applied first, so the saved state includes them.
    applyPendingWhileSuspended();
    // The stream is kept as a member, so the pointer handed to the host stays valid until the next
    // getChunk or until the wrapper is destroyed.
    chunk = owned(new MemoryStream);
    if (component->getState(chunk) != kResultOk) {
        *data = nullptr;
        return 0;
    }
    *data = chunk->getData();
    return static_cast<VstIntPtr>(chunk->getSize());
}

VstIntPtr Vst2Wrapper::setChunk(const void* data, VstIntPtr size)
{
    // Accepts sizes from 1 byte up to 1 << 30 bytes.
    if (!data || size <= 0 || size > (1 << 30)) {
        return 0;
    }
    // The stream reads the host's bytes; only setState reads it, and it goes when this call
    // returns.
    IPtr<MemoryStream> stream = owned(new MemoryStream(const_cast<void*>(data), static_cast<TSize>(size)));
    const bool accepted = component->setState(stream) == kResultOk;
    if (accepted) {
        // Pending values are dropped only when the state was accepted, so a refused chunk keeps
        // them.
        dropPendingStateChanges();
    }
    // Whatever the reader took, the controller shows what the effect now holds.
    syncControllerWithComponent();
    return accepted ? 1 : 0;
}

void Vst2Wrapper::syncControllerWithComponent()
{
    IPtr<MemoryStream> current = owned(new MemoryStream);
    if (component->getState(current) == kResultOk) {
        // getState leaves the stream at its end; the controller must read from the start.
        current->seek(0, IBStream::kIBSeekSet, nullptr);
        controller->setComponentState(current);
    }
}

// --- IComponentHandler ----------------------------------------------------

tresult PLUGIN_API Vst2Wrapper::beginEdit(ParamID) { return kResultOk; }

tresult PLUGIN_API Vst2Wrapper::performEdit(ParamID id, ParamValue valueNormalized)
{
    // Edits for ids not in ids are refused with kInvalidArgument.
    const int index = indexOf(id);
    if (index < 0) {
        return kInvalidArgument;
    }
    queueChange(index, valueNormalized);
    // The window edits on the user-interface thread; a host that reads the
    // value back while told of it reads this one.
    toController->settle(static_cast<std::size_t>(index), valueNormalized);
    // The host learns the VST2 index and the value as a float; settle comes first, so a host that
    // calls getParameter inside audioMasterAutomate reads the new value.
    host(&record, audioMasterAutomate, index, 0, nullptr, static_cast<float>(valueNormalized));
    return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::endEdit(ParamID) { return kResultOk; }

tresult PLUGIN_API Vst2Wrapper::restartComponent(int32) { return kNotImplemented; }

tresult PLUGIN_API Vst2Wrapper::queryInterface(const TUID iid, void** obj)
{
    // Only the component handler and FUnknown are offered; addRef and release do not count, and
    // effClose ends the wrapper's life.
    if (FUnknownPrivate::iidEqual(iid, IComponentHandler::iid) ||
        FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        *obj = static_cast<IComponentHandler*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace Vst
} // namespace Steinberg

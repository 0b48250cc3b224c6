// Lv2Plugin: the LV2 instance around one processor. The host's main thread
// makes, activates and ends it; run() is the audio thread's and allocates,
// locks and logs nothing.
#include "Lv2Plugin.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "BlockSlices.h"
#include "MakeProcessor.h"
#include "Vst2MidiTranslation.h"
#include "lv2/atom/util.h"
#include "lv2/buf-size/buf-size.h"
#include "lv2/midi/midi.h"
#include "lv2/options/options.h"
#include "pluginterfaces/vst/vstspeaker.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

namespace {

constexpr int kChannels = 2;
constexpr uint32_t kMidiMessageBytes = 3;
// Pieces handed to the processor when the host does not say how long its
// blocks may be; longer blocks are processed in pieces of this length.
constexpr int32 kDefaultMaxBlock = 4096;
// A longer announced block is no host's; it is taken as no announcement.
constexpr int32 kLongestAnnouncedBlock = 1 << 20;
// No URID is 0: the MIDI type when the host cannot map URIs.
constexpr LV2_URID kNoMidi = 0;
constexpr float kNotApplied = std::numeric_limits<float>::quiet_NaN();

const void* feature(const LV2_Feature* const* features, const char* uri)
{
    for (int i = 0; features && features[i]; ++i) {
        if (std::strcmp(features[i]->URI, uri) == 0) {
            return features[i]->data;
        }
    }
    return nullptr;
}

// The host's bufsz:maxBlockLength, if it gives one as an integer.
int32 maxBlockLength(const LV2_Feature* const* features, LV2_URID_Map& map)
{
    const auto* options = static_cast<const LV2_Options_Option*>(feature(features, LV2_OPTIONS__options));
    const LV2_URID key = map.map(map.handle, LV2_BUF_SIZE__maxBlockLength);
    const LV2_URID intType = map.map(map.handle, LV2_ATOM__Int);
    for (int i = 0; options && options[i].key; ++i) {
        if (options[i].key == key && options[i].type == intType && options[i].value) {
            const int32 length = *static_cast<const int32_t*>(options[i].value);
            if (length > 0 && length <= kLongestAnnouncedBlock) {
                return length;
            }
        }
    }
    return kDefaultMaxBlock;
}

} // namespace

Lv2Plugin::Lv2Plugin(double rate, int32 longestPiece, LV2_URID midiEvent)
    : changes(new BlockParameterChanges), events(new BlockEventList), pieceEvents(new BlockEventList),
      reported(new ReportedValues), sampleRate(rate), maxBlock(longestPiece), midiEventType(midiEvent)
{
}

Lv2Plugin* Lv2Plugin::create(IPluginFactory* factory, const TUID classId, double sampleRate,
                             const LV2_Feature* const* features)
{
    // Without urid:map (lv2apply gives none) MIDI cannot be told apart from
    // other atoms and is not taken; everything else works.
    auto* map = static_cast<LV2_URID_Map*>(const_cast<void*>(feature(features, LV2_URID__map)));
    if (!factory || !(sampleRate >= 1.0)) {
        return nullptr;
    }
    auto* plugin = new Lv2Plugin(sampleRate, map ? maxBlockLength(features, *map) : kDefaultMaxBlock,
                                 map ? map->map(map->handle, LV2_MIDI__MidiEvent) : kNoMidi);
    if (!plugin->start(factory, classId)) {
        delete plugin;
        return nullptr;
    }
    return plugin;
}

bool Lv2Plugin::start(IPluginFactory* factory, const TUID classId)
{
    if (!makeProcessor(factory, classId, component, processor, controller, midiMapping)) {
        return false;
    }
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    if (processor->setBusArrangements(&stereo, 1, &stereo, 1) != kResultTrue) {
        return false;
    }
    ports = lv2Ports(*controller);
    connections.assign(ports.size(), nullptr);
    appliedValues.assign(ports.size(), kNotApplied);
    return true;
}

Lv2Plugin::~Lv2Plugin()
{
    if (component) {
        deactivate();
        component->terminate();
    }
    for (FUnknown* face : {static_cast<FUnknown*>(midiMapping), static_cast<FUnknown*>(controller),
                           static_cast<FUnknown*>(processor), static_cast<FUnknown*>(component)}) {
        if (face) {
            face->release();
        }
    }
}

void Lv2Plugin::connectPort(uint32_t index, void* data)
{
    if (index >= connections.size()) {
        return;
    }
    connections[index] = data;
    const Lv2Port& port = ports[index];
    if (port.kind == Lv2Port::kAudioInput || port.kind == Lv2Port::kAudioOutput) {
        std::size_t slot = 0; // inputs, then outputs, as the list has them
        for (std::size_t i = 0; i < index; ++i) {
            slot += ports[i].kind == Lv2Port::kAudioInput || ports[i].kind == Lv2Port::kAudioOutput;
        }
        audio[slot] = static_cast<float*>(data);
    } else if (port.kind == Lv2Port::kMidiInput) {
        midiInput = data;
    }
}

void Lv2Plugin::activate()
{
    if (active) {
        return;
    }
    ProcessSetup setup{kRealtime, kSample32, maxBlock, sampleRate};
    processor->setupProcessing(setup);
    component->setActive(true);
    processor->setProcessing(true);
    // Every port is applied again at the first block, whatever the effect held.
    std::fill(appliedValues.begin(), appliedValues.end(), kNotApplied);
    active = true;
}

void Lv2Plugin::deactivate()
{
    if (!active) {
        return;
    }
    processor->setProcessing(false);
    component->setActive(false);
    active = false;
}

// A port counts as changed when its value differs from the one last applied
// (any value differs from NaN, so the first block applies every port).
void Lv2Plugin::takePortChanges()
{
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const Lv2Port& port = ports[i];
        const auto* value = static_cast<const float*>(connections[i]);
        if ((port.kind != Lv2Port::kControlInput && port.kind != Lv2Port::kEnabled) || !value ||
            !(*value != appliedValues[i])) {
            continue;
        }
        appliedValues[i] = *value;
        if (!std::isfinite(*value)) {
            continue;
        }
        // lv2:enabled is on above zero; the processor's bypass is its opposite.
        const ParamValue normalized =
            port.kind == Lv2Port::kEnabled
                ? (*value > 0.0f ? 0.0 : 1.0)
                : std::clamp(controller->plainParamToNormalized(port.id, *value), 0.0, 1.0);
        changes->set(port.id, normalized);
    }
}

void Lv2Plugin::takeMidi()
{
    const auto* sequence = static_cast<const LV2_Atom_Sequence*>(midiInput);
    if (!sequence || midiEventType == kNoMidi) {
        return;
    }
    LV2_ATOM_SEQUENCE_FOREACH(sequence, event)
    {
        if (event->body.type != midiEventType) {
            continue;
        }
        // A channel or system message of one to three bytes, as the VST2
        // entry takes it; longer ones (system exclusive) are not MIDI to it.
        if (event->body.size < 1 || event->body.size > kMidiMessageBytes) {
            continue;
        }
        unsigned char bytes[kMidiMessageBytes] = {0, 0, 0};
        std::memcpy(bytes, LV2_ATOM_BODY_CONST(&event->body), event->body.size);
        const auto offset = static_cast<int32>(std::clamp<int64_t>(event->time.frames, -1, 1 << 30));
        const Vst2MidiTranslation translated = translateVst2Midi(bytes, offset);
        ParamID id = 0;
        if (translated.controller >= 0 && midiMapping &&
            midiMapping->getMidiControllerAssignment(0, translated.channel, translated.controller, id) ==
                kResultTrue) {
            changes->set(id, translated.controllerValue, translated.event.sampleOffset);
            continue;
        }
        Event e = translated.event;
        events->addEvent(e);
    }
}

void Lv2Plugin::run(uint32_t frameCount)
{
    const auto frames = static_cast<int32>(std::min<uint32_t>(frameCount, 1u << 30));
    if (frames <= 0 || !audio[0] || !audio[1] || !audio[2] || !audio[3]) {
        return;
    }
    if (!active) {
        std::fill_n(audio[2], frames, 0.0f);
        std::fill_n(audio[3], frames, 0.0f);
        return;
    }
    takePortChanges();
    takeMidi();
    // A host may hand more frames than it said it would: process them in
    // pieces of the length the processor was set up for.
    const BlockSlices slices(frames, maxBlock);
    for (int32 s = 0; s < slices.count(); ++s) {
        processPiece(slices.at(s));
    }
    showMeters();
    changes->clear();
    events->clear();
}

void Lv2Plugin::processPiece(const BlockSlice& slice)
{
    pieceEvents->clear();
    reported->clear();
    for (int32 i = 0; i < events->getEventCount(); ++i) {
        Event e{};
        events->getEvent(i, e);
        if (slice.place(e.sampleOffset, e.sampleOffset)) {
            pieceEvents->addEvent(e);
        }
    }
    const int32 start = slice.start;
    const int32 length = slice.length;
    float* in[kChannels] = {audio[0] + start, audio[1] + start};
    float* out[kChannels] = {audio[2] + start, audio[3] + start};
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
    data.inputParameterChanges = start == 0 ? changes.get() : nullptr;
    data.inputEvents = pieceEvents.get();
    data.outputParameterChanges = reported.get();
    processor->process(data);
}

// What the last piece reported is what the block ends with.
void Lv2Plugin::showMeters()
{
    for (std::size_t i = 0; i < ports.size(); ++i) {
        ParamValue value = 0.0;
        if (ports[i].kind == Lv2Port::kControlOutput && connections[i] && reported->last(ports[i].id, value)) {
            *static_cast<float*>(connections[i]) = static_cast<float>(value);
        }
    }
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

/*
 * Implements the fixed-capacity containers a host passes to process(): per-parameter point queues,
 * the list of those queues, an event list and audio buffers. The host fills them before a block
 * through add, addEvent or addPoint, and the plug-in reads them back through the get calls. A
 * write past capacity fails with kResultFalse or nullptr, except ParameterChanges::add, which
 * overwrites the newest point instead.
 */
#include "Vst3ProcessData.h"

namespace Vst3Host {

tresult PLUGIN_API ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || index >= count) {
        return kResultFalse;
    }
    sampleOffset = offsets[index];
    value = values[index];
    return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    // On failure `index` is left untouched, so callers must check the result before using it.
    if (count >= kCapacity) {
        return kResultFalse;
    }
    offsets[count] = sampleOffset;
    values[count] = value;
    index = count++;
    return kResultOk;
}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index)
{
    return index >= 0 && index < count ? &queues[index] : nullptr;
}

IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    // Linear search keeps at most one queue per id; a repeated id returns its existing queue.
    for (int32 i = 0; i < count; ++i) {
        if (queues[i].id == id) {
            index = i;
            return &queues[i];
        }
    }
    if (count >= kCapacity) {
        return nullptr;
    }
    // Reset the point count because clear() only zeroes the list count, so slots are reused with
    // old points still in them.
    queues[count].id = id;
    queues[count].count = 0;
    index = count;
    return &queues[count++];
}

void ParameterChanges::add(ParamID id, ParamValue value, int32 sampleOffset)
{
    int32 index = 0;
    if (IParamValueQueue* queue = addParameterData(id, index)) {
        int32 point = 0;
        if (queue->addPoint(sampleOffset, value, point) != kResultOk) {
            // Full: the latest point is the one that matters.
            auto& full = queues[index];
            // addPoint failed only because count reached 64, so count - 1 is valid; a 65th point
            // replaces the 64th's offset and value.
            full.offsets[full.count - 1] = sampleOffset;
            full.values[full.count - 1] = value;
        }
    }
}

bool ParameterChanges::last(ParamID id, ParamValue& value) const
{
    for (int32 i = 0; i < count; ++i) {
        if (queues[i].id == id && queues[i].count > 0) {
            value = queues[i].values[queues[i].count - 1];
            return true;
        }
    }
    return false;
}

tresult PLUGIN_API EventList::getEvent(int32 index, Event& e)
{
    if (index < 0 || index >= count) {
        return kResultFalse;
    }
    e = events[index];
    return kResultOk;
}

tresult PLUGIN_API EventList::addEvent(Event& e)
{
    if (count >= kCapacity) {
        return kResultFalse;
    }
    events[count++] = e;
    return kResultOk;
}

// The pointer tables are taken once here, so resizing `in` or `out` afterwards would leave them
// pointing at freed memory.
AudioBuffers::AudioBuffers(int32 channels, int32 frames, bool withInput)
    : in(withInput ? channels : 0, std::vector<float>(frames)), out(channels, std::vector<float>(frames)),
      hasInput(withInput)
{
    for (auto& channel : in) {
        inPointers.push_back(channel.data());
    }
    for (auto& channel : out) {
        outPointers.push_back(channel.data());
    }
}

void AudioBuffers::attach(ProcessData& data, int32 frames, bool inPlace)
{
    outputBus.numChannels = static_cast<int32>(out.size());
    outputBus.channelBuffers32 = outPointers.data();
    // In place, the input bus reports the output channel count and shares the output arrays, so
    // the plug-in reads and writes the same memory.
    inputBus.numChannels = static_cast<int32>(inPlace ? out.size() : in.size());
    inputBus.channelBuffers32 = inPlace ? outPointers.data() : inPointers.data();
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = frames;
    // The input bus is attached only when the buffers were built with input; otherwise the plug-in
    // sees zero inputs.
    data.numInputs = hasInput ? 1 : 0;
    data.inputs = hasInput ? &inputBus : nullptr;
    data.numOutputs = 1;
    data.outputs = &outputBus;
}

} // namespace Vst3Host

#pragma once

// What a host hands to process(): parameter changes, events and buffers.
// Fixed capacity, set up before processing, so the host allocates nothing
// while it processes.
#include <vector>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

namespace Vst3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Objects living on the host's stack or in a fixture: reference counting is
// a no-op and queryInterface answers their one interface.
#define VST3HOST_UNCOUNTED(Interface)                                                                        \
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override                                   \
    {                                                                                                        \
        if (FUnknownPrivate::iidEqual(iid, Interface::iid) ||                                                \
            FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {                                                 \
            *obj = this;                                                                                     \
            return kResultOk;                                                                                \
        }                                                                                                    \
        *obj = nullptr;                                                                                      \
        return kNoInterface;                                                                                 \
    }                                                                                                        \
    uint32 PLUGIN_API addRef() override { return 1; }                                                        \
    uint32 PLUGIN_API release() override { return 1; }

class ParamValueQueue final : public IParamValueQueue
{
public:
    static constexpr int32 kCapacity = 64;

    ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return count; }
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) override;
    tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32& index) override;
    VST3HOST_UNCOUNTED(IParamValueQueue)

    ParamID id = 0;
    int32 count = 0;
    int32 offsets[kCapacity] = {};
    ParamValue values[kCapacity] = {};
};

class ParameterChanges final : public IParameterChanges
{
public:
    static constexpr int32 kCapacity = 128;

    int32 PLUGIN_API getParameterCount() override { return count; }
    IParamValueQueue* PLUGIN_API getParameterData(int32 index) override;
    IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id, int32& index) override;
    VST3HOST_UNCOUNTED(IParameterChanges)

    // Adds a point to the queue of `id`, making the queue when needed.
    void add(ParamID id, ParamValue value, int32 sampleOffset = 0);
    // The last value written for `id`, if any queue has it.
    bool last(ParamID id, ParamValue& value) const;
    void clear() { count = 0; }

    int32 count = 0;
    ParamValueQueue queues[kCapacity];
};

class EventList final : public IEventList
{
public:
    static constexpr int32 kCapacity = 256;

    int32 PLUGIN_API getEventCount() override { return count; }
    tresult PLUGIN_API getEvent(int32 index, Event& e) override;
    tresult PLUGIN_API addEvent(Event& e) override;
    VST3HOST_UNCOUNTED(IEventList)

    void clear() { count = 0; }

    int32 count = 0;
    Event events[kCapacity] = {};
};

// Non-interleaved buffers for one input and one output bus.
struct AudioBuffers
{
    AudioBuffers(int32 channels, int32 frames, bool withInput = true);

    // Points `data` at these buffers; `inPlace` hands the host's output
    // memory as the input too.
    void attach(ProcessData& data, int32 frames, bool inPlace = false);

    std::vector<std::vector<float>> in;
    std::vector<std::vector<float>> out;
    std::vector<float*> inPointers;
    std::vector<float*> outPointers;
    AudioBusBuffers inputBus{};
    AudioBusBuffers outputBus{};
    bool hasInput;
};

} // namespace Vst3Host

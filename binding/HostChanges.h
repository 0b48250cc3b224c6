#pragma once

// Parameter changes and events a wrapper hands to process(): fixed capacity,
// filled on the audio thread without allocating.
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

class SinglePointQueue final : public IParamValueQueue
{
public:
    ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return 1; }
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& pointValue) override;
    tresult PLUGIN_API addPoint(int32, ParamValue, int32&) override { return kResultFalse; }
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    ParamID id = 0;
    int32 offset = 0;
    ParamValue value = 0.0;
};

// One point per parameter: the last value of the block is the one that counts.
class BlockParameterChanges final : public IParameterChanges
{
public:
    static constexpr int32 kCapacity = 4096;

    int32 PLUGIN_API getParameterCount() override { return count; }
    IParamValueQueue* PLUGIN_API getParameterData(int32 index) override;
    IParamValueQueue* PLUGIN_API addParameterData(const ParamID&, int32&) override { return nullptr; }
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    // Sets the value of `id` for this block, replacing an earlier one.
    void set(ParamID id, ParamValue value, int32 offset = 0);
    void clear() { count = 0; }

private:
    int32 count = 0;
    SinglePointQueue queues[kCapacity];
};

class BlockEventList final : public IEventList
{
public:
    static constexpr int32 kCapacity = 1024;

    int32 PLUGIN_API getEventCount() override { return count; }
    tresult PLUGIN_API getEvent(int32 index, Event& e) override;
    tresult PLUGIN_API addEvent(Event& e) override;
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    void clear() { count = 0; }

private:
    int32 count = 0;
    Event events[kCapacity] = {};
};

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

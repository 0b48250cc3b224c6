#pragma once

// The values a processor reports in a block (its meters), for a wrapper that
// passes them on: fixed capacity, filled on the audio thread without
// allocating; the last point of a parameter is the one kept.
#include "pluginterfaces/vst/ivstparameterchanges.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

class ReportedValues final : public IParameterChanges
{
public:
    static constexpr int32 kCapacity = 64;

    int32 PLUGIN_API getParameterCount() override { return count; }
    IParamValueQueue* PLUGIN_API getParameterData(int32 index) override;
    IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id, int32& index) override;
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    // The last value reported for `id` since clear(); false if none.
    bool last(ParamID id, ParamValue& value) const;
    void clear() { count = 0; }

private:
    class Queue final : public IParamValueQueue
    {
    public:
        ParamID PLUGIN_API getParameterId() override { return id; }
        int32 PLUGIN_API getPointCount() override { return points; }
        tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& pointValue) override;
        tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue pointValue, int32& index) override;
        tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

        ParamID id = 0;
        int32 points = 0; // 0 or 1: a later point replaces the earlier
        int32 offset = 0;
        ParamValue value = 0.0;
    };

    int32 count = 0;
    Queue queues[kCapacity];
};

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

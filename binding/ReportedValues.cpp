// ReportedValues: the values a processor reports in a block. Audio thread;
// nothing here allocates, locks or throws.
#include "ReportedValues.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

namespace {

// Hands out `self` for the named interface or FUnknown without counting a reference; addRef and
// release return 1 in both classes here. Any other iid sets the out pointer to null and answers
// kNoInterface.
template <typename Interface> tresult answerFor(void* self, const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, Interface::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        *obj = self;
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace

IParamValueQueue* PLUGIN_API ReportedValues::getParameterData(int32 index)
{
    // A negative index or one at or past count yields null.
    return index >= 0 && index < count ? &queues[index] : nullptr;
}

// The linear search keeps one queue per id. A new queue is reset, so no point survives from before
// clear(). Once 64 distinct ids are held, it returns null and leaves `index` unchanged.
IParamValueQueue* PLUGIN_API ReportedValues::addParameterData(const ParamID& id, int32& index)
{
    for (int32 i = 0; i < count; ++i) {
        if (queues[i].id == id) {
            index = i;
            return &queues[i];
        }
    }
    if (count >= kCapacity) {
        return nullptr;
    }
    queues[count] = Queue{};
    queues[count].id = id;
    index = count;
    return &queues[count++];
}

tresult PLUGIN_API ReportedValues::queryInterface(const TUID iid, void** obj)
{
    return answerFor<IParameterChanges>(this, iid, obj);
}

// A queue that was added but never got a point doesn't count.
bool ReportedValues::last(ParamID id, ParamValue& value) const
{
    for (int32 i = 0; i < count; ++i) {
        if (queues[i].id == id && queues[i].points > 0) {
            value = queues[i].value;
            return true;
        }
    }
    return false;
}

tresult PLUGIN_API ReportedValues::Queue::getPoint(int32 index, int32& sampleOffset, ParamValue& pointValue)
{
    // Only point 0 can exist.
    if (index != 0 || points == 0) {
        return kResultFalse;
    }
    sampleOffset = offset;
    pointValue = value;
    return kResultOk;
}

// Overwrites the single point. Adding offsets 0 and then 50 leaves only the point at 50, and the
// index is always 0.
tresult PLUGIN_API ReportedValues::Queue::addPoint(int32 sampleOffset, ParamValue pointValue, int32& index)
{
    offset = sampleOffset;
    value = pointValue;
    points = 1;
    index = 0;
    return kResultOk;
}

tresult PLUGIN_API ReportedValues::Queue::queryInterface(const TUID iid, void** obj)
{
    return answerFor<IParamValueQueue>(this, iid, obj);
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

/*
 * Implements the fixed-capacity parameter queues and event list handed to process(). Each object
 * answers queries for its own interface and FUnknown with itself, and its addRef and release
 * return 1 without counting, so its owner alone decides its lifetime.
 */
#include "HostChanges.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

namespace {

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

tresult PLUGIN_API SinglePointQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& pointValue)
{
    // Each queue holds exactly one point, so any index but 0 is refused.
    if (index != 0) {
        return kResultFalse;
    }
    sampleOffset = offset;
    pointValue = value;
    return kResultOk;
}

tresult PLUGIN_API SinglePointQueue::queryInterface(const TUID iid, void** obj)
{
    return answerFor<IParamValueQueue>(static_cast<IParamValueQueue*>(this), iid, obj);
}

IParamValueQueue* PLUGIN_API BlockParameterChanges::getParameterData(int32 index)
{
    return index >= 0 && index < count ? &queues[index] : nullptr;
}

void BlockParameterChanges::set(ParamID id, ParamValue value, int32 offset)
{
    // Linear search by id, so a repeated id overwrites its point and the last value set in a block
    // wins.
    for (int32 i = 0; i < count; ++i) {
        if (queues[i].id == id) {
            queues[i].value = value;
            queues[i].offset = offset;
            return;
        }
    }
    // With all 4096 slots taken, a new id is dropped without notice.
    if (count < kCapacity) {
        queues[count].id = id;
        queues[count].value = value;
        queues[count].offset = offset;
        ++count;
    }
}

tresult PLUGIN_API BlockParameterChanges::queryInterface(const TUID iid, void** obj)
{
    return answerFor<IParameterChanges>(static_cast<IParameterChanges*>(this), iid, obj);
}

tresult PLUGIN_API BlockEventList::getEvent(int32 index, Event& e)
{
    if (index < 0 || index >= count) {
        return kResultFalse;
    }
    e = events[index];
    return kResultOk;
}

tresult PLUGIN_API BlockEventList::addEvent(Event& e)
{
    // A full list refuses the event with kResultFalse and keeps the ones it has.
    if (count >= kCapacity) {
        return kResultFalse;
    }
    events[count++] = e;
    return kResultOk;
}

tresult PLUGIN_API BlockEventList::queryInterface(const TUID iid, void** obj)
{
    return answerFor<IEventList>(static_cast<IEventList*>(this), iid, obj);
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg

// The host's run loop serves the toolkit's timers and the X connection.
#include "VST3RunLoop.h"

#include "base/source/fobject.h"

namespace VSTGUI {

using namespace Steinberg;

namespace {

// Holds a reference to itself while it calls out: a handler may unregister,
// and so release, itself from inside its own call.
class TimerAdapter : public FObject, public Linux::ITimerHandler
{
public:
    // The adapter keeps only a raw pointer to the handler. detach clears it, so a call arriving
    // after unregistration does nothing.
    explicit TimerAdapter(IRunLoop::ITimerHandler* handler) : handler(handler) {}
    void PLUGIN_API onTimer() override
    {
        // Without this reference, a handler that unregisters itself would release the adapter
        // while onTimer is still running.
        IPtr<TimerAdapter> keep(this);
        if (handler) {
            handler->onTimer();
        }
    }
    void detach() { handler = nullptr; }

    OBJ_METHODS(TimerAdapter, FObject)
    DEFINE_INTERFACES
    DEF_INTERFACE(Linux::ITimerHandler)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)

private:
    IRunLoop::ITimerHandler* handler;
};

class EventAdapter : public FObject, public Linux::IEventHandler
{
public:
    explicit EventAdapter(IRunLoop::IEventHandler* handler) : handler(handler) {}
    void PLUGIN_API onFDIsSet(Linux::FileDescriptor) override
    {
        IPtr<EventAdapter> keep(this);
        if (handler) {
            handler->onEvent();
        }
    }
    void detach() { handler = nullptr; }

    OBJ_METHODS(EventAdapter, FObject)
    DEFINE_INTERFACES
    DEF_INTERFACE(Linux::IEventHandler)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)

private:
    IRunLoop::IEventHandler* handler;
};

} // namespace

VST3RunLoop::VST3RunLoop(Linux::IRunLoop* hostLoop) : hostLoop(hostLoop) {}

VST3RunLoop::~VST3RunLoop()
{
    // unregisterTimer erases the entry, so the loop always takes begin() until the map is empty.
    while (!timers.empty()) {
        unregisterTimer(timers.begin()->first);
    }
    while (!eventHandlers.empty()) {
        unregisterEventHandler(eventHandlers.begin()->first);
    }
}

bool VST3RunLoop::registerTimer(uint32_t intervalMs, ITimerHandler* handler)
{
    // Each handler may be registered once; a second registration is refused rather than replacing
    // the first.
    if (!hostLoop || !handler || timers.count(handler)) {
        return false;
    }
    auto* adapter = new TimerAdapter(handler);
    // If the host refuses, the adapter was never stored. Releasing drops the reference that new
    // gave it.
    if (hostLoop->registerTimer(adapter, intervalMs) != kResultOk) {
        adapter->release();
        return false;
    }
    timers[handler] = adapter;
    return true;
}

bool VST3RunLoop::unregisterTimer(ITimerHandler* handler)
{
    auto it = timers.find(handler);
    if (it == timers.end()) {
        return false;
    }
    // The entry is erased and the handler detached before the host is told. A callback that is
    // already under way then finds a null handler. The adapter lives on through its own keep
    // reference until that call returns.
    auto* adapter = static_cast<TimerAdapter*>(it->second);
    timers.erase(it);
    adapter->detach();
    hostLoop->unregisterTimer(adapter);
    adapter->release();
    return true;
}

bool VST3RunLoop::registerEventHandler(int fd, IEventHandler* handler)
{
    // The map is keyed by handler, not by file descriptor, so one handler cannot watch two
    // descriptors.
    if (!hostLoop || !handler || eventHandlers.count(handler)) {
        return false;
    }
    auto* adapter = new EventAdapter(handler);
    if (hostLoop->registerEventHandler(adapter, fd) != kResultOk) {
        adapter->release();
        return false;
    }
    eventHandlers[handler] = adapter;
    return true;
}

bool VST3RunLoop::unregisterEventHandler(IEventHandler* handler)
{
    auto it = eventHandlers.find(handler);
    if (it == eventHandlers.end()) {
        return false;
    }
    auto* adapter = static_cast<EventAdapter*>(it->second);
    eventHandlers.erase(it);
    // This follows the same order as unregisterTimer: detach first, then leave the host's loop,
    // then drop the map's reference.
    adapter->detach();
    hostLoop->unregisterEventHandler(adapter);
    adapter->release();
    return true;
}

} // namespace VSTGUI

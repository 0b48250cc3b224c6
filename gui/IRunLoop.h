#pragma once

#include <cstdint>

namespace VSTGUI {

// What the toolkit needs from the host's event loop: timers and a watched
// file descriptor. The editor adapts the host's loop to this; tests drive a
// manual one. Nothing here is global: each frame is given its own.
class IRunLoop
{
public:
    class ITimerHandler
    {
    public:
        virtual ~ITimerHandler() = default;
        virtual void onTimer() = 0;
    };
    class IEventHandler
    {
    public:
        virtual ~IEventHandler() = default;
        virtual void onEvent() = 0;
    };

    virtual ~IRunLoop() = default;
    virtual bool registerTimer(uint32_t intervalMs, ITimerHandler* handler) = 0;
    virtual bool unregisterTimer(ITimerHandler* handler) = 0;
    virtual bool registerEventHandler(int fd, IEventHandler* handler) = 0;
    virtual bool unregisterEventHandler(IEventHandler* handler) = 0;
};

} // namespace VSTGUI

#pragma once

#include <cstdint>

#include "CBaseObject.h"
#include "IRunLoop.h"

namespace VSTGUI {

// Calls target->notify(this, kMsgTimer) every interval while started, on
// the run loop it was given.
class CVSTGUITimer : public CBaseObject, private IRunLoop::ITimerHandler
{
public:
    // Tick messages carry this very pointer; compare it, not its text.
    static IdStringPtr kMsgTimer;

    CVSTGUITimer(CBaseObject* target, uint32_t intervalMs, IRunLoop* runLoop, bool doStart = true);
    ~CVSTGUITimer() override;

    bool start();
    bool stop();
    bool isRunning() const { return running; }
    bool setFireTime(uint32_t intervalMs);
    uint32_t getFireTime() const { return interval; }

private:
    void onTimer() override;

    CBaseObject* target;
    uint32_t interval;
    IRunLoop* runLoop;
    bool running = false;
};

} // namespace VSTGUI

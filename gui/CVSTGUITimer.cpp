// A timer on the run loop a frame was given; no global timer list.
#include "CVSTGUITimer.h"

namespace VSTGUI {

IdStringPtr CVSTGUITimer::kMsgTimer = "timer";

CVSTGUITimer::CVSTGUITimer(CBaseObject* target, uint32_t intervalMs, IRunLoop* runLoop, bool doStart)
    : target(target), interval(intervalMs), runLoop(runLoop)
{
    if (doStart) {
        start();
    }
}

CVSTGUITimer::~CVSTGUITimer() { stop(); }

bool CVSTGUITimer::start()
{
    if (running) {
        return true;
    }
    if (!runLoop) {
        return false;
    }
    running = runLoop->registerTimer(interval, this);
    return running;
}

bool CVSTGUITimer::stop()
{
    if (!running) {
        return false;
    }
    runLoop->unregisterTimer(this);
    running = false;
    return true;
}

bool CVSTGUITimer::setFireTime(uint32_t intervalMs)
{
    interval = intervalMs;
    if (running) {
        stop();
        return start();
    }
    return true;
}

// The target may stop or release this timer while it is notified, so
// nothing of this object is touched afterwards.
void CVSTGUITimer::onTimer()
{
    if (target) {
        target->notify(this, kMsgTimer);
    }
}

} // namespace VSTGUI

#pragma once

#include <map>

#include "IRunLoop.h"
#include "pluginterfaces/gui/iplugview.h"

namespace VSTGUI {

// The toolkit's run loop on the host's: every timer and descriptor handler
// registered here becomes one registered with the host. Unregisters what is
// left when destroyed.
class VST3RunLoop : public IRunLoop
{
public:
    explicit VST3RunLoop(Steinberg::Linux::IRunLoop* hostLoop);
    ~VST3RunLoop() override;
    VST3RunLoop(const VST3RunLoop&) = delete;
    VST3RunLoop& operator=(const VST3RunLoop&) = delete;

    bool registerTimer(uint32_t intervalMs, ITimerHandler* handler) override;
    bool unregisterTimer(ITimerHandler* handler) override;
    bool registerEventHandler(int fd, IEventHandler* handler) override;
    bool unregisterEventHandler(IEventHandler* handler) override;

private:
    Steinberg::IPtr<Steinberg::Linux::IRunLoop> hostLoop;
    std::map<ITimerHandler*, Steinberg::Linux::ITimerHandler*> timers;
    std::map<IEventHandler*, Steinberg::Linux::IEventHandler*> eventHandlers;
};

} // namespace VSTGUI

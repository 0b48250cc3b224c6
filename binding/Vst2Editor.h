#pragma once

#include <vector>

#include "Vst2Interface.h"
#include "base/source/fobject.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace Steinberg {
namespace Vst {

// The plug-in's window for a VST2 host: the VST3 view in the host's X11
// window, its frame and run loop played by this object. A VST2 host has no
// run loop to lend, so timers and the X connection are served from the
// host's editor idle calls.
class Vst2Editor : public FObject, public IPlugFrame, public Linux::IRunLoop
{
public:
    // Null when the controller has no editor.
    static IPtr<Vst2Editor> create(IEditController* controller, AEffect* effect, audioMasterCallback host);
    ~Vst2Editor() override;

    // The window's size, valid until the next call.
    ERect* getRect();
    bool open(void* window);
    void close();
    // Fires the timers that are due and handles waiting X events.
    void idle();
    bool isOpen() const { return opened; }

    // IPlugFrame
    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override;
    // Linux::IRunLoop
    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override;
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override;
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler,
                                     Linux::TimerInterval milliseconds) override;
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override;

    OBJ_METHODS(Vst2Editor, FObject)
    DEFINE_INTERFACES
    DEF_INTERFACE(IPlugFrame)
    DEF_INTERFACE(Linux::IRunLoop)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)

private:
    Vst2Editor(IPlugView* view, AEffect* effect, audioMasterCallback host);

    struct Timer
    {
        IPtr<Linux::ITimerHandler> handler;
        uint64 intervalMs;
        uint64 dueMs;
    };
    struct Watch
    {
        IPtr<Linux::IEventHandler> handler;
        Linux::FileDescriptor fd;
    };

    IPtr<IPlugView> view;
    AEffect* effect;
    audioMasterCallback host;
    ERect rect{};
    std::vector<Timer> timers;
    std::vector<Watch> watches;
    bool opened = false;
};

} // namespace Vst
} // namespace Steinberg

#pragma once

#include <functional>
#include <vector>

#include "base/source/fobject.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace Steinberg {
namespace Vst {

// The plug-in's window in a host's X11 window, for hosts that lend no run
// loop (VST2 and LV2 hosts): the VST3 view, its frame and run loop played by
// this object, timers and the X connection served from the host's idle calls.
// Runs on the host's user-interface thread only.
class EmbeddedWindow : public FObject, public IPlugFrame, public Linux::IRunLoop
{
public:
    // Asks the host to give its window this size; true when it did.
    using HostResize = std::function<bool(int32 width, int32 height)>;

    // Null when the controller has no editor.
    static IPtr<EmbeddedWindow> create(IEditController* controller, HostResize hostResize);
    ~EmbeddedWindow() override;

    // The view's size; false when it has none.
    bool size(ViewRect& rect) const;
    bool open(void* window);
    // An open view holds this as its run loop: close before letting go.
    void close();
    // Fires the timers that are due and handles waiting X events.
    void idle();
    // The host gave its window another size: the view takes that shape;
    // false when the view is not resizable.
    bool resize(int32 width, int32 height);
    bool isOpen() const { return opened; }
    IPlugView* plugView() const { return view; }

    // IPlugFrame
    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override;
    // Linux::IRunLoop
    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override;
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override;
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler,
                                     Linux::TimerInterval milliseconds) override;
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override;

    OBJ_METHODS(EmbeddedWindow, FObject)
    DEFINE_INTERFACES
    DEF_INTERFACE(IPlugFrame)
    DEF_INTERFACE(Linux::IRunLoop)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)

private:
    EmbeddedWindow(IPlugView* view, HostResize hostResize);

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
    HostResize hostResize;
    std::vector<Timer> timers;
    std::vector<Watch> watches;
    bool opened = false;
};

} // namespace Vst
} // namespace Steinberg

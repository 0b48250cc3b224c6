#pragma once

// What a host lends a plug-in's window: a frame that answers as the host's
// run loop, and a component handler that records the edits it receives.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace TestHost {

using namespace Steinberg;
using namespace Steinberg::Vst;

// A run loop as a simple host writes one: poll() on the registered
// descriptors and a monotonic clock for timers. Not reference counted: the
// test owns it and it outlives every view.
class HostRunLoop : public Linux::IRunLoop
{
public:
    // With serveDescriptors false the loop never calls event handlers, as
    // some hosts do; the plug-in must then work from its timers alone.
    explicit HostRunLoop(bool serveDescriptors = true) : serveDescriptors(serveDescriptors) {}

    // Runs timers and descriptors for this long.
    void runFor(int milliseconds);
    // Runs until the condition holds or the time is up; true if it held.
    template <class Condition> bool runUntil(Condition condition, int milliseconds)
    {
        for (int waited = 0; waited < milliseconds; waited += 5) {
            if (condition()) {
                return true;
            }
            runFor(5);
        }
        return condition();
    }

    std::size_t timerCount() const { return timers.size(); }
    std::size_t handlerCount() const { return handlers.size(); }
    std::vector<uint64> timerIntervals() const;
    int timerCalls() const { return calls; }

    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override;
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override;
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler,
                                     Linux::TimerInterval milliseconds) override;
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override;

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    struct Timer
    {
        Linux::ITimerHandler* handler;
        uint64 interval;
        uint64 due;
    };
    struct Handler
    {
        Linux::IEventHandler* handler;
        int fd;
    };
    std::vector<Timer> timers;
    std::vector<Handler> handlers;
    bool serveDescriptors;
    int calls = 0;
};

// The host's frame around a view; gives the run loop when asked for one.
class HostPlugFrame : public IPlugFrame
{
public:
    explicit HostPlugFrame(HostRunLoop* runLoop) : runLoop(runLoop) {}

    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override;
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    std::vector<ViewRect> resizeRequests;

private:
    HostRunLoop* runLoop;
};

// Records every edit and group edit as text: "begin 4", "perform 4 0.5",
// "end 4", "group start", "group finish", "menu 4".
class RecordingComponentHandler : public IComponentHandler,
                                  public IComponentHandler2,
                                  public IComponentHandler3
{
public:
    tresult PLUGIN_API beginEdit(ParamID id) override;
    tresult PLUGIN_API performEdit(ParamID id, ParamValue valueNormalized) override;
    tresult PLUGIN_API endEdit(ParamID id) override;
    tresult PLUGIN_API restartComponent(int32) override { return kResultOk; }
    tresult PLUGIN_API setDirty(TBool) override { return kResultOk; }
    tresult PLUGIN_API requestOpenEditor(FIDString) override { return kResultFalse; }
    tresult PLUGIN_API startGroupEdit() override;
    tresult PLUGIN_API finishGroupEdit() override;
    IContextMenu* PLUGIN_API createContextMenu(IPlugView* view, const ParamID* paramID) override;

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    std::vector<std::string> calls;
    std::vector<double> performedValues;
};

// When a host hands each performed value back to the controller's
// setParamNormalized, as some hosts do.
enum class Echo {
    Never,
    // Inside performEdit.
    AtOnce,
    // From the host's own timer, each value once a newer one of the same
    // parameter has come, and the last at endEdit: the host's copy trails a
    // drag by one move, as when edits come back through its audio path.
    OneMoveLate,
};

// Records as its base does, and echoes every performed value back.
class EchoingComponentHandler final : public RecordingComponentHandler
{
public:
    EchoingComponentHandler(IEditController* controller, HostRunLoop& loop, Echo when);
    ~EchoingComponentHandler();

    tresult PLUGIN_API performEdit(ParamID id, ParamValue valueNormalized) override;
    tresult PLUGIN_API endEdit(ParamID id) override;

private:
    class Timer : public Linux::ITimerHandler
    {
    public:
        explicit Timer(EchoingComponentHandler& owner) : owner(owner) {}
        void PLUGIN_API onTimer() override { owner.echoAllButTheLatest(); }
        tresult PLUGIN_API queryInterface(const TUID, void**) override { return kNoInterface; }
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

    private:
        EchoingComponentHandler& owner;
    };
    struct Edit
    {
        ParamID id;
        ParamValue value;
    };
    void echoAllButTheLatest();

    IEditController* controller;
    HostRunLoop& loop;
    Echo when;
    Timer timer{*this};
    std::vector<Edit> pending;
};

} // namespace TestHost

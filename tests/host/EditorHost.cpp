/*
 * Provides a test host's side of a plug-in window. A run loop fires timers by a monotonic clock
 * and polls registered file descriptors in slices of at most 5 ms. A frame records resize requests
 * and hands the run loop to whoever asks for it. A component handler records each call it gets as
 * text. An echoing subclass also sends each performed value back to the controller, either at once
 * or one move late through a timer on the same run loop. That timer is registered in the
 * constructor and removed in the destructor, so the loop must outlive the handler.
 */
#include "EditorHost.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace TestHost {

namespace {

// Uses steady_clock, which never runs backwards, so due times compare correctly across passes.
uint64 nowMs()
{
    using namespace std::chrono;
    return static_cast<uint64>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Fills *obj with self for Interface or FUnknown and leaves it untouched otherwise; no reference
// is added, matching the fixed counts of these objects.
template <class Interface> bool answer(const TUID iid, void** obj, Interface* self)
{
    if (FUnknownPrivate::iidEqual(iid, Interface::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        *obj = self;
        return true;
    }
    return false;
}

} // namespace

void HostRunLoop::runFor(int milliseconds)
{
    // The deadline is fixed once, and each pass fires due timers before checking it, so runFor(0)
    // still fires every timer already due exactly once.
    const uint64 end = nowMs() + static_cast<uint64>(milliseconds);
    for (;;) {
        const uint64 now = nowMs();
        // Timers may unregister themselves or others while called.
        std::vector<Linux::ITimerHandler*> due;
        // Each due timer is rescheduled from this pass's time, not from its old due time. A 10 ms
        // timer found 3 ms late next fires 10 ms after this pass, not 7.
        for (Timer& timer : timers) {
            if (now >= timer.due) {
                timer.due = now + timer.interval;
                due.push_back(timer.handler);
            }
        }
        for (Linux::ITimerHandler* handler : due) {
            // Checks the live list, so a handler that an earlier callback in this pass
            // unregistered is not called.
            if (std::any_of(timers.begin(), timers.end(),
                            [&](const Timer& t) { return t.handler == handler; })) {
                // Counts only the calls actually made, which is what timerCalls reports.
                ++calls;
                handler->onTimer();
            }
        }
        // Checked after the timers, so the final pass still serves them.
        if (now >= end) {
            return;
        }
        std::vector<pollfd> fds;
        // With serveDescriptors false, fds stays empty and poll only sleeps for wait, so timers
        // keep running while descriptors go unserved.
        if (serveDescriptors) {
            for (const Handler& h : handlers) {
                fds.push_back({h.fd, POLLIN, 0});
            }
        }
        // Caps each sleep at 5 ms so short timers are checked often. For example, with 12 ms left,
        // the waits go 5, 5 and 2.
        const int wait = static_cast<int>(std::min<uint64>(end - now, 5));
        if (poll(fds.data(), fds.size(), wait) > 0) {
            // fds was built from handlers in the same order, so index i matches; the copy keeps
            // that pairing even if onFDIsSet unregisters handlers.
            const std::vector<Handler> current = handlers;
            for (std::size_t i = 0; i < fds.size() && i < current.size(); ++i) {
                if (fds[i].revents & POLLIN) {
                    current[i].handler->onFDIsSet(current[i].fd);
                }
            }
        }
    }
}

// Returned in registration order.
std::vector<uint64> HostRunLoop::timerIntervals() const
{
    std::vector<uint64> intervals;
    for (const Timer& t : timers) {
        intervals.push_back(t.interval);
    }
    return intervals;
}

tresult PLUGIN_API HostRunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    // No duplicate check is made: a handler registered twice is polled twice, and one unregister
    // call removes both entries.
    handlers.push_back({handler, fd});
    return kResultOk;
}

tresult PLUGIN_API HostRunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
    handlers.erase(std::remove_if(handlers.begin(), handlers.end(),
                                  [&](const Handler& h) { return h.handler == handler; }),
                   handlers.end());
    return kResultOk;
}

tresult PLUGIN_API HostRunLoop::registerTimer(Linux::ITimerHandler* handler,
                                              Linux::TimerInterval milliseconds)
{
    // The first call is due one interval after registration, not at once.
    timers.push_back({handler, milliseconds, nowMs() + milliseconds});
    return kResultOk;
}

tresult PLUGIN_API HostRunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
    // Removes every entry for this handler; an unknown handler removes nothing.
    timers.erase(
        std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.handler == handler; }),
        timers.end());
    return kResultOk;
}

tresult PLUGIN_API HostRunLoop::queryInterface(const TUID iid, void** obj)
{
    return answer<Linux::IRunLoop>(iid, obj, this) ? kResultOk : kNoInterface;
}

tresult PLUGIN_API HostPlugFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
    // Null arguments are rejected before anything is recorded.
    if (!view || !newSize) {
        return kInvalidArgument;
    }
    // The requested size is recorded and then applied to the view, whose onSize result is
    // returned.
    resizeRequests.push_back(*newSize);
    return view->onSize(newSize);
}

tresult PLUGIN_API HostPlugFrame::queryInterface(const TUID iid, void** obj)
{
    if (answer<IPlugFrame>(iid, obj, this)) {
        return kResultOk;
    }
    // Answers as the run loop only when one was given to the constructor.
    if (runLoop && FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid)) {
        *obj = static_cast<Linux::IRunLoop*>(runLoop);
        return kResultOk;
    }
    return kNoInterface;
}

tresult PLUGIN_API RecordingComponentHandler::beginEdit(ParamID id)
{
    calls.push_back("begin " + std::to_string(id));
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::performEdit(ParamID id, ParamValue valueNormalized)
{
    char text[64];
    // %g keeps six significant digits, so 0.5 records as "perform 4 0.5"; performedValues keeps
    // the exact double.
    std::snprintf(text, sizeof text, "perform %u %g", id, valueNormalized);
    calls.push_back(text);
    performedValues.push_back(valueNormalized);
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::endEdit(ParamID id)
{
    calls.push_back("end " + std::to_string(id));
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::startGroupEdit()
{
    calls.push_back("group start");
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::finishGroupEdit()
{
    calls.push_back("group finish");
    return kResultOk;
}

EchoingComponentHandler::EchoingComponentHandler(IEditController* controller, HostRunLoop& loop, Echo when)
    : controller(controller), loop(loop), when(when)
{
    // A 1 ms interval is below the loop's 5 ms wait, so the timer is due at every pass and pending
    // edits are echoed within one pass.
    if (when == Echo::OneMoveLate) {
        // Shorter than any wait of the loop: due at every pass.
        constexpr Linux::TimerInterval kEveryPass = 1;
        loop.registerTimer(&timer, kEveryPass);
    }
}

// Unregistering a timer that was never registered removes nothing, so this holds for every Echo
// mode.
EchoingComponentHandler::~EchoingComponentHandler() { loop.unregisterTimer(&timer); }

tresult PLUGIN_API EchoingComponentHandler::performEdit(ParamID id, ParamValue valueNormalized)
{
    // The edit is recorded before any echo, so the calls list shows it even if setParamNormalized
    // leads to further edits.
    RecordingComponentHandler::performEdit(id, valueNormalized);
    if (when == Echo::AtOnce) {
        controller->setParamNormalized(id, valueNormalized);
    } else if (when == Echo::OneMoveLate) {
        // Held until a newer value for the same parameter arrives (then the timer echoes it) or
        // until endEdit for this parameter.
        pending.push_back({id, valueNormalized});
    }
    return kResultOk;
}

tresult PLUGIN_API EchoingComponentHandler::endEdit(ParamID id)
{
    RecordingComponentHandler::endEdit(id);
    // Flushes every pending value for this id in arrival order. The values are removed from
    // pending before the controller is called, so edits made from setParamNormalized do not
    // disturb the scan.
    std::vector<Edit> due;
    for (auto edit = pending.begin(); edit != pending.end();) {
        if (edit->id == id) {
            due.push_back(*edit);
            edit = pending.erase(edit);
        } else {
            ++edit;
        }
    }
    for (const Edit& edit : due) {
        controller->setParamNormalized(edit.id, edit.value);
    }
    return kResultOk;
}

void EchoingComponentHandler::echoAllButTheLatest()
{
    std::vector<Edit> due;
    std::vector<Edit> kept;
    // An edit is echoed only if a later pending edit has the same id. For example, pending [A=0.1,
    // B=0.2, A=0.3] gives due [A=0.1] and keeps [B=0.2, A=0.3].
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const auto later = pending.begin() + static_cast<std::ptrdiff_t>(i) + 1;
        const bool newerCame =
            std::any_of(later, pending.end(), [&](const Edit& edit) { return edit.id == pending[i].id; });
        (newerCame ? due : kept).push_back(pending[i]);
    }
    // pending is replaced before the controller is called, so a performEdit triggered from
    // setParamNormalized appends to the new list.
    pending = kept;
    for (const Edit& edit : due) {
        controller->setParamNormalized(edit.id, edit.value);
    }
}

IContextMenu* PLUGIN_API RecordingComponentHandler::createContextMenu(IPlugView*, const ParamID* paramID)
{
    // A null paramID records as "menu none"; no menu is ever returned.
    calls.push_back("menu " + (paramID ? std::to_string(*paramID) : std::string("none")));
    return nullptr;
}

tresult PLUGIN_API RecordingComponentHandler::queryInterface(const TUID iid, void** obj)
{
    // The class has three FUnknown bases, so FUnknown is answered through the IComponentHandler
    // base to give a single pointer.
    if (FUnknownPrivate::iidEqual(iid, IComponentHandler::iid) ||
        FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        *obj = static_cast<IComponentHandler*>(this);
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(iid, IComponentHandler2::iid)) {
        *obj = static_cast<IComponentHandler2*>(this);
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(iid, IComponentHandler3::iid)) {
        *obj = static_cast<IComponentHandler3*>(this);
        return kResultOk;
    }
    return kNoInterface;
}

} // namespace TestHost

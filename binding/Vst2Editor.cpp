// The window for VST2 hosts. Timers compare against a monotonic clock at
// every idle call, so a host idling at any rate fires each due timer once.
#include "Vst2Editor.h"

#include <poll.h>

#include <algorithm>
#include <chrono>

namespace Steinberg {
namespace Vst {

namespace {

// steady_clock never runs backward, so due times stay ordered even if the wall clock is changed.
uint64 nowMs()
{
    using namespace std::chrono;
    return static_cast<uint64>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// ERect holds shorts, so out-of-range sizes saturate: 40000 becomes 32767.
short toShort(int32 v) { return static_cast<short>(std::clamp<int32>(v, -32768, 32767)); }

} // namespace

IPtr<Vst2Editor> Vst2Editor::create(IEditController* controller, AEffect* effect, audioMasterCallback host)
{
    IPlugView* view = controller ? controller->createView(ViewType::kEditor) : nullptr;
    if (!view) {
        return nullptr;
    }
    // The view is released here because it is not yet owned by any IPtr.
    if (view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue) {
        view->release();
        return nullptr;
    }
    // owned() adopts the reference createView returned without adding another.
    return owned(new Vst2Editor(view, effect, host));
}

Vst2Editor::Vst2Editor(IPlugView* view, AEffect* effect, audioMasterCallback host)
    : view(owned(view)), effect(effect), host(host)
{
}

Vst2Editor::~Vst2Editor() { close(); }

ERect* Vst2Editor::getRect()
{
    ViewRect size;
    // The result points at the member rect, so each call overwrites what the last one returned.
    if (view->getSize(&size) != kResultOk) {
        return nullptr;
    }
    rect.left = toShort(size.left);
    rect.top = toShort(size.top);
    rect.right = toShort(size.right);
    rect.bottom = toShort(size.bottom);
    return &rect;
}

bool Vst2Editor::open(void* window)
{
    if (opened || !window) {
        return false;
    }
    // The frame is set before attaching and cleared again if attaching fails, so a view that is
    // not open keeps no frame.
    view->setFrame(this);
    opened = view->attached(window, kPlatformTypeX11EmbedWindowID) == kResultOk;
    if (!opened) {
        view->setFrame(nullptr);
    }
    return opened;
}

void Vst2Editor::close()
{
    // Does nothing when not open, so the destructor can call it unconditionally.
    if (!opened) {
        return;
    }
    view->removed();
    view->setFrame(nullptr);
    opened = false;
    // Clearing drops the references held to the handlers.
    timers.clear();
    watches.clear();
}

void Vst2Editor::idle()
{
    // Handlers may register or unregister while called: work on copies.
    const std::vector<Watch> ready = watches;
    // poll with a zero timeout never blocks, so each ready descriptor's handler runs at most once
    // per idle call.
    for (const Watch& watch : ready) {
        pollfd descriptor{watch.fd, POLLIN, 0};
        if (poll(&descriptor, 1, 0) > 0) {
            watch.handler->onFDIsSet(watch.fd);
        }
    }
    const uint64 now = nowMs();
    std::vector<IPtr<Linux::ITimerHandler>> due;
    for (Timer& timer : timers) {
        // The next due time counts from now, not from the missed due time, so a late timer fires
        // once and does not catch up. Example: interval 16, due at 100, idle at 150: it fires once
        // and is next due at 166.
        if (now >= timer.dueMs) {
            timer.dueMs = now + timer.intervalMs;
            due.push_back(timer.handler);
        }
    }
    // Checked again because an earlier onTimer may have unregistered this handler.
    for (auto& handler : due) {
        const bool stillRegistered =
            std::any_of(timers.begin(), timers.end(), [&](const Timer& t) { return t.handler == handler; });
        if (stillRegistered) {
            handler->onTimer();
        }
    }
}

tresult PLUGIN_API Vst2Editor::resizeView(IPlugView* resized, ViewRect* newSize)
{
    if (resized != view || !newSize) {
        return kInvalidArgument;
    }
    // The view is resized only when the host answers audioMasterSizeWindow with 1; otherwise it
    // keeps its size and gets kResultFalse.
    if (!host ||
        host(effect, audioMasterSizeWindow, newSize->getWidth(), newSize->getHeight(), nullptr, 0) != 1) {
        return kResultFalse;
    }
    return view->onSize(newSize);
}

tresult PLUGIN_API Vst2Editor::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (!handler || fd < 0) {
        return kInvalidArgument;
    }
    // Duplicates are kept, so a handler registered twice for one descriptor is polled twice.
    watches.push_back({handler, fd});
    return kResultOk;
}

tresult PLUGIN_API Vst2Editor::unregisterEventHandler(Linux::IEventHandler* handler)
{
    const auto before = watches.size();
    // Removes every entry of this handler; kResultFalse when there was none.
    watches.erase(std::remove_if(watches.begin(), watches.end(),
                                 [&](const Watch& w) { return w.handler.get() == handler; }),
                  watches.end());
    return watches.size() < before ? kResultOk : kResultFalse;
}

tresult PLUGIN_API Vst2Editor::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    // A zero interval is rejected; the first firing comes one interval after registering.
    if (!handler || milliseconds == 0) {
        return kInvalidArgument;
    }
    timers.push_back({handler, milliseconds, nowMs() + milliseconds});
    return kResultOk;
}

tresult PLUGIN_API Vst2Editor::unregisterTimer(Linux::ITimerHandler* handler)
{
    const auto before = timers.size();
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const Timer& t) { return t.handler.get() == handler; }),
                 timers.end());
    return timers.size() < before ? kResultOk : kResultFalse;
}

} // namespace Vst
} // namespace Steinberg

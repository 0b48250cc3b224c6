// The window in a host that lends no run loop. Timers compare against a
// monotonic clock at every idle call, so a host idling at any rate fires each
// due timer once.
#include "EmbeddedWindow.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace Steinberg {
namespace Vst {

namespace {

// Milliseconds from a monotonic clock, so wall-clock changes do not move timer deadlines.
uint64 nowMs()
{
    using namespace std::chrono;
    return static_cast<uint64>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

IPtr<EmbeddedWindow> EmbeddedWindow::create(IEditController* controller, HostResize hostResize)
{
    IPlugView* view = controller ? controller->createView(ViewType::kEditor) : nullptr;
    if (!view) {
        return nullptr;
    }
    if (view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue) {
        view->release();
        return nullptr;
    }
    // The constructor adopts the reference createView returned; a view without X11 embedding is
    // released above instead.
    return owned(new EmbeddedWindow(view, std::move(hostResize)));
}

EmbeddedWindow::EmbeddedWindow(IPlugView* view, HostResize hostResize)
    : view(owned(view)), hostResize(std::move(hostResize))
{
}

EmbeddedWindow::~EmbeddedWindow() { close(); }

bool EmbeddedWindow::size(ViewRect& rect) const { return view->getSize(&rect) == kResultOk; }

bool EmbeddedWindow::open(void* window)
{
    if (opened || !window) {
        return false;
    }
    // The frame is set before attaching, since the view may ask for its frame or run loop while
    // attaching; a failed attach takes it back.
    view->setFrame(this);
    opened = view->attached(window, kPlatformTypeX11EmbedWindowID) == kResultOk;
    if (!opened) {
        view->setFrame(nullptr);
    }
    return opened;
}

void EmbeddedWindow::close()
{
    if (!opened) {
        return;
    }
    // Clearing the lists drops the window's references to every registered handler, so none fires
    // after the view is removed.
    view->removed();
    view->setFrame(nullptr);
    opened = false;
    timers.clear();
    watches.clear();
}

void EmbeddedWindow::idle()
{
    // Handlers may register or unregister while called: work on copies.
    const std::vector<Watch> ready = watches;
    for (const Watch& watch : ready) {
        pollfd descriptor{watch.fd, POLLIN, 0};
        // A zero timeout makes poll only test readiness, so idle never blocks the host.
        if (poll(&descriptor, 1, 0) > 0) {
            watch.handler->onFDIsSet(watch.fd);
        }
    }
    const uint64 now = nowMs();
    std::vector<IPtr<Linux::ITimerHandler>> due;
    for (Timer& timer : timers) {
        if (now >= timer.dueMs) {
            // The next deadline counts from now, not from the missed one, so a late timer fires
            // once: interval 16, due at 100, idle at 150 fires it once and sets 166.
            timer.dueMs = now + timer.intervalMs;
            due.push_back(timer.handler);
        }
    }
    for (auto& handler : due) {
        // An earlier handler in this call may have unregistered a later one; such a handler is
        // skipped.
        const bool stillRegistered =
            std::any_of(timers.begin(), timers.end(), [&](const Timer& t) { return t.handler == handler; });
        if (stillRegistered) {
            handler->onTimer();
        }
    }
}

tresult PLUGIN_API EmbeddedWindow::resizeView(IPlugView* resized, ViewRect* newSize)
{
    if (resized != view || !newSize) {
        return kInvalidArgument;
    }
    // The host's window is resized first; the view only takes the new size when the host agreed.
    if (!hostResize || !hostResize(newSize->getWidth(), newSize->getHeight())) {
        return kResultFalse;
    }
    return view->onSize(newSize);
}

bool EmbeddedWindow::resize(int32 width, int32 height)
{
    // A size of zero or less, or a view that cannot resize, leaves the view untouched.
    if (width <= 0 || height <= 0 || view->canResize() != kResultTrue) {
        return false;
    }
    // The host's window has this shape already: the panel fits itself into it.
    ViewRect given(0, 0, width, height);
    return view->onSize(&given) == kResultOk;
}

tresult PLUGIN_API EmbeddedWindow::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (!handler || fd < 0) {
        return kInvalidArgument;
    }
    // The same handler may be registered more than once; unregistering removes every entry for it.
    watches.push_back({handler, fd});
    return kResultOk;
}

tresult PLUGIN_API EmbeddedWindow::unregisterEventHandler(Linux::IEventHandler* handler)
{
    const auto before = watches.size();
    watches.erase(std::remove_if(watches.begin(), watches.end(),
                                 [&](const Watch& w) { return w.handler.get() == handler; }),
                  watches.end());
    return watches.size() < before ? kResultOk : kResultFalse;
}

tresult PLUGIN_API EmbeddedWindow::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (!handler || milliseconds == 0) {
        return kInvalidArgument;
    }
    // A zero interval is refused above; the first firing comes one interval after registration.
    timers.push_back({handler, milliseconds, nowMs() + milliseconds});
    return kResultOk;
}

tresult PLUGIN_API EmbeddedWindow::unregisterTimer(Linux::ITimerHandler* handler)
{
    const auto before = timers.size();
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const Timer& t) { return t.handler.get() == handler; }),
                 timers.end());
    return timers.size() < before ? kResultOk : kResultFalse;
}

} // namespace Vst
} // namespace Steinberg

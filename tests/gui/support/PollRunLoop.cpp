// A host's run loop in miniature. Handlers may unregister themselves or
// others while being called, so every round works on a copy and checks
// that a handler is still registered before calling it.
#include "PollRunLoop.h"

#include <poll.h>

#include <algorithm>

namespace GuiTest {

// A null handler, a zero interval and a handler that already has a timer are all refused, so each
// handler owns at most one timer and lookups by handler are unambiguous.
bool PollRunLoop::registerTimer(uint32_t intervalMs, ITimerHandler* handler)
{
    if (!handler || intervalMs == 0 || isRegistered(handler)) {
        return false;
    }
    const Clock::duration interval = std::chrono::milliseconds(intervalMs);
    // The first firing is one full interval after registration, not on the next round.
    timers.push_back({handler, interval, Clock::now() + interval});
    return true;
}

bool PollRunLoop::unregisterTimer(ITimerHandler* handler)
{
    // Only the first match is erased; registerTimer's duplicate check means there is never a
    // second.
    const auto it =
        std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.handler == handler; });
    if (it == timers.end()) {
        return false;
    }
    timers.erase(it);
    return true;
}

bool PollRunLoop::registerEventHandler(int fd, IEventHandler* handler)
{
    if (!handler || fd < 0 || isRegistered(handler)) {
        return false;
    }
    handlers.push_back({fd, handler});
    return true;
}

bool PollRunLoop::unregisterEventHandler(IEventHandler* handler)
{
    const auto it =
        std::find_if(handlers.begin(), handlers.end(), [&](const Watch& w) { return w.handler == handler; });
    if (it == handlers.end()) {
        return false;
    }
    handlers.erase(it);
    return true;
}

bool PollRunLoop::isRegistered(ITimerHandler* handler) const
{
    return std::any_of(timers.begin(), timers.end(), [&](const Timer& t) { return t.handler == handler; });
}

bool PollRunLoop::isRegistered(IEventHandler* handler) const
{
    return std::any_of(handlers.begin(), handlers.end(),
                       [&](const Watch& w) { return w.handler == handler; });
}

void PollRunLoop::runFor(uint32_t ms)
{
    // Each runOnce waits no later than the deadline, so the loop ends within one round of it.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < deadline) {
        runOnce(deadline);
    }
}

bool PollRunLoop::runUntil(const std::function<bool()>& done, uint32_t deadlineMs)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(deadlineMs);
    // done() is asked before each round, so a condition already true returns without polling. The
    // final call re-asks it, so a condition met during the last round still counts.
    while (!done() && Clock::now() < deadline) {
        runOnce(deadline);
    }
    return done();
}

void PollRunLoop::runOnce(Clock::time_point deadline)
{
    // The wake time is the earliest of the deadline, kLongestWaitMs from now, and every timer's
    // due time. For example, with the deadline 500 ms away and a timer due in 3 ms, poll waits 3
    // ms.
    Clock::time_point wake = std::min(deadline, Clock::now() + std::chrono::milliseconds(kLongestWaitMs));
    for (const Timer& t : timers) {
        wake = std::min(wake, t.due);
    }
    // Rounding up makes a timer due in 0.2 ms wait 1 ms instead of 0, so the loop does not spin
    // until it is due. An overdue timer gives a negative wait, clamped to 0.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - Clock::now());
    const int timeoutMs = static_cast<int>(std::max<int64_t>(0, wait.count()));

    // Working on a copy keeps watched[i] aligned with fds[i] even if onEvent unregisters handlers.
    // With watching off the list is empty, and poll only sleeps for the timeout.
    const std::vector<Watch> watched = watchDescriptors ? handlers : std::vector<Watch>();
    std::vector<pollfd> fds;
    for (const Watch& w : watched) {
        fds.push_back({w.fd, POLLIN, 0});
    }
    const int ready = poll(fds.data(), fds.size(), timeoutMs);
    for (size_t i = 0; ready > 0 && i < fds.size(); ++i) {
        // This skips a handler that an earlier handler unregistered in this same round.
        if (fds[i].revents != 0 && isRegistered(watched[i].handler)) {
            ++eventCallCount;
            watched[i].handler->onEvent();
        }
    }
    fireDueTimers();
}

void PollRunLoop::fireDueTimers()
{
    // This is a copy, so onTimer may register or unregister timers without disturbing the
    // iteration.
    const std::vector<Timer> round = timers;
    for (const Timer& t : round) {
        // The time is read again for each timer, so time spent in earlier handlers this round
        // counts.
        const Clock::time_point now = Clock::now();
        if (t.due > now || !isRegistered(t.handler)) {
            continue;
        }
        // The next tick counts from now: a late loop does not fire a burst.
        for (Timer& registered : timers) {
            // The live entry is updated before onTimer runs. A handler that unregisters and
            // re-registers inside onTimer therefore keeps the due time registerTimer gave it.
            if (registered.handler == t.handler) {
                registered.due = now + registered.interval;
            }
        }
        t.handler->onTimer();
    }
}

} // namespace GuiTest

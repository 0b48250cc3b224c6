#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "IRunLoop.h"

namespace GuiTest {

// The run loop of a simple host: poll() on the watched descriptors, timers
// on the monotonic clock, driven by the test for a while at a time.
class PollRunLoop : public VSTGUI::IRunLoop
{
public:
    bool registerTimer(uint32_t intervalMs, ITimerHandler* handler) override;
    bool unregisterTimer(ITimerHandler* handler) override;
    bool registerEventHandler(int fd, IEventHandler* handler) override;
    bool unregisterEventHandler(IEventHandler* handler) override;

    // Handles descriptors and timers for this long.
    void runFor(uint32_t ms);
    // Runs until done() says so or the deadline passes; done()'s last answer.
    bool runUntil(const std::function<bool()>& done, uint32_t deadlineMs = kDefaultDeadlineMs);

    // A host that takes the descriptor but never watches it: handlers stay
    // registered and are never called.
    void setWatchDescriptors(bool state) { watchDescriptors = state; }

    size_t timerCount() const { return timers.size(); }
    size_t eventHandlerCount() const { return handlers.size(); }
    // How often handlers were called, to tell which path handled an event.
    uint64_t eventCalls() const { return eventCallCount; }

    // Long enough for a loaded machine or a sanitizer build; a deadline,
    // not a duration anyone measures.
    static constexpr uint32_t kDefaultDeadlineMs = 10000;
    // Longest single wait: what a test waits for (the X server dropping a
    // window, another thread's value) often comes through no descriptor
    // watched here, so the condition is asked again at least this often.
    static constexpr uint32_t kLongestWaitMs = 10;

private:
    using Clock = std::chrono::steady_clock;
    struct Timer
    {
        ITimerHandler* handler;
        Clock::duration interval;
        Clock::time_point due;
    };
    struct Watch
    {
        int fd;
        IEventHandler* handler;
    };

    void runOnce(Clock::time_point deadline);
    void fireDueTimers();
    bool isRegistered(ITimerHandler* handler) const;
    bool isRegistered(IEventHandler* handler) const;

    std::vector<Timer> timers;
    std::vector<Watch> handlers;
    bool watchDescriptors = true;
    uint64_t eventCallCount = 0;
};

} // namespace GuiTest

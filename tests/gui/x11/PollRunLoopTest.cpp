// The X11 window tests' run loop: a wait for a condition that no watched
// descriptor or timer announces (the X server dropping a child window) ends
// as soon as the condition holds, not at the deadline.
#include <gtest/gtest.h>

#include <unistd.h>

#include <ostream>

#include "PollRunLoop.h"

namespace GuiTest {
namespace {

// Called by nothing in these tests: the descriptor stays quiet and the timer
// is due long after the deadline.
struct SilentHandler : VSTGUI::IRunLoop::IEventHandler, VSTGUI::IRunLoop::ITimerHandler
{
    void onEvent() override {}
    void onTimer() override {}
};

enum class Registered { Nothing, QuietDescriptor, UnwatchedDescriptor, SlowTimer };

struct QuietLoop
{
    const char* name;
    Registered registered;
};

void PrintTo(const QuietLoop& loop, std::ostream* out) { *out << loop.name; }

class PollRunLoopQuiet : public ::testing::TestWithParam<QuietLoop>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(pipe(fds), 0);
        switch (GetParam().registered) {
        case Registered::Nothing:
            break;
        case Registered::QuietDescriptor:
            ASSERT_TRUE(loop.registerEventHandler(fds[0], &handler));
            break;
        case Registered::UnwatchedDescriptor:
            loop.setWatchDescriptors(false);
            ASSERT_TRUE(loop.registerEventHandler(fds[0], &handler));
            break;
        case Registered::SlowTimer:
            ASSERT_TRUE(loop.registerTimer(10 * PollRunLoop::kDefaultDeadlineMs, &handler));
            break;
        }
    }
    void TearDown() override
    {
        close(fds[0]);
        close(fds[1]);
    }

    int fds[2] = {-1, -1};
    SilentHandler handler;
    PollRunLoop loop;
};

// The condition holds from its fifth asking on. A loop that slept through
// to the deadline after the first would ask it twice more at most and give
// up; one that waits in short steps asks it five times and returns true.
TEST_P(PollRunLoopQuiet, ReturnsOnceTheConditionHoldsWithoutAnyEvent)
{
    constexpr int kAskings = 5;
    int asked = 0;
    EXPECT_TRUE(loop.runUntil([&] { return ++asked >= kAskings; }));
    EXPECT_GE(asked, kAskings);
    EXPECT_EQ(loop.eventCalls(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Registered, PollRunLoopQuiet,
                         ::testing::Values(QuietLoop{"Nothing", Registered::Nothing},
                                           QuietLoop{"QuietDescriptor", Registered::QuietDescriptor},
                                           QuietLoop{"UnwatchedDescriptor", Registered::UnwatchedDescriptor},
                                           QuietLoop{"SlowTimer", Registered::SlowTimer}),
                         [](const ::testing::TestParamInfo<QuietLoop>& info) { return info.param.name; });

} // namespace
} // namespace GuiTest

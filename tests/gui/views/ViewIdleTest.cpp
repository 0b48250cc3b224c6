// View idle ticks driven by a manual run loop, and the timer under them.
#include <gtest/gtest.h>

#include "CFrame.h"
#include "CVSTGUITimer.h"
#include "GuiTestSupport.h"
#include "ProbeView.h"

namespace GuiTest {
namespace {

// A 100x100 frame idling on a manual run loop.
class ViewIdle : public ::testing::Test
{
protected:
    // The frame registers its idle timer on the run loop set here, before any view is added, as
    // the first test checks.
    void SetUp() override
    {
        frame.reset(new CFrame(CRect(0, 0, 100, 100)));
        frame->setRunLoop(&loop);
    }

    // Declared before frame, so it is destroyed after it and is still there when the released
    // frame unregisters its timer.
    ManualRunLoop loop;
    Owned<CFrame> frame;
};

TEST_F(ViewIdle, FrameTicksThirtyTimesASecond)
{
    EXPECT_TRUE(loop.hasTimer(CFrame::kViewIdleIntervalMs));
    auto* probe = new ProbeView(CRect(0, 0, 10, 10));
    probe->setWantsIdle(true);
    frame->addView(probe);
    // 1000 ms at one tick per 33 ms: 30 full intervals.
    loop.advance(1000);
    EXPECT_EQ(probe->idleCalls, 30);
}

TEST_F(ViewIdle, OnlyAttachedViewsThatAskAreCalled)
{
    auto* asking = new ProbeView(CRect(0, 0, 10, 10));
    auto* silent = new ProbeView(CRect(0, 0, 10, 10));
    // Never added to the frame, so wanting idle alone does not get it called.
    Owned<ProbeView> loose(new ProbeView(CRect(0, 0, 10, 10)));
    asking->setWantsIdle(true);
    loose->setWantsIdle(true);
    frame->addView(asking);
    frame->addView(silent);
    // One tick of every registered timer.
    loop.fireTimers();
    EXPECT_EQ(asking->idleCalls, 1);
    EXPECT_EQ(silent->idleCalls, 0);
    EXPECT_EQ(loose->idleCalls, 0);
}

TEST_F(ViewIdle, AskingLaterAndStoppingTakeEffectAtOnce)
{
    auto* probe = new ProbeView(CRect(0, 0, 10, 10));
    frame->addView(probe);
    // Asking after being attached takes effect on the next tick, and stopping after one tick
    // leaves exactly one call.
    probe->setWantsIdle(true);
    loop.fireTimers();
    probe->setWantsIdle(false);
    loop.fireTimers();
    EXPECT_EQ(probe->idleCalls, 1);
}

TEST_F(ViewIdle, RemovedViewIsCalledNoMore)
{
    Owned<ProbeView> probe(new ProbeView(CRect(0, 0, 10, 10)));
    probe->setWantsIdle(true);
    // An extra reference, so the view outlives its removal from the frame and idleCalls can still
    // be read.
    probe->remember();
    frame->addView(probe.get());
    loop.fireTimers();
    frame->removeView(probe.get());
    loop.fireTimers();
    EXPECT_EQ(probe->idleCalls, 1);
}

TEST_F(ViewIdle, ViewRemovedByAnotherInTheSameTickIsSkipped)
{
    auto* first = new ProbeView(CRect(0, 0, 10, 10));
    auto* second = new ProbeView(CRect(0, 0, 10, 10));
    first->setWantsIdle(true);
    second->setWantsIdle(true);
    frame->addView(first);
    frame->addView(second);
    // First is called before second in the same tick and removes it, so that tick must not reach
    // second afterwards.
    first->onIdleDo = [&] { frame->removeView(second); };
    loop.fireTimers();
    EXPECT_EQ(first->idleCalls, 1);
    EXPECT_EQ(frame->getNbViews(), 1);
}

TEST_F(ViewIdle, TickRedrawsWhatIdleLeftDirty)
{
    auto* probe = new ProbeView(CRect(10, 20, 30, 40));
    probe->setWantsIdle(true);
    frame->addView(probe);
    frame->takeInvalidRect();
    // Dirtied during the tick, and the same tick turns the flag into the view's rectangle.
    probe->onIdleDo = [&] { probe->setDirty(true); };
    loop.fireTimers();
    EXPECT_EQ(frame->takeInvalidRect(), CRect(10, 20, 30, 40));
}

TEST_F(ViewIdle, ReleasedFrameLeavesNoTimer)
{
    // Destroying the frame must also unregister its idle timer.
    frame.reset();
    EXPECT_EQ(loop.timerCount(), 0u);
}

TEST_F(ViewIdle, CloseReleasesTheFrameAndItsTimer)
{
    Owned<ProbeView> probe(new ProbeView(CRect(0, 0, 10, 10)));
    probe->remember();
    frame->addView(probe.get());
    // release hands the pointer to close, which tears the frame down, detaches the view and drops
    // the frame's reference, leaving only the probe holder's.
    frame.release()->close();
    EXPECT_EQ(loop.timerCount(), 0u);
    EXPECT_FALSE(probe->isAttached());
    EXPECT_EQ(probe->getNbReference(), 1);
}

TEST_F(ViewIdle, TimerMessagesFromElsewhereAreNotTicks)
{
    auto* probe = new ProbeView(CRect(0, 0, 10, 10));
    probe->setWantsIdle(true);
    frame->addView(probe);
    // With no sender, even the timer's own message is unknown, and no idle call runs.
    EXPECT_EQ(frame->notify(nullptr, CVSTGUITimer::kMsgTimer), kMessageUnknown);
    // Same text, another pointer: messages are compared by identity.
    const char otherTimer[] = "timer";
    EXPECT_EQ(frame->notify(nullptr, otherTimer), kMessageUnknown);
    EXPECT_EQ(probe->idleCalls, 0);
}

// Records the sender and message of every notify and reports each one as notified.
class TimerTarget : public CBaseObject
{
public:
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override
    {
        senders.push_back(sender);
        messages.push_back(message);
        return kMessageNotified;
    }
    std::vector<CBaseObject*> senders;
    std::vector<IdStringPtr> messages;
};

TEST(Timer, NotifiesItsTargetWhileRunning)
{
    ManualRunLoop loop;
    TimerTarget target;
    // Last argument false: created without starting, so nothing is registered until start.
    Owned<CVSTGUITimer> timer(new CVSTGUITimer(&target, 50, &loop, false));
    EXPECT_EQ(loop.timerCount(), 0u);
    EXPECT_TRUE(timer->start());
    // 100 ms at a 50 ms period gives two notifications.
    loop.advance(100);
    ASSERT_EQ(target.messages.size(), 2u);
    EXPECT_EQ(target.messages[0], CVSTGUITimer::kMsgTimer);
    EXPECT_EQ(target.senders[0], timer.get());
    // Once stopped, further time brings no more notifications.
    timer->stop();
    loop.advance(100);
    EXPECT_EQ(target.messages.size(), 2u);
}

TEST(Timer, NewFireTimeAppliesToARunningTimer)
{
    ManualRunLoop loop;
    TimerTarget target;
    // With the default arguments the timer starts at once, as the last test counts.
    Owned<CVSTGUITimer> timer(new CVSTGUITimer(&target, 50, &loop));
    // A running timer is registered again at the new period, so 100 ms at 10 ms gives ten calls.
    timer->setFireTime(10);
    EXPECT_TRUE(loop.hasTimer(10));
    EXPECT_FALSE(loop.hasTimer(50));
    loop.advance(100);
    EXPECT_EQ(target.messages.size(), 10u);
}

TEST(Timer, CannotStartWithoutARunLoopAndStopsWhenReleased)
{
    TimerTarget target;
    // With no run loop to register on, it is not running.
    Owned<CVSTGUITimer> orphan(new CVSTGUITimer(&target, 50, nullptr));
    EXPECT_FALSE(orphan->isRunning());

    ManualRunLoop loop;
    Owned<CVSTGUITimer> timer(new CVSTGUITimer(&target, 50, &loop));
    EXPECT_EQ(loop.timerCount(), 1u);
    // Releasing the last holder unregisters it from the loop.
    timer.reset();
    EXPECT_EQ(loop.timerCount(), 0u);
}

} // namespace
} // namespace GuiTest

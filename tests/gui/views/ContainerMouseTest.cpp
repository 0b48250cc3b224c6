// Mouse events sent through a frame, as the window sends them: which view
// gets them, in which coordinates, and for how long a view keeps the mouse.
#include <gtest/gtest.h>

#include "CFrame.h"
#include "CViewContainer.h"
#include "GuiTestSupport.h"
#include "ProbeView.h"

namespace GuiTest {
namespace {

using Kinds = std::vector<std::string>;

// A 200x200 frame; a container at (50,50)-(150,150); a probe inside it at
// (10,10)-(60,60) of the container, so (60,60)-(110,110) of the frame.
class ContainerMouse : public ::testing::Test
{
protected:
    // The probe is at (60,60)-(110,110) in frame coordinates. The raw pointers are kept so that
    // tests can read the probe's log and act on the container after adding.
    void SetUp() override
    {
        frame.reset(new CFrame(CRect(0, 0, 200, 200)));
        container = new CViewContainer(CRect(50, 50, 150, 150));
        probe = new ProbeView(CRect(10, 10, 60, 60));
        container->addView(probe);
        frame->addView(container);
    }

    Owned<CFrame> frame;
    CViewContainer* container = nullptr;
    ProbeView* probe = nullptr;
};

TEST_F(ContainerMouse, PointsArriveInTheParentsCoordinates)
{
    mouseDown(frame.get(), 70, 80);
    ASSERT_EQ(probe->kinds(), Kinds{"down"});
    // 70 - 50 = 20, 80 - 50 = 30: the container's coordinates.
    EXPECT_EQ(probe->events[0].where, CPoint(20, 30));
}

TEST_F(ContainerMouse, CapturedViewGetsMovesAndUpOutsideItself)
{
    // The down at (70,80) lands inside the probe and starts its hold on the mouse.
    mouseDown(frame.get(), 70, 80);
    mouseMoved(frame.get(), 5, 5);
    mouseUp(frame.get(), 190, 20);
    ASSERT_EQ(probe->kinds(), (Kinds{"down", "moved", "up"}));
    // While it holds the mouse, the probe gets points far outside itself, still in container
    // coordinates: 5 - 50 = -45, and for the up 190 - 50 = 140 and 20 - 50 = -30.
    EXPECT_EQ(probe->events[1].where, CPoint(-45, -45));
    EXPECT_EQ(probe->events[2].where, CPoint(140, -30));
}

TEST_F(ContainerMouse, CaptureEndsWithTheButton)
{
    mouseDown(frame.get(), 70, 80);
    mouseUp(frame.get(), 70, 80);
    // With 0 as the last argument, as in the hover test, the move is sent with no button held.
    // After the up it reaches no view at (5,5).
    mouseMoved(frame.get(), 5, 5, 0);
    mouseUp(frame.get(), 5, 5);
    EXPECT_EQ(probe->kinds(), (Kinds{"down", "up"}));
}

TEST_F(ContainerMouse, HoverReachesOnlyTheViewUnderTheMouse)
{
    // Without a down there is no hold on the mouse. The hover at (70,80) reaches the probe, and
    // the one at (5,5) reaches nothing, so one "moved" is logged.
    mouseMoved(frame.get(), 70, 80, 0);
    mouseMoved(frame.get(), 5, 5, 0);
    ASSERT_EQ(probe->kinds(), Kinds{"moved"});
    EXPECT_EQ(probe->events[0].where, CPoint(20, 30));
}

TEST_F(ContainerMouse, MoveThatNeedsNoMoreEventsEndsTheCapture)
{
    // The probe answers its first move with "handled, but no more events needed". This ends the
    // hold, so the second move and the up are not delivered.
    probe->movedResult = kMouseMoveEventHandledButDontNeedMoreEvents;
    mouseDown(frame.get(), 70, 80);
    mouseMoved(frame.get(), 75, 80);
    mouseMoved(frame.get(), 5, 5);
    mouseUp(frame.get(), 5, 5);
    EXPECT_EQ(probe->kinds(), (Kinds{"down", "moved"}));
}

TEST_F(ContainerMouse, CancelGoesToTheCapturedViewOnce)
{
    mouseDown(frame.get(), 70, 80);
    // onMouseCancel reports handled because the probe held the mouse. The later up then reaches no
    // view.
    EXPECT_EQ(frame->onMouseCancel(), kMouseEventHandled);
    mouseUp(frame.get(), 70, 80);
    EXPECT_EQ(probe->kinds(), (Kinds{"down", "cancel"}));
}

TEST_F(ContainerMouse, WheelGoesToTheViewUnderTheMouse)
{
    // wheel returns whether a view took the event. Frame point (100,100) is container point
    // (50,50), inside the probe's (10,10)-(60,60). At (5,5) no view is hit.
    EXPECT_TRUE(wheel(frame.get(), 100, 100, 1.0f));
    EXPECT_FALSE(wheel(frame.get(), 5, 5, 1.0f));
    ASSERT_EQ(probe->kinds(), Kinds{"wheel"});
    EXPECT_EQ(probe->events[0].where, CPoint(50, 50));
}

TEST_F(ContainerMouse, ViewRemovedWhileHoldingTheMouseGetsNothingMore)
{
    // remember is paired with forget at the end of the test, around the probe's removal.
    probe->remember();
    mouseDown(frame.get(), 70, 80);
    // The probe is taken out of the container while it holds the mouse. The move and up that
    // follow must not reach it.
    container->removeView(probe);
    mouseMoved(frame.get(), 75, 80);
    mouseUp(frame.get(), 75, 80);
    EXPECT_EQ(probe->kinds(), Kinds{"down"});
    probe->forget();
}

struct DownCase
{
    const char* name;
    CMouseEventResult downResult;
    Kinds expected;
};

void PrintTo(const DownCase& c, std::ostream* os) { *os << c.name; }

class DownResult : public ContainerMouse, public ::testing::WithParamInterface<DownCase>
{
};

TEST_P(DownResult, DecidesWhetherMovesAndUpFollow)
{
    // Only kMouseEventHandled keeps the mouse for the move and the up. The other three results end
    // the exchange at the down.
    probe->downResult = GetParam().downResult;
    mouseDown(frame.get(), 70, 80);
    mouseMoved(frame.get(), 75, 85);
    mouseUp(frame.get(), 75, 85);
    EXPECT_EQ(probe->kinds(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(ContainerMouse, DownResult,
                         ::testing::Values(DownCase{"Handled", kMouseEventHandled, {"down", "moved", "up"}},
                                           DownCase{"HandledWithoutMoves",
                                                    kMouseDownEventHandledButDontNeedMovedOrUpEvents,
                                                    {"down"}},
                                           DownCase{"NotHandled", kMouseEventNotHandled, {"down"}},
                                           DownCase{"NotImplemented", kMouseEventNotImplemented, {"down"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two probes over the same frame area; the one added last lies on top.
class Overlap : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.reset(new CFrame(CRect(0, 0, 100, 100)));
        // Both probes cover the same rectangle. above is added second, so it is the one on top.
        below = new ProbeView(CRect(10, 10, 50, 50));
        above = new ProbeView(CRect(10, 10, 50, 50));
        frame->addView(below);
        frame->addView(above);
    }

    Owned<CFrame> frame;
    ProbeView* below = nullptr;
    ProbeView* above = nullptr;
};

TEST_F(Overlap, TopmostViewTakesTheClick)
{
    mouseDown(frame.get(), 20, 20);
    EXPECT_EQ(above->kinds(), Kinds{"down"});
    EXPECT_TRUE(below->events.empty());
}

TEST_F(Overlap, HiddenViewIsPassedOver)
{
    above->setVisible(false);
    mouseDown(frame.get(), 20, 20);
    EXPECT_TRUE(above->events.empty());
    EXPECT_EQ(below->kinds(), Kinds{"down"});
}

TEST_F(Overlap, MouseDisabledViewIsPassedOver)
{
    above->setMouseEnabled(false);
    mouseDown(frame.get(), 20, 20);
    EXPECT_TRUE(above->events.empty());
    EXPECT_EQ(below->kinds(), Kinds{"down"});
}

TEST_F(Overlap, ClickOutsideTheMouseableAreaIsPassedOver)
{
    // (40,40) is inside above's view rectangle but outside its mouseable area (10,10)-(30,30), so
    // the click goes on to below.
    above->setMouseableArea(CRect(10, 10, 30, 30));
    mouseDown(frame.get(), 40, 40);
    EXPECT_TRUE(above->events.empty());
    EXPECT_EQ(below->kinds(), Kinds{"down"});
}

TEST_F(Overlap, UnhandledClickFallsThroughToTheViewBelow)
{
    // above declines the down, so the frame offers the down to below. below takes it and then gets
    // the up as well, while above logs only its declined down.
    above->downResult = kMouseEventNotHandled;
    mouseDown(frame.get(), 20, 20);
    mouseUp(frame.get(), 20, 20);
    EXPECT_EQ(above->kinds(), Kinds{"down"});
    EXPECT_EQ(below->kinds(), (Kinds{"down", "up"}));
}

TEST(ContainerGetViewAt, FindsTheTopmostVisibleChild)
{
    CViewContainer container(CRect(0, 0, 100, 100));
    auto* first = new CView(CRect(0, 0, 50, 50));
    auto* second = new CView(CRect(25, 25, 75, 75));
    container.addView(first);
    container.addView(second);
    // getViewAt takes container coordinates. (30,30) lies in both children and gives the one added
    // last, (90,90) lies in neither and gives null, and hiding second leaves first to be found.
    EXPECT_EQ(container.getViewAt(CPoint(30, 30)), second);
    EXPECT_EQ(container.getViewAt(CPoint(10, 10)), first);
    EXPECT_EQ(container.getViewAt(CPoint(90, 90)), nullptr);
    second->setVisible(false);
    EXPECT_EQ(container.getViewAt(CPoint(30, 30)), first);
}

} // namespace
} // namespace GuiTest

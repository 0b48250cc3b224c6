// A frame with views in a real X11 window inside a parent window made by
// the test, driven by a simple host's run loop: what the views paint shows
// on screen, and real input reaches them in their own coordinates.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "CFrame.h"
#include "CViewContainer.h"
#include "RecordingView.h"
#include "X11Fixture.h"
#include "platform/X11Frame.h"

namespace GuiTest {
namespace {

// Five distinct colours, so a pixel that is read tells which view painted it.
constexpr CColor kFrameColour{90, 90, 90};
constexpr CColor kPanelColour{30, 60, 120};
constexpr CColor kTargetColour{200, 40, 40};
constexpr CColor kOtherColour{240, 200, 20};
constexpr CColor kChangedColour{40, 160, 40};

// Frame 300x200. A panel at (100, 50) holds the target at (20, 10) in the
// panel, so the target's top left is window pixel (120, 60) at zoom 1.
class X11FrameViewsTest : public X11Fixture
{
protected:
    static constexpr int kTargetLeft = 120;
    static constexpr int kTargetTop = 60;

    void SetUp() override
    {
        X11Fixture::SetUp();
        // A fatal failure in the base SetUp leaves frame null, and TearDown checks for that before
        // closing.
        if (HasFatalFailure()) {
            return;
        }
        frame = makeFrame(&target);
        ASSERT_TRUE(frame->open(parentHandle(), &loop));
        window = frame->getPlatformFrame()->getWindowId();
        // The target's colour one pixel in from its top left shows that the first paint has landed
        // before any test sends input or reads pixels.
        ASSERT_TRUE(waitForPixel(window, kTargetLeft + 1, kTargetTop + 1, kTargetColour))
            << pixelText(window, kTargetLeft + 1, kTargetTop + 1);
    }
    void TearDown() override
    {
        if (frame) {
            frame->close();
        }
    }

    // targetOut receives the nested target view; the open-close cycle test passes null because it
    // reads nothing.
    static CFrame* makeFrame(RecordingView** targetOut)
    {
        auto* newFrame = new CFrame(CRect(0, 0, 300, 200));
        newFrame->setBackgroundColor(kFrameColour);
        auto* panel = new CViewContainer(CRect(100, 50, 300, 170));
        panel->setBackgroundColor(kPanelColour);
        // Target rect (20, 10)-(120, 70) inside the panel at (100, 50) covers window pixels
        // 120..219 by 60..119.
        auto* newTarget = new RecordingView(CRect(20, 10, 120, 70), kTargetColour);
        panel->addView(newTarget);
        newFrame->addView(panel);
        // A second recording view near the frame's top left, apart from the panel, shows that
        // repainting the target leaves other views alone.
        newFrame->addView(new RecordingView(CRect(10, 10, 60, 40), kOtherColour));
        if (targetOut) {
            *targetOut = newTarget;
        }
        return newFrame;
    }

    // Window pixel of a point in the target's own coordinates at zoom 1.
    void moveToTarget(int x, int y) { input->movePointer(window, kTargetLeft + x, kTargetTop + y); }
    // The pointer may rest over the target from before, so hover moves
    // can come first: wait for a kind, not a count.
    bool waitForMouse(const std::string& kind)
    {
        return loop.runUntil([&] { return target->find(kind) != nullptr; });
    }

    CFrame* frame = nullptr;
    RecordingView* target = nullptr;
    xcb_window_t window = XCB_NONE;
};

TEST_F(X11FrameViewsTest, WindowIsAChildOfTheParentWithTheFrameSize)
{
    EXPECT_EQ(input->parentOf(window), parent);
    EXPECT_TRUE(waitForSize(window, 300, 200));
}

TEST_F(X11FrameViewsTest, EachViewPaintsWhereItLies)
{
    // (219, 119) is the target's last pixel, (100+20+100-1, 50+10+60-1); (220, 120) is just past
    // it, where the panel shows.
    EXPECT_TRUE(waitForPixel(window, 219, 119, kTargetColour)) << pixelText(window, 219, 119);
    EXPECT_TRUE(waitForPixel(window, 220, 120, kPanelColour)) << pixelText(window, 220, 120);
    EXPECT_TRUE(waitForPixel(window, 10, 10, kOtherColour)) << pixelText(window, 10, 10);
    EXPECT_TRUE(waitForPixel(window, 5, 190, kFrameColour)) << pixelText(window, 5, 190);
}

TEST_F(X11FrameViewsTest, ViewThatChangesIsRepainted)
{
    // setColour calls invalid, so only this view is marked for redraw.
    target->setColour(kChangedColour);
    EXPECT_TRUE(waitForPixel(window, kTargetLeft + 50, kTargetTop + 30, kChangedColour))
        << pixelText(window, kTargetLeft + 50, kTargetTop + 30);
    EXPECT_TRUE(waitForPixel(window, 10, 10, kOtherColour)) << pixelText(window, 10, 10);
}

TEST_F(X11FrameViewsTest, ClickAndDragReachTheViewInItsOwnCoordinates)
{
    moveToTarget(10, 10);
    input->pressButton(1);
    moveToTarget(30, 25);
    input->releaseButton(1);
    // An up as the last event shows that every move and the release have arrived.
    ASSERT_TRUE(loop.runUntil([&] { return !target->mouse.empty() && target->mouse.back().kind == "up"; }));

    const auto& mouse = target->mouse;
    const auto down =
        std::find_if(mouse.begin(), mouse.end(), [](const auto& m) { return m.kind == "down"; });
    ASSERT_NE(down, mouse.end());
    EXPECT_EQ(down->local, CPoint(10, 10));
    EXPECT_EQ(down->buttons, kLButton);
    // The release comes at the final position, so the event before the up is the drag's last move:
    // window (150, 85) is target (30, 25).
    const auto& moved = *(mouse.end() - 2);
    EXPECT_EQ(moved.kind, "moved");
    EXPECT_EQ(moved.local, CPoint(30, 25));
    EXPECT_EQ(moved.buttons, kLButton);
    EXPECT_EQ(mouse.back().local, CPoint(30, 25));
}

TEST_F(X11FrameViewsTest, WheelReachesTheViewUnderThePointer)
{
    moveToTarget(40, 20);
    // X buttons 4 and 5 are wheel steps, expected as distances +1 and -1 on the Y axis.
    input->click(4);
    input->click(5);
    ASSERT_TRUE(loop.runUntil([&] { return target->wheels.size() >= 2; }));
    EXPECT_EQ(target->wheels[0].distance, 1);
    EXPECT_EQ(target->wheels[1].distance, -1);
    EXPECT_EQ(target->wheels[0].axis, kMouseWheelAxisY);
    EXPECT_EQ(target->wheels[0].local, CPoint(40, 20));
}

TEST_F(X11FrameViewsTest, KeysReachTheClickedViewEvenWithThePointerOutside)
{
    moveToTarget(10, 10);
    input->click(1);
    ASSERT_TRUE(waitForMouse("up"));
    // The click made the target the frame's focus view because its wantsFocus returns true.
    ASSERT_EQ(frame->getFocusView(), target);
    ASSERT_TRUE(waitForFocus(window));
    // The window holds the keyboard focus now, wherever the pointer goes.
    input->movePointer(parent, 500, 350);
    input->typeKeysym(XKB_KEY_a);
    input->typeKeysym(XKB_KEY_Return);
    ASSERT_TRUE(loop.runUntil([&] { return target->keys.size() >= 2; }));
    EXPECT_EQ(target->keys[0].character, 'a');
    EXPECT_EQ(target->keys[1].virt, VKEY_RETURN);
}

TEST_F(X11FrameViewsTest, EventsArriveWithATimerOnlyHost)
{
    // With descriptor watching off, the loop never calls the frame's event handler; eventCalls
    // staying the same shows that input came in through the poll timer alone.
    loop.setWatchDescriptors(false);
    const uint64_t watchedBefore = loop.eventCalls();
    moveToTarget(5, 6);
    input->click(1);
    ASSERT_TRUE(waitForMouse("up"));
    EXPECT_EQ(target->find("down")->local, CPoint(5, 6));
    EXPECT_EQ(loop.eventCalls(), watchedBefore);
}

TEST_F(X11FrameViewsTest, ZoomScalesTheWindowAndItsInput)
{
    // At zoom 2 the 300x200 frame becomes 600x400 pixels, and the target's last pixel moves from
    // (219, 119) to (439, 239).
    frame->setZoom(2);
    ASSERT_TRUE(waitForSize(window, 600, 400));
    EXPECT_TRUE(waitForPixel(window, 2 * kTargetLeft + 199, 2 * kTargetTop + 119, kTargetColour))
        << pixelText(window, 2 * kTargetLeft + 199, 2 * kTargetTop + 119);

    // Window (260, 150) halved is (130, 75); subtracting the target's (120, 60) gives (10, 15).
    input->movePointer(window, 2 * (kTargetLeft + 10), 2 * (kTargetTop + 15));
    input->click(1);
    ASSERT_TRUE(waitForMouse("up"));
    EXPECT_EQ(target->find("down")->local, CPoint(10, 15));
}

TEST_F(X11FrameViewsTest, HundredOpenCloseCyclesLeaveNothingOpen)
{
    // Closing the fixture's frame first keeps its window, timer and descriptors out of the
    // baseline count.
    frame->close();
    frame = nullptr;
    const int descriptors = openDescriptorCount();
    constexpr int kCycles = 100;
    for (int i = 0; i < kCycles; ++i) {
        CFrame* cycle = makeFrame(nullptr);
        ASSERT_TRUE(cycle->open(parentHandle(), &loop)) << "cycle " << i;
        // Handling pending events before close exercises closing a frame that has already served
        // the loop.
        cycle->getPlatformFrame()->processEvents();
        cycle->close();
    }
    EXPECT_TRUE(waitForNoChildren(parent));
    EXPECT_EQ(loop.timerCount(), 0u);
    EXPECT_EQ(loop.eventHandlerCount(), 0u);
    EXPECT_EQ(openDescriptorCount(), descriptors);
}

// Closes its frame from inside a mouse event, as an editor's close button may.
class ClosingView : public CView
{
public:
    // onUp picks whether the press or the release closes the frame.
    ClosingView(const CRect& size, bool onUp) : CView(size), onUp(onUp) {}
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override
    {
        (void)where;
        (void)buttons;
        if (!onUp) {
            // The frame is closed while it is still dispatching this very event.
            getFrame()->close();
        }
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override
    {
        (void)where;
        (void)buttons;
        if (onUp) {
            getFrame()->close();
        }
        return kMouseEventHandled;
    }

private:
    bool onUp;
};

struct CloseCase
{
    const char* name;
    bool onUp;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class X11FrameClosedByAView : public X11FrameViewsTest, public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P(X11FrameClosedByAView, WindowGoesAndTheLoopRunsOn)
{
    // The closing view covers the frame's bottom left, (0, 150)-(50, 200), clear of the panel and
    // the other view.
    frame->addView(new ClosingView(CRect(0, 150, 50, 200), GetParam().onUp));
    // From here the view owns the frame's end.
    frame = nullptr;
    // (10, 170) lies inside the closing view.
    input->movePointer(window, 10, 170);
    input->click(1);
    // A second click lands on the parent once the window is gone.
    input->click(1);
    // Passing means the frame removed its timer and event handler even though it was closed from
    // inside its own dispatch.
    EXPECT_TRUE(loop.runUntil([&] { return loop.timerCount() == 0 && loop.eventHandlerCount() == 0; }));
    EXPECT_TRUE(waitForNoChildren(parent));
    // Running two more poll intervals gives any leftover timer or handler the chance to fire after
    // the close.
    loop.runFor(2 * X11Frame::kPollIntervalMs);
}

// The third argument names each case after its name field, giving test names OnMouseDown and
// OnMouseUp.
INSTANTIATE_TEST_SUITE_P(Cases, X11FrameClosedByAView,
                         ::testing::Values(CloseCase{"OnMouseDown", false}, CloseCase{"OnMouseUp", true}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

} // namespace
} // namespace GuiTest

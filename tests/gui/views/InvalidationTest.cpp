// What reaches the frame when views ask to be redrawn, and where points
// lie in frame coordinates.
#include <gtest/gtest.h>

#include "CControl.h"
#include "CFrame.h"
#include "CViewContainer.h"
#include "GuiTestSupport.h"
#include "ProbeView.h"

namespace GuiTest {
namespace {

// A 200x200 frame; outer container at (20,30); inner at (5,7) of outer;
// a leaf at (1,2)-(11,12) of inner.
class Invalidation : public ::testing::Test
{
protected:
    // Builds the three-level tree fresh for each test, so every test starts from the same frame
    // coordinates.
    void SetUp() override
    {
        frame.reset(new CFrame(CRect(0, 0, 200, 200)));
        outer = new CViewContainer(CRect(20, 30, 120, 130));
        inner = new CViewContainer(CRect(5, 7, 55, 57));
        leaf = new ProbeView(CRect(1, 2, 11, 12));
        inner->addView(leaf);
        outer->addView(inner);
        frame->addView(outer);
        // Adding views invalidates areas too; draining them here means each test sees only what
        // its own steps request.
        frame->takeInvalidRect();
    }

    Owned<CFrame> frame;
    // Not held by the fixture; each is handed to its parent by addView, and the tests never
    // release them.
    CViewContainer* outer = nullptr;
    CViewContainer* inner = nullptr;
    ProbeView* leaf = nullptr;
};

TEST_F(Invalidation, NestedViewReachesTheFrameInFrameCoordinates)
{
    leaf->invalid();
    // x: 20 + 5 + 1 = 26 to 20 + 5 + 11 = 36; y: 30 + 7 + 2 = 39 to 30 + 7 + 12 = 49.
    EXPECT_EQ(frame->takeInvalidRect(), CRect(26, 39, 36, 49));
    // Taking the rectangle also clears it, so a second take straight after is empty.
    EXPECT_TRUE(frame->takeInvalidRect().isEmpty());
}

TEST_F(Invalidation, ContainerInvalidatesItsOwnRectangle)
{
    inner->invalid();
    // 20 + 5 = 25 to 25 + 50 = 75; 30 + 7 = 37 to 37 + 50 = 87.
    EXPECT_EQ(frame->takeInvalidRect(), CRect(25, 37, 75, 87));
}

TEST_F(Invalidation, PartOutsideItsContainerIsCut)
{
    leaf->setViewSize(CRect(45, 45, 65, 65));
    // Moving the leaf invalidated areas of its own; this drains them before the request under
    // test.
    frame->takeInvalidRect();
    leaf->invalid();
    // Inner ends at 50 of its own: 25 + 45 = 70 to 25 + 50 = 75; 37 + 45 = 82 to 37 + 50 = 87.
    EXPECT_EQ(frame->takeInvalidRect(), CRect(70, 82, 75, 87));
}

TEST_F(Invalidation, SeveralRequestsUnite)
{
    leaf->invalid();
    // invalidRect takes frame coordinates, and requests unite into one bounding box: left and top
    // 26,39 from the leaf, right and bottom 110,120 from this rectangle.
    frame->invalidRect(CRect(100, 100, 110, 120));
    EXPECT_EQ(frame->takeInvalidRect(), CRect(26, 39, 110, 120));
}

TEST_F(Invalidation, DetachedViewsInvalidateNothing)
{
    // Never added to the frame, so the child inside it has no frame to report to.
    Owned<CViewContainer> loose(new CViewContainer(CRect(0, 0, 50, 50)));
    auto* view = new ProbeView(CRect(0, 0, 10, 10));
    loose->addView(view);
    view->invalid();
    EXPECT_FALSE(view->isAttached());
    EXPECT_TRUE(frame->takeInvalidRect().isEmpty());
}

TEST_F(Invalidation, HidingAndRemovingRedrawTheArea)
{
    // Hiding and then removing the leaf each invalidate the leaf's frame rectangle, even though it
    // is already hidden when it is removed.
    leaf->setVisible(false);
    EXPECT_EQ(frame->takeInvalidRect(), CRect(26, 39, 36, 49));
    inner->removeView(leaf);
    EXPECT_EQ(frame->takeInvalidRect(), CRect(26, 39, 36, 49));
}

TEST_F(Invalidation, DirtyViewsAreRedrawnOnce)
{
    // At 0,0 to 10,10 of inner, which puts it at 25,37 to 35,47 in the frame.
    auto* control = new CControl(CRect(0, 0, 10, 10));
    inner->addView(control);
    frame->takeInvalidRect();
    // Setting a value leaves the control dirty; invalidDirtyViews turns each dirty flag into that
    // view's frame rectangle and clears the flag, so the second pass adds nothing.
    control->setValue(0.75f);
    EXPECT_TRUE(control->isDirty());
    frame->invalidDirtyViews();
    EXPECT_EQ(frame->takeInvalidRect(), CRect(25, 37, 35, 47));
    EXPECT_FALSE(control->isDirty());
    frame->invalidDirtyViews();
    EXPECT_TRUE(frame->takeInvalidRect().isEmpty());
}

TEST_F(Invalidation, HiddenDirtyViewIsNotRedrawn)
{
    leaf->setVisible(false);
    frame->takeInvalidRect();
    // The flag is set while the leaf is hidden, and a hidden view's dirty flag yields no
    // rectangle.
    leaf->setDirty(true);
    frame->invalidDirtyViews();
    EXPECT_TRUE(frame->takeInvalidRect().isEmpty());
}

TEST_F(Invalidation, EventsRedrawWhatTheyLeftDirty)
{
    leaf->setDirty(true);
    // The point 150,150 lies outside every view, yet the mouse event still ends with the dirty
    // leaf invalidated.
    mouseMoved(frame.get(), 150, 150, 0);
    EXPECT_EQ(frame->takeInvalidRect(), CRect(26, 39, 36, 49));
}

TEST_F(Invalidation, PointsConvertThroughTheParents)
{
    // A point in inner's coordinates (the leaf's parent) and back.
    EXPECT_EQ(leaf->localToFrame(CPoint(1, 2)), CPoint(26, 39));
    EXPECT_EQ(leaf->frameToLocal(CPoint(26, 39)), CPoint(1, 2));
    // Outer's parent is the frame at the origin, so its points come out unchanged.
    EXPECT_EQ(outer->localToFrame(CPoint(3, 4)), CPoint(3, 4));
}

TEST(FrameSize, FrameSitsAtTheOrigin)
{
    // The frame keeps the 100x50 size but is moved to the origin.
    Owned<CFrame> frame(new CFrame(CRect(10, 20, 110, 70)));
    EXPECT_EQ(frame->getViewSize(), CRect(0, 0, 100, 50));
    EXPECT_TRUE(frame->setSize(300, 200));
    EXPECT_EQ(frame->getViewSize(), CRect(0, 0, 300, 200));
    // A zero width is refused.
    EXPECT_FALSE(frame->setSize(0, 200));
}

TEST(FrameOpen, FailsCleanlyWithoutAWindow)
{
    // No display parent: the platform cannot make a window.
    ManualRunLoop loop;
    Owned<CFrame> frame(new CFrame(CRect(0, 0, 100, 100)));
    // If the platform can open a window anyway, the checks below do not apply.
    if (frame->open(nullptr, &loop)) {
        GTEST_SKIP() << "a window could be opened without a parent";
    }
    EXPECT_FALSE(frame->isOpen());
    // A failed open leaves no timer registered on the loop.
    EXPECT_EQ(loop.timerCount(), 0u);
}

} // namespace
} // namespace GuiTest

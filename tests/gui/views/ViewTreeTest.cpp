// Building and taking apart a view tree: attachment, ownership, copies.
#include <gtest/gtest.h>

#include "CFrame.h"
#include "CViewContainer.h"
#include "GuiTestSupport.h"
#include "IController.h"
#include "ProbeView.h"

namespace GuiTest {
namespace {

TEST(ViewTree, AddingABranchAttachesEveryViewInIt)
{
    Owned<CFrame> frame(new CFrame(CRect(0, 0, 100, 100)));
    auto* branch = new CViewContainer(CRect(0, 0, 50, 50));
    auto* leaf = new ProbeView(CRect(0, 0, 10, 10));
    // The branch is not in a frame yet, so the leaf is not attached either.
    branch->addView(leaf);
    EXPECT_FALSE(leaf->isAttached());
    // Attaching the branch reaches the leaf beneath it, setting its frame; the leaf's parent stays
    // the branch.
    frame->addView(branch);
    EXPECT_TRUE(leaf->isAttached());
    EXPECT_EQ(leaf->getFrame(), frame.get());
    EXPECT_EQ(leaf->getParentView(), branch);
    // false removes without releasing, so the branch's reference returns to the test, which ends
    // it with forget.
    frame->removeView(branch, false);
    EXPECT_FALSE(leaf->isAttached());
    EXPECT_EQ(leaf->getFrame(), nullptr);
    branch->forget();
}

TEST(ViewTree, RemovalWithoutForgetHandsTheReferenceBack)
{
    CViewContainer container(CRect(0, 0, 100, 100));
    auto* view = new ProbeView(CRect(0, 0, 10, 10));
    // A null view is refused.
    EXPECT_FALSE(container.addView(nullptr));
    container.addView(view);
    EXPECT_TRUE(container.removeView(view, false));
    // A view that was already removed is not found a second time.
    EXPECT_FALSE(container.removeView(view, false));
    // Only the caller's reference is left.
    EXPECT_EQ(view->getNbReference(), 1);
    view->forget();
}

TEST(ViewTree, ContainerCopyCopiesItsChildren)
{
    CViewContainer original(CRect(5, 5, 100, 100));
    original.setBackgroundColor(kRedCColor);
    original.addView(new CView(CRect(1, 2, 3, 4)));
    original.addView(new CViewContainer(CRect(10, 10, 20, 20)));
    // newCopy returns a CView, hence the cast; the children are new objects with equal sizes and
    // types, and the background colour is copied.
    Owned<CView> copy(original.newCopy());
    auto* container = static_cast<CViewContainer*>(copy.get());
    ASSERT_EQ(container->getNbViews(), 2);
    EXPECT_NE(container->getView(0), original.getView(0));
    EXPECT_EQ(container->getView(0)->getViewSize(), CRect(1, 2, 3, 4));
    EXPECT_TRUE(container->getView(1)->isTypeOf("CViewContainer"));
    EXPECT_EQ(container->getBackgroundColor(), kRedCColor);
    // An index past the end gives null.
    EXPECT_EQ(container->getView(2), nullptr);
}

class CountingController : public IController
{
public:
    explicit CountingController(int& destroyed) : destroyed(destroyed) {}
    ~CountingController() override { ++destroyed; }
    void valueChanged(CControl*) override {}

private:
    // Refers to a counter owned by the test, so it can be read after the controller is gone.
    int& destroyed;
};

TEST(ViewTree, ViewOwnsItsController)
{
    int destroyed = 0;
    {
        CView view(CRect(0, 0, 10, 10));
        view.setController(new CountingController(destroyed));
        // Replacing the controller destroys the old one, and the view's destructor destroys the
        // last one.
        view.setController(new CountingController(destroyed));
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(ViewTree, DisabledBackgroundShowsWhileMouseIsOff)
{
    Owned<CBitmap> normal(makeSolidBitmap(4, 4, kRedCColor));
    Owned<CBitmap> disabled(makeSolidBitmap(4, 4, kGreyCColor));
    CView view(CRect(0, 0, 4, 4));
    view.setBackground(normal.get());
    EXPECT_EQ(view.getDrawBackground(), normal.get());
    view.setDisabledBackground(disabled.get());
    // With the mouse disabled, getDrawBackground picks the disabled bitmap, and that is what gets
    // drawn.
    view.setMouseEnabled(false);
    EXPECT_EQ(view.getDrawBackground(), disabled.get());
    Surface image = render(&view);
    EXPECT_PIXEL(image.get(), 2, 2, kGreyCColor);
}

} // namespace
} // namespace GuiTest

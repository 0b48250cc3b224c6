// Focus follows the clicks; keys go to the view with the focus.
#include <gtest/gtest.h>

#include "CFrame.h"
#include "CViewContainer.h"
#include "GuiTestSupport.h"
#include "ProbeView.h"

namespace GuiTest {
namespace {

// A 200x100 frame: a focusable probe at (10,10)-(50,50), a plain probe at
// (60,10)-(100,50), and a container at (110,0) holding a focusable probe at
// (10,10)-(50,50) of its own.
class Focus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // field and nested take focus and plain does not. The container sits at (110,0), so nested
        // covers (120,10)-(160,50) in frame coordinates.
        frame.reset(new CFrame(CRect(0, 0, 200, 100)));
        field = new ProbeView(CRect(10, 10, 50, 50));
        field->focusable = true;
        plain = new ProbeView(CRect(60, 10, 100, 50));
        auto* container = new CViewContainer(CRect(110, 0, 200, 100));
        nested = new ProbeView(CRect(10, 10, 50, 50));
        nested->focusable = true;
        container->addView(nested);
        frame->addView(field);
        frame->addView(plain);
        frame->addView(container);
    }

    Owned<CFrame> frame;
    ProbeView* field = nullptr;
    ProbeView* plain = nullptr;
    ProbeView* nested = nullptr;
};

TEST_F(Focus, ClickOnAFocusableViewGivesItTheKeys)
{
    // Before any click no view has the focus, so keyDown reports the key unhandled.
    EXPECT_FALSE(keyDown(frame.get(), 'a'));
    click(frame.get(), 20, 20);
    EXPECT_EQ(frame->getFocusView(), field);
    EXPECT_EQ(field->focusTaken, 1);
    EXPECT_TRUE(keyDown(frame.get(), 'b'));
    EXPECT_EQ(field->keys, std::vector<int32_t>{'b'});
}

TEST_F(Focus, ClickElsewhereTakesTheFocusAway)
{
    click(frame.get(), 20, 20);
    // A click on plain, which cannot take focus, clears the focus and tells field once. Keys then
    // go nowhere.
    click(frame.get(), 70, 20);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_EQ(field->focusLost, 1);
    EXPECT_FALSE(keyDown(frame.get(), 'c'));
    EXPECT_TRUE(field->keys.empty());
    EXPECT_TRUE(plain->keys.empty());
}

TEST_F(Focus, NestedViewTakesTheFocusFromAnother)
{
    click(frame.get(), 20, 20);
    // Frame point (130,20) is container point (20,20), inside nested, which takes the focus from
    // field.
    click(frame.get(), 130, 20);
    EXPECT_EQ(frame->getFocusView(), nested);
    EXPECT_EQ(field->focusLost, 1);
    EXPECT_EQ(nested->focusTaken, 1);
}

TEST_F(Focus, ClickOnTheFocusedViewKeepsIt)
{
    click(frame.get(), 20, 20);
    // A second click inside the focused view gives no new focus calls: taken stays 1 and lost
    // stays 0.
    click(frame.get(), 30, 30);
    EXPECT_EQ(field->focusTaken, 1);
    EXPECT_EQ(field->focusLost, 0);
}

TEST_F(Focus, UnhandledKeyIsReportedSo)
{
    // With handlesKeys off the key still reaches the focused view, but keyDown reports it
    // unhandled.
    field->handlesKeys = false;
    frame->setFocusView(field);
    EXPECT_FALSE(keyDown(frame.get(), 'd'));
    EXPECT_EQ(field->keys, std::vector<int32_t>{'d'});
}

TEST_F(Focus, RemovedViewLetsGoOfTheFocus)
{
    frame->setFocusView(field);
    frame->removeView(field);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_FALSE(keyDown(frame.get(), 'e'));
}

// The observer counts each down it sees and answers with result, which the test changes between
// clicks.
class SwallowingObserver : public IMouseObserver
{
public:
    CMouseEventResult onMouseDown(CFrame*, const CPoint&, const CButtonState&) override
    {
        ++seen;
        return result;
    }
    CMouseEventResult result = kMouseEventHandled;
    int seen = 0;
};

TEST_F(Focus, MouseObserverCanKeepTheClickFromTheViews)
{
    SwallowingObserver observer;
    // While the observer answers handled, the down never reaches the views and no focus is given.
    // When it answers not handled, the down goes on to field.
    frame->setMouseObserver(&observer);
    mouseDown(frame.get(), 20, 20);
    EXPECT_EQ(observer.seen, 1);
    EXPECT_TRUE(field->events.empty());
    EXPECT_EQ(frame->getFocusView(), nullptr);

    observer.result = kMouseEventNotHandled;
    mouseDown(frame.get(), 20, 20);
    EXPECT_EQ(field->kinds(), std::vector<std::string>{"down"});
    // The observer is cleared before the local object is destroyed, so the frame is not left
    // pointing at it.
    frame->setMouseObserver(nullptr);
}

} // namespace
} // namespace GuiTest

/*
 * Opens the editor in a real X11 window. One Xvfb server is shared by every test of a suite, and
 * each test gets its own XTest connection and an 800 by 450 parent window. openEditor attaches a
 * fresh view to that parent, and TearDown detaches it before the base fixture drops the component
 * handler. The helpers drive the pointer, read pixels back, and check that opening and closing the
 * editor leaves nothing behind.
 */
#include "EditorWindowFixture.h"

#include "GuiTestSupport.h"

namespace EditorTests {

GuiTest::XvfbServer* EditorWindowFixture::server = nullptr;

// Created once per suite; every test in it reuses the same server.
void EditorWindowFixture::SetUpTestSuite() { server = new GuiTest::XvfbServer; }

void EditorWindowFixture::TearDownTestSuite()
{
    delete server;
    server = nullptr;
}

void EditorWindowFixture::SetUp()
{
    // Checked before the base SetUp, so no module is loaded when there is no display.
    ASSERT_TRUE(server->available()) << server->error();
    EditorFixture::SetUp();
    input = std::make_unique<GuiTest::XTestInput>();
    ASSERT_TRUE(input->isOpen());
    parent = input->createParentWindow(800, 450);
}

void EditorWindowFixture::TearDown()
{
    if (view) {
        // removed comes before setFrame(nullptr), and the view is released before
        // EditorFixture::TearDown clears the handler.
        view->removed();
        view->setFrame(nullptr);
        view = nullptr;
    }
    EditorFixture::TearDown();
}

void EditorWindowFixture::openEditor(TestHost::HostPlugFrame& frame)
{
    view = createEditor();
    ASSERT_TRUE(view);
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)),
                             kPlatformTypeX11EmbedWindowID),
              kResultOk);
    // Attaching at the template's size must not ask the host to resize.
    ASSERT_TRUE(frame.resizeRequests.empty());
    // Syncing makes the new window reach the server before the run loop serves it.
    input->sync();
    driver(frame).runFor(100);
}

TestHost::HostRunLoop& EditorWindowFixture::driver(TestHost::HostPlugFrame& frame)
{
    // Only the fixture's own plugFrame uses the full run loop; any other frame is driven by
    // timersOnly.
    return &frame == &plugFrame ? runLoop : timersOnly;
}

void EditorWindowFixture::drag(TestHost::HostRunLoop& loop, int fromX, int fromY, int toX, int toY, int steps)
{
    input->movePointer(parent, fromX, fromY);
    loop.runFor(30);
    input->pressButton(1);
    loop.runFor(30);
    for (int step = 1; step <= steps; ++step) {
        // Multiplying before dividing keeps each step an integer and makes the last step land
        // exactly on the target; for example, 189 to 129 in 4 steps passes 174, 159, 144, 129.
        input->movePointer(parent, fromX + (toX - fromX) * step / steps,
                           fromY + (toY - fromY) * step / steps);
        loop.runFor(30);
    }
    input->releaseButton(1);
    loop.runFor(60);
}

void EditorWindowFixture::echoEdits(TestHost::Echo when)
{
    // Takes the place of the recording handler, so edits arrive at the echoing handler instead of
    // handler.
    echoing = std::make_unique<TestHost::EchoingComponentHandler>(instance.controller, runLoop, when);
    instance.controller->setComponentHandler(echoing.get());
}

double EditorWindowFixture::dotCentreRow(int x, int top, int bottom, const VSTGUI::CColor& colour)
{
    // Anti-aliased edge pixels fall outside the tolerance alike at both ends.
    constexpr int kTolerance = 8;
    const xcb_window_t window = input->children(parent).at(0);
    int first = -1, last = -1;
    for (int y = top; y <= bottom; ++y) {
        VSTGUI::CColor seen;
        if (input->pixel(window, x, y, seen) && GuiTest::closeTo(seen, colour, kTolerance)) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    // The centre is the midpoint of the first and last matching rows, for example 40 and 47 give
    // 43.5; -1 means no row matched.
    return first < 0 ? -1.0 : (first + last) / 2.0;
}

void EditorWindowFixture::openAndCloseAHundredTimes()
{
    for (int cycle = 0; cycle < 100; ++cycle) {
        IPtr<IPlugView> cycled = createEditor();
        ASSERT_TRUE(cycled);
        cycled->setFrame(&plugFrame);
        ASSERT_EQ(cycled->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)),
                                   kPlatformTypeX11EmbedWindowID),
                  kResultOk);
        // Gives each cycle one pass of the run loop before it is removed.
        runLoop.runFor(1);
        cycled->removed();
        cycled->setFrame(nullptr);
    }
    // After 100 cycles, no timer, handler or child window may remain.
    EXPECT_EQ(runLoop.timerCount(), 0u);
    EXPECT_EQ(runLoop.handlerCount(), 0u);
    EXPECT_TRUE(input->children(parent).empty());
}

} // namespace EditorTests

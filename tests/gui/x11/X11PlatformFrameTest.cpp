// The X11 window's life: where it is made, its size, what it paints, when
// it refuses to open, and that it leaves nothing behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "RecordingCallback.h"
#include "X11Fixture.h"
#include "platform/IPlatformFrame.h"

namespace GuiTest {
namespace {

// One colour for the first paint and another for a repaint, so a pixel shows which paint reached
// it.
constexpr CColor kPaint{200, 40, 40};
constexpr CColor kRepaint{40, 160, 40};

class X11PlatformFrameTest : public X11Fixture
{
protected:
    // scale multiplies the window's pixel size: 200x120 at scale 2 gives 400x240.
    std::unique_ptr<IPlatformFrame> open(const CRect& size = CRect(0, 0, 200, 120), double scale = 1)
    {
        return std::unique_ptr<IPlatformFrame>(
            createPlatformFrame(&callback, size, parentHandle(), &loop, scale));
    }
    void expectSize(xcb_window_t window, int width, int height)
    {
        int w = 0;
        int h = 0;
        // On failure the message gives the window's present size, or "no window" when it cannot be
        // read.
        EXPECT_TRUE(waitForSize(window, width, height))
            << (input->size(window, w, h) ? std::to_string(w) + "x" + std::to_string(h) : "no window");
    }

    RecordingCallback callback{kPaint};
};

TEST_F(X11PlatformFrameTest, OpensAMappedChildOfTheParentWithTheFrameSize)
{
    auto frame = open(CRect(0, 0, 200, 120));
    ASSERT_NE(frame, nullptr);
    const xcb_window_t window = frame->getWindowId();
    expectSize(window, 200, 120);
    EXPECT_EQ(input->parentOf(window), parent);
    EXPECT_EQ(input->children(parent), std::vector<xcb_window_t>{window});
    EXPECT_TRUE(loop.runUntil([&] { return input->isViewable(window); }));
}

TEST_F(X11PlatformFrameTest, WatchesTheConnectionAndPollsOnATimer)
{
    auto frame = open();
    ASSERT_NE(frame, nullptr);
    // One handler watching the connection and one poll timer; both counts must return to zero once
    // the frame closes.
    EXPECT_EQ(loop.eventHandlerCount(), 1u);
    EXPECT_EQ(loop.timerCount(), 1u);
}

TEST_F(X11PlatformFrameTest, ScaleFactorMultipliesTheWindowSize)
{
    auto frame = open(CRect(0, 0, 200, 120), 2);
    ASSERT_NE(frame, nullptr);
    expectSize(frame->getWindowId(), 400, 240);
    frame->setScaleFactor(1.5);
    expectSize(frame->getWindowId(), 300, 180);
}

TEST_F(X11PlatformFrameTest, ExposePaintsTheWindow)
{
    auto frame = open();
    ASSERT_NE(frame, nullptr);
    const xcb_window_t window = frame->getWindowId();
    EXPECT_TRUE(waitForPixel(window, 10, 10, kPaint)) << pixelText(window, 10, 10);
    EXPECT_TRUE(waitForPixel(window, 199, 119, kPaint)) << pixelText(window, 199, 119);

    // Nothing invalidated: only the server's exposure can bring the new colour.
    callback.setColour(kRepaint);
    // Unmapping and remapping the parent makes the server expose the child window again.
    xcb_unmap_window(input->connection(), parent);
    xcb_map_window(input->connection(), parent);
    // sync makes the server handle these requests on the test's connection before the wait starts.
    input->sync();
    EXPECT_TRUE(waitForPixel(window, 100, 60, kRepaint)) << pixelText(window, 100, 60);
}

TEST_F(X11PlatformFrameTest, InvalidRectRepaintsThatRectOnly)
{
    auto frame = open();
    ASSERT_NE(frame, nullptr);
    const xcb_window_t window = frame->getWindowId();
    ASSERT_TRUE(waitForPixel(window, 10, 10, kPaint));
    ASSERT_TRUE(waitForPixel(window, 150, 100, kPaint));

    callback.setColour(kRepaint);
    // Invalidating (0, 0)-(50, 40) repaints pixels 0..49 by 0..39: (49, 39) changes colour, while
    // (50, 10), just to the right, keeps the first colour.
    frame->invalidRect(CRect(0, 0, 50, 40));
    EXPECT_TRUE(waitForPixel(window, 10, 10, kRepaint)) << pixelText(window, 10, 10);
    EXPECT_TRUE(waitForPixel(window, 49, 39, kRepaint)) << pixelText(window, 49, 39);
    EXPECT_TRUE(waitForPixel(window, 150, 100, kPaint)) << pixelText(window, 150, 100);
    EXPECT_TRUE(waitForPixel(window, 50, 10, kPaint)) << pixelText(window, 50, 10);
}

TEST_F(X11PlatformFrameTest, InvalidRectAtScaleCoversTheScaledPixels)
{
    auto frame = open(CRect(0, 0, 100, 60), 2);
    ASSERT_NE(frame, nullptr);
    const xcb_window_t window = frame->getWindowId();
    // (150, 100) lies inside the 200x120 pixels that a 100x60 frame gets at scale 2.
    ASSERT_TRUE(waitForPixel(window, 150, 100, kPaint));

    // View rect 10..20 is pixels 20..40 at scale 2.
    callback.setColour(kRepaint);
    frame->invalidRect(CRect(10, 10, 20, 20));
    EXPECT_TRUE(waitForPixel(window, 39, 39, kRepaint)) << pixelText(window, 39, 39);
    EXPECT_TRUE(waitForPixel(window, 20, 20, kRepaint)) << pixelText(window, 20, 20);
    // (40, 40) is the first pixel past the scaled rect, so it keeps the first colour.
    EXPECT_TRUE(waitForPixel(window, 40, 40, kPaint)) << pixelText(window, 40, 40);
}

TEST_F(X11PlatformFrameTest, SetSizeResizesTheWindowAndPaintsTheNewPart)
{
    auto frame = open(CRect(0, 0, 200, 120));
    ASSERT_NE(frame, nullptr);
    const xcb_window_t window = frame->getWindowId();
    ASSERT_TRUE(frame->setSize(CRect(0, 0, 320, 240)));
    expectSize(window, 320, 240);
    // (300, 230) lies only in the added part, beyond the old 200x120.
    EXPECT_TRUE(waitForPixel(window, 300, 230, kPaint)) << pixelText(window, 300, 230);
}

TEST_F(X11PlatformFrameTest, ClosingLeavesNoWindowHandlerOrConnection)
{
    // Counted before open, so a connection the frame leaves open would show as one more
    // descriptor.
    const int descriptors = openDescriptorCount();
    auto frame = open();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(waitForPixel(frame->getWindowId(), 10, 10, kPaint));
    // Destroying the frame here must take its window, handler, timer and connection with it, as
    // the checks below expect.
    frame.reset();

    EXPECT_TRUE(waitForNoChildren(parent));
    EXPECT_EQ(loop.timerCount(), 0u);
    EXPECT_EQ(loop.eventHandlerCount(), 0u);
    EXPECT_EQ(openDescriptorCount(), descriptors);
}

TEST_F(X11PlatformFrameTest, HundredOpenCloseCyclesLeaveNothingOpen)
{
    const int descriptors = openDescriptorCount();
    constexpr int kCycles = 100;
    for (int i = 0; i < kCycles; ++i) {
        // Each cycle uses a new width and a pending invalid rect; the frame is destroyed at the
        // end of each iteration.
        auto frame = open(CRect(0, 0, 120 + i, 80));
        ASSERT_NE(frame, nullptr) << "cycle " << i;
        frame->invalidRect(CRect(0, 0, 10, 10));
        frame->processEvents();
    }
    EXPECT_TRUE(waitForNoChildren(parent));
    EXPECT_EQ(loop.timerCount(), 0u);
    EXPECT_EQ(loop.eventHandlerCount(), 0u);
    EXPECT_EQ(openDescriptorCount(), descriptors);
}

// Ways a host can fail to give a usable window; each is refused cleanly.
enum class Lack { Display, RunLoop, Parent, LiveParent, Callback };
struct Refusal
{
    const char* name;
    Lack lack;
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class X11PlatformFrameRefusal : public X11PlatformFrameTest, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(X11PlatformFrameRefusal, ReturnsNullAndLeavesNothingOpen)
{
    // Each case removes exactly one thing a usable frame needs and keeps the rest valid.
    const Lack lack = GetParam().lack;
    void* parentId = parentHandle();
    if (lack == Lack::Parent) {
        parentId = nullptr;
    }
    if (lack == Lack::LiveParent) {
        // An id that was a window a moment ago, as a host's stale handle.
        parentId = reinterpret_cast<void*>(static_cast<uintptr_t>(input->createParentWindow(10, 10)));
        xcb_destroy_window(input->connection(),
                           static_cast<xcb_window_t>(reinterpret_cast<uintptr_t>(parentId)));
        input->sync();
    }
    // DISPLAY is saved and restored straight after the call so that later tests still reach the
    // server; an unset DISPLAY comes back as an empty string.
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    if (lack == Lack::Display) {
        unsetenv("DISPLAY");
    }
    // Counted after the parent setup, so only descriptors left open by the refused frame can make
    // a difference.
    const int descriptors = openDescriptorCount();

    IPlatformFrame* frame =
        createPlatformFrame(lack == Lack::Callback ? nullptr : &callback, CRect(0, 0, 100, 100), parentId,
                            lack == Lack::RunLoop ? nullptr : &loop, 1);
    setenv("DISPLAY", display.c_str(), 1);

    EXPECT_EQ(frame, nullptr);
    // Deleting null does nothing; this only cleans up if a frame came back despite the
    // expectation.
    delete frame;
    EXPECT_EQ(openDescriptorCount(), descriptors);
    // The fixture's parent must have gained no child window.
    EXPECT_TRUE(input->children(parent).empty());
    EXPECT_EQ(loop.timerCount(), 0u);
    EXPECT_EQ(loop.eventHandlerCount(), 0u);
}

// Each case is named after its name field, such as NoDisplay or DestroyedParent.
INSTANTIATE_TEST_SUITE_P(Cases, X11PlatformFrameRefusal,
                         ::testing::Values(Refusal{"NoDisplay", Lack::Display},
                                           Refusal{"NoRunLoop", Lack::RunLoop},
                                           Refusal{"NoParent", Lack::Parent},
                                           Refusal{"DestroyedParent", Lack::LiveParent},
                                           Refusal{"NoCallback", Lack::Callback}),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

} // namespace
} // namespace GuiTest

// One Xvfb for the whole test program, and what every X11 test starts from.
#include "X11Fixture.h"

#include <dirent.h>

#include <cstdio>

namespace GuiTest {

namespace {

// gtest runs SetUp once before the first test and TearDown once after the last, so all tests share
// one server.
class XvfbEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { server = std::make_unique<XvfbServer>(); }
    void TearDown() override { server.reset(); }

    std::unique_ptr<XvfbServer> server;
};

// Initialising at namespace scope registers the environment at program start; gtest takes
// ownership of it and returns the same pointer, which makes the cast valid.
XvfbEnvironment* const environment =
    static_cast<XvfbEnvironment*>(::testing::AddGlobalTestEnvironment(new XvfbEnvironment));

} // namespace

// The server exists only between the environment's SetUp and TearDown; before and after, this
// dereferences null.
const XvfbServer& testServer() { return *environment->server; }

int openDescriptorCount()
{
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) {
        return -1;
    }
    int count = 0;
    // The count includes the descriptor opendir holds and the "." and ".." entries; comparing two
    // counts cancels these out.
    while (readdir(dir)) {
        ++count;
    }
    closedir(dir);
    return count;
}

void X11Fixture::SetUp()
{
    // Fails fatally when there is no server; derived fixtures check HasFatalFailure before going
    // on.
    ASSERT_TRUE(testServer().available()) << testServer().error();
    input = std::make_unique<XTestInput>();
    ASSERT_TRUE(input->isOpen()) << "the test's X server " << testServer().display()
                                 << " cannot be reached or lacks XTest";
    parent = input->createParentWindow(kParentWidth, kParentHeight);
}

// The window id is widened to a pointer, the form in which the platform frame takes a host's
// parent.
void* X11Fixture::parentHandle() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(parent)); }

bool X11Fixture::waitForPixel(xcb_window_t window, int x, int y, const VSTGUI::CColor& colour)
{
    return loop.runUntil([&] {
        VSTGUI::CColor seen;
        return input->pixel(window, x, y, seen) && seen == colour;
    });
}

bool X11Fixture::waitForSize(xcb_window_t window, int width, int height)
{
    return loop.runUntil([&] {
        int w = 0;
        int h = 0;
        return input->size(window, w, h) && w == width && h == height;
    });
}

bool X11Fixture::waitForNoChildren(xcb_window_t window)
{
    return loop.runUntil([&] { return input->children(window).empty(); });
}

bool X11Fixture::waitForFocus(xcb_window_t window)
{
    return loop.runUntil([&] { return input->inputFocus() == window; });
}

std::string X11Fixture::pixelText(xcb_window_t window, int x, int y)
{
    VSTGUI::CColor seen;
    if (!input->pixel(window, x, y, seen)) {
        return "unreadable";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d,%d", seen.red, seen.green, seen.blue);
    return text;
}

} // namespace GuiTest

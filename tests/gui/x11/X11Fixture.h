#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "PollRunLoop.h"
#include "XTestInput.h"
#include "Xvfb.h"

namespace GuiTest {

// The Xvfb of this test program, started once before the first test.
const XvfbServer& testServer();

// Descriptors this process has open: a connection left open shows here.
int openDescriptorCount();

// A parent window standing in for the host's, on the test's own Xvfb, and
// the run loop a simple host would drive.
class X11Fixture : public ::testing::Test
{
protected:
    static constexpr int kParentWidth = 600;
    static constexpr int kParentHeight = 400;

    void SetUp() override;

    void* parentHandle() const;
    // Runs the loop until the window shows colour at x, y (or the deadline).
    bool waitForPixel(xcb_window_t window, int x, int y, const VSTGUI::CColor& colour);
    // The frame's requests travel on its own connection, so the server may
    // answer the test's questions before it has handled them: wait.
    bool waitForSize(xcb_window_t window, int width, int height);
    bool waitForNoChildren(xcb_window_t window);
    bool waitForFocus(xcb_window_t window);
    // The colour there now, for failure messages.
    std::string pixelText(xcb_window_t window, int x, int y);

    std::unique_ptr<XTestInput> input;
    PollRunLoop loop;
    xcb_window_t parent = XCB_NONE;
};

} // namespace GuiTest

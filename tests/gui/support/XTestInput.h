#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CColor.h"

namespace GuiTest {

// The test's side of the X server, on a connection of its own: a top-level
// window standing in for the host's, real input through the XTest
// extension, and what the server knows about windows and their pixels.
class XTestInput
{
public:
    // Opens $DISPLAY.
    XTestInput();
    ~XTestInput();
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    // Connected, and the server has XTest.
    bool isOpen() const { return open; }
    xcb_connection_t* connection() const { return conn; }

    // A mapped top-level window at the screen's top left, destroyed with this.
    xcb_window_t createParentWindow(int width, int height);

    // Input, handled by the server before these return.
    void movePointer(xcb_window_t window, int x, int y);
    void pressButton(uint8_t button);
    void releaseButton(uint8_t button);
    void click(uint8_t button = 1);
    void pressKeysym(uint32_t keysym);
    void releaseKeysym(uint32_t keysym);
    // Down and up of the key that types keysym, with shift when the layout
    // puts it on the shifted level. False when no key types it.
    bool typeKeysym(uint32_t keysym);
    // Types printable ASCII key by key; false at the first character no key types.
    bool typeText(const std::string& text);

    // What the server says about windows.
    std::vector<xcb_window_t> children(xcb_window_t window);
    xcb_window_t parentOf(xcb_window_t window);
    bool size(xcb_window_t window, int& width, int& height);
    bool isViewable(xcb_window_t window);
    xcb_window_t inputFocus();
    // The window's pixel as it is on screen; false outside the window.
    bool pixel(xcb_window_t window, int x, int y, VSTGUI::CColor& colour);

    // A round trip: everything sent before is handled by the server.
    void sync();

private:
    void fake(uint8_t type, uint8_t detail, int16_t rootX = 0, int16_t rootY = 0);
    // The keycode and whether shift is needed; false when none types it.
    bool findKey(uint32_t keysym, xcb_keycode_t& keycode, bool& shifted);

    xcb_connection_t* conn = nullptr;
    xcb_screen_t* screen = nullptr;
    bool open = false;
    std::vector<xcb_window_t> windows;
};

} // namespace GuiTest

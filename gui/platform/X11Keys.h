#pragma once

#include <xcb/xcb.h>

#include <cstdint>

#include "../VstKeyCode.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace VSTGUI {

// The server's keyboard layout, read through XKB for one connection, turns
// key events into VstKeyCodes. Without XKB on the server it translates
// nothing and the window simply gets no keys.
class X11Keyboard
{
public:
    explicit X11Keyboard(xcb_connection_t* connection);
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    // Reads the layout again, after the server said it changed.
    void reload();
    // False for keys that mean nothing alone (shift, caps lock, dead keys).
    bool translate(xcb_keycode_t keycode, uint16_t state, VstKeyCode& key);

private:
    void release();

    xcb_connection_t* connection;
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;
};

} // namespace VSTGUI

// The X11 window's input: core events handed to the frame's callback in
// view coordinates. A callback may close the frame, so nothing of this
// object is touched after one unless it is known to be alive. Errors from
// requests that may fail harmlessly (taking the focus while the host keeps
// it) arrive here too and are dropped.
#include "X11Frame.h"

#include <cstdlib>

#include "X11Keys.h"
#include "X11Surface.h"

namespace VSTGUI {

void X11Frame::handle(const xcb_generic_event_t* event)
{
    // The top bit only says the event was sent by another client.
    constexpr uint8_t kSentEventBit = 0x80;
    switch (event->response_type & ~kSentEventBit) {
    case XCB_EXPOSE: {
        const auto& expose = *reinterpret_cast<const xcb_expose_event_t*>(event);
        surface->invalidatePixels(expose.x, expose.y, expose.width, expose.height);
        break;
    }
    case XCB_BUTTON_PRESS:
        onButtonPress(*reinterpret_cast<const xcb_button_press_event_t*>(event));
        break;
    case XCB_BUTTON_RELEASE:
        onButtonRelease(*reinterpret_cast<const xcb_button_release_event_t*>(event));
        break;
    case XCB_MOTION_NOTIFY:
        onMotion(*reinterpret_cast<const xcb_motion_notify_event_t*>(event));
        break;
    case XCB_ENTER_NOTIFY:
        onEnter(*reinterpret_cast<const xcb_enter_notify_event_t*>(event));
        break;
    case XCB_LEAVE_NOTIFY:
        onLeave(*reinterpret_cast<const xcb_leave_notify_event_t*>(event));
        break;
    case XCB_KEY_PRESS:
        onKey(*reinterpret_cast<const xcb_key_press_event_t*>(event), true);
        break;
    case XCB_KEY_RELEASE:
        onKey(*reinterpret_cast<const xcb_key_press_event_t*>(event), false);
        break;
    case XCB_FOCUS_IN:
        onFocus(*reinterpret_cast<const xcb_focus_in_event_t*>(event), true);
        break;
    case XCB_FOCUS_OUT:
        onFocus(*reinterpret_cast<const xcb_focus_in_event_t*>(event), false);
        break;
    case XCB_CONFIGURE_NOTIFY: {
        // The host may resize the window itself; the pixels follow, and the
        // frame hears of it. Our own resizing comes back here too, perhaps
        // several sizes late: only a size the window has now and that we did
        // not set is the host's.
        const auto& configure = *reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (configure.window == window) {
            surface->setPixelSize(configure.width, configure.height);
            onConfigured();
        }
        break;
    }
    case XCB_MAPPING_NOTIFY:
        if (reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request == XCB_MAPPING_KEYBOARD) {
            keyboard->reload();
        }
        break;
    default:
        break;
    }
}

void X11Frame::onConfigured()
{
    xcb_get_geometry_reply_t* now =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!now) {
        return;
    }
    const int width = now->width;
    const int height = now->height;
    free(now);
    if (width != pixelWidth() || height != pixelHeight()) {
        surface->setPixelSize(width, height);
        callback->platformOnResized(width, height);
    }
}

CPoint X11Frame::toView(int16_t x, int16_t y) const { return CPoint(x / scale, y / scale); }

void X11Frame::onButtonPress(const xcb_button_press_event_t& event)
{
    CPoint where = toView(event.event_x, event.event_y);
    const int32_t modifiers = modifiersFromX11State(event.state);
    pointerInside = true;
    WheelStep step;
    if (wheelStepFromX11Detail(event.detail, step)) {
        callback->platformOnMouseWheel(where, step.axis, step.distance,
                                       CButtonState(buttonsFromX11State(event.state) | modifiers));
        return;
    }
    const int32_t button = buttonFromX11Detail(event.detail);
    if (button == 0) {
        return;
    }
    // So that a text field gets the keys; a host that keeps the focus
    // refuses with an error, which is dropped.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, event.time);
    int32_t state = button | modifiers;
    if (doubleClick.press(button, CPoint(event.event_x, event.event_y), event.time)) {
        state |= kDoubleClick;
    }
    callback->platformOnMouseDown(where, CButtonState(state));
}

void X11Frame::onButtonRelease(const xcb_button_release_event_t& event)
{
    const int32_t button = buttonFromX11Detail(event.detail);
    if (button == 0) {
        return;
    }
    CPoint where = toView(event.event_x, event.event_y);
    const int32_t modifiers = modifiersFromX11State(event.state);
    const std::shared_ptr<bool> stillAlive = alive;
    callback->platformOnMouseUp(where, CButtonState(button | modifiers));
    // The state still lists the button being released.
    const bool lastButton = (buttonsFromX11State(event.state) & ~button) == 0;
    if (*stillAlive && exitAfterRelease && lastButton) {
        exitAfterRelease = false;
        pointerInside = false;
        callback->platformOnMouseExited(where, CButtonState(modifiers));
    }
}

void X11Frame::onMotion(const xcb_motion_notify_event_t& event)
{
    pointerInside = true;
    CPoint where = toView(event.event_x, event.event_y);
    callback->platformOnMouseMoved(
        where, CButtonState(buttonsFromX11State(event.state) | modifiersFromX11State(event.state)));
}

void X11Frame::onEnter(const xcb_enter_notify_event_t& event)
{
    pointerInside = true;
    exitAfterRelease = false;
    // Hover starts where the pointer comes in, before it moves again.
    CPoint where = toView(event.event_x, event.event_y);
    callback->platformOnMouseMoved(
        where, CButtonState(buttonsFromX11State(event.state) | modifiersFromX11State(event.state)));
}

void X11Frame::onLeave(const xcb_leave_notify_event_t& event)
{
    // Someone else grabbed the pointer (a host menu); it is still over us.
    if (event.mode == XCB_NOTIFY_MODE_GRAB || !pointerInside) {
        return;
    }
    if (buttonsFromX11State(event.state) != 0) {
        // A drag goes on outside the window until the button is released.
        exitAfterRelease = true;
        return;
    }
    pointerInside = false;
    CPoint where = toView(event.event_x, event.event_y);
    callback->platformOnMouseExited(where, CButtonState(modifiersFromX11State(event.state)));
}

void X11Frame::onKey(const xcb_key_press_event_t& event, bool down)
{
    VstKeyCode key;
    if (!keyboard->translate(event.detail, event.state, key)) {
        return;
    }
    if (down) {
        callback->platformOnKeyDown(key);
    } else {
        callback->platformOnKeyUp(key);
    }
}

void X11Frame::onFocus(const xcb_focus_in_event_t& event, bool in)
{
    // Grabs come and go with menus and shortcuts; the focus itself stays.
    // Pointer and inferior details tell about other windows' focus.
    if (event.mode == XCB_NOTIFY_MODE_GRAB || event.mode == XCB_NOTIFY_MODE_UNGRAB ||
        event.detail == XCB_NOTIFY_DETAIL_POINTER || event.detail == XCB_NOTIFY_DETAIL_INFERIOR) {
        return;
    }
    callback->platformOnActivate(in);
}

} // namespace VSTGUI

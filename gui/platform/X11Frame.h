#pragma once

#include <xcb/xcb.h>

#include <memory>

#include "../IRunLoop.h"
#include "IPlatformFrame.h"
#include "X11Events.h"

namespace VSTGUI {

class X11Keyboard;
class X11Surface;

// A child window of the host's window on a connection of its own, so that
// two editors share nothing. Events are read when the connection's socket
// is readable and on a timer too, since some hosts never watch the socket.
class X11Frame : public IPlatformFrame, private IRunLoop::IEventHandler, private IRunLoop::ITimerHandler
{
public:
    // Often enough for a smooth drag (60 a second).
    static constexpr uint32_t kPollIntervalMs = 16;

    // Null, with nothing left open, when there is no display, no such
    // parent window or no run loop.
    static X11Frame* create(IPlatformFrameCallback* callback, const CRect& size, xcb_window_t parent,
                            IRunLoop* runLoop, double scaleFactor);
    ~X11Frame() override;
    X11Frame(const X11Frame&) = delete;
    X11Frame& operator=(const X11Frame&) = delete;

    bool setSize(const CRect& newSize) override;
    bool invalidRect(const CRect& rect) override;
    void setScaleFactor(double newScale) override;
    void processEvents() override;
    uint32_t getWindowId() const override { return window; }

private:
    X11Frame(IPlatformFrameCallback* callback, const CRect& size, IRunLoop* runLoop,
             xcb_connection_t* connection, double scaleFactor);
    bool openWindow(xcb_window_t parent);
    bool listen();
    int pixelWidth() const;
    int pixelHeight() const;

    void onEvent() override { processEvents(); }
    void onTimer() override { processEvents(); }

    // X11FrameEvents.cpp
    void handle(const xcb_generic_event_t* event);
    void onButtonPress(const xcb_button_press_event_t& event);
    void onButtonRelease(const xcb_button_release_event_t& event);
    void onMotion(const xcb_motion_notify_event_t& event);
    void onEnter(const xcb_enter_notify_event_t& event);
    void onLeave(const xcb_leave_notify_event_t& event);
    void onKey(const xcb_key_press_event_t& event, bool down);
    void onFocus(const xcb_focus_in_event_t& event, bool in);
    void onConfigured();
    CPoint toView(int16_t x, int16_t y) const;

    IPlatformFrameCallback* callback;
    CRect size;
    IRunLoop* runLoop;
    xcb_connection_t* connection;
    double scale;
    xcb_window_t window = XCB_NONE;
    std::unique_ptr<X11Surface> surface;
    std::unique_ptr<X11Keyboard> keyboard;
    DoubleClickDetector doubleClick;
    bool timerRegistered = false;
    bool handlerRegistered = false;
    // The pointer left while a button was held: the exit follows the release.
    bool exitAfterRelease = false;
    bool pointerInside = false;
    // Cleared when this goes; a view may close the frame from inside an event.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace VSTGUI

// The X11 window's life: its own connection, the child window, the run
// loop's timer and socket watch, size and scale. Input is in
// X11FrameEvents.cpp, drawing in X11Surface.cpp.
#include "X11Frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "X11Keys.h"
#include "X11Surface.h"

namespace VSTGUI {

namespace {

// The events selected when the window is created; the server delivers to this window only events
// in this set.
constexpr uint32_t kEventMask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                                XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

// Walks every screen, depth and visual of the connection's setup; null makes openWindow fail.
xcb_visualtype_t* findVisual(xcb_connection_t* connection, xcb_visualid_t id)
{
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem;
         xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals)) {
                if (visuals.data->visual_id == id) {
                    return visuals.data;
                }
            }
        }
    }
    return nullptr;
}

int toPixels(CCoord length, double scale)
{
    // X11 sizes are 16 bits and never 0; a frame may ask for either.
    constexpr double kMaxPixels = 32767;
    const double pixels = length * scale;
    // Written as a negated test so that NaN also yields 1. At scale 1.5 a width of 200 gives 300,
    // 0.4 gives 1 and 40000 is held to 32767.
    if (!(pixels >= 1)) {
        return 1;
    }
    return static_cast<int>(std::lround(std::min(pixels, kMaxPixels)));
}

} // namespace

IPlatformFrame* createPlatformFrame(IPlatformFrameCallback* frame, const CRect& size, void* parent,
                                    IRunLoop* runLoop, double scaleFactor)
{
    // The host passes the window id in a pointer-sized handle.
    const auto id = reinterpret_cast<uintptr_t>(parent);
    // X11 ids have 29 bits; anything wider was never a window.
    if (id > UINT32_MAX) {
        return nullptr;
    }
    return X11Frame::create(frame, size, static_cast<xcb_window_t>(id), runLoop, scaleFactor);
}

X11Frame* X11Frame::create(IPlatformFrameCallback* callback, const CRect& size, xcb_window_t parent,
                           IRunLoop* runLoop, double scaleFactor)
{
    // Negated test so that a NaN scale is rejected too.
    if (!callback || !runLoop || parent == XCB_NONE || !(scaleFactor > 0)) {
        return nullptr;
    }
    // xcb_connect returns a connection object even on failure, which must still be disconnected.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    // Owned from here on, so a failure in either step below runs the destructor, which releases
    // whatever was opened.
    std::unique_ptr<X11Frame> frame(new X11Frame(callback, size, runLoop, connection, scaleFactor));
    if (!frame->openWindow(parent) || !frame->listen()) {
        return nullptr;
    }
    return frame.release();
}

X11Frame::X11Frame(IPlatformFrameCallback* callback, const CRect& size, IRunLoop* runLoop,
                   xcb_connection_t* connection, double scaleFactor)
    : callback(callback), size(size), runLoop(runLoop), connection(connection), scale(scaleFactor)
{
}

// The flag tells a processEvents loop that is still running that the frame is gone.
X11Frame::~X11Frame()
{
    *alive = false;
    // Only what listen actually registered is unregistered.
    if (timerRegistered) {
        runLoop->unregisterTimer(this);
    }
    if (handlerRegistered) {
        runLoop->unregisterEventHandler(this);
    }
    // Both hold on to the connection, so they go before it closes.
    surface.reset();
    keyboard.reset();
    // Still XCB_NONE when openWindow failed before the window was created.
    if (window != XCB_NONE) {
        xcb_destroy_window(connection, window);
        xcb_flush(connection);
    }
    xcb_disconnect(connection);
}

bool X11Frame::openWindow(xcb_window_t parent)
{
    // Asking for the parent's attributes also proves it exists.
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, parent), &error);
    // The error is not needed: a null reply alone means failure, and free(nullptr) does nothing.
    free(error);
    if (!attributes) {
        return false;
    }
    xcb_visualtype_t* visual = findVisual(connection, attributes->visual);
    // An input-only parent cannot show a child that draws.
    const bool drawable = attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
    free(attributes);
    if (!visual || !drawable) {
        return false;
    }

    const xcb_window_t id = xcb_generate_id(connection);
    const uint32_t values[] = {kEventMask};
    // The checked request with xcb_request_check waits for the server, so a failed creation is
    // seen here and not as a later error event.
    error = xcb_request_check(
        connection, xcb_create_window_checked(
                        connection, XCB_COPY_FROM_PARENT, id, parent, 0, 0,
                        static_cast<uint16_t>(pixelWidth()), static_cast<uint16_t>(pixelHeight()), 0,
                        XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, values));
    if (error) {
        free(error);
        return false;
    }
    // Set only once creation succeeded, so the destructor never destroys an id that was never
    // created.
    window = id;
    surface = std::make_unique<X11Surface>(connection, window, visual, pixelWidth(), pixelHeight(), scale);
    if (!surface->isValid()) {
        return false;
    }
    keyboard = std::make_unique<X11Keyboard>(connection);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    // False when mapping or flushing broke the connection.
    return xcb_connection_has_error(connection) == 0;
}

bool X11Frame::listen()
{
    handlerRegistered = runLoop->registerEventHandler(xcb_get_file_descriptor(connection), this);
    timerRegistered = runLoop->registerTimer(kPollIntervalMs, this);
    // Events reach the frame through either path, so one registration is enough to succeed.
    return handlerRegistered || timerRegistered;
}

int X11Frame::pixelWidth() const { return toPixels(size.getWidth(), scale); }

int X11Frame::pixelHeight() const { return toPixels(size.getHeight(), scale); }

bool X11Frame::setSize(const CRect& newSize)
{
    // On a broken connection the new size is not stored.
    if (xcb_connection_has_error(connection)) {
        return false;
    }
    size = newSize;
    const uint32_t values[] = {static_cast<uint32_t>(pixelWidth()), static_cast<uint32_t>(pixelHeight())};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    // Keeps the surface the same pixel size as the window just configured.
    surface->setPixelSize(pixelWidth(), pixelHeight());
    xcb_flush(connection);
    return true;
}

bool X11Frame::invalidRect(const CRect& rect)
{
    surface->invalidate(rect);
    return true;
}

void X11Frame::setScaleFactor(double newScale)
{
    // NaN, non-positive and unchanged scales are ignored.
    if (!(newScale > 0) || newScale == scale) {
        return;
    }
    scale = newScale;
    surface->setScaleFactor(scale);
    // The window keeps the frame's size in view coordinates.
    setSize(size);
}

void X11Frame::processEvents()
{
    // Checked first so that nothing is read from or drawn on a broken connection.
    if (xcb_connection_has_error(connection)) {
        // A closed socket stays readable; watching it would spin the host's loop.
        if (handlerRegistered) {
            handlerRegistered = false;
            runLoop->unregisterEventHandler(this);
        }
        return;
    }
    // The copy keeps the flag alive after a handler deletes the frame, so it can still be read.
    const std::shared_ptr<bool> stillAlive = alive;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        handle(event);
        free(event);
        // Returns at once without touching any member of the deleted frame.
        if (!*stillAlive) {
            return;
        }
    }
    // Paints once after every waiting event is handled, so several exposures give a single paint.
    if (surface->needsPaint()) {
        surface->paint(callback);
    }
    // Sends the requests made by the handlers and by the paint.
    xcb_flush(connection);
}

} // namespace VSTGUI
